/*
 * Drives a MidiStream by hand through a mixer and checks when messages reach the synthesizer and
 * how buffers come back. The test thread stands in for the audio thread: Pull renders blocks, the
 * silent synthesizer stamps messages with its frame count, and DoneLog collects the callbacks made
 * on the stream's own thread.
 */
#include "platform/midi_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/headless/silent_midi_synth.h"

namespace {

using platform::MidiStream;
using platform::MidiStreamBuffer;

// Least significant byte first, the order in which the stream reads its events.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void Event(std::vector<uint8_t>& out, uint32_t delta, uint32_t event) {
    Put32(out, delta);
    Put32(out, 0);
    Put32(out, event);
}

// The callback writes from another thread, so the mutex covers both lists.
struct DoneLog {
    std::mutex mutex;
    std::vector<MidiStreamBuffer*> buffers;
    std::vector<std::thread::id> threads;
    static void Callback(void* instance, MidiStreamBuffer* buffer) {
        auto* log = static_cast<DoneLog*>(instance);
        std::lock_guard lock(log->mutex);
        log->buffers.push_back(buffer);
        log->threads.push_back(std::this_thread::get_id());
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return buffers.size();
    }
    // Gives up after about two seconds, 400 sleeps of 5 ms; false means that callbacks are still
    // missing.
    bool WaitFor(size_t count) {
        for (int i = 0; i < 400 && Count() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Count() >= count;
    }
};

void Pull(platform::AudioMixer& mixer, uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    mixer.Render(out.data(), frames);
}

TEST(MidiStream, EventsArriveAtExactSamplePositionsAcrossTempoChanges) {
    platform::AudioMixer mixer(44100);
    auto synth = std::make_unique<platform::SilentMidiSynth>();
    // The stream takes ownership of the synthesizer, so a raw pointer is kept for reading the
    // record; it is valid while the stream lives.
    auto* recorder = synth.get();
    DoneLog log;
    MidiStream stream(mixer, std::move(synth), DoneLog::Callback, &log);
    stream.SetTimeDivision(480);

    std::vector<uint8_t> first;
    Event(first, 0, 0x00403C90);   // note on at 0
    Event(first, 480, 0x00003C80); // one quarter at 500000 us: 22050 frames
    Event(first, 0, 0x01000000 | 250000);
    std::vector<uint8_t> second;
    Event(second, 240, 0x00004090); // an eighth at 250000 us: 5512.5 frames more
    Event(second, 1, 0x000040C0);   // one tick is 22.96875 frames; fractions are carried
    Event(second, 1, 0x000041C0);
    MidiStreamBuffer a{first.data(), static_cast<uint32_t>(first.size()), nullptr};
    MidiStreamBuffer b{second.data(), static_cast<uint32_t>(second.size()), nullptr};
    ASSERT_TRUE(stream.Out(&a));
    ASSERT_TRUE(stream.Out(&b));

    Pull(mixer, 100); // paused: nothing plays
    EXPECT_TRUE(recorder->Messages().empty());
    stream.Restart();
    // 40000 frames in blocks of 1000 reach past the last event, due 27608 frames in, and make
    // events fall inside blocks.
    for (int i = 0; i < 40; ++i) {
        Pull(mixer, 1000);
    }
    auto messages = recorder->Messages();
    // Six events make five messages, since the tempo change is not sent on.
    ASSERT_EQ(messages.size(), 5u);
    const uint64_t start = 100;
    EXPECT_EQ(messages[0].frame, start);
    EXPECT_EQ(messages[1].frame, start + 22050);
    // 27562.5 is cut to 27562 and the half frame is carried, so the next tick takes 22.96875 + 0.5
    // = 23.46875, or 23 frames.
    EXPECT_EQ(messages[2].frame, start + 27562);
    EXPECT_EQ(messages[2].message, 0x00004090u);
    EXPECT_EQ(messages[3].frame, start + 27585);
    EXPECT_EQ(messages[4].frame, start + 27608); // floor of 27608.4375: no drift
    EXPECT_EQ(stream.Tempo(), 250000u);

    ASSERT_TRUE(log.WaitFor(2));
    EXPECT_EQ(log.buffers[0], &a);
    EXPECT_EQ(log.buffers[1], &b);
    EXPECT_NE(log.threads[0], std::this_thread::get_id());
}

TEST(MidiStream, StopReturnsQueuedBuffersAndSilencesTheSynth) {
    platform::AudioMixer mixer(8000);
    auto synth = std::make_unique<platform::SilentMidiSynth>();
    auto* recorder = synth.get();
    DoneLog log;
    MidiStream stream(mixer, std::move(synth), DoneLog::Callback, &log);
    std::vector<uint8_t> events;
    Event(events, 0, 0x00403C90);
    // About 4.17 million frames away at 8000 Hz, so the first buffer is still unfinished when Stop
    // is called.
    Event(events, 100000, 0x00003C80);
    MidiStreamBuffer a{events.data(), static_cast<uint32_t>(events.size()), nullptr};
    MidiStreamBuffer b{events.data(), static_cast<uint32_t>(events.size()), nullptr};
    stream.Out(&a);
    stream.Out(&b);
    stream.Restart();
    Pull(mixer, 10);
    stream.Stop();
    ASSERT_TRUE(log.WaitFor(2));
    // Stop only requests the reset; this pull carries it out.
    Pull(mixer, 10);
    EXPECT_EQ(recorder->Messages().size(), 1u);
    EXPECT_EQ(recorder->ResetCount(), 1u);

    // 13 bytes are one whole event of 12 and a stray byte.
    MidiStreamBuffer ragged{events.data(), 13, nullptr};
    EXPECT_FALSE(stream.Out(&ragged));
}

} // namespace
