/*
 * Draws known pictures on surfaces and checks what the SDL renderer holds afterwards. OpenOrSkip
 * sets a small windowed mode or gives the reason to skip; PresentAndReadBack fills a back surface,
 * copies it to the primary and reads the renderer. The 16-bit and 8-bit tests go this way, while
 * the last test calls ConvertToArgb directly and needs no window.
 */
#include "platform/sdl/sdl_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using platform::DisplayResult;
using platform::SdlDisplay;
using platform::SurfaceKind;
using platform::SurfaceRequest;

// Opens the real display, or says why the test cannot run here. Under ./test.sh the test runs
// inside xvfb-run with ORVANE_REQUIRE_DISPLAY=1, where a missing display is a failure.
bool OpenOrSkip(SdlDisplay& display, uint32_t depth, std::string* why) {
    const bool required = std::getenv("ORVANE_REQUIRE_DISPLAY") != nullptr;
    // Unless a display is required, a machine with neither the X11 nor the Wayland variable skips
    // before a mode is set.
    if (!required && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        *why = "no display to open a window on";
        return false;
    }
    if (!display.IsReady() || display.SetMode(64, 48, depth, false) != DisplayResult::kOk) {
        *why = "cannot open a window: " + display.QueryError();
        // ADD_FAILURE records the failure and carries on, so the caller still gets false and
        // stops.
        if (required)
            ADD_FAILURE() << *why;
        return false;
    }
    return true;
}

// Presents a back buffer through the primary surface and returns what the window shows.
std::vector<uint32_t> PresentAndReadBack(SdlDisplay& display, uint32_t depth,
                                         void (*draw)(uint8_t* pixels, int32_t pitch)) {
    // The primary request carries no size; the back surface is given the mode's 64x48.
    SurfaceRequest primaryRequest;
    primaryRequest.kind = SurfaceKind::kPrimary;
    primaryRequest.depth = depth;
    SurfaceRequest backRequest;
    backRequest.width = 64;
    backRequest.height = 48;
    backRequest.depth = depth;
    DisplayResult result;
    auto primary = display.CreateSurface(primaryRequest, &result);
    auto back = display.CreateSurface(backRequest, &result);
    EXPECT_TRUE(primary && back);
    if (!primary || !back)
        return {};
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    EXPECT_EQ(back->Lock(&pixels, &pitch), DisplayResult::kOk);
    draw(pixels, pitch);
    back->Unlock();
    const platform::DisplayRect all{0, 0, 64, 48};
    EXPECT_EQ(primary->Blt(all, *back, all), DisplayResult::kOk);

    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    EXPECT_TRUE(display.ReadBack(&shown, &width, &height)) << display.QueryError();
    // The window is expected to show the picture at scale 1, so a pixel's index in shown is y * 64
    // + x.
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    return shown;
}

void DrawQuadrants565(uint8_t* pixels, int32_t pitch) {
    const uint16_t colours[4] = {0xF800, 0x07C0, 0x001F, 0xFFDF}; // red, green, blue, white
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The row half picks 0 or 2 and the column half adds 0 or 1: x = 40, y = 30 gives 3,
            // white.
            uint16_t p = colours[(y >= 24) * 2 + (x >= 32)];
            // Column 5 varies with y, which reaches 47 and so fits the six green bits.
            if (x == 5)
                p = uint16_t(x << 11 | y << 5); // a ramp row of mixed values
            std::memcpy(pixels + y * pitch + x * 2, &p, 2);
        }
}

TEST(SdlDisplayWindow, SixteenBitPictureIsShownExactly) {
    SdlDisplay display;
    std::string why;
    if (!OpenOrSkip(display, 16, &why))
        GTEST_SKIP() << why;
    const std::vector<uint32_t> shown = PresentAndReadBack(display, 16, DrawQuadrants565);
    ASSERT_EQ(shown.size(), 64u * 48u);
    // The OR sets alpha on the pixel read back, so the comparison rests on colour alone.
    EXPECT_EQ(shown[0] | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(shown[40] | 0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(shown[30 * 64] | 0xFF000000u, 0xFF0000FFu);
    EXPECT_EQ(shown[30 * 64 + 40] | 0xFF000000u, 0xFFFFFFFFu); // white stays white
    const std::vector<uint32_t>& converted = display.QueryConverted();
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i] | 0xFF000000u, converted[i]) << i;
}

TEST(SdlDisplayWindow, EightBitPictureGoesThroughThePalette) {
    SdlDisplay display;
    std::string why;
    if (!OpenOrSkip(display, 8, &why))
        GTEST_SKIP() << why;
    uint8_t palette[768];
    for (int i = 0; i < 256; ++i) {
        // The three ramps differ, so swapped channels would show; the blue one wraps at 256.
        palette[i * 3] = uint8_t(i);
        palette[i * 3 + 1] = uint8_t(255 - i);
        palette[i * 3 + 2] = uint8_t(i * 3);
    }
    ASSERT_EQ(display.SetPalette(palette), DisplayResult::kOk);
    const std::vector<uint32_t> shown = PresentAndReadBack(display, 8, [](uint8_t* pixels, int32_t pitch) {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                pixels[y * pitch + x] = uint8_t(x + y * 4);
    });
    ASSERT_EQ(shown.size(), 64u * 48u);
    // Column 10 of row 7 was drawn as 10 + 28 = 38, so red is 38, green 217 and blue 114.
    const uint8_t index = 10 + 7 * 4;
    EXPECT_EQ(shown[7 * 64 + 10] | 0xFF000000u,
              0xFF000000u | uint32_t(index) << 16 | uint32_t(255 - index) << 8 | uint8_t(index * 3));
}

TEST(SdlDisplay, ConversionExpandsFiveBitChannels) {
    // Independent of any window: the texture conversion the backend uses.
    const platform::PixelMasks masks{16, 0xF800, 0x07E0, 0x001F};
    // Green's lowest bit is expected to be ignored, so 0xFFDF is as white as 0xFFFF. The results
    // match a five-bit v becoming v << 3 | v >> 2: 1 gives 8, and 16 gives 132, which is 0x84.
    const uint16_t pixels[4] = {0xFFFF, 0xFFDF, 0x0841, 0x8000};
    uint32_t out[4];
    platform::ConvertToArgb(reinterpret_cast<const uint8_t*>(pixels), 8, 4, 1, 16, masks, nullptr, out, 4);
    EXPECT_EQ(out[0], 0xFFFFFFFFu);
    EXPECT_EQ(out[1], 0xFFFFFFFFu);
    EXPECT_EQ(out[2], 0xFF080808u);
    EXPECT_EQ(out[3], 0xFF840000u);
}

} // namespace
