#pragma once
// Music played from a compressed file through the software mixer: open, play, pause, stop, seek
// to the start, volume in hundredths of dB, and a completion notice raised once when the track
// has played to its end. Decoding happens in a MusicDecoder: the real backend's decodes MP3 with
// libmpg123; the headless one reads the MP3 frame headers and plays that long in silence, so
// play times and ends behave as they would with a sound card.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_mixer.h"

namespace platform {

class MusicDecoder {
public:
    virtual ~MusicDecoder() = default;
    // False when the file cannot be read as music.
    virtual bool Open(const std::filesystem::path& path) = 0;
    virtual uint32_t Rate() const = 0;
    virtual uint16_t Channels() const = 0;
    // Up to `frames` frames of interleaved 16-bit samples; 0 at the end of the track.
    virtual uint32_t Read(int16_t* out, uint32_t frames) = 0;
    virtual bool Rewind() = 0;
};

using MusicDecoderFactory = std::unique_ptr<MusicDecoder> (*)();
// Installs the decoder factory (null restores the headless one).
void SetMusicDecoderFactory(MusicDecoderFactory factory);
std::unique_ptr<MusicDecoder> CreateMusicDecoder();

class MusicStream final : public AudioSource {
public:
    explicit MusicStream(AudioMixer& mixer);
    ~MusicStream() override;
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Opens a file (a real path) and leaves it stopped at its start; false when it is unreadable.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const;
    bool Play();
    // Stops output and keeps the position.
    bool Stop();
    bool Rewind();
    bool IsPlaying() const;
    void SetVolume(int32_t hundredthsDb);
    int32_t Volume() const;
    // Frames of the track played so far.
    uint64_t Position() const;
    // True once for each time the track played to its end (output has then stopped).
    bool TakeCompletion();

    void Mix(int32_t* mix, uint32_t frames, uint32_t rate) override;

private:
    AudioMixer& mixer_;
    mutable std::mutex mutex_;
    std::unique_ptr<MusicDecoder> decoder_;
    bool playing_ = false;
    int32_t volume_ = 0;
    uint64_t position_ = 0;
    uint64_t step_ = 0;            // source frames per output frame, 32.32
    uint64_t phase_ = 0;           // fraction of the next source frame, 32.32
    std::vector<int16_t> pending_; // decoded frames not yet mixed
    size_t pendingAt_ = 0;
    std::atomic<bool> completed_{false};
};

} // namespace platform
