/*
 * Keeps a tree of windows, decides what must be repainted and paints it. Siblings form a list that
 * is drawn from first to last, so the last lies on top, and their hot spots are linked in the same
 * order for input. Changes call Invalidate, which marks a window for several draws; Draw later
 * walks down from the window it is called on and paints what is marked. Positions are relative to
 * the parent. Pointer position, focus, defaults and the screen-changed mark are shared by the
 * windows through State().
 */
#include "engine/windows/mwin.h"

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/mwin_state.h"

namespace mwin_state {
// A function-local static is built on first use, so it is ready even for a window created during
// static initialisation.
ModuleState& State() {
    static ModuleState state;
    return state;
}
} // namespace mwin_state

using mwin_state::State;

void MWinSetMousePosition(int16_t x, int16_t y) {
    State().mouseX = x;
    State().mouseY = y;
}

void MWinQueryMousePosition(int16_t* x, int16_t* y) {
    if (x)
        *x = State().mouseX;
    if (y)
        *y = State().mouseY;
}

void MWinSetDisplayBufferCount(int count) {
    // Kept within 1 to 3: 0 becomes 1 and 5 becomes 3. Windows already marked keep the count they
    // got from the old value.
    State().bufferCount = count < 1 ? 1 : count > 3 ? 3 : count;
}

int MWinQueryDisplayBufferCount() {
    return State().bufferCount;
}

// The flags are copied by the MWin constructor, so a change reaches only windows created
// afterwards.
void MWinSetControlDefaults(uint32_t text, uint32_t shadow, uint32_t face, uint32_t light, uint32_t hot,
                            uint32_t flags) {
    auto& s = State();
    s.textColour = text;
    s.shadowColour = shadow;
    s.faceColour = face;
    s.lightColour = light;
    s.hotColour = hot;
    s.defaultFlags = flags;
}

MWinControlColours MWinQueryControlDefaults() {
    const auto& s = State();
    return {s.textColour, s.shadowColour, s.faceColour, s.lightColour, s.hotColour};
}

uint32_t MWinQueryDefaultFlags() {
    return State().defaultFlags;
}

void MWinSetRGBDefault(int on) {
    State().rgbDefault = on != 0;
}

int MWinQueryScreenChanged() {
    return State().screenChanged;
}

void MWinSetScreenChanged(int changed) {
    State().screenChanged = changed;
}

MWin::MWin(MWin* parent) {
    hotSpot_.owner = this;
    flags_ = State().defaultFlags;
    paint_ = DefaultPaint;
    // There is no parent yet, so this marks only the new window.
    Invalidate();
    if (parent)
        parent->AddChild(this, 0);
    // Whatever the defaults say, constant redrawing has to be asked for window by window.
    flags_ &= ~kAlwaysRedraw;
    if (State().rgbDefault)
        flags_ |= kRgbColours;
}

// Undoes the window's links to the outside first: front windows, modal lock, focus and parent.
// Children are not deleted here; owners that want that call DeleteAllChildren before.
MWin::~MWin() {
    if (frontWindow_)
        FrontWindows::Withdraw(this);
    if (State().modal == this)
        UnlockFocus();
    // A destroyed focus window must not be told later that it lost the focus.
    if (State().focus == this)
        State().focus = nullptr;
    if (parent_)
        parent_->RemoveChild(this);
    if (firstChild_) {
        DebugMessageF("Not all child windows deleted for window ID: %d, pos %d, %d, size %d, %d.", QueryID(), x_, y_,
                      width_, height_);
        // The children stay alive with their owners; they become roots of their own trees so
        // that none keeps a pointer to this window.
        while (MWin* child = firstChild_) {
            DebugMessageF("Child with ID: %d, pos %d, %d, size %d, %d.", child->QueryID(), child->x_, child->y_,
                          child->width_, child->height_);
            RemoveChild(child);
        }
    }
    childList_.DeactivateList();
    DeletePicture();
}

MWin* MWin::QueryRoot() {
    MWin* window = this;
    while (window->parent_)
        window = window->parent_;
    return window;
}

void MWin::SetName(const char* name) {
    SafeStrNCpy(name_, name ? name : "", sizeof(name_));
}

// The edges are inclusive: x 50 and width 21 give left 50 and right 70. Position and size changes
// must both end here, or input would still use the old rectangle.
void MWin::UpdateSpotRectangle() {
    hotSpot_.left = x_;
    hotSpot_.right = static_cast<int16_t>(x_ + width_ - 1);
    hotSpot_.top = y_;
    hotSpot_.bottom = static_cast<int16_t>(y_ + height_ - 1);
}

