#pragma once
// The sound output service: one software mixer (AudioMixer) and the device that plays what it
// mixes. The real backend opens an SDL audio device whose callback renders the mixer; the
// headless one opens nothing and lets tests pull the mix. Which device is used is decided by a
// factory that the program installs at start-up; without one the headless device is used.
#include <cstdint>
#include <memory>

#include "platform/audio_mixer.h"

namespace platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts output at `rate`, pulling from the mixer; false when there is no usable device.
    virtual bool Open(uint32_t rate, AudioMixer& mixer) = 0;
    // Stops output; the mixer is not called again afterwards.
    virtual void Close() = 0;
    virtual const char* Name() const = 0;
};

using AudioDeviceFactory = std::unique_ptr<AudioDevice> (*)();
// Installs the device factory (null restores the headless one).
void SetAudioDeviceFactory(AudioDeviceFactory factory);
std::unique_ptr<AudioDevice> CreateAudioDevice();

class Audio {
public:
    // Opens the output device; null when there is none (the game then runs silent).
    static std::unique_ptr<Audio> Open(uint32_t rate);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioMixer& Mixer() { return mixer_; }
    uint32_t Rate() const { return mixer_.Rate(); }
    const char* DeviceName() const { return device_->Name(); }

    std::shared_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) {
        return mixer_.CreateBuffer(format, bytes);
    }
    std::shared_ptr<SoundBuffer> Duplicate(const SoundBuffer& buffer) { return mixer_.Duplicate(buffer); }
    void SetMasterVolume(int32_t hundredthsDb) { mixer_.SetMasterVolume(hundredthsDb); }
    int32_t MasterVolume() const { return mixer_.MasterVolume(); }

    // Renders the mix into `out` (interleaved stereo). For a device without a callback of its own
    // (headless); on a real device the callback is the only caller.
    void Pull(int16_t* out, uint32_t frames) { mixer_.Render(out, frames); }

private:
    Audio(std::unique_ptr<AudioDevice> device, uint32_t rate);

    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
};

} // namespace platform
