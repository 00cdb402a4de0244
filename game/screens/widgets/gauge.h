#pragma once
// A progress bar drawn on paint: the shown value climbs one unit per paint towards the value, so
// the bar animates up; the running text shows above it until the maximum is reached, then the
// finished text.
#include <cstdint>
#include <string>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class classGauge : public MWin {
public:
    static constexpr size_t kTextSize = 255;

    classGauge(MWin* parent, Canvas* canvas, SpriteManager* sprites, const _FontDef* font);

    void SetValue(int32_t value);
    void SetMaximum(int32_t maximum);
    void SetVertical(int vertical);
    // Texts keep at most kTextSize - 1 characters.
    void SetRunningText(const char* text);
    void SetFinishedText(const char* text);
    void SkipAnimation() { shown_ = value_; }
    // Colour words of the background and the bar (palette indices, or RGB on an RGB window).
    void SetColours(uint32_t background, uint32_t bar);

    int32_t QueryValue() const { return value_; }
    int32_t QueryShownValue() const { return shown_; }
    // The bar's length in pixels at the shown value.
    int32_t QueryBarLength() const;
    const char* QueryCaption() const;

private:
    static void Paint(MWin* window);

    int32_t maximum_ = 100, value_ = 0, shown_ = 0;
    int vertical_ = 0;
    std::string running_, finished_;
    const _FontDef* fontDef_ = nullptr;
    Font font_;
    uint32_t background_ = 23, bar_ = 161;
};
