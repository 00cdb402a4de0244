/*
 * Checks the SDL output, the MP3 decoder and the FluidSynth synthesizer by the samples they
 * produce. The output test plays a known ramp into SDL's disk driver and searches the recorded
 * file for it. The decoder test encodes a tone with the external lame tool and compares the
 * decoded length with the headless scanner's. The synthesizer test compares the level before and
 * after a note.
 */
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/headless/mp3_frame_decoder.h"
#include "tests/support/temp_dir.h"

namespace {

// An unreadable file gives an empty vector, and an odd last byte is dropped. The bytes are taken
// in native order, matching the device's AUDIO_S16SYS.
std::vector<int16_t> ReadSamples(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The disk driver records what the real device callback produced.
TEST(SdlAudio, DiskDriverRecordsAPlayedEffect) {
    testing_support::TempDir dir;
    const auto recording = dir / "out.raw";
    // SDL reads these variables when its audio starts, so they must be set before Audio::Open.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    platform::SetAudioDeviceFactory(platform::CreateSdlAudioDevice);
    {
        // The audio is destroyed at the end of this block, before the recording is read back.
        auto audio = platform::Audio::Open(44100);
        ASSERT_NE(audio, nullptr);
        EXPECT_STREQ(audio->DeviceName(), "sdl");
        // A recognisable effect: a ramp 1000, 1001, ... on the left, its negative on the right.
        auto effect = audio->CreateBuffer(platform::PcmFormat{44100, 2, 16}, 4 * 2000);
        std::vector<int16_t> frames;
        for (int i = 0; i < 2000; ++i) {
            frames.push_back(static_cast<int16_t>(1000 + i));
            frames.push_back(static_cast<int16_t>(-1000 - i));
        }
        effect->Write(0, frames.data(), 4 * 2000);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        effect->Play(false);
        // Waits at most 200 times 10 ms, so a stuck effect fails the check below instead of
        // hanging.
        for (int i = 0; i < 200 && effect->IsPlaying(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(effect->IsPlaying());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    platform::SetAudioDeviceFactory(nullptr);
    unsetenv("SDL_AUDIODRIVER");

    auto samples = ReadSamples(recording);
    size_t start = 0;
    // The silence before the effect has no fixed length, so the first left sample, 1000, marks the
    // start; the right channel is negative and cannot match.
    while (start + 1 < samples.size() && samples[start] != 1000) {
        ++start;
    }
    // The strict bound leaves one sample after the 4000 of the ramp for the last check.
    ASSERT_LT(start + 4000, samples.size()) << "effect not found in " << samples.size() << " samples";
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(samples[start + 2 * i], 1000 + i);
        ASSERT_EQ(samples[start + 2 * i + 1], -1000 - i);
    }
    EXPECT_EQ(samples[start + 4000], 0);
}

// A sine tone written as WAVE and encoded with lame.
std::filesystem::path MakeMp3(const testing_support::TempDir& dir, double seconds) {
    const uint32_t rate = 44100;
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    std::string wave = "RIFF";
    // Appends the low bytes of v, lowest first, as WAVE requires.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            wave.push_back(static_cast<char>(v >> (8 * i)));
        }
    };
    // The RIFF size counts what follows it: 36 header bytes plus the samples. Two seconds are
    // 88200 mono frames, so 176436.
    put(36 + frames * 2, 4);
    wave += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    wave += "data";
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        // Going through int16_t keeps the two's complement of negative samples; converting a
        // negative double straight to unsigned would be undefined.
        put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))), 2);
    }
    dir.Write("tone.wav", wave);
    const auto mp3 = dir / "tone.mp3";
    const std::string command = "lame --quiet -b 128 '" + (dir / "tone.wav").string() + "' '" + mp3.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return mp3;
}

TEST(SdlAudio, Mpg123DecodesWhatTheHeadlessScannerTimes) {
    testing_support::TempDir dir;
    const auto mp3 = MakeMp3(dir, 2.0);
    auto decoder = platform::CreateMpg123Decoder();
    ASSERT_TRUE(decoder->Open(mp3));
    EXPECT_EQ(decoder->Rate(), 44100u);
    std::vector<int16_t> block(4096 * decoder->Channels());
    uint64_t total = 0;
    int16_t peak = 0;
    while (uint32_t got = decoder->Read(block.data(), 4096)) {
        total += got;
        for (size_t i = 0; i < got * decoder->Channels(); ++i) {
            peak = std::max<int16_t>(peak, block[i]);
        }
    }
    // 2 s at 44100 Hz are 88200 frames; the slack covers the delay and padding that MP3 encoding
    // adds.
    EXPECT_NEAR(static_cast<double>(total), 88200.0, 2500.0);
    EXPECT_GT(peak, 6000);

    platform::Mp3FrameDecoder scanner;
    ASSERT_TRUE(scanner.Open(mp3));
    EXPECT_NEAR(static_cast<double>(scanner.TotalFrames()), static_cast<double>(total), 600.0);

    dir.Write("bad.mp3", "this is no music");
    EXPECT_FALSE(platform::CreateMpg123Decoder()->Open(dir / "bad.mp3"));
    EXPECT_FALSE(scanner.Open(dir / "bad.mp3"));
}

TEST(SdlAudio, FluidSynthPlaysANote) {
    auto synth = platform::CreateFluidMidiSynth();
    ASSERT_NE(synth, nullptr) << "no General MIDI sound font installed";
    std::vector<int16_t> out(2 * 4410);
    synth->Render(out.data(), 4410, 44100);
    EXPECT_LE(*std::max_element(out.begin(), out.end()), 2); // dither only
    // Note on, channel 0, key 60, velocity 64, lowest byte first.
    synth->Send(0x00403C90);
    synth->Render(out.data(), 4410, 44100);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 100);
}

} // namespace