void MWin::SetPosition(int16_t x, int16_t y) {
    x_ = x;
    y_ = y;
    UpdateSpotRectangle();
}

void MWin::SetSize(int16_t width, int16_t height) {
    // A zero side would put the right or bottom edge before the left or top one.
    if (width == 0 || height == 0)
        ENGINE_ASSERT();
    width_ = width;
    height_ = height;
    UpdateSpotRectangle();
}

// Rebuilds both directions of the hot spot chain from the sibling list. It must run after each
// change to that list, or input would follow a different order from drawing.
void MWin::RelinkChildSpots() {
    _HotSpot* previous = nullptr;
    for (MWin* child = firstChild_; child; child = child->nextSibling_) {
        child->hotSpot_.previous = previous;
        child->hotSpot_.next = nullptr;
        if (previous)
            previous->next = &child->hotSpot_;
        previous = &child->hotSpot_;
    }
    childList_.SetFirst(firstChild_ ? &firstChild_->hotSpot_ : nullptr);
}

// Only bit 0 of position counts: set, the child goes last and on top; clear, it goes first and
// beneath. A child that already has a parent, even this one, is taken out first, so it is never in
// two lists. Its notifications now go to this window and its whole subtree takes over this canvas.
void MWin::AddChild(MWin* child, int position) {
    if (!child || child == this) {
        ENGINE_ASSERT();
        return;
    }
    if (child->parent_)
        child->parent_->RemoveChild(child);
    child->parent_ = this;
    child->notify_ = this;
    if ((position & 1) && firstChild_) {
        MWin* last = firstChild_;
        while (last->nextSibling_)
            last = last->nextSibling_;
        last->nextSibling_ = child;
        child->nextSibling_ = nullptr;
    } else {
        child->nextSibling_ = firstChild_;
        firstChild_ = child;
    }
    RelinkChildSpots();
    childList_.ActivateList(&firstChild_->hotSpot_, this, MWinInputCallback);
    child->SetCanvas(canvas_);
}

// Unlinks the child without deleting it. Walking by the address of the link treats the first child
// like the others, and a window that is not a child here ends at a null link and changes nothing.
void MWin::RemoveChild(MWin* child) {
    MWin** link = &firstChild_;
    while (*link && *link != child)
        link = &(*link)->nextSibling_;
    if (!child || !*link) {
        ENGINE_ASSERT();
        return;
    }
    *link = child->nextSibling_;
    child->nextSibling_ = nullptr;
    child->parent_ = nullptr;
    // A notification target other than this window is kept.
    if (child->notify_ == this)
        child->notify_ = nullptr;
    child->hotSpot_.next = child->hotSpot_.previous = nullptr;
    // Otherwise the list would still hold the hot spot of a window that has left.
    if (childList_.QueryCurrent() == &child->hotSpot_)
        childList_.SetCurrent(nullptr);
    RelinkChildSpots();
}

// Moves the window to the end of the sibling list: raising A in A, B, C gives B, C, A. Unlike
// SetZOrder it does not go through RemoveChild, so the notification target and the current hot
// spot stay as they are.
void MWin::RaiseOverSiblings() {
    if (!parent_ || !nextSibling_)
        return;
    MWin** link = &parent_->firstChild_;
    while (*link && *link != this)
        link = &(*link)->nextSibling_;
    if (!*link)
        return;
    *link = nextSibling_;
    MWin* last = *link;
    while (last->nextSibling_)
        last = last->nextSibling_;
    last->nextSibling_ = this;
    nextSibling_ = nullptr;
    parent_->RelinkChildSpots();
    InvalidateAll(0);
}

void MWin::SetZOrder(int position) {
    if (!parent_) {
        ENGINE_ASSERT();
        return;
    }
    // Kept in a local because RemoveChild clears parent_. AddChild then makes the parent the
    // notification target again.
    MWin* parent = parent_;
    parent->RemoveChild(this);
    parent->AddChild(this, position);
}

// Looks at the direct children before going deeper, so of two windows with the same id a direct
// child wins. The window itself is not tested.
MWin* MWin::FindChild(uint16_t id) {
    for (MWin* child = firstChild_; child; child = child->nextSibling_)
        if (child->QueryID() == id)
            return child;
    for (MWin* child = firstChild_; child; child = child->nextSibling_)
        if (MWin* found = child->FindChild(id))
            return found;
    return nullptr;
}

