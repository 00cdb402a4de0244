/*
 * Lays a formatted text out inside a window and paints the part that the scroll offset brings into
 * view. SetText hands the string to text_ and caches the line count, line height, baseline and
 * number of visible lines; painting, hit testing and the scroll bar work from those numbers, so
 * the data manager and default font must be set before it. A bar movement arrives as a message and
 * becomes a new offset and a repaint. A mouse press goes the other way, from pixel to line to
 * character to the link around it.
 */
#include "engine/windows/ft_display_window.h"

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_scroll_bar.h"

namespace {

FTDisplayWindow* AsDisplay(void* window) {
    return static_cast<FTDisplayWindow*>(static_cast<MWin*>(window));
}

} // namespace

uint32_t FTDisplayWindowCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    return window ? AsDisplay(window)->HandleMessage(message, p1, p2) : 0;
}

void FTDisplayWindowPaint(MWin* window) {
    static_cast<FTDisplayWindow*>(window)->Paint();
}

FTDisplayWindow::FTDisplayWindow(MWin* parent, SpriteManager* sprites, uint16_t id) : MWin(parent) {
    if (!sprites)
        _AssertMsg("MWIN2", __LINE__);
    textSprites_ = sprites;
    SetSpriteManager(sprites);
    SetID(id);
    SetPaintCallback(FTDisplayWindowPaint);
    SetMessageCallback(FTDisplayWindowCallback);
    SetDrawStyle(0);
    SetBackColour(9);
    SetForeColour(4);
    if (sprites)
        text_.QueryDrawFont()->AssociateSpriteManager(sprites);
}

FTDisplayWindow::~FTDisplayWindow() = default;

// The move comes first because the sub-canvas is cut at the new screen position. It is forced
// because the cache test in CreateBackCanvas compares the display canvas and not the window's
// rectangle.
void FTDisplayWindow::SetPosition(int16_t x, int16_t y) {
    MWin::SetPosition(x, y);
    CreateBackCanvas(true);
}

void FTDisplayWindow::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    CreateBackCanvas(true);
}

void FTDisplayWindow::CreateBackCanvas(bool force) {
    Canvas* canvas = QueryCanvas();
    if (!canvas) {
        _AssertMsg("MWIN2", __LINE__);
        return;
    }
    // A display canvas that changed its size since (a display switch) gets a new sub-canvas too.
    if (!force && canvas == backFor_ && backCanvas_ && canvas->QueryWidth() == backForWidth_ &&
        canvas->QueryHeight() == backForHeight_)
        return;
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    backCanvas_ = Canvas::CreateSubCanvas(sx, sy, QueryWidth(), QueryHeight(), canvas, 0);
    backFor_ = canvas;
    backForWidth_ = canvas->QueryWidth();
    backForHeight_ = canvas->QueryHeight();
}

void FTDisplayWindow::SetFontByName(const char* name) {
    SetDefaultFont(name);
}

int FTDisplayWindow::SetDefaultFont(const char* name) {
    FTDataManager* data = text_.QueryDataManager();
    if (!data || !name || !data->FindFontEntry(name, FTFont::kNameSize))
        return 1;
    text_.SetDefaultFont(name);
    text_.ResetFont();
    return 0;
}

void FTDisplayWindow::UpdateScrollBar() {
    if (!scrollBar_)
        return;
    if (visibleLines_ < static_cast<uint32_t>(lineCount_ > 0 ? lineCount_ : 0)) {
        const int32_t range = lineCount_ - static_cast<int32_t>(visibleLines_);
        if (scrollBar_->QuerySlider()->QueryRange() != range)
            scrollBar_->SetRange(range);
        scrollBar_->Show();
    } else {
        scrollBar_->Hide(1);
    }
}

void FTDisplayWindow::Show() {
    // SetText leaves the bar alone while the window is hidden, so its range and visibility are
    // caught up here.
    UpdateScrollBar();
    MWin::Show();
}

int16_t FTDisplayWindow::RecountLines() {
    text_.SetPosition(0);
    text_.EnsureColourAndFont();
    lineCount_ = static_cast<int16_t>(text_.CountLines(options_, QueryWidth()));
    return lineCount_;
}

