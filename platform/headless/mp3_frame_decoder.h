#pragma once
// The headless music decoder: walks the MPEG audio frame headers of an MP3 file to learn its rate,
// channels and length, and then yields that many frames of silence. A file with no valid frame is
// refused, as the real decoder refuses it.
#include <cstdint>
#include <vector>

#include "platform/music_stream.h"

namespace platform {

class Mp3FrameDecoder final : public MusicDecoder {
public:
    bool Open(const std::filesystem::path& path) override;
    uint32_t Rate() const override { return rate_; }
    uint16_t Channels() const override { return channels_; }
    uint32_t Read(int16_t* out, uint32_t frames) override;
    bool Rewind() override;

    uint64_t TotalFrames() const { return total_; }
    // Counts the frames of an MP3 image; false when it holds none.
    bool Scan(const std::vector<uint8_t>& bytes);

private:
    uint32_t rate_ = 0;
    uint16_t channels_ = 0;
    uint64_t total_ = 0;
    uint64_t position_ = 0;
};

} // namespace platform
