#pragma once
// The galaxy's event words: game settings 0..12 that the scripted events set and the colony
// formulas and other rules read. All are 0 at the start of a game and saved with the galaxy.
#include <cstdint>

enum GalaxyEventWord : int32_t {
    kEventRecession = 0,
    kEventBoom = 1,
    kEventXenophobia = 2,
    kEventXenophilia = 3,
    kEventHostileFaction = 4,
    kEventHostileLeader = 5,
    kEventUltraDrive = 6,
    kEventResearchBreakthrough = 7,
    kEventHyperSensors = 8,
    kEventTerrorists = 9,
    kEventFavoured = 10,
    kEventNativeCulture = 11,
    kEventPopulationBoom = 12,
};
