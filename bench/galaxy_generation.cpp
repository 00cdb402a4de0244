// A new game on the largest galaxy (24 × 24 sectors) from the default data set's rules, and one
// month of the model on it (sector influence and owners, exploration, standings, the calendar
// step), each in milliseconds. The generation is meant to stay under 50 ms.
#include <benchmark/benchmark.h>

#include "engine/core/debug_log.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "platform/files.h"
#include "tools/galaxy/galaxy_commands.h"

namespace {

constexpr int32_t kLargest = 24;

struct Game {
    Game() {
        SetDebugLogPath("/dev/null");
        platform::GameFiles().SetRoot(ORVANE_GAME_FOLDER);
        RegisterComputerPlayers();
        InstallGalaxyMap();
        GalaxyInitialize();
    }
    ~Game() { GalaxyUninitialize(); }
};

void BM_GenerateLargestGalaxy(benchmark::State& state) {
    Game game;
    galaxy_tool::NewGameOptions options;
    options.sectors = kLargest;
    uint32_t seed = 1;
    for (auto _ : state) {
        options.seed = seed++;
        if (galaxy_tool::StartNewGame(*QueryGalaxy(), options) != 0)
            state.SkipWithError("no galaxy");
    }
}
BENCHMARK(BM_GenerateLargestGalaxy)->Unit(benchmark::kMillisecond);

void BM_AdvanceMonthOnLargestGalaxy(benchmark::State& state) {
    Game game;
    galaxy_tool::NewGameOptions options;
    options.sectors = kLargest;
    if (galaxy_tool::StartNewGame(*QueryGalaxy(), options) != 0)
        state.SkipWithError("no galaxy");
    for (auto _ : state)
        galaxy_tool::RunMonth(*QueryGalaxy());
}
BENCHMARK(BM_AdvanceMonthOnLargestGalaxy)->Unit(benchmark::kMillisecond);

} // namespace
