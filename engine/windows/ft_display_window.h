#pragma once
// The window that shows one formatted text: word-wrapped into its rectangle (drawn through a
// sub-canvas, so nothing spills out), scrolled by whole lines by an optional scroll bar, with
// clickable links: a press on the text of a "<SELECT value>" passage tells the owner 0x8100 with
// the value.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/windows/ft_text.h"
#include "engine/windows/mwin.h"

class Canvas;
class MWinScrollBar;

inline constexpr uint16_t kEventLinkChosen = 0x8100;

class FTDisplayWindow : public MWin {
public:
    static constexpr uint32_t kDrawOptions = 0x44;

    FTDisplayWindow(MWin* parent, SpriteManager* sprites, uint16_t id);
    ~FTDisplayWindow() override;

    void SetPosition(int16_t x, int16_t y) override;
    void SetSize(int16_t width, int16_t height) override;
    void SetFontByName(const char* name) override;
    void Show() override;

    void SetText(const char* text, int32_t length);
    void SetDataManager(FTDataManager* data) { text_.SetDataManager(data); }
    int SetDefaultColour(const char* name) { return text_.SetDefaultColour(name); }
    int SetDefaultFont(const char* name);
    void ResetColour() { text_.ResetColour(); }
    void ResetFont() { text_.ResetFont(); }
    void SetTextMargins(uint16_t x, uint16_t y) { text_.SetMargins(x, y); }
    FTText* QueryFTText() { return &text_; }
    int16_t QueryLineHeight() const { return lineHeight_; }
    int16_t QueryLineCount() const { return lineCount_; }
    uint32_t QueryVisibleLines() const { return visibleLines_; }
    int16_t QueryScrollOffset() const { return scrollOffset_; }
    int32_t QueryLinesToDraw() const { return linesToDraw_; }
    int16_t RecountLines();
    void AttachScrollBar(MWinScrollBar* bar);
    MWinScrollBar* QueryScrollBar() const { return scrollBar_; }
    void HideAll();
    void ScrollToLine(int16_t line);
    size_t HitTest(int16_t x, int16_t y);

    void Paint();
    uint32_t HandleMessage(uint32_t message, MWinValue p1, uint32_t p2);

private:
    void CreateBackCanvas(bool force);
    void UpdateScrollBar();

    SpriteManager* textSprites_ = nullptr;
    FTText text_;
    int16_t scrollOffset_ = 0, firstLine_ = 0, pixelOffset_ = 0;
    int16_t lineHeight_ = 0, lineCount_ = 0, baseline_ = 0;
    std::unique_ptr<Canvas> backCanvas_;
    Canvas* backFor_ = nullptr;
    uint32_t backForWidth_ = 0, backForHeight_ = 0;
    uint32_t options_ = kDrawOptions;
    int32_t linesToDraw_ = -1;
    uint32_t visibleLines_ = 0;
    MWinScrollBar* scrollBar_ = nullptr;
    uint32_t widest_ = 0;
    std::string linkValue_; // the value of the last link chosen, owned here
};

uint32_t FTDisplayWindowCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
void FTDisplayWindowPaint(MWin* window);
