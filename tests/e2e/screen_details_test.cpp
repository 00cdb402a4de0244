// Details of the game's screens a player sees in a new game, each once wrong: the first colony's
// notice showed its bare key; the research window's titles were blank, the technology's picture
// lay under the lists of what it unlocks instead of in its frame, and the archive's list covered
// its sort buttons; the selected ship's yellow slot face was drawn far from its slot, over the
// action area; and the top bar's tool tips covered the buttons they describe. The shots are kept
// as PNG files in "screen_details_shots"; checked by eye once: the notice's sentence, the research
// page with its titles and its field badge beside the current technology, the archive with
// Spaceflight under the sort buttons, the Research button's tip under the button.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "orvane_run.h"
#include "new_game_steps.h"
#include "player_script.h"
#include "whole_game_script.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

struct Box {
    uint32_t x0, y0, x1, y1;
};

long Count(const e2e::Picture& picture, Box box, const std::function<bool(int, int, int)>& test) {
    long count = 0;
    for (uint32_t y = box.y0; y < box.y1; ++y)
        for (uint32_t x = box.x0; x < box.x1; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            count += test(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)) ? 1 : 0;
        }
    return count;
}

bool Yellow(int r, int g, int b) {
    return r > 120 && g > 120 && b < 70;
}
bool Text(int r, int g, int b) {
    return r + g + b > 260;
}
bool White(int r, int g, int b) {
    return r == 255 && g == 255 && b == 255;
}

constexpr int kFindX = 827, kFindY = 734, kResearchX = 512, kResearchY = 20, kArchivesX = 89, kArchivesY = 572;

e2e::PlayerScript Script() {
    e2e::PlayerScript s = e2e::StartNewGame();
    // The colony ship to the home star, Mars founded from the star-system window.
    s.RightClick(380, 320, 500);
    s.Wait("Star system: a colony ship waits at Sol for its planet.");
    s.Click(890, 205, 600);
    s.Wait("Star system: a colony is founded on Mars.");
    s.Shot("01_first_colony", 1500);
    s.Click(850, 660, 300);
    s.Wait("Planet screen: the colony on Mars.");
    // Back on the map a ship is selected for the stacked-ship strip; then the research window and
    // its archive.
    s.Click(52, 20, 600);
    s.Click(kFindX, kFindY, 600);
    s.Wait("Game screen: Find shows");
    s.Click(kResearchX, kResearchY, 600);
    s.Shot("02_research", 600);
    s.Click(kArchivesX, kArchivesY, 300);
    s.Shot("03_archives", 600);
    // The pointer rests on the Research button until its tip shows.
    s.Move(kResearchX - 10, kResearchY, 300);
    s.Move(kResearchX, kResearchY, 40);
    s.Shot("04_tip", 2200);
    s.Append(e2e::QuitThroughTheMenu());
    return s;
}

TEST(ScreenDetails, TheNoticeTheResearchWindowTheShipStripAndTheTopBarsTipsShowRight) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const e2e::PlayerScript script = Script();
    const auto run =
        e2e::RunOrvane(script.HeadlessScript(), 2500, {}, e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}));
    fs::create_directories("screen_details_shots");
    for (const e2e::Picture& picture : run.pictures)
        e2e::WritePng(picture, "screen_details_shots/" + picture.name + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput;
    const e2e::Picture* notice = run.FindPicture("01_first_colony");
    const e2e::Picture* research = run.FindPicture("02_research");
    const e2e::Picture* archives = run.FindPicture("03_archives");
    const e2e::Picture* tip = run.FindPicture("04_tip");
    ASSERT_TRUE(notice && research && archives && tip);

    // The notice's box holds sentences over three lines, not one word on the first.
    EXPECT_GT(Count(*notice, {482, 196, 932, 260}, Text), 300) << "the notice shows no text under its first line";

    // The research page: the titles over the current technology and its overview, the field's
    // badge (a gold ring) in its frame left of the months, and nothing of it under the lists.
    EXPECT_GT(Count(*research, {20, 90, 280, 112}, Text), 40) << "no \"Now researching\"";
    EXPECT_GT(Count(*research, {290, 90, 750, 112}, Text), 40) << "no \"Overview\"";
    EXPECT_GT(Count(*research, {20, 140, 80, 236}, Yellow), 40) << "the badge is not in its frame";
    EXPECT_EQ(Count(*research, {441, 366, 450, 440}, Yellow), 0) << "the badge lies under the unlock lists";
    // The topic list's rows and the Tree button's label are there, uncovered.
    EXPECT_GT(Count(*research, {24, 270, 246, 430}, Text), 200);
    EXPECT_GT(Count(*research, {175, 556, 305, 588}, Text), 30);
    // The selected ship's yellow face is on its slot of the strip, not over the action area.
    EXPECT_EQ(Count(*research, {660, 312, 692, 344}, Yellow), 0) << "the slot face is drawn over the action area";
    EXPECT_GT(Count(*research, {770, 276, 798, 304}, Yellow), 40) << "the selected ship's slot has no face";

    // The archive's list starts under its sort buttons: the first known technology's row.
    EXPECT_GT(Count(*archives, {24, 270, 246, 290}, Text), 20) << "the known list is not under the sort buttons";

    // The Research button's tip stands under the button; the button itself stays uncovered.
    EXPECT_GT(Count(*tip, {512, 40, 600, 60}, White), 300) << "no tip under the button";
    EXPECT_LT(Count(*tip, {472, 8, 550, 32}, White), 20) << "the tip covers the button";
}

} // namespace
