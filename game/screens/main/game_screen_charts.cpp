// The side frame's civilization graphs and the spending chart: one series or slice per
// civilization, in its colours; the player sees the lines of the civilizations he has met.
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/widgets/line_graph.h"
#include "game/screens/widgets/pie_chart.h"

namespace {

constexpr int32_t kSlots = 6;
// Stands in seriesIndex_ for a slot without a civilization. The header starts all six entries at
// this same value, so until SetUpCharts has run the other two methods skip every slot.
constexpr int32_t kEmptySlot = 36;

// The history each graph draws.
constexpr int32_t kHistories[classGameScreen::kGraphCount] = {
    kHistoryPopulation, kHistoryMilitary, kHistoryEconomic, kHistoryResearch, kHistoryManufacturing, kHistoryInfluence,
};

} // namespace

// Must run again when the set of civilizations changes: UpdateSpendingChart and ShowGraph rely on
// the slot-to-series mapping made here. Without a galaxy the old mapping stays.
void classGameScreen::SetUpCharts() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    int32_t count = 0;
    // Series are numbered without gaps. With slots 0, 1 and 3 occupied they get series 0, 1 and 2,
    // slot 2 gets kEmptySlot, and count ends at 3.
    for (int32_t slot = 0; slot < kSlots; ++slot)
        seriesIndex_[slot] = galaxy->QueryCivilizationSlot(slot) ? count++ : kEmptySlot;
    for (classLineGraph* graph : graphs_) {
        if (!graph)
            continue;
        graph->Clear();
        graph->SetSeriesCount(count);
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            const classCivilization* civ = galaxy->QueryCivilizationSlot(slot);
            if (!civ)
                continue;
            graph->SetSeriesColour(seriesIndex_[slot], civ->QueryColour(1));
            graph->SetSeriesSecondColour(seriesIndex_[slot], civ->QueryColour(2));
        }
    }
    currentGraph_ = 0;
    if (spendingChart_) {
        spendingChart_->SetSliceCount(count);
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            const classCivilization* civ = galaxy->QueryCivilizationSlot(slot);
            if (!civ)
                continue;
            const int32_t slice = seriesIndex_[slot];
            spendingChart_->SetSliceColour(slice, civ->QueryColour(1));
            spendingChart_->SetSliceSideColour(slice, civ->QueryColour(1));
            spendingChart_->SetSliceEdgeColour(slice, civ->QueryColour(1));
            // Equal shares until UpdateSpendingChart puts in the real spending.
            spendingChart_->SetSliceValue(slice, 1);
        }
    }
}

// An eliminated civilization keeps its slice at value 0, so the slice numbers of the others do not
// shift.
void classGameScreen::UpdateSpendingChart() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !spendingChart_)
        return;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const classCivilization* civ = galaxy->QueryCivilizationSlot(slot);
        if (civ && seriesIndex_[slot] != kEmptySlot)
            spendingChart_->SetSliceValue(seriesIndex_[slot], civ->QueryEliminated() ? 0 : civ->QuerySpending());
    }
    spendingChart_->Invalidate();
}

void classGameScreen::ShowGraph(int32_t index) {
    classGalaxy* galaxy = QueryGalaxy();
    classLineGraph* graph = QueryGraph(index);
    if (!galaxy || !graph)
        return;
    currentGraph_ = index;
    // A negative month count becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const uint32_t months = static_cast<uint32_t>(galaxy->QueryElapsedMonths() > 0 ? galaxy->QueryElapsedMonths() : 0);
    // Thins a long history so that the points stay below the graph's maximum. If that were 100,
    // 250 months would give step 3 and 83 points, the last one read at month 82 * 3 = 246.
    const uint32_t step = months / static_cast<uint32_t>(classLineGraph::QueryMaxPoints()) + 1;
    uint32_t points = months / step;
    // The month in progress has no population figure yet.
    if (index == 0)
        points = points > 0 ? points - 1 : 0;
    graph->SetPointCount(static_cast<int>(points));
    for (classLineGraph* other : graphs_)
        if (other)
            other->Hide(0);
    graph->Show();
    if (index == 0 && months == 0)
        return;
    const classCivilization* player = galaxy->QueryCivilizationSlot(0);
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const classCivilization* civ = galaxy->QueryCivilizationSlot(slot);
        if (!civ || seriesIndex_[slot] == kEmptySlot)
            continue;
        const int32_t series = seriesIndex_[slot];
        // Slot 0 is the player, whose own line always shows. Relations are read only here, so a
        // newly met civilization's line appears at the next ShowGraph.
        const bool known = slot == 0 || (player && player->QueryRelation(civ->QueryIndex()) != 0);
        graph->SetSeriesHidden(series, known ? 0 : 1);
        for (uint32_t j = 0; j < points; ++j) {
            // Point j stands for month j * step, and a negative figure is drawn as 0 because the
            // graph takes unsigned values.
            const int32_t value = civ->QueryHistory(kHistories[index], static_cast<int32_t>(j * step));
            graph->SetValue(series, static_cast<int>(j), value < 0 ? 0u : static_cast<uint32_t>(value));
        }
    }
    graph->Invalidate();
}
