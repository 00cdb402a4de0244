/*
 * Checks the picture by sending it through the PCX encoder and back through the engine's own
 * BitmapPainter onto an 8-bit canvas. Every pixel must return with the same index, which shows
 * that the file is readable and the indexes survive. A few chosen points are then tested against
 * the palette ranges.
 */
#include "tools/tiles/trade_picture.h"

#include <gtest/gtest.h>

#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/canvas.h"
#include "tools/tiles/pcx_writer.h"

namespace {

TEST(TradePicture, DecodesWithItsStarsLaneAndFreighter) {
    using namespace tile_art;
    const std::vector<uint8_t> pixels = DrawTradePicture();
    ASSERT_EQ(pixels.size(), size_t(kTradePictureWidth) * kTradePictureHeight);
    const std::vector<uint8_t> file = EncodePcx(kTradePictureWidth, kTradePictureHeight, pixels, TradePicturePalette());
    Canvas canvas(kTradePictureWidth, kTradePictureHeight, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    BitmapPainter painter;
    painter.SetCanvas(&canvas);
    ASSERT_EQ(painter.LoadFromMemory(file.data(), uint32_t(file.size()), "PCX"), 0);
    ASSERT_EQ(painter.Draw(0, 1), 0);
    painter.ReleaseImage();
    // Reads the decoded canvas, not the source pixels, so the checks below cover the whole round
    // trip.
    auto at = [&](int x, int y) { return canvas.QueryRowAddress(y)[x]; };
    for (int y = 0; y < kTradePictureHeight; ++y)
        for (int x = 0; x < kTradePictureWidth; ++x)
            ASSERT_EQ(at(x, y), pixels[size_t(y) * kTradePictureWidth + x]);
    // Bright star cores, a gold freighter half-way, navy in the corners.
    EXPECT_EQ(at(kTradeStarA[0], kTradeStarA[1]), kTradeGlow + kTradeRamp - 1);
    EXPECT_EQ(at(kTradeStarB[0], kTradeStarB[1]), kTradeGlow + kTradeRamp - 1);
    const int fx = (kTradeStarA[0] + kTradeStarB[0]) / 2, fy = (kTradeStarA[1] + kTradeStarB[1]) / 2;
    // The midpoint is (100, 75), where the freighter has the top gold index, 127.
    EXPECT_GE(at(fx, fy), kTradeGold);
    EXPECT_LT(at(fx, fy), kTradeGlow);
    EXPECT_LT(at(0, 0), kTradeGold);
    EXPECT_LT(at(kTradePictureWidth - 1, kTradePictureHeight - 1), kTradeGold);
}

} // namespace
