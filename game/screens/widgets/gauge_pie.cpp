/*
 * Builds a fixed-size sprite window with a pie chart as its child and turns a stored amount into
 * money text. The constructor sets up all the looks; after that only the amount changes, and the
 * text is rebuilt in Paint, so it follows a new amount only after the next paint.
 */
#include "game/screens/widgets/gauge_pie.h"

#include "game/screens/widgets/pie_chart.h"
#include "game/screens/widgets/text_support.h"

namespace {

uint32_t GaugePieMessages(void*, uint32_t, MWinValue, uint32_t) {
    return 0;
}

} // namespace

classGaugePie::classGaugePie(MWin* parent, Canvas* canvas, SpriteManager* sprites) : MWin(parent), font_(sprites) {
    SetCanvas(canvas);
    SetSpriteManager(sprites);
    SetMessageCallback(GaugePieMessages);
    SetPaintCallback(Paint);
    SetPosition(28, 498);
    SetSize(60, 60);
    SetDrawStyle(kStyleSprite);
    SetBackgroundSprite(0, 14);
    SetForeColour(125);
    SetBackColour(27);
    pie_ = new classPieChart(this, canvas, sprites);
    pie_->SetPosition(5, 5);
    // 50 pixels at offset 5 leave an even margin of 5 inside the 60-pixel window.
    pie_->SetSize(50, 50);
    pie_->SetRadius(25);
    pie_->SetAspect(1.0);
    pie_->SetSliceCount(8);
    for (int i = 0; i < 8; ++i)
        pie_->SetSliceValue(i, 15);
    SetAlwaysRedraw(0);
}

void classGaugePie::Paint(MWin* window) {
    auto* gauge = static_cast<classGaugePie*>(window);
    DefaultPaint(window);
    gauge->SetDrawColour(125);
    // Appended rather than "$" + text: the optimiser's overlap check misreads the prepending form.
    gauge->text_.assign(1, '$');
    gauge->text_ += FormatNumber(gauge->amount_, 2);
}

classGaugePie::~classGaugePie() {
    // The pie was created with this window as its parent, so it goes here and pie_ needs no delete
    // of its own.
    DeleteAllChildren();
}
