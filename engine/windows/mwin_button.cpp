/*
 * Runs a push button: it turns mouse and key messages into an activation message for its owner,
 * and paints the face, sprites and label that match its state. Messages and painting meet only in
 * the window's flag bits: HandleMessage changes them and asks for a repaint, and Paint picks
 * colours and sprites from them later. A mouse press takes the modal lock and has to give it back
 * through ReleaseLock, whichever way the press ends. The setters choose what is drawn through the
 * draw style for the face and drawMode_ for the foreground and label, so a later setter can
 * replace an earlier one's choice.
 */
#include "engine/windows/mwin_button.h"

#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/canvas.h"
#include "engine/media/digi_mix.h"
#include "engine/render/text_fit.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/text_cut_log.h"

namespace {

// Placement passed to DrawSprite when the given point is where the sprite's hot spot goes; 0 is
// passed when the point is the corner computed for the sprite.
constexpr uint32_t kAtHotSpot = 1;

// Goes back through MWin before the downcast, since the callbacks deal in MWin pointers. Nothing
// checks the real type, so these callbacks may be installed on an MWinButton only.
MWinButton* AsButton(void* window) {
    return static_cast<MWinButton*>(static_cast<MWin*>(window));
}

} // namespace

uint32_t MWinButtonCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    return window ? AsButton(window)->HandleMessage(message, p1, p2) : 0;
}

void MWinButtonPaint(MWin* window) {
    static_cast<MWinButton*>(window)->Paint();
}

MWinButton::MWinButton(MWin* parent, SpriteManager* sprites, uint16_t id) : MWin(parent), font_(sprites) {
    if (!sprites)
        ENGINE_ASSERT();
    buttonSprites_ = sprites;
    SetSpriteManager(sprites);
    SetID(id);
    SetPaintCallback(MWinButtonPaint);
    SetMessageCallback(MWinButtonCallback);
    SetDrawStyle(0);
    SetBackColour(2);
    SetForeColour(15);
    // The colours are copied here, so a later MWinSetControlDefaults does not reach buttons that
    // already exist.
    const MWinControlColours defaults = MWinQueryControlDefaults();
    light_ = defaults.light;
    shadow_ = defaults.shadow;
    face_ = defaults.face;
    labelNormal_ = defaults.text;
    labelHot_ = defaults.hot;
    labelShadow_ = defaults.shadow;
    highlight_ = defaults.text;
}

MWinButton::~MWinButton() = default;

// Changes the given bits and leaves the others as they are. It does not repaint; callers whose
// change is visible call Invalidate themselves.
void MWinButton::SetState(uint32_t bits, bool on) {
    SetFlags(on ? (QueryFlags() | bits) : (QueryFlags() & ~bits));
}

void MWinButton::SetBevelColours(uint32_t light, uint32_t shadow, uint32_t face) {
    light_ = light;
    shadow_ = shadow;
    face_ = face;
    // Replaces the whole style, so background sprites set earlier are no longer drawn;
    // SetBGSprites switches the bevel off in the same way.
    SetDrawStyle(kStyleFill);
}

void MWinButton::SetTextColours(uint32_t normal, uint32_t hot, uint32_t shadow) {
    labelNormal_ = normal;
    labelHot_ = hot;
    labelShadow_ = shadow;
    drawMode_ = kModeLabel;
}

// The frame is drawn over the outermost bevel ring, so the bevel grows by one while the frame is
// on: a width of 2 becomes 3 and two rings stay visible. Testing the flag first keeps repeated
// calls from widening or narrowing it again.
void MWinButton::SetHighlightColour(uint32_t colour, int on) {
    const bool frame = (QueryFlags() & kHighlightFrame) != 0;
    if (on && !frame) {
        SetState(kHighlightFrame, true);
        highlight_ = colour;
        ++bevelWidth_;
    } else if (!on && frame) {
        SetState(kHighlightFrame, false);
        if (bevelWidth_ > 0)
            --bevelWidth_;
    }
    Invalidate();
}

