#pragma once
// The mouse hit-tester: a chain of rectangles (one per child window) with a current spot under
// the pointer and a lock. It sends enter, leave and hover messages as the pointer moves between
// spots, hands each message to the spot under the pointer with a position relative to that spot,
// applies the wheel rule and, while locked, gives everything to the locked spot.
#include <cstdint>

#include "engine/windows/event_codes.h"

class Canvas;

struct _HotSpot {
    static constexpr uint32_t kDisabled = 4;

    int16_t left = 0, right = 0, top = 0, bottom = 0; // inclusive, in the list owner's coordinates
    uint32_t cursor = 0;                              // cursor shown inside the spot, 0 none
    uint16_t id = 0;
    void* owner = nullptr; // the window; the window argument of every callback for this spot
    uint32_t flags = 0;
    Canvas* hitMask = nullptr; // kept for windows with an off-screen canvas; none uses it yet
    _HotSpot* next = nullptr;
    _HotSpot* previous = nullptr;

    bool Contains(int16_t x, int16_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

class HotSpotList {
public:
    static constexpr uint32_t kLocked = 1;

    HotSpotList() = default;
    HotSpotList(const HotSpotList&) = delete;
    HotSpotList& operator=(const HotSpotList&) = delete;

    void ActivateList(_HotSpot* first, void* owner, MWinMessageCallback callback);
    void DeactivateList();
    int LockFocus();
    void UnlockFocus() { flags_ &= ~kLocked; }
    int QueryFocusLocked() const { return (flags_ & kLocked) ? 1 : 0; }
    // The callback's result for the spot that got the message, or 0 when none did.
    uint32_t ProcessMouseInput(int16_t x, int16_t y, uint16_t code);

    _HotSpot* QueryFirst() const { return first_; }
    void SetFirst(_HotSpot* first) { first_ = first; }
    _HotSpot* QueryCurrent() const { return current_; }
    void SetCurrent(_HotSpot* spot) { current_ = spot; }
    MWinMessageCallback QueryCallback() const { return callback_; }
    void* QueryOwner() const { return owner_; }

private:
    uint32_t Send(_HotSpot* spot, uint16_t code, uint16_t id, int16_t x, int16_t y, _HotSpot* relativeTo);
    uint32_t WheelRule(_HotSpot* hit, int16_t x, int16_t y, bool* handled);

    _HotSpot* first_ = nullptr;
    MWinMessageCallback callback_ = nullptr;
    uint32_t flags_ = 0;
    _HotSpot* current_ = nullptr;
    void* owner_ = nullptr;
};

// The hook the lists call with a spot's cursor when the pointer enters a spot whose cursor differs.
void HotSpotSetMouseSet(void (*hook)(uint32_t cursor));
