#pragma once
// The one question of the game's modality: is a window up that must block the map? The message
// dialog answers first; every other blocking window (the senate, the star-system window in ship
// launch, the planet screen opened by an event, the invasion screen, the council, the starbase
// upgrade window, the random-event window, the trade screen, a battle on the map, the research
// news, the news screen, the year's statistics) registers its own test in its row when it is made.
#include <cstdint>

enum class ModalRow : int32_t {
    MessageDialog = 0,
    Senate,
    ShipLaunch,
    PlanetScreenByEvent,
    Invasion,
    Council,
    StarbaseUpgrade,
    RandomEvent,
    Trade,
    Battle,
    ResearchNews,
    News,
    YearlyStatistics,
    Count
};

// A row's test: 1 while its window blocks. Null withdraws it.
void SetModalTest(ModalRow row, int (*test)());
// 1 when any row's test says so, tested in row order.
int IsModalWindowOpenNow();
// The first row that blocks, Count for none.
ModalRow QueryBlockingRow();