void MWinButton::SetBGSprites(uint16_t book, uint16_t up, uint16_t down) {
    MWin::SetBackgroundSprite(book, up);
    bgUp_ = up;
    bgDown_ = down;
    SetDrawStyle(kStyleSprite);
    Invalidate();
}

void MWinButton::SetFillSprites(uint16_t book, uint16_t up, uint16_t down) {
    MWin::SetFillSprite(book, up);
    fillUp_ = up;
    fillDown_ = down;
    Invalidate();
}

// Foreground and background sprites are both drawn from the one background book, so a button using
// both needs them in the same book. Passing the current background sprite back to the base changes
// the book alone.
void MWinButton::SetFGSprites(uint16_t book, uint16_t up, uint16_t down, uint16_t hlUp, uint16_t hlDown) {
    const uint16_t style = QueryDrawStyle();
    MWin::SetBackgroundSprite(book, QueryBackgroundSprite());
    SetDrawStyle(style); // only the book slot is shared with the background sprites
    fgUp_ = up;
    fgDown_ = down;
    fgHlUp_ = hlUp;
    fgHlDown_ = hlDown;
    // Hover highlighting follows from having at least one highlight sprite, which overrides an
    // earlier SetHoverHighlight. SetHLUpSprite leaves this flag alone.
    SetState(kHoverHighlight, hlUp != kNoSprite || hlDown != kNoSprite);
    drawMode_ = kModeSprite;
}

void MWinButton::SetHLUpSprite(uint16_t sprite) {
    if (sprite != kNoSprite)
        fgHlUp_ = sprite;
}

// Switches only between the two sprite modes; a button in label mode keeps its mode. Call it after
// SetFGSprites, which sets the mode back to kModeSprite.
void MWinButton::SetSpriteCentred(int on) {
    if (on == 1 && drawMode_ == kModeSprite)
        drawMode_ = kModeSpriteAndLabel;
    else if (on != 1 && drawMode_ == kModeSpriteAndLabel)
        drawMode_ = kModeSprite;
    MWin::SetSpriteCentred(on);
}

void MWinButton::SetCentreOnParent(int on) {
    SetState(kCentreOnParent, on == 1);
}

void MWinButton::SetHoverHighlight(int on) {
    SetState(kHoverHighlight, on == 1);
}

// Null gives an empty label, which DrawLabel skips. No repaint is requested here.
void MWinButton::SetText(const char* text) {
    SafeStrNCpy(label_, text ? text : "", sizeof(label_));
}

// The label's y offset undoes the font's own vertical offset.
void MWinButton::SetFont(const _FontDef* font) {
    // Null keeps the font already active. Otherwise the definition is copied first, so the font is
    // activated from the button's own copy and not from the caller's.
    if (!font)
        return;
    fontDef_ = *font;
    font_.ActivateFont(&fontDef_, 1);
    // An offsetY of 3 gives a labelY_ of -3, which DrawLabel adds to the centred position.
    labelY_ = static_cast<int16_t>(-fontDef_.offsetY);
}

void MWinButton::SetDown(int on) {
    SetState(kDown, on != 0);
    Invalidate();
}

void MWinButton::SetSelected(int on) {
    SetState(kSelected, on != 0);
    Invalidate();
}

void MWinButton::SetClickSound(int32_t sound, uint16_t p1, uint16_t p2) {
    clickSound_ = sound;
    clickP1_ = p1;
    clickP2_ = p2;
}

void MWinButton::NotifyActivated() {
    SendToOwner(MakeMessage(kEventActivated, QueryID()), 0, 0);
}

void MWinButton::PlayClick() {
    DigiMix* mixer = MWinQuerySoundMixer();
    // A sound of -1 means the button has none.
    if (clickSound_ != -1 && mixer)
        mixer->PlaySound(clickSound_, 0x12, 0, clickP1_, clickP2_);
}

// Does in one call what a mouse click spreads over two messages: the sound on the way down, the
// activation on release.
void MWinButton::Press() {
    PlayClick();
    NotifyActivated();
}

// Gives the modal lock back to the window that held it when the press began.
void MWinButton::ReleaseLock() {
    UnlockFocus();
    if (MWin* saved = savedModal_) {
        // Cleared before relocking so that a saved window is used for one press only.
        savedModal_ = nullptr;
        saved->LockFocus();
    }
}

