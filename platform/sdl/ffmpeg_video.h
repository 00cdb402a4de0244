#pragma once
// The real movie decoder: FFmpeg opens and decodes whatever it reads (the game's own movie format
// included), scales each frame to 32-bit RGB, and sends the movie's sound, resampled to the
// mixer's rate, into the software mixer.
#include <memory>

#include "platform/video.h"

namespace platform {

// For SetVideoDecoderFactory.
std::unique_ptr<VideoDecoder> CreateFfmpegVideoDecoder();

} // namespace platform
