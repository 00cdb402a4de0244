#include "platform/headless/headless_display.h"

namespace platform {

void HeadlessDisplay::Present(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height, uint32_t depth) {
    frame_.assign(size_t(width) * height, 0);
    frameWidth_ = width;
    frameHeight_ = height;
    ConvertToArgb(pixels, pitch, width, height, depth, masks_, hasPalette_ ? palette_ : nullptr, frame_.data(), width);
}

} // namespace platform
