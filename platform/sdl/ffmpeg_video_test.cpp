/*
 * Exercises the FFmpeg movie decoder through platform::Video, with a clip that the ffmpeg command
 * line tool generates at run time. The fixture installs the decoder factory before each test, so
 * Video::Open reaches this decoder. One test steps through the frames for colour, then checks
 * sound and seeking; the other checks that bad input yields null.
 */
#include "platform/sdl/ffmpeg_video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/temp_dir.h"

namespace {

class FfmpegVideoTest : public ::testing::Test {
protected:
    FfmpegVideoTest() { platform::SetVideoDecoderFactory(platform::CreateFfmpegVideoDecoder); }
    // The factory is shared state, so it is cleared for whatever test runs next in this process.
    ~FfmpegVideoTest() override { platform::SetVideoDecoderFactory(nullptr); }
    testing_support::TempDir dir_;
};

TEST_F(FfmpegVideoTest, DecodesACompressedMovieWithItsSound) {
    // Five frames, red then blue, with a tone: MPEG-4 video and PCM sound in an AVI.
    const auto movie = dir_ / "clip.avi";
    // At 10 frames a second, 0.3 s gives three red frames and 0.2 s two blue ones, hence the count
    // of five below.
    const std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i 'color=c=red:s=48x32:r=10:d=0.3' -f lavfi -i "
        "'color=c=blue:s=48x32:r=10:d=0.2' -f lavfi -i 'sine=frequency=440:sample_rate=22050:duration=0.5' "
        "-filter_complex '[0:v][1:v]concat=n=2:v=1[v]' -map '[v]' -map 2:a -c:v mpeg4 -q:v 2 -c:a pcm_s16le '" +
        movie.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    platform::AudioMixer mixer(44100);
    auto video = platform::Video::Open(movie, 0, &mixer);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Summary().width, 48u);
    EXPECT_EQ(video->Summary().height, 32u);
    EXPECT_EQ(video->FrameCount(), 5u);
    EXPECT_EQ(video->Summary().rateNumerator / video->Summary().rateDenominator, 10u);
    std::vector<uint32_t> picture(48 * 32);
    for (uint32_t frame = 1; frame <= 5; ++frame) {
        ASSERT_TRUE(video->DoFrame()) << frame;
        video->CopyToBuffer(picture.data(), 48 * 4, 48, 32, 0, 0, platform::VideoPixelFormat::kArgb8888);
        // Row 16, column 24 is the centre, read as 0xAARRGGBB; the loose limits allow for lossy
        // compression.
        const uint32_t pixel = picture[16 * 48 + 24];
        const uint32_t red = (pixel >> 16) & 0xFF;
        const uint32_t blue = pixel & 0xFF;
        if (frame <= 3) {
            EXPECT_GT(red, 200u) << frame;
            EXPECT_LT(blue, 60u) << frame;
        } else {
            EXPECT_GT(blue, 200u) << frame;
            EXPECT_LT(red, 60u) << frame;
        }
        video->NextFrame();
    }
    // The fifth NextFrame has stepped past the last frame.
    EXPECT_FALSE(video->DoFrame());
    // The sound read along with the frames reaches the mixer.
    std::vector<int16_t> out(2 * 4410);
    // 4410 frames are a tenth of a second at 44100 Hz, with two samples to a frame.
    mixer.Render(out.data(), 4410);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 1000);
    // Back to the start.
    ASSERT_TRUE(video->Goto(1));
    ASSERT_TRUE(video->DoFrame());
    video->CopyToBuffer(picture.data(), 48 * 4, 48, 32, 0, 0, platform::VideoPixelFormat::kArgb8888);
    EXPECT_GT((picture[0] >> 16) & 0xFF, 200u);
}

TEST_F(FfmpegVideoTest, RefusesWhatItCannotRead) {
    dir_.Write("junk.bik", "BIKi but nothing more");
    EXPECT_EQ(platform::Video::Open(dir_ / "junk.bik", 0, nullptr), nullptr);
    EXPECT_EQ(platform::Video::Open(dir_ / "missing.avi", 0, nullptr), nullptr);
}

} // namespace
