#include "game/shell/game_shell.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/windows/tool_tip_window.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"
#include "platform/clock.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_shell.h"
#include "platform/net.h"
#include "tests/support/scoped_log.h"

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
