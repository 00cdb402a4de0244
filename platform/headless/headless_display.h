#pragma once
// The display without a window: memory surfaces like the real one, and the last presented
// picture kept for tests to look at as 0xAARRGGBB pixels. The picture is kept as it came and
// converted only when asked for: a run presents thousands of pictures and looks at a few.
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace platform {

class HeadlessDisplay final : public MemoryDisplay {
public:
    const char* QueryName() const override { return "headless"; }

    // The picture last presented (width x height 0xAARRGGBB pixels; empty before the first).
    const std::vector<uint32_t>& QueryFrame() const;
    uint32_t QueryFrameWidth() const { return frameWidth_; }
    uint32_t QueryFrameHeight() const { return frameHeight_; }

protected:
    void Present(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height, uint32_t depth) override;
    DisplayResult OpenOutput(uint32_t, uint32_t, bool) override { return DisplayResult::kOk; }

private:
    // The last picture in its own format, with the masks and palette it was presented with.
    std::vector<uint8_t> presented_;
    int32_t presentedPitch_ = 0;
    uint32_t presentedDepth_ = 0;
    PixelMasks presentedMasks_;
    uint8_t presentedPalette_[768] = {};
    bool presentedHasPalette_ = false;
    uint32_t frameWidth_ = 0, frameHeight_ = 0;
    // Converted from `presented_` when first asked for after a present.
    mutable std::vector<uint32_t> frame_;
    mutable bool converted_ = true;
};

} // namespace platform
