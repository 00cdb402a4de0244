// The end of one turn on the largest galaxy: the monthly galaxy update with every colony's month,
// the calendar step and every computer player's planning, as the workers run them one after the
// other. The first galaxy has no map (the ship and star answers are the empty map's) and 3000
// colonies; the second is the largest generated new game, map and all, with the AI thread's pass
// and the end of the turn on the user-interface side (military steps, random events, the return
// to the player) as well.
#include <benchmark/benchmark.h>

#include "engine/core/debug_log.h"
#include "game/ai/computer_player_planning.h"
#include "game/ai/computer_players.h"
#include "game/ai/galaxy_turn_steps.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "platform/files.h"
#include "tools/galaxy/galaxy_commands.h"

namespace {

constexpr int32_t kEmpires = 6;
constexpr int32_t kColonies = 3000;

void BuildGalaxy() {
    SetDebugLogPath("/dev/null");
    RegisterComputerPlayers();
    GalaxyInitialize();
    classGalaxy& galaxy = *QueryGalaxy();
    galaxy.SetGalaxySize(24);
    galaxy.CreatePlainCivilization("Player", 0, "");
    for (int32_t index = 1; index < kEmpires; ++index)
        galaxy.CreateCivilization("Rival", index, 1, "")->SetIntelligence(55);
    for (int32_t slot = 0; slot < kColonies; ++slot) {
        auto* planet = new classPlanet();
        planet->SetIndex(slot);
        planet->SetQuality(8 + slot % 16);
        galaxy.SetPlanet(slot, planet);
        auto* colony = new classColony();
        colony->SetIndex(slot);
        colony->SetOwner(slot % kEmpires);
        colony->SetPlanet(slot);
        colony->SetPopulation(500 + uint32_t(slot % 97) * 40);
        colony->SetApproval(50);
        galaxy.SetColony(slot, colony);
        planet->SetColonized(1);
    }
    galaxy.SetFirstMonth(0);
}

void BM_EndOfTurnLargestGalaxy(benchmark::State& state) {
    BuildGalaxy();
    classGalaxy& galaxy = *QueryGalaxy();
    for (auto _ : state) {
        // Keep the calendar inside the history tables however long the run.
        if (galaxy.QueryElapsedMonths() > 9000)
            galaxy.SetDate(2178, 1);
        galaxy.UpdateGalaxyBeforeAdvance();
        galaxy.AdvanceMonth();
        galaxy.UpdateGalaxyAfterAdvance();
        for (int32_t step = 0; PlanComputerPlayersStep(&galaxy, step); ++step) {
        }
    }
    GalaxyUninitialize();
}
BENCHMARK(BM_EndOfTurnLargestGalaxy)->Unit(benchmark::kMillisecond);

// The same month without the computer players' planning, for the share their planning takes.
void BM_EndOfTurnLargestGalaxyWithoutPlanning(benchmark::State& state) {
    BuildGalaxy();
    classGalaxy& galaxy = *QueryGalaxy();
    for (auto _ : state) {
        if (galaxy.QueryElapsedMonths() > 9000)
            galaxy.SetDate(2178, 1);
        galaxy.UpdateGalaxyBeforeAdvance();
        galaxy.AdvanceMonth();
        galaxy.UpdateGalaxyAfterAdvance();
    }
    GalaxyUninitialize();
}
BENCHMARK(BM_EndOfTurnLargestGalaxyWithoutPlanning)->Unit(benchmark::kMillisecond);

void BM_EndOfTurnLargestGeneratedGalaxy(benchmark::State& state) {
    SetDebugLogPath("/dev/null");
    platform::GameFiles().SetRoot(ORVANE_GAME_FOLDER);
    RegisterComputerPlayers();
    InstallGalaxyMap();
    GalaxyInitialize();
    classGalaxy& galaxy = *QueryGalaxy();
    galaxy_tool::NewGameOptions options;
    options.sectors = 24;
    options.seed = 7;
    if (galaxy_tool::StartNewGame(galaxy, options) != 0) {
        state.SkipWithError("no galaxy");
        GalaxyUninitialize();
        return;
    }
    classGalaxy::SetWorkerSteps(GalaxyWorkerSteps{});
    TurnSequence sequence(&galaxy, QueryGalaxyMap().QueryGameMap());
    sequence.SetTurnMode(TurnMode::ModePlayer);
    for (auto _ : state) {
        if (galaxy.QueryElapsedMonths() > 9000)
            galaxy.SetDate(2178, 1);
        for (int32_t step = 0; GalaxyAIUpdateStep(&galaxy, step); ++step) {
        }
        GalaxyPlanningStep(&galaxy, 0);
        galaxy.AdvanceMonth();
        for (int32_t step = 1; GalaxyPlanningStep(&galaxy, step); ++step) {
        }
        // Without workers the done flags stand, so the end of the turn goes through at once.
        sequence.SetTurnMode(TurnMode::ModeAI);
        sequence.EndTurn();
    }
    state.counters["turns"] = double(sequence.QueryTurnsEnded());
    GalaxyUninitialize();
}
BENCHMARK(BM_EndOfTurnLargestGeneratedGalaxy)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The computer players' part of a turn on the largest generated galaxy (five computer empires and
// the minor races) once the argument's months of play have given them fleets: every computer
// player's planning (diplomacy, empire, ship orders, production) and their military step.
void BM_ComputerPlayersTurnLargestGalaxy(benchmark::State& state) {
    SetDebugLogPath("/dev/null");
    platform::GameFiles().SetRoot(ORVANE_GAME_FOLDER);
    RegisterComputerPlayers();
    InstallGalaxyMap();
    GalaxyInitialize();
    classGalaxy& galaxy = *QueryGalaxy();
    galaxy_tool::NewGameOptions options;
    options.sectors = 24;
    options.seed = 7;
    if (galaxy_tool::StartNewGame(galaxy, options) != 0) {
        state.SkipWithError("no galaxy");
        GalaxyUninitialize();
        return;
    }
    classGalaxy::SetWorkerSteps(GalaxyWorkerSteps{});
    auto month = [&] {
        for (int32_t step = 0; GalaxyAIUpdateStep(&galaxy, step); ++step) {
        }
        GalaxyPlanningStep(&galaxy, 0);
        galaxy.AdvanceMonth();
        for (int32_t step = 1; GalaxyPlanningStep(&galaxy, step); ++step) {
        }
        galaxy_tool::RunShipTurn(galaxy);
    };
    for (int64_t m = 0; m < state.range(0); ++m)
        month();
    for (auto _ : state) {
        for (int32_t step = 0; PlanComputerPlayersStep(&galaxy, step); ++step) {
        }
        for (int32_t i = 1; i < kMaxCivilizations; ++i)
            if (classCivilization* civilization = galaxy.QueryCivilizationSlot(i))
                for (int32_t j = 0; j < kMaxCivilizations; ++j)
                    civilization->RunMilitaryStep(galaxy.QueryCivilizationSlot(j));
    }
    int32_t ships = 0;
    for (const classStarship* ship = QueryGalaxyMap().QueryGameMap()->QueryFirstShip(); ship; ship = ship->QueryNext())
        ships += ship->IsDestroyed() ? 0 : 1;
    state.counters["ships"] = double(ships);
    GalaxyUninitialize();
}
BENCHMARK(BM_ComputerPlayersTurnLargestGalaxy)->Arg(24)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace
