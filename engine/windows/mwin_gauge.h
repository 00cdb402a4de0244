#pragma once
// A bar that fills in proportion to a value out of a maximum, with a colour or a sprite, and a
// rectangle outline that lights up under the pointer and reports a click as activation.
#include <cstdint>

#include "engine/windows/mwin.h"

class MWinGauge : public MWin {
public:
    static constexpr uint32_t kHorizontal = 0x40000, kVertical = 0x80000;

    MWinGauge(MWin* parent, SpriteManager* sprites, uint32_t orientation, uint16_t id);

    void SetSize(int16_t width, int16_t height) override;
    void SetMaximum(int32_t maximum);
    void SetValue(int32_t value);
    void SetFillSprite(uint16_t book, uint16_t sprite) {
        fillBook_ = book;
        fillSprite_ = sprite;
    }
    void SetFillColour(uint32_t rgb) { fillColour_ = rgb; }

    void Paint();

private:
    SpriteManager* gaugeSprites_ = nullptr;
    int32_t maximum_ = 0, value_ = 0;
    uint16_t fillBook_ = kNoSprite, fillSprite_ = kNoSprite;
    uint32_t fillColour_ = 0x2020FF;
};

uint32_t MWinGaugeCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
void MWinGaugePaint(MWin* window);

class MWinColourBox : public MWin {
public:
    static constexpr uint32_t kHot = 0x10000, kOutside = 0x20000;

    MWinColourBox(MWin* parent, uint16_t id);
};

uint32_t MWinColourBoxCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
void MWinColourBoxPaint(MWin* window);
