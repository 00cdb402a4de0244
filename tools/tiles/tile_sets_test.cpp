/*
 * Writes the three tile sets into a temporary game folder, then loads them through tile maps and
 * brushes and inspects the pixels those draw. The fixture makes the files first and only then
 * moves the file root and starts the tile map system, because MakeTileSet puts the root back after
 * each set. The tests paint a map, draw it over a known background colour and compare the canvas
 * with the pictures drawn directly by the tile_art functions. Fog frames are checked by their
 * alpha values alone, without drawing.
 */
#include "tools/tiles/tile_sets.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"
#include "tools/tiles/tile_art.h"

namespace {

// The least a TileMap needs to be created: it adds no objects of its own, so the canvas shows just
// the painted squares.
class Layer : public TileMap {
public:
    ~Layer() override { FreeMap(); }
    TileMap* CreateNew() override { return new Layer; }
    void AddObjectsToDisplayList(int32_t, int32_t, int32_t, int32_t) override {}
    void UpdateVisibleObjects() override {}
};

// The tile sets written into a game folder, read by tile maps as the galaxy reads them.
class TileSetsTest : public ::testing::Test {
protected:
    TileSetsTest() : previous_(platform::GameFiles().Root()) {
        for (const char* set : {"Space01", "StarLayer01", "FOWEdges"}) {
            std::string error;
            // The file name is lower case while the book inside keeps the name "FOWEdges", so the
            // file and the brush are looked up by different spellings.
            const std::string file = std::string(set) == "FOWEdges" ? "fowedges" : set;
            EXPECT_TRUE(MakeTileSet((dir_.Path() / "Gfx" / (file + ".tiles")).string(), set, &error)) << error;
        }
        // Paths such as "Gfx\\Space01.tiles" are resolved from here, so the root is the folder
        // above Gfx.
        platform::GameFiles().SetRoot(dir_.Path());
        TileMapStartup();
    }
    ~TileSetsTest() override {
        // Shuts the tile maps down while the root still points at the folder their books came
        // from; the folder itself goes later, with dir_.
        TileMapShutdown();
        platform::GameFiles().SetRoot(previous_);
    }

