#pragma once
// The graphs page of the domestic hub: line graphs of the empire's monthly histories (military,
// population, research, manufacturing, influence, morale, popularity, diplomacy, treasury), each
// switched on and off by its button, over a span of months the timeline slider chooses. Long spans
// are thinned to the graph's 200 points.
#include <cstdint>
#include <string>

#include "game/screens/empire/field_screen.h"

class classLineGraph;

class DomesticGraphsScreen : public FieldScreen {
public:
    static constexpr const char* kLayout = "DomGraphs";
    static constexpr const char* kBook = "DomesticGraphs";
    static constexpr uint16_t kFirstControlId = 3900;
    static constexpr int kSlots = 14, kTypes = 9;
    static constexpr uint16_t kKeyMax = 24, kKeyMin = 25, kKeyStartDate = 26, kKeyEndDate = 27, kKeyTimelineTitle = 28,
                              kKeySpanText = 29, kKeyDataTitle = 30, kKeySlider = 60, kKeyLeft = 35, kKeyRight = 36,
                              kKeyFirstOption = 40, kKeyFirstColour = 5, kKeyGraph = 2;

    // The months a slider position shows: the span reaches back from the last month; every step-th
    // month gives a point. Before the fifth month the span starts at the first month.
    struct Span {
        int32_t start = 0, end = 0, width = 0, step = 1, points = 0;
        bool whole = true;
    };
    static Span ComputeSpan(int32_t elapsedMonths, uint32_t slider);
    // The slot's colour as the screen's colour words have it (0xBBGGRR).
    static uint32_t SlotColour(int slot);

    DomesticGraphsScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites, uint16_t rowBook);
    ~DomesticGraphsScreen() override;

    void Show() override;
    void ToggleSeries(int slot);
    void MoveSlider(int step);
    void SetSlider(uint32_t value);
    // Fills the graph for the current span; a clear first drops the old scale.
    void Recompute(int clear);

    uint32_t QuerySlider() const { return slider_; }
    int IsSeriesShown(int slot) const { return slot >= 0 && slot < kSlots && shown_[slot] ? 1 : 0; }
    const Span& QuerySpan() const { return span_; }
    classLineGraph* QueryGraph() const { return graph_; }
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    void Reset();
    int32_t History(int type, int32_t month) const;

    classLineGraph* graph_ = nullptr;
    int type_[kSlots] = {};
    int shown_[kSlots] = {};
    uint32_t slider_ = 0;
    Span span_;
};

DomesticGraphsScreen* QueryDomesticGraphsScreen();
void RegisterDomesticGraphsScreen();
