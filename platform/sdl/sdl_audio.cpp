/*
 * Plays the software mixer through SDL and registers the media back ends. Open starts SDL's audio,
 * opens a device and unpauses it; from then on SDL calls Callback, which pulls frames from the
 * mixer until Close. The mixer is borrowed, so it must outlive the open device.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include "platform/sdl/ffmpeg_video.h"

namespace platform {

namespace {

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }

    bool Open(uint32_t rate, AudioMixer& mixer) override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        // Recorded before the device is opened, so that Close can undo the subsystem start if that
        // fails.
        initialised_ = true;
        mixer_ = &mixer;
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(rate);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = &SdlAudioDevice::Callback;
        wanted.userdata = this;
        SDL_AudioSpec got{};
        // Allowing no changes makes SDL convert for the hardware, so the callback keeps 16-bit
        // stereo at the requested rate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
        if (device_ == 0) {
            Close();
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() override {
        if (device_ != 0) {
            // Closing the device ends the callbacks, so this precedes the subsystem shutdown.
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
        if (initialised_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            initialised_ = false;
        }
    }

    const char* Name() const override { return "sdl"; }

private:
    static void Callback(void* user, Uint8* stream, int length) {
        auto* self = static_cast<SdlAudioDevice*>(user);
        // Runs on SDL's audio thread. A frame is two 16-bit samples, so 4096 bytes are 1024
        // frames.
        self->mixer_->Render(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
    }

    AudioMixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
};

} // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice() {
    return std::make_unique<SdlAudioDevice>();
}

void InstallSdlMedia() {
    SetAudioDeviceFactory(CreateSdlAudioDevice);
    SetMidiSynthFactory(CreateFluidMidiSynth);
    SetMusicDecoderFactory(CreateMpg123Decoder);
    SetVideoDecoderFactory(CreateFfmpegVideoDecoder);
}

} // namespace platform
