#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/media/sound_system.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/key_map.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"
#include "tests/support/scoped_log.h"

namespace {

constexpr uint32_t kKeypadPlus = 107;

// The root window's callback with a sound system, the UI layer's key maps and a movie window.
class GameInputTest : public testing::Test {
protected:
    void SetUp() override {
        CreateUILayer();
        sound_ = std::make_unique<SoundSystem>();
        movie_ = std::make_unique<BinkWindow>(nullptr, 0, 0, 64, 48);
        movie_->Hide(0);
        ShellState().sound = sound_.get();
        ShellState().movieWindow = movie_.get();
    }
    void TearDown() override {
        ResetGameShellState();
        movie_.reset();
        sound_.reset();
        DestroyUILayer();
        GameMusicVolume() = -1000;
    }
    static uint32_t Send(uint16_t code, uint32_t value) {
        return GameInputCallback(nullptr, MakeMessage(code, 0), value, 0);
    }

    testing_support::ScopedLog log_;
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<BinkWindow> movie_;
};

TEST_F(GameInputTest, WhileAMovieShowsClicksAndKeysAreSwallowedAndWorkerMessagesStillAct) {
    movie_->Show();
    ShellState().screensCreated = true;
    EXPECT_EQ(Send(kEventLeftClick, 0), 1u);
    EXPECT_EQ(Send(kEventKeyPress, 'x'), 1u);
    EXPECT_EQ(Send(kEventKeyDown, kKeypadPlus), 1u);
    // The volume key was the movie's, not the game's.
    EXPECT_EQ(GameMusicVolume(), -1000);
    EXPECT_EQ(Send(0x0401, 0), 0u);
    EXPECT_TRUE(ShellState().betweenTurnsPending);
}

TEST_F(GameInputTest, TheKeypadChangesTheVolumeOnlyOnceTheScreensExist) {
    EXPECT_EQ(Send(kEventKeyDown, kKeypadPlus), 1u);
    EXPECT_EQ(GameMusicVolume(), -1000);
    ShellState().screensCreated = true;
    EXPECT_EQ(Send(kEventKeyDown, kKeypadPlus), 1u);
    EXPECT_EQ(Send(kEventKeyDown, kKeypadPlus), 1u);
    EXPECT_EQ(Send(kEventKeyDown, 109), 1u);
    EXPECT_EQ(GameMusicVolume(), -950);
}

TEST_F(GameInputTest, KeysDownAndUpGoToTheActiveKeyMaps) {
    ShellState().screensCreated = true;
    // No map is active until a screen switches one on.
    EXPECT_EQ(Send(kEventKeyDown, 'D'), 0u);
    ASSERT_EQ(KeyMapActivate(QueryKeyMapList(), "GameScr", 0), 0);
    EXPECT_EQ(Send(kEventKeyDown, 'D'), 1u);
    EXPECT_EQ(KeyMapQueryMask(QueryKeyMapList(), "GameScr"), 0x400u);
    EXPECT_EQ(Send(kEventKeyUp, 'D'), 1u);
    EXPECT_EQ(KeyMapQueryMask(QueryKeyMapList(), "GameScr"), 0u);
    EXPECT_EQ(Send(kEventKeyDown, 'Z'), 0u);
}

// A window in front takes the keys it wants and nothing under it sees any: not the key maps, not
// the options menu's Escape. A raw key down it leaves goes back unconsumed, so that its key press
// comes to it too; the worker threads' messages act whatever stands in front.
TEST_F(GameInputTest, AWindowInFrontIsOfferedEveryKeyAndNothingUnderItSeesOne) {
    static std::vector<uint32_t> offered;
    static uint32_t answer = 0;
    offered.clear();
    MWin front(nullptr);
    front.SetMessageCallback([](void*, uint32_t message, MWinValue value, uint32_t) -> uint32_t {
        offered.push_back((MessageCode(message) << 16) | (static_cast<uint32_t>(value) & 0xFFFF));
        return answer;
    });
    FrontWindows::Enrol(&front);
    ShellState().screensCreated = true;
    ASSERT_EQ(KeyMapActivate(QueryKeyMapList(), "GameScr", 0), 0);
    struct Case {
        uint16_t code;
        uint32_t key;
        uint32_t taken; // what the window answers
        uint32_t result;
    } cases[] = {
        {kEventKeyDown, 'D', 0, 0},          {kEventKeyPress, 'd', 0, 1},   {kEventKeyDown, kKeyEscape, 0, 0},
        {kEventKeyPress, kKeyEscape, 0, 1},  {kEventKeyDown, kKeyEnter, 1, 1}, {kEventKeyUp, 'D', 0, 1},
        {kEventKeyDown, kKeypadPlus, 0, 1},
    };
    for (const Case& c : cases) {
        answer = c.taken;
        EXPECT_EQ(Send(c.code, c.key), c.result) << std::hex << c.code << " " << c.key;
        ASSERT_FALSE(offered.empty());
        EXPECT_EQ(offered.back(), (uint32_t(c.code) << 16) | c.key);
    }
    // D never reached the screen's key map (its key up only lets go of the key).
    EXPECT_EQ(KeyMapQueryMask(QueryKeyMapList(), "GameScr"), 0u);
    EXPECT_EQ(GameMusicVolume(), -950);
    EXPECT_EQ(Send(0x0401, 0), 0u);
    EXPECT_TRUE(ShellState().betweenTurnsPending);
    // Hidden, it is no longer asked: the key maps have the keys again.
    front.Hide(0);
    offered.clear();
    EXPECT_EQ(Send(kEventKeyDown, 'D'), 1u);
    EXPECT_TRUE(offered.empty());
    FrontWindows::Withdraw(&front);
}

TEST_F(GameInputTest, HotkeysMatchInEitherCaseAndOnlyTheQuickSaveReportsOne) {
    const int32_t level = sound_->QueryMusicLevel();
    EXPECT_EQ(GameHotkeys('+'), 0);
    EXPECT_GT(sound_->QueryMusicLevel(), level);
    EXPECT_EQ(GameHotkeys('-'), 0);
    EXPECT_EQ(sound_->QueryMusicLevel(), level);
    EXPECT_EQ(GameHotkeys(kKeyCtrlOffset + 0x11), 1);
    EXPECT_EQ(GameHotkeys('q'), 0);
}

// The deepest visible window under the point, its rectangle's edges included and no further.
TEST_F(GameInputTest, FindWindowAtStopsAtTheLastPixelOfEachWindow) {
    MWin root(nullptr);
    root.SetSize(200, 150);
    auto* panel = new MWin(&root);
    panel->SetPosition(10, 20);
    panel->SetSize(30, 40);
    auto* button = new MWin(panel);
    button->SetPosition(5, 5);
    button->SetSize(10, 10);
    auto* hidden = new MWin(panel);
    hidden->SetPosition(0, 0);
    hidden->SetSize(30, 40);
    hidden->Hide(0);
    struct Case {
        int16_t x, y;
        MWin* expected;
    } cases[] = {
        {10, 20, panel},  {39, 59, panel},  {40, 20, nullptr}, {10, 60, nullptr}, {9, 20, nullptr},
        {15, 25, button}, {24, 34, button}, {25, 34, panel},   {24, 35, panel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWindowAt(&root, c.x, c.y), c.expected) << c.x << "," << c.y;
    panel->DeleteAllChildren();
    root.DeleteAllChildren();
}

} // namespace
