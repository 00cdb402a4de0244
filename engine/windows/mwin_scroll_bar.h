#pragma once
// The scroll bar: two arrow push buttons and a slider, laid out along the longer side. The owner
// hears 0x8023 with the scroll bar's id for every change; the slider's linked windows hear its
// own id for drags, releases, the wheel and keys, and the scroll bar's id for arrow clicks.
#include <cstdint>

#include "engine/windows/mwin_slider.h"

class MWinButton;

class MWinScrollBar : public MWin {
public:
    static constexpr uint32_t kHorizontal = 0x40000, kVertical = 0x80000, kArrowsMove = 0x1000000,
                              kArrowsIgnored = 0x2000000;

    MWinScrollBar(MWin* parent, SpriteManager* sprites, uint16_t id);
    ~MWinScrollBar() override;

    using MWin::SetPosition;
    void SetSize(int16_t width, int16_t height) override;
    int QueryAcceptsWheel() override { return acceptsWheel_ ? 1 : 0; }

    void SetSprites(uint16_t book, uint16_t firstUp, uint16_t firstDown, uint16_t secondUp, uint16_t secondDown,
                    uint16_t thumb);
    void SetArrowSprites(uint16_t book, uint16_t up1, uint16_t down1, uint16_t hlUp1, uint16_t hlDown1, uint16_t up2,
                         uint16_t down2, uint16_t hlUp2, uint16_t hlDown2);
    void SetArrowLength(uint16_t length);
    void SetColours(uint32_t light, uint32_t shadow, uint32_t face, uint32_t track);
    void SetTextColours(uint32_t normal, uint32_t hot, uint32_t frame, uint32_t shadow);

    void SetRange(int32_t range);
    void SetPosition(int32_t position);
    void SetSteps(int32_t page, int32_t line);
    int32_t QueryPosition() const;
    void SetEnabled(int on);
    void SetThumbSize(uint16_t size, uint16_t hit);
    void SetBands(uint32_t t0, uint32_t c0, uint32_t t1, uint32_t c1, uint32_t t2, uint32_t c2, uint32_t t3,
                  uint32_t c3);
    MWinLink* AddLinkedWindow(MWin* window);
    void ClearLinkedWindows();
    void SetZeroThumb(int on);
    void SetSliderBackground(uint16_t book, uint16_t sprite);
    MWinSlider* QuerySlider() const { return slider_; }
    MWinButton* QueryFirstArrow() const { return first_; }
    MWinButton* QuerySecondArrow() const { return second_; }
    void SetMovesItself(int on);
    void SetIgnoreMouse(int on);
    void SetAcceptsWheel(int on) { acceptsWheel_ = on ? 1 : 0; }
    void SetHold(uint32_t hold) { hold_ = hold; }
    uint32_t QueryHold() const { return hold_; }
    uint16_t QueryArrowLength() const { return arrowLength_; }

    uint32_t HandleMessage(uint32_t message, MWinValue p1, uint32_t p2);

private:
    SpriteManager* barSprites_ = nullptr;
    MWinButton* first_ = nullptr;
    MWinButton* second_ = nullptr;
    MWinSlider* slider_ = nullptr;
    uint16_t arrowLength_ = 10;
    uint32_t hold_ = 0;
    uint32_t acceptsWheel_ = 1;
};

uint32_t MWinScrollBarCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
void MWinScrollBarPaint(MWin* window);
