/*
 * Stamps each message with the number of frames rendered so far and fills the output with zeros;
 * one mutex guards the record, so other threads can take copies of it.
 */
#include "platform/headless/silent_midi_synth.h"

#include <cstring>

namespace platform {

void SilentMidiSynth::Send(uint32_t message) {
    std::lock_guard lock(mutex_);
    received_.push_back({frame_, message});
}

void SilentMidiSynth::Render(int16_t* out, uint32_t frames, uint32_t) {
    // Two interleaved 16-bit samples per frame.
    std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
    std::lock_guard lock(mutex_);
    frame_ += frames;
}

void SilentMidiSynth::Reset() {
    std::lock_guard lock(mutex_);
    ++resets_;
}

std::vector<SilentMidiSynth::Received> SilentMidiSynth::Messages() const {
    std::lock_guard lock(mutex_);
    return received_;
}

uint32_t SilentMidiSynth::ResetCount() const {
    std::lock_guard lock(mutex_);
    return resets_;
}

} // namespace platform
