#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/graphics/canvas_screenshot.h"
#include "engine/graphics/pixel_format.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map_test_support.h"
#include "engine/render/tm_outline_list.h"
#include "tests/support/scoped_log.h"

namespace {

using tile_map_test::Module;
using tile_map_test::TestMap;

uint64_t Fingerprint(const Canvas& canvas) {
    uint64_t h = 1469598103934665603ull;
    const uint32_t bytes = canvas.QueryWidth() * canvas.QueryDepth() / 8;
    for (int y = 0; y < canvas.QueryHeight(); ++y) {
        const uint8_t* row = canvas.QueryLinePtr(y);
        for (uint32_t i = 0; i < bytes; ++i)
            h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

// A 4 × 3 map of 32-pixel squares seen through an 80 × 60 view whose corner falls inside
// squares, so every edge is clipped: grass and sand tiles, a stippled and a solid fill, a fill
// of colour 0, a hidden square, a sprite tile, an outline rule and the opaque outline.
class TileMapDrawTest : public ::testing::Test {
protected:
    TileMapDrawTest() : module_({{0, "land_grass_2x2"}, {4, "land_sand_1x1"}}, 8) {
        map_.SetSquarePixelSize(32, 32);
        map_.NewMap(4, 3);
        map_.AddTileBook("Gfx\\Terrain.tiles", 1);
        TileBrush* grass = map_.SelectBrush("grass");
        TileBrush* sand = map_.SelectBrush("sand");
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                (x < 2 ? grass : sand)->Paint(&map_, x, y, 0);
        *map_.QuerySquare(2, 0) = (5u << 27) | RGBToPixel16(0x3399FF);
        *map_.QuerySquare(3, 1) = (6u << 27) | RGBToPixel16(0x20C0C0);
        *map_.QuerySquare(0, 2) = 1u << 27;
        *map_.QuerySquare(1, 2) |= TileMap::kHidden;
        *map_.QuerySquare(1, 1) |= TileMap::kOpaque;
        map_.SetFlags(TileMap::kTileLayerOn | TileMap::kOutlineOpaque);
        // A sprite tile: a book of one 12 × 12 sprite, used through a sprite brush.
        TileBrush* buoy = tile_map_test::AddBuoyBrush(&map_, &buoyBook_);
        buoy->Paint(&map_, 2, 2, 0);
        TMOutlineList::AddOutline(&outlines_, 1, 0, 0x38000000, 5u << 27, 0x00FFFF);
    }
    ~TileMapDrawTest() override { outlines_->DeleteList(); }

    void Draw(Canvas* canvas) {
        canvas->Clear(0x101010);
        map_.SetCanvas(canvas);
        map_.SetViewCentre(10 + 40, 6 + 30, 0, 0);
        map_.ResetDrawCounts();
        map_.Draw(outlines_);
        if (const char* dir = std::getenv("ORVANE_GOLDEN_DIR"))
            SaveCanvasPPM(*canvas, std::string(dir) + "/" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ppm");
    }

    testing_support::ScopedLog log_;
    Module module_;
    TestMap map_;
    TMOutlineList* outlines_ = nullptr;
    uint16_t buoyBook_ = 0;
};

// The two golden frames were recorded from this code and checked by hand, pixel by pixel,
// against the draw rules: the view's corner is map pixel (10, 6), so column 1 and row 1 are the
// only whole squares; the left column is cut 10 at x 0, the top row 6 at y 0, the right column
// (x 54) 6 on the right and the bottom row (y 58) 30 at the bottom. Each tile shows its border
// on its first row and column (x 22, x 54, y 26). The stippled square (2, 0) is a 32 x 16 fill:
// rows 6-15 of it show, in the unclipped checkerboard phase, the rest of the square is
// background, and its rule outline (0x00FFFF) runs along x 54 and y 25. The opaque square (1, 1)
// is outlined in 0x2020FF. Of the bottom row, the colour-0 fill (0, 2) shows its first two rows
// black, the hidden square (1, 2) nothing, and the sprite tile (2, 2) the white top of the buoy.
// The solid square (3, 1) lies outside the view. The asserts below pin those facts; the
// fingerprint pins the rest.
void ExpectCheckedPixels(const Canvas& canvas) {
    auto at = [&](int x, int y) {
        uint16_t pixel;
        std::memcpy(&pixel, canvas.QueryLinePtr(y) + 2 * x, 2);
        return pixel;
    };
    const uint16_t background = RGBToPixel16(0x101010);
    EXPECT_EQ(at(56, 0), RGBToPixel16(0x3399FF));
    EXPECT_EQ(at(55, 0), background) << "checkerboard phase of the unclipped fill";
    EXPECT_EQ(at(57, 9), RGBToPixel16(0x3399FF)) << "fill row 15";
    EXPECT_EQ(at(57, 10), background) << "the fill is 16 rows high";
    EXPECT_EQ(at(54, 12), RGBToPixel16(0x00FFFF)) << "rule outline";
    EXPECT_EQ(at(60, 25), RGBToPixel16(0x00FFFF));
    EXPECT_EQ(at(30, 26), RGBToPixel16(0x2020FF)) << "opaque outline";
    EXPECT_EQ(at(53, 40), RGBToPixel16(0x2020FF));
    EXPECT_EQ(at(0, 58), 0) << "colour-0 fill in the clipped corner";
    EXPECT_EQ(at(21, 59), 0);
    EXPECT_EQ(at(30, 58), background) << "hidden square";
    EXPECT_EQ(at(54, 58), RGBToPixel16(0xFFFFFF)) << "sprite tile";
    EXPECT_EQ(at(70, 59), background);
}

TEST_F(TileMapDrawTest, GoldenFrameAt16Bits) {
    Canvas canvas(80, 60, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Draw(&canvas);
    // Nine squares in view: one hidden, one a sprite tile, the rest counted as tiles.
    EXPECT_EQ(map_.QueryTileCount(), 7u);
    EXPECT_EQ(map_.QuerySpriteTileCount(), 1u);
    EXPECT_EQ(map_.QueryMaskedCount(), 1u);
    EXPECT_EQ(map_.objectRange[0], 0);
    EXPECT_EQ(map_.objectRange[2], 4);
    const uint16_t* shade = TileMapShared().paletteManager->QueryShadeTable(module_.Set());
    uint16_t pixel;
    // Square (0, 0) is grass variant 1 (tile 1, colour 17), cut 10 left and 6 top.
    std::memcpy(&pixel, canvas.QueryLinePtr(0), 2);
    EXPECT_EQ(pixel, shade[17 * 16 + 14]);
    // Its tile border (colour 1) sits at canvas column 22, square (1, 0)'s first column.
    std::memcpy(&pixel, canvas.QueryLinePtr(5) + 2 * 22, 2);
    EXPECT_EQ(pixel, shade[1 * 16 + 14]);
    ExpectCheckedPixels(canvas);
    EXPECT_EQ(Fingerprint(canvas), 0xcba50ff2d56a999bull) << std::hex << Fingerprint(canvas);
}

TEST_F(TileMapDrawTest, GoldenFrameAt32Bits) {
    Canvas canvas(80, 60, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    Draw(&canvas);
    EXPECT_EQ(map_.QueryTileCount(), 7u);
    const uint32_t* rgb = TileMapShared().paletteManager->QueryRGBTable(module_.Set());
    uint32_t pixel;
    std::memcpy(&pixel, canvas.QueryLinePtr(0), 4);
    EXPECT_EQ(pixel, rgb[17 * 16 + 14]);
    EXPECT_EQ(Fingerprint(canvas), 0xf520e5e51439c354ull) << std::hex << Fingerprint(canvas);
}

TEST_F(TileMapDrawTest, WithTheTileLayerOffOnlyOutlinesAreDrawn) {
    Canvas canvas(80, 60, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    map_.SetTileLayerOn(0);
    Draw(&canvas);
    EXPECT_EQ(map_.QueryTileCount(), 0u);
    EXPECT_EQ(map_.QueryMaskedCount(), 1u);
    uint16_t pixel;
    std::memcpy(&pixel, canvas.QueryLinePtr(0), 2);
    EXPECT_EQ(pixel, RGBToPixel16(0x101010));
    // The outline of the stippled square (2, 0): its left edge is canvas column 64 - 10.
    std::memcpy(&pixel, canvas.QueryLinePtr(10) + 2 * 54, 2);
    EXPECT_EQ(pixel, RGBToPixel16(0x00FFFF));
    std::memcpy(&pixel, canvas.QueryLinePtr(10) + 2 * 55, 2);
    EXPECT_EQ(pixel, RGBToPixel16(0x101010));
    // The opaque square (1, 1) gets no outline of its own here: only the rules outline.
    std::memcpy(&pixel, canvas.QueryLinePtr(26 + 5) + 2 * 22, 2);
    EXPECT_EQ(pixel, RGBToPixel16(0x101010));
}

TEST_F(TileMapDrawTest, TheMapsObjectsDrawThroughItsDisplayListAtTheirMapPixel) {
    map_.objectBook = buoyBook_;
    map_.objectX = 70;
    map_.objectY = 40;
    Canvas canvas(80, 60, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Draw(&canvas);
    // The view's corner is map pixel (10, 6): the sprite's blue middle lands at (65, 39).
    uint16_t pixel;
    std::memcpy(&pixel, canvas.QueryLinePtr(34 + 5) + 2 * (60 + 5), 2);
    EXPECT_EQ(pixel, RGBToPixel16(0x2080FF));
    std::memcpy(&pixel, canvas.QueryLinePtr(34) + 2 * 60, 2);
    EXPECT_EQ(pixel, RGBToPixel16(0xFFFFFF));
}

TEST_F(TileMapDrawTest, BadCodesDrawNothing) {
    // An index beyond the brush table, a variant past the book and a huge variant.
    *map_.QuerySquare(0, 0) = (2u << 27) | 0x500;
    *map_.QuerySquare(1, 0) = (2u << 27) | (500u << 11) | 0;
    *map_.QuerySquare(0, 1) = (2u << 27) | (0xFFFFu << 11) | 0;
    Canvas canvas(80, 60, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Draw(&canvas);
    uint16_t pixel;
    std::memcpy(&pixel, canvas.QueryLinePtr(0), 2);
    EXPECT_EQ(pixel, RGBToPixel16(0x101010));
    EXPECT_EQ(map_.QueryTileCount(), 7u);
}

} // namespace
