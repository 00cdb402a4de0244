/*
 * Plays queued event buffers from within the mixer's calls. Out appends to a queue; Mix walks its
 * front buffer, turns tick delays into frame counts and renders the synthesizer in runs that end
 * where an event is due. FinishFront passes used buffers to a second queue, which DoneThread
 * empties through the callback. mutex_ guards the playback state and doneMutex_ the finished
 * buffers; where both are held, mutex_ is taken first.
 */
#include "platform/midi_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/headless/silent_midi_synth.h"

namespace platform {

namespace {
std::atomic<MidiSynthFactory> synthFactory{nullptr};

uint32_t ReadLe32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}
} // namespace

void SetMidiSynthFactory(MidiSynthFactory factory) {
    synthFactory = factory;
}

std::unique_ptr<MidiSynth> CreateMidiSynth() {
    MidiSynthFactory factory = synthFactory.load();
    if (factory != nullptr) {
        // A factory that returns null falls through to the silent synthesizer, so the result is
        // never null.
        if (auto synth = factory()) {
            return synth;
        }
    }
    return std::make_unique<SilentMidiSynth>();
}

MidiStream::MidiStream(AudioMixer& mixer, std::unique_ptr<MidiSynth> synth, DoneCallback done, void* instance)
    : mixer_(mixer), synth_(std::move(synth)), done_(done), instance_(instance) {
    if (!synth_) {
        synth_ = std::make_unique<SilentMidiSynth>();
    }
    doneThread_ = std::thread([this] { DoneThread(); });
    mixer_.AddSource(this);
}

MidiStream::~MidiStream() {
    // Leaves the mixer before anything is torn down, then lets DoneThread deliver what has already
    // finished. Buffers still waiting in queue_ get no callback here; call Stop beforehand to have
    // them returned.
    mixer_.RemoveSource(this);
    {
        std::lock_guard lock(doneMutex_);
        quit_ = true;
    }
    doneSignal_.notify_all();
    doneThread_.join();
}

void MidiStream::SetTimeDivision(uint32_t ticksPerQuarter) {
    std::lock_guard lock(mutex_);
    division_ = ticksPerQuarter == 0 ? 96 : ticksPerQuarter;
}

uint32_t MidiStream::TimeDivision() const {
    std::lock_guard lock(mutex_);
    return division_;
}

uint32_t MidiStream::Tempo() const {
    std::lock_guard lock(mutex_);
    return tempo_;
}

bool MidiStream::Out(MidiStreamBuffer* buffer) {
    if (buffer == nullptr || buffer->bytesRecorded % kEventBytes != 0 ||
        (buffer->bytesRecorded != 0 && buffer->data == nullptr)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    // Only the pointer is stored, so the buffer and its data must stay alive until the done
    // callback. An empty buffer is accepted and finishes when its turn comes.
    queue_.push_back(buffer);
    return true;
}

void MidiStream::Pause() {
    std::lock_guard lock(mutex_);
    paused_ = true;
}

void MidiStream::Restart() {
    std::lock_guard lock(mutex_);
    paused_ = false;
}

void MidiStream::Stop() {
    std::lock_guard lock(mutex_);
    paused_ = true;
    // The synthesizer is used on the audio thread only, so the reset is left for the next Mix
    // call.
    resetPending_ = true;
    while (!queue_.empty()) {
        FinishFront();
    }
}

void MidiStream::ResetOutput() {
    std::lock_guard lock(mutex_);
    resetPending_ = true;
}

void MidiStream::FinishFront() {
    MidiStreamBuffer* buffer = queue_.front();
    queue_.pop_front();
    eventOffset_ = 0;
    eventStarted_ = false;
    {
        std::lock_guard lock(doneMutex_);
        doneQueue_.push_back(buffer);
    }
    doneSignal_.notify_one();
}

void MidiStream::Mix(int32_t* mix, uint32_t frames, uint32_t rate) {
    // The audio thread must not wait: when a control call holds the mutex, this block gets nothing
    // from the stream and its timing stands still.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        return;
    }
    if (resetPending_) {
        synth_->Reset();
        resetPending_ = false;
    }
    if (scratch_.size() < static_cast<size_t>(frames) * 2) {
        scratch_.resize(static_cast<size_t>(frames) * 2);
    }
    uint32_t done = 0;
    while (done < frames) {
        // Deliver every event due now.
        while (!paused_ && !queue_.empty()) {
            MidiStreamBuffer* buffer = queue_.front();
            if (eventOffset_ + kEventBytes > buffer->bytesRecorded) {
                FinishFront();
                continue;
            }
            const uint8_t* event = buffer->data + eventOffset_;
            if (!eventStarted_) {
                // Ticks become frames at the tempo in force; the fraction is carried over.
                const uint64_t perTick = static_cast<uint64_t>(tempo_) * rate;
                const uint64_t unit = 1000000ull * division_;
                // The unit does not depend on the tempo, so the remainder stays valid across tempo
                // changes. 480 ticks at 480 per quarter, 500000 us and 44100 Hz make 22050 frames
                // with nothing left over.
                const uint64_t total = ReadLe32(event) * perTick + remainder_;
                framesToEvent_ = total / unit;
                remainder_ = total % unit;
                eventStarted_ = true;
            }
            if (framesToEvent_ > 0) {
                break;
            }
            const uint32_t value = ReadLe32(event + 8);
            if ((value >> 24) == kTempoEvent) {
                tempo_ = std::max<uint32_t>(value & 0xFFFFFF, 1);
            } else if ((value >> 24) == 0) {
                synth_->Send(value);
            }
            eventOffset_ += kEventBytes;
            eventStarted_ = false;
        }
        // Runs to the next event or the end of the block. While paused or out of events the
        // synthesizer is still rendered, so sounding notes can ring on.
        uint32_t run = frames - done;
        if (!paused_ && !queue_.empty() && framesToEvent_ < run) {
            run = static_cast<uint32_t>(framesToEvent_);
        }
        synth_->Render(scratch_.data(), run, rate);
        for (uint32_t i = 0; i < run * 2; ++i) {
            mix[2 * done + i] += scratch_[i];
        }
        if (!paused_ && !queue_.empty()) {
            framesToEvent_ -= run;
        }
        done += run;
    }
}

void MidiStream::DoneThread() {
    std::unique_lock lock(doneMutex_);
    while (true) {
        doneSignal_.wait(lock, [this] { return quit_ || !doneQueue_.empty(); });
        if (doneQueue_.empty() && quit_) {
            return;
        }
        MidiStreamBuffer* buffer = doneQueue_.front();
        doneQueue_.pop_front();
        // Unlocked during the callback, so Mix and Stop can add finished buffers meanwhile.
        lock.unlock();
        if (done_ != nullptr) {
            done_(instance_, buffer);
        }
        lock.lock();
    }
}

} // namespace platform
