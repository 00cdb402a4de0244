/*
 * Draws two small controls, a bar filled in proportion to a value and an outline that lights up
 * under the pointer, and turns clicks on either into messages for the owner. Both constructors
 * register a free callback and a free paint function, so messages and painting arrive through the
 * base window. The bar's value and maximum are just stored and invalidated; the proportion is
 * worked out at paint time. The outline keeps its lit state as a flag bit, which its callback sets
 * and its painter reads.
 */
#include "engine/windows/mwin_gauge.h"

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_manager.h"

namespace {

constexpr uint32_t kAtHotSpot = 1;

} // namespace

uint32_t MWinGaugeCallback(void* window, uint32_t message, MWinValue, uint32_t) {
    auto* gauge = static_cast<MWin*>(window);
    if (gauge && MessageCode(message) == kEventLeftClick)
        gauge->SendToOwner(MakeMessage(kEventControlClicked, gauge->QueryID()), 0, 0);
    return 0;
}

void MWinGaugePaint(MWin* window) {
    static_cast<MWinGauge*>(window)->Paint();
}

MWinGauge::MWinGauge(MWin* parent, SpriteManager* sprites, uint32_t orientation, uint16_t id) : MWin(parent) {
    if (!sprites)
        ENGINE_ASSERT();
    gaugeSprites_ = sprites;
    SetSpriteManager(sprites);
    SetID(id);
    SetPaintCallback(MWinGaugePaint);
    SetMessageCallback(MWinGaugeCallback);
    SetDrawStyle(kStyleFill);
    SetBackColour(0x6D6D6D);
    SetForeColour(15);
    SetFlags(QueryFlags() | orientation | kRgbColours);
}

void MWinGauge::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    // Picks an orientation when the constructor was given none: 100 by 20 becomes horizontal, a
    // square becomes vertical. The flag then stays through later resizes.
    if (!(QueryFlags() & (kHorizontal | kVertical)))
        SetFlags(QueryFlags() | (height < width ? kHorizontal : kVertical));
}

void MWinGauge::SetMaximum(int32_t maximum) {
    maximum_ = maximum;
    Invalidate();
}

void MWinGauge::SetValue(int32_t value) {
    value_ = value;
    Invalidate();
}

void MWinGauge::Paint() {
    DefaultPaint(this);
    // A zero maximum stops here, before it could become the divisor below.
    if (value_ <= 0 || maximum_ == 0)
        return;
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    const int32_t w = QueryWidth(), h = QueryHeight();
    int32_t clip[4] = {sx, sy, sx + w, sy + h};
    const bool full = value_ >= maximum_;
    if (!full) {
        const bool horizontal = (QueryFlags() & kHorizontal) != 0;
        // The unfilled part, in 64 bits because the product can pass 32. Width 100, maximum 200
        // and value 50 give 100 * 150 / 200 = 75, so the right edge moves in by 76. The left and
        // top edges stay put, so a vertical bar fills from the top.
        const int32_t d =
            static_cast<int32_t>(static_cast<int64_t>(horizontal ? w : h) * (maximum_ - value_) / maximum_);
        clip[horizontal ? 2 : 3] -= d + 1;
    }
    if (gaugeSprites_ && fillBook_ != kNoSprite && fillSprite_ != kNoSprite) {
        gaugeSprites_->DrawSprite(sx + (w - 1) / 2, sy + (h - 1) / 2, fillBook_, fillSprite_, kAtHotSpot, 0,
                                  full ? nullptr : clip);
    } else if (Canvas* canvas = QueryCanvas()) {
        SetDrawColour(fillColour_);
        // Value 1 of 1000 over 100 pixels gives d = 99 and an empty rectangle, which is skipped
        // here.
        if (clip[2] > clip[0] && clip[3] > clip[1])
            canvas->FillRect(clip[0], clip[1], clip[2] - 1, clip[3] - 1);
    }
}

uint32_t MWinColourBoxCallback(void* window, uint32_t message, MWinValue, uint32_t) {
    auto* box = static_cast<MWin*>(window);
    if (!box)
        return 0;
    switch (MessageCode(message)) {
    case kEventEnter:
        box->SetFlags(box->QueryFlags() | MWinColourBox::kHot);
        box->Invalidate();
        return 1;
    case kEventLeave:
        box->SetFlags(box->QueryFlags() & ~MWinColourBox::kHot);
        box->Invalidate();
        return 1;
    case kEventLeftClick:
        box->SendToOwner(MakeMessage(kEventActivated, box->QueryID()), 0, 0);
        return 1;
    case kEventLeftDown:
        return 1;
    default:
        return 0;
    }
}

void MWinColourBoxPaint(MWin* window) {
    Canvas* canvas = window->QueryCanvas();
    if (!(window->QueryDrawStyle() & MWin::kStyleFill) || !canvas)
        return;
    int16_t sx = 0, sy = 0;
    window->QueryScreenPosition(window->QueryX(), window->QueryY(), &sx, &sy);
    // kOutside moves the outline one pixel out: a 20 by 10 box at (100, 50) is drawn from (99, 49)
    // to (120, 60) instead of (100, 50) to (119, 59).
    const int32_t out = (window->QueryFlags() & MWinColourBox::kOutside) ? 1 : 0;
    window->SetDrawColour((window->QueryFlags() & MWinColourBox::kHot) ? window->QueryForeColour()
                                                                       : window->QueryBackColour());
    canvas->DrawRect(sx - out, sy - out, sx + window->QueryWidth() - 1 + out, sy + window->QueryHeight() - 1 + out);
}

MWinColourBox::MWinColourBox(MWin* parent, uint16_t id) : MWin(parent) {
    SetID(id);
    SetPaintCallback(MWinColourBoxPaint);
    SetMessageCallback(MWinColourBoxCallback);
    SetDrawStyle(kStyleFill);
    SetBackColour(2);
    SetForeColour(15);
}
