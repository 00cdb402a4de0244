/*
 * Keeps a position between 0 and a range, shows it as a thumb on a track and turns mouse, wheel
 * and key input into changes of it. Input reaches HandleMessage, which works out a step or a value
 * and calls ChangePosition; that moves the thumb if the flags ask for it, then tells the linked
 * windows and the owner. While the thumb is dragged the slider holds the modal lock, which EndDrag
 * gives back. Set the size before a thumb sprite, because the direction decides which side of the
 * sprite is measured.
 */
#include "engine/windows/mwin_slider.h"

#include <algorithm>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_link.h"

namespace {

constexpr uint32_t kAtHotSpot = 1;
// One value shared by all sliders. It has to be set before a wheel message is sent, because
// HandleMessage reads the amount from here.
int16_t g_wheelDelta = 0;

MWinSlider* AsSlider(void* window) {
    return static_cast<MWinSlider*>(static_cast<MWin*>(window));
}

int32_t Limit(int32_t value, int32_t range) {
    // std::clamp needs a lower bound that is not above the upper one, so a negative range is
    // treated as 0.
    return std::clamp(value, 0, std::max(range, 0));
}

} // namespace

void MWinSetWheelDelta(int16_t delta) {
    g_wheelDelta = delta;
}

int16_t MWinQueryWheelDelta() {
    return g_wheelDelta;
}

uint32_t MWinSliderCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    return window ? AsSlider(window)->HandleMessage(message, p1, p2) : 0;
}

void MWinSliderPaint(MWin* window) {
    static_cast<MWinSlider*>(window)->Paint();
}

MWinSlider::MWinSlider(MWin* parent, SpriteManager* sprites, uint16_t id) : MWin(parent) {
    if (!sprites)
        ENGINE_ASSERT();
    sliderSprites_ = sprites;
    SetSpriteManager(sprites);
    SetID(id);
    SetPaintCallback(MWinSliderPaint);
    SetMessageCallback(MWinSliderCallback);
    SetDrawStyle(kStyleFill);
    SetBackColour(9);
    SetForeColour(4);
    const MWinControlColours defaults = MWinQueryControlDefaults();
    SetColours(defaults.light, defaults.shadow, defaults.face);
    SetFrameColour(defaults.text);
    acceptsWheel_ = (QueryFlags() & kDisabled) ? 0 : 1;
}

MWinSlider::~MWinSlider() {
    // A slider destroyed in mid-drag must give the lock back, or it would stay with a window that
    // no longer exists.
    if (MWinQueryModalWindow() == this)
        EndDrag();
}

void MWinSlider::SetState(uint32_t bits, bool on) {
    SetFlags(on ? (QueryFlags() | bits) : (QueryFlags() & ~bits));
}

void MWinSlider::RecomputeOffset() {
    // Scales the position onto the length the thumb can travel: track 110, thumb 10, range 50 and
    // position 25 give 100 * 25 / 50 = 50. The product is taken in 64 bits so that a large range
    // cannot overflow it.
    if (range_ > 0)
        thumbOffset_ = static_cast<int32_t>(static_cast<int64_t>(track_ - effectiveThumb_) * position_ / range_);
    else
        thumbOffset_ = 0;
}

void MWinSlider::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    const bool horizontal = height < width;
    SetState(kHorizontal, horizontal);
    SetState(kVertical, !horizontal);
    track_ = static_cast<uint16_t>(horizontal ? width : height);
    RecomputeOffset();
}

void MWinSlider::SetBackgroundSprite(uint16_t book, uint16_t sprite) {
    MWin::SetBackgroundSprite(book, sprite);
    SetDrawStyle(kStyleSprite);
    Invalidate();
}

void MWinSlider::SetEnabled(int on) {
    SetState(kDisabled, on == 0);
    // No thumb is drawn while disabled, so its effective length is 0. thumbSize_ keeps the real
    // size for when the slider is enabled again.
    effectiveThumb_ = on ? thumbSize_ : 0;
    acceptsWheel_ = on ? 1 : 0;
}

