/*
 * Mixes PCM buffers and streaming sources into interleaved 16-bit stereo. Control calls change a
 * buffer's state under one mutex in MixerCore, which the mixer and its buffers share by
 * shared_ptr; buffers enter and leave its list as raw pointers in their constructor and
 * destructor. Render only tries that mutex, sums the playing buffers through MixInto and then the
 * sources into a 32-bit accumulator, and clips the sums last.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

struct MixerCore {
    std::mutex mutex;
    std::vector<SoundBuffer*> buffers;
    std::vector<AudioSource*> sources;
    int32_t masterVolume = kVolumeFull;
};

double VolumeToGain(int32_t hundredthsDb) {
    if (hundredthsDb <= kVolumeSilent) {
        return 0.0;
    }
    if (hundredthsDb >= 0) {
        return 1.0;
    }
    // A value of -2000 gives 0.1 and -600 about 0.501. At -10000 the formula would still give
    // 0.00001, so the test above returns a true zero instead.
    return std::pow(10.0, hundredthsDb / 2000.0);
}

void PanToGains(int32_t pan, double& left, double& right) {
    pan = std::clamp(pan, -10000, 10000);
    // The side the pan moves away from is attenuated: pan 2000 gives left VolumeToGain(-2000) =
    // 0.1 and right 1.0.
    left = pan > 0 ? VolumeToGain(-pan) : 1.0;
    right = pan < 0 ? VolumeToGain(pan) : 1.0;
}

SoundBuffer::SoundBuffer(std::shared_ptr<MixerCore> core, const PcmFormat& format,
                         std::shared_ptr<std::vector<uint8_t>> data)
    : core_(std::move(core)), format_(format), data_(std::move(data)), size_(static_cast<uint32_t>(data_->size())) {
    std::lock_guard lock(core_->mutex);
    core_->buffers.push_back(this);
}

SoundBuffer::~SoundBuffer() {
    // Waits for a Render in progress, so the raw pointer leaves the list before the object goes.
    // core_ keeps the mutex alive even when the mixer was destroyed first.
    std::lock_guard lock(core_->mutex);
    auto& list = core_->buffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

uint8_t* SoundBuffer::Lock(uint32_t offset, uint32_t bytes) {
    // Subtracting rather than adding keeps the test from overflowing: in a 16-byte buffer, offset
    // 12 with 8 bytes fails because 8 > 4.
    if (offset > size_ || bytes > size_ - offset) {
        return nullptr;
    }
    return data_->data() + offset;
}

bool SoundBuffer::Write(uint32_t offset, const void* data, uint32_t bytes) {
    uint8_t* target = Lock(offset, bytes);
    if (target == nullptr) {
        return false;
    }
    std::lock_guard lock(core_->mutex);
    std::memcpy(target, data, bytes);
    return true;
}

void SoundBuffer::Play(bool loop) {
    std::lock_guard lock(core_->mutex);
    // The cursor stays where it is, so Play resumes after Stop. A buffer shorter than one frame
    // stays stopped, as MixInto would have no frame to read.
    playing_ = size_ >= format_.BlockAlign();
    looping_ = loop;
}

void SoundBuffer::Stop() {
    std::lock_guard lock(core_->mutex);
    playing_ = false;
}

bool SoundBuffer::IsPlaying() const {
    std::lock_guard lock(core_->mutex);
    return playing_;
}

bool SoundBuffer::IsLooping() const {
    std::lock_guard lock(core_->mutex);
    return looping_;
}

void SoundBuffer::SetVolume(int32_t hundredthsDb) {
    std::lock_guard lock(core_->mutex);
    volume_ = std::clamp(hundredthsDb, kVolumeSilent, kVolumeFull);
}

int32_t SoundBuffer::Volume() const {
    std::lock_guard lock(core_->mutex);
    return volume_;
}

void SoundBuffer::SetPan(int32_t pan) {
    std::lock_guard lock(core_->mutex);
    pan_ = std::clamp(pan, -10000, 10000);
}

int32_t SoundBuffer::Pan() const {
    std::lock_guard lock(core_->mutex);
    return pan_;
}

void SoundBuffer::SetFrequency(uint32_t hz) {
    std::lock_guard lock(core_->mutex);
    frequency_ = hz;
}

uint32_t SoundBuffer::Frequency() const {
    std::lock_guard lock(core_->mutex);
    return frequency_ == 0 ? format_.rate : frequency_;
}

uint32_t SoundBuffer::PlayCursor() const {
    std::lock_guard lock(core_->mutex);
    return static_cast<uint32_t>(position_ >> 32) * format_.BlockAlign();
}

void SoundBuffer::SetPlayCursor(uint32_t bytes) {
    std::lock_guard lock(core_->mutex);
    uint32_t frames = size_ / format_.BlockAlign();
    // Rounds down to a whole frame and stops at the end: with 2-byte frames, byte 5 becomes frame
    // 2.
    uint64_t frame = std::min<uint64_t>(bytes / format_.BlockAlign(), frames);
    position_ = frame << 32;
}

void SoundBuffer::MixInto(int32_t* mix, uint32_t frames, uint32_t rate, double master) {
    if (!playing_) {
        return;
    }
    const uint32_t align = format_.BlockAlign();
    const uint64_t total = size_ / align;
    // Source frames per output frame in 32.32 fixed point: 16000 Hz into 8000 Hz steps by 2.0,
    // while 22050 Hz into 44100 Hz steps by 0.5 and reads each frame twice.
    const uint64_t step = (static_cast<uint64_t>(frequency_ == 0 ? format_.rate : frequency_) << 32) / rate;
    double panLeft = 1.0;
    double panRight = 1.0;
    PanToGains(pan_, panLeft, panRight);
    const double gain = VolumeToGain(volume_) * master;
    const double gainLeft = gain * panLeft;
    const double gainRight = gain * panRight;
    const uint8_t* data = data_->data();
    for (uint32_t i = 0; i < frames; ++i) {
        uint64_t frame = position_ >> 32;
        // The end is noticed when a further frame is wanted, so a one-shot buffer whose last frame
        // was just mixed still reports that it is playing.
        if (frame >= total) {
            if (!looping_) {
                playing_ = false;
                position_ = 0;
                return;
            }
            // Subtracting the length instead of zeroing keeps the fractional part of the cursor
            // across the wrap.
            position_ -= total << 32;
            frame = position_ >> 32;
        }
        const uint8_t* at = data + frame * align;
        int32_t left;
        int32_t right;
        if (format_.bits == 8) {
            // 8-bit samples are unsigned around 128; centring and scaling by 256 brings them to
            // the 16-bit range, so 138 becomes 2560.
            left = (static_cast<int32_t>(at[0]) - 128) << 8;
            right = format_.channels == 2 ? (static_cast<int32_t>(at[1]) - 128) << 8 : left;
        } else {
            left = static_cast<int16_t>(at[0] | (at[1] << 8));
            right = format_.channels == 2 ? static_cast<int16_t>(at[2] | (at[3] << 8)) : left;
        }
        mix[2 * i] += static_cast<int32_t>(std::lround(left * gainLeft));
        mix[2 * i + 1] += static_cast<int32_t>(std::lround(right * gainRight));
        position_ += step;
    }
}

AudioMixer::AudioMixer(uint32_t rate) : rate_(rate == 0 ? 44100 : rate), core_(std::make_shared<MixerCore>()) {}

AudioMixer::~AudioMixer() = default;

std::shared_ptr<SoundBuffer> AudioMixer::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
    if ((format.channels != 1 && format.channels != 2) || (format.bits != 8 && format.bits != 16) || format.rate == 0) {
        return nullptr;
    }
    // Drops a trailing partial frame: 7 bytes of 4-byte frames become 4.
    bytes -= bytes % format.BlockAlign();
    auto data = std::make_shared<std::vector<uint8_t>>(bytes, format.bits == 8 ? 0x80 : 0);
    return std::shared_ptr<SoundBuffer>(new SoundBuffer(core_, format, std::move(data)));
}

std::shared_ptr<SoundBuffer> AudioMixer::Duplicate(const SoundBuffer& original) {
    auto copy = std::shared_ptr<SoundBuffer>(new SoundBuffer(core_, original.format_, original.data_));
    // The constructor above locks the same non-recursive mutex, so this lock must come after it.
    // The copy is already listed by then, but it is not playing and MixInto skips it.
    std::lock_guard lock(core_->mutex);
    copy->volume_ = original.volume_;
    copy->pan_ = original.pan_;
    copy->frequency_ = original.frequency_;
    return copy;
}

void AudioMixer::AddSource(AudioSource* source) {
    std::lock_guard lock(core_->mutex);
    core_->sources.push_back(source);
}

void AudioMixer::RemoveSource(AudioSource* source) {
    std::lock_guard lock(core_->mutex);
    auto& list = core_->sources;
    list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

void AudioMixer::SetMasterVolume(int32_t hundredthsDb) {
    std::lock_guard lock(core_->mutex);
    core_->masterVolume = std::clamp(hundredthsDb, kVolumeSilent, kVolumeFull);
}

int32_t AudioMixer::MasterVolume() const {
    std::lock_guard lock(core_->mutex);
    return core_->masterVolume;
}

void AudioMixer::Render(int16_t* out, uint32_t frames) {
    framesRendered_ += frames;
    // The audio thread must not wait. The frame count was raised before this point, so a silent
    // block still moves it on.
    std::unique_lock lock(core_->mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
        return;
    }
    if (accumulator_.size() < static_cast<size_t>(frames) * 2) {
        accumulator_.resize(static_cast<size_t>(frames) * 2);
    }
    // The accumulator grows but does not shrink, so just the part used by this block is cleared.
    std::fill(accumulator_.begin(), accumulator_.begin() + frames * 2, 0);
    const double master = VolumeToGain(core_->masterVolume);
    for (SoundBuffer* buffer : core_->buffers) {
        buffer->MixInto(accumulator_.data(), frames, rate_, master);
    }
    for (AudioSource* source : core_->sources) {
        // The master gain is not passed here; it applies to the buffers alone.
        source->Mix(accumulator_.data(), frames, rate_);
    }
    for (uint32_t i = 0; i < frames * 2; ++i) {
        out[i] = static_cast<int16_t>(std::clamp(accumulator_[i], -32768, 32767));
    }
}

} // namespace platform