void MWin::DeleteAllChildren() {
    // The child's destructor removes it from this list, which moves firstChild_ on and ends the
    // loop. The children must have been allocated with new.
    while (firstChild_)
        delete firstChild_;
}

uint32_t MWin::SendMessage(uint32_t message, MWinValue p1, uint32_t p2) {
    return messageCallback_ ? messageCallback_(this, message, p1, p2) : 0;
}

// Adds this window's id to the code so that the parent can tell its children apart. SendToOwner
// instead passes the message unchanged to notify_, which can be a window other than the parent.
uint32_t MWin::SendToParent(uint16_t code, MWinValue p1, uint32_t p2) {
    if (!parent_ || !parent_->messageCallback_)
        return 0;
    return parent_->messageCallback_(parent_, MakeMessage(code, QueryID()), p1, p2);
}

uint32_t MWin::SendToOwner(uint32_t message, MWinValue p1, uint32_t p2) {
    if (!notify_ || !notify_->messageCallback_)
        return 0;
    return notify_->messageCallback_(notify_, message, p1, p2);
}

void MWin::Invalidate() {
    flags_ |= kDirty;
    // One draw per display buffer and one more: two buffers give 3. Draw counts this down.
    dirtyCount_ = static_cast<uint8_t>(State().bufferCount + 1);
    if (!(flags_ & kHidden))
        State().screenChanged = 1;
    // A transparent window is repainted by repainting what lies under it.
    if (drawStyle_ == 0 && !(flags_ & kOpaqueToParent) && parent_)
        parent_->InvalidateAll(0);
}

// Marks only this window; Draw passes the mark on to the children as it goes down. A nonzero
// argument leaves the window itself unmarked.
void MWin::InvalidateAll(int childrenOnly) {
    if (childrenOnly == 0)
        Invalidate();
    if (firstChild_) {
        flags_ |= kChildrenDirty;
        childrenDirtyCount_ = static_cast<uint8_t>(State().bufferCount + 1);
        if (!(flags_ & kHidden))
            State().screenChanged = 1;
    }
}

void MWin::SetBackgroundSprite(uint16_t book, uint16_t sprite) {
    backgroundBook_ = book;
    backgroundSprite_ = sprite;
    drawStyle_ |= kStyleSprite;
}

void MWin::SetSpriteCentred(int on) {
    // Replaces the whole draw style, so a tile style set by SetFillSprite is lost; SetFillSprite
    // adds its bit and can follow.
    drawStyle_ = on == 1 ? kStyleSpriteCentred : kStyleSprite;
}

void MWin::SetCursorSprite(uint16_t book, uint16_t sprite) {
    cursorBook_ = book;
    cursorSprite_ = sprite;
    focusFlags_ |= kDrawFocusCursor;
}

void MWin::SetRGBColours(int on) {
    flags_ = on ? (flags_ | kRgbColours) : (flags_ & ~kRgbColours);
}

void MWin::SetSelfCentred(int on) {
    flags_ = on == 1 ? (flags_ | kSelfCentred) : (flags_ & ~kSelfCentred);
}

void MWin::SetAlwaysRedraw(int on) {
    flags_ = on == 1 ? (flags_ | kAlwaysRedraw) : (flags_ & ~kAlwaysRedraw);
}

void MWin::SetCanvas(Canvas* canvas) {
    canvas_ = canvas;
    for (MWin* child = firstChild_; child; child = child->nextSibling_)
        child->SetCanvas(canvas);
}

void MWin::ReplaceCanvas(Canvas* from, Canvas* to) {
    // Windows on another canvas keep it, but their children are still searched.
    if (canvas_ == from)
        canvas_ = to;
    for (MWin* child = firstChild_; child; child = child->nextSibling_)
        child->ReplaceCanvas(from, to);
}

int MWin::QueryHidden() const {
    for (const MWin* window = this; window; window = window->parent_)
        if (window->flags_ & kHidden)
            return 1;
    return 0;
}