uint32_t MWinButton::HandleMessage(uint32_t message, MWinValue p1, uint32_t p2) {
    // A snapshot from before any change below; the cases test the state the message found, even
    // after SetState has altered the live flags.
    const uint32_t flags = QueryFlags();
    switch (MessageCode(message)) {
    case kEventLeftDown:
        SetFocus();
        // LockFocus hands back the window that held the lock, or null; ReleaseLock needs it when
        // the press ends.
        savedModal_ = LockFocus();
        // kHeld lasts as long as the mouse button is down, while kPressed follows whether the
        // pointer is on the face. kPressFlash stays until the next Paint, even if the release
        // comes first.
        SetState(kPressed | kHeld | kPressFlash, true);
        Invalidate();
        PlayClick();
        return 1;
    case kEventLeftUp:
    case kEventLeftUp + 1:
        // A press ends here even when the pointer had left the face (held but not pressed), so
        // the lock never outlives the button held down.
        if (flags & (kPressed | kHeld)) {
            const bool activate = MessageCode(message) == kEventLeftUp && (flags & kPressed);
            ReleaseLock();
            SetState(kPressed | kHeld, false);
            Invalidate();
            // The owner is told last, when the lock is back and the press bits are cleared, so a
            // handler that takes the lock for another window does not have it undone here.
            if (activate)
                NotifyActivated();
        }
        return 1;
    case kEventMouseMove:
        // The pointer came back to the face during a press, so releasing will activate again.
        // Without kHeld a plain move changes nothing.
        if ((flags & kHeld) && !(flags & kPressed)) {
            SetState(kPressed | kPressFlash, true);
            Invalidate();
        }
        return 1;
    case kEventMouseMove + 1:
        if ((flags & kHeld) && (flags & kPressed)) {
            SetState(kPressed, false);
            Invalidate();
        }
        return 1;
    case kEventOutsideModal:
        // The press ends without activation; the window that was modal before gets its lock back.
        SetState(kPressed | kHeld, false);
        Invalidate();
        ReleaseLock();
        return 1;
    case kEventEnter:
        if (flags & kHoverHighlight) {
            SetState(kHot, true);
            Invalidate();
        }
        return 1;
    case kEventLeave:
        // Cleared whether or not highlighting is on, so a button whose highlighting was switched
        // off while lit does not stay hot.
        SetState(kHot, false);
        if (flags & kHoverHighlight)
            Invalidate();
        return 1;
    case kEventFocusGained:
        // Keyboard focus lights the button with the same kHot bit as the pointer, so losing either
        // one puts the highlight out.
        if (flags & kHoverHighlight)
            SetState(kHot, true);
        SendToParent(kEventChildFocusGained, 0, 0);
        return 0;
    case kEventFocusLost:
        if (flags & kHoverHighlight)
            SetState(kHot, false);
        SendToParent(kEventChildFocusLost, 0, 0);
        return 0;
    case kEventKeyPress: {
        // Masking out kKeyCtrlOffset makes a key act the same with and without it.
        const uint16_t key = static_cast<uint16_t>(p1 & 0xFFFF) & ~kKeyCtrlOffset;
        if (key >= kKeyLeft && key <= kKeyDown) {
            static constexpr int kDirections[] = {0, 2, 1, 3}; // Left, Up, Right, Down
            // The table relies on the four arrow codes being consecutive: Up is kKeyLeft + 1, so
            // it reads entry 1 and moves in direction 2.
            MoveFocus(kDirections[key - kKeyLeft]);
            return 1;
        }
        if (key == kKeyEnter) {
            SetState(kPressFlash, true);
            Invalidate();
            // The button must still exist when the owner's handler returns, because MoveFocus is
            // called on it next.
            NotifyActivated();
            MoveFocus(4);
            return 1;
        }
        return 0;
    }
    case kEventHover:
        SendToParent(kEventHover, p1, p2);
        return 1;
    default:
        return 0;
    }
}

