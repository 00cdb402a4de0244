#include "game/shell/game_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/text_overlay.h"
#include "engine/windows/tool_tip_window.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/submit_screen.h"
#include "game/shell/ui_layer.h"
#include "platform/clock.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_shell.h"
#include "platform/net.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(GameShell, ConfigurationTheShellAsksFor) {
    EXPECT_EQ(QueryScreenWidth(), 1024);
    EXPECT_EQ(QueryScreenHeight(), 768);
    EXPECT_EQ(QueryScreenDepth(), 16);
    EXPECT_EQ(QueryDisplayWidth(), 1024);
    EXPECT_EQ(QueryDisplayHeight(), 768);
    EXPECT_EQ(QueryMovieWidth(), 640);
    EXPECT_EQ(QueryMovieHeight(), 480);
    EXPECT_EQ(QueryCanvasFlags(), 0x4000u);
    EXPECT_STREQ(QueryWindowClassName(), "ZKLShell");
    EXPECT_EQ(std::string(QueryWindowTitle()), "Orvane v.1.03 ");
}

TEST(GameShell, TheMouseWordSwitchesToSpriteCursorsAndDashedWordsAreUnknown) {
    const struct {
        const char* commandLine;
        int spriteMode;
        const char* logged; // null: nothing logged
    } cases[] = {
        {"", 0, nullptr},
        {"MOUSE", 1, nullptr},
        {"mouse", 1, nullptr},
        {"-MOUSE", 0, "Unknown command line parameter: -MOUSE"},
        {"-window", 0, "Unknown command line parameter: -window"},
    };
    for (const auto& c : cases) {
        testing_support::ScopedLog log;
        SetSpriteCursorMode(0);
        ParseGameCommandLine(c.commandLine);
        EXPECT_EQ(QuerySpriteCursorMode(), c.spriteMode) << c.commandLine;
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << c.commandLine;
        else
            EXPECT_TRUE(log.Lines().empty()) << c.commandLine;
    }
    SetSpriteCursorMode(0);
}

} // namespace

namespace {

TEST(GameShell, WithoutItsIntroMovieTheGameGoesOnToTheOpeningMenu) {
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock);
    platform::HeadlessDisplay display;
    platform::SetClock(&clock);
    platform::SetShell(&shell);
    SetShellDisplay(&display);
    InstallGameShellHooks();
    testing_support::ScopedLog log;
    std::string error;
    ASSERT_TRUE(shell.LoadScript("0 move 5 5\n200 close\n", &error)) << error;
    EXPECT_EQ(WinMain("", 1), 0);
    EXPECT_GT(QueryGameFrameCount(), 5u);
    EXPECT_GE(display.QueryPresentCount(), 1u);
    ASSERT_EQ(display.QueryFrameWidth(), 1024u);
    ASSERT_EQ(display.QueryFrameHeight(), 768u);
    EXPECT_TRUE(log.Contains("Unable to open movie movies//PX_Intro.bik"));
    // The menu's navy deck covers the picture.
    size_t black = 0;
    for (uint32_t pixel : display.QueryFrame())
        black += (pixel & 0xFFFFFF) == 0;
    EXPECT_LT(black, display.QueryFrame().size() / 10);
    EXPECT_TRUE(log.Contains("GameUninitialize end"));
    SetShellGameHooks(ShellGameHooks{});
    SetShellDisplay(nullptr);
    platform::SetShell(nullptr);
    platform::SetClock(nullptr);
    ResetGameShellState();
    ResetShellForTests();
}

