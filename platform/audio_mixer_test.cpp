/*
 * Checks the mixer by pulling short blocks from Render and comparing samples with hand-computed
 * values, and then checks how Audio::Open succeeds and fails. Most mixer cases use an 8000 Hz
 * mixer with 8000 Hz buffers, so one output frame consumes one source frame and positions can be
 * counted directly. Constant supplies level test data and Pull returns interleaved output, where
 * frame n sits at out[2n] and out[2n + 1].
 */
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio.h"
#include "platform/headless/headless_audio_device.h"

namespace {

using platform::AudioMixer;
using platform::PcmFormat;

std::vector<int16_t> Pull(AudioMixer& mixer, uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    mixer.Render(out.data(), frames);
    return out;
}

// A mono 16-bit buffer holding a constant level.
std::shared_ptr<platform::SoundBuffer> Constant(AudioMixer& mixer, int16_t level, uint32_t frames,
                                                uint32_t rate = 8000) {
    // Sizes are in bytes, and a mono 16-bit frame takes two.
    auto buffer = mixer.CreateBuffer(PcmFormat{rate, 1, 16}, frames * 2);
    std::vector<int16_t> data(frames, level);
    buffer->Write(0, data.data(), frames * 2);
    return buffer;
}

TEST(AudioMixer, VolumeAndPanFollowTheDecibelLaw) {
    struct Case {
        int32_t volume;
        int32_t pan;
        double left;
        double right;
    } cases[] = {
        {0, 0, 10000, 10000},         {-600, 0, 10000 * std::pow(10.0, -0.3), 10000 * std::pow(10.0, -0.3)},
        {-2000, 0, 1000, 1000},       {-10000, 0, 0, 0},
        {0, 2000, 1000, 10000}, // right pan attenuates the left side
        {0, -2000, 10000, 1000},      {0, 10000, 0, 10000},
        {-2000, -10000, 100 * 10, 0},
    };
    // Each case gets its own mixer, so no buffer from an earlier case adds to the sum. The
    // tolerance of 1 covers rounding, as with -600, where the exact level is about 5011.9.
    for (const Case& c : cases) {
        AudioMixer mixer(8000);
        auto buffer = Constant(mixer, 10000, 100);
        buffer->SetVolume(c.volume);
        buffer->SetPan(c.pan);
        buffer->Play(false);
        auto out = Pull(mixer, 10);
        EXPECT_NEAR(out[0], c.left, 1.0) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[1], c.right, 1.0) << c.volume << " " << c.pan;
    }
}

TEST(AudioMixer, DuplicatesPlayTheSameDataIndependently) {
    AudioMixer mixer(8000);
    auto original = Constant(mixer, 1000, 8);
    auto first = mixer.Duplicate(*original);
    auto second = mixer.Duplicate(*original);
    first->Play(false);
    auto out = Pull(mixer, 4);
    EXPECT_EQ(out[0], 1000);
    // The first copy has played frames 0 to 3 of 8. In the next pull its frames 4 to 7 overlap the
    // second copy's 0 to 3, giving 2000 up to out[7]; from out[8] on only the second sounds.
    second->Play(false); // starts half-way through the first
    out = Pull(mixer, 6);
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(out[6], 2000);
    EXPECT_EQ(out[8], 1000); // the first has ended, the second goes on
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FALSE(original->IsPlaying());
}

TEST(AudioMixer, LoopingWrapsAndOneShotStops) {
    AudioMixer mixer(8000);
    auto buffer = mixer.CreateBuffer(PcmFormat{8000, 1, 16}, 8);
    const int16_t ramp[4] = {1, 2, 3, 4};
    buffer->Write(0, ramp, sizeof ramp);
    buffer->Play(true);
    auto out = Pull(mixer, 6);
    const int16_t expected[6] = {1, 2, 3, 4, 1, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out[2 * i], expected[i]);
    }
    // Six frames over a loop of four leave the cursor at frame 2, which is byte 4. The one-shot
    // Play below goes on from there, so it yields 3 and 4 and then silence.
    EXPECT_EQ(buffer->PlayCursor(), 4u);
    buffer->Play(false);
    out = Pull(mixer, 4);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[2], 4);
    EXPECT_EQ(out[4], 0);
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST(AudioMixer, ConvertsEightBitStereoAndFrequency) {
    AudioMixer mixer(8000);
    auto stereo = mixer.CreateBuffer(PcmFormat{8000, 2, 8}, 4);
    const uint8_t frames[4] = {0x80 + 10, 0x80 - 10, 0x80 + 20, 0x80 - 20};
    stereo->Write(0, frames, 4);
    stereo->Play(false);
    auto out = Pull(mixer, 2);
    EXPECT_EQ(out[0], 10 << 8);
    EXPECT_EQ(out[1], -(10 << 8));
    EXPECT_EQ(out[2], 20 << 8);

    // A 16000 Hz buffer on an 8000 Hz mix takes every second sample.
    auto fast = mixer.CreateBuffer(PcmFormat{16000, 1, 16}, 8);
    // The step is 2.0, so frames 0 and 2 are read and the third output frame falls on frame 4,
    // past the end.
    const int16_t ramp[4] = {1, 2, 3, 4};
    fast->Write(0, ramp, 8);
    fast->Play(false);
    out = Pull(mixer, 3);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[4], 0);
}

TEST(AudioMixer, MasterVolumeAndClipping) {
    AudioMixer mixer(8000);
    auto a = Constant(mixer, 30000, 10);
    auto b = Constant(mixer, 30000, 10);
    a->Play(false);
    b->Play(false);
    // The sum of 60000 is clipped to 32767. At a master volume of -2000 each buffer adds 3000, and
    // 6000 shows that the gain is applied before clipping.
    EXPECT_EQ(Pull(mixer, 1)[0], 32767);
    mixer.SetMasterVolume(-2000);
    EXPECT_EQ(Pull(mixer, 1)[0], 6000);
}

TEST(AudioMixer, RefusesFormatsItCannotPlayAndWritesOutsideTheBuffer) {
    AudioMixer mixer(8000);
    EXPECT_EQ(mixer.CreateBuffer(PcmFormat{8000, 3, 16}, 64), nullptr);
    EXPECT_EQ(mixer.CreateBuffer(PcmFormat{8000, 1, 24}, 64), nullptr);
    auto buffer = mixer.CreateBuffer(PcmFormat{8000, 1, 16}, 16);
    uint8_t bytes[8] = {};
    // Bytes 12 to 19 would leave the 16-byte buffer, and offset 17 is past its end even for zero
    // bytes. The last write ends exactly at byte 16 and is accepted.
    EXPECT_FALSE(buffer->Write(12, bytes, 8));
    EXPECT_EQ(buffer->Lock(17, 0), nullptr);
    EXPECT_TRUE(buffer->Write(8, bytes, 8));
}

TEST(Audio, OpensHeadlessAndReportsAMissingDevice) {
    auto audio = platform::Audio::Open(22050);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->Rate(), 22050u);
    // The factory outlives this test's objects, so it is set again at the end to keep the missing
    // device from reaching later tests.
    platform::SetAudioDeviceFactory(platform::CreateMissingAudioDevice);
    EXPECT_EQ(platform::Audio::Open(22050), nullptr);
    platform::SetAudioDeviceFactory(nullptr);
}

} // namespace
