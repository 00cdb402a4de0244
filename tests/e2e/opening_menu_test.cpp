// The opening menu on the headless backend, built from its field table and the forged layout book
// "Ss" of the default data set: the buttons where the layout puts them, their captions, the glow
// under the pointer, the screens that are not there yet, and a menu without its layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

// The menu's layout, its background and the fonts of the captions.
e2e::FolderFiles MenuFiles() {
    return e2e::GameFolderFiles({"Setup/Layouts.zkl", "Setup/SsBG.pcx", "Fonts", "Data/English.str"});
}

bool HaveMenuLayout() {
    return fs::exists(fs::path(ORVANE_GAME_DIR) / "Setup" / "Layouts.zkl");
}

// A button's rectangle in the layout.
struct Box {
    int left, top, width, height;
    int CentreX() const { return left + width / 2; }
    int CentreY() const { return top + height / 2; }
};
constexpr Box kNewGame{382, 330, 260, 40}, kContinue{382, 382, 260, 40}, kLoad{382, 434, 260, 40},
    kRanking{382, 486, 260, 40}, kQuit{382, 538, 260, 40}, kReturn{382, 626, 260, 40}, kTitle{412, 715, 200, 35};

bool IsGold(uint32_t p) {
    const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 170 && g > 160 && b < 90 && r - g < 40;
}
bool IsWhite(uint32_t p) {
    return (p >> 16) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
}
bool IsOrange(uint32_t p) {
    const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 190 && g > 100 && g < 175 && b < 80 && r - g > 45;
}

int Count(const e2e::RunResult& run, const Box& box, bool (*test)(uint32_t)) {
    int count = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x)
            count += test(run.Pixel(x, y)) ? 1 : 0;
    return count;
}

std::string Click(int at, const Box& box) {
    const std::string where = std::to_string(box.CentreX()) + " " + std::to_string(box.CentreY());
    return std::to_string(at) + " move " + where + "\n" + std::to_string(at + 20) + " click left " + where + "\n";
}

TEST(OpeningMenu, TheLayoutPlacesTheButtonsWithTheirCaptionsOnTheConsole) {
    if (!HaveMenuLayout())
        GTEST_SKIP() << "the data set was built without the forge";
    const auto run = e2e::RunOrvane("", 40, {}, MenuFiles());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_FALSE(run.Logged("Unable to load sprite book"));
    EXPECT_FALSE(run.Logged("Unable to find sprite sizing graphic"));
    // Nothing of the menu is freed twice or not at all when the program ends.
    EXPECT_FALSE(run.Logged("MemMan"));
    EXPECT_FALSE(run.Logged("ASSERT ERROR"));
    ASSERT_EQ(run.shotWidth, 1024u);
    // Each shown button has a gold caption on its face; the return button is hidden without a game.
    for (const Box& box : {kNewGame, kContinue, kLoad, kRanking, kQuit})
        EXPECT_GT(Count(run, box, IsGold), 40) << "button at " << box.top;
    EXPECT_EQ(Count(run, kReturn, IsGold), 0);
    // The face differs from the console around it, and the console from the sky outside it.
    EXPECT_NE(run.Pixel(kNewGame.left + 4, kNewGame.CentreY()), run.Pixel(kNewGame.left - 10, kNewGame.CentreY()));
    EXPECT_NE(run.Pixel(kNewGame.left - 10, kNewGame.CentreY()), run.Pixel(300, kNewGame.CentreY()));
}

TEST(OpeningMenu, TheButtonUnderThePointerGlowsUntilThePointerReachesAnotherButton) {
    if (!HaveMenuLayout())
        GTEST_SKIP() << "the data set was built without the forge";
    const auto over =
        e2e::RunOrvane("300 move " + std::to_string(kLoad.CentreX()) + " " + std::to_string(kLoad.CentreY()) + "\n", 60,
                       {}, MenuFiles());
    ASSERT_EQ(over.exitCode, 0) << over.errorOutput;
    // The button under the pointer glows orange around its gold caption; the others do not glow.
    EXPECT_GT(Count(over, kLoad, IsOrange), 400);
    EXPECT_GT(Count(over, kLoad, IsGold), 40);
    EXPECT_GT(Count(over, kNewGame, IsGold), 40);
    EXPECT_EQ(Count(over, kNewGame, IsOrange), 0);
    // The menu repainted under the pointer keeps the title line at its foot.
    EXPECT_GT(Count(over, kTitle, IsWhite), 40);
    // The pointer that goes on to the next button leaves this one: its glow goes out.
    const auto next = e2e::RunOrvane(
        "300 move " + std::to_string(kLoad.CentreX()) + " " + std::to_string(kLoad.CentreY()) + "\n500 move " +
            std::to_string(kNewGame.CentreX()) + " " + std::to_string(kNewGame.CentreY()) + "\n",
        80, {}, MenuFiles());
    ASSERT_EQ(next.exitCode, 0) << next.errorOutput;
    EXPECT_EQ(Count(next, kLoad, IsOrange), 0);
    EXPECT_GT(Count(next, kLoad, IsGold), 40);
    EXPECT_GT(Count(next, kNewGame, IsOrange), 400);
}

TEST(OpeningMenu, TheLoadWindowComesAndGoesAndTheMenuStays) {
    if (!HaveMenuLayout())
        GTEST_SKIP() << "the data set was built without the forge";
    // Load opens the save window over the menu; Escape brings the menu back, twice over.
    const auto run = e2e::RunOrvane(Click(300, kLoad) + "500 key escape\n" + Click(700, kLoad) + "900 key escape\n",
                                    120, {}, MenuFiles());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_FALSE(run.Logged("The save and load window is not available yet."));
    EXPECT_TRUE(run.Logged("Creating save game window."));
    // Still on the menu at the end: the quit button's caption is there.
    EXPECT_GT(Count(run, kQuit, IsGold), 40);
}

TEST(OpeningMenu, QuitEndsTheProgramAtOnce) {
    if (!HaveMenuLayout())
        GTEST_SKIP() << "the data set was built without the forge";
    const auto run = e2e::RunOrvane(Click(200, kQuit) + "3000 user 0x400 9\n", 2000, {}, MenuFiles());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_TRUE(run.LoggedInOrder({"Posting WM_CLOSE message.", "WM_CLOSE message received.", "GameUninitialize end",
                                   "Main Shell terminating normally"}));
    // The program was gone long before its frame limit.
    EXPECT_FALSE(run.TraceHas({"0400 00000009"}));
    EXPECT_LT(run.Steps(), 100);
}

TEST(OpeningMenu, WithoutItsLayoutTheMenuIsLoggedAndShownWithoutControls) {
    const auto run = e2e::RunOrvane("300 click left 512 558\n", 60);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_TRUE(run.Logged("MWinEditFields::Create - Unable to load sprite book Ss"));
    // Nothing to click: the program runs to its frame limit and ends normally.
    EXPECT_GE(run.Steps(), 55);
    EXPECT_TRUE(run.Logged("GameUninitialize end"));
}

} // namespace