void MWinSlider::SetThumbSize(uint16_t size, uint16_t hit) {
    thumbSize_ = size;
    effectiveThumb_ = (QueryFlags() & kDisabled) ? 0 : size;
    hit_ = hit ? hit : size;
    RecomputeOffset();
    Invalidate();
}

void MWinSlider::SetThumbSprite(uint16_t book, uint16_t sprite) {
    thumbBook_ = book;
    thumbSpriteId_ = sprite;
    uint16_t width = 0, height = 0;
    // The thumb's length is the sprite's side along the track. If the size cannot be read, the old
    // length stays, though the thumb still switches to sprite drawing.
    if (sliderSprites_ && sliderSprites_->QuerySpriteSize(book, sprite, &width, &height) == ERRORSTATUS_OK) {
        const uint16_t size = IsHorizontal() ? width : height;
        SetThumbSize(size, size);
    }
    SetState(kThumbSprite, true);
}

void MWinSlider::SetThumbColours(uint32_t face, uint32_t light, uint32_t shadow) {
    face_ = face;
    light_ = light;
    shadow_ = shadow;
    SetState(kThumbSprite, false);
}

void MWinSlider::SetColours(uint32_t light, uint32_t shadow, uint32_t track) {
    light_ = light;
    shadow_ = shadow;
    trackColour_ = track;
    SetBands(kNoThreshold, track, kNoThreshold, 0, kNoThreshold, 0, kNoThreshold, 0);
}

void MWinSlider::SetBands(uint32_t t0, uint32_t c0, uint32_t t1, uint32_t c1, uint32_t t2, uint32_t c2, uint32_t t3,
                          uint32_t c3) {
    const uint32_t thresholds[4] = {t0, t1, t2, t3};
    const uint32_t colours[4] = {c0, c1, c2, c3};
    for (int i = 0; i < 4; ++i) {
        // Thresholds must not fall from one band to the next, because Paint starts each band where
        // the one before ended. A colour of 255 stands for the track colour, which therefore has
        // to be set first.
        if (i > 0 && thresholds[i] < thresholds[i - 1])
            ENGINE_ASSERT();
        thresholds_[i] = thresholds[i];
        bandColours_[i] = colours[i] == 255 ? trackColour_ : colours[i];
    }
    if (t0 == kNoThreshold)
        bandColours_[0] = trackColour_;
    Invalidate();
}

void MWinSlider::SetRange(int32_t range) {
    range_ = range;
    if (position_ > range_)
        position_ = range_;
    if (range_ > 1) {
        RecomputeOffset();
    } else {
        position_ = 0;
        thumbOffset_ = 0;
    }
    Invalidate();
}

void MWinSlider::SetPosition(int32_t position) {
    position_ = Limit(position, range_);
    if (range_ > 0) {
        RecomputeOffset();
    } else {
        position_ = 0;
        thumbOffset_ = 0;
    }
    Invalidate();
}

void MWinSlider::StepPosition(uint32_t stepFlags) {
    // Page wins if both step flags are set, and with neither the step is 0. kStepForwards needs no
    // test, as a step counts forwards unless it is negated below.
    int32_t step = (stepFlags & kStepPage) ? page_ : (stepFlags & kStepLine) ? line_ : 0;
    if (stepFlags & kStepBackwards)
        step = -step;
    SetPosition(position_ + step);
}

void MWinSlider::ChangePosition(uint16_t id, uint16_t kind, uint32_t stepFlags, int32_t value) {
    // An absolute value equal to the present one ends here, without any message. With neither
    // kStepAbsolute nor kStepMove the position stays put and the change is only reported, leaving
    // the owner to act on it.
    if (stepFlags & kStepAbsolute) {
        if (value == position_)
            return;
        SetPosition(value);
    } else if (stepFlags & kStepMove) {
        StepPosition(stepFlags);
    }
    // Any move is finished before the messages go out, so a receiver that queries the position
    // gets the new one. Line and page steps send 0 as their value.
    const uint32_t message = MakeMessage(kEventPositionChanged, id);
    if (linked_)
        MWinBroadcast(linked_, message, kind, static_cast<uint32_t>(value));
    SendToOwner(message, kind, static_cast<uint32_t>(value));
}

