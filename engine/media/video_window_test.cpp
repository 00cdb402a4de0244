/*
 * Plays small generated movies through a VideoWindow and checks the pixels, return values, log
 * text and posted messages it produces. The fixture swaps the global file root, clock and shell
 * for its own, so frame timing moves only when a test advances the virtual clock and end messages
 * can be counted from a private queue. A typical test makes a movie, opens it, alternates Paint
 * with clock steps of up to 100 ms, and compares one pixel with the grey computed for the expected
 * frame. Generating the movies needs an ffmpeg program that the command shell can find.
 */
#include "engine/media/video_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

class VideoWindowTest : public ::testing::Test {
protected:
    // previous_ is initialised from the current root before the body replaces it, so the
    // destructor can put the old root back.
    VideoWindowTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        platform::SetClock(&clock_);
        platform::SetShell(&shell_);
    }
    ~VideoWindowTest() override {
        // The globals are detached here, while clock_ and shell_ still exist, because members are
        // destroyed only after the destructor body has run.
        platform::SetShell(nullptr);
        platform::SetClock(nullptr);
        platform::GameFiles().SetRoot(previous_);
        platform::GameFiles().Forget();
    }

    // A movie made by FFmpeg's command-line tool: frame n is grey of luma 16 + 40 n.
    void MakeMovie(const std::string& name, int width, int height, int frames) {
        std::filesystem::create_directories(dir_ / "Movies");
        // The filter's N counts from 0, so the first frame has luma 16, which is black in video
        // range. The single quotes keep the shell from interpreting the filter text and the path.
        const std::string command = "ffmpeg -loglevel error -y -f lavfi -i 'nullsrc=s=" + std::to_string(width) + "x" +
                                    std::to_string(height) + ":r=10,geq=lum=16+40*N:cb=128:cr=128' -frames:v " +
                                    std::to_string(frames) + " -pix_fmt yuv420p -f yuv4mpegpipe '" +
                                    (dir_ / "Movies" / name).string() + "'";
        // A failed ASSERT leaves only this helper, not the test that called it, so the test then
        // goes on without its movie.
        ASSERT_EQ(std::system(command.c_str()), 0);
        platform::GameFiles().Forget();
    }

    // The 565 pixel at (x, y) of the window's frame buffer.
    static uint16_t Pixel(const VideoWindow& window, int x, int y) {
        const uint8_t* at = window.QueryFrameBuffer() + y * window.QueryFramePitch() + 2 * x;
        return static_cast<uint16_t>(at[0] | (at[1] << 8));
    }

    // The grey level of frame n in 565.
    static uint16_t Grey(int frame) {
        // Video-range luma to full range: the 16 offset is already dropped, and 298/256 stretches
        // the rest. Frame 1 gives (298 * 40 + 128) >> 8 = 47, which packs to 5, 11, 5 in 565, or
        // 0x2965. Frame 0 gives 0, the same value as a cleared buffer.
        const int v = std::min(255, (298 * (40 * frame) + 128) >> 8);
        return static_cast<uint16_t>(((v >> 3) << 11) | ((v >> 2) << 5) | (v >> 3));
    }

    // Empties the queue while counting, discarding events of other kinds, so each call reports
    // only the ends posted since the previous call.
    int EndMessages() {
        int count = 0;
        while (shell_.Peek()) {
            platform::InputEvent event = shell_.Get();
            if (event.kind == platform::InputKind::User && event.message == VideoWindow::kMovieEndMessage) {
                ++count;
            }
        }
        return count;
    }

    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    platform::VirtualClock clock_;
    platform::Shell shell_;
};

