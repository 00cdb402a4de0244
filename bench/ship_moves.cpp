// The moves of one whole turn on the largest galaxy's map (288 × 288 squares), headless, in
// milliseconds: 2,000 ships of six civilizations on an empty map, and the ships of the largest
// generated galaxy; each ship has a destination up to 30 squares away, planned with the map's
// search leg by leg, and moves until none can move.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_mover.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "platform/files.h"
#include "tools/galaxy/galaxy_commands.h"

namespace {

constexpr int32_t kSize = 288;
constexpr int kShips = 2000;

struct Trip {
    classStarship* ship;
    int32_t x, y, gx, gy;
};

void BM_TurnOfShipMoves(benchmark::State& state) {
    OVTileMap map;
    map.SetSquarePixelSize(64, 64);
    map.SetSectorSize(12, 12);
    map.SetCellsPerSquare(3, 0xFFFFFFFF);
    map.NewMap(kSize, kSize);
    map.SetAStarWeights(1, 1, 2, 2, 3);
    map.SetAStarFields(0, 0, 0, 1, 0xFFFF, 0);
    const uint32_t cells[3] = {0x207FFFFF, 0x207FFFFF, 0x207FFFFF};
    map.FillMap(cells, 0);
    map.ResetCostField();

    classShipType type;
    type.speed = 6;
    type.hitPoints = 20;
    type.abilities = kShipAttack;
    SeedRandom(2024);
    std::vector<Trip> trips;
    for (int i = 0; i < kShips; ++i) {
        classStarship* ship = map.CreateShipObject("Ship");
        ship->CreateFromType(&type, i % 6);
        const int32_t x = Random() % kSize, y = Random() % kSize;
        const int32_t gx = std::clamp(x + Random() % 61 - 30, 0, kSize - 1);
        const int32_t gy = std::clamp(y + Random() % 61 - 30, 0, kSize - 1);
        ship->PlaceAtSquare(x, y);
        map.AddShip(ship);
        trips.push_back({ship, x, y, gx, gy});
    }
    ShipMover mover;
    int64_t moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Trip& t : trips) {
            t.ship->CancelDestination();
            t.ship->PlaceAtSquare(t.x, t.y);
            t.ship->UpdateSectorIndex();
            t.ship->SetMovesLeft(6);
            t.ship->SetReplanCount(0);
            t.ship->PlotPathTo(t.gx, t.gy);
        }
        state.ResumeTiming();
        moves += mover.MoveTurn(&map, 0.02f);
    }
    state.counters["moves_per_turn"] = double(moves) / double(state.iterations());
    map.FillMap(nullptr, 0);
}
BENCHMARK(BM_TurnOfShipMoves)->Unit(benchmark::kMillisecond);

// The largest generated galaxy (24 × 24 sectors, seed 7) from the default data set: every ship
// that can move gets a destination up to 30 squares away (seeded), and one turn of moves runs.
struct GeneratedGame {
    GeneratedGame() {
        SetDebugLogPath("/dev/null");
        platform::GameFiles().SetRoot(ORVANE_GAME_FOLDER);
        RegisterComputerPlayers();
        InstallGalaxyMap();
        GalaxyInitialize();
    }
    ~GeneratedGame() { GalaxyUninitialize(); }
};

void BM_TurnOfLargestGeneratedGalaxy(benchmark::State& state) {
    GeneratedGame game;
    galaxy_tool::NewGameOptions options;
    options.sectors = 24;
    options.seed = 7;
    if (galaxy_tool::StartNewGame(*QueryGalaxy(), options) != 0) {
        state.SkipWithError("no galaxy");
        return;
    }
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    const int32_t side = map->QueryWidth();
    SeedRandom(99);
    std::vector<Trip> trips;
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (ship->IsStarbase() || !ship->IsActive())
            continue;
        const int32_t x = ship->QueryTileX(), y = ship->QueryTileY();
        trips.push_back({ship, x, y, std::clamp(x + Random() % 61 - 30, 0, side - 1),
                         std::clamp(y + Random() % 61 - 30, 0, side - 1)});
    }
    int64_t moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Trip& t : trips) {
            t.ship->CancelDestination();
            t.ship->PlaceAtSquare(t.x, t.y);
            t.ship->UpdateSectorIndex();
        }
        map->StartTurnForShips(-1);
        for (Trip& t : trips)
            t.ship->PlotPathTo(t.gx, t.gy);
        state.ResumeTiming();
        ShipMover mover;
        moves += mover.MoveTurn(map, 0.02f);
    }
    state.counters["ships"] = double(trips.size());
    state.counters["moves_per_turn"] = double(moves) / double(state.iterations());
}
BENCHMARK(BM_TurnOfLargestGeneratedGalaxy)->Unit(benchmark::kMillisecond);

} // namespace
