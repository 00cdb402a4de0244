/*
 * Turns one mouse event into callback messages for the spots of a chain. ProcessMouseInput serves
 * a locked spot first; otherwise it searches the chain, lets WheelRule redirect wheel events,
 * updates the current spot on a move and then passes the event on through Send. The current spot
 * is what locking and the wheel rule depend on, so a move has to come before either has any
 * effect.
 */
#include "engine/windows/hot_spot_list.h"

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/windows/mwin.h"

namespace {
// Shared by all lists; null means that cursor changes are not reported.
void (*g_cursorHook)(uint32_t) = nullptr;
} // namespace

void HotSpotSetMouseSet(void (*hook)(uint32_t cursor)) {
    g_cursorHook = hook;
}

void HotSpotList::ActivateList(_HotSpot* first, void* owner, MWinMessageCallback callback) {
    first_ = first;
    owner_ = owner;
    callback_ = callback;
    // The old current spot may belong to another chain, so it is forgotten together with the lock
    // that relied on it.
    current_ = nullptr;
    flags_ &= ~kLocked;
}

void HotSpotList::DeactivateList() {
    first_ = nullptr;
    owner_ = nullptr;
    callback_ = nullptr;
    current_ = nullptr;
    flags_ = 0;
}

int HotSpotList::LockFocus() {
    if (!current_)
        return 0;
    flags_ |= kLocked;
    return 1;
}

uint32_t HotSpotList::Send(_HotSpot* spot, uint16_t code, uint16_t id, int16_t x, int16_t y, _HotSpot* relativeTo) {
    if (!callback_)
        return 0;
    const uint32_t position =
        MakePosition(static_cast<int16_t>(x - relativeTo->left), static_cast<int16_t>(y - relativeTo->top));
    return callback_(spot->owner, MakeMessage(code, id), reinterpret_cast<MWinValue>(relativeTo), position);
}

// Needs a current spot, which the caller checks. `handled` is separate from the result because a
// callback may itself return 0.
uint32_t HotSpotList::WheelRule(_HotSpot* hit, int16_t x, int16_t y, bool* handled) {
    *handled = false;
    auto* w = static_cast<MWin*>(current_->owner);
    if (!w || !callback_)
        return 0;
    if (w->QueryAcceptsWheel() && !w->QueryHidden()) {
        *handled = true;
        return Send(hit, kEventWheel, w->QueryID(), x, y, hit);
    }
    MWin* nearest = nullptr;
    int32_t best = 0;
    for (MWin* child = w->QueryFirstChild(); child; child = child->QueryNextSibling()) {
        if (!child->QueryAcceptsWheel() || child->QueryHidden())
            continue;
        const int32_t distance = IntDistance(child->QueryX(), child->QueryY(), x, y);
        // The strict comparison keeps the earlier child when two are equally near.
        if (!nearest || distance < best) {
            nearest = child;
            best = distance;
        }
    }
    if (!nearest)
        return 0;
    *handled = true;
    _HotSpot* spot = nearest->QueryHotSpot();
    const uint32_t position = MakePosition(static_cast<int16_t>(x - spot->left), static_cast<int16_t>(y - spot->top));
    return callback_(nearest, MakeMessage(kEventWheel, nearest->QueryID()), reinterpret_cast<MWinValue>(hit), position);
}

uint32_t HotSpotList::ProcessMouseInput(int16_t x, int16_t y, uint16_t code) {
    if (flags_ & kLocked) {
        if (!current_) {
            ENGINE_ASSERT();
            flags_ &= ~kLocked;
        } else {
            uint32_t result;
            // Outside its rectangle the locked spot still gets the event, but with the lowest bit
            // of the code set, so its window can tell the difference.
            if (!current_->Contains(x, y))
                result = Send(current_, static_cast<uint16_t>(code | 1), current_->id, x, y, current_);
            else
                result = Send(current_, code, current_->id, x, y, current_);
            // Tested again because the callback just run may have cleared the current spot.
            if (code == kEventMouseMove && current_)
                Send(current_, kEventHover, current_->id, x, y, current_);
            return result;
        }
    }

    // The search runs from the tail, so where spots overlap the later one in the chain wins.
    // Disabled spots are looked through.
    _HotSpot* last = first_;
    while (last && last->next)
        last = last->next;
    _HotSpot* hit = nullptr;
    for (_HotSpot* spot = last; spot; spot = spot->previous) {
        if ((spot->flags & _HotSpot::kDisabled) || !spot->Contains(x, y))
            continue;
        hit = spot;
        break;
    }
    // A miss leaves the current spot as it was and sends no leave message.
    if (!hit)
        return 0;

    if (code == kEventWheel && current_) {
        bool handled = false;
        const uint32_t result = WheelRule(hit, x, y, &handled);
        if (handled)
            return result;
    }

    bool spotChanged = false;
    uint32_t oldCursor = 0, newCursor = 0;
    if ((code == kEventMouseMove || code == (kEventMouseMove | 1)) && hit != current_) {
        spotChanged = true;
        if (current_) {
            // Kept in a local so that both messages go to the same spot even if the first callback
            // changes current_.
            _HotSpot* old = current_;
            oldCursor = old->cursor;
            Send(old, kEventLeave, old->id, x, y, old);
            Send(old, kEventHover, old->id, x, y, old);
        }
        current_ = hit;
        newCursor = hit->cursor;
        Send(hit, kEventEnter, hit->id, x, y, hit);
        Send(hit, kEventHover, hit->id, x, y, hit);
    }
    const uint32_t result = Send(hit, code, hit->id, x, y, hit);
    // With no earlier spot the old cursor counts as 0, so entering a spot with cursor 0 then makes
    // no call.
    if (spotChanged && oldCursor != newCursor && g_cursorHook)
        g_cursorHook(newCursor);
    return result;
}
