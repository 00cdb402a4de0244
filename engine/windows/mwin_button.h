#pragma once
// The standard push button: a bevelled face, background, fill and foreground sprites and a text
// label; a hot look under the pointer or with the focus, a pressed look with a click sound while
// the left button is held on it, and 0x8020 to its owner when it is released over it. Owners make
// toggles of it with SetDown and SetSelected. While pressed it holds the modal lock, so a release
// within reach still activates it and moving far away ends the press.
#include <cstdint>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class MWinButton : public MWin {
public:
    // States in the window flags.
    static constexpr uint32_t kHot = 0x10000, kPressed = 0x40000, kHeld = 0x80000, kHighlightFrame = 0x100000,
                              kDown = 0x200000, kHoverHighlight = 0x400000, kLabelShadow = 0x800000,
                              kCentreOnParent = 0x1000000, kPressFlash = 0x2000000, kSelected = 0x4000000;
    static constexpr uint32_t kPushedIn = kPressed | kDown | kPressFlash;
    // Draw modes: what is drawn over the face and the background: the label (when there is one),
    // the label alone, the foreground sprite centred by its size (or at the parent's centre) with
    // no label, or the foreground sprite at the window's centre point and then the label.
    static constexpr uint16_t kModeNone = 0, kModeLabel = 1, kModeSprite = 3, kModeSpriteAndLabel = 4;
    static constexpr size_t kLabelSize = 30;

    MWinButton(MWin* parent, SpriteManager* sprites, uint16_t id);
    ~MWinButton() override;

    void SetSpriteCentred(int on) override;
    void SetFont(const _FontDef* font) override;

    void SetBevelColours(uint32_t light, uint32_t shadow, uint32_t face);
    void SetBevelWidth(uint16_t width) { bevelWidth_ = width; }
    void SetTextColours(uint32_t normal, uint32_t hot, uint32_t shadow);
    void SetHighlightColour(uint32_t colour, int on);
    void SetBGSprites(uint16_t book, uint16_t up, uint16_t down);
    void SetFillSprites(uint16_t book, uint16_t up, uint16_t down);
    void SetFGSprites(uint16_t book, uint16_t up, uint16_t down, uint16_t hlUp, uint16_t hlDown);
    void SetHLUpSprite(uint16_t sprite);
    void SetCentreOnParent(int on);
    void SetHoverHighlight(int on);
    void SetText(const char* text);
    const char* QueryText() const { return label_; }
    void SetTextOffsets(int16_t x, int16_t y) {
        labelX_ = x;
        labelY_ = y;
    }
    void SetDown(int on);
    void SetSelected(int on);
    void SetClickSound(int32_t sound, uint16_t p1, uint16_t p2);
    void NotifyActivated();
    void Press();
    uint16_t QueryDrawMode() const { return drawMode_; }
    uint16_t QueryBevelWidth() const { return bevelWidth_; }
    Font* QueryFont() { return &font_; }

    // Message handling and painting (reached through the window's callbacks).
    uint32_t HandleMessage(uint32_t message, MWinValue p1, uint32_t p2);
    void Paint();

private:
    void SetState(uint32_t bits, bool on);
    void PlayClick();
    void ReleaseLock();
    void DrawBevel(int16_t sx, int16_t sy);
    void DrawForeground(int16_t sx, int16_t sy, int32_t px, int32_t py);
    void DrawLabel(int16_t sx, int16_t sy);

    uint32_t light_ = 0, shadow_ = 0, face_ = 0;
    uint32_t labelNormal_ = 0, labelHot_ = 0, labelShadow_ = 0;
    uint32_t highlight_ = 0;
    uint16_t bgUp_ = kNoSprite, bgDown_ = kNoSprite;
    uint16_t fillUp_ = kNoSprite, fillDown_ = kNoSprite;
    uint16_t fgUp_ = kNoSprite, fgDown_ = kNoSprite, fgHlUp_ = kNoSprite, fgHlDown_ = kNoSprite;
    uint16_t drawMode_ = kModeNone;
    char label_[kLabelSize] = {};
    _FontDef fontDef_;
    Font font_;
    SpriteManager* buttonSprites_ = nullptr;
    uint16_t bevelWidth_ = 2;
    MWin* savedModal_ = nullptr;
    int32_t clickSound_ = -1;
    uint16_t clickP1_ = 0, clickP2_ = 0;
    int16_t labelX_ = 0, labelY_ = 0;
};

uint32_t MWinButtonCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
void MWinButtonPaint(MWin* window);
