#pragma once
// The headless audio device: opens nothing and plays nothing. Whoever wants the sound pulls it
// from the mixer (tests do, sample by sample). A device that refuses to open stands for a
// machine without a sound card.
#include "platform/audio.h"

namespace platform {

class HeadlessAudioDevice final : public AudioDevice {
public:
    explicit HeadlessAudioDevice(bool available = true) : available_(available) {}
    bool Open(uint32_t, AudioMixer&) override { return available_; }
    void Close() override {}
    const char* Name() const override { return available_ ? "headless" : "none"; }

private:
    bool available_;
};

// A factory for SetAudioDeviceFactory that finds no device.
std::unique_ptr<AudioDevice> CreateMissingAudioDevice();

} // namespace platform