TEST_F(VideoWindowTest, PlaysFrameByFrameShowsTheLastAndReportsItsEnd) {
    MakeMovie("Intro.y4m", 32, 24, 4);
    VideoWindow window(32, 24);
    ASSERT_EQ(window.Open("Movies\\Intro.y4m", 10, 0, 0), 0);
    EXPECT_EQ(window.QueryFrameCount(), 4u);
    EXPECT_EQ(window.Open("Movies\\Intro.y4m", 10, 0, 0), 1); // one at a time
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(window.Paint(), 0);
        EXPECT_EQ(Pixel(window, 5, 5), Grey(frame)) << frame;
        // At 10 frames per second a frame lasts 100 ms, so the paint at half time must still show
        // the same one. The second check reads the bottom right pixel of the 32 x 24 window.
        clock_.AdvanceMilliseconds(50); // not yet due: the frame stays
        EXPECT_EQ(window.Paint(), 0);
        EXPECT_EQ(Pixel(window, 31, 23), Grey(frame)) << frame;
        clock_.AdvanceMilliseconds(50);
    }
    EXPECT_EQ(EndMessages(), 0);
    // The last frame has had its time: the picture goes black and the end is posted, at
    // every paint until the game closes the movie.
    testing_support::ScopedLog log;
    // Four frames of 100 ms have passed. Frame 3 is a visible grey, so reading 0 next proves the
    // buffer was really cleared.
    EXPECT_EQ(window.Paint(), 1);
    EXPECT_EQ(Pixel(window, 5, 5), 0);
    EXPECT_TRUE(log.Contains("Clearing buffer to black."));
    EXPECT_EQ(window.Paint(), 1);
    EXPECT_EQ(EndMessages(), 2);
    // A movie that has ended still counts as playing until Close, and the path is compared with
    // case.
    EXPECT_EQ(window.IsPlaying("Movies\\Intro.y4m"), 1);
    EXPECT_EQ(window.IsPlaying("movies\\intro.y4m"), 0);
    window.Close();
    EXPECT_EQ(window.IsOpen(), 0);
    EXPECT_EQ(window.Paint(), 0);
    EXPECT_EQ(EndMessages(), 0);
}

TEST_F(VideoWindowTest, ALoopingMovieStartsAgainAndNeverEnds) {
    MakeMovie("Loop.y4m", 16, 16, 3);
    VideoWindow window(16, 16);
    ASSERT_EQ(window.Open("Movies\\Loop.y4m", 10, 1, 0), 0);
    // Ten paints over three frames wrap round three times, and the last paint shows frame 0 again.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(window.Paint(), 0);
        EXPECT_EQ(Pixel(window, 1, 1), Grey(i % 3)) << i;
        clock_.AdvanceMilliseconds(100);
    }
    EXPECT_EQ(EndMessages(), 0);
}

TEST_F(VideoWindowTest, AMovieLargerThanTheWindowIsClipped) {
    MakeMovie("Big.y4m", 64, 48, 1);
    VideoWindow window(16, 8);
    window.SetScreenPosition(10, 4);
    ASSERT_EQ(window.Open("Movies\\Big.y4m", 10, 0, 0), 0);
    window.Paint();
    EXPECT_EQ(Pixel(window, 15, 7), Grey(0));
    // On a 20 x 10 screen the window at (10, 4) shows 10 x 6 pixels; the rest stays untouched.
    std::vector<uint16_t> screen(20 * 10, 0xABCD);
    // The pitch of 40 is in bytes, 20 pixels of 2 bytes. Columns 10 to 19 and rows 4 to 9 are
    // visible, so the last copied pixel is index 199, the final element of the vector. The 0xABCD
    // fill differs from Grey(0), which makes copied and untouched pixels easy to tell apart.
    EXPECT_EQ(window.CopyToScreen(screen.data(), 40, 20, 10), 1);
    EXPECT_EQ(screen[4 * 20 + 10], Grey(0));
    EXPECT_EQ(screen[9 * 20 + 19], Grey(0));
    EXPECT_EQ(screen[3 * 20 + 10], 0xABCD);
    EXPECT_EQ(screen[4 * 20 + 9], 0xABCD);
}

