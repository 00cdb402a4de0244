/*
 * Checks the effect blitters through SpriteManager: sprites are described cell by cell, encoded
 * into a book in memory, loaded, drawn on small canvases and compared pixel by pixel. Canvases are
 * filled with a known value before a draw, so that an untouched pixel can be told from a painted
 * one. The manager draws on the canvas associated with it, and the depth-tested draws also need a
 * depth canvas of their own. Expected colours come from tables queried back from the managers or
 * are worked out by hand beside the check.
 */
#include "engine/sprites/sprite_blit_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "tests/support/scoped_log.h"

namespace {

using namespace sprite_format;
using sprite_builder::Cell;
using sprite_builder::Picture;

// Gives the stored pixel widened to 32 bits, so both canvas depths compare through one type. Any
// depth other than 16 is read as 32 bits.
uint32_t Raw(const Canvas& canvas, int x, int y) {
    const uint8_t* row = canvas.QueryRowAddress(y);
    if (canvas.QueryDepth() == 16)
        return sprite_bytes::ReadU16(row + 2 * x);
    return sprite_bytes::ReadU32(row + 4 * x);
}
// On a 16-bit canvas only the low half of v is stored.
void Fill(Canvas& canvas, uint32_t v) {
    for (int y = 0; y < canvas.QueryHeight(); ++y)
        for (int x = 0; x < canvas.QueryWidth(); ++x) {
            uint8_t* row = canvas.QueryRowAddress(y);
            if (canvas.QueryDepth() == 16)
                sprite_bytes::WriteU16(row + 2 * x, static_cast<uint16_t>(v));
            else
                sprite_bytes::WriteU32(row + 4 * x, v);
        }
}

// Palette index i in the file layout: red i & 31, green (i >> 2) & 31, blue 31 - (i & 31).
std::vector<uint16_t> TestPalette() {
    // Index 31 has red 31, green 7 and blue 0, which makes 0xF9C0; index 0 has only blue and makes
    // 0x003E. Bit 0 stays clear throughout.
    std::vector<uint16_t> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = static_cast<uint16_t>(((i & 31) << 11) | (((i >> 2) & 31) << 6) | ((31 - (i & 31)) << 1));
    return palette;
}

// A failed load is reported but does not stop the test, so the draws that follow may then fail as
// well.
uint16_t Load(SpriteManager& manager, const std::vector<uint8_t>& block) {
    uint16_t book = kNone;
    EXPECT_EQ(manager.LoadBook("Effects", block.data(), static_cast<uint32_t>(block.size()), &book), 0);
    return book;
}

// The same type and flags go to the encoder and into the book, because the walk reads the runs by
// the book's flags: tags or alpha entries encoded under other flags would be misread.
uint16_t LoadPictures(SpriteManager& manager, uint16_t type, uint32_t flags, const std::vector<Picture>& pictures) {
    sprite_builder::BookSource source;
    source.format = type;
    source.flags = flags;
    for (const Picture& p : pictures)
        source.sprites.push_back(sprite_builder::EncodeSprite(p, type, flags));
    // Type-9 cells hold pixels themselves, so only type 10 is given a palette.
    if (type == kType8N)
        source.palette = TestPalette();
    return Load(manager, sprite_builder::BuildBlock(source));
}

Picture Row(std::vector<sprite_builder::Pixel> cells) {
    // The width has to be taken before the move below empties cells.
    Picture p(static_cast<uint16_t>(cells.size()), 1);
    p.pixels = std::move(cells);
    return p;
}

// Draws six cells from column 1 of an eight-pixel canvas, so columns 0 and 7 show that nothing
// spills over either end. The white background gives the alpha cells the largest value to scale,
// which is what brings the cap into play.
TEST(SpriteEffects, EightNOnThirtyTwoBitsLooksUpCopiesAndBlendsWithACap) {
    SpriteManager manager;
    // Literal 1, 2; alpha (3, factor 255) and (4, factor 0); highlight; literal 5. The book has
    // two-byte depth tags after its literal and alpha runs, which the walk passes over.
    const Picture picture = Row({{Cell::kOpaque, 1, 0, 7},
                                 {Cell::kOpaque, 2, 0, 7},
                                 {Cell::kAlpha, 31, 255, 7},
                                 {Cell::kAlpha, 4, 0, 7},
                                 {Cell::kHighlight, 0, 0, 0},
                                 {Cell::kOpaque, 5, 0, 7}});
    const uint16_t book = LoadPictures(manager, kType8N, kBookAlphaRuns | kBookDepthTags, {picture});
    uint32_t table[256];
    // Fills the table the draw is expected to use; without it each later comparison would be
    // meaningless, hence the hard stop.
    ASSERT_TRUE(manager.QueryBookPalette32(book, table));
    EXPECT_EQ(table[0], 0x0000F8u); // red 0, green 0, blue 31 as the palette widens it

    Canvas canvas(8, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    Fill(canvas, 0x00FFFFFF);
    manager.AssociateCanvas(&canvas);
    // The highlight colour is the draw colour from an index (0xBBGGRR), not a later SetDrawColor.
    Palette global;
    global.SetRGB(7, 0x12, 0x34, 0x56, 0);
    // The palette is global only around the one call that looks up index 7. It is a local object,
    // so it must not stay installed after the test.
    Canvas::SetGlobalPalette(&global);
    manager.SetDrawColorIndex(7);
    Canvas::SetGlobalPalette(nullptr);
    manager.SetDrawColor(0x654321);
    ASSERT_EQ(manager.DrawSprite(1, 0, book, 0, kDrawHighlight), 1);
    // Works out each byte by itself: 255 scaled by factor 255 is 254, then the colour is added and
    // capped. Index 31 has blue 0, so the lowest byte stays at 254 while the other two reach 255,
    // giving 0xFFFFFE. A carry between channels would show here.
    auto capped = [](uint32_t t) {
        uint32_t out = 0;
        for (int s = 0; s < 24; s += 8)
            out |= std::min<uint32_t>(254 + ((t >> s) & 0xFF), 255) << s;
        return out;
    };
    // Column 4 has factor 0, so the background vanishes and the palette colour stands alone.
    const uint32_t expected[8] = {0x00FFFFFF, table[1], table[2], capped(table[31]),
                                  table[4],   0x123456, table[5], 0x00FFFFFF};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Raw(canvas, x, 0), expected[x]) << x;

    // One colour: the canvas colour whole over the scaled background; alpha runs move the column.
    Fill(canvas, 0x00FFFFFF);
    canvas.SetRGBColor(0x00020304);
    ASSERT_EQ(manager.DrawSpriteColored(0, 0, book, 0, 0), 1);
    EXPECT_EQ(Raw(canvas, 0, 0), 0x020304u);
    EXPECT_EQ(Raw(canvas, 2, 0), 0xFFFFFFu); // 254 + 2, 254 + 3, 254 + 4 capped
    EXPECT_EQ(Raw(canvas, 3, 0), 0x020304u); // factor 0: the colour alone
    EXPECT_EQ(Raw(canvas, 4, 0), 0xFFFFFFu); // highlight not drawn without flag 0x4
    EXPECT_EQ(Raw(canvas, 5, 0), 0x020304u);
}

TEST(SpriteEffects, ShadedDrawsTakeTheLevelsColumnOfTheShadeTable) {
    testing_support::ScopedLog log;
    PaletteManager palettes;
    uint16_t set = kNone;
    ASSERT_EQ(palettes.CreatePaletteSet("Lights", 256, &set), 0);
    Palette palette;
    const std::vector<uint16_t> raw = TestPalette();
    palette.SetValuesFromRaw16(raw.data(), 0, 256);
    // The expected values below are read from this same table, so the test pins down which entry
    // is used, not how the shades are made.
    palettes.BuildShadeTables(&palette, set);
    const uint16_t* shade = palettes.QueryShadeTable(set);
    ASSERT_NE(shade, nullptr);

    SpriteManager manager;
    manager.SetPaletteManager(&palettes);
    const Picture picture = Row({{Cell::kOpaque, 9, 0, 0}, {Cell::kAlpha, 20, 128, 0}, {Cell::kOpaque, 30, 0, 0}});
    const uint16_t book = LoadPictures(manager, kType8N, kBookAlphaRuns, {picture});
    // The shaded draw finds its table through the set tied to the book, so this must come before
    // the first draw.
    manager.SetBookPaletteSet(book, set);
    Canvas canvas(3, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    manager.AssociateCanvas(&canvas);
    const PixelFormat16& f = PixelFormat16::Rgb565();
    // Pairs the level asked for with the column expected; 99 and -4 go past the two ends and must
    // be clamped.
    struct Case {
        int32_t level, column;
    } cases[] = {{15, 15}, {0, 0}, {7, 7}, {99, 15}, {-4, 0}};
    for (const Case& c : cases) {
        // Filled afresh for each level, because the alpha cell blends with what lies under it and
        // would otherwise build on the last result.
        Fill(canvas, 0x7BEF);
        ASSERT_EQ(manager.DrawSpriteShaded(0, 0, book, 0, 0, c.level), 1) << c.level;
        EXPECT_EQ(Raw(canvas, 0, 0), shade[9 * 16 + c.column]) << c.level;
        // The background is scaled by the cell's factor 128, and the colour added is the shaded
        // one rather than the plain palette entry.
        EXPECT_EQ(Raw(canvas, 1, 0), f.AddSaturated(f.Scale(0x7BEF, 128), shade[20 * 16 + c.column])) << c.level;
        EXPECT_EQ(Raw(canvas, 2, 0), shade[30 * 16 + c.column]) << c.level;
    }
    // A palette-set id the palette manager does not hold draws nothing.
    manager.SetBookPaletteSet(book, 200);
    // A new background makes any write by the refused draw visible.
    Fill(canvas, 0x1111);
    EXPECT_EQ(manager.DrawSpriteShaded(0, 0, book, 0, 0, 3), 0);
    EXPECT_EQ(Raw(canvas, 0, 0), 0x1111u);
    EXPECT_TRUE(log.Contains("ASSERT ERROR"));
    // A book id of kNone is refused with 0 as well.
    EXPECT_EQ(manager.DrawSpriteShaded(0, 0, kNone, 0, 0, 3), 0);
}

// Uses one row holding every kind of cell, so that the shadow and the highlight pass can be seen
// to paint complementary parts of it, then adds a hand-written sprite for the early stop.
TEST(SpriteEffects, ShadowsDarkenByAQuarterAndHighlightsPaintOnlyTheirRuns) {
    testing_support::ScopedLog log;
    SpriteManager manager;
    const Picture picture = Row({{Cell::kOpaque, 1, 0, 0},
                                 {Cell::kHighlight, 0, 0, 0},
                                 {Cell::kOpaque, 2, 0, 0},
                                 {Cell::kClear, 0, 0, 0},
                                 {Cell::kAlpha, 3, 40, 0}});
    // The second sprite has no highlight run and is used for the case where the highlight pass
    // finds nothing to paint.
    const uint16_t book = LoadPictures(manager, kType8N, kBookAlphaRuns, {picture, Row({{Cell::kOpaque, 1, 0, 0}})});
    Canvas canvas(6, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    manager.AssociateCanvas(&canvas);
    Fill(canvas, 0xFFFF);
    ASSERT_EQ(manager.DrawSpriteShadow(0, 0, book, 0, 0), 1);
    // White: 31 in each five-bit channel becomes 15 + 7; the low green bit is 0.
    const uint32_t dim = 22u << 11 | 22u << 6 | 22u;
    // Alpha cells darken just as literals do, whatever their factor, while the highlight and clear
    // cells keep the background.
    const uint32_t shadow[6] = {dim, 0xFFFF, dim, 0xFFFF, dim, 0xFFFF};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(Raw(canvas, x, 0), shadow[x]) << x;

    Fill(canvas, 0x0841);
    // 0x0000FF is full red here, since the low byte of a draw colour is red; on this canvas it
    // becomes 0xF800.
    manager.SetDrawColor(0x0000FF);
    ASSERT_EQ(manager.DrawSpriteHighlighted(0, 0, book, 0, 0), 1);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(Raw(canvas, x, 0), x == 1 ? 0xF800u : 0x0841u) << x;
    ASSERT_EQ(manager.DrawSpriteHighlighted(0, 0, book, 1, 0), 1); // no highlight runs: nothing changes
    EXPECT_EQ(Raw(canvas, 0, 0), 0x0841u);
    EXPECT_EQ(manager.DrawSpriteShadow(0, 0, book, kNone, 0), 0);
    // None of the draws above may log an assertion, not even the one refused for its sprite
    // number.
    EXPECT_FALSE(log.Contains("ASSERT ERROR"));

    // A depth tag ends a shadow: the row above it and the runs before it stay darkened, the log
    // says why once.
    const std::vector<uint8_t> tagged = {10, 0, 2, 0, 2, 0,    0, 0, 0, 0,  // type 10, 2 x 2
                                         6,  0, 1, 2, 5, 6,                 // row 0: a literal
                                         10, 0, 3, 1, 5, 0x81, 1, 0, 1, 6}; // literal, tag, literal
    sprite_builder::BookSource source;
    source.format = kType8N;
    source.sprites = {tagged};
    source.palette = TestPalette();
    SpriteManager other;
    const uint16_t withTags = Load(other, sprite_builder::BuildBlock(source));
    Canvas two(2, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Fill(two, 0xFFFF);
    other.AssociateCanvas(&two);
    // A draw cut short by a tag still answers 1, so the log is the only sign of it.
    ASSERT_EQ(other.DrawSpriteShadow(0, 0, withTags, 0, 0), 1);
    EXPECT_EQ(Raw(two, 0, 0), dim);
    EXPECT_EQ(Raw(two, 1, 0), dim);
    EXPECT_EQ(Raw(two, 0, 1), dim);
    // This pixel belongs to the literal after the tag and must stay white.
    EXPECT_EQ(Raw(two, 1, 1), 0xFFFFu);
    EXPECT_TRUE(log.Contains("Ran across z-buffer tag in double byte format.  Invalid."));
}

// Runs both sprite types with two-byte and one-byte tags, so four layouts have to meet the same
// expectations.
TEST(SpriteEffects, TaggedDepthsTestAndWritePixelByPixel) {
    for (uint16_t type : {kType8N, kType16Compressed}) {
        SCOPED_TRACE(type);
        for (uint32_t tagFlag : {0u, kBookByteTags}) {
            SpriteManager manager;
            // Tags -1, 0, -1 after a literal of three, a skip, then a highlight run (not drawn without
            // draw flag 0x4).
            const Picture picture = Row({{Cell::kOpaque, 6, 0, -1},
                                         {Cell::kOpaque, 8, 0, 0},
                                         {Cell::kOpaque, 10, 0, -1},
                                         {Cell::kClear, 0, 0, 0},
                                         {Cell::kHighlight, 0, 0, 0}});
            const uint32_t flags =
                kBookDepthTags | tagFlag | (type == kType16Compressed ? kBook16Bit | kBookCompressed : 0);
            const uint16_t book = LoadPictures(manager, type, flags, {picture});
            const uint16_t* table = manager.QueryBookPalette16(book);
            // Type-10 cells are indices into the palette, while type-9 cells are pixels in the
            // file's layout and are expected on the canvas in the display layout.
            auto pixel = [&](uint16_t v) -> uint32_t {
                return type == kType8N ? table[v] : PixelFormat16::Rgb565().FileToDisplay(v);
            };
            Canvas canvas(5, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
            Canvas depth(5, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
            manager.AssociateCanvas(&canvas);
            // The second canvas only supplies stored depths here; the colours go to the first.
            manager.AssociateDepthCanvas(&depth);

            struct Case {
                uint16_t base, depthValue;
                bool drawn[3];
            } cases[] = {
                {40, 40, {false, true, false}},   // -1 falls behind, 0 ties and passes
                {0, 0xFFFE, {true, false, true}}, // 0 - 1 wraps to 0xFFFF, in front of anything
            };
            for (const Case& c : cases) {
                Fill(canvas, 0x2222);
                Fill(depth, c.depthValue);
                // Base 40 gives the literals depths 39, 40, 39 against 40; base 0 gives 0xFFFF, 0,
                // 0xFFFF against 0xFFFE.
                ASSERT_EQ(manager.DrawSpriteDepthTested(0, 0, book, 0, 0, c.base), 1);
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(Raw(canvas, x, 0), c.drawn[x] ? pixel(picture.pixels[x].value) : 0x2222u)
                        << c.base << " at " << x;
                // Column 4 is the highlight cell, which stays unpainted without its draw flag.
                EXPECT_EQ(Raw(canvas, 4, 0), 0x2222u);
            }

            // The writer puts base + tag under each literal pixel, nothing under skips and highlights.
            Fill(depth, 7);
            // The depth map is written to the ordinary target, so the depth canvas has to take the
            // colour canvas's place first.
            manager.AssociateCanvas(&depth);
            ASSERT_EQ(manager.DrawSpriteDepthMap(0, 0, book, 0, 0, 300), 1);
            const uint32_t written[5] = {299, 300, 299, 7, 7};
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(Raw(depth, x, 0), written[x]) << x;
        }
    }
}

// Uses a sprite one pixel wide and 20 rows high, so each row shows a single ramp value, long
// enough to reach the turn and climb again.
TEST(SpriteEffects, RampDepthsFallEveryThirdRowToTheBaseAndThenRise) {
    SpriteManager manager;
    Picture picture(1, 20);
    picture.hotY = 30;
    for (int r = 0; r < 20; ++r)
        picture.At(0, r) = {Cell::kOpaque, 5, 0, 0};
    const uint16_t book = LoadPictures(manager, kType8N, 0, {picture});
    const uint16_t ink = manager.QueryBookPalette16(book)[5];
    Canvas canvas(1, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Canvas depth(1, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    manager.AssociateCanvas(&canvas);
    manager.AssociateDepthCanvas(&depth);
    // The ramp starts at 100 + 30 / 3 = 110 and loses 1 every three rows. The limit is 100 + 6,
    // and 105 in row 15 is the first value below it; from there each row adds 1.
    const uint16_t expected[20] = {110, 110, 110, 109, 109, 109, 108, 108, 108, 107,
                                   107, 107, 106, 106, 106, 105, 106, 107, 108, 109};
    // Each row is drawn against its own depth and not against one more.
    for (int more : {0, 1}) {
        Fill(canvas, 0);
        // A tie passes and one more fails, so the two rounds together fix each row's depth
        // exactly; either alone would give only a bound.
        for (int r = 0; r < 20; ++r)
            sprite_bytes::WriteU16(depth.QueryRowAddress(r), static_cast<uint16_t>(expected[r] + more));
        ASSERT_EQ(manager.DrawSpriteDepthTested(0, 0, book, 0, kDrawDepthRampThirds, 100), 1);
        for (int r = 0; r < 20; ++r)
            EXPECT_EQ(Raw(canvas, 0, r), more ? 0u : ink) << "row " << r;
    }
}

// Three alpha cells lie between the two literals, so the second literal lands on column 4 only if
// passed-over entries still move the column.
TEST(SpriteEffects, TypeNineInOneColourPassesOverAlphaEntries) {
    SpriteManager manager;
    const Picture picture = Row({{Cell::kOpaque, 2, 0, 0},
                                 {Cell::kAlpha, 4, 9, 0},
                                 {Cell::kAlpha, 4, 9, 0},
                                 {Cell::kAlpha, 4, 9, 0},
                                 {Cell::kOpaque, 6, 0, 0}});
    const uint16_t book =
        LoadPictures(manager, kType16Compressed, kBook16Bit | kBookCompressed | kBookAlphaRuns, {picture});
    Canvas canvas(5, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Fill(canvas, 0x1234);
    canvas.SetPixelColor(0x4321);
    manager.AssociateCanvas(&canvas);
    // The one-colour draw leaves type 9 alone; the depth map draws its shape in the value.
    EXPECT_EQ(manager.DrawSpriteColored(0, 0, book, 0, 0), 0);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(Raw(canvas, x, 0), 0x1234u) << x;
    // The value now comes in as the base argument rather than as the canvas colour. The book has
    // no depth tags, so both literals take it unchanged.
    ASSERT_EQ(manager.DrawSpriteDepthMap(0, 0, book, 0, 0, 0x4321), 1);
    const uint32_t expected[5] = {0x4321, 0x1234, 0x1234, 0x1234, 0x4321};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(Raw(canvas, x, 0), expected[x]) << x;
}

} // namespace