// Fills the face first, then draws the edges over it. Pressed or down, only the top and left edges
// are drawn, in shadow; otherwise light runs along the top and left and shadow along the bottom
// and right.
void MWinButton::DrawBevel(int16_t sx, int16_t sy) {
    Canvas* canvas = QueryCanvas();
    if (!canvas)
        return;
    const int32_t w = QueryWidth(), h = QueryHeight();
    SetDrawColour(face_);
    canvas->FillRect(sx, sy, sx + w - 1, sy + h - 1);
    if (QueryFlags() & (kPressed | kDown)) {
        SetDrawColour(shadow_);
        for (int32_t i = 0; i < bevelWidth_; ++i) {
            canvas->DrawHLine(sx, sx + w - 1, sy + i);
            canvas->DrawVLine(sx + i, sy, sy + h - 1);
        }
    } else {
        SetDrawColour(light_);
        // Each ring is inset by one pixel. For a 20 by 10 button at 0,0, ring 1 has light on row 1
        // from x 1 to 18 and column 1 from y 2 to 8, then shadow on row 8 from x 2 to 18 and
        // column 18 from y 2 to 7, so no pixel is drawn twice.
        for (int32_t i = 0; i < bevelWidth_; ++i) {
            canvas->DrawHLine(sx + i, sx + w - 1 - i, sy + i);
            canvas->DrawVLine(sx + i, sy + i + 1, sy + h - 1 - i);
        }
        SetDrawColour(shadow_);
        for (int32_t i = 0; i < bevelWidth_; ++i) {
            canvas->DrawHLine(sx + i + 1, sx + w - 1 - i, sy + h - 1 - i);
            canvas->DrawVLine(sx + w - 1 - i, sy + i + 1, sy + h - 2 - i);
        }
    }
    if (QueryFlags() & kHighlightFrame) {
        SetDrawColour(highlight_);
        canvas->DrawRect(sx, sy, sx + w - 1, sy + h - 1);
    }
}

void MWinButton::DrawForeground(int16_t sx, int16_t sy, int32_t px, int32_t py) {
    const uint32_t flags = QueryFlags();
    // Hot or selected asks for the highlight sprite; where that is kNoSprite the plain sprite for
    // the same up or down state is used.
    const bool lit = (flags & (kHot | kSelected)) != 0;
    uint16_t sprite;
    if (flags & kPushedIn)
        sprite = (lit && fgHlDown_ != kNoSprite) ? fgHlDown_ : fgDown_;
    else
        sprite = (lit && fgHlUp_ != kNoSprite) ? fgHlUp_ : fgUp_;
    const uint16_t book = QueryBackgroundBook();
    // Here the sprite goes to the centre point Paint worked out; the other paths below ignore px
    // and py.
    if (drawMode_ == kModeSpriteAndLabel) {
        if (sprite != kNoSprite && buttonSprites_)
            buttonSprites_->DrawSprite(px, py, book, sprite, kAtHotSpot);
        return;
    }
    if (sprite == kNoSprite || !buttonSprites_)
        return;
    if (flags & kCentreOnParent) {
        int32_t cx = 0, cy = 0;
        if (MWin* parent = QueryParent()) {
            int16_t ox = 0, oy = 0;
            parent->QueryScreenPosition(parent->QueryX(), parent->QueryY(), &ox, &oy);
            cx = ox + (parent->QueryWidth() - 1) / 2;
            cy = oy + (parent->QueryHeight() - 1) / 2;
        }
        buttonSprites_->DrawSprite(cx, cy, book, sprite, kAtHotSpot);
        return;
    }
    uint16_t width = 0, height = 0;
    // The size is needed to centre the sprite, so one whose size cannot be read is not drawn.
    if (buttonSprites_->QuerySpriteSize(book, sprite, &width, &height) != ERRORSTATUS_OK)
        return;
    // A 40 pixel sprite on a 100 pixel button starts 29 pixels in. A sprite larger than the button
    // gets a negative offset and overhangs both sides.
    buttonSprites_->DrawSprite(sx + (QueryWidth() - width - 1) / 2, sy + (QueryHeight() - height - 1) / 2, book, sprite,
                               0);
}

