#pragma once
// The one-dimensional value control: a track with an optional draggable thumb, a position from 0
// to a range, up to four coloured bands and a fill sprite drawn in proportion to the position, so
// the same control is a slider, a level bar and the track of a scroll bar. Every change the user
// asks for goes through ChangePosition, which reports it with 0x8023 to the linked windows and
// the owner; a slider that moves itself also applies it.
#include <cstdint>

#include "engine/windows/mwin.h"

class MWinLink;

class MWinSlider : public MWin {
public:
    static constexpr uint32_t kHorizontal = 0x40000, kVertical = 0x80000, kSwappedBevel = 0x100000,
                              kThumbSprite = 0x200000, kDragging = 0x400000, kDisabled = 0x800000,
                              kMovesItself = 0x1000000, kIgnoresMouse = 0x2000000;
    // Step flags of ChangePosition and StepPosition.
    static constexpr uint32_t kStepPage = 0x1, kStepLine = 0x2, kStepForwards = 0x4, kStepBackwards = 0x8,
                              kStepMove = 0x10, kStepAbsolute = 0x20;
    static constexpr uint32_t kNoThreshold = 0xFFFFFFFF;

    MWinSlider(MWin* parent, SpriteManager* sprites, uint16_t id);
    ~MWinSlider() override;

    using MWin::SetPosition;
    void SetSize(int16_t width, int16_t height) override;
    int QueryAcceptsWheel() override { return acceptsWheel_ ? 1 : 0; }
    void SetBackgroundSprite(uint16_t book, uint16_t sprite) override;

    void SetEnabled(int on);
    void SetThumbSize(uint16_t size, uint16_t hit);
    void SetThumbSprite(uint16_t book, uint16_t sprite);
    void SetThumbColours(uint32_t face, uint32_t light, uint32_t shadow);
    void SetColours(uint32_t light, uint32_t shadow, uint32_t track);
    void SetFrameColour(uint32_t colour) { frame_ = colour; }
    void SetBands(uint32_t t0, uint32_t c0, uint32_t t1, uint32_t c1, uint32_t t2, uint32_t c2, uint32_t t3,
                  uint32_t c3);
    void SetRange(int32_t range);
    void SetPosition(int32_t position);
    int32_t QueryPosition() const { return position_; }
    int32_t QueryRange() const { return range_; }
    void SetSteps(int32_t page, int32_t line) {
        page_ = page;
        line_ = line;
    }
    void StepPosition(uint32_t stepFlags);
    void ChangePosition(uint16_t id, uint16_t kind, uint32_t stepFlags, int32_t value);
    void HandleKey(uint16_t key);
    MWinLink* AddLinkedWindow(MWin* window);
    void ClearLinkedWindows();
    void SetFillSprite(uint16_t book, uint16_t sprite) {
        fillBook_ = book;
        fillSprite_ = sprite;
    }
    void SetMovesItself(int on);
    void SetIgnoreMouse(int on);
    void SetZeroThumb(int on);
    void SetThumbVisible(uint16_t visible) { thumbVisible_ = visible; }

    int32_t QueryThumbOffset() const { return thumbOffset_; }
    uint16_t QueryTrackLength() const { return track_; }
    uint16_t QueryThumbSize() const { return thumbSize_; }
    uint16_t QueryHitLength() const { return hit_; }
    bool IsHorizontal() const { return (QueryFlags() & kHorizontal) != 0; }

    // The position a pointer at axis coordinate p maps to while dragging and on release.
    int32_t DragValue(int32_t p) const;
    int32_t ReleaseValue(int32_t p) const;

    uint32_t HandleMessage(uint32_t message, MWinValue p1, uint32_t p2);
    void Paint();

private:
    void SetState(uint32_t bits, bool on);
    void RecomputeOffset();
    void EndDrag();
    void DrawThumb(int16_t sx, int16_t sy);
    void DrawFill(int16_t sx, int16_t sy);
    int32_t NotifyFlags(uint32_t flags) const { return (QueryFlags() & kMovesItself) ? (flags | kStepMove) : flags; }

    SpriteManager* sliderSprites_ = nullptr;
    uint16_t thumbVisible_ = 1;
    uint16_t track_ = 0;
    uint16_t thumbSize_ = 20, effectiveThumb_ = 20, hit_ = 20;
    int32_t range_ = 0, position_ = 0, thumbOffset_ = 0;
    uint32_t trackColour_ = 0, frame_ = 0;
    uint32_t face_ = 10, light_ = 0, shadow_ = 0;
    uint16_t bevel_ = 2;
    uint16_t fillBook_ = kNoSprite, fillSprite_ = kNoSprite;
    uint32_t thresholds_[4] = {kNoThreshold, kNoThreshold, kNoThreshold, kNoThreshold};
    uint32_t bandColours_[4] = {};
    uint16_t thumbBook_ = kNoSprite, thumbSpriteId_ = kNoSprite;
    MWin* savedModal_ = nullptr;
    int32_t page_ = 1, line_ = 1;
    MWinLink* linked_ = nullptr;
    uint32_t acceptsWheel_ = 1;
};

uint32_t MWinSliderCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
void MWinSliderPaint(MWin* window);

// The wheel turn of the last wheel message (multiples of 120), which the shell stores before it
// delivers the message.
void MWinSetWheelDelta(int16_t delta);
int16_t MWinQueryWheelDelta();
