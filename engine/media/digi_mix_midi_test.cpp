#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/media/digi_mix.h"
#include "engine/media/sound_test_files.h"
#include "platform/files.h"
#include "platform/headless/silent_midi_synth.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using sound_test::Bytes;
using sound_test::Midi;
using sound_test::Track;

platform::SilentMidiSynth* lastSynth = nullptr;

std::unique_ptr<platform::MidiSynth> RecordingSynth() {
    auto synth = std::make_unique<platform::SilentMidiSynth>();
    lastSynth = synth.get();
    return synth;
}

class DigiMixMidiTest : public ::testing::Test {
protected:
    DigiMixMidiTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        platform::SetMidiSynthFactory(RecordingSynth);
        lastSynth = nullptr;
        mix_.Init(nullptr, 8000, 1, 16);
        mix_.SetNumChannels(4);
        mix_.SetChannelGroups(1, 0x20);
    }
    ~DigiMixMidiTest() override {
        mix_.ReleaseAllSounds();
        mix_.Shutdown();
        platform::SetMidiSynthFactory(nullptr);
        platform::GameFiles().SetRoot(previous_);
        platform::GameFiles().Forget();
    }

    int32_t Load(const std::string& name, const std::string& image) {
        dir_.Write("sfx/" + name + ".wav", image); // recognised by its bytes, not its name
        platform::GameFiles().Forget();
        mix_.RegisterSoundFiles("sfx\\*.wav", 0);
        int32_t index = -1;
        return mix_.LoadSound(name.c_str(), 1, &index) == 0 ? index : -1;
    }

    void Pull(uint32_t frames) {
        std::vector<int16_t> out(frames * 2);
        for (uint32_t done = 0; done < frames; done += 100) {
            mix_.QueryDirectSound()->Pull(out.data(), 100);
            // The stream's own thread refills buffers; give it time as a real device would.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    DigiMix mix_;
};

TEST_F(DigiMixMidiTest, EventsOfASongReachTheSynthAtTheirSamplePositions) {
    // 480 ticks per quarter at 500000 us (the default): one tick is 1/960 s, 8000 Hz gives
    // 8.333 frames a tick. A SysEx between the notes must not shift the later ones.
    std::string events = Bytes({0x00, 0x90, 0x3C, 0x40});  // tick 0
    events += Bytes({0x83, 0x60, 0x80, 0x3C, 0x00});       // tick 480: 4000 frames
    events += Bytes({0x81, 0x70, 0xF0, 0x02, 0x7E, 0xF7}); // tick 720: SysEx, nothing sent
    events += Bytes({0x81, 0x70, 0x90, 0x40, 0x40});       // tick 960: 8000 frames
    const int32_t song = Load("THEME", Midi(480, {Track(events)}));
    ASSERT_GE(song, 0);
    EXPECT_NE(mix_.QuerySound(song)->flags & DigiMixSound::kMidi, 0u);
    const int32_t handle = mix_.PlaySound(song, 0x20, 0, 0xFFFF, 0xFFFF);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(mix_.QueryChannelHandles(4), (std::vector<int32_t>{handle}));
    ASSERT_NE(lastSynth, nullptr);
    Pull(10000);
    auto received = lastSynth->Messages();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].message, 0x403C90u);
    EXPECT_EQ(received[1].frame - received[0].frame, 4000u);
    EXPECT_EQ(received[2].frame - received[0].frame, 8000u);
    EXPECT_EQ(received[2].message, 0x404090u);

    // The end of the song is acted on by the next update: the stream closes, the voice goes.
    for (int i = 0; i < 200 && mix_.QueryMidiStatus() != DigiMix::kMidiFinished; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mix_.Update();
    EXPECT_FALSE(mix_.IsMidiLoaded());
    EXPECT_EQ(mix_.QueryMidiStream(), nullptr);
    mix_.Update();
    EXPECT_TRUE(mix_.QueryChannelHandles(4).empty());
}

TEST_F(DigiMixMidiTest, ALongSongFlowsThroughManyBuffersAndStopsAtOnce) {
    std::string events = Bytes({0x00, 0xFF, 0x51, 0x03, 0x00, 0x27, 0x10}); // 10 ms a quarter
    for (int i = 0; i < 300; ++i) {
        events += Bytes({0x01, 0x90, 0x30 + (i % 40), 0x40}); // one tick = 10 ms / 96
    }
    const int32_t song = Load("LONG", Midi(96, {Track(events)}));
    ASSERT_GE(song, 0);
    mix_.PlaySound(song, 0x20, 0, 0xFFFF, 0xFFFF);
    // 300 ticks last 31 ms (250 frames); buffers come back on the stream's thread, so give it
    // the time a device would.
    for (int i = 0; i < 2000 && lastSynth->Messages().size() < 300; ++i) {
        Pull(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(lastSynth->Messages().size(), 300u);

    // A second, endless song stopped part-way returns at once, without the 2 s time-out.
    std::string endless;
    for (int i = 0; i < 1000; ++i) {
        endless += Bytes({0x60, 0x90, 0x3C, 0x40});
    }
    const int32_t other = Load("ENDLESS", Midi(96, {Track(endless)}));
    mix_.Update();
    testing_support::ScopedLog log;
    mix_.PlaySound(other, 0x20, 0, 0xFFFF, 0xFFFF);
    Pull(2000);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(mix_.StopSound(other), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
    EXPECT_FALSE(log.Contains("timed out"));
    EXPECT_FALSE(mix_.IsMidiLoaded());
}

TEST_F(DigiMixMidiTest, BrokenSongsAreRefusedAndNothingHangs) {
    testing_support::ScopedLog log;
    const int32_t song = Load("BROKEN", Midi(96, {Track(Bytes({0x00, 0x3C, 0x40}))}));
    ASSERT_GE(song, 0); // the bytes load; the song fails when it starts
    mix_.PlaySound(song, 0x20, 0, 0xFFFF, 0xFFFF);
    EXPECT_TRUE(log.Contains("MIDI Error: Initial conversion pass failed"));
    EXPECT_FALSE(mix_.IsMidiLoaded());
    mix_.Update();
    EXPECT_TRUE(mix_.QueryChannelHandles(4).empty());
    // An empty song ends by itself.
    const int32_t empty = Load("EMPTY", Midi(96, {Track("")}));
    mix_.PlaySound(empty, 0x20, 0, 0xFFFF, 0xFFFF);
    Pull(200);
    for (int i = 0; i < 200 && mix_.QueryMidiStatus() != DigiMix::kMidiFinished; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mix_.Update();
    mix_.Update();
    EXPECT_FALSE(mix_.IsMidiLoaded());
    EXPECT_TRUE(mix_.QueryChannelHandles(4).empty());
}

} // namespace
