#pragma once
// The display without a window: memory surfaces like the real one, and the last presented
// picture kept as 0xAARRGGBB pixels for tests to look at.
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace platform {

class HeadlessDisplay final : public MemoryDisplay {
public:
    const char* QueryName() const override { return "headless"; }

    // The picture last presented (width x height 0xAARRGGBB pixels; empty before the first).
    const std::vector<uint32_t>& QueryFrame() const { return frame_; }
    uint32_t QueryFrameWidth() const { return frameWidth_; }
    uint32_t QueryFrameHeight() const { return frameHeight_; }

protected:
    void Present(const uint8_t* pixels, int32_t pitch, uint32_t width, uint32_t height, uint32_t depth) override;
    DisplayResult OpenOutput(uint32_t, uint32_t, bool) override { return DisplayResult::kOk; }

private:
    std::vector<uint32_t> frame_;
    uint32_t frameWidth_ = 0, frameHeight_ = 0;
};

} // namespace platform