// The order matters. The leave goes out while the window still counts as visible, and the hot spot
// is disabled before the pointer is replayed, so that the replay no longer finds this window.
void MWin::Hide(int redrawParent) {
    if (flags_ & kHidden)
        return;
    // The child under the pointer gets its leave too.
    MWinInputCallback(this, MakeMessage(kEventLeave, 0), 0, 0);
    if (parent_ && parent_->childList_.QueryCurrent() == &hotSpot_)
        parent_->childList_.SetCurrent(nullptr);
    if (frontWindow_)
        FrontWindows::Hidden(this);
    // With the flag set, InvalidateAll no longer reports a screen change for this window. An
    // opaque window therefore needs redrawParent 1 to have the area beneath it repainted.
    flags_ |= kHidden;
    InvalidateAll(0);
    hotSpot_.flags |= _HotSpot::kDisabled;
    if (redrawParent == 1 && parent_)
        parent_->InvalidateAll(0);
    DropFocus();
    // Replay the pointer so that enter and leave match the new layout at once.
    MWin* root = QueryRoot();
    MWinInputCallback(root, MakeMessage(kEventMouseMove, 0), reinterpret_cast<MWinValue>(root->QueryHotSpot()),
                      MakePosition(State().mouseX, State().mouseY));
}

void MWin::Show() {
    if (!(flags_ & kHidden)) {
        // Shown again while up, a window in front still comes to the top.
        if (frontWindow_)
            FrontWindows::Shown(this);
        return;
    }
    // Cleared before InvalidateAll, which reports a screen change only for a window that is not
    // hidden.
    flags_ &= ~kHidden;
    if (frontWindow_)
        FrontWindows::Shown(this);
    hotSpot_.flags &= ~_HotSpot::kDisabled;
    RestoreFocus();
    repaintAfterShow_ = 1;
    InvalidateAll(0);
}

// A window paints on its own canvas: another window's paint (a map drawing on its off-screen
// canvas, a font bound to a sub-canvas) may have left the shared sprite manager aimed elsewhere.
void MWin::PaintOnOwnCanvas() {
    if (!sprites_ || !canvas_ || sprites_->QueryCanvas() == canvas_) {
        paint_(this);
        return;
    }
    Canvas* previous = sprites_->AssociateCanvas(canvas_);
    paint_(this);
    sprites_->AssociateCanvas(previous);
}

// Bit 0 of passFlags forces a paint and is handed down to the children. A hidden window returns at
// once, so its subtree is skipped too.
void MWin::Draw(uint32_t passFlags) {
    if (flags_ & kHidden)
        return;
    // Worked out before the countdown, which may clear kChildrenDirty in this very draw.
    uint32_t childFlags = passFlags | ((flags_ & kChildrenDirty) ? 1u : 0u);
    bool painted = false;
    // With a count of 3 the window paints in three draws: the third brings the count to 0 and
    // clears the flag, but still paints because the flag was tested before.
    auto countDown = [this] {
        if (dirtyCount_ > 0)
            --dirtyCount_;
        if (dirtyCount_ == 0)
            flags_ &= ~kDirty;
        if (childrenDirtyCount_ > 0)
            --childrenDirtyCount_;
        if (childrenDirtyCount_ == 0)
            flags_ &= ~kChildrenDirty;
    };
    if ((passFlags & 1) || (flags_ & (kDirty | kAlwaysRedraw))) {
        painted = true;
        if (flags_ & kAlwaysRedraw)
            State().screenChanged = 1;
        flags_ = (flags_ & ~kInPass) | (passFlags & kInPass);
        // Done before painting, so an Invalidate from inside the paint function keeps its full
        // count.
        countDown();
        if (paint_)
            PaintOnOwnCanvas();
        flags_ &= ~kInPass;
        // Works once: the paint function can set the flag to have the children drawn again over
        // what it painted.
        if (flags_ & kRepaintChildren) {
            flags_ &= ~kRepaintChildren;
            childFlags |= 1;
        }
    } else {
        // The children's count has to run down even when the window itself is not painted.
        countDown();
    }
    for (MWin* child = firstChild_; child; child = child->nextSibling_)
        child->Draw(childFlags);
    // Runs after the children, so it draws over them. The cursor comes last and is drawn even if
    // the window was not painted.
    if (painted && postPaint_)
        postPaint_(this);
    if (focusFlags_ & kDrawFocusCursor)
        DrawCursor();
}

