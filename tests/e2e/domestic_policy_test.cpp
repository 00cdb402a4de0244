// The domestic policy hub in the running game: the Domestic button opens it on the economics page,
// the tax button there changes the player's tax rate, and the other pages open from their buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

std::string NewGame() {
    std::string s;
    s += Click(300, 512, 350);
    s += Click(700, 894, 727);
    // The race setup takes its Start only once the loader is done: pressed until then (the spot
    // lies between the game screen's buttons, so a press after the start does nothing).
    for (int at = 2500; at <= 6500; at += 1000)
        s += Click(at, 894, 727);
    return s;
}

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    return files;
}

// With ORVANE_E2E_SHOTS set, the last picture goes there as a PPM, to be looked at by eye.
void SaveShot(const e2e::RunResult& run, const char* name) {
    const char* folder = std::getenv("ORVANE_E2E_SHOTS");
    if (!folder || run.shot.empty())
        return;
    std::ofstream out(fs::path(folder) / (std::string(name) + ".ppm"), std::ios::binary);
    out << "P6\n" << run.shotWidth << " " << run.shotHeight << "\n255\n";
    for (uint32_t pixel : run.shot) {
        const char rgb[3] = {char((pixel >> 16) & 0xFF), char((pixel >> 8) & 0xFF), char(pixel & 0xFF)};
        out.write(rgb, 3);
    }
}

// The hub fills the action area below the game screen's button bar; its pages sit at (210, 44)
// of it, and the economics page's tax button at (474, 52) of the page.
constexpr int kHubX = 0, kHubY = 40, kPageX = kHubX + 210, kPageY = kHubY + 44;
constexpr int kDomesticX = 284 + 44, kDomesticY = 5 + 15;

TEST(DomesticPolicy, TheDomesticButtonOpensTheHubAndTheTaxButtonRaisesThePlayersTaxRate) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script = NewGame();
    script += Click(9000, kDomesticX, kDomesticY);
    for (int i = 0; i < 3; ++i)
        script += Click(10000 + i * 600, kPageX + 474 + 13, kPageY + 52 + 10);
    const auto run = e2e::RunOrvane(script, 1200, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    SaveShot(run, "domestic_economics");
    if (std::getenv("ORVANE_E2E_SHOTS"))
        for (const std::string& line : run.log)
            std::printf("%s\n", line.c_str());
    EXPECT_FALSE(run.Logged("Screen - Unable to find sprite sizing graphic"));
    EXPECT_FALSE(run.Logged("names two controls"));
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder({"The game screen shows the game.", "Domestic economics: tax 33%",
                                   "Domestic economics: tax 34%", "Domestic economics: tax 35%",
                                   "Domestic economics: tax 36%"},
                                  &missing))
        << missing;
    // The hub's background, not the sector map's space, fills the action area's corner.
    ASSERT_FALSE(run.shot.empty());
    EXPECT_NE(run.Pixel(kHubX + 5, kHubY + 520), 0u);
}

// The pages open from the hub's buttons: (x, y) of each button in the hub.
TEST(DomesticPolicy, ThePageButtonsOpenTheirPages) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const struct {
        const char* name;
        int x, y;
    } pages[] = {{"domestic_statistics", 430 + 50, 516 + 17}, {"domestic_governors", 220 + 50, 516 + 17}};
    for (const auto& page : pages) {
        std::string script = NewGame();
        script += Click(9000, kDomesticX, kDomesticY);
        script += Click(10000, kHubX + page.x, kHubY + page.y);
        const auto run = e2e::RunOrvane(script, 1150, {}, Files());
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
        SaveShot(run, page.name);
        EXPECT_TRUE(run.Logged("The game screen shows the game.")) << page.name;
        EXPECT_FALSE(run.Logged("String Not Found.  Book:Domestic")) << page.name;
    }
}

} // namespace
