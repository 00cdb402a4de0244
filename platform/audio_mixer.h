#pragma once
// The one software mixer of the program. Sound buffers (PCM data with their own play cursor,
// volume, pan and frequency) and streaming sources (the MIDI synthesizer, music, movie sound)
// are mixed into interleaved 16-bit stereo at the output rate. Both audio backends drive it: the
// real one from its audio callback, the headless one when a test pulls samples. Rendering never
// waits for a lock: while a control call holds it, that block is silence.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

struct PcmFormat {
    uint32_t rate = 44100;
    uint16_t channels = 2;
    uint16_t bits = 16;
    uint32_t BlockAlign() const { return static_cast<uint32_t>(channels) * (bits / 8); }
};

// Volumes are hundredths of a decibel: 0 full, -10000 silence. Pan runs from -10000 (left only)
// to 10000 (right only), attenuating the other side by that many hundredths of a decibel.
inline constexpr int32_t kVolumeSilent = -10000;
inline constexpr int32_t kVolumeFull = 0;
// The linear gain of a volume in hundredths of dB (0 at or below -10000).
double VolumeToGain(int32_t hundredthsDb);
// Left and right gains of a pan value.
void PanToGains(int32_t pan, double& left, double& right);

// A streaming source mixed after the buffers. Mix adds `frames` stereo frames into `mix`
// (interleaved left/right, 32-bit sums). It runs on the audio thread with the mixer locked, so it
// must not call back into the mixer and should only try its own locks.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void Mix(int32_t* mix, uint32_t frames, uint32_t rate) = 0;
};

struct MixerCore;

class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    const PcmFormat& Format() const { return format_; }
    uint32_t Size() const { return size_; }
    // A pointer to `bytes` bytes at `offset`, or null when the range leaves the buffer. Writing
    // while the buffer plays is allowed away from the play cursor (the streaming halves do it).
    uint8_t* Lock(uint32_t offset, uint32_t bytes);
    void Unlock() {}
    bool Write(uint32_t offset, const void* data, uint32_t bytes);

    void Play(bool loop);
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const;
    void SetVolume(int32_t hundredthsDb);
    int32_t Volume() const;
    void SetPan(int32_t pan);
    int32_t Pan() const;
    // Samples per second to play at; 0 plays at the buffer's own rate.
    void SetFrequency(uint32_t hz);
    uint32_t Frequency() const;
    // The play cursor in bytes from the start of the buffer.
    uint32_t PlayCursor() const;
    void SetPlayCursor(uint32_t bytes);

private:
    friend class AudioMixer;
    friend struct MixerCore;
    SoundBuffer(std::shared_ptr<MixerCore> core, const PcmFormat& format, std::shared_ptr<std::vector<uint8_t>> data);
    // Adds this buffer's sound to the mix (mixer locked).
    void MixInto(int32_t* mix, uint32_t frames, uint32_t rate, double master);

    std::shared_ptr<MixerCore> core_;
    PcmFormat format_;
    std::shared_ptr<std::vector<uint8_t>> data_;
    uint32_t size_;
    bool playing_ = false;
    bool looping_ = false;
    int32_t volume_ = kVolumeFull;
    int32_t pan_ = 0;
    uint32_t frequency_ = 0;
    uint64_t position_ = 0; // frames, 32.32 fixed point
};

class AudioMixer {
public:
    explicit AudioMixer(uint32_t rate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    uint32_t Rate() const { return rate_; }
    // A silent buffer of `bytes` bytes (whole frames) in its own format; null for a format the
    // mixer cannot play (channels 1 or 2, bits 8 or 16, a rate above 0).
    std::shared_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes);
    // A second buffer over the same data with its own cursor, volume and state.
    std::shared_ptr<SoundBuffer> Duplicate(const SoundBuffer& original);

    void AddSource(AudioSource* source);
    // After it returns the source is never called again.
    void RemoveSource(AudioSource* source);

    void SetMasterVolume(int32_t hundredthsDb);
    int32_t MasterVolume() const;

    // Fills `frames` interleaved stereo frames. Silence when a control call holds the lock.
    void Render(int16_t* out, uint32_t frames);
    // Frames rendered so far (blocks skipped for a busy lock count too).
    uint64_t FramesRendered() const { return framesRendered_.load(); }

private:
    uint32_t rate_;
    std::shared_ptr<MixerCore> core_;
    std::vector<int32_t> accumulator_;
    std::atomic<uint64_t> framesRendered_{0};
};

} // namespace platform
