#pragma once
// A small money gauge: a 60 x 60 sprite window holding a pie of eight equal slices, and the
// amount it stands for kept as "$<amount>00" with thousands separators.
#include <cstdint>
#include <string>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class classPieChart;

class classGaugePie : public MWin {
public:
    classGaugePie(MWin* parent, Canvas* canvas, SpriteManager* sprites);
    ~classGaugePie() override;

    void SetAmount(int32_t amount) {
        amount_ = amount;
        Invalidate();
    }
    int32_t QueryAmount() const { return amount_; }
    // The amount as the last paint formatted it.
    const std::string& QueryAmountText() const { return text_; }
    classPieChart* QueryPie() const { return pie_; }

private:
    static void Paint(MWin* window);

    Font font_;
    std::string text_;
    int32_t amount_ = 0;
    classPieChart* pie_ = nullptr;
};