TEST(GameShell, TheScreensOfAGameStartWithTheToolTipWindow) {
    testing_support::ScopedLog log;
    CreateUILayer();
    QueryFontManager().SetSpriteManager(QueryUISpriteManager());
    ShellState().loadProgress = 5;
    CreateOtherScreens();
    ToolTipWindow* tips = QueryToolTipWindow();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->QueryParent(), &ShellRootWindow);
    EXPECT_EQ(tips->QueryID(), 888);
    EXPECT_TRUE(tips->QueryHidden());
    EXPECT_EQ(ShellState().loadProgress.load(), 6u);
    // The score submission window is made with them, hidden until a finished game opens it.
    ASSERT_NE(ShellState().submitScreen, nullptr);
    EXPECT_TRUE(ShellState().submitScreen->QueryHidden());
    delete ShellState().submitScreen;
    ShellState().submitScreen = nullptr;
    DeleteToolTipWindow();
    EXPECT_EQ(QueryToolTipWindow(), nullptr);
    QueryFontManager().SetSpriteManager(nullptr);
    DestroyUILayer();
    ResetGameShellState();
}

TEST(GameShell, TheNetworkCheckFollowsThePlatformsAnswer) {
    platform::SetNetworkProbeForTests([] { return true; });
    EXPECT_EQ(CheckNetworkAlive(), 1);
    platform::SetNetworkProbeForTests([] { return false; });
    EXPECT_EQ(CheckNetworkAlive(), 0);
    platform::SetNetworkProbeForTests(nullptr);
}

} // namespace

namespace {

// Runs the game on the headless shell for a script; the display keeps the last frame shown.
struct HeadlessRun {
    platform::VirtualClock clock;
    platform::HeadlessShell shell{&clock};
    platform::HeadlessDisplay display;
    testing_support::ScopedLog log;

