/*
 * Keeps a copy of the last presented picture and turns it into ARGB pixels on request. Present
 * also copies the masks and palette, so later changes to them do not alter the kept picture; it
 * clears converted_, and the next QueryFrame converts once.
 */
#include "platform/headless/headless_display.h"

#include <cstring>

namespace platform {

void HeadlessDisplay::Present(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height, uint32_t depth) {
    // Rows are packed without padding: 100 pixels at 16 bits take 200 bytes whatever the pitch. An
    // unknown depth gives 0 and copies nothing.
    const size_t rowBytes = size_t(width) * (depth == 8 ? 1 : depth == 16 ? 2 : depth == 32 ? 4 : 0);
    presented_.resize(rowBytes * height);
    for (uint32_t y = 0; y < height && rowBytes > 0; ++y)
        std::memcpy(presented_.data() + y * rowBytes, pixels + ptrdiff_t(y) * pitch, rowBytes);
    presentedPitch_ = static_cast<int32_t>(rowBytes);
    presentedDepth_ = depth;
    presentedMasks_ = masks_;
    presentedHasPalette_ = hasPalette_;
    if (hasPalette_)
        std::memcpy(presentedPalette_, palette_, sizeof presentedPalette_);
    frameWidth_ = width;
    frameHeight_ = height;
    converted_ = false;
}

const std::vector<uint32_t>& HeadlessDisplay::QueryFrame() const {
    if (!converted_) {
        frame_.resize(size_t(frameWidth_) * frameHeight_);
        ConvertToArgb(presented_.data(), presentedPitch_, frameWidth_, frameHeight_, presentedDepth_, presentedMasks_,
                      presentedHasPalette_ ? presentedPalette_ : nullptr, frame_.data(), frameWidth_);
        converted_ = true;
    }
    return frame_;
}

} // namespace platform
