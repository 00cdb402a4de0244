// Saving and loading the largest galaxy (24 × 24 sectors) of a new game after 50 whole turns
// (played headless with the worker threads, as the galaxy tool plays them), in milliseconds; the
// counter folder_bytes is the size of the save folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "engine/core/debug_log.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_folder.h"
#include "game/map/galaxy_map.h"
#include "game/world/galaxy_save.h"
#include "platform/files.h"
#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_turns.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kLargest = 24;
constexpr int32_t kTurns = 50;

// The game folder's rules in a scratch folder of its own, whose save games the benchmark writes.
struct Game {
    Game() {
        SetDebugLogPath("/dev/null");
        root = fs::temp_directory_path() / "orvane-bench-saves";
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(ORVANE_GAME_FOLDER) / "Data", root / "Data", fs::copy_options::recursive);
        platform::GameFiles().SetRoot(root);
        RegisterComputerPlayers();
        InstallGalaxyMap();
        GalaxyInitialize();
        galaxy_tool::NewGameOptions options;
        options.sectors = kLargest;
        started = galaxy_tool::StartNewGame(*QueryGalaxy(), options) == 0;
        std::ostringstream report;
        started = started && galaxy_tool::PlayTurns(*QueryGalaxy(), kTurns, report, report) == 0;
    }
    ~Game() {
        GalaxyUninitialize();
        fs::remove_all(root);
    }
    double FolderBytes(const char* name) const {
        uintmax_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(root / "Data" / "SaveGames" / name))
            bytes += entry.file_size();
        return double(bytes);
    }

    fs::path root;
    bool started = false;
};

// One game for both benchmarks: its 50 turns take longer than the timings.
Game& TheGame() {
    static Game game;
    return game;
}

void BM_SaveLargestGalaxy(benchmark::State& state) {
    Game& game = TheGame();
    if (!game.started)
        state.SkipWithError("no galaxy");
    for (auto _ : state)
        if (!SaveGame(*QueryGalaxy(), "Bench"))
            state.SkipWithError("the save failed");
    state.counters["folder_bytes"] = game.FolderBytes("Bench");
}
BENCHMARK(BM_SaveLargestGalaxy)->Unit(benchmark::kMillisecond);

void BM_LoadLargestGalaxy(benchmark::State& state) {
    Game& game = TheGame();
    if (!game.started || !SaveGame(*QueryGalaxy(), "Bench"))
        state.SkipWithError("no save");
    for (auto _ : state)
        if (!LoadGame(*QueryGalaxy(), "Bench"))
            state.SkipWithError("the load failed");
    state.counters["folder_bytes"] = game.FolderBytes("Bench");
}
BENCHMARK(BM_LoadLargestGalaxy)->Unit(benchmark::kMillisecond);

} // namespace
