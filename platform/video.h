#pragma once
// Movies: open a file, read its summary (size, frame count, rate), and step through it frame by
// frame: ask whether the next frame is due on the engine clock, decode it, copy it into a
// caller's buffer in one of the engine's pixel formats (clipped to that buffer), advance, jump to
// a frame. Frame numbers count from 1. Decoding is done by a VideoDecoder: the real backend's
// uses FFmpeg and opens whatever FFmpeg reads; the headless one reads uncompressed YUV4MPEG2
// movies (which FFmpeg writes), so the frame logic is tested without the media libraries.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio_mixer.h"

namespace platform {

enum class VideoPixelFormat { kRgb555, kRgb565, kRgb655, kArgb8888 };

struct VideoSummary {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frames = 0;
    uint32_t rateNumerator = 30;
    uint32_t rateDenominator = 1;
};

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    // Opens a movie; `soundMixer` (may be null) receives its sound.
    virtual bool Open(const std::filesystem::path& path, AudioMixer* soundMixer) = 0;
    virtual VideoSummary Summary() const = 0;
    // Decodes the next frame into Pixels(); false at the end or on a broken frame.
    virtual bool DecodeNext() = 0;
    virtual bool Rewind() = 0;
    // The last decoded frame, width x height pixels of 0xAARRGGBB.
    virtual const uint32_t* Pixels() const = 0;
};

using VideoDecoderFactory = std::unique_ptr<VideoDecoder> (*)();
// Installs the decoder factory (null restores the headless one).
void SetVideoDecoderFactory(VideoDecoderFactory factory);
std::unique_ptr<VideoDecoder> CreateVideoDecoder();

class Video {
public:
    // Null when the movie cannot be opened. A frame rate of 0 keeps the movie's own.
    static std::unique_ptr<Video> Open(const std::filesystem::path& path, uint32_t frameRate, AudioMixer* soundMixer);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    const VideoSummary& Summary() const { return summary_; }
    // The frame the next DoFrame decodes, 1 to FrameCount(); FrameCount() + 1 once past the end.
    uint32_t FrameNumber() const { return frame_; }
    uint32_t FrameCount() const { return summary_.frames; }
    // True when the current frame's time on the engine clock has come (past the last frame: when
    // the last frame's time is over).
    bool IsFrameDue() const;
    // Decodes the current frame; false when it could not be decoded.
    bool DoFrame();
    // Copies the decoded frame to (x, y) of a buffer of bufferWidth x bufferHeight pixels with
    // `pitch` bytes a row; whatever falls outside the buffer is left out.
    void CopyToBuffer(void* destination, int32_t pitch, uint32_t bufferWidth, uint32_t bufferHeight, int32_t x,
                      int32_t y, VideoPixelFormat format) const;
    void NextFrame();
    // Jumps to a frame (1-based) and restarts the clock from it.
    bool Goto(uint32_t frame);

private:
    Video() = default;
    uint64_t DueTime(uint32_t frame) const;

    std::unique_ptr<VideoDecoder> decoder_;
    VideoSummary summary_;
    uint32_t frame_ = 1;
    uint32_t decoded_ = 0; // frames taken from the decoder since its start
    uint64_t start_ = 0;   // clock counter at which frame `startFrame_` was due
    uint32_t startFrame_ = 1;
    bool haveFrame_ = false;
};

} // namespace platform
