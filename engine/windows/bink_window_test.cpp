/*
 * Plays a short generated movie through BinkWindow by calling its callbacks directly, with no
 * message loop. A virtual clock decides which frame is due, and the pixels are read back from an
 * ordinary 16-bit canvas. The movie's end is checked through the message queued in the test's own
 * shell.
 */
#include "engine/windows/bink_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "tests/support/temp_dir.h"

namespace {

// Points the global file root, clock, shell and pixel format at test objects. The destructor body
// undoes this before the members are destroyed, so no global is left pointing at a dead clock or
// shell.
class BinkWindowTest : public ::testing::Test {
protected:
    BinkWindowTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        platform::SetClock(&clock_);
        platform::SetShell(&shell_);
        SetupPixelFormat(0xF800, 0x07E0, 0x001F);
        // Four frames of a grey that brightens (never black), from FFmpeg's command-line tool.
        const std::string command = "ffmpeg -loglevel error -y -f lavfi -i 'nullsrc=s=40x30:r=10,geq=lum=56+40*N:"
                                    "cb=128:cr=128' -frames:v 4 -pix_fmt yuv420p -f yuv4mpegpipe '" +
                                    (dir_ / "Intro.y4m").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    ~BinkWindowTest() override {
        ResetPixelFormat();
        platform::SetShell(nullptr);
        platform::SetClock(nullptr);
        platform::GameFiles().SetRoot(previous_);
        platform::GameFiles().Forget();
    }

    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    platform::VirtualClock clock_;
    platform::Shell shell_;
};

TEST_F(BinkWindowTest, PaintsEachFrameOntoTheCanvasAndReportsTheEnd) {
    Canvas screen(64, 48, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    BinkWindow window(nullptr, 0, 7, 32, 24); // smaller than the movie: it is cut to the window
    window.SetCanvas(&screen);
    window.SetPosition(8, 4);
    window.SetDrawStyle(0);
    ASSERT_EQ(window.Open("Intro.y4m", 10, 0, 0), 0);
    EXPECT_EQ(window.QueryID(), 7);
    uint32_t last = 0;
    for (int frame = 0; frame < 4; ++frame) {
        BinkWindow::PaintCallback(&window);
        const uint32_t pixel = screen.QueryPixel(8, 4);
        EXPECT_GT(pixel, last) << frame;
        last = pixel;
        EXPECT_EQ(screen.QueryPixel(8 + 31, 4 + 23), pixel);
        EXPECT_EQ(screen.QueryPixel(8 + 32, 4), 0u); // outside the window
        EXPECT_EQ(screen.QueryPixel(7, 4), 0u);
        // One frame at 10 frames per second lasts 100 ms. The four paints fall at 0, 100, 200 and
        // 300 ms, and the paint after the loop at 400 ms, past the last frame.
        clock_.AdvanceMilliseconds(100);
    }
    BinkWindow::PaintCallback(&window);
    EXPECT_EQ(screen.QueryPixel(8, 4), 0u); // cleared to black
    ASSERT_TRUE(shell_.Peek());
    platform::InputEvent event = shell_.Get();
    EXPECT_EQ(event.kind, platform::InputKind::User);
    EXPECT_EQ(event.message, VideoWindow::kMovieEndMessage);
    // A key closes it.
    EXPECT_EQ(BinkWindow::KeyCallback(&window, static_cast<uint32_t>(kEventKeyDown) << 16, 0x41, 0), 1);
    EXPECT_EQ(window.IsOpen(), 0);
}

} // namespace
