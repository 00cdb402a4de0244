#pragma once
// The headless movie decoder: uncompressed YUV4MPEG2 files ("ffmpeg -i movie -f yuv4mpegpipe"),
// 4:2:0, 4:4:4 or monochrome, converted to RGB with the BT.601 studio-range matrix. Movies in
// any other format are refused.
#include <cstdio>
#include <vector>

#include "platform/video.h"

namespace platform {

class Y4mVideoDecoder final : public VideoDecoder {
public:
    ~Y4mVideoDecoder() override;
    bool Open(const std::filesystem::path& path, AudioMixer* soundMixer) override;
    VideoSummary Summary() const override { return summary_; }
    bool DecodeNext() override;
    bool Rewind() override;
    const uint32_t* Pixels() const override { return pixels_.data(); }

private:
    enum class Chroma { k420, k444, kMono };
    std::FILE* file_ = nullptr;
    VideoSummary summary_;
    Chroma chroma_ = Chroma::k420;
    long firstFrame_ = 0;
    size_t frameBytes_ = 0;
    std::vector<uint8_t> planes_;
    std::vector<uint32_t> pixels_;
};

} // namespace platform
