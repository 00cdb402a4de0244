/*
 * Runs the whole game headless on a virtual clock and judges the title star by the colour of
 * single pixels in the last picture shown. TwoFrameStar builds a sprite book in memory, a test
 * stores it as a model library in a temporary folder, and RunGame starts the game with that folder
 * as its file root and hands back the picture and a log result. RunGame installs its own
 * process-wide clock, shell and display and takes them out again, so that runs can follow one
 * another within a test.
 */
#include "game/shell/title_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/book_tag.h"
#include "engine/core/library.h"
#include "engine/shell/shell.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/front_windows.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_shell.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace sprite_format;

// A star of two frames for "Gfx\Title.mdl": a white bar lying (slot 0) and standing (slot 1),
// each 21 pixels long, centred on its hot spot; "Star_Spin_A1F5" at slot 0, "End" at slot 2.
std::vector<uint8_t> TwoFrameStar() {
    sprite_builder::BookSource source;
    source.format = kType16Uncompressed;
    source.flags = kBook16Bit;
    // Slot 2 gets a third picture, lying like slot 0, so that the "End" tag has a sprite under it.
    for (int frame = 0; frame < 3; ++frame) {
        const bool lying = frame != 1;
        sprite_builder::Picture bar(lying ? 21 : 1, lying ? 1 : 21);
        // With the hot spot at 10 of 21 pixels the bar reaches 10 pixels to either side of it, so
        // a probe 9 pixels from the centre still hits it.
        bar.hotX = lying ? 10 : 0;
        bar.hotY = lying ? 0 : 10;
        for (auto& p : bar.pixels)
            p = {sprite_builder::Cell::kOpaque, PixelFormat16::Rgb565().DisplayToFile(0xFFDF), 0, 0};
        source.sprites.push_back(sprite_builder::EncodeSprite(bar, kType16Uncompressed, kBook16Bit));
    }
    BookTag* tags = nullptr;
    BookTag::SetTag(&tags, "Star_Spin_A1F5", 0);
    BookTag::SetTag(&tags, "End", 2);
    uint8_t* block = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(BookTag::ListToBlock(tags, &block, &size), 0);
    source.tags.assign(block, block + size);
    BookTag::ReleaseBlock(&block);
    tags->DeleteList();
    return sprite_builder::BuildBlock(source);
}

struct GameRun {
    std::vector<uint32_t> frame;
    bool logged = false;
};

// Runs the game in `folder` for `milliseconds` of its clock and keeps the last picture shown.
GameRun RunGame(const std::filesystem::path& folder, int milliseconds) {
    const std::filesystem::path previous = platform::GameFiles().Root();
    platform::GameFiles().SetRoot(folder);
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock);
    platform::HeadlessDisplay display;
    platform::SetClock(&clock);
    platform::SetShell(&shell);
    SetShellDisplay(&display);
    InstallGameShellHooks();
    testing_support::ScopedLog log;
    std::string error;
    // The script's one line closes the game at the given clock time, "1100 close" for 1100; this
    // is what lets WinMain return.
    EXPECT_TRUE(shell.LoadScript(std::to_string(milliseconds) + " close\n", &error)) << error;
    EXPECT_EQ(WinMain("", 1), 0);
    // The picture and the log result are taken before the clean-up below detaches the display and
    // resets the shell.
    GameRun run{display.QueryFrame(), log.Contains("Title model: no model Star")};
    SetShellGameHooks(ShellGameHooks{});
    // The display, shell and clock are locals of this function, so the global pointers to them
    // must be cleared before it returns.
    SetShellDisplay(nullptr);
    platform::SetShell(nullptr);
    platform::SetClock(nullptr);
    ResetGameShellState();
    ResetShellForTests();
    platform::GameFiles().SetRoot(previous);
    return run;
}

