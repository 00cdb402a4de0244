// The foreign policy screen in the running game: the game screen's Foreign button opens it over
// the action area with its pages, and its page buttons switch them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "orvane_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

std::string NewGame() {
    return Click(300, 512, 350) + Click(800, 894, 727) + Click(1400, 894, 727);
}

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    return files;
}

// With ORVANE_E2E_SHOTS set, the last picture goes there as a PPM for a look by eye.
void KeepShot(const e2e::RunResult& run, const char* name) {
    const char* folder = std::getenv("ORVANE_E2E_SHOTS");
    if (!folder || run.shot.empty())
        return;
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fprintf(out, "P6\n%u %u\n255\n", run.shotWidth, run.shotHeight);
        for (uint32_t p : run.shot) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, out);
        }
        std::fclose(out);
    }
}

// The Foreign button of the toolbar, and the page area's buttons, in screen pixels (the action
// area starts 40 pixels down).
constexpr int kForeignX = 376 + 44, kForeignY = 5 + 15;
constexpr int kTreatiesX = 412 + 42, kPagesY = 40 + 8 + 14;
constexpr int kSpeakX = 119, kSpeakY = 462;

// Pixels brighter than the screens' dark blues in a rectangle of the last picture.
int BrightPixels(const e2e::RunResult& run, uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    int n = 0;
    for (uint32_t j = y; j < y + h; ++j)
        for (uint32_t i = x; i < x + w; ++i) {
            const uint32_t p = run.Pixel(i, j);
            n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 0x180 ? 1 : 0;
        }
    return n;
}

TEST(ForeignPolicy, TheForeignButtonOpensTheScreenWithItsPages) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const std::string script = NewGame() + Click(3500, kForeignX, kForeignY);
    const auto run = e2e::RunOrvane(script, 650, {}, Files());
    KeepShot(run, "foreign_relations");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder(
        {"New game:", "The game screen shows the game.", "Setting Race Order", "Setting Race Order Completed"},
        &missing))
        << missing;
    EXPECT_FALSE(run.Logged("Unable to find sprite sizing graphic"));
    EXPECT_FALSE(run.Logged("twice"));
}

TEST(ForeignPolicy, TheTreatiesButtonShowsTheTreatyWeb) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const std::string script = NewGame() + Click(3500, kForeignX, kForeignY) + Click(4200, kTreatiesX, kPagesY);
    const auto run = e2e::RunOrvane(script, 650, {}, Files());
    KeepShot(run, "foreign_treaties");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_FALSE(run.Logged("Foreign Treaties Screen - Unable to find sprite sizing graphic"));
    // The player's logo stands at the top corner of the web: its ring (in the player's light
    // colour) lies 12 pixels right of the logo's centre, which is 30 pixels below the page's top,
    // 234 from its left (the page starts at 240, 82 on the screen).
    const uint32_t ring = run.Pixel(240 + 234 + 12, 82 + 30);
    EXPECT_GT(ring & 0xFF, 0x80u) << std::hex << ring;
}

// A game the galaxy tool played for 15 turns with the player on automatic, by which time the
// player has met the Selvarin Concord (in turn 5, his survey ship out exploring) but not yet learnt
// the Universal Translator (about turn 23), with the summary the load window lists.
e2e::FolderFiles PlayedGame(const std::string& extra = "") {
    testing_support::TempDir dir;
    for (const auto& [path, contents] : e2e::GameFolderFiles({"Data"}))
        dir.Write(path, contents);
    if (e2e::RunGalaxyTool("new --size 4 --seed 7 --turns 15 " + extra + " --save Met --game '" + dir.Path().string() +
                           "'")
            .exitCode != 0)
        return {};
    e2e::FolderFiles files = Files();
    for (const auto& entry : fs::directory_iterator(dir / "Data/SaveGames/Met"))
        files.emplace_back("Data/SaveGames/Met/" + entry.path().filename().string(),
                           dir.Read("Data/SaveGames/Met/" + entry.path().filename().string()));
    files.emplace_back("Data/SaveGames/Met.sav", "Met\nTime: 1-1-2300 0:0:0\n");
    return files;
}

// The opening menu's Load button, the load window's first row and its Load button.
std::string LoadGame() {
    return Click(300, 512, 454) + Click(700, 400, 158) + Click(900, 312, 630);
}

TEST(ForeignPolicy, TheEmpiresThePlayerHasMetAreListedAndSpeakAsksTheModel) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const e2e::FolderFiles files = PlayedGame();
    ASSERT_FALSE(files.empty()) << "the galaxy tool made no game";
    const std::string script = LoadGame() + Click(2500, kForeignX, kForeignY) + Click(3100, kSpeakX, kSpeakY);
    const auto run = e2e::RunOrvane(script, 450, {}, files);
    KeepShot(run, "foreign_speak");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(
        run.LoggedInOrder({"Loaded the save \"Met\"", "Setting Race Order", "Setting Race Order Completed"}, &missing))
        << missing;
    // The first row names its empire in the empire's colour (the message leaves it uncovered).
    EXPECT_GT(BrightPixels(run, 320, 108, 200, 18), 40) << "the first row's name";
    // The player has no translator yet: the model answers with its message, whose orange text
    // stands in the dialog over the middle of the screen.
    int orange = 0;
    for (uint32_t y = 262; y < 330; ++y)
        for (uint32_t x = 440; x < 720; ++x) {
            const uint32_t p = run.Pixel(x, y);
            orange += (p >> 16) > 0x80 && ((p >> 8) & 0xFF) > 0x40 && ((p >> 8) & 0xFF) < 0xA0 && (p & 0xFF) < 0x40;
        }
    EXPECT_GT(orange, 1000) << "without the message the area holds under a hundred";
}

// The United Planets button of the page row.
constexpr int kUnitedPlanetsX = 584 + 42;

TEST(ForeignPolicy, TheUnitedPlanetsPageListsTheLawInForce) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    // The galaxy tool puts the dues law (5 percent) in force before it saves the game.
    const e2e::FolderFiles files = PlayedGame("--law 3:5");
    ASSERT_FALSE(files.empty()) << "the galaxy tool made no game";
    const std::string script = LoadGame() + Click(2500, kForeignX, kForeignY) + Click(3100, kUnitedPlanetsX, kPagesY);
    const auto run = e2e::RunOrvane(script, 450, {}, files);
    KeepShot(run, "foreign_united_planets");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_FALSE(run.Logged("Foreign UP Screen - Unable to find sprite sizing graphic"));
    EXPECT_FALSE(run.Logged("twice"));
    // The laws box (8, 232 on the page, which starts at 240, 82) holds the law's line in orange;
    // with no law in force it holds no text at all.
    int orange = 0;
    for (uint32_t y = 82 + 232; y < 82 + 232 + 148; ++y)
        for (uint32_t x = 240 + 8; x < 240 + 8 + 420; ++x) {
            const uint32_t p = run.Pixel(x, y);
            orange += (p >> 16) > 0x80 && ((p >> 8) & 0xFF) > 0x40 && ((p >> 8) & 0xFF) < 0xB0 && (p & 0xFF) < 0x50;
        }
    EXPECT_GT(orange, 150) << "the law's line";
}

} // namespace
