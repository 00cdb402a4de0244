/*
 * Checks the encoder for types 8, 9 and 10 through SpriteManager from two sides: records are read
 * back cell by cell with ForEachRun, and sprites are drawn onto a canvas and compared with the
 * source. Scene makes random pictures with a mask, depth tags and key pixels, and Strip makes
 * single rows for exact code bytes. A test sets the source canvas, creates a book, encodes into a
 * slot and then reads the book's flags, because Decode needs those and not the flags given to the
 * encoder. The later tests cover trimming, refusals, large pictures and key canvases.
 */
#include "engine/sprites/sprite_compressor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/sprites/sprite_runs.h"
#include "tests/support/scoped_log.h"

namespace {

using namespace sprite_format;
namespace sc = sprite_compressor;

// One pixel of a decoded sprite. The default stands for transparent, so cells that no drawn run
// covers need no writing.
struct Cell {
    RunKind kind = RunKind::kSkip; // kSkip: transparent
    uint16_t value = 0;
    // Stored alpha factor, which the encoder makes from the mask as 255 minus its value: mask 200
    // gives 55.
    uint8_t factor = 0;
    int16_t depth = 0;
    bool tagged = false;
};

// A sprite record read back cell by cell, whatever its type.
struct Decoded {
    SpriteHeader header;
    std::vector<Cell> cells;
    std::vector<int> subRowsPerRow;
    // The code byte of each sub-row, row by row, tag sub-rows included.
    std::vector<std::vector<uint8_t>> codes;
    const Cell& At(int k, int r) const { return cells[static_cast<size_t>(r) * header.width + k]; }
};

// Walks the record row by row; ForEachRun returns the start of the next row, so rows must be read
// in order. Pixel runs move the column c forward, while a tag run belongs to the pixel run before
// it and leaves c alone. The template argument must fit the record's type, since it sets the bytes
// per pixel and per alpha entry.
template <class Format> Decoded DecodeAs(const uint8_t* sprite, uint32_t flags) {
    Decoded d;
    d.header = QuerySpriteHeader(sprite);
    d.cells.resize(static_cast<size_t>(d.header.width) * d.header.height);
    const uint8_t* row = sprite + d.header.headerSize;
    const uint32_t stride = Format::kPixelBytes;
    for (int r = 0; r < d.header.height; ++r) {
        // c is the column of the next pixel run, lastStart that of the latest one, which a
        // following tag run needs after c has moved on.
        int c = 0, lastStart = 0;
        int subRows = 0;
        std::vector<uint8_t> codes;
        row = ForEachRun<Format>(row, flags, [&](const SpriteRun& run) {
            ++subRows;
            codes.push_back(run.data[-1]);
            Cell* line = &d.cells[static_cast<size_t>(r) * d.header.width];
            auto value = [&](const uint8_t* p) { return stride == 2 ? sprite_bytes::ReadU16(p) : uint16_t(*p); };
            switch (run.kind) {
            case RunKind::kTag:
                // Tags come one per pixel, as a signed byte or a signed 16-bit value, so 8 bytes
                // are 8 byte tags or 4 wide ones.
                for (uint32_t i = 0; i < run.bytes / ((flags & kBookByteTags) ? 1 : 2); ++i) {
                    Cell& cell = line[lastStart + static_cast<int>(i)];
                    cell.tagged = true;
                    cell.depth =
                        (flags & kBookByteTags) ? int8_t(run.data[i]) : sprite_bytes::ReadI16(run.data + 2 * i);
                }
                // Returns without touching c or lastStart, as the tags take up no columns.
                return;
            case RunKind::kSkip:
                break;
            default:
                for (uint32_t i = 0; i < run.pixels; ++i) {
                    Cell& cell = line[c + static_cast<int>(i)];
                    // A one-colour run is recorded as literal cells, so tests can compare pixels
                    // without knowing how the encoder split them; the codes show the split.
                    cell.kind = run.kind == RunKind::kFill ? RunKind::kLiteral : run.kind;
                    if (run.kind == RunKind::kFill)
                        cell.value = value(run.data);
                    else if (run.kind == RunKind::kLiteral)
                        cell.value = value(run.data + stride * i);
                    else if (run.kind == RunKind::kAlpha) {
                        cell.value = value(run.data + Format::kAlphaBytes * i);
                        cell.factor = run.data[Format::kAlphaBytes * i + stride];
                    }
                }
            }
            lastStart = c;
            c += static_cast<int>(run.pixels);
        });
        d.subRowsPerRow.push_back(subRows);
        d.codes.push_back(codes);
    }
    return d;
}

// Takes the book's flags, which say whether tags are bytes; a type that is neither of the two
// named is read with Format10.
Decoded Decode(const uint8_t* sprite, uint32_t flags) {
    switch (QuerySpriteHeader(sprite).type) {
    case kType16Uncompressed:
        return DecodeAs<Format8>(sprite, flags);
    case kType16Compressed:
        return DecodeAs<Format9>(sprite, flags);
    default:
        return DecodeAs<Format10>(sprite, flags);
    }
}

// Stores the low 8 or 16 bits of v, by the canvas depth. Rows are addressed in bytes, hence 2 * x
// for 16-bit pixels.
void Put(Canvas& canvas, int x, int y, uint32_t v) {
    uint8_t* row = canvas.QueryRowAddress(y);
    if (canvas.QueryDepth() == 8)
        row[x] = static_cast<uint8_t>(v);
    else
        sprite_bytes::WriteU16(row + 2 * x, static_cast<uint16_t>(v));
}
uint32_t Get(const Canvas& canvas, int x, int y) {
    const uint8_t* row = canvas.QueryRowAddress(y);
    return canvas.QueryDepth() == 8 ? row[x] : sprite_bytes::ReadU16(row + 2 * x);
}

// A source picture with its mask, tag canvas and highlight key.
struct Scene {
    static constexpr int kWidth = 90, kHeight = 14;
    Canvas pixels;
    Canvas tags{kWidth, kHeight, 1, Canvas::kOwnBuffer | Canvas::kDepth16};
    std::vector<uint8_t> mask;
    uint32_t keyPixel = 0;