TEST_F(VideoWindowTest, KeysCloseWithoutReportingAnEnd) {
    MakeMovie("Keys.y4m", 8, 8, 2);
    VideoWindow window(8, 8);
    // The pairs that must close the movie. The value 0x41 closes it as a raw key down, but the
    // same value sent as a key event is ignored, as the loop checks first. The second round also
    // shows that a window can be opened again after a key closed it.
    const std::pair<uint32_t, uint32_t> keys[] = {{VideoWindow::kKeyEvent, VideoWindow::kEscape},
                                                  {VideoWindow::kRawKeyDown, 0x41}};
    for (auto [message, value] : keys) {
        ASSERT_EQ(window.Open("Movies\\Keys.y4m", 10, 0, 0), 0);
        window.Paint();
        EXPECT_EQ(window.KeyCallback(VideoWindow::kKeyEvent, 0x41), 0);
        EXPECT_EQ(window.KeyCallback(message, value), 1);
        EXPECT_EQ(window.IsOpen(), 0);
    }
    EXPECT_EQ(EndMessages(), 0);
}

TEST_F(VideoWindowTest, SkippingRewindingAndFullScreenCentring) {
    MakeMovie("Skip.y4m", 320, 240, 6);
    VideoWindow window(320, 240);
    ASSERT_EQ(window.Open("Movies\\Skip.y4m", 10, 0, 1), 0);
    // 160 and 120 are the margins left when a 320 x 240 picture is centred on 640 x 480.
    EXPECT_EQ(window.QueryMovieX(), 160);
    EXPECT_EQ(window.QueryMovieY(), 120);
    // Frame numbers count from 1 while Grey counts from 0: skipping 3 from frame 1 gives number 4,
    // painted as Grey(3).
    window.SkipFrames(3);
    EXPECT_EQ(window.QueryFrameNumber(), 4u);
    window.Paint();
    EXPECT_EQ(Pixel(window, 0, 0), Grey(3));
    window.SkipFrames(2); // past frame count - 1: back to 1
    EXPECT_EQ(window.QueryFrameNumber(), 1u);
    window.Paint();
    EXPECT_EQ(Pixel(window, 0, 0), Grey(0));
    // A negative skip from frame 1 stays at 1 instead of going below the first frame.
    window.SkipFrames(-5);
    EXPECT_EQ(window.QueryFrameNumber(), 1u);
}

TEST_F(VideoWindowTest, MoviesThatCannotBeOpenedLeaveTheWindowClosed) {
    testing_support::ScopedLog log;
    dir_.Write("Movies/Broken.y4m", "YUV4MPEG2 W0 H0\n");
    dir_.Write("Movies/Text.bik", "not a movie at all");
    platform::GameFiles().Forget();
    VideoWindow window(8, 8);
    // In turn: a file that does not exist, a header with zero dimensions, text under a movie
    // extension, and a path that climbs out of the root.
    for (const char* path : {"Movies\\Missing.bik", "Movies\\Broken.y4m", "Movies\\Text.bik", "..\\x.bik"}) {
        EXPECT_EQ(window.Open(path, 10, 0, 1), 1) << path;
        EXPECT_EQ(window.IsOpen(), 0);
        EXPECT_EQ(window.QueryFrameCount(), 0u);
    }
    EXPECT_TRUE(log.Contains("Unable to open movie Movies\\Text.bik"));
    // Only the movie the folder does not hold is missing from the data set, and it is said once.
    EXPECT_EQ(window.Open("Movies\\Missing.bik", 10, 0, 1), 1);
    const std::string text = log.Text();
    const size_t first = text.find("Missing movie: Movies\\Missing.bik");
    EXPECT_NE(first, std::string::npos) << text;
    // Searching again from first + 1 finds a second copy of the message if one was logged,
    // although the movie was opened twice.
    EXPECT_EQ(text.find("Missing movie: Movies\\Missing.bik", first + 1), std::string::npos) << text;
    EXPECT_EQ(text.find("Missing movie: Movies\\Text.bik"), std::string::npos) << text;
    EXPECT_EQ(text.find("Missing movie: Movies\\Broken.y4m"), std::string::npos) << text;
    platform::VideoPixelFormat format;
    EXPECT_FALSE(VideoWindow::ChooseCopyFormat(16, 4, 4, format));
    EXPECT_TRUE(VideoWindow::ChooseCopyFormat(32, 8, 8, format));
    EXPECT_EQ(format, platform::VideoPixelFormat::kArgb8888);
}

} // namespace
