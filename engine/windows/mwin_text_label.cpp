/*
 * Implements a text label that fits its text to the window's width and draws it left-aligned,
 * right-aligned or centred. Two free functions hand paint requests and messages to the object.
 * SetText decides whether the buffer in text_ is reused or replaced; it comes from pool_ and goes
 * back there, so the pool must outlive the label. Paint leaves text_ whole and draws a fitted
 * copy, while HandleMessage turns clicks, keys and focus changes into events and focus moves.
 */
#include "engine/windows/mwin_text_label.h"

#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/render/text_fit.h"
#include "engine/windows/text_cut_log.h"

namespace {

MWinTextLabel* AsLabel(void* window) {
    return static_cast<MWinTextLabel*>(static_cast<MWin*>(window));
}

} // namespace

uint32_t MWinTextLabelCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    return window ? AsLabel(window)->HandleMessage(message, p1, p2) : 0;
}

void MWinTextLabelPaint(MWin* window) {
    static_cast<MWinTextLabel*>(window)->Paint();
}

MWinTextLabel::MWinTextLabel(MWin* parent, MemManager* pool, SpriteManager* sprites, uint16_t id, uint32_t flags)
    : MWin(parent), pool_(pool), font_(sprites) {
    if (!pool || !sprites)
        ENGINE_ASSERT();
    SetSpriteManager(sprites);
    SetID(id);
    SetPaintCallback(MWinTextLabelPaint);
    SetMessageCallback(MWinTextLabelCallback);
    SetDrawStyle(kStyleFill);
    SetFlags(QueryFlags() | flags);
    const MWinControlColours defaults = MWinQueryControlDefaults();
    SetBackColour(defaults.face);
    SetForeColour(defaults.text);
    frameColour_ = defaults.text;
    // If this fails, text_ is null while capacity_ still says 39. Paint then draws no text, and
    // SetText tests the pointer first, so the next text gets a buffer.
    if (pool_ && pool_->Allocate(&text_, capacity_ + 1, __FILE__, __LINE__) == ERRORSTATUS_OK)
        std::memset(text_, 0, capacity_ + 1);
    else
        text_ = nullptr;
}

MWinTextLabel::~MWinTextLabel() {
    if (text_ && pool_)
        pool_->Free(&text_);
}

void MWinTextLabel::SetText(const char* text) {
    if (!text) {
        if (text_ && pool_)
            pool_->Free(&text_);
        text_ = nullptr;
        capacity_ = 0;
        return;
    }
    const size_t length = std::strlen(text);
    // A text of exactly capacity_ characters gets a new buffer as well: with 39, a text of 38 is
    // copied in place and one of 39 moves to a new buffer of 40 bytes.
    if (!text_ || length >= capacity_) {
        // The new buffer is made before the old one goes, so a failure keeps the old text.
        char* buffer = nullptr;
        if (!pool_ ||
            pool_->Allocate(&buffer, static_cast<uint32_t>(length + 1), __FILE__, __LINE__) != ERRORSTATUS_OK) {
            ENGINE_ASSERT();
            return;
        }
        if (text_)
            pool_->Free(&text_);
        text_ = buffer;
        capacity_ = static_cast<uint32_t>(length);
    }
    std::memcpy(text_, text, length + 1);
    Invalidate();
}

// Resets the baseline offset to a quarter of the height, cut to a whole number (15 gives 3), so
// SetTextOffsets must come after SetSize for its offset to last.
void MWinTextLabel::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    baselineOffset_ = static_cast<int16_t>(height / 4);
}

void MWinTextLabel::SetFont(const _FontDef* font) {
    hasFont_ = font != nullptr;
    if (font) {
        fontDef_ = *font;
        font_.ActivateFont(&fontDef_, 1);
    }
}

void MWinTextLabel::SetFrameColour(uint32_t colour, int on) {
    if (on == 1) {
        SetFlags(QueryFlags() | kOutlined);
        frameColour_ = colour;
    } else {
        SetFlags(QueryFlags() & ~kOutlined);
    }
    Invalidate();
}

void MWinTextLabel::Paint() {
    DefaultPaint(this);
    Canvas* canvas = QueryCanvas();
    if (!canvas)
        return;
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    const int32_t w = QueryWidth(), h = QueryHeight();
    const uint32_t flags = QueryFlags();
    if (flags & kOutlined) {
        SetDrawColour(frameColour_);
        canvas->DrawRect(sx, sy, sx + w - 1, sy + h - 1);
    }
    if (!text_ || !font_.IsActive())
        return;
    const int32_t area = w - 2 * margin_;
    const int32_t needed = font_.QueryStringWidth(text_, capacity_);
    std::string fitted;
    if (FitTextToWidth(font_, text_, area, &fitted))
        ReportCutText(*this, text_, needed, area);
    // Alignment needs the width of what is drawn, so the fitted text is measured again. With w 300
    // and a margin of 4 the area is 292; a text 92 wide starts 200 past the left margin when
    // right-aligned and 100 when centred. If both flags are set, right-aligned wins.
    const int32_t tw = font_.QueryStringWidth(fitted.c_str(), uint32_t(fitted.size()));
    int32_t x = sx + margin_;
    if (flags & kRightAligned)
        x += area - tw;
    else if (flags & kCentred)
        x += (area - tw) / 2;
    font_.AssociateCanvas(canvas);
    const int32_t y = sy + h - baselineOffset_ - font_.QueryBaseline();
    if (flags & kShadowed) {
        font_.PutClippedShadowString(x, y, area, fitted.c_str(), QueryForeColour() & 0xFF, shadowColour_, canvas);
    } else {
        SetDrawColour(QueryForeColour());
        font_.PutClippedString(x, y, area, fitted.c_str());
    }
}

uint32_t MWinTextLabel::HandleMessage(uint32_t message, MWinValue p1, uint32_t) {
    const uint16_t code = MessageCode(message);
    if (code < kEventLeftClick || code > kEventFocusLost)
        return 0;
    switch (code) {
    case kEventLeftClick:
        if (QueryFocusFlags() & kFocusable)
            SetFocus();
        SendToOwner(MakeMessage(kEventControlClicked, QueryID()), 0, 0);
        return 0;
    case kEventKeyPress: {
        // With the Ctrl offset cleared, an arrow key or Enter pressed with Ctrl works like the
        // plain key.
        const uint16_t key = static_cast<uint16_t>(p1 & 0xFFFF) & ~kKeyCtrlOffset;
        static constexpr int kDirections[] = {0, 2, 1, 3}; // Left, Up, Right, Down
        // The table is indexed by the distance from kKeyLeft, so the four arrow codes must be
        // consecutive and in the order its comment gives; Up, the second, yields direction 2.
        if (key >= kKeyLeft && key <= kKeyDown) {
            MoveFocus(kDirections[key - kKeyLeft]);
            return 1;
        }
        if (key == kKeyEnter) {
            MoveFocus(4);
            return 1;
        }
        return 0;
    }
    case kEventFocusGained:
        SendToParent(kEventChildFocusGained, 0, 0);
        return 0;
    case kEventFocusLost:
        SendToParent(kEventChildFocusLost, 0, 0);
        return 0;
    default:
        return 0;
    }
}
