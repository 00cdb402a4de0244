// The game's start on the headless backend: the start-up in its order, the intro movie and the
// opening menu, the preferences file and the drawing of changes only.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "orvane_run.h"

namespace {

using e2e::RunOrvane;

// An uncompressed movie of one colour (Y, Cb, Cr), 64 by 48 pixels at 30 frames a second.
std::string SolidMovie(int frames, unsigned char y, unsigned char cb, unsigned char cr) {
    std::string movie = "YUV4MPEG2 W64 H48 F30:1 Ip A1:1 C420jpeg\n";
    for (int i = 0; i < frames; ++i) {
        movie += "FRAME\n";
        movie.append(64 * 48, static_cast<char>(y));
        movie.append(32 * 24, static_cast<char>(cb));
        movie.append(32 * 24, static_cast<char>(cr));
    }
    return movie;
}

std::string RedMovie(int frames) {
    return SolidMovie(frames, 76, 85, 255);
}

bool IsRed(uint32_t pixel) {
    return (pixel >> 16) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60;
}

// The menu's deck: a dark navy, blue above red and green.
bool IsNavy(uint32_t pixel) {
    const uint32_t r = pixel >> 16, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return b > r && b > g && b < 60 && r < 30;
}

// A 1024 by 768 PCX picture of one colour, run-coded, with its palette: index 1 is (r, g, b).
std::string SolidPcx(unsigned char r, unsigned char g, unsigned char b) {
    std::string file(128, '\0');
    const unsigned char header[] = {10, 5, 1, 8, 0, 0, 0, 0, 0xFF, 3, 0xFF, 2};
    file.replace(0, sizeof header, reinterpret_cast<const char*>(header), sizeof header);
    file[65] = 1;
    file[66] = 0; // 1024 bytes a row
    file[67] = 4;
    for (int y = 0; y < 768; ++y)
        for (int left = 1024; left > 0; left -= 63) {
            file += static_cast<char>(0xC0 | (left < 63 ? left : 63));
            file += '\1';
        }
    file += '\x0C';
    std::string palette(768, '\0');
    palette[3] = static_cast<char>(r);
    palette[4] = static_cast<char>(g);
    palette[5] = static_cast<char>(b);
    return file + palette;
}

// The centre of the menu's quit button in its layout.
constexpr int kQuitX = 512, kQuitY = 558;

const std::vector<std::string> kStartUp = {"***** Initializing Game *****",
                                           "Timer Frequency is",
                                           "Initializing sound card.",
                                           "Game Initialization completed.",
                                           "Creating cutscene window.",
                                           "Creating soundtrack handler.",
                                           "Creating movie handler.",
                                           "Initialize Game Options.",
                                           "Create setup screens.",
                                           "Creating opening menu.",
                                           "Initialize Tilemaps",
                                           "Set mouse.",
                                           "Set update timer.",
                                           "Begin playing intro movie.",
                                           "GameUninitialize start",
                                           "GameUninitialize end"};

TEST(GameStart, TheStartUpLogsItsStepsInOrderAndTheMissingIntroLeadsToTheMenu) {
    const auto run = RunOrvane("", 30);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder(kStartUp, &missing)) << missing;
    EXPECT_TRUE(run.Logged("Unable to open movie movies//PX_Intro.bik"));
    // Without threaded loading nothing is scanned until the first game.
    EXPECT_FALSE(run.Logged("Scanning sprites."));
    ASSERT_EQ(run.shotWidth, 1024u);
    EXPECT_TRUE(IsNavy(run.Pixel(10, 10))) << std::hex << run.Pixel(10, 10);
    EXPECT_TRUE(run.Logged("Opening menu: no background picture Setup\\SsBG.pcx, the menu is filled plain."));
    // Nothing asked for the file, so nothing wrote it.
    EXPECT_EQ(run.preferences, "");
}

TEST(GameStart, WithThreadedLoadingTheIntroStartsEarlyAndTheLoaderScansBesideIt) {
    const auto run = RunOrvane("", 30, {}, {{"Data/Prefs.ini", "[GameOptions]\nThreadedInitialLoading=1\n"}});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder({"Create setup screens.", "Creating opening menu.", "Begin playing intro movie.",
                                   "Initialize Tilemaps", "Set update timer."},
                                  &missing))
        << missing;
    // The loader runs below normal priority: on a busy machine it may not be done when the run ends.
    EXPECT_TRUE(run.Logged("Scanning sprites."));
    EXPECT_TRUE(run.Logged("GameUninitialize end"));
}