    explicit HeadlessRun(const char* script) {
        platform::SetClock(&clock);
        platform::SetShell(&shell);
        SetShellDisplay(&display);
        InstallGameShellHooks();
        std::string error;
        EXPECT_TRUE(shell.LoadScript(script, &error)) << error;
    }
    ~HeadlessRun() {
        SetShellGameHooks(ShellGameHooks{});
        SetShellDisplay(nullptr);
        platform::SetShell(nullptr);
        platform::SetClock(nullptr);
        ResetGameShellState();
        ResetShellForTests();
    }
    // True when the lines are logged in this order; missing names the first one not found.
    bool InOrder(const std::vector<std::string>& lines, std::string* missing) const {
        const std::vector<std::string> logged = log.Lines();
        size_t at = 0;
        for (const std::string& line : lines) {
            while (at < logged.size() && logged[at].find(line) == std::string::npos)
                ++at;
            if (at == logged.size()) {
                *missing = line;
                return false;
            }
            ++at;
        }
        return true;
    }
};

TEST(GameShell, StartUpRunsItsStepsInOrderAndShutdownUndoesThem) {
    HeadlessRun run("0 move 5 5\n100 close\n");
    EXPECT_EQ(WinMain("", 1), 0);
    std::string missing;
    EXPECT_TRUE(run.InOrder({"***** Initializing Game *****", "Timer Frequency is", "Initializing sound card.",
                             "Game Initialization completed.", "Creating cutscene window.",
                             "Creating soundtrack handler.", "Creating movie handler.", "Initialize Game Options.",
                             "Create setup screens.", "Creating opening menu.", "Initialize Tilemaps", "Set mouse.",
                             "Set update timer.", "GameUninitialize start", "GameUninitialize end"},
                            &missing))
        << missing;
    EXPECT_FALSE(run.log.Contains("ASSERT ERROR"));
    // What start-up made, shutdown took away again.
    EXPECT_EQ(QueryBitmapLibrary(), nullptr);
    EXPECT_EQ(ModelMWinQueryModelManager(), nullptr);
    EXPECT_EQ(ShellState().frameRateOverlay, nullptr);
}

TEST(GameShell, StartUpMakesThePictureAliasesTheModelsAndTheFrameRateCorner) {
    HeadlessRun run("0 move 5 5\n100 close\n");
    struct Seen {
        bool bitmapLibrary = false, modelsShared = false, overlay = false;
        int cornerWidth = 0, cornerHeight = 0;
    };
    static Seen seen;
    seen = Seen{};
    // Looked at from inside the running game, after each idle pass once the first has run.
    static void (*gameIdle)() = nullptr;
    ShellGameHooks hooks = QueryShellGameHooks();
    gameIdle = hooks.idle;
    hooks.idle = [] {
        gameIdle();
        GameShellState& s = ShellState();
        if (!s.firstPassDone)
            return;
        seen.bitmapLibrary = QueryBitmapLibrary() != nullptr;
        seen.modelsShared = ModelMWinQueryModelManager() && ModelMWinQueryModelManager() == QueryMapModels();
        seen.overlay = s.frameRateOverlay != nullptr;
        if (s.frameRateCanvas) {
            seen.cornerWidth = s.frameRateCanvas->QueryWidth();
            seen.cornerHeight = s.frameRateCanvas->QueryHeight();
        }
    };
    SetShellGameHooks(hooks);
    EXPECT_EQ(WinMain("", 1), 0);
    EXPECT_TRUE(seen.bitmapLibrary);
    EXPECT_TRUE(seen.modelsShared) << "the model windows use the map objects' models";
    EXPECT_TRUE(seen.overlay);
    EXPECT_EQ(seen.cornerWidth, 150);
    EXPECT_EQ(seen.cornerHeight, 12);
}

TEST(GameShell, TheFrameRateDisplayPrintsInTheTopLeftCorner) {
    // Four seconds at 100 steps a second: the figure is replaced once two seconds have passed.
    // The text has no font in this empty game folder, so the box is what shows.
    HeadlessRun run("0 move 5 5\n4000 close\n");
    static std::string figure;
    figure.clear();
    static void (*gameIdle)() = nullptr;
    ShellGameHooks hooks = QueryShellGameHooks();
    gameIdle = hooks.idle;
    hooks.idle = [] {
        // Something on screen changes every step, so every step draws a frame.
        MWinSetScreenChanged(1);
        gameIdle();
        if (TextOverlay* overlay = ShellState().frameRateOverlay.get())
            figure = overlay->QueryFTText()->QueryText();
    };
    SetShellGameHooks(hooks);
    ToggleFrameRateDisplay();
    EXPECT_EQ(WinMain("", 1), 0);
    // About 100 frames a second, printed with one decimal.
    double rate = 0;
    ASSERT_EQ(std::sscanf(figure.c_str(), "%lf", &rate), 1) << figure;
    EXPECT_GT(rate, 50.0) << figure;
    EXPECT_LE(rate, 101.0) << figure;
    EXPECT_NE(figure.find('.'), std::string::npos) << figure;
    // The white box (0, 0)-(30, 12) lies on the corner canvas, which is 12 rows high.
    const std::vector<uint32_t>& frame = run.display.QueryFrame();
    ASSERT_EQ(run.display.QueryFrameWidth(), 1024u);
    auto pixel = [&](int x, int y) { return frame[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF; };
    for (const auto& [x, y] : {std::pair{0, 0}, {30, 0}, {0, 11}, {30, 11}, {15, 6}})
        EXPECT_EQ(pixel(x, y), 0xFFFFFFu) << x << "," << y;
    EXPECT_NE(pixel(31, 5), 0xFFFFFFu);
    EXPECT_NE(pixel(5, 12), 0xFFFFFFu);
}

// The corner with the data set's own font, read back from the picture: the figure is drawn in the
// overlay's black (the font's own ink is white), inside the white box, as five glyphs for "100.0".
// Outside the box the same frames are drawn once with the figure and once without it: nothing of
// the figure may differ there.
struct CornerPicture {
    std::vector<uint32_t> pixels; // the 150 x 12 corner, as 0xRRGGBB
    int boxRight = 0;             // the last column of the white box's top edge
};

CornerPicture DrawCorner(const char* figure) {
    testing_support::TempDir folder;
    std::filesystem::create_directories(folder / "Fonts");
    for (const auto& font : std::filesystem::directory_iterator(std::filesystem::path(ORVANE_GAME_DIR) / "Fonts"))
        std::filesystem::copy_file(font.path(), folder / "Fonts" / font.path().filename());
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    CornerPicture corner;
    {
        HeadlessRun run("0 move 500 500\n150 close\n");
        static const char* text = nullptr;
        text = figure;
        static void (*gameIdle)() = nullptr;
        ShellGameHooks hooks = QueryShellGameHooks();
        gameIdle = hooks.idle;
        hooks.idle = [] {
            MWinSetScreenChanged(1);
            if (TextOverlay* overlay = ShellState().frameRateOverlay.get())
                overlay->SetText(text);
            gameIdle();
        };
        SetShellGameHooks(hooks);
        ToggleFrameRateDisplay();
        EXPECT_EQ(WinMain("", 1), 0);
        bool loaded = false;
        for (const std::string& line : run.log.Lines())
            loaded = loaded || (line.find("Added fonts:") != std::string::npos && line.find(" Arial10 ") != std::string::npos);
        EXPECT_TRUE(loaded) << "the data set's Arial10 was not loaded";
        const std::vector<uint32_t>& frame = run.display.QueryFrame();
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 150; ++x)
                corner.pixels.push_back(frame[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF);
        while (corner.boxRight + 1 < 150 && corner.pixels[corner.boxRight + 1] == 0xFFFFFF)
            ++corner.boxRight;
    }
    std::filesystem::current_path(previous);
    return corner;
}

TEST(GameShell, TheFrameRateFigureIsDrawnInBlackInsideItsBoxWithTheDataSetsFont) {
    const CornerPicture with = DrawCorner("100.0"), without = DrawCorner("");
    ASSERT_EQ(with.pixels.size(), without.pixels.size());
    EXPECT_EQ(without.boxRight, 30) << "the empty box keeps its width";
    int left = 150, right = -1, top = 12, bottom = -1, ink = 0, dark = 0, outside = 0;
    std::vector<bool> inkColumn(150, false);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 150; ++x) {
            const uint32_t p = with.pixels[size_t(y) * 150 + x];
            if (x > with.boxRight) {
                outside += p != without.pixels[size_t(y) * 150 + x];
                continue;
            }
            if (p == 0xFFFFFF)
                continue;
            ++ink;
            dark += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
            inkColumn[size_t(x)] = true;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(ink, 20) << "no figure can be seen in the box";
    // Glyph edges are blended with the white box; their cores are black.
    EXPECT_GT(dark * 3, ink) << dark << " of " << ink << " ink pixels are dark";
    EXPECT_EQ(outside, 0) << "the figure runs out of its box";
    EXPECT_GT(left, 0);
    EXPECT_LT(right, with.boxRight);
    EXPECT_LT(with.boxRight, 149);
    EXPECT_GE(top, 1);
    EXPECT_LE(bottom, 10);
    // "1", "0", "0", ".", "0": the point is a run of columns inked only on the bottom rows, with
    // digits on both sides of it.
    std::vector<int> highest(150, 12); // the top inked row of each column
    for (int y = 11; y >= 0; --y)
        for (int x = 0; x <= with.boxRight; ++x)
            if (with.pixels[size_t(y) * 150 + x] != 0xFFFFFF)
                highest[size_t(x)] = y;
    int pointAt = -1;
    for (int x = left; x <= right && pointAt < 0; ++x)
        if (inkColumn[size_t(x)] && highest[size_t(x)] >= bottom - 2)
            pointAt = x;
    ASSERT_GT(pointAt, left) << "no point between the digits";
    EXPECT_LT(pointAt, right - 2);
    EXPECT_LE(highest[size_t(right) - 2], top + 1) << "the last digit is full height";
}

} // namespace
