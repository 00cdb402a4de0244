#pragma once
// The one tool-tip window: the control under the mouse hands it its tip text and screen position
// on hover; the window sizes itself to the text, stays hidden for the delay (one second unless
// changed) and is then shown by PollToolTip, which the game calls every frame. It also owns the
// tool-tip string table ("Data\ToolTips.str") that field tables take their tips from.
#include <cstdint>
#include <string>

#include "engine/windows/ft_display_window.h"

class BookStringTable;
class Library;

class ToolTipWindow : public FTDisplayWindow {
public:
    ToolTipWindow(MWin* parent, Library* library, SpriteManager* sprites, uint16_t id);
    ~ToolTipWindow() override;

    // Null hides the tip; 1, or 0 without a window. (x, y) is the control's top-left corner; with
    // the control's height a tip that has no room above the control goes below it.
    int ShowTip(const char* text, int16_t x, int16_t y, int16_t controlHeight = 0);
    int Poll();
    uint32_t QueryPending() const { return pending_; }
    uint32_t QueryGlyphArea() const { return glyphArea_; }
    BookStringTable* QueryStrings() const { return strings_; }

private:
    // Shown over every other window of its parent, and never under the pointer's hits, so the
    // control the tip explains keeps the mouse.
    void Reveal();
    // Hidden; a tip that was showing has its parent repainted so it leaves nothing behind.
    void Conceal();

    uint32_t pending_ = 0;
    uint32_t glyphArea_ = 80;
    std::string shown_;
    BookStringTable* strings_ = nullptr;
};

// The id the game gives its tool-tip window.
inline constexpr uint16_t kToolTipWindowId = 888;

// The game's entry points: CreateToolTipWindow makes the one tool-tip window as a child of the
// root window (after MWinSetDataManager, whose fonts it draws with), reading "Data\ToolTips.str"
// through the library; it replaces a window made before. The frame step then calls PollToolTip
// once per frame, and shutdown calls DeleteToolTipWindow (harmless when the window is gone, as it
// is when the root's children were deleted first).
ToolTipWindow* CreateToolTipWindow(MWin* root, Library* library, SpriteManager* sprites);
void DeleteToolTipWindow();

// The module's window (null until the game makes one).
ToolTipWindow* QueryToolTipWindow();
int ShowToolTip(const char* text, int16_t x, int16_t y, int16_t controlHeight = 0);
// Shows the pending tip once the delay has passed; 1 when it did.
int PollToolTip();
void SetToolTipDelay(float seconds);