void MWinButton::DrawLabel(int16_t sx, int16_t sy) {
    Canvas* canvas = QueryCanvas();
    if (!canvas || !font_.IsActive() || !label_[0])
        return;
    const uint32_t flags = QueryFlags();
    const bool pushedIn = (flags & kPushedIn) != 0;
    // A selected button keeps the hot colour even when pushed in; a merely hot one falls back to
    // the normal colour while pushed in.
    const uint32_t colour = (((flags & kHot) && !pushedIn) || (flags & kSelected)) ? labelHot_ : labelNormal_;
    // The faces' bevel keeps a pixel on each side.
    const int32_t room = QueryWidth() - 2;
    std::string fitted;
    // What is measured and drawn from here on is the fitted text; the full label is kept for the
    // report.
    if (FitTextToWidth(font_, label_, room, &fitted))
        ReportCutText(*this, label_, font_.QueryStringWidth(label_, kLabelSize), room);
    const int32_t tw = font_.QueryStringWidth(fitted.c_str(), uint32_t(fitted.size()));
    const int32_t th = font_.QueryCharHeight(0x7F);
    // Text that is too tall is reported but still drawn.
    if (th > QueryHeight())
        ReportCutText(*this, label_, th, QueryHeight(), false);
    int32_t x = sx + (QueryWidth() - tw - 1) / 2 + labelX_;
    int32_t y = sy + (QueryHeight() - th - 1) / 2 + labelY_;
    // The label shifts one pixel right and down with the pushed-in face.
    if (pushedIn) {
        ++x;
        ++y;
    }
    font_.AssociateCanvas(canvas);
    if (flags & kLabelShadow) {
        font_.PutShadowString(x, y, fitted.c_str(), colour, labelShadow_, canvas, 50);
    } else {
        // PutString takes no colour, so the canvas colour has to be set first; PutShadowString is
        // given both of its colours.
        SetDrawColour(colour);
        font_.PutString(x, y, fitted.c_str(), 50);
    }
}

// Paints back to front: bevel, tiled fill, background sprite, foreground sprite, label. The style
// bits are tested separately, so several layers can be combined.
void MWinButton::Paint() {
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    const uint16_t style = QueryDrawStyle();
    const uint32_t flags = QueryFlags();
    const bool pushedIn = (flags & kPushedIn) != 0;
    int32_t px = sx, py = sy;
    uint32_t placement = 0;
    if (style & kStyleSpriteCentred) {
        int16_t cx = 0, cy = 0;
        CalcCentre(&cx, &cy, 0);
        px = cx;
        py = cy;
        placement = kAtHotSpot;
    }
    if (style & kStyleFill)
        DrawBevel(sx, sy);
    if ((style & kStyleTile) && buttonSprites_) {
        const uint16_t fill = pushedIn ? fillDown_ : fillUp_;
        if (fill != kNoSprite && QueryFillBook() != kNoSprite)
            buttonSprites_->TileSprite(sx, sy, QueryWidth(), QueryHeight(), QueryFillBook(), fill, 0);
    }
    if ((style & (kStyleSprite | kStyleSpriteCentred)) && buttonSprites_) {
        const uint16_t background = pushedIn ? bgDown_ : bgUp_;
        if (background != kNoSprite)
            buttonSprites_->DrawSprite(px, py, QueryBackgroundBook(), background, placement);
    }
    if (drawMode_ == kModeSprite || drawMode_ == kModeSpriteAndLabel) {
        int16_t cx = 0, cy = 0;
        CalcCentre(&cx, &cy, 0);
        DrawForeground(sx, sy, cx, cy);
    }
    // A face whose foreground sprites are centred by size carries its words in its pictures; every
    // other button draws the text it was given, a layout's button with background sprites alone
    // (no foreground) among them.
    if (drawMode_ != kModeSprite)
        DrawLabel(sx, sy);
    if (QueryFlags() & kPressFlash) {
        // The flash lasts for one paint. It must be cleared before another paint is requested, or
        // each paint would ask for the next without end.
        SetState(kPressFlash, false);
        Invalidate();
    }
}
