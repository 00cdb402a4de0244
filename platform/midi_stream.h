#pragma once
// MIDI streams played through the software mixer. The caller queues buffers of 12-byte stream
// events (delta ticks, stream id, event: status | data1 << 8 | data2 << 16 for a channel message,
// 0x01 in the top byte and 24 bits of microseconds per quarter note for a tempo change). The
// stream plays them in order at sample-exact times, sending channel messages to a synthesizer
// that renders into the mix, and hands each finished buffer back through a done callback on the
// stream's own thread (never the audio thread, never the caller's). Stop returns every queued
// buffer through the same callback.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"

namespace platform {

// Renders MIDI messages into sound. Called on the audio thread only.
class MidiSynth {
public:
    virtual ~MidiSynth() = default;
    // A channel message: status | data1 << 8 | data2 << 16.
    virtual void Send(uint32_t message) = 0;
    // Writes `frames` interleaved stereo frames at `rate`.
    virtual void Render(int16_t* out, uint32_t frames, uint32_t rate) = 0;
    // Every note off and every controller back to its default.
    virtual void Reset() = 0;
};

using MidiSynthFactory = std::unique_ptr<MidiSynth> (*)();
// Installs the synthesizer factory (null restores the headless one, which renders silence).
void SetMidiSynthFactory(MidiSynthFactory factory);
std::unique_ptr<MidiSynth> CreateMidiSynth();

struct MidiStreamBuffer {
    const uint8_t* data = nullptr;
    uint32_t bytesRecorded = 0;
    void* user = nullptr;
};

class MidiStream final : public AudioSource {
public:
    using DoneCallback = void (*)(void* instance, MidiStreamBuffer* buffer);
    static constexpr uint32_t kEventBytes = 12;
    static constexpr uint32_t kTempoEvent = 0x01;

    // The stream starts paused, with 96 ticks per quarter note and 500000 us per quarter note.
    MidiStream(AudioMixer& mixer, std::unique_ptr<MidiSynth> synth, DoneCallback done, void* instance);
    ~MidiStream() override;
    MidiStream(const MidiStream&) = delete;
    MidiStream& operator=(const MidiStream&) = delete;

    void SetTimeDivision(uint32_t ticksPerQuarter);
    uint32_t TimeDivision() const;
    uint32_t Tempo() const;
    // Queues a buffer; false for a buffer whose length is not a whole number of events.
    bool Out(MidiStreamBuffer* buffer);
    void Pause();
    void Restart();
    // Pauses, silences the synth and returns every queued buffer as done.
    void Stop();
    // Silences every note at the next block.
    void ResetOutput();

    void Mix(int32_t* mix, uint32_t frames, uint32_t rate) override;

private:
    void DoneThread();
    void FinishFront(); // with mutex_ held

    AudioMixer& mixer_;
    std::unique_ptr<MidiSynth> synth_;
    DoneCallback done_;
    void* instance_;

    mutable std::mutex mutex_;
    std::deque<MidiStreamBuffer*> queue_;
    uint32_t eventOffset_ = 0;   // byte offset of the next event in the front buffer
    bool eventStarted_ = false;  // the next event's wait has been computed
    uint64_t framesToEvent_ = 0; // frames left before the next event is due
    uint64_t remainder_ = 0;     // carried fraction of the frame conversion
    uint32_t division_ = 96;
    uint32_t tempo_ = 500000;
    bool paused_ = true;
    bool resetPending_ = false;
    std::vector<int16_t> scratch_;

    std::mutex doneMutex_;
    std::condition_variable doneSignal_;
    std::deque<MidiStreamBuffer*> doneQueue_;
    bool quit_ = false;
    std::thread doneThread_;
};

} // namespace platform
