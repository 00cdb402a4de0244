/*
 * Builds the headless audio device whose Open always returns false.
 */
#include "platform/headless/headless_audio_device.h"

namespace platform {

std::unique_ptr<AudioDevice> CreateMissingAudioDevice() {
    return std::make_unique<HeadlessAudioDevice>(false);
}

} // namespace platform
