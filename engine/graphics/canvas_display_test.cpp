/*
 * Runs the display side of the canvas on a headless display that records frames, palettes and
 * present counts and can be told to lose or refuse surfaces. Tests set up the shared display
 * state, draw through lock and unlock, flip, and then read the frame back. The state outlives a
 * single test, so the fixture undoes it each time. Screenshots and the choice of backend by name
 * are covered as well.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/canvas.h"
#include "engine/graphics/canvas_screenshot.h"
#include "engine/graphics/canvas_test_pictures.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/pixel_format.h"
#include "platform/headless/headless_display.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using canvas_testing::RawPixel;
using platform::DisplayResult;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { SetupPixelFormat(0xF800, 0x07E0, 0x001F); }
    // Runs before display_ is destroyed. Without it the process-wide state would keep a pointer to
    // a dead display, and perhaps to a palette local to the test.
    void TearDown() override {
        Canvas::ShutdownDisplay();
        Canvas::SetGlobalPalette(nullptr);
        SetupPixelFormat(0xF800, 0x07E0, 0x001F);
    }
    int Init(uint32_t flags, uint32_t depth = 16, int16_t* error = nullptr) {
        return Canvas::InitDisplay(flags, &display_, 64, 48, depth, error);
    }
    platform::HeadlessDisplay display_;
    testing_support::ScopedLog log_;
};

TEST_F(DisplayTest, SetUpChoosesBuffersAndDerivesThePixelFormat) {
    struct Case {
        uint32_t flags;
        uint32_t buffers;
        int fullScreen;
    };
    // The third case sets neither buffer flag and so gets one buffer; the last asks for two in a
    // window and also gets one.
    const Case cases[] = {
        {Canvas::kInitFullScreen | Canvas::kInitDoubleBuffer, 2, 1},
        {Canvas::kInitFullScreen | Canvas::kInitTripleBuffer, 3, 1},
        {Canvas::kInitFullScreen | 0x4000, 1, 1},
        {Canvas::kInitDoubleBuffer, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Starts at -1 so that the 0 written on success can be seen.
        int16_t error = -1;
        ASSERT_EQ(Init(c.flags, 16, &error), 0);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(Canvas::QueryBufferCount(), c.buffers);
        EXPECT_EQ(Canvas::QueryFullScreen(), c.fullScreen);
        EXPECT_EQ(display_.QueryFullScreen(), c.fullScreen == 1);
        EXPECT_EQ(Canvas::QueryDisplayDepth(), 16);
        Canvas::ShutdownDisplay();
        EXPECT_FALSE(display_.QueryFullScreen());
    }
    EXPECT_TRUE(log_.Contains("RGB in format 5:6:5, Masks reported as f800:7e0:1f"));

    display_.SetPixelMasks({16, 0x7C00, 0x03E0, 0x001F});
    ASSERT_EQ(Init(0), 0);
    // Halving a pixel must drop the bits that slide into the next channel. For 5:5:5 that leaves
    // 0x3C00, 0x01E0 and 0x000F, together 0x3DEF.
    EXPECT_EQ(DisplayPixelFormat().halfMask, 0x3DEF);
    // Other depths leave the pixel format alone.
    SetupPixelFormat(0xF800, 0x07E0, 0x001F);
    // The display still reports 5:5:5 masks, so 0x7BCF surviving shows that they were not used at
    // this depth.
    ASSERT_EQ(Init(0, 32), 0);
    EXPECT_EQ(DisplayPixelFormat().halfMask, 0x7BCF);
}

TEST_F(DisplayTest, SetUpFailuresReportTheirCodes) {
    int16_t error = 0;
    EXPECT_EQ(Canvas::InitDisplay(0, nullptr, 64, 48, 16, &error), 1);
    EXPECT_EQ(error, Canvas::kErrorDisplayObject);
    EXPECT_EQ(Init(Canvas::kInitFullScreen, 24, &error), 1);
    EXPECT_EQ(error, Canvas::kErrorDisplayMode);
    EXPECT_TRUE(log_.Contains("Set video mode failed."));
    EXPECT_EQ(Canvas::InitDisplay(0, &display_, 0, 48, 16, &error), 1);
    EXPECT_EQ(error, Canvas::kErrorDisplayMode);
    EXPECT_TRUE(log_.Contains("Set cooperative level failed."));
    // A display that reports 32 bits when 16 were asked for fails the set-up, yet the code is 0:
    // it was reset at the start and this failure sets none.
    display_.SetPixelMasks({32, 0xFF0000, 0xFF00, 0xFF});
    EXPECT_EQ(Init(0, 16, &error), 1);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(log_.Contains(" !!!!!! Video mode is not in 16 bit mode. !!!!!"));
}

TEST_F(DisplayTest, WindowedDisplayCanvasDrawsIntoItsBackBufferAndPresentsOnFlip) {
    ASSERT_EQ(Init(0), 0);
    Canvas screen(64, 48, 1, Canvas::kSurface | Canvas::kDisplayCanvas);
    ASSERT_EQ(screen.QueryError(), 0);
    EXPECT_EQ(screen.QueryDepth(), 16);
    EXPECT_NE(screen.QueryFlags() & Canvas::kDepth16, 0u);
    EXPECT_FALSE(screen.IsValid()); // no pixels before the first lock
    int restored = -1;
    ASSERT_EQ(screen.Lock(&restored), 0);
    EXPECT_EQ(restored, 0);
    // 64 pixels of two bytes.
    EXPECT_EQ(screen.QueryPitch(), 128);
    // Red is the low byte of a colour here, whereas the recorded frame has it above green and
    // blue.
    screen.Clear(0x0000FF);
    screen.SetRGBColor(0xFFFFFF);
    screen.FillRect(10, 10, 11, 11);
    screen.Unlock();
    // Drawing and unlocking show nothing; only Flip presents.
    EXPECT_EQ(display_.QueryPresentCount(), 0u);
    ASSERT_EQ(screen.Flip(&restored), 0);
    ASSERT_EQ(display_.QueryFrame().size(), 64u * 48u);
    EXPECT_EQ(display_.QueryFrame()[0], 0xFFFF0000u);            // red, bit-replicated to 0xFF
    EXPECT_EQ(display_.QueryFrame()[10 * 64 + 10], 0xFFFFFFFFu); // white stays white
    EXPECT_EQ(Canvas::QueryScreenRect()->right, 64);
}

TEST_F(DisplayTest, LostSurfacesAreRestoredOnceAndReported) {
    // No buffer flag means one buffer, so this canvas presents by copying and not by flipping.
    ASSERT_EQ(Init(Canvas::kInitFullScreen), 0);
    Canvas screen(64, 48, 1, Canvas::kSurface | Canvas::kDisplayCanvas);
    ASSERT_EQ(screen.QueryError(), 0);
    int restored = 0;
    display_.LoseSurfaces();
    ASSERT_EQ(screen.Lock(&restored), 0);
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(log_.Contains("Lock: Surface is Restored."));
    screen.Unlock();

    display_.LoseSurfaces();
    display_.SetRestoreFails(true);
    // A failed restore makes the lock fail, but the loss is still reported.
    EXPECT_EQ(screen.Lock(&restored), 1);
    EXPECT_EQ(restored, 1);
    display_.SetRestoreFails(false);

    // The primary was lost too: the flip restores it and copies again.
    ASSERT_EQ(screen.Lock(&restored), 0);
    screen.Unlock();
    EXPECT_EQ(screen.Flip(&restored), 0);
    EXPECT_EQ(display_.QueryPresentCount(), 1u);
}

TEST_F(DisplayTest, FlippingChainShowsTheBackBufferAndKeepsTheOldFrontBehind) {
    ASSERT_EQ(Init(Canvas::kInitFullScreen | Canvas::kInitDoubleBuffer), 0);
    Canvas screen(64, 48, 1, Canvas::kSurface | Canvas::kDisplayCanvas);
    ASSERT_EQ(screen.QueryError(), 0);
    ASSERT_NE(screen.QueryBackSurface(), nullptr);
    // Two rounds fill both buffers of the chain: red goes to the front first, then green replaces
    // it and red moves behind.
    for (uint32_t rgb : {0x0000FFu, 0x00FF00u}) {
        ASSERT_EQ(screen.Lock(nullptr), 0);
        screen.Clear(rgb);
        screen.Unlock();
        ASSERT_EQ(screen.Flip(nullptr), 0);
    }
    EXPECT_EQ(display_.QueryFrame()[5], 0xFF00FF00u);
    ASSERT_EQ(screen.Lock(nullptr), 0);
    EXPECT_EQ(RawPixel(screen, 0, 0), RGBToPixel16(0x0000FF)); // the frame before last
    screen.Unlock();

    int restored = 0;
    display_.LoseSurfaces();
    // A chain does not flip again by itself after a loss, so the first call fails with restored
    // set and the next one succeeds.
    EXPECT_EQ(screen.Flip(&restored), 1);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(screen.Flip(&restored), 0);
}

TEST_F(DisplayTest, SurfaceRequestsFallBackAndFailCleanly) {
    ASSERT_EQ(Init(Canvas::kInitFullScreen | Canvas::kInitTripleBuffer), 0);
    // Refusing one surface hits the triple chain only, and the retry with a single back buffer
    // goes through.
    display_.FailNextSurfaces(1);
    Canvas screen(64, 48, 1, Canvas::kSurface | Canvas::kDisplayCanvas);
    EXPECT_EQ(screen.QueryError(), 0);
    EXPECT_TRUE(log_.Contains("Unable to perform triple buffering."));
    EXPECT_EQ(Canvas::QueryBufferCount(), 2u);

    display_.FailNextSurfaces(1, DisplayResult::kInvalidArgument);
    Canvas offscreen(32, 8, 1, Canvas::kSurface | Canvas::kVideoMemory | Canvas::kSurfaceOnly | Canvas::kDepth16);
    EXPECT_EQ(offscreen.QueryError(), 0);
    EXPECT_TRUE(log_.Contains("Attempted canvas size was 32 by 8"));
    EXPECT_TRUE(log_.Contains("Creating System Memory canvas."));
    ASSERT_EQ(offscreen.Lock(nullptr), 0);
    offscreen.Clear(0xFFFFFF);
    // The last pixel of the canvas. White is 0xFFDF and not 0xFFFF because the lowest of the six
    // green bits stays clear.
    EXPECT_EQ(RawPixel(offscreen, 31, 7), 0xFFDFu);

    // Two refusals use up both the video memory request and its fallback to system memory.
    display_.FailNextSurfaces(2);
    Canvas failed(32, 8, 1, Canvas::kSurface | Canvas::kVideoMemory | Canvas::kSurfaceOnly);
    EXPECT_EQ(failed.QueryError(), Canvas::kErrorCreate);
    EXPECT_TRUE(log_.Contains("Unable to create System Memory canvas."));
    EXPECT_EQ(failed.Lock(nullptr), 1);

    Canvas system(16, 4, 1, Canvas::kSystemSurface);
    ASSERT_EQ(system.QueryError(), 0);
    EXPECT_EQ(system.QueryDepth(), 16); // the display's depth
    ASSERT_EQ(system.Lock(nullptr), 0);
    system.Clear(0x0000FF);
    // Two surfaces of the display copy through the display.
    system.Blit(0, 0, 4, 2, 16, 4, &offscreen, 3);
    ASSERT_EQ(offscreen.Lock(nullptr), 0);
    // A 16 by 4 copy to (4, 2) covers x from 4 to 19 and y from 2 to 5. The four checks sit on two
    // opposite corners and just outside them.
    EXPECT_EQ(RawPixel(offscreen, 4, 2), 0xF800u);
    EXPECT_EQ(RawPixel(offscreen, 3, 2), 0xFFDFu);
    EXPECT_EQ(RawPixel(offscreen, 19, 5), 0xF800u);
    EXPECT_EQ(RawPixel(offscreen, 19, 6), 0xFFDFu);
}

TEST_F(DisplayTest, RealizedPaletteKeepsEveryEntryInPlace) {
    ASSERT_EQ(Init(0, 8), 0);
    Canvas screen(64, 48, 1, Canvas::kSurface | Canvas::kDisplayCanvas);
    ASSERT_EQ(screen.QueryError(), 0);
    EXPECT_EQ(screen.QueryDepth(), 8);
    Palette palette;
    // Red rises, green rises at half the rate and blue falls, so shifted entries or swapped
    // channels show up.
    for (int i = 0; i < 256; ++i)
        palette.SetRGB(i, uint8_t(i), uint8_t(i / 2), uint8_t(255 - i), 0);
    // Both modes must give the same palette.
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        // Removes the palette of the previous round, so HasPalette below can only see the new one.
        display_.ReleasePalette();
        EXPECT_EQ(screen.RealizePalette(&palette, mode), 0);
        EXPECT_EQ(Canvas::QueryGlobalPalette(), &palette);
        EXPECT_EQ(palette.QueryFormat(), Palette::kFormatRGBX);
        EXPECT_EQ(palette.QueryColorTable()[7 * 4 + 3], 1);
        ASSERT_TRUE(display_.HasPalette());
        for (int i : {0, 1, 128, 254, 255}) {
            const uint8_t expected[3] = {uint8_t(i), uint8_t(i / 2), uint8_t(255 - i)};
            EXPECT_EQ(std::memcmp(display_.QueryPalette() + i * 3, expected, 3), 0) << i;
        }
    }
    ASSERT_EQ(screen.Lock(nullptr), 0);
    screen.SetPaletteColor(254);
    screen.FillRect(0, 0, 63, 47);
    screen.Unlock();
    ASSERT_EQ(screen.Flip(nullptr), 0);
    // Entry 254 is red 0xFE, green 0x7F and blue 0x01.
    EXPECT_EQ(display_.QueryFrame()[0], 0xFFFE7F01u);
    screen.ReleasePalette();
    EXPECT_FALSE(display_.HasPalette());

    // A 16-bit canvas without a palette of its own takes its colours from the realised one.
    Canvas deep(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    deep.SetPaletteColor(10);
    // Entry 10 of the ramp: red 10, green 10 / 2 = 5, blue 255 - 10 = 245.
    EXPECT_EQ(deep.QueryColor(), 10u | 5u << 8 | 245u << 16);
}

TEST_F(DisplayTest, ScreenshotWritesAPortablePixmap) {
    testing_support::TempDir dir;
    Canvas canvas(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.Clear(0x0000FF);
    canvas.SetRGBColor(0xFF0000);
    canvas.PutPixel(3, 1);
    ASSERT_TRUE(SaveCanvasPPM(canvas, (dir / "shot.ppm").string()));
    const std::string bytes = dir.Read("shot.ppm");
    const std::string header = "P6\n4 2\n255\n";
    // Eleven header bytes and three bytes for each of 8 pixels make 35.
    ASSERT_EQ(bytes.size(), header.size() + 4 * 2 * 3);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    // The file holds full 5-bit red as 0xF8, unlike the display's frame, which widens it to 0xFF.
    EXPECT_EQ(uint8_t(bytes[header.size()]), 0xF8);
    EXPECT_EQ(uint8_t(bytes[header.size() + 1]), 0);
    // The last three bytes belong to pixel (3, 1), which was set to blue.
    EXPECT_EQ(uint8_t(bytes.back()), 0xF8);
    EXPECT_EQ(uint8_t(bytes[bytes.size() - 3]), 0);
    // The directory does not exist, so the file cannot be opened.
    EXPECT_FALSE(SaveCanvasPPM(canvas, (dir / "missing" / "shot.ppm").string()));
}

TEST(DisplayBackends, HeadlessIsAlwaysThereAndTheSelectionReadsTheEnvironment) {
    auto display = platform::CreateDisplay("headless");
    ASSERT_NE(display, nullptr);
    EXPECT_STREQ(display->QueryName(), "headless");
    EXPECT_EQ(platform::CreateDisplay("no-such-backend"), nullptr);
    const char* old = std::getenv("ORVANE_BACKEND");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("ORVANE_BACKEND", "headless", 1);
    EXPECT_STREQ(platform::SelectedBackendName(), "headless");
    EXPECT_NE(platform::CreateDisplay(), nullptr);
    unsetenv("ORVANE_BACKEND");
    EXPECT_STREQ(platform::SelectedBackendName(), "sdl");
    // The variable is put back only if it was set before, so later tests see the environment they
    // started with.
    if (old)
        setenv("ORVANE_BACKEND", saved.c_str(), 1);
}

} // namespace