    // Random pixels in runs, an empty border above and left of (3, 2), some opaque, translucent
    // and key-colour stretches; 16-bit pixels keep the low green bit clear (the file layout has
    // five bits a channel).
    Scene(int depth, uint32_t seed, bool translucent)
        : pixels(kWidth, kHeight, 1, Canvas::kOwnBuffer | (depth == 8 ? Canvas::kDepth8 : Canvas::kDepth16)),
          mask(kWidth * kHeight, 0) {
        SeedRandom(seed);
        // Ordinary 8-bit pixels stay below 240, so 250 marks key pixels alone. A random 16-bit
        // pixel may happen to equal 0xF81F; the read-back test expects a highlight there too.
        keyPixel = depth == 8 ? 250 : 0xF81F; // 0xFF00FF as a 5-6-5 pixel
        for (int y = 2; y < kHeight - 1; ++y)
            for (int x = 3; x < kWidth - 2;) {
                // Runs of 1 to 70 pixels, so some exceed the 63 a single literal may have.
                const int run = 1 + Random() % 70;
                const int kind = Random() % (translucent ? 5 : 4);
                const uint32_t v = depth == 8 ? Random() % 240 : (Random() * 2u + Random()) & 0xFFDF;
                for (int i = 0; i < run && x < kWidth - 2; ++i, ++x) {
                    const size_t at = static_cast<size_t>(y) * kWidth + x;
                    // Depths from -300 to 299 pass the signed byte range on both sides, which
                    // makes the byte-tag case clamp.
                    Put(tags, x, y, static_cast<uint16_t>(Random() % 600 - 300));
                    switch (kind) {
                    case 0: // transparent
                        // Masked pixels get values too, so the test would notice an encoder that
                        // went by pixel instead of mask.
                        Put(pixels, x, y, Random() % 200);
                        break;
                    case 1: // one colour
                        Put(pixels, x, y, v);
                        mask[at] = 255;
                        break;
                    case 2:
                        Put(pixels, x, y, depth == 8 ? Random() % 240 : (Random() * 2u + Random()) & 0xFFDF);
                        mask[at] = 255;
                        break;
                    case 3:
                        Put(pixels, x, y, keyPixel);
                        mask[at] = 255;
                        break;
                    default:
                        Put(pixels, x, y, depth == 8 ? Random() % 240 : (Random() * 2u + Random()) & 0xFFDF);
                        // 1 to 254: neither 0 nor 255, which would make the pixel transparent or
                        // opaque.
                        mask[at] = static_cast<uint8_t>(1 + Random() % 254);
                        break;
                    }
                }
                // The first column of every row is opaque, so the trim stops at (3, 2).
                const size_t first = static_cast<size_t>(y) * kWidth + 3;
                // Done after each run, so a run that has just filled column 3 is overwritten. 6 is
                // no key value at either depth.
                mask[first] = 255;
                Put(pixels, 3, y, 6);
            }
    }
};

constexpr uint32_t kMagenta = 0xFF00FF;

TEST(SpriteCompressor, EveryFormatReadsBackAsItsSource) {
    struct Case {
        const char* name;
        uint32_t flags;
        int depth;
        bool tags;
        bool translucent;
    } cases[] = {
        {"type 8", sc::kFlagType8, 16, false, false},
        {"type 8, translucent as opaque", sc::kFlagType8, 16, false, true},
        {"type 9", sc::kFlagType9, 16, false, false},
        {"type 9, alpha and tags", sc::kFlagType9 | sc::kFlagAlphaRuns, 16, true, true},
        {"type 9, byte tags", sc::kFlagType9 | sc::kFlagByteTags, 16, true, false},
        {"type 10", sc::kFlagType10 | sc::kFlagMaskImage, 8, false, false},
        {"type 10, alpha and tags", sc::kFlagType10 | sc::kFlagMaskImage | sc::kFlagAlphaRuns, 8, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.depth, 7, c.translucent);
        SpriteManager manager;
        manager.SetSourceCanvas(&scene.pixels, c.tags ? &scene.tags : nullptr);
        uint16_t book = kNone;
        ASSERT_EQ(manager.CreateBook("Packed", 2, &book), 0);
        // The key is a palette index for 8-bit sources and a 0xBBGGRR colour for 16-bit ones;
        // 0xFF00FF becomes pixel 0xF81F.
        const uint32_t key = c.depth == 8 ? scene.keyPixel : kMagenta;
        ASSERT_EQ(manager.CompressSprite16(book, 1, 0, 0, Scene::kWidth, Scene::kHeight, 10, 20, scene.mask.data(), key,
                                           Scene::kWidth, c.flags),
                  0);
        const SpriteBookFormat format = manager.QueryBookFormat(book);
        const uint8_t* sprite = manager.QuerySprite(book, 1);
        ASSERT_NE(sprite, nullptr);
        const Decoded d = Decode(sprite, format.flags);
        // Trimming moved the hot spot with the corner.
        EXPECT_EQ(d.header.hotX, 10 - 3);
        EXPECT_EQ(d.header.hotY, 20 - 2);
        EXPECT_EQ(manager.QueryMetrics()->width, d.header.width);
        // Goes over the whole rectangle right of and below the trimmed corner, 87 by 12 cells,
        // beyond the stored width and height too; cells outside the record must be transparent in
        // the mask.
        for (int r = 0; r < Scene::kHeight - 2; ++r)
            for (int k = 0; k < Scene::kWidth - 3; ++k) {
                const int x = k + 3, y = r + 2;
                const uint8_t m = scene.mask[static_cast<size_t>(y) * Scene::kWidth + x];
                const uint32_t v = Get(scene.pixels, x, y);
                const bool inside = k < d.header.width && r < d.header.height;
                const Cell cell = inside ? d.At(k, r) : Cell{};
                SCOPED_TRACE(::testing::Message() << "at " << x << "," << y);
                // The order of these tests is the encoder's precedence: an empty mask wins over
                // the key, the key over alpha, and translucent pixels are literals without
                // kFlagAlphaRuns.
                if (m == 0) {
                    EXPECT_EQ(cell.kind, RunKind::kSkip);
                } else if (v == scene.keyPixel) {
                    EXPECT_EQ(cell.kind, RunKind::kHighlight);
                } else if (m != 255 && (c.flags & sc::kFlagAlphaRuns)) {
                    ASSERT_EQ(cell.kind, RunKind::kAlpha);
                    EXPECT_EQ(cell.value, v);
                    EXPECT_EQ(cell.factor, 255 - m);
                } else {
                    ASSERT_EQ(cell.kind, RunKind::kLiteral);
                    EXPECT_EQ(cell.value, v);
                }
                if (c.tags && (cell.kind == RunKind::kLiteral || cell.kind == RunKind::kAlpha)) {
                    const auto depth = static_cast<int16_t>(Get(scene.tags, x, y));
                    EXPECT_TRUE(cell.tagged);
                    // A depth of -300 becomes -128 with byte tags and stays -300 with wide ones.
                    EXPECT_EQ(cell.depth, (c.flags & sc::kFlagByteTags) ? std::clamp<int>(depth, -128, 127) : depth);
                }
            }
        // Of the three types, type 8 alone leaves kBookCompressed clear.
        const uint32_t expected = c.depth == 8                 ? kBook8Bit | kBookCompressed
                                  : (c.flags & sc::kFlagType8) ? kBook16Bit
                                                               : kBook16Bit | kBookCompressed;
        EXPECT_EQ(format.flags & (kBook8Bit | kBook16Bit | kBookCompressed), expected);
        EXPECT_EQ((format.flags & kBookDepthTags) != 0, c.tags);
        EXPECT_EQ((format.flags & kBookAlphaRuns) != 0, c.translucent && (c.flags & sc::kFlagAlphaRuns) != 0);
    }
}

// The copy comes from new here and must go back through DestroyPalette, so the two belong together
// in one ops table. The name and memory manager arguments are not used.
Palette* CopyPalette(const Palette* source, const char*, MemManager*) {
    Palette* copy = new Palette();
    copy->CopyPaletteColors(source);
    return copy;
}
void DestroyPalette(Palette* palette) {
    delete palette;
}

TEST(SpriteCompressor, CompressedSpritesDrawBackAsTheirSource) {
    static const BookPaletteOps ops = {CopyPalette, DestroyPalette};
    SetBookPaletteOps(&ops);
    // Types 8 and 10 without highlight pixels, drawn onto a 16-bit canvas at the source position.
    for (int depth : {16, 8}) {
        SCOPED_TRACE(depth);
        Scene scene(depth, 11, false);
        SpriteManager manager;
        manager.SetSourceCanvas(&scene.pixels, nullptr);
        uint16_t book = kNone;
        ASSERT_EQ(manager.CreateBook("Drawn", 1, &book), 0);
        Palette palette;
        std::vector<uint16_t> raw(256);
        for (int i = 0; i < 256; ++i)
            raw[i] = static_cast<uint16_t>(((i & 31) << 11) | (((i >> 2) & 31) << 6) | ((~i & 31) << 1));
        palette.SetValuesFromRaw16(raw.data(), 0, 256);
        // An 8-bit sprite on a 16-bit canvas needs colours, so the default palette is set before
        // the book is filled; the resulting table is asserted below.
        manager.SetDefaultPalette(&palette);
        // With highlights off the key-coloured stretches are plain pixels and draw as themselves.
        const uint32_t flags = depth == 16 ? sc::kFlagType8 | sc::kFlagNoHighlight
                                           : sc::kFlagType10 | sc::kFlagMaskImage | sc::kFlagNoHighlight;
        ASSERT_EQ(manager.CompressSprite16(book, 0, 0, 0, Scene::kWidth, Scene::kHeight, 0, 0, scene.mask.data(), 0,
                                           Scene::kWidth, flags),
                  0);
        Canvas target(Scene::kWidth, Scene::kHeight, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        for (int y = 0; y < Scene::kHeight; ++y)
            for (int x = 0; x < Scene::kWidth; ++x)
                Put(target, x, y, 0x1234);
        manager.AssociateCanvas(&target);
        // Trimming turned the hot spot (0, 0) into (-3, -2), so placing that spot at (0, 0) puts
        // the stored corner back at (3, 2), its place in the source.
        ASSERT_EQ(manager.DrawSprite(0, 0, book, 0, kDrawAtHotSpot), 1);
        const uint16_t* table = manager.QueryBookPalette16(book);
        ASSERT_TRUE(depth == 16 || table);
        for (int y = 0; y < Scene::kHeight; ++y)
            for (int x = 0; x < Scene::kWidth; ++x) {
                const bool opaque = scene.mask[static_cast<size_t>(y) * Scene::kWidth + x] != 0;
                const uint32_t v = Get(scene.pixels, x, y);
                const uint32_t want = !opaque ? 0x1234u : depth == 16 ? v : table[v];
                ASSERT_EQ(Get(target, x, y), want) << x << "," << y;
            }
    }
    // Unregistered after the managers are gone: each lives in the loop body, so it is destroyed
    // while the ops are still set.
    SetBookPaletteOps(nullptr);
}

// One row of a 16-bit source with the given mask values and pixels.
struct Strip {
    Canvas pixels;
    std::vector<uint8_t> mask;
    // Both vectors need the same length, because the mask is passed as an image with the strip's
    // width as its pitch.
    explicit Strip(const std::vector<uint16_t>& values, const std::vector<uint8_t>& masks)
        : pixels(static_cast<int>(values.size()), 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16), mask(masks) {
        for (size_t i = 0; i < values.size(); ++i)
            Put(pixels, static_cast<int>(i), 0, values[i]);
    }
};

TEST(SpriteCompressor, RunsSplitWhereTheirLimitsAndRulesSay) {
    // Type 8: three equal pixels end a literal and become a one-colour run.
    std::vector<uint16_t> values = {2, 4, 6, 6, 6, 6, 8};
    Strip strip(values, std::vector<uint8_t>(values.size(), 255));
    SpriteManager manager;
    manager.SetSourceCanvas(&strip.pixels, nullptr);
    uint16_t book = kNone;
    ASSERT_EQ(manager.CreateBook("Runs", 1, &book), 0);
    ASSERT_EQ(manager.CompressSprite16(book, 0, 0, 0, 7, 1, 0, 0, strip.mask.data(), kMagenta, 7, sc::kFlagType8), 0);
    Decoded d = Decode(manager.QuerySprite(book, 0), manager.QueryBookFormat(book).flags);
    // A literal of 2, a one-colour run of 4 as 0x80 + 4, then a literal of 1 for the 8.
    EXPECT_EQ(d.codes[0], (std::vector<uint8_t>{0x02, 0x84, 0x01}));

    // 64 different opaque pixels: a literal of 63 and one of 1.
    std::vector<uint16_t> many(64);
    for (int i = 0; i < 64; ++i)
        many[i] = static_cast<uint16_t>(2 * i + 2);
    Strip wide(many, std::vector<uint8_t>(64, 255));
    // Each encode replaces slot 0, and a new type can change the book's format, so its flags are
    // queried again before decoding.
    manager.SetSourceCanvas(&wide.pixels, nullptr);
    ASSERT_EQ(manager.CompressSprite16(book, 0, 0, 0, 64, 1, 0, 0, wide.mask.data(), kMagenta, 64, sc::kFlagType9), 0);
    d = Decode(manager.QuerySprite(book, 0), manager.QueryBookFormat(book).flags);
    EXPECT_EQ(d.codes[0], (std::vector<uint8_t>{63, 1}));

    // A key pixel the mask makes transparent is a transparent pixel, not an endless row.
    Strip keyed({2, 0xF81F, 0xF81F, 4}, {255, 0, 255, 255});
    manager.SetSourceCanvas(&keyed.pixels, nullptr);
    ASSERT_EQ(manager.CompressSprite16(book, 0, 0, 0, 4, 1, 0, 0, keyed.mask.data(), kMagenta, 4, sc::kFlagType9), 0);
    d = Decode(manager.QuerySprite(book, 0), manager.QueryBookFormat(book).flags);
    // Literal 1, skip 1, highlight 1, literal 1: only the second of the two key pixels is opaque
    // and becomes a highlight.
    EXPECT_EQ(d.codes[0], (std::vector<uint8_t>{0x01, 0xC1, 0x41, 0x01}));

    // Byte tags are clamped to a signed byte.
    Canvas tags(2, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Put(tags, 0, 0, 200);
    Put(tags, 1, 0, static_cast<uint16_t>(-300));
    Strip pair({2, 4}, {255, 255});
    manager.SetSourceCanvas(&pair.pixels, &tags);
    uint16_t tagged = kNone;
    // A book of its own, since tag flags belong to the whole book.
    ASSERT_EQ(manager.CreateBook("Tagged", 1, &tagged), 0);
    ASSERT_EQ(manager.CompressSprite16(tagged, 0, 0, 0, 2, 1, 0, 0, pair.mask.data(), kMagenta, 2,
                                       sc::kFlagType9 | sc::kFlagByteTags),
              0);
    d = Decode(manager.QuerySprite(tagged, 0), manager.QueryBookFormat(tagged).flags);
    EXPECT_EQ(d.At(0, 0).depth, 127);
    EXPECT_EQ(d.At(1, 0).depth, -128);
    EXPECT_EQ(manager.QueryBookFormat(tagged).flags & (kBookDepthTags | kBookByteTags), kBookDepthTags | kBookByteTags);
}

TEST(SpriteCompressor, TrimmingAndBlankRectangles) {
    testing_support::ScopedLog log;
    Canvas pixels(6, 5, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    std::vector<uint8_t> mask(30, 0);
    mask[2 * 6 + 3] = 255; // one pixel at (3, 2)
    SpriteManager manager;
    manager.SetSourceCanvas(&pixels, nullptr);
    uint16_t book = kNone;
    ASSERT_EQ(manager.CreateBook("Trim", 1, &book), 0);

    struct Case {
        uint32_t flags;
        uint16_t width, height;
        int16_t hotX, hotY;
    } cases[] = {
        {sc::kFlagType9, 1, 1, 1, 2},
        {sc::kFlagType9 | sc::kFlagHotSpotOut, 1, 1, 7, 6},
        {sc::kFlagType9 | sc::kFlagNoTrim, 4, 3, 4, 4}, // empty bottom rows and right columns go anyway
    };
    // Three columns and two rows are trimmed, so the hot spot (4, 4) becomes (4 - 3, 4 - 2); with
    // kFlagHotSpotOut the same amounts are added, giving (7, 6). Without the trim it stays put,
    // and the size runs from the rectangle's corner to the drawn pixel, 4 by 3.
    for (const Case& c : cases) {
        ASSERT_EQ(manager.CompressSprite16(book, 0, 0, 0, 6, 5, 4, 4, mask.data(), kMagenta, 6, c.flags), 0);
        const SpriteHeader h = QuerySpriteHeader(manager.QuerySprite(book, 0));
        EXPECT_EQ(h.width, c.width) << c.flags;
        EXPECT_EQ(h.height, c.height) << c.flags;
        EXPECT_EQ(h.hotX, c.hotX) << c.flags;
        EXPECT_EQ(h.hotY, c.hotY) << c.flags;
    }

    // A blank rectangle is refused and the slot keeps its sprite; kept untrimmed it is stored
    // as a bare header.
    const std::vector<uint8_t> before(manager.QuerySprite(book, 0), manager.QuerySprite(book, 0) + 22);
    std::vector<uint8_t> blank(30, 0);
    EXPECT_EQ(manager.CompressSprite16(book, 0, 0, 0, 6, 5, 0, 0, blank.data(), kMagenta, 6, sc::kFlagType9), 1);
    EXPECT_EQ(manager.QueryError(), sc::kErrorBlankSprite);
    EXPECT_TRUE(log.Contains("SpriteError: Blank Sprite"));
    EXPECT_EQ(std::vector<uint8_t>(manager.QuerySprite(book, 0), manager.QuerySprite(book, 0) + 22), before);
    ASSERT_EQ(manager.CompressSprite16(book, 0, 0, 0, 6, 5, 0, 0, blank.data(), kMagenta, 6,
                                       sc::kFlagType9 | sc::kFlagNoTrim),
              0);
    uint32_t size = 0;
    manager.QuerySpriteSize(book, 0, &size);
    EXPECT_EQ(size, 22u);
    EXPECT_EQ(QuerySpriteHeader(manager.QuerySprite(book, 0)).width, 0);
}

TEST(SpriteCompressor, SourcesItCannotCodeAreRefusedWithALoggedError) {
    testing_support::ScopedLog log;
    Canvas pixels16(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Canvas pixels8(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    std::vector<uint8_t> mask(16, 255);
    SpriteManager manager;
    uint16_t book = kNone;
    ASSERT_EQ(manager.CreateBook("Refused", 1, &book), 0);
    struct Case {
        const char* what;
        Canvas* source;
        uint16_t book, x, width;
        uint32_t flags;
        uint16_t code;
        const char* message;
    } cases[] = {
        {"an 8-bit source for type 9", &pixels8, book, 0, 4, sc::kFlagType9, sc::kErrorBadSource, "Wrong Source Depth"},
        {"a 16-bit source for type 10", &pixels16, book, 0, 4, sc::kFlagType10, sc::kErrorBadSource,
         "Wrong Source Depth"},
        {"a rectangle past the source", &pixels16, book, 1, 4, sc::kFlagType9, kErrorBadSlot, "Out Of Bounds"},
        {"a book not in use", &pixels16, 40, 0, 4, sc::kFlagType9, kErrorBadBook, "Invalid Slot"},
    };
    // A rectangle ending at 5 in a 4-wide source gives kErrorBadSlot, not kErrorBadSource, which
    // here reports the depth mismatches. An 8-bit source is refused for type 9, although
    // kFlagType8 accepts one.
    for (const Case& c : cases) {
        log.Clear();
        manager.SetSourceCanvas(c.source, nullptr);
        EXPECT_EQ(manager.CompressSprite16(c.book, 0, c.x, 0, c.width, 4, 0, 0, mask.data(), 0, 4, c.flags), 1)
            << c.what;
        EXPECT_EQ(manager.QueryError(), c.code) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
    // No refusal may leave a partial sprite in the slot.
    EXPECT_EQ(manager.QuerySprite(book, 0), nullptr);
}

// Full-screen pictures are packed whole: only the type-6 encoder has a record limit.
TEST(SpriteCompressor, AFullScreenPictureIsPackedAndDrawnBackEqual) {
    constexpr int kWidth = 1024, kHeight = 768;
    Canvas source(kWidth, kHeight, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    // Random pixels leave hardly any one-colour runs, so the record grows past the limit tested
    // below. A row of 1024 differing pixels takes 17 literals, as 1024 / 63 is just over 16.
    SeedRandom(5);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            Put(source, x, y, static_cast<uint16_t>((Random() * 2) & 0xFFDF)); // pixels the 5-5-5 book keeps
    std::vector<uint8_t> mask(static_cast<size_t>(kWidth) * kHeight, 255);
    // Without kFlagNoHighlight the key of 0 would turn random pixels of value 0 into highlights,
    // and their own value would not be stored.
    for (uint32_t flags : {sc::kFlagType8 | sc::kFlagNoHighlight, sc::kFlagType9 | sc::kFlagNoHighlight}) {
        SCOPED_TRACE(flags);
        SpriteManager manager;
        manager.SetSourceCanvas(&source, nullptr);
        uint16_t book = kNone;
        ASSERT_EQ(manager.CreateBook("Backdrop", 1, &book), 0);
        ASSERT_EQ(manager.CompressSprite16(book, 0, 0, 0, kWidth, kHeight, 0, 0, mask.data(), 0, kWidth, flags), 0);
        uint32_t size = 0;
        ASSERT_EQ(manager.QuerySpriteSize(book, 0, &size), 0);
        // The pixels alone come to 1024 * 768 * 2 = 1572864 bytes, before any code bytes.
        EXPECT_GT(size, SpriteManager::kCompressorBufferLimit);
        Canvas target(kWidth, kHeight, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        manager.AssociateCanvas(&target);
        ASSERT_EQ(manager.DrawSprite(0, 0, book, 0, kDrawAtHotSpot), 1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(Get(target, x, y), Get(source, x, y)) << x << "," << y;
    }
}

// With a key canvas a one-colour run ends before a highlight pixel of its own value.
TEST(SpriteCompressor, OneColourRunsLeaveHighlightPixelsOfTheirValue) {
    // A key colour marks all pixels of a value or none, so only a key canvas can set one pixel
    // apart inside a run of equal ones.
    Strip strip({6, 6, 6, 6, 6}, {255, 255, 255, 255, 255});
    Canvas keys(5, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    for (int x = 0; x < 5; ++x)
        Put(keys, x, 0, x == 3 ? 1 : 0);
    SpriteManager manager;
    manager.SetSourceCanvas(&strip.pixels, nullptr);
    uint16_t book = kNone;
    ASSERT_EQ(manager.CreateBook("Keys", 1, &book), 0);
    ASSERT_EQ(
        manager.CompressSprite16(book, 0, 0, 0, 5, 1, 0, 0, strip.mask.data(), 0, 5, sc::kFlagType8, nullptr, &keys),
        0);
    const Decoded d = DecodeAs<Format8>(manager.QuerySprite(book, 0), kBook16Bit);
    // Three of the value, the highlight pixel, one literal.
    EXPECT_EQ(d.codes[0], (std::vector<uint8_t>{0x83, 0x41, 0x01}));
    EXPECT_EQ(d.At(3, 0).kind, RunKind::kHighlight);
}

} // namespace
