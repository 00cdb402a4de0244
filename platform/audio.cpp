/*
 * Picks the output device through an installable factory and ties its life to the mixer it plays.
 */
#include "platform/audio.h"

#include <atomic>

#include "platform/headless/headless_audio_device.h"

namespace platform {

namespace {
std::atomic<AudioDeviceFactory> deviceFactory{nullptr};
}

void SetAudioDeviceFactory(AudioDeviceFactory factory) {
    deviceFactory = factory;
}

std::unique_ptr<AudioDevice> CreateAudioDevice() {
    // Loaded once, so the null test and the call use the same pointer.
    AudioDeviceFactory factory = deviceFactory.load();
    if (factory != nullptr) {
        return factory();
    }
    return std::make_unique<HeadlessAudioDevice>();
}

Audio::Audio(std::unique_ptr<AudioDevice> device, uint32_t rate) : mixer_(rate), device_(std::move(device)) {}

Audio::~Audio() {
    // Also runs when Open below fails, so a device must accept Close after an unsuccessful Open.
    device_->Close();
}

std::unique_ptr<Audio> Audio::Open(uint32_t rate) {
    std::unique_ptr<AudioDevice> device = CreateAudioDevice();
    if (!device) {
        return nullptr;
    }
    std::unique_ptr<Audio> audio(new Audio(std::move(device), rate));
    if (!audio->device_->Open(audio->mixer_.Rate(), audio->mixer_)) {
        return nullptr;
    }
    return audio;
}

} // namespace platform