TEST(GameStart, TheQuickStartKeyWaitsForTheLoaderAndMakesTheScreensOnce) {
    const e2e::FolderFiles threaded = {{"Data/Prefs.ini", "[GameOptions]\nThreadedInitialLoading=1\n"}};
    const std::string quickStart = "200 keydown ctrl\n200 key n\n200 keyup ctrl\n";
    for (const auto& files : {threaded, e2e::FolderFiles{}}) {
        const auto run = RunOrvane(quickStart + "400 keydown ctrl\n400 key n\n400 keyup ctrl\n", 60, {}, files);
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
        std::string missing;
        EXPECT_TRUE(
            run.LoggedInOrder({"Set update timer.", "Scanning sprites.", "Scanning Models.", "Scanning bitmaps.",
                               "Initializing Galaxy.", "Begin creating other screens.", "GameUninitialize start",
                               "Killing Galaxy", "Killing Galaxy: Completed", "GameUninitialize end"},
                              &missing))
            << missing;
        size_t galaxies = 0;
        for (const std::string& line : run.log)
            galaxies += line.find("Initializing Galaxy.") != std::string::npos;
        EXPECT_EQ(galaxies, 1u);
    }
}

TEST(GameStart, ADamagedPreferencesFileGivesTheDefaults) {
    const std::string damaged("[GameOptions]\nThreadedInitialLoading=1\n\0\0\x7f garbage", 48);
    const auto run = RunOrvane("", 30, {}, {{"Data/Prefs.ini", damaged}});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder(kStartUp, &missing)) << missing;
    EXPECT_FALSE(run.Logged("Scanning sprites."));
    // The file stays as it was until the options are saved.
    EXPECT_EQ(run.preferences, damaged);
}

TEST(GameStart, TheIntroPlaysAndEscapeGoesToTheMenu) {
    const e2e::FolderFiles intro = {{"movies/PX_Intro.bik", RedMovie(90)}};
    const auto playing = RunOrvane("", 100, {}, intro);
    ASSERT_EQ(playing.exitCode, 0) << playing.errorOutput;
    // The movie plays full screen at the movie size, centred in it.
    ASSERT_EQ(playing.shotWidth, 640u);
    ASSERT_EQ(playing.shotHeight, 480u);
    EXPECT_TRUE(IsRed(playing.Pixel(320, 240))) << std::hex << playing.Pixel(320, 240);

    const auto skipped = RunOrvane("300 key escape\n", 100, {}, intro);
    ASSERT_EQ(skipped.exitCode, 0) << skipped.errorOutput;
    ASSERT_EQ(skipped.shotWidth, 1024u);
    EXPECT_TRUE(IsNavy(skipped.Pixel(10, 10))) << std::hex << skipped.Pixel(10, 10);
    EXPECT_FALSE(skipped.Logged("Unable to open movie"));
}

TEST(GameStart, TheIntroEndsOnItsOwnInTheMenu) {
    const auto run = RunOrvane("", 100, {}, {{"movies/PX_Intro.bik", RedMovie(6)}});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(run.shotWidth, 1024u);
    EXPECT_TRUE(IsNavy(run.Pixel(10, 10))) << std::hex << run.Pixel(10, 10);
}

TEST(GameStart, TheMenuIsDrawnOverItsBackgroundPicture) {
    const auto run = RunOrvane("", 30, {}, {{"Setup/SsBG.pcx", SolidPcx(248, 128, 0)}});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(run.shotWidth, 1024u);
    EXPECT_FALSE(run.Logged("Opening menu: no background picture"));
    // Orange through the 16-bit screen, in both corners outside the console.
    for (const auto& [x, y] : {std::pair{10u, 10u}, std::pair{1013u, 757u}}) {
        const uint32_t pixel = run.Pixel(x, y);
        EXPECT_GE(pixel >> 16, 240u) << std::hex << pixel;
        EXPECT_NEAR(double((pixel >> 8) & 0xFF), 128, 8) << std::hex << pixel;
        EXPECT_LT(pixel & 0xFF, 8u) << std::hex << pixel;
    }
    // A picture that is not a PCX is logged and the menu is filled plain.
    const auto broken = RunOrvane("", 30, {}, {{"Setup/SsBG.pcx", "not a picture"}});
    ASSERT_EQ(broken.exitCode, 0) << broken.errorOutput;
    EXPECT_TRUE(broken.Logged("Opening menu: no background picture Setup\\SsBG.pcx, the menu is filled plain."));
    EXPECT_TRUE(IsNavy(broken.Pixel(10, 10))) << std::hex << broken.Pixel(10, 10);
}

TEST(GameStart, AFrameWithNothingChangedDrawsNothing) {
    const auto shorter = RunOrvane("", 100);
    const auto longer = RunOrvane("", 300);
    ASSERT_EQ(shorter.exitCode, 0) << shorter.errorOutput;
    ASSERT_EQ(longer.exitCode, 0) << longer.errorOutput;
    ASSERT_GT(shorter.Pictures(), 0);
    EXPECT_GT(longer.Steps(), shorter.Steps());
    EXPECT_EQ(longer.Pictures(), shorter.Pictures());
    // The pointer over a button lights it up: that is a change, and it is drawn.
    const auto hover = RunOrvane("1500 move " + std::to_string(kQuitX) + " " + std::to_string(kQuitY) + "\n", 300, {},
                                 e2e::GameFolderFiles({"Setup/Layouts.zkl"}));
    EXPECT_GT(hover.Pictures(), longer.Pictures());
}

} // namespace
