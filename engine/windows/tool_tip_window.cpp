#include "engine/windows/tool_tip_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"
#include "engine/core/tick_counter.h"
#include "engine/render/font.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_scroll_bar.h"

namespace {

ToolTipWindow* gWindow = nullptr;
float gDelay = 1.0f;
// How far a tip stands above its control, and below one at the top.
constexpr int32_t kRise = 25, kGap = 2;

TickCounter& Delay() {
    static TickCounter counter;
    return counter;
}

void RestartDelay() {
    Delay().Init();
    Delay().SetSecondsPerTick(gDelay);
    Delay().Restart();
}

// Width of the screen the tip must stay on: the root window's.
void ScreenSize(MWin* window, int32_t* width, int32_t* height) {
    MWin* root = window->QueryRoot();
    *width = root ? root->QueryWidth() : 1024;
    *height = root ? root->QueryHeight() : 768;
}

} // namespace

ToolTipWindow::ToolTipWindow(MWin* parent, Library* library, SpriteManager* sprites, uint16_t id)
    : FTDisplayWindow(parent, sprites, id) {
    Hide(0);
    SetDrawStyle(kStyleFill);
    SetRGBColours(1);
    SetBackColour(0xFFFFFF);
    FTDataManager* data = MWinQueryDataManager();
    SetDataManager(data);
    SetDefaultColour("BLACK");
    SetDefaultFont("Arial10");
    SetPosition(0, 0);
    SetSize(100, 100);
    if (data && sprites) {
        _FontDef def;
        if (data->FindFont("Arial10", &def, FTFont::kNameSize) == ERRORSTATUS_OK) {
            Font font(sprites);
            font.ActivateFont(&def, 1);
            int32_t w = 10, h = 8;
            for (uint16_t c = 32; c < 256; ++c) {
                w = std::max<int32_t>(w, font.QueryCharWidth(c));
                h = std::max<int32_t>(h, font.QueryCharHeight(c));
            }
            glyphArea_ = static_cast<uint32_t>(w * h);
        }
    }
    SetName("ToolTip Win");
    SetAlwaysRedraw(1);
    strings_ = new BookStringTable(library);
    strings_->LoadTextFiles("Data\\ToolTips.str");
    MWinSetToolTipStrings(strings_);
    SetTextMargins(2, 2);
    RestartDelay();
    gWindow = this;
}

ToolTipWindow::~ToolTipWindow() {
    if (MWinQueryToolTipStrings() == strings_)
        MWinSetToolTipStrings(nullptr);
    delete strings_;
    if (gWindow == this)
        gWindow = nullptr;
}

int ToolTipWindow::ShowTip(const char* text, int16_t x, int16_t y, int16_t controlHeight) {
    if (!text) {
        RestartDelay();
        shown_.clear();
        SetText("", 0);
        Conceal();
        if (QueryScrollBar())
            QueryScrollBar()->Hide(0);
        pending_ = 0;
        return 1;
    }
    pending_ = 1;
    if (text[0] && shown_ == text) {
        Delay().UpdateAll();
        if (QueryHidden() && Delay().IsPosted()) {
            Reveal();
            RestartDelay();
            pending_ = 0;
        }
        return 1;
    }
    shown_ = text;
    Conceal();
    int32_t screenW = 0, screenH = 0;
    ScreenSize(this, &screenW, &screenH);
    const uint32_t marginX = 2, marginY = 2;
    const uint32_t area = static_cast<uint32_t>(std::strlen(text) + 2 * marginX) * glyphArea_;
    int32_t width = static_cast<int32_t>(std::sqrt(2.0 * area));
    width = std::min(std::max(width, 1), screenW);
    int32_t height = static_cast<int32_t>(area / static_cast<uint32_t>(width) + marginY);
    height = std::min(height, screenH);
    // The text is wrapped at this first size; the window stays on the screen meanwhile, so that a
    // control at an edge does not ask for a canvas outside it.
    SetPosition(static_cast<int16_t>(std::clamp<int32_t>(x, 0, screenW - width)),
                static_cast<int16_t>(std::clamp<int32_t>(y - height / 2, 0, screenH - height)));
    SetSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
    SetText(text, static_cast<int32_t>(std::strlen(text)));
    const int32_t widest = QueryFTText()->QueryWidestWrapped() + 2 * static_cast<int32_t>(marginY);
    int32_t finalWidth = widest < width ? widest : width;
    // Ten pixels a line, or the font's own line height when it is taller, so that no line is cut.
    const int32_t lineHeight = std::max<int32_t>(10, QueryLineHeight());
    const int32_t finalHeight = QueryLineCount() * lineHeight + static_cast<int32_t>(marginY);
    // Moved left and up until it fits, and never off the left or top edge (a control reaching
    // past the edge gives a tip at the edge).
    int32_t px = std::max<int32_t>(x, 0), py = std::max<int32_t>(y, 0);
    while (px > 0 && px + finalWidth > screenW)
        --px;
    while (py > 0 && py + height > screenH)
        --py;
    SetSize(static_cast<int16_t>(finalWidth), static_cast<int16_t>(finalHeight));
    // Above the control; a control at the top (the screen's top bar) has no room there, and a tip
    // on it would hide it: the tip goes under it instead, when it fits there.
    int32_t top = py > kRise ? py - kRise : py;
    if (py <= kRise && controlHeight > 0 && py + controlHeight + kGap + finalHeight <= screenH)
        top = py + controlHeight + kGap;
    SetPosition(static_cast<int16_t>(px), static_cast<int16_t>(top));
    return 1;
}

int ToolTipWindow::Poll() {
    if (!pending_)
        return 0;
    Delay().UpdateAll();
    if (!Delay().IsPosted())
        return 0;
    Reveal();
    RestartDelay();
    pending_ = 0;
    return 1;
}

void ToolTipWindow::Reveal() {
    if (QueryParent())
        SetZOrder(1); // painted last: over the screens made after it
    Show();
    QueryHotSpot()->flags |= _HotSpot::kDisabled;
}

void ToolTipWindow::Conceal() {
    if (QueryHidden())
        return;
    Hide(1);
}

ToolTipWindow* CreateToolTipWindow(MWin* root, Library* library, SpriteManager* sprites) {
    DeleteToolTipWindow();
    if (!root || !sprites) {
        ENGINE_ASSERT();
        return nullptr;
    }
    return new ToolTipWindow(root, library, sprites, kToolTipWindowId);
}

void DeleteToolTipWindow() {
    delete gWindow; // the destructor clears gWindow
}

ToolTipWindow* QueryToolTipWindow() {
    return gWindow;
}

int ShowToolTip(const char* text, int16_t x, int16_t y, int16_t controlHeight) {
    return gWindow ? gWindow->ShowTip(text, x, y, controlHeight) : 0;
}

int PollToolTip() {
    return gWindow ? gWindow->Poll() : 0;
}

void SetToolTipDelay(float seconds) {
    gDelay = seconds;
    Delay().SetSecondsPerTick(seconds);
}
