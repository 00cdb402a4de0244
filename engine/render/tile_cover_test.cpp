#include "engine/render/tile_cover.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map_test_support.h"
#include "tests/support/scoped_log.h"

namespace {

using tile_map_test::Module;
using tile_map_test::TestMap;

std::vector<uint8_t> Pixels(const Canvas& canvas) {
    std::vector<uint8_t> bytes;
    const uint32_t row = canvas.QueryWidth() * canvas.QueryDepth() / 8;
    for (int y = 0; y < canvas.QueryHeight(); ++y)
        bytes.insert(bytes.end(), canvas.QueryLinePtr(y), canvas.QueryLinePtr(y) + row);
    return bytes;
}

// Two layers of 32-pixel squares over an 80 x 60 view: a lower one of tiles, fills and sprite
// tiles, and an upper one mostly of solid fills with a tile, a stipple, an empty and a hidden
// square among them, so parts of the lower layer show through.
class TileCoverTest : public ::testing::Test {
protected:
    TileCoverTest() : module_({{0, "land_grass_2x2"}, {4, "land_sand_1x1"}}, 8) {
        for (TestMap* map : {&lower_, &upper_}) {
            map->SetSquarePixelSize(32, 32);
            map->NewMap(8, 6);
            map->AddTileBook("Gfx\\Terrain.tiles", 1);
            map->SetFlags(TileMap::kTileLayerOn);
        }
        TileBrush* grass = lower_.SelectBrush("grass");
        TileBrush* sand = lower_.SelectBrush("sand");
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                ((x + y) % 3 ? grass : sand)->Paint(&lower_, x, y, 0);
        *lower_.QuerySquare(2, 1) = (5u << 27) | RGBToPixel16(0x3399FF);
        *lower_.QuerySquare(3, 2) = (6u << 27) | RGBToPixel16(0x20C0C0);
        AddSpriteTiles();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                *upper_.QuerySquare(x, y) = (6u << 27) | RGBToPixel16(0x602040);
        upper_.SelectBrush("sand")->Paint(&upper_, 1, 1, 0);
        *upper_.QuerySquare(2, 1) = (5u << 27) | RGBToPixel16(0xFFFF00);
        *upper_.QuerySquare(2, 2) = 4u << 27;
        *upper_.QuerySquare(1, 2) |= TileMap::kHidden;
        lower_.AddToList(&first_);
        upper_.AddToList(&first_);
    }
    ~TileCoverTest() override {
        upper_.RemoveFromList(&first_);
        lower_.RemoveFromList(&first_);
    }

    // A 12 x 12 sprite as a sprite tile on every square of row 1 and on (4, 3).
    void AddSpriteTiles() {
        TileBrush* buoy = tile_map_test::AddBuoyBrush(&lower_, nullptr);
        for (int x = 0; x < 8; ++x)
            buoy->Paint(&lower_, x, 1, 0);
        buoy->Paint(&lower_, 4, 3, 0);
    }

    // Both layers drawn in order, with or without the cover; the lower layer's draw counts.
    std::vector<uint8_t> Draw(Canvas* canvas, bool withCover, uint32_t* tiles, uint32_t* spriteTiles) {
        canvas->Clear(0x101010);
        TileCover cover;
        for (TileMap* map = first_; map; map = map->QueryNext()) {
            map->SetCanvas(canvas);
            map->ResetDrawCounts();
        }
        cover.Build(first_, canvas->QueryWidth(), canvas->QueryHeight());
        for (TileMap* map = first_; map; map = map->QueryNext())
            map->Draw(nullptr, withCover ? &cover : nullptr);
        *tiles = lower_.QueryTileCount();
        *spriteTiles = lower_.QuerySpriteTileCount();
        return Pixels(*canvas);
    }

    testing_support::ScopedLog log_;
    Module module_;
    TestMap lower_, upper_;
    TileMap* first_ = nullptr;
};

// Whatever the layers' relative offset, the cover skips lower squares and the picture stays the
// same; with fills smaller than a square nothing covers and nothing is skipped.
TEST_F(TileCoverTest, SkippingCoveredSquaresDrawsTheSamePicture) {
    const struct {
        int32_t upperX, upperY;
        uint16_t fillHeight;
        bool skips;
    } cases[] = {{0, 0, 32, true}, {13, 7, 32, true}, {-5, 20, 32, true}, {31, 31, 32, true}, {13, 7, 16, false}};
    for (const auto& c : cases) {
        for (int depth : {16, 32}) {
            SCOPED_TRACE(testing::Message() << "offset " << c.upperX << "," << c.upperY << " fill height "
                                            << c.fillHeight << " depth " << depth);
            TileMapShared().tileManager->SetFillSize(32, c.fillHeight);
            lower_.SetViewCentre(60, 50, 0, 0);
            upper_.SetViewCentre(60 + c.upperX, 50 + c.upperY, 0, 0);
            Canvas canvas(80, 60, 1, Canvas::kOwnBuffer | (depth == 16 ? Canvas::kDepth16 : Canvas::kDepth32));
            uint32_t tiles = 0, sprites = 0, coveredTiles = 0, coveredSprites = 0;
            const std::vector<uint8_t> plain = Draw(&canvas, false, &tiles, &sprites);
            const std::vector<uint8_t> covered = Draw(&canvas, true, &coveredTiles, &coveredSprites);
            EXPECT_TRUE(plain == covered);
            if (c.skips) {
                EXPECT_LT(coveredTiles, tiles);
                EXPECT_LE(coveredSprites, sprites);
            } else {
                EXPECT_EQ(coveredTiles, tiles);
                EXPECT_EQ(coveredSprites, sprites);
            }
        }
    }
}

// Only squares the tile pass paints whole cover: solid and colour-0 fills of a square's size
// and tiles; not stipples, sprite tiles, empty or hidden squares, nor bad tile codes.
TEST_F(TileCoverTest, WhichSquaresPaintTheirWholeSquare) {
    TileMapShared().tileManager->SetFillSize(32, 32);
    Canvas canvas(80, 60, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    upper_.SetCanvas(&canvas);
    const struct {
        uint32_t code;
        bool whole;
    } cases[] = {{(6u << 27) | 0x1234, true},
                 {1u << 27, true},
                 {*upper_.QuerySquare(1, 1), true},
                 {(5u << 27) | 0x1234, false},
                 {4u << 27, false},
                 {(6u << 27) | TileMap::kHidden, false},
                 {(2u << 27) | 0x500, false},
                 {(2u << 27) | (500u << 11), false},
                 {*lower_.QuerySquare(0, 1), false}};
    for (const auto& c : cases)
        EXPECT_EQ(upper_.PaintsWholeSquare(&c.code), c.whole) << std::hex << c.code;
    TileMapShared().tileManager->SetFillSize(32, 16);
    const uint32_t fill = 6u << 27;
    EXPECT_FALSE(upper_.PaintsWholeSquare(&fill));
}

} // namespace