// Takes a point in the parent's coordinates: the sum starts at parent_. For a window at (5, 5) in
// a root at (50, 40), passing (5, 5) gives (55, 45).
void MWin::QueryScreenPosition(int16_t x, int16_t y, int16_t* sx, int16_t* sy) const {
    int32_t ax = x, ay = y;
    for (const MWin* window = parent_; window; window = window->parent_) {
        ax += window->x_;
        ay += window->y_;
    }
    if (sx)
        *sx = static_cast<int16_t>(ax);
    if (sy)
        *sy = static_cast<int16_t>(ay);
}

// Starts at the window itself, so the result counts from its own corner. In the example above,
// (55, 45) gives (0, 0), not (5, 5).
void MWin::QueryLocalPosition(int16_t sx, int16_t sy, int16_t* x, int16_t* y) const {
    int32_t ax = sx, ay = sy;
    for (const MWin* window = this; window; window = window->parent_) {
        ax -= window->x_;
        ay -= window->y_;
    }
    if (x)
        *x = static_cast<int16_t>(ax);
    if (y)
        *y = static_cast<int16_t>(ay);
}

// Gives the centre of the parent, with offsets added up to but not including the ancestor with
// stopId. A parent 101 wide at x 20 gives 50 + 20 = 70, or 50 if the parent itself has that id.
// Without a parent the sum starts from 0.
void MWin::CalcCentre(int16_t* cx, int16_t* cy, uint16_t stopId) const {
    int32_t x = 0, y = 0;
    if (parent_) {
        x = (parent_->width_ - 1) / 2;
        y = (parent_->height_ - 1) / 2;
        for (const MWin* window = parent_; window && window->QueryID() != stopId; window = window->parent_) {
            x += window->x_;
            y += window->y_;
        }
    }
    // Adds half the window's own size less its sizing hot spot: width 21 and hot spot 0 add 10.
    if (flags_ & kSelfCentred) {
        x += (width_ - 1) / 2 - sizingHotX_;
        y += (height_ - 1) / 2 - sizingHotY_;
    }
    if (cx)
        *cx = static_cast<int16_t>(x);
    if (cy)
        *cy = static_cast<int16_t>(y);
}

void MWin::SetCursorAlignment(uint32_t alignment) {
    focusFlags_ = (focusFlags_ & ~kAlignmentMask) | (alignment & kAlignmentMask);
}

void MWin::SetFocusCursorVisible(int on) {
    focusFlags_ = on ? (focusFlags_ | kDrawFocusCursor) : (focusFlags_ & ~kDrawFocusCursor);
}

// Picks a point on a box of the given size. For 21 x 11, 8 gives the left middle (0, 5), 16 the
// right middle (21, 5), 32 the top middle (10, 0), 64 the bottom middle (10, 11) and 128 the
// centre (10, 5). Other values, combined bits included, are logged and give (0, 0).
void MWin::CalcCursorAlignment(int16_t* dx, int16_t* dy, int16_t width, int16_t height) const {
    int32_t x = 0, y = 0;
    switch (focusFlags_ & kAlignmentMask) {
    case 8:
        y = (height - 1) / 2;
        break;
    case 16:
        x = width;
        y = (height - 1) / 2;
        break;
    case 32:
        x = (width - 1) / 2;
        break;
    case 64:
        x = (width - 1) / 2;
        y = height;
        break;
    case 128:
        x = (width - 1) / 2;
        y = (height - 1) / 2;
        break;
    default:
        DebugError("Invalid align type given to MWin::CalcCursorAlignment");
        break;
    }
    if (dx)
        *dx = static_cast<int16_t>(x);
    if (dy)
        *dy = static_cast<int16_t>(y);
}

void MWin::SetToolTipText(const char* text) {
    // Null keeps the present text.
    if (text)
        toolTip_ = text;
}

void MWin::SetFillSprite(uint16_t book, uint16_t sprite) {
    drawStyle_ |= kStyleTile;
    fillBook_ = book;
    fillSprite_ = sprite;
}

int MWin::QueryPointInRange(int16_t x, int16_t y) const {
    // Takes local coordinates and allows 10 pixels around the window: with width 21, x may run
    // from -10 to 31.
    return (x >= -10 && x <= width_ + 10 && y >= -10 && y <= height_ + 10) ? 1 : 0;
}

void MWin::SetDrawColour(uint32_t colour) {
    if (!canvas_)
        return;
    // The same number is read as an RGB value or a palette colour depending on the window's flag,
    // so the flag must match the colours the caller passes.
    if (flags_ & kRgbColours)
        canvas_->SetRGBColor(colour);
    else
        canvas_->SetPaletteColor(colour);
}
