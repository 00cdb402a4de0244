// What the game screen brings up to date once a month and when a game is started or loaded.
#include <string>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/ship_range_grid.h"
#include "game/map/starship.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/line_graph.h"
#include "game/screens/widgets/list_box_entry.h"
#include "game/screens/widgets/pie_chart.h"

void classGameScreen::RefreshForMonth() {
    // Before the first refresh of a game nothing is set up; that refresh fills everything.
    if (!setUp_) {
        Refresh();
        return;
    }
    UpdateEventList();
    UpdateSpendingChart();
    ShowGraph(currentGraph_);
    UpdateShipRange();
    UpdateStatusTexts();
    mapMoved_ = 1;
    fields_.Update(&group_);
    Invalidate();
    LogMonthFigures();
}

// One line for the log of what the side frame shows, beside the galaxy's own figures it shows.
void classGameScreen::LogMonthFigures() {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    EFListBox* list = QueryEventList();
    if (!player || !list)
        return;
    int32_t logged = 0;
    for (int32_t slot = 0; slot < kCivEventEntries; ++slot)
        if (const CivEventEntry* entry = player->QueryEventEntry(slot);
            entry && entry->used && entry->kind >= 0 && entry->kind <= 7)
            ++logged;
    int32_t withIcons = 0;
    for (uint16_t i = 0; i < list->QueryEntryCount(); ++i)
        if (classListBoxEntry* row = list->QueryEntry(i))
            if (MWin* icon = row->QueryControl(classListBoxEntry::kNormalIcon); icon && icon->QueryBackgroundBook() != 0xFFFF)
                ++withIcons;
    std::string pie, spending;
    for (int32_t slot = 0; slot < 6; ++slot) {
        const classCivilization* civ = galaxy->QueryCivilizationSlot(slot);
        if (!civ)
            continue;
        // Appended in two steps: gcc 12's -O3 misreads `" " + std::to_string(...)` as an
        // overlapping copy (-Wrestrict) and the Release build stops on it.
        if (spendingChart_)
            pie.append(" ").append(std::to_string(spendingChart_->QuerySliceValue(seriesIndex_[slot])));
        spending.append(" ").append(std::to_string(civ->QueryEliminated() ? 0 : civ->QuerySpending()));
    }
    const classLineGraph* graph = QueryGraph(currentGraph_);
    DebugMessageF("Game screen month %ld: %ld log entries, %d event rows, %ld with icons; pie%s; spending%s; graph %ld "
                  "has %d points",
                  long(galaxy->QueryElapsedMonths()), long(logged), int(list->QueryEntryCount()), long(withIcons),
                  pie.c_str(), spending.c_str(), long(currentGraph_), graph ? graph->QueryPointCount() : -1);
}

void RefreshGameScreenForMonth() {
    if (classGameScreen* screen = QueryGameScreen())
        screen->RefreshForMonth();
}

// The range layers of the mini and tactical maps show where the selected own ship (or its fleet)
// can reach. Any other selection shows no range: a rival's ship does not reach with the range the
// last own ship left in the grid.
void classGameScreen::UpdateShipRange() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const classStarship* ship = QuerySelectedShip();
    if (ship && ship->IsActive() && ship->QueryOwner() == 0) {
        UpdateShipRangeGrid(*galaxy, ship);
        return;
    }
    const int32_t side = galaxy->QuerySectorsPerSide();
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < side; ++y)
            galaxy->SetShipRange(x, y, 0);
}
