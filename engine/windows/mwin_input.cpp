// Input routing down the window tree, the keyboard focus and the modal lock.
#include "engine/core/debug_log.h"
#include "engine/windows/mwin.h"
#include "engine/windows/mwin_state.h"

using mwin_state::State;

MWin* MWinQueryModalWindow() {
    return State().modal;
}

MWin* MWinQueryFocusWindow() {
    return State().focus;
}

void MWinReleaseFocus() {
    if (State().modal)
        State().modal->UnlockFocus();
    if (State().focus)
        State().focus->KillFocus();
}

uint32_t MWinInputCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    auto* target = static_cast<MWin*>(window);
    if (!target)
        return 0;
    const uint16_t code = MessageCode(message);
    const bool mouse = code >= kEventMouseFirst && code <= kEventMouseLast;

    // Mouse input entering at a root is redirected while a modal window holds the lock; a window
    // with a parent is past that point already.
    if (mouse && State().modal && !target->QueryParent()) {
        MWin* modal = State().modal;
        int16_t lx = 0, ly = 0;
        modal->QueryLocalPosition(PositionX(p2), PositionY(p2), &lx, &ly);
        if (modal->QueryPointInRange(lx, ly)) {
            target = modal;
            // Re-addressed as if the modal window had been hit directly: its own id, its hot spot
            // and a position in its local coordinates.
            message = MakeMessage(code, modal->QueryID());
            p1 = reinterpret_cast<MWinValue>(modal->QueryHotSpot());
            p2 = MakePosition(lx, ly);
        } else {
            modal->SendMessage(MakeMessage(kEventOutsideModal, modal->QueryID()), p1, p2);
            // The window told ends its lock; a lock its handler gave back to the window that
            // held it before (a pop-up under a pressed control) stays.
            modal->UnlockFocus();
        }
    }

    if (target->QueryHidden())
        return 0;

    uint32_t childResult = 0;
    HotSpotList* list = target->QueryChildList();
    if (target->QueryFirstChild()) {
        if (mouse) {
            childResult = list->ProcessMouseInput(PositionX(p2), PositionY(p2), code);
        } else if (code == kEventLeave) {
            if (_HotSpot* spot = list->QueryCurrent()) {
                list->SetCurrent(nullptr);
                if (MWinMessageCallback callback = list->QueryCallback())
                    callback(spot->owner, MakeMessage(kEventLeave, spot->id), reinterpret_cast<MWinValue>(spot), 0);
            }
        }
    }
    // A nonzero result from a child ends the routing, so the window itself sees the message when
    // its children declined it.
    if (childResult)
        return childResult;
    return target->SendMessage(message, p1, p2);
}

MWin* MWin::SetFocus() {
    MWin* previous = State().focus;
    if (previous == this || (flags_ & kNeverFocus))
        return previous;
    // KillFocus clears State().focus, so it has to run before the new window is stored.
    if (previous)
        previous->KillFocus();
    State().focus = this;
    // A window without a callback still becomes the focus window, but is sent no message and not
    // given kHasFocus here.
    if (messageCallback_) {
        SendMessage(MakeMessage(kEventFocusGained, QueryID()), 0, 0);
        flags_ |= kHasFocus;
        Invalidate();
    }
    return previous;
}

// Acts on whichever window holds the focus, which need not be the one it is called for. The
// pointer is cleared first, so a handler of kEventFocusLost finds no focus window.
void MWin::KillFocus() {
    MWin* focus = State().focus;
    State().focus = nullptr;
    if (focus && focus->messageCallback_) {
        focus->SendMessage(MakeMessage(kEventFocusLost, focus->QueryID()), 0, 0);
        focus->flags_ &= ~kHasFocus;
        focus->Invalidate();
    }
}

// Parents come before children, so when several windows ask for the focus the last eligible one in
// the walk ends up with it.
void MWin::RestoreFocus() {
    if (focusFlags_ & kFocusOnShow)
        SetFocus();
    for (MWin* child = firstChild_; child; child = child->nextSibling_)
        child->RestoreFocus();
}

void MWin::DropFocus() {
    if (flags_ & kHasFocus)
        KillFocus();
    for (MWin* child = firstChild_; child; child = child->nextSibling_)
        child->DropFocus();
}

void MWin::SetFocusable(int on) {
    if (on)
        focusFlags_ |= kFocusable | kDrawFocusCursor;
    else
        focusFlags_ &= ~kFocusable;
}

void MWin::SetFocusOnShow(int on) {
    focusFlags_ = on ? (focusFlags_ | kFocusOnShow) : (focusFlags_ & ~kFocusOnShow);
}

void MWin::SetNextFocusID(uint16_t id, int direction) {
    if (direction >= 0 && direction < 5)
        nextFocus_[direction] = id;
    else
        ENGINE_ASSERT();
}

// focusDepth_ says how many levels above the parent the search starts: 0 searches from the parent,
// 1 from the grandparent, stopping at the root. A target that is missing, hidden or not focusable
// leaves the focus where it is.
void MWin::MoveFocus(int direction) {
    if (!parent_ || direction < 0 || direction >= 5)
        return;
    MWin* ancestor = parent_;
    for (uint32_t depth = focusDepth_; depth > 0 && ancestor->parent_; --depth)
        ancestor = ancestor->parent_;
    MWin* next = ancestor->FindChild(nextFocus_[direction]);
    if (next && (next->focusFlags_ & kFocusable) && !next->QueryHidden())
        next->SetFocus();
}

// Returns the former holder so that the caller can hand the lock back. Null means there was none,
// or that this window is hidden and nothing changed.
MWin* MWin::LockFocus() {
    if (flags_ & kHidden) {
        DebugError("Unable to lock focus for hidden windows.");
        return nullptr;
    }
    MWin* previous = State().modal;
    if (previous)
        previous->UnlockFocus();
    State().modal = this;
    LockParentLists();
    return previous;
}

// At each level up to the root, the branch leading to this window is made the current spot before
// the list is locked.
void MWin::LockParentLists() {
    for (MWin* window = this; window->parent_; window = window->parent_) {
        HotSpotList* list = window->parent_->QueryChildList();
        list->SetCurrent(window->QueryHotSpot());
        list->LockFocus();
    }
}

void MWin::UnlockFocus() {
    // A window that has already lost the lock must not release the lists of the new holder.
    if (State().modal != this)
        return;
    State().modal = nullptr;
    for (MWin* window = this; window; window = window->parent_)
        window->QueryChildList()->UnlockFocus();
}