void MWinSlider::HandleKey(uint16_t key) {
    uint32_t flags = NotifyFlags(kStepLine);
    uint16_t kind = 0;
    const bool horizontal = IsHorizontal(), vertical = (QueryFlags() & kVertical) != 0;
    // Clearing kKeyCtrlOffset makes a code that carries it act like the plain key. Keys that point
    // across the track are dropped without a report.
    switch (key & ~kKeyCtrlOffset) {
    case kKeyLeft:
        if (vertical)
            return;
        kind = static_cast<uint16_t>(kChangeLineLeft);
        flags |= kStepBackwards;
        break;
    case kKeyUp:
        if (horizontal)
            return;
        kind = static_cast<uint16_t>(kChangeLineUp);
        flags |= kStepBackwards;
        break;
    case kKeyRight:
        if (vertical)
            return;
        kind = static_cast<uint16_t>(kChangeLineRight);
        flags |= kStepForwards;
        break;
    case kKeyDown:
        if (horizontal)
            return;
        kind = static_cast<uint16_t>(kChangeLineDown);
        flags |= kStepForwards;
        break;
    default:
        return;
    }
    ChangePosition(QueryID(), kind, flags, 0);
}

MWinLink* MWinSlider::AddLinkedWindow(MWin* window) {
    auto* link = new MWinLink(window);
    link->AddToList(&linked_);
    return link;
}

void MWinSlider::ClearLinkedWindows() {
    if (linked_)
        linked_->DeleteList();
    linked_ = nullptr;
}

void MWinSlider::SetMovesItself(int on) {
    SetState(kMovesItself, on != 0);
}

void MWinSlider::SetIgnoreMouse(int on) {
    SetState(kIgnoresMouse, on != 0);
}

void MWinSlider::SetZeroThumb(int on) {
    if (on)
        SetThumbSize(0, hit_);
}

// Short tracks (not longer than the grab area) have no middle part: the value is one end or
// the other, never a division by a free length of 0 or less.
int32_t MWinSlider::ReleaseValue(int32_t p) const {
    if (range_ == 0)
        return 0;
    const int32_t t = track_, h = hit_;
    // Half a grab length at either end snaps to the limit. With track 100, grab 20 and range 40, p
    // 5 gives 0, p 95 gives 40 and p 50 gives 45 * 40 / 80 = 22. The final Limit matters near the
    // far end, where p 90 works out at 42.
    if (p < h / 2)
        return 0;
    if (p > t - h / 2 || t - h <= 0)
        return range_;
    return Limit(static_cast<int32_t>(static_cast<int64_t>(p - h / 4) * range_ / (t - h)), range_);
}

int32_t MWinSlider::DragValue(int32_t p) const {
    if (range_ == 0)
        return 0;
    // With no thumb length to allow for, a horizontal slider spreads the range over the whole
    // track: track 100, range 40 and p 50 give 20.
    if (IsHorizontal() && thumbSize_ == 0)
        return track_ > 0 ? Limit(static_cast<int32_t>(static_cast<int64_t>(p) * range_ / track_), range_) : 0;
    return ReleaseValue(p);
}

// Ends a drag: the lock goes back to the window that was modal when the thumb was grabbed.
void MWinSlider::EndDrag() {
    SetState(kDragging, false);
    UnlockFocus();
    if (MWin* saved = savedModal_) {
        savedModal_ = nullptr;
        saved->LockFocus();
    }
}

