// The foreign policy screen in the running game: the game screen's Foreign button opens it over
// the action area with its pages, and its page buttons switch them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

bool HaveData() {
    return fs::exists(fs::path(ORVANE_GAME_DIR) / "Setup" / "Layouts.zkl") &&
           fs::exists(fs::path(ORVANE_GAME_DIR) / "Gfx" / "Layouts.zkl");
}

std::string Click(int at, int x, int y) {
    const std::string where = std::to_string(x) + " " + std::to_string(y);
    return std::to_string(at) + " move " + where + "\n" + std::to_string(at + 20) + " click left " + where + "\n";
}

std::string NewGame() {
    return Click(300, 512, 350) + Click(800, 894, 727) + Click(1400, 894, 727);
}

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "gfx", "Gfx"});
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

TEST(ForeignPolicy, TheForeignButtonOpensTheScreenWithItsPages) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const std::string script = NewGame() + Click(3500, kForeignX, kForeignY);
    const auto run = e2e::RunOrvane(script, 1450, {}, Files());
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
    const auto run = e2e::RunOrvane(script, 1450, {}, Files());
    KeepShot(run, "foreign_treaties");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_FALSE(run.Logged("Foreign Treaties Screen - Unable to find sprite sizing graphic"));
    // The player's logo stands at the top corner of the web: its ring (in the player's light
    // colour) lies 12 pixels right of the logo's centre, which is 30 pixels below the page's top,
    // 234 from its left (the page starts at 240, 82 on the screen).
    const uint32_t ring = run.Pixel(240 + 234 + 12, 82 + 30);
    EXPECT_GT(ring & 0xFF, 0x80u) << std::hex << ring;
}

} // namespace
