#pragma once
// A small text window for looking at event texts while working on the game: a framed panel with a
// formatted text and Done, which hides it. Sized by the "Debug_BG" sprite of the layout book
// "debug" and placed at (100, 200). The game itself never makes one.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class FTDataManager;
class SpriteManager;

class classDebugEventDialog : public MWin {
public:
    static constexpr uint16_t kKeyFrame = 1, kKeyDone = 2, kKeyText = 3;
    static constexpr uint16_t kFirstControlId = 750;
    static constexpr size_t kTextSize = 1000;
    static constexpr const char* kLayout = "debug";

    classDebugEventDialog(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts);
    ~classDebugEventDialog() override;

    // Refreshes the controls from the text, then shows.
    void Show() override;
    // Cut to the window's 999 characters.
    void SetText(const char* text);
    const char* QueryText() const { return text_; }
    MWin* QueryControl(uint16_t key);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);

    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    char text_[kTextSize] = {};
};