uint32_t MWinSlider::HandleMessage(uint32_t message, MWinValue p1, uint32_t p2) {
    const uint16_t code = MessageCode(message);
    const uint32_t flags = QueryFlags();
    const bool ignoring = (flags & kIgnoresMouse) != 0, disabled = (flags & kDisabled) != 0;
    const int32_t axis = IsHorizontal() ? PositionX(p2) : PositionY(p2);
    if (code == kEventOutsideModal) {
        // The pointer went beyond reach: the drag ends as a release would, without a report.
        if (flags & kDragging) {
            EndDrag();
            Invalidate();
        }
        return 1;
    }
    if (code < kEventMouseMove || code > kEventKeyDown)
        return 0;
    switch (code) {
    case kEventLeftDown: {
        if (ignoring)
            return 1;
        if (disabled)
            return 0;
        SetFocus();
        // The grab area runs for hit_ pixels from the thumb's offset. With a zero thumb it is
        // centred on the offset, so offset 50 and grab 20 cover 40 to 59. A press before or after
        // it pages; one inside starts a drag.
        int32_t start = thumbOffset_, end = thumbOffset_ + hit_;
        if (thumbSize_ == 0) {
            start = thumbOffset_ - hit_ / 2;
            end = thumbOffset_ + hit_ / 2;
        }
        const bool horizontal = IsHorizontal();
        if (axis < start) {
            ChangePosition(QueryID(), static_cast<uint16_t>(horizontal ? kChangePageLeft : kChangePageUp),
                           NotifyFlags(kStepPage | kStepBackwards), 0);
        } else if (axis >= end) {
            ChangePosition(QueryID(), static_cast<uint16_t>(horizontal ? kChangePageRight : kChangePageDown),
                           NotifyFlags(kStepPage | kStepForwards), 0);
        } else {
            savedModal_ = LockFocus();
            SetState(kDragging, true);
            Invalidate();
        }
        return 1;
    }
    case kEventMouseMove:
    case kEventMouseMove + 1:
        if (MWinQueryModalWindow() != this || ignoring)
            return 1;
        if (disabled)
            return 0;
        if (!(flags & kDragging))
            return 1;
        ChangePosition(QueryID(), static_cast<uint16_t>(kChangeThumbDragged),
                       (flags & kMovesItself) ? kStepAbsolute : 0, DragValue(axis));
        return 1;
    case kEventLeftUp:
    case kEventLeftUp + 1:
        if (ignoring)
            return 1;
        if (disabled)
            return 0;
        if (!(flags & kDragging))
            return 1;
        // The lock is returned before the report, so receivers run with the earlier modal window
        // back in place. If the slider moves itself, a release on the present position sends
        // nothing.
        EndDrag();
        ChangePosition(QueryID(), static_cast<uint16_t>(kChangeThumbReleased),
                       (flags & kMovesItself) ? kStepAbsolute : 0, ReleaseValue(axis));
        Invalidate();
        return 1;
    case kEventLeftClick:
        SendToOwner(MakeMessage(kEventControlClicked, QueryID()), 0, 0);
        return 0;
    case kEventWheel: {
        // A wheel notch is 120 units, so 240 means two steps and anything under 120 none. A
        // positive delta raises a horizontal position but lowers a vertical one, from 10 to 8 for
        // two steps. The move is made whatever kMovesItself says.
        const int32_t steps = MWinQueryWheelDelta() / 120;
        const int32_t value = Limit(IsHorizontal() ? position_ + steps : position_ - steps, range_);
        ChangePosition(QueryID(), static_cast<uint16_t>(kChangeThumbDragged), kStepAbsolute, value);
        Invalidate();
        return 1;
    }
    case kEventKeyPress:
    case kEventKeyDown: {
        const uint16_t key = static_cast<uint16_t>(p1 & 0xFFFF);
        if ((key >= kKeyLeft && key <= kKeyDown) || key == kKeyEnter) {
            HandleKey(key);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

void MWinSlider::DrawFill(int16_t sx, int16_t sy) {
    if (!sliderSprites_ || fillBook_ == kNoSprite || fillSprite_ == kNoSprite)
        return;
    if (position_ <= 0 || range_ == 0)
        return;
    const int32_t w = QueryWidth(), h = QueryHeight();
    int32_t clip[4] = {sx, sy, sx + w, sy + h};
    const int32_t* clipping = nullptr;
    if (position_ < range_) {
        const bool horizontal = IsHorizontal();
        // The part to cut off is the share of the range still ahead: width 100, range 40 and
        // position 10 give 75, and the extra 1 puts the clip edge at sx + 24. At the full range
        // nothing is clipped.
        const int32_t d =
            static_cast<int32_t>(static_cast<int64_t>(horizontal ? w : h) * (range_ - position_) / range_);
        clip[horizontal ? 2 : 3] -= d + 1;
        clipping = clip;
    }
    int drawn = 0;
    if (!QueryBuiltFromTable()) {
        int16_t cx = 0, cy = 0;
        CalcCentre(&cx, &cy, 0);
        drawn = sliderSprites_->DrawSprite(cx, cy, fillBook_, fillSprite_, kAtHotSpot, 0, clipping);
    }
    if (!drawn)
        sliderSprites_->DrawSprite(sx, sy, fillBook_, fillSprite_, 0, 0, clipping);
}

void MWinSlider::DrawThumb(int16_t sx, int16_t sy) {
    Canvas* canvas = QueryCanvas();
    const bool horizontal = IsHorizontal();
    const int32_t x = horizontal ? sx + thumbOffset_ : sx, y = horizontal ? sy : sy + thumbOffset_;
    const int32_t W = horizontal ? thumbSize_ : QueryWidth(), G = horizontal ? QueryHeight() : thumbSize_;
    if (QueryFlags() & kThumbSprite) {
        if (sliderSprites_)
            sliderSprites_->DrawSprite(x + W / 2, y + G / 2, thumbBook_, thumbSpriteId_, kAtHotSpot);
        return;
    }
    if (!canvas)
        return;
    // The bevel goes over the face in bevel_ rings, each one pixel further in. Swapping the two
    // colours makes the thumb look sunken instead of raised.
    const bool swapped = (QueryFlags() & kSwappedBevel) != 0;
    SetDrawColour(face_);
    canvas->FillRect(x + 1, y + 1, x + W - 2, y + G - 2);
    SetDrawColour(swapped ? shadow_ : light_);
    for (int32_t i = 0; i < bevel_; ++i) {
        canvas->DrawHLineFast(x + i + 1, x + W - i - 2, y + i + 1);
        canvas->DrawVLineFast(x + i + 1, y + i + 2, y + G - i - 2);
    }
    SetDrawColour(swapped ? light_ : shadow_);
    for (int32_t i = 0; i < bevel_; ++i) {
        canvas->DrawHLineFast(x + i + 2, x + W - i - 2, y + G - i - 2);
        canvas->DrawVLineFast(x + W - i - 1, y + i + 2, y + G - i - 2);
    }
}

void MWinSlider::Paint() {
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    const int32_t w = QueryWidth(), h = QueryHeight();
    Canvas* canvas = QueryCanvas();
    if (!(QueryDrawStyle() & kStyleFill)) {
        DefaultPaint(this);
    } else if (canvas) {
        const bool horizontal = IsHorizontal();
        const int32_t e = horizontal ? w - 1 : h - 1;
        int32_t start = 0;
        for (int i = 0; i < 4 && start <= e; ++i) {
            int32_t end = e;
            // A band ends at the middle of the thumb as it would stand at that threshold: free
            // length 100, thumb 10, range 50 and threshold 25 give 50 + 5 = 55. With kNoThreshold,
            // or a range of 1 or less, the band runs to the end of the track.
            if (range_ > 1 && thresholds_[i] != kNoThreshold) {
                const int64_t free = track_ - effectiveThumb_;
                end = static_cast<int32_t>(
                    std::min<int64_t>(free * thresholds_[i] / range_ + effectiveThumb_ / 2, static_cast<int64_t>(e)));
            }
            if (end >= start) {
                SetDrawColour(bandColours_[i]);
                if (horizontal)
                    canvas->FillRect(sx + start, sy, sx + end, sy + h - 1);
                else
                    canvas->FillRect(sx, sy + start, sx + w - 1, sy + end);
            }
            if (end >= e)
                break;
            start = end + 1;
        }
        SetDrawColour(frame_);
        canvas->DrawRect(sx, sy, sx + w - 1, sy + h - 1);
    }
    // The fill has to cover the track, and the thumb has to lie on top of both, so the order
    // matters.
    DrawFill(sx, sy);
    if (!(QueryFlags() & kDisabled) && thumbVisible_ == 1)
        DrawThumb(sx, sy);
}
