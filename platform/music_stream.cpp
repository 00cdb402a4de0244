/*
 * Mixes a decoded track into the output at the mixer's rate. Control calls change the state under
 * mutex_, while Mix pulls decoded blocks into pending_, steps through them with a 32.32
 * fixed-point phase and adds the scaled samples. Open comes before Play, Stop and Rewind, which
 * fail without a decoder. The end of the track is reported through an atomic flag that
 * TakeCompletion polls.
 */
#include "platform/music_stream.h"

#include <algorithm>
#include <cmath>

#include "platform/headless/mp3_frame_decoder.h"

namespace platform {

namespace {
std::atomic<MusicDecoderFactory> decoderFactory{nullptr};
constexpr uint32_t kDecodeFrames = 1152;
} // namespace

void SetMusicDecoderFactory(MusicDecoderFactory factory) {
    decoderFactory = factory;
}

// The result of an installed factory is passed on even when null; MusicStream::Open treats that as
// a failure.
std::unique_ptr<MusicDecoder> CreateMusicDecoder() {
    MusicDecoderFactory factory = decoderFactory.load();
    if (factory != nullptr) {
        return factory();
    }
    return std::make_unique<Mp3FrameDecoder>();
}

MusicStream::MusicStream(AudioMixer& mixer) : mixer_(mixer) {
    mixer_.AddSource(this);
}

MusicStream::~MusicStream() {
    mixer_.RemoveSource(this);
}

bool MusicStream::Open(const std::filesystem::path& path) {
    // Opened before the lock is taken, so a track already playing goes on while the new file is
    // read. A failure closes that old track too.
    std::unique_ptr<MusicDecoder> decoder = CreateMusicDecoder();
    if (!decoder || !decoder->Open(path) || decoder->Rate() == 0 ||
        (decoder->Channels() != 1 && decoder->Channels() != 2)) {
        Close();
        return false;
    }
    std::lock_guard lock(mutex_);
    decoder_ = std::move(decoder);
    playing_ = false;
    position_ = 0;
    phase_ = 0;
    pending_.clear();
    pendingAt_ = 0;
    // A 22050 Hz track on a 44100 Hz mixer gives 0.5, stored as 2^31, so each source frame is used
    // twice.
    step_ = (static_cast<uint64_t>(decoder_->Rate()) << 32) / mixer_.Rate();
    completed_ = false;
    return true;
}

void MusicStream::Close() {
    std::lock_guard lock(mutex_);
    decoder_.reset();
    playing_ = false;
    pending_.clear();
    pendingAt_ = 0;
}

bool MusicStream::IsOpen() const {
    std::lock_guard lock(mutex_);
    return decoder_ != nullptr;
}

bool MusicStream::Play() {
    std::lock_guard lock(mutex_);
    if (!decoder_) {
        return false;
    }
    // Goes on from the current position; call Rewind first to hear a finished track again.
    playing_ = true;
    return true;
}

bool MusicStream::Stop() {
    std::lock_guard lock(mutex_);
    if (!decoder_) {
        return false;
    }
    playing_ = false;
    return true;
}

bool MusicStream::Rewind() {
    std::lock_guard lock(mutex_);
    if (!decoder_ || !decoder_->Rewind()) {
        return false;
    }
    // Decoded samples and the phase belong to the old position, so they are dropped with it.
    position_ = 0;
    phase_ = 0;
    pending_.clear();
    pendingAt_ = 0;
    return true;
}

bool MusicStream::IsPlaying() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

void MusicStream::SetVolume(int32_t hundredthsDb) {
    std::lock_guard lock(mutex_);
    volume_ = std::clamp(hundredthsDb, kVolumeSilent, kVolumeFull);
}

int32_t MusicStream::Volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

uint64_t MusicStream::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

bool MusicStream::TakeCompletion() {
    // Reads and clears in one step without the mutex, so polling does not make Mix skip a block.
    return completed_.exchange(false);
}

void MusicStream::Mix(int32_t* mix, uint32_t frames, uint32_t) {
    // If a control call holds the mutex, the block is skipped rather than delayed and the position
    // stays put.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !playing_ || !decoder_) {
        return;
    }
    const uint16_t channels = decoder_->Channels();
    const double gain = VolumeToGain(volume_);
    for (uint32_t i = 0; i < frames; ++i) {
        // Drop whole source frames the phase has passed, decoding more as needed.
        while (true) {
            size_t available = (pending_.size() - pendingAt_) / channels;
            if (available > 0 && phase_ < (1ull << 32)) {
                break;
            }
            // A step of 2.0, as for 88200 Hz into 44100, moves phase_ on by two, so two source
            // frames are dropped here before the next is used.
            if (available > 0) {
                pendingAt_ += channels;
                phase_ -= 1ull << 32;
                ++position_;
                continue;
            }
            pending_.resize(static_cast<size_t>(kDecodeFrames) * channels);
            uint32_t got = decoder_->Read(pending_.data(), kDecodeFrames);
            pending_.resize(static_cast<size_t>(got) * channels);
            pendingAt_ = 0;
            if (got == 0) {
                // The rest of the block gets nothing from this source.
                playing_ = false;
                completed_ = true;
                return;
            }
        }
        const int16_t* frame = pending_.data() + pendingAt_;
        const int32_t left = frame[0];
        const int32_t right = channels == 2 ? frame[1] : left;
        mix[2 * i] += static_cast<int32_t>(std::lround(left * gain));
        mix[2 * i + 1] += static_cast<int32_t>(std::lround(right * gain));
        phase_ += step_;
    }
}

} // namespace platform
