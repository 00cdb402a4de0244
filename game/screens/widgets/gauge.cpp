/*
 * Draws a bar whose length follows a shown value that trails behind the target value. The setters
 * only store state and invalidate the window; Paint does both the drawing and the animation. Each
 * pass raises the shown value by one and invalidates again until the target is reached, so
 * repainting itself drives the movement. Bar length and caption both come from the shown value,
 * not from the target.
 */
#include "game/screens/widgets/gauge.h"

#include <algorithm>

#include "engine/graphics/canvas.h"

namespace {

uint32_t GaugeMessages(void*, uint32_t, MWinValue, uint32_t) {
    return 0;
}

// Null becomes an empty string, which Paint then skips as a caption.
std::string Bounded(const char* text) {
    std::string s = text ? text : "";
    if (s.size() >= classGauge::kTextSize)
        s.resize(classGauge::kTextSize - 1);
    return s;
}

} // namespace

classGauge::classGauge(MWin* parent, Canvas* canvas, SpriteManager* sprites, const _FontDef* font)
    : MWin(parent), fontDef_(font), font_(sprites) {
    SetCanvas(canvas);
    SetSpriteManager(sprites);
    SetMessageCallback(GaugeMessages);
    SetPaintCallback(Paint);
    SetDrawStyle(kStyleFill);
    SetAlwaysRedraw(0);
}

// Only the target changes here; Paint brings shown_ up to it, one unit a pass.
void classGauge::SetValue(int32_t value) {
    value_ = value;
    Invalidate();
}

void classGauge::SetMaximum(int32_t maximum) {
    maximum_ = maximum;
    Invalidate();
}

void classGauge::SetVertical(int vertical) {
    vertical_ = vertical;
    Invalidate();
}

void classGauge::SetRunningText(const char* text) {
    running_ = Bounded(text);
    Invalidate();
}

void classGauge::SetFinishedText(const char* text) {
    finished_ = Bounded(text);
    Invalidate();
}

void classGauge::SetColours(uint32_t background, uint32_t bar) {
    background_ = background;
    bar_ = bar;
    Invalidate();
}

int32_t classGauge::QueryBarLength() const {
    // A maximum of zero or less gives an empty bar instead of a division by zero.
    double fraction = maximum_ > 0 ? static_cast<double>(shown_) / maximum_ : 0.0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // The full bar is one pixel short of the window: at width 201, maximum 100 and shown value 50,
    // the extent is 200 and the length 100.
    const int32_t extent = (vertical_ ? QueryHeight() : QueryWidth()) - 1;
    return std::max(0, static_cast<int32_t>(extent * fraction));
}

const char* classGauge::QueryCaption() const {
    return shown_ < maximum_ ? running_.c_str() : finished_.c_str();
}

void classGauge::Paint(MWin* window) {
    auto* gauge = static_cast<classGauge*>(window);
    Canvas* canvas = gauge->QueryCanvas();
    if (!canvas)
        return;
    int16_t x = 0, y = 0;
    gauge->QueryScreenPosition(gauge->QueryX(), gauge->QueryY(), &x, &y);
    const int w = gauge->QueryWidth(), h = gauge->QueryHeight();
    if (w <= 0 || h <= 0)
        return;
    const uint32_t rgbFlag = gauge->QueryFlags() & kRgbColours;
    // On a palette window only the low byte of a colour word counts, as an index.
    auto colour = [&](uint32_t word) { gauge->SetDrawColour(rgbFlag ? word : (word & 0xFF)); };
    colour(gauge->background_);
    canvas->FillRect(x, y, x + w - 1, y + h - 1);
    // Stepping before the length is computed makes this pass draw the new value; the Invalidate
    // asks for the pass that draws the next one.
    if (gauge->shown_ < gauge->value_) {
        ++gauge->shown_;
        gauge->Invalidate();
    }
    const int32_t length = gauge->QueryBarLength();
    colour(gauge->bar_);
    if (length > 0) {
        // A vertical bar grows up from the bottom edge, a horizontal one from the left.
        if (gauge->vertical_)
            canvas->FillRect(x, y + h - 1 - length, x + w - 1, y + h - 1);
        else
            canvas->FillRect(x, y, x + length - 1, y + h - 1);
    }
    const char* text = gauge->QueryCaption();
    if (text[0] && gauge->fontDef_) {
        gauge->font_.ActivateFont(gauge->fontDef_, 1);
        gauge->font_.AssociateCanvas(canvas);
        const int tw = gauge->font_.QueryStringWidth(text, static_cast<uint32_t>(std::char_traits<char>::length(text)));
        // The text's colour words, 183 over a shadow of 16; an RGB window takes white over black.
        colour(rgbFlag ? 0x000000 : 16);
        // The shadow goes first, one pixel right and down, so the text covers it. With w 200 and
        // tw 80 the text starts at x + 60 and its shadow at x + 61.
        gauge->font_.PutString(x + (w - tw) / 2 + 1, y + 5, text, 1);
        colour(rgbFlag ? 0xFFFFFF : 183);
        gauge->font_.PutString(x + (w - tw) / 2, y + 4, text, 1);
    }
}
