/*
 * Plays a video against the platform's performance counter. Open chooses a decoder and settles the
 * frame rate; after that IsFrameDue tells when the current frame's time has come, DoFrame decodes
 * up to it, CopyToBuffer draws it and NextFrame moves on. CopyToBuffer draws nothing until a
 * DoFrame has succeeded, both at the start and after a Goto. The decoder only runs forward, so
 * going back means rewinding and decoding again.
 */
#include "platform/video.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/clock.h"
#include "platform/headless/y4m_video_decoder.h"

namespace platform {

namespace {

// Null selects the built-in Y4M decoder.
std::atomic<VideoDecoderFactory> decoderFactory{nullptr};

// Low bits are cut off, not rounded: 0xFF8040 in 565 gives 31 << 11 | 32 << 5 | 8 = 0xFC08.
uint32_t Pack(uint32_t argb, VideoPixelFormat format) {
    const uint32_t r = (argb >> 16) & 0xFF;
    const uint32_t g = (argb >> 8) & 0xFF;
    const uint32_t b = argb & 0xFF;
    switch (format) {
    case VideoPixelFormat::kRgb555:
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case VideoPixelFormat::kRgb565:
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case VideoPixelFormat::kRgb655:
        return ((r >> 2) << 10) | ((g >> 3) << 5) | (b >> 3);
    case VideoPixelFormat::kArgb8888:
    default:
        return argb | 0xFF000000u;
    }
}

} // namespace

void SetVideoDecoderFactory(VideoDecoderFactory factory) {
    decoderFactory = factory;
}

std::unique_ptr<VideoDecoder> CreateVideoDecoder() {
    VideoDecoderFactory factory = decoderFactory.load();
    if (factory != nullptr) {
        return factory();
    }
    return std::make_unique<Y4mVideoDecoder>();
}

std::unique_ptr<Video> Video::Open(const std::filesystem::path& path, uint32_t frameRate, AudioMixer* soundMixer) {
    std::unique_ptr<VideoDecoder> decoder = CreateVideoDecoder();
    if (!decoder || !decoder->Open(path, soundMixer)) {
        return nullptr;
    }
    std::unique_ptr<Video> video(new Video());
    video->summary_ = decoder->Summary();
    if (video->summary_.width == 0 || video->summary_.height == 0 || video->summary_.frames == 0) {
        return nullptr;
    }
    // A nonzero rate from the caller overrides the file's own.
    if (frameRate != 0) {
        video->summary_.rateNumerator = frameRate;
        video->summary_.rateDenominator = 1;
    }
    // DueTime divides by the numerator, so it must not stay zero.
    if (video->summary_.rateNumerator == 0 || video->summary_.rateDenominator == 0) {
        video->summary_.rateNumerator = 30;
        video->summary_.rateDenominator = 1;
    }
    video->decoder_ = std::move(decoder);
    // Taken last, so the time spent opening the file does not count as playing time.
    video->start_ = CurrentClock().QueryPerformanceCounter();
    return video;
}

Video::~Video() = default;

// Computed from the start instead of step by step, so rounding does not add up. At 30000/1001, 30
// frames after the start with 1000000 ticks a second, it gives 30030 * 1000000 / 30000 = 1001000
// ticks.
uint64_t Video::DueTime(uint32_t frame) const {
    const uint64_t frequency = CurrentClock().QueryPerformanceFrequency();
    const uint64_t elapsed = static_cast<uint64_t>(frame - startFrame_) * summary_.rateDenominator;
    return start_ + elapsed * frequency / summary_.rateNumerator;
}

bool Video::IsFrameDue() const {
    // Past the end this tells when the last frame's time is over.
    return CurrentClock().QueryPerformanceCounter() >= DueTime(frame_);
}

bool Video::DoFrame() {
    // haveFrame_ is left as it was, so the last picture can still be copied after the end.
    if (frame_ > summary_.frames) {
        return false;
    }
    // The decoder runs forward only: catch up to the current frame.
    while (decoded_ < frame_) {
        if (!decoder_->DecodeNext()) {
            haveFrame_ = false;
            return false;
        }
        ++decoded_;
    }
    haveFrame_ = true;
    return true;
}

void Video::CopyToBuffer(void* destination, int32_t pitch, uint32_t bufferWidth, uint32_t bufferHeight, int32_t x,
                         int32_t y, VideoPixelFormat format) const {
    if (!haveFrame_ || destination == nullptr) {
        return;
    }
    const uint32_t* pixels = decoder_->Pixels();
    const int32_t width = static_cast<int32_t>(summary_.width);
    const int32_t height = static_cast<int32_t>(summary_.height);
    // The clip is in picture coordinates: x = -10 starts at column 10, and a 100 wide picture at x
    // = 600 in a 640 wide buffer stops at column 40. A picture wholly outside leaves the loops
    // empty.
    const int32_t left = std::max(0, -x);
    const int32_t top = std::max(0, -y);
    const int32_t right = std::min(width, static_cast<int32_t>(bufferWidth) - x);
    const int32_t bottom = std::min(height, static_cast<int32_t>(bufferHeight) - y);
    const int bytes = format == VideoPixelFormat::kArgb8888 ? 4 : 2;
    for (int32_t row = top; row < bottom; ++row) {
        // The signed 64-bit offset also allows a negative pitch.
        uint8_t* line = static_cast<uint8_t*>(destination) + static_cast<int64_t>(row + y) * pitch;
        for (int32_t column = left; column < right; ++column) {
            const uint32_t value = Pack(pixels[static_cast<size_t>(row) * width + column], format);
            uint8_t* at = line + static_cast<int64_t>(column + x) * bytes;
            if (bytes == 4) {
                std::memcpy(at, &value, 4);
            } else {
                const uint16_t half = static_cast<uint16_t>(value);
                std::memcpy(at, &half, 2);
            }
        }
    }
}

void Video::NextFrame() {
    // Stops one past the last frame, the position where DoFrame reports the end.
    if (frame_ <= summary_.frames) {
        ++frame_;
    }
}

bool Video::Goto(uint32_t frame) {
    if (frame < 1 || frame > summary_.frames) {
        return false;
    }
    // The current frame counts as decoded too. With 50 decoded, going to 20 rewinds and decodes
    // 20, while going to 80 decodes 30 more.
    if (frame <= decoded_) {
        if (!decoder_->Rewind()) {
            return false;
        }
        decoded_ = 0;
    }
    frame_ = frame;
    // Restarting the time base here makes the target frame due at once.
    startFrame_ = frame;
    start_ = CurrentClock().QueryPerformanceCounter();
    haveFrame_ = false;
    return true;
}

} // namespace platform