void FTDisplayWindow::SetText(const char* text, int32_t length) {
    text_.SetText(text ? text : "", text ? length : -1);
    // Counting and measuring give 0 without an active font, so the colour and font are resolved
    // first.
    text_.EnsureColourAndFont();
    lineCount_ = static_cast<int16_t>(text_.CountLines(options_, QueryWidth()));
    scrollOffset_ = firstLine_ = pixelOffset_ = 0;
    widest_ = static_cast<uint32_t>(text_.QueryWidestUnwrapped());
    lineHeight_ = static_cast<int16_t>(text_.QueryLineHeight(0, 1, &baseline_));
    text_.SetLineStep(lineHeight_);
    // An empty text or one without a font has no line height: no lines are visible.
    visibleLines_ = lineHeight_ > 0 ? static_cast<uint32_t>(QueryHeight() / lineHeight_) : 0;
    if (!QueryHidden() && scrollBar_) {
        UpdateScrollBar();
        Invalidate();
    }
    // Vertical centring in FTText::Draw needs a definite count, so a text that fits gets its own
    // line count; a longer one gets -1, which draws to the end.
    if (text_.QueryFlags() & FTText::kCentredVertically)
        linesToDraw_ = static_cast<uint32_t>(lineCount_) > visibleLines_ ? -1 : lineCount_;
    Invalidate();
}

void FTDisplayWindow::AttachScrollBar(MWinScrollBar* bar) {
    scrollBar_ = bar;
    if (bar)
        bar->AddLinkedWindow(this);
}

void FTDisplayWindow::HideAll() {
    Hide(1);
    if (scrollBar_)
        scrollBar_->Hide(1);
}

void FTDisplayWindow::ScrollToLine(int16_t line) {
    firstLine_ = line;
    scrollOffset_ = static_cast<int16_t>(-(line * lineHeight_ + pixelOffset_));
}

size_t FTDisplayWindow::HitTest(int16_t x, int16_t y) {
    if (lineHeight_ <= 0)
        return 0;
    // With an offset of -48 and 16-pixel lines, a press at y 20 falls on line (20 + 48) / 16 = 4.
    const int32_t line = (y - scrollOffset_) / lineHeight_;
    text_.SetPosition(0);
    text_.EnsureColourAndFont();
    // Skipping keeps the font that the passed tags select, so the character search measures with
    // the widths of that line.
    text_.SkipLines(line, options_, QueryWidth());
    const size_t position = text_.FindCharacterAt(x);
    text_.SetPosition(0);
    return position;
}

void FTDisplayWindow::Paint() {
    DefaultPaint(this);
    CreateBackCanvas(false);
    if (!backCanvas_ || !textSprites_ || backCanvas_->Lock(nullptr) != ERRORSTATUS_OK)
        return;
    Canvas* previous = textSprites_->AssociateCanvas(backCanvas_.get());
    text_.SetPosition(0);
    text_.EnsureColourAndFont();
    int32_t count = -1, skip = 0;
    if (linesToDraw_ != -1) {
        // The count given to Draw includes the skipped lines: an offset of -32 with 16-pixel lines
        // skips 2, and 5 lines to draw become a count of 7.
        skip = lineHeight_ > 0 ? -scrollOffset_ / lineHeight_ : 0;
        count = linesToDraw_ + skip;
    }
    // Draw takes the baseline of the first line as y, hence the offset plus baseline_.
    text_.Draw(0, scrollOffset_ + baseline_, count, skip, options_, QueryWidth(), QueryHeight());
    textSprites_->AssociateCanvas(previous);
    backCanvas_->Unlock();
}

uint32_t FTDisplayWindow::HandleMessage(uint32_t message, MWinValue, uint32_t p2) {
    switch (MessageCode(message)) {
    case kEventLeftDown: {
        const size_t position = HitTest(PositionX(p2), PositionY(p2));
        size_t start = 0;
        if (text_.FindEnclosingTag("SELECT", "/SELECT", position, &start)) {
            const char* value = nullptr;
            const size_t length = text_.QueryTagValue(start, &value);
            // The owner gets a copy that stays valid when the text changes.
            linkValue_.assign(value ? value : "", value ? length : 0);
            SendToOwner(MakeMessage(kEventLinkChosen, QueryID()), reinterpret_cast<MWinValue>(linkValue_.c_str()),
                        static_cast<uint32_t>(linkValue_.size()));
            // The hit test may have walked over a SELECT tag and left its colour in force.
            text_.ResetColour();
        }
        return 0;
    }
    case kEventPositionChanged:
        if (scrollBar_)
            ScrollToLine(static_cast<int16_t>(scrollBar_->QueryPosition()));
        Invalidate();
        return 1;
    case 0x8037:
        return 1;
    default:
        return 0;
    }
}
