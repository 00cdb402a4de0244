// One full redraw of the game screen over the largest galaxy, against one memcpy of the 1024 x 768
// 16-bit frame (the goal is under 20 times the copy), a redraw pass where nothing changed, which
// must paint nothing (its "painted" counter stays 0), and the frame of a sector map scrolled by one
// square (the goal is under 10 times the copy).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin.h"
#include "game/ai/game_model_links.h"
#include "game/empire/galaxy.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"
#include "game/world/new_game.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 2;
constexpr uint32_t kFullPass = 1, kDrawPass = 0x40;

// The program's screen on the build's data set, showing a started game of the largest size.
struct ScreenOnGame {
    ScreenOnGame() {
        std::filesystem::current_path(ORVANE_GAME_FOLDER);
        SetupPixelFormat(0xF800, 0x07E0, 0x001F);
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        QueryUISpriteManager()->RegisterBlocks("Gfx\\*.zkl");
        QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        InstallGameScreen();
        RegisterGameModelLinks(GameModelHost{});
        ok = GalaxyInitialize() == 0;
        if (!ok)
            return;
        NewGameSetup setup;
        std::snprintf(setup.leaderName, sizeof setup.leaderName, "Bench");
        std::snprintf(setup.empireName, sizeof setup.empireName, "Bench Empire");
        setup.galaxySize = kLargestGalaxy;
        for (int i = 0; i < 5; ++i)
            setup.opponentPresent[i] = 1;
        ok = StartNewGame(*QueryGalaxy(), &setup, 1) == 0;
        screen = new classGameScreen(&root, &canvas, nullptr, QueryUISpriteManager(), &QueryFontManager(), nullptr);
        root.Show();
        screen->ShowForGame();
        screen->Refresh();
        QueryUISpriteManager()->AssociateCanvas(&canvas);
    }
    ~ScreenOnGame() {
        delete screen;
        GalaxyUninitialize();
        DestroyUILayer();
        ResetGameShellState();
    }

    // 24 sectors a side.
    static constexpr int32_t kLargestGalaxy = 5;
    bool ok = false;
    Canvas canvas{kWidth, kHeight, 1, Canvas::kOwnBuffer | Canvas::kDepth16};
    MWin root;
    classGameScreen* screen = nullptr;
};

ScreenOnGame& Fixture() {
    static ScreenOnGame fixture;
    return fixture;
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(kBytes, 1), to(kBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_Memcpy);

void BM_GameScreenFullRedraw(benchmark::State& state) {
    ScreenOnGame& f = Fixture();
    if (!f.ok) {
        state.SkipWithError("the game could not be started on the data set");
        return;
    }
    for (auto _ : state) {
        f.root.Draw(kFullPass | kDrawPass);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_GameScreenFullRedraw);

// After a full pass the screen is clean: a pass without changes paints no window and leaves the
// screen-changed flag down.
void BM_GameScreenUnchangedFrame(benchmark::State& state) {
    ScreenOnGame& f = Fixture();
    if (!f.ok) {
        state.SkipWithError("the game could not be started on the data set");
        return;
    }
    f.root.Draw(kFullPass | kDrawPass);
    MWinSetScreenChanged(0);
    for (auto _ : state) {
        f.root.Draw(kDrawPass);
        benchmark::ClobberMemory();
    }
    state.counters["changed"] = MWinQueryScreenChanged();
}
BENCHMARK(BM_GameScreenUnchangedFrame);

// The sector map moves one square to the right and back by turns, over the middle of the galaxy;
// each step draws what changed (the map, the mini map's view box, the sector readout).
void BM_SectorMapScrollBySquare(benchmark::State& state) {
    ScreenOnGame& f = Fixture();
    SectorMap* map = QuerySectorMap();
    if (!f.ok || !map || !map->SyncMapList()) {
        state.SkipWithError("the game could not be started on the data set");
        return;
    }
    const int32_t middle = 24 * SectorMap::kSectorPixels / 2;
    map->ScrollTo(middle, middle);
    f.root.Draw(kFullPass | kDrawPass);
    int32_t step = SectorMap::kSquarePixels;
    for (auto _ : state) {
        map->ScrollTo(map->QueryViewX() + step, middle);
        step = -step;
        f.root.Draw(kDrawPass);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_SectorMapScrollBySquare);

} // namespace
