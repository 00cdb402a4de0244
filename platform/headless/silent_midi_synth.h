#pragma once
// The headless synthesizer: renders silence and remembers every message it was sent, with the
// output frame at which it arrived, so tests can check MIDI timing sample-exactly.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/midi_stream.h"

namespace platform {

class SilentMidiSynth final : public MidiSynth {
public:
    struct Received {
        uint64_t frame;
        uint32_t message;
    };

    void Send(uint32_t message) override;
    void Render(int16_t* out, uint32_t frames, uint32_t rate) override;
    void Reset() override;

    std::vector<Received> Messages() const;
    uint32_t ResetCount() const;

private:
    mutable std::mutex mutex_;
    uint64_t frame_ = 0;
    uint32_t resets_ = 0;
    std::vector<Received> received_;
};

} // namespace platform
