// Start-up to the first picture of the opening menu: the whole program on the headless backend
// with the real clock (so the frame loop keeps its 100 steps a second), the default data set of
// the build and the loader thread on, from the entry point until the first picture drawn while
// the menu shows. The intro movie is left out: it would only measure its own length.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/shell/shell.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_shell.h"

namespace {

std::chrono::steady_clock::time_point g_start;
double g_milliseconds = 0;

void MeasuringIdle() {
    const uint32_t drawsBefore = QueryGameDrawCount();
    GameIdle();
    const OpeningMenu* menu = ShellState().openingMenu;
    if (g_milliseconds != 0 || !menu || menu->QueryHidden() || QueryGameDrawCount() == drawsBefore)
        return;
    g_milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
    RequestShellQuit();
}

// A copy of the built game folder without its movies, with threaded loading switched on.
std::filesystem::path PrepareFolder() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvane_bench_startup";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(ORVANE_GAME_FOLDER, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "movies");
    std::filesystem::create_directories(folder / "Data");
    std::ofstream(folder / "Data" / "Prefs.ini") << "[GameOptions]\nThreadedInitialLoading=1\n";
    return folder;
}

void StartUpToTheOpeningMenu(benchmark::State& state) {
    const std::filesystem::path folder = PrepareFolder();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    platform::GameFiles().SetRoot(folder);
    for (auto _ : state) {
        platform::VirtualClock scriptClock;
        platform::HeadlessShell shell(&scriptClock);
        platform::HeadlessDisplay display;
        platform::SetShell(&shell);
        SetShellDisplay(&display);
        InstallGameShellHooks();
        ShellGameHooks hooks = QueryShellGameHooks();
        hooks.idle = MeasuringIdle;
        SetShellGameHooks(hooks);
        g_milliseconds = 0;
        g_start = std::chrono::steady_clock::now();
        WinMain("", 1);
        state.SetIterationTime(g_milliseconds / 1000.0);
        state.counters["ms"] = g_milliseconds;
        SetShellGameHooks(ShellGameHooks{});
        SetShellDisplay(nullptr);
        platform::SetShell(nullptr);
        ResetGameShellState();
        ResetShellForTests();
    }
    platform::GameFiles().SetRoot(previous);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(StartUpToTheOpeningMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