    testing_support::ScopedLog log_;
    testing_support::TempDir dir_;
    std::filesystem::path previous_;
};

TEST_F(TileSetsTest, TheStarfieldStampsAndDrawsSeamlessly) {
    Layer layer;
    layer.SetSquarePixelSize(64, 64);
    layer.SetDefaultCodes(0x207FFFFF, 0x207FFFFF);
    layer.SetCodeMask(1);
    ASSERT_EQ(layer.NewMap(12, 12), ERRORSTATUS_OK);
    layer.AddTileBook("Gfx\\Space01.tiles", 1);
    TileBrush* brush = layer.SelectBrush("Space01");
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->QueryPatternWidth(), 4);
    EXPECT_EQ(brush->QueryPatternHeight(), 4);
    // Nine 4 × 4 stamps side by side cover the 12 × 12 map, leaving no square at its default code.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            brush->Paint(&layer, j * 4, i * 4, 0);
    Canvas canvas(512, 384, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    // Magenta marks pixels that nothing has drawn; the loop below fails on the first one left.
    canvas.Clear(0xFF00FF);
    layer.SetCanvas(&canvas);
    // The view starts at pixel (144, 108) and ends before (656, 492), which touches columns 2 to
    // 10 and rows 1 to 7: the 9 × 7 squares expected below.
    layer.SetViewCentre(400, 300, 512, 384);
    layer.Draw(nullptr);
    EXPECT_EQ(layer.QueryTileCount(), 9u * 7u); // every square in view, edges included
    // Every pixel is drawn, and some are bright stars.
    int bright = 0;
    for (int y = 0; y < 384; ++y) {
        const uint16_t* row = reinterpret_cast<const uint16_t*>(canvas.QueryLinePtr(y));
        for (int x = 0; x < 512; ++x) {
            ASSERT_NE(row[x], RGBToPixel16(0xFF00FF)) << x << "," << y;
            // The low byte is red. The nebula washes reach at most 58 there, so a value above 200
            // can only be a star.
            bright += (Pixel16ToRGB(row[x]) & 0xFF) > 200;
        }
    }
    EXPECT_GT(bright, 20);
    // The pattern repeats: square (0, 0) and square (4, 0) hold the same tile.
    EXPECT_EQ(*layer.QuerySquare(0, 0) & 0x07FFFFFF, *layer.QuerySquare(4, 0) & 0x07FFFFFF);
}

TEST_F(TileSetsTest, TheStarLayerLeavesMostTilesEmpty) {
    // The layer as indexes, 0 where no star shows. It comes from the same seeded light field as
    // the sprite frames, so it serves as the map of where stars belong on the canvas.
    const std::vector<uint8_t> stars = tile_art::DrawStarLayer01();
    int empty = 0;
    for (int t = 0; t < 16; ++t) {
        bool any = false;
        for (int y = 0; y < 64 && !any; ++y)
            for (int x = 0; x < 64 && !any; ++x)
                any = stars[size_t((t / 4) * 64 + y) * 256 + size_t((t % 4) * 64 + x)] != 0;
        empty += !any;
    }
    // Stars are placed in five of the 16 tiles, so this bound leaves some room for change.
    EXPECT_GE(empty, 8);
    // The layer lies over the starfield: a sprite stamp whose tiles are clear where they hold no
    // star, so what is beneath shows through, and whose stars still draw.
    Layer layer;
    layer.SetSquarePixelSize(64, 64);
    layer.SetDefaultCodes(0x207FFFFF, 0x207FFFFF);
    layer.SetCodeMask(1);
    ASSERT_EQ(layer.NewMap(4, 4), ERRORSTATUS_OK);
    layer.AddTileBook("Gfx\\StarLayer01.tiles", 1);
    TileBrush* brush = layer.SelectBrush("StarLayer01");
    ASSERT_NE(brush, nullptr);
    EXPECT_TRUE(brush->flags & TileBrush::kSprite);
    EXPECT_TRUE(brush->flags & TileBrush::kStamp);
    ASSERT_GE(brush->book, 0);
    EXPECT_EQ(TileMapShared().spriteManager->QueryItemCount(uint16_t(brush->book)), 16);
    // The last argument picks the frame, so square (x, y) gets the pattern's own tile there and
    // canvas pixels line up with the indexes in stars.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            brush->PaintSquare(&layer, x, y, 0, uint32_t(y * 4 + x));
    Canvas canvas(256, 256, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    const uint16_t beneath = RGBToPixel16(0x00FF00);
    canvas.FillValue(beneath);
    layer.SetCanvas(&canvas);
    // Centring a view of the map's full size puts the map's corner at the canvas's corner.
    layer.SetViewCentre(128, 128, 256, 256);
    layer.Draw(nullptr);
    int shown = 0, starred = 0;
    for (int y = 0; y < 256; ++y) {
        const uint16_t* row = reinterpret_cast<const uint16_t*>(canvas.QueryLinePtr(y));
        for (int x = 0; x < 256; ++x) {
            const bool clear = stars[size_t(y) * 256 + size_t(x)] == 0;
            // Counts untouched background only. Not every pixel with index 0 qualifies: a halo's
            // outer rim has a small alpha where its light is too weak for an index, and a wholly
            // clear frame keeps one faint pixel. Hence nine tenths below, not all.
            shown += clear && row[x] == beneath;
            starred += !clear && row[x] != beneath;
        }
    }
    EXPECT_GT(shown, 256 * 256 * 9 / 10);
    EXPECT_GT(starred, 20);
    // A halo fades into what lies beneath: its faint edge barely changes the green.
    int faint = 0;
    for (int t = 0; t < 16; ++t) {
        const tile_art::AlphaFrame frame = tile_art::DrawStarLayerTile(t);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint8_t a = frame.alpha[size_t(y) * 64 + size_t(x)];
                // Alpha 24 hides less than a tenth of the background, so green should stay near
                // 231 of 255 and red gain at most about 24. The limits below leave room for 16-bit
                // rounding, yet colours stored without being multiplied by their opacity would
                // exceed the red one.
                if (a == 0 || a > 24)
                    continue;
                ++faint;
                const uint16_t* row = reinterpret_cast<const uint16_t*>(canvas.QueryLinePtr((t / 4) * 64 + y));
                const uint32_t rgb = Pixel16ToRGB(row[(t % 4) * 64 + x]);
                EXPECT_GE((rgb >> 8) & 0xFF, 0xC0u) << t << ": " << x << "," << y;
                EXPECT_LE(rgb & 0xFF, 0x30u) << t << ": " << x << "," << y;
            }
    }
    EXPECT_GT(faint, 20);
}

TEST_F(TileSetsTest, FogEdgesAreASpriteBrushOf48Frames) {
    Layer layer;
    layer.NewMap(4, 4);
    layer.AddTileBook("Gfx\\fowedges.tiles", 1);
    TileBrush* edges = layer.SelectBrush("FOWEdges");
    ASSERT_NE(edges, nullptr);
    EXPECT_TRUE(edges->flags & TileBrush::kSprite);
    ASSERT_GE(edges->book, 0);
    EXPECT_EQ(TileMapShared().spriteManager->QueryItemCount(uint16_t(edges->book)), 48);
    // A frame darkens the corners its mask names and leaves the others clear.
    const tile_art::FogFrame topLeft = tile_art::DrawFogEdge(1);
    EXPECT_EQ(topLeft.alpha[0], 255);
    EXPECT_EQ(topLeft.alpha[63], 0);
    EXPECT_EQ(topLeft.alpha[63 * 64], 0);
    // Run 1 with all four corners set is even across the tile: 255 × 0.55 rounds to 140, between
    // the two limits.
    const tile_art::FogFrame veil = tile_art::DrawFogEdge(16 + 15);
    EXPECT_LT(veil.alpha[32 * 64 + 32], 255); // the unseen border is a veil, not a wall
    EXPECT_GT(veil.alpha[32 * 64 + 32], 64);
}

} // namespace
