/*
 * Draws small generated pictures with the sprite blitters and compares the resulting canvases with
 * expected pixels. The general path runs from a picture through the encoder and the stream check
 * to a blit on a filled canvas, which is then matched against a slow reference drawing of the same
 * picture. A table of format and depth pairings drives that path, with a fixture holding the
 * encoded sprite, palette and colours for one pairing. Rules that the reference does not cover,
 * such as ramps, depth tests, palette choice and saturation, are checked with hand-computed values
 * on tiny sprites.
 */
#include "engine/sprites/sprite_blit.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/core/random.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_spans.h"
#include "engine/sprites/sprite_stream.h"
#include "engine/sprites/sprite_test_pictures.h"

namespace {

using namespace sprite_format;
using sprite_blit::BookView;
using sprite_blit::DrawColors;
using sprite_test::Rules;
using sprite_test::TestCanvas;

constexpr uint32_t kBackground8 = 0x55;
constexpr uint32_t kBackground16 = 0xA5A5;

// Gives each index its own 16-bit colour, so a wrong index shows as a wrong pixel. Index 1 becomes
// 260, and index 255 becomes 65538, which the cast wraps to 2. No entry equals kBackground16, so a
// table pixel that was skipped cannot pass for one that was drawn.
std::vector<uint16_t> TestTable() {
    std::vector<uint16_t> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint16_t>(i * 257 + 3);
    return table;
}

// One pairing of sprite format and canvas depth, with the book it is drawn from.
struct Pairing {
    const char* name;
    // The sprite's own type can differ from its book's format. The blitters get the type only from
    // the sprite data and the format from the BookView, so the mixed entries check that the two
    // are not confused.
    uint16_t type;
    uint32_t bookFormat;
    uint32_t bookFlags;
    int32_t depth;
};
// Other tests pick entries by position: index 1 must stay an indexed sprite on a 16-bit canvas and
// index 4 a type 8 sprite. Add new pairings at the end.
const Pairing kPairings[] = {
    {"type 6 on 8", kType256Uncompressed, kType256Uncompressed, kBook8Bit, 8},
    {"type 6 on 16", kType256Uncompressed, kType256Uncompressed, kBook8Bit, 16},
    {"type 6 of a 16-bit book on 16", kType256Uncompressed, kType16Uncompressed, kBook16Bit, 16},
    {"type 6 of an 8N book on 16", kType256Uncompressed, kType8N, 0, 16},
    {"type 8 on 16", kType16Uncompressed, kType16Uncompressed, kBook16Bit, 16},
    {"type 9 on 16", kType16Compressed, kType16Compressed, kBook16Bit | kBookAlphaRuns | kBookDepthTags, 16},
    {"8N of a type-9 book on 16", kType8N, kType16Compressed, kBook16Bit | kBookAlphaRuns, 16},
    {"8N on 8", kType8N, kType8N, kBookAlphaRuns, 8},
    {"8N on 16", kType8N, kType8N, kBookAlphaRuns, 16},
    {"8N with tags on 16", kType8N, kType8N, kBookAlphaRuns | kBookDepthTags, 16},
    {"8N without alpha runs on 16", kType8N, kType8N, 0, 16},
};

// Holds everything one pairing needs for drawing. The book points into this object's own table, so
// a copied Fixture would still refer to the table of the one it was copied from; the tests
// construct each one in place.
struct Fixture {
    Pairing pairing;
    sprite_builder::Picture picture;
    std::vector<uint8_t> sprite;
    std::vector<uint16_t> table = TestTable();
    BookView book;
    DrawColors colors;