TEST(TitleModel, TheStarTurnsOnTheScreenWithoutLeavingItsOldFrames) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Gfx");
    {
        const std::filesystem::path previous = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir.Path());
        const std::vector<uint8_t> book = TwoFrameStar();
        Library writer;
        uint32_t stored = 0;
        ASSERT_EQ(writer.AddLibrary("Gfx\\Title.mdl", "Star", SpriteManager::kBlockType, book.data(),
                                    uint32_t(book.size()), &stored, Library::kCreate),
                  0);
        platform::GameFiles().SetRoot(previous);
    }
    // The star's centre: a quarter of the way down, in the middle.
    const int cx = 512, cy = 192;
    auto white = [](const GameRun& run, int x, int y) {
        return (run.frame[size_t(y) * 1024 + x] & 0xFFFFFF) == 0xFFFFFF;
    };
    // The four times lie 200 ms apart, the length of one frame, so neighbouring runs end on
    // different frames wherever the animation began, and both counts must rise.
    int lying = 0, standing = 0;
    // At 5 frames a second the bar lies for 200 ms and stands for the next 200.
    for (int ms : {1100, 1300, 1500, 1700}) {
        SCOPED_TRACE(ms);
        const GameRun run = RunGame(dir.Path(), ms);
        ASSERT_EQ(run.frame.size(), 1024u * 768u);
        EXPECT_FALSE(run.logged);
        // The bars cross at their hot spots, so the centre is white in either frame.
        EXPECT_TRUE(white(run, cx, cy));
        // A lying bar gives across alone, a standing one up alone; an old frame left on the screen
        // would make both true.
        const bool across = white(run, cx - 9, cy), up = white(run, cx, cy - 9);
        EXPECT_NE(across, up); // one frame, never both
        lying += across;
        standing += up;
    }
    EXPECT_GT(lying, 0);
    EXPECT_GT(standing, 0);
}

// Writes the two-frame star into the folder's "Gfx\Title.mdl".
void WriteStar(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "Gfx");
    const std::filesystem::path previous = platform::GameFiles().Root();
    platform::GameFiles().SetRoot(folder);
    const std::vector<uint8_t> book = TwoFrameStar();
    Library writer;
    uint32_t stored = 0;
    ASSERT_EQ(writer.AddLibrary("Gfx\\Title.mdl", "Star", SpriteManager::kBlockType, book.data(),
                                uint32_t(book.size()), &stored, Library::kCreate),
              0);
    platform::GameFiles().SetRoot(previous);
}

TEST(TitleModel, AScreenShownOverTheStartHasTheStarOutOfItsWay) {
    testing_support::TempDir dir;
    WriteStar(dir.Path());
    // A window stands in front of the start (as the player setup and the ability points window do).
    MWin setupShown;
    // The enrolled window is a local: it is withdrawn at the end of the test, before it is
    // destroyed.
    FrontWindows::Enrol(&setupShown);
    setupShown.Show();
    const int cx = 512, cy = 192;
    for (int ms : {1100, 1300}) {
        SCOPED_TRACE(ms);
        const GameRun run = RunGame(dir.Path(), ms);
        ASSERT_EQ(run.frame.size(), 1024u * 768u);
        // The centre would be white in either frame of the star, the point 9 pixels to its right
        // in the lying one.
        for (int d : {0, 9})
            EXPECT_NE(run.frame[size_t(cy) * 1024 + cx + d] & 0xFFFFFF, 0xFFFFFFu);
    }
    FrontWindows::Withdraw(&setupShown);
}

TEST(TitleModel, WithoutTheModelNothingIsShownAndTheGameGoesOn) {
    testing_support::TempDir dir;
    // The folder is left empty, so there is no star to find; RunGame still expects WinMain to
    // return 0.
    const GameRun run = RunGame(dir.Path(), 300);
    EXPECT_TRUE(run.logged);
    ASSERT_EQ(run.frame.size(), 1024u * 768u);
    EXPECT_NE(run.frame[192 * 1024 + 512] & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
