// FluidSynth rendering into the mixer: it opens no audio driver of its own.
#include <fluidsynth.h>

#include <filesystem>

#include "platform/sdl/sdl_audio.h"

namespace platform {

namespace {

class FluidMidiSynth final : public MidiSynth {
public:
    // The settings must exist before the synth, which is built from them, and the rate is set in
    // between so that the synth starts with it. On failure the members keep what was created and
    // the destructor frees it.
    bool Start(const char* soundFont) {
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) {
            return false;
        }
        fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
        synth_ = new_fluid_synth(settings_);
        return synth_ != nullptr && fluid_synth_sfload(synth_, soundFont, 1) != FLUID_FAILED;
    }

    ~FluidMidiSynth() override {
        // The synth goes first because it still refers to the settings.
        if (synth_ != nullptr) {
            delete_fluid_synth(synth_);
        }
        if (settings_ != nullptr) {
            delete_fluid_settings(settings_);
        }
    }

    // Unpacks a short MIDI message: status in the low byte, then two 7-bit data bytes. 0x007F07B1
    // gives status 0xB0, channel 1, controller 7 and value 127.
    void Send(uint32_t message) override {
        const int status = message & 0xF0;
        const int channel = message & 0x0F;
        const int data1 = (message >> 8) & 0x7F;
        const int data2 = (message >> 16) & 0x7F;
        switch (status) {
        case 0x80:
            fluid_synth_noteoff(synth_, channel, data1);
            break;
        case 0x90:
            fluid_synth_noteon(synth_, channel, data1, data2);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth_, channel, data1, data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth_, channel, data1, data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth_, channel, data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth_, channel, data1);
            break;
        case 0xE0:
            // Pitch bend is one 14-bit value, low seven bits first: data 0x00 and 0x40 give 8192,
            // the centre.
            fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7));
            break;
        // System messages (0xF0 and up) and stray data bytes are dropped.
        default:
            break;
        }
    }

    void Render(int16_t* out, uint32_t frames, uint32_t rate) override {
        if (rate != rate_) {
            rate_ = rate;
            fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
        }
        // Both channels write to the same buffer, left from index 0 and right from index 1, each
        // in steps of 2, which yields interleaved stereo.
        fluid_synth_write_s16(synth_, static_cast<int>(frames), out, 0, 2, out, 1, 2);
    }

    void Reset() override { fluid_synth_system_reset(synth_); }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    uint32_t rate_ = 44100;
};

} // namespace

const char* DefaultSoundFont() {
    static const char* const candidates[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                             "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                             "/usr/share/sounds/sf2/default-GM.sf2"};
    for (const char* candidate : candidates) {
        // With an error_code the check does not throw on a path it cannot examine; that candidate
        // is passed over.
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) {
            return candidate;
        }
    }
    return "";
}

std::unique_ptr<MidiSynth> CreateFluidMidiSynth() {
    const char* font = DefaultSoundFont();
    if (*font == '\0') {
        return nullptr;
    }
    auto synth = std::make_unique<FluidMidiSynth>();
    if (!synth->Start(font)) {
        return nullptr;
    }
    return synth;
}

} // namespace platform