    Fixture(const Pairing& p, uint32_t seed, uint16_t width, uint16_t height) : pairing(p) {
        const bool wide = p.type == kType16Uncompressed || p.type == kType16Compressed;
        // Alpha cells are generated only if both the sprite type and the book's flags allow them.
        const bool alpha = (p.type == kType8N || p.type == kType16Compressed) && (p.bookFlags & kBookAlphaRuns);
        // The value range follows the sprite's type and not the book's: an 8N sprite of a type 9
        // book still holds indices below 256, while types 8 and 9 hold whole 16-bit colours.
        picture = sprite_test::RandomPicture(seed, width, height, alpha, wide ? 65536 : 256);
        // The parity of the seed switches the encoder's last option, so consecutive seeds exercise
        // both settings.
        sprite = sprite_builder::EncodeSprite(picture, p.type, p.bookFlags, seed % 2 == 1);
        // A constructor cannot use ASSERT_TRUE, because that macro returns a value expression from
        // the function. A bad encoding is therefore recorded here and the test carries on.
        EXPECT_TRUE(sprite_stream::CheckSprite(sprite.data(), static_cast<uint32_t>(sprite.size()), p.bookFlags).ok);
        book.format = p.bookFormat;
        book.flags = p.bookFlags;
        book.palette16 = table.data();
        // The four colours differ from one another, so a blitter that takes the wrong field writes
        // a visibly different pixel.
        colors.drawPixel = 0x1234;
        colors.drawIndex = 0xEE;
        colors.canvasPixel = 0x0F0F;
        colors.canvasIndex = 0x77;
    }
    TestCanvas Blank(int32_t w, int32_t h) const {
        return TestCanvas(w, h, pairing.depth, pairing.depth == 8 ? kBackground8 : kBackground16);
    }
    Rules ReferenceRules(uint32_t flags, bool mirrored) const {
        Rules rules;
        const bool indexed = pairing.type != kType16Uncompressed && pairing.type != kType16Compressed;
        // Only indexed sprites on 16-bit canvases go through the palette. On 8-bit canvases the
        // index itself is the expected pixel, and types 8 and 9 carry finished colours.
        rules.table = indexed && pairing.depth == 16 ? table.data() : nullptr;
        // Mirrored type 6 sprites are expected to leave highlight cells unpainted even when the
        // flag is set, while mirrored type 8 sprites do paint them.
        rules.highlight = (flags & kDrawHighlight) && !(mirrored && pairing.type == kType256Uncompressed);
        rules.highlightValue = pairing.depth == 8 ? colors.drawIndex : colors.drawPixel;
        // Alpha cells leave an 8-bit canvas untouched, so the reference skips them there.
        rules.alphaDrawn = pairing.depth == 16;
        rules.mirrored = mirrored;
        return rules;
    }
};

// The sprite's run list, as a book's table holds it.
struct OwnSpans {
    // Storage for the entries that FillSpans writes. Blit is handed only the list, so this vector
    // must stay alive and keep its size for as long as the list is in use.
    std::vector<sprite_spans::Span> spans;
    sprite_spans::SpanList list;
};
// Works in two passes: the first counts the entries so that the vector can be sized, the second
// fills it. The order matters, because resizing after the fill could move the entries. A sprite
// with nothing to paint gives a count of 0 and an empty vector.
void SpansOf(const std::vector<uint8_t>& sprite, uint32_t bookFlags, OwnSpans* own) {
    own->list = sprite_spans::CountSpans(sprite.data(), bookFlags);
    own->spans.resize(own->list.Count());
    sprite_spans::FillSpans(sprite.data(), bookFlags, own->spans.data(), &own->list);
}

// Draws the fixture at (x, y) within `rect` (null: the whole canvas) and compares every pixel of
// the canvas with the picture drawn cell by cell; 16-bit sprites are drawn both by the row walker
// and with their run list.
void ExpectLikeReference(const Fixture& f, int32_t x, int32_t y, const int32_t* rect, uint32_t flags, bool mirrored,
                         const char* what, int32_t width = 48, int32_t height = 40) {
    TestCanvas expected = f.Blank(width, height);
    // The box comes from the expected canvas but also serves the drawn ones, which have the same
    // size.
    const ClipBox box = ClipToView(expected.view, rect);
    sprite_test::DrawReference(f.picture, x, y, box, f.ReferenceRules(flags, mirrored), expected);
    // Mirrored drawing takes no run list, so it gets a single pass.
    const bool listed = !mirrored && sprite_spans::HasSpans(f.pairing.type, f.pairing.bookFlags);
    OwnSpans own;
    const sprite_spans::SpanList* const list = &own.list;
    if (listed)
        SpansOf(f.sprite, f.pairing.bookFlags, &own);
    // The first pass has a null list and uses the row walker, the second uses the run list. The
    // cast gives both elements one type, without which the braced list would not compile.
    for (const sprite_spans::SpanList* spans : {static_cast<const sprite_spans::SpanList*>(nullptr), list}) {
        if (spans && !listed)
            break;
        // Each pass needs a fresh canvas, or pixels left by the row walker would hide ones the run
        // list missed.
        TestCanvas drawn = f.Blank(width, height);
        const auto result =
            mirrored ? sprite_blit::BlitMirrored(f.sprite.data(), f.book, x, y, flags, box, drawn.view, f.colors)
                     : sprite_blit::Blit(f.sprite.data(), f.book, x, y, flags, box, drawn.view, f.colors, spans);
        // A failed ASSERT leaves only this helper, so the calling test goes on with its next
        // position.
        ASSERT_EQ(result, sprite_blit::kDrawn) << f.pairing.name;
        for (int32_t cy = 0; cy < height; ++cy)
            for (int32_t cx = 0; cx < width; ++cx)
                ASSERT_EQ(drawn.Get(cx, cy), expected.Get(cx, cy))
                    << f.pairing.name << ", " << what << (spans ? ", from the run list" : "") << ": pixel " << cx << ","
                    << cy << " drawn at " << x << "," << y;
    }
}

TEST(SpriteBlit, EveryPairingDrawsItsPicturePixelForPixelInsideAndAcrossEveryEdge) {
    // Positions inside, across each edge and corner, and a box cutting the sprite on all sides.
    const int32_t inner[4] = {14, 12, 22, 19};
    struct Place {
        int32_t x, y;
        const int32_t* rect;
        const char* what;
    } places[] = {
        {10, 8, nullptr, "inside"},        {-7, 8, nullptr, "left edge"},    {40, 8, nullptr, "right edge"},
        {10, -3, nullptr, "top edge"},     {10, 36, nullptr, "bottom edge"}, {-5, -4, nullptr, "top-left"},
        {35, 33, nullptr, "bottom-right"}, {10, 8, inner, "inner box"},
    };
    uint32_t seed = 11;
    for (const Pairing& pairing : kPairings) {
        for (uint32_t flags : {0u, kDrawHighlight}) {
            // The seed moves on with every fixture, so each pairing and flag gets a different
            // picture. At 17 by 11 and x = -7, columns 7 to 16 remain visible; at x = 40 on the
            // 48-wide canvas, columns 0 to 7 do.
            const Fixture f(pairing, seed++, 17, 11);
            for (const Place& place : places)
                ExpectLikeReference(f, place.x, place.y, place.rect, flags, false, place.what);
        }
    }
}

// Rows of runs of every length a run code can hold and longer (split into several codes), of
// every kind in turn, so that sprites drawn whole inside the canvas meet each way a run can be
// painted; the pixels beside every run must stay as they were.
sprite_builder::Picture LongRunPicture(bool alpha, uint32_t valueLimit) {
    const int lengths[] = {1, 2, 15, 16, 17, 31, 32, 33, 47, 48, 62, 63, 64, 65, 100};
    sprite_builder::Picture picture(150, 6);
    // Restarts the shared random generator, so the picture does not depend on which tests ran
    // before.
    SeedRandom(5);
    int next = 0;
    for (int y = 0; y < picture.height; ++y) {
        // The run counter advances across rows instead of restarting. Row 0 takes the lengths 1 to
        // 33, which fill 147 cells, then only three cells of the 47 run before the edge at 150;
        // row 1 opens with 48.
        for (int x = 0; x < picture.width; ++next) {
            const int run = lengths[next % std::size(lengths)];
            const int kind = next % (alpha ? 5 : 4);
            for (int i = 0; i < run && x < picture.width; ++i, ++x) {
                sprite_builder::Pixel& p = picture.At(x, y);
                const auto value = static_cast<uint16_t>((Random() * 2 + Random()) % valueLimit);
                // Kind 0 matches no branch and leaves the cells as the new picture holds them,
                // which makes the gaps between painted runs. Alpha colours are cut to below 256
                // even where opaque values may use all 16 bits.
                if (kind == 1 || kind == 3)
                    p = {sprite_builder::Cell::kOpaque, value, 0, 0};
                else if (kind == 2)
                    p.cell = sprite_builder::Cell::kHighlight;
                else if (kind == 4)
                    p = {sprite_builder::Cell::kAlpha, static_cast<uint16_t>(value % 256),
                         static_cast<uint8_t>(Random() % 256), 0};
            }
        }
    }
    return picture;
}

TEST(SpriteBlit, LongRunsOfSpritesInsideTheCanvasDrawLikeTheReference) {
    for (const Pairing& pairing : kPairings) {
        if (pairing.depth != 16)
            continue;
        for (uint32_t flags : {0u, kDrawHighlight}) {
            // The 1 by 1 picture is only a placeholder. Picture and sprite are replaced below,
            // while the palette, book and colours that the constructor set up stay in use.
            Fixture f(pairing, 3, 1, 1);
            const bool wide = pairing.type == kType16Uncompressed || pairing.type == kType16Compressed;
            f.picture = LongRunPicture(pairing.bookFlags & kBookAlphaRuns, wide ? 65536 : 256);
            f.sprite = sprite_builder::EncodeSprite(f.picture, pairing.type, pairing.bookFlags);
            ASSERT_TRUE(
                sprite_stream::CheckSprite(f.sprite.data(), static_cast<uint32_t>(f.sprite.size()), pairing.bookFlags)
                    .ok);
            // The sprite covers columns 5 to 154 and rows 2 to 7, leaving a margin on all four
            // sides where a run painted too far would show.
            ExpectLikeReference(f, 5, 2, nullptr, flags, false, "inside", 160, 10);
            // Here the canvas is exactly as large as the sprite, so runs end on the last column
            // and row.
            ExpectLikeReference(f, 0, 0, nullptr, flags, false, "at the corner", 150, 6);
        }
    }
}

// Rows with nothing to paint at the top, in the middle and at the bottom, a row painted at both
// ends, and a sprite with nothing to paint at all.
TEST(SpriteBlit, SixteenBitSpritesWithEmptyRowsDrawLikeTheReference) {
    for (const Pairing& pairing : kPairings) {
        if (!sprite_spans::HasSpans(pairing.type, pairing.bookFlags))
            continue;
        for (bool blank : {false, true}) {
            Fixture f(pairing, 9, 1, 1);
            f.picture = sprite_builder::Picture(20, 7);
            if (!blank) {
                for (int x = 3; x < 9; ++x)
                    f.picture.At(x, 2) = {sprite_builder::Cell::kOpaque, static_cast<uint16_t>(100 + x), 0, 1};
                for (int x = 0; x < 4; ++x)
                    f.picture.At(x, 4) = {sprite_builder::Cell::kHighlight, 0, 0, 0};
                f.picture.At(19, 4) = {sprite_builder::Cell::kOpaque, 7, 0, 2};
            }
            f.sprite = sprite_builder::EncodeSprite(f.picture, pairing.type, pairing.bookFlags);
            ASSERT_TRUE(
                sprite_stream::CheckSprite(f.sprite.data(), static_cast<uint32_t>(f.sprite.size()), pairing.bookFlags)
                    .ok);
            // Six equal-kind pixels in row 2 make one span; row 4 makes two, the highlight run and
            // the single pixel at column 19. Empty rows add none.
            EXPECT_EQ(sprite_spans::CountSpans(f.sprite.data(), pairing.bookFlags).Count(), blank ? 0u : 3u)
                << pairing.name;
            for (uint32_t flags : {0u, kDrawHighlight}) {
                ExpectLikeReference(f, 4, 3, nullptr, flags, false, "inside", 30, 12);
                ExpectLikeReference(f, 0, 0, nullptr, flags, false, "filling the canvas", 20, 7);
                // Moving up by three rows cuts away the painted row 2 along with the empty ones
                // above it, so the first painted row left is row 4, on canvas row 1.
                ExpectLikeReference(f, 4, -3, nullptr, flags, false, "top edge", 30, 12);
            }
        }
    }
}

TEST(SpriteBlit, MirroredSpritesCoverColumnsXPlusOneToXPlusWidth) {
    const int32_t inner[4] = {14, 12, 22, 19};
    for (const Pairing& pairing : kPairings) {
        // Only types 6 and 8 are drawn mirrored here.
        if (pairing.type == kType8N || pairing.type == kType16Compressed)
            continue;
        for (uint32_t flags : {0u, kDrawHighlight}) {
            const Fixture f(pairing, 40 + flags, 17, 11);
            ExpectLikeReference(f, 10, 8, nullptr, flags, true, "inside");
            // Since coverage starts at x + 1, x = -1 puts the sprite on columns 0 to 16 with
            // nothing cut off.
            ExpectLikeReference(f, -1, 8, nullptr, flags, true, "leftmost inside");
            ExpectLikeReference(f, -3, 8, nullptr, flags, true, "left edge");
            // An unmirrored sprite would just fit at x = 31. Mirrored, it covers columns 32 to 48,
            // so one column falls off the 48-wide canvas.
            ExpectLikeReference(f, 48 - 17, 8, nullptr, flags, true, "right edge");
            ExpectLikeReference(f, 10, 8, inner, flags, true, "inner box");
        }
    }
    // One literal pixel in column 0 lands on x + width.
    sprite_builder::Picture dot(5, 1);
    dot.At(0, 0) = {sprite_builder::Cell::kOpaque, 9, 0, 0};
    const auto sprite = sprite_builder::EncodeSprite(dot, kType256Uncompressed, 0);
    TestCanvas canvas(16, 2, 8, 0);
    BookView book{kType256Uncompressed, 0, nullptr, nullptr};
    sprite_blit::BlitMirrored(sprite.data(), book, 3, 0, 0, ClipToView(canvas.view, nullptr), canvas.view, {});
    // Column c lands on x + width - c: with x = 3 and width 5, column 0 goes to 8 and column 4 to
    // 4.
    EXPECT_EQ(canvas.Get(8, 0), 9u);
}

TEST(SpriteBlit, SixteenBitSpritesOnOtherDepthsAndMissingPalettesDrawNothing) {
    const Fixture sixteen(kPairings[4], 3, 9, 9);
    for (int32_t depth : {8, 32}) {
        TestCanvas canvas(20, 20, depth, 0);
        // Comparing the raw bytes shows that a refused draw wrote nothing anywhere in the buffer,
        // beyond returning kNotDrawn.
        const std::vector<uint8_t> before = canvas.bytes;
        const ClipBox box = ClipToView(canvas.view, nullptr);
        EXPECT_EQ(sprite_blit::Blit(sixteen.sprite.data(), sixteen.book, 2, 2, 0, box, canvas.view, sixteen.colors),
                  sprite_blit::kNotDrawn);
        EXPECT_EQ(
            sprite_blit::BlitMirrored(sixteen.sprite.data(), sixteen.book, 2, 2, 0, box, canvas.view, sixteen.colors),
            sprite_blit::kNotDrawn);
        EXPECT_EQ(
            sprite_blit::BlitColored(sixteen.sprite.data(), sixteen.book, 2, 2, 0, box, canvas.view, sixteen.colors),
            sprite_blit::kNotDrawn);
        EXPECT_EQ(canvas.bytes, before);
    }
    Fixture indexed(kPairings[1], 4, 9, 9);
    // Without a 16-bit table an indexed sprite has no colours for this canvas, so the blit must
    // refuse it.
    indexed.book.palette16 = nullptr;
    TestCanvas canvas(20, 20, 16, 0);
    EXPECT_EQ(sprite_blit::Blit(indexed.sprite.data(), indexed.book, 2, 2, 0, ClipToView(canvas.view, nullptr),
                                canvas.view, indexed.colors),
              sprite_blit::kNotDrawn);
}

TEST(SpriteBlit, AlphaPixelsSaturateEachChannel) {
    // White background, factor 255: each five-bit channel keeps 31 * 255 / 256 = 30.
    struct Case {
        uint16_t background;
        // The factor weights the background and not the sprite's colour, which is added in full.
        uint8_t factor;
        // For 0x0841 the channels are 1, 2 and 1. The scaled white background gives 30, 60 and 30,
        // as green is scaled in five bits and shifted up by one, so the sums are 31, 62 and 31,
        // just short of needing the cap.
        uint16_t color;
        uint16_t expected;
    } cases[] = {
        {0xFFFF, 255, 0x0000, static_cast<uint16_t>((30 << 11) | (30 << 6) | 30)},
        {0xFFFF, 255, 0xFFFF, 0xFFFF}, // without the cap the carries would run into the next channel
        {0xFFFF, 255, 0x0841, static_cast<uint16_t>((31 << 11) | (62 << 5) | 31)},
        {0x1234, 0, 0x4321, 0x4321}, // factor 0 writes the colour itself
    };
    for (const Case& c : cases) {
        sprite_builder::Picture picture(1, 1);
        picture.At(0, 0) = {sprite_builder::Cell::kAlpha, 7, c.factor, 0};
        const auto sprite = sprite_builder::EncodeSprite(picture, kType8N, kBookAlphaRuns);
        std::vector<uint16_t> table(256, 0);
        table[7] = c.color;
        BookView book{kType8N, kBookAlphaRuns, table.data(), nullptr};
        TestCanvas canvas(4, 4, 16, c.background);
        sprite_blit::Blit(sprite.data(), book, 1, 1, 0, ClipToView(canvas.view, nullptr), canvas.view, {});
        EXPECT_EQ(canvas.Get(1, 1), c.expected) << std::hex << c.background << " " << c.color;
    }
}

TEST(SpriteBlit, EightNPrefersItsPaletteSetOnSixteenBitsAndNeedsAPaletteOnEight) {
    sprite_builder::Picture picture(1, 1);
    picture.At(0, 0) = {sprite_builder::Cell::kOpaque, 5, 0, 0};
    const auto sprite = sprite_builder::EncodeSprite(picture, kType8N, 0);
    std::vector<uint16_t> own(256, 0x1111), set(256, 0x2222);
    TestCanvas canvas(2, 2, 16, 0);
    const ClipBox box = ClipToView(canvas.view, nullptr);
    // With both tables present the set wins. The next draw goes over the same pixel without the
    // set and falls back to the book's own table.
    sprite_blit::Blit(sprite.data(), {kType8N, 0, own.data(), set.data()}, 0, 0, 0, box, canvas.view, {});
    EXPECT_EQ(canvas.Get(0, 0), 0x2222u);
    sprite_blit::Blit(sprite.data(), {kType8N, 0, own.data(), nullptr}, 0, 0, 0, box, canvas.view, {});
    EXPECT_EQ(canvas.Get(0, 0), 0x1111u);
    TestCanvas eight(2, 2, 8, 0);
    EXPECT_EQ(sprite_blit::Blit(sprite.data(), {kType8N, 0, nullptr, nullptr}, 0, 0, 0, box, eight.view, {}),
              sprite_blit::kNotDrawn);
    // On 8 bits a palette only has to be present: either being null is fine as long as one is set,
    // and the pixel written is the index 5, not the colour 0x2222.
    EXPECT_EQ(sprite_blit::Blit(sprite.data(), {kType8N, 0, nullptr, set.data()}, 0, 0, 0, box, eight.view, {}),
              sprite_blit::kDrawn);
    EXPECT_EQ(eight.Get(0, 0), 5u);
}

// A one-column sprite of `rows` opaque pixels.
std::vector<uint8_t> Column(uint16_t type, uint32_t bookFlags, int rows, int16_t hotY) {
    sprite_builder::Picture picture(1, static_cast<uint16_t>(rows));
    picture.hotY = hotY;
    for (int r = 0; r < rows; ++r)
        picture.At(0, r) = {sprite_builder::Cell::kOpaque, 3, 0, 0};
    return sprite_builder::EncodeSprite(picture, type, bookFlags);
}

TEST(SpriteBlit, OneColourRowsFollowTheirRamps) {
    struct Case {
        const char* what;
        uint16_t type;
        uint32_t bookFormat, bookFlags;
        int32_t depth;
        uint32_t flags;
        int16_t hotY;
        // Expected value of each row from the top; its length also sets the height of the sprite
        // and canvas. C is 100. Thirds start at C + hotY / 3, here 100 + 30 / 3 = 110, hold each
        // value for three rows and step down. The step to 105 is the first below 106, and from
        // there each row adds one. With both flags the start is 100 - 6 + 6 / 3 = 96.
        std::vector<uint32_t> rows;
    } cases[] = {
        {"constant", kType16Uncompressed, kType16Uncompressed, kBook16Bit, 16, 0, 4, {100, 100, 100}},
        {"growing from C - hot-spot y",
         kType16Uncompressed,
         kType16Uncompressed,
         kBook16Bit,
         16,
         kDrawColorRamp,
         2,
         {98, 99, 100}},
        {"type 6 growing from C", kType256Uncompressed, 0, 0, 16, kDrawColorRamp, 0, {100, 101, 102}},
        {"8-bit canvases keep the index", kType256Uncompressed, 0, 0, 8, kDrawColorRamp, 3, {0x77, 0x77, 0x77}},
        {"thirds until below C + 6",
         kType8N,
         kType8N,
         0,
         16,
         kDrawColorRampThirds,
         30,
         {110, 110, 110, 109, 109, 109, 108, 108, 108, 107, 107, 107, 106, 106, 106, 105, 106, 107}},
        {"thirds after the growing start",
         kType8N,
         kType8N,
         0,
         16,
         kDrawColorRamp | kDrawColorRampThirds,
         6,
         {96, 96, 96, 95, 96, 97}},
    };
    for (const Case& c : cases) {
        const auto rows = static_cast<int>(c.rows.size());
        const auto sprite = Column(c.type, c.bookFlags, rows, c.hotY);
        TestCanvas canvas(2, rows, c.depth, 0);
        DrawColors colors;
        colors.canvasPixel = 100;
        colors.canvasIndex = 0x77;
        // Both palettes are null and the draw still succeeds, because the colour comes from
        // DrawColors and not from the sprite's pixels.
        ASSERT_EQ(sprite_blit::BlitColored(sprite.data(), {c.bookFormat, c.bookFlags, nullptr, nullptr}, 0, 0, c.flags,
                                           ClipToView(canvas.view, nullptr), canvas.view, colors),
                  sprite_blit::kDrawn)
            << c.what;
        for (int r = 0; r < rows; ++r)
            EXPECT_EQ(canvas.Get(0, r), c.rows[r]) << c.what << ", row " << r;
    }
}

TEST(SpriteBlit, OneColourDrawsTheShapeAndBlendsEightNAlphaWithTheColour) {
    sprite_builder::Picture picture(5, 1);
    picture.At(0, 0) = {sprite_builder::Cell::kOpaque, 1, 0, 0};
    picture.At(1, 0) = {sprite_builder::Cell::kHighlight, 0, 0, 0};
    picture.At(3, 0) = {sprite_builder::Cell::kAlpha, 1, 128, 0};
    picture.At(4, 0) = {sprite_builder::Cell::kOpaque, 1, 0, 0};
    const auto sprite = sprite_builder::EncodeSprite(picture, kType8N, kBookAlphaRuns);
    const PixelFormat16& f = PixelFormat16::Rgb565();
    DrawColors colors;
    colors.canvasPixel = 0xF800;
    colors.drawPixel = 0x001F;
    for (bool clipped : {false, true}) {
        TestCanvas canvas(8, 1, 16, 0xFFFF);
        // The right end is exclusive, so the box covers columns 0 to 4. Drawn at x = 1, the
        // sprite's last pixel lands on column 5 and is cut off.
        const int32_t rect[4] = {0, 0, 5, 1};
        sprite_blit::BlitColored(sprite.data(), {kType8N, kBookAlphaRuns, nullptr, nullptr}, 1, 0, kDrawHighlight,
                                 ClipToView(canvas.view, clipped ? rect : nullptr), canvas.view, colors);
        EXPECT_EQ(canvas.Get(1, 0), 0xF800u);
        EXPECT_EQ(canvas.Get(2, 0), 0x001Fu);
        EXPECT_EQ(canvas.Get(3, 0), 0xFFFFu);
        // The clipped form blends alpha pixels like the unclipped one.
        EXPECT_EQ(canvas.Get(4, 0), f.AddSaturated(f.Scale(0xFFFF, 128), f.Scale(0xF800, 127)));
        EXPECT_EQ(canvas.Get(5, 0), clipped ? 0xFFFFu : 0xF800u);
    }
}

TEST(SpriteBlit, DepthRampWritesOnlyWherePixelsAreNotBehind) {
    struct Case {
        uint32_t flags;
        int16_t hotY;
        // Fills the whole depth canvas. A row is drawn when its own depth is at least this value,
        // so base 10 passes against 10 and fails against 11.
        uint16_t depthValue;
        std::vector<bool> drawn;
    } cases[] = {
        // Depths 7..12 from base 10 - hot-spot y 3.
        {kDrawDepthRamp, 3, 10, {false, false, false, true, true, true}},
        // 13, 13, 13, then 12 falls below base + 6 and the ramp grows: 12, 13, 14.
        {kDrawDepthRampThirds, 9, 13, {true, true, true, false, true, true}},
        {0, 0, 10, {true, true, true, true}},
        {0, 0, 11, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        const auto rows = static_cast<int>(c.drawn.size());
        const auto sprite = Column(kType16Uncompressed, kBook16Bit, rows, c.hotY);
        TestCanvas canvas(1, rows, 16, 0);
        TestCanvas depth(1, rows, 16, c.depthValue);
        sprite_blit::BlitDepthRamp(sprite.data(), {kType16Uncompressed, kBook16Bit, nullptr, nullptr}, 0, 0, c.flags,
                                   10, ClipToView(canvas.view, nullptr), canvas.view, depth.view, {});
        for (int r = 0; r < rows; ++r)
            EXPECT_EQ(canvas.Get(0, r), c.drawn[r] ? 3u : 0u) << c.flags << " row " << r;
    }
}

TEST(SpriteBlit, PixelTestAnswersOneExactlyOnOpaquePixels) {
    for (const Pairing& pairing : kPairings) {
        const Fixture f(pairing, 77, 23, 7);
        // Both loops go one cell beyond the picture on each side, so coordinates outside it must
        // answer 0 too. Highlight and alpha cells also count as not set.
        for (int32_t y = -1; y <= f.picture.height; ++y) {
            for (int32_t x = -1; x <= f.picture.width; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < f.picture.width && y < f.picture.height;
                const bool opaque = inside && f.picture.At(x, y).cell == sprite_builder::Cell::kOpaque;
                EXPECT_EQ(sprite_blit::IsPixelSet(f.sprite.data(), f.book, x, y), opaque ? 1 : 0)
                    << pairing.name << " " << x << "," << y;
            }
        }
    }
}

} // namespace
