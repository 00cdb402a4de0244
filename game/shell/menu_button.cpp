/*
 * A push area whose whole state is two bits in the window's flags. Pointer messages set and clear
 * the bits through SetState, which asks for a repaint only on a real change, and Paint chooses its
 * colours from the same bits. A click is handed to the parent as an activation message, so the
 * button itself knows nothing of what it starts.
 */
#include "game/shell/menu_button.h"

#include "engine/graphics/canvas.h"

namespace {

// 0xBBGGRR colours of the face, its edges and the hover glow.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    // Red takes the low byte: Rgb(28, 40, 64) gives 0x40281C. A component above 255 would spill
    // into the next colour.
    return r | (g << 8) | (b << 16);
}
constexpr uint32_t kFace = Rgb(28, 40, 64), kFaceHot = Rgb(40, 58, 92), kFacePressed = Rgb(24, 34, 56);
constexpr uint32_t kLight = Rgb(70, 110, 150), kShadow = Rgb(2, 4, 8), kGlow = Rgb(206, 198, 25);

} // namespace

MenuButton::MenuButton(MWin* parent, uint16_t id, const char* caption)
    : MWin(parent), caption_(caption ? caption : "") {
    SetID(id);
    SetRGBColours(1);
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    if (parent)
        SetCanvas(parent->QueryCanvas());
}

void MenuButton::SetState(uint32_t bit, bool on) {
    // The other flag bits are carried over unchanged.
    const uint32_t flags = on ? (QueryFlags() | bit) : (QueryFlags() & ~bit);
    if (flags != QueryFlags()) {
        SetFlags(flags);
        Invalidate();
    }
}

uint32_t MenuButton::Callback(void* window, uint32_t message, MWinValue, uint32_t) {
    auto* self = static_cast<MenuButton*>(static_cast<MWin*>(window));
    switch (MessageCode(message)) {
    case kEventEnter:
        self->SetState(kHot, true);
        return 1;
    case kEventLeave:
        self->SetState(kHot, false);
        // Leaving with the button held raises the face again.
        self->SetState(kPressed, false);
        return 1;
    case kEventLeftDown:
        self->SetState(kPressed, true);
        return 1;
    case kEventLeftUp:
        self->SetState(kPressed, false);
        return 1;
    case kEventLeftClick:
        // Cleared before the parent hears of the click, so the face is already raised whatever the
        // parent does.
        self->SetState(kPressed, false);
        self->SendToParent(kEventActivated, 0, 0);
        return 1;
    default:
        return 0;
    }
}

void MenuButton::Paint(MWin* window) {
    auto* self = static_cast<MenuButton*>(window);
    Canvas* canvas = self->QueryCanvas();
    if (!canvas)
        return;
    int16_t x = 0, y = 0;
    self->QueryScreenPosition(self->QueryX(), self->QueryY(), &x, &y);
    // Both far edges are inclusive: x = 100 and a width of 50 give 149.
    const int16_t right = static_cast<int16_t>(x + self->QueryWidth() - 1);
    const int16_t bottom = static_cast<int16_t>(y + self->QueryHeight() - 1);
    const bool pressed = (self->QueryFlags() & kPressed) != 0;
    // The full rectangle goes first; its outermost ring of one pixel stays visible as the glow or
    // shadow, because the face starts two pixels in and the bevel lines fill the ring between.
    self->SetDrawColour(self->IsHot() ? kGlow : kShadow);
    canvas->FillRect(x, y, right, bottom);
    self->SetDrawColour(pressed ? kFacePressed : self->IsHot() ? kFaceHot : kFace);
    canvas->FillRect(x + 2, y + 2, right - 2, bottom - 2);
    // Raised: the light edge on top and left; pressed: at the bottom and right.
    self->SetDrawColour(pressed ? kShadow : kLight);
    canvas->FillRect(x + 1, y + 1, right - 1, y + 1);
    canvas->FillRect(x + 1, y + 1, x + 1, bottom - 1);
    self->SetDrawColour(pressed ? kLight : kShadow);
    canvas->FillRect(x + 1, bottom - 1, right - 1, bottom - 1);
    canvas->FillRect(right - 1, y + 1, right - 1, bottom - 1);
}
