// 8N sprites drawn onto double-byte canvases: what each operation leaves in the pixels under the
// literal pixels, clipping, placement with a divisor and the sub-rows that stop a draw.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "tests/support/scoped_log.h"

namespace {

using namespace sprite_format;

constexpr int kW = 8, kH = 4;
constexpr uint16_t kBackground = 0xA520;

// A type-10 record; each row is its count byte and sub-rows (the row size is put in front).
std::vector<uint8_t> Record8N(uint16_t width, int16_t hotX, int16_t hotY,
                              const std::vector<std::vector<uint8_t>>& rows) {
    auto u = [](int v) { return static_cast<uint8_t>(v & 0xFF); };
    const auto h = static_cast<uint16_t>(rows.size());
    std::vector<uint8_t> out = {10,        0,       u(width),     u(width >> 8), u(h),
                                u(h >> 8), u(hotX), u(hotX >> 8), u(hotY),       u(hotY >> 8)};
    for (const auto& row : rows) {
        const auto size = static_cast<uint16_t>(row.size() + 2);
        out.push_back(u(size));
        out.push_back(u(size >> 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Row 0: indices 10 20 05, one skip, index 30; row 1: two skips, indices 40 02.
const std::vector<std::vector<uint8_t>> kRows = {{3, 0x03, 0x10, 0x20, 0x05, 0xC1, 0x01, 0x30},
                                                 {2, 0xC2, 0x02, 0x40, 0x02}};
// Where the literal pixels land when the sprite's corner is at (2, 1).
const std::pair<int, int> kAt[] = {{2, 1}, {3, 1}, {4, 1}, {6, 1}, {4, 2}, {5, 2}};

struct Fixture {
    SpriteManager manager;
    Canvas canvas{kW, kH, 1, Canvas::kOwnBuffer | Canvas::kDepth16};
    uint16_t book = kNone;

    Fixture() {
        EXPECT_EQ(manager.CreateBook("Pairs", 3, &book), 0);
        EXPECT_EQ(manager.SetBookFormat(book, kType8N, kBook8Bit | kBookCompressed | kBookDepthTags | kBookByteTags),
                  0);
        std::vector<uint16_t> palette(256, 0x0842);
        EXPECT_EQ(manager.SetBookOwnPalette(book, palette.data()), 0);
        Add(0, Record8N(5, 1, 0, kRows));
        canvas.FillValue(kBackground);
        manager.AssociateCanvas(&canvas);
    }
    void Add(uint16_t slot, const std::vector<uint8_t>& record) {
        EXPECT_EQ(manager.AddSprite(record.data(), static_cast<uint32_t>(record.size()), book, slot), 0);
    }
    uint16_t At(int x, int y) const {
        uint16_t v;
        std::memcpy(&v, canvas.QueryRowAddress(y) + 2 * x, 2);
        return v;
    }
    // The canvas against the background with `changed` pixels, inside `clip` only.
    void Expect(const std::vector<uint16_t>& changed, const int32_t* clip = nullptr, int dx = 0, int dy = 0) const {
        std::map<std::pair<int, int>, uint16_t> want;
        for (size_t i = 0; i < changed.size(); ++i) {
            const int x = kAt[i].first + dx, y = kAt[i].second + dy;
            if (!clip || (x >= clip[0] && x < clip[2] && y >= clip[1] && y < clip[3]))
                want[{x, y}] = changed[i];
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const auto it = want.find({x, y});
                EXPECT_EQ(At(x, y), it == want.end() ? kBackground : it->second) << x << "," << y;
            }
    }
};

using Draw = std::function<int(SpriteManager&, const int32_t* clip)>;

struct OpCase {
    const char* what;
    Draw draw;
    std::vector<uint16_t> changed; // the six literal pixels, in kAt's order
};

std::vector<OpCase> Cases() {
    // Background 0xA520: low byte 0x20, high 0xA5, bits 12-15 = 1010.
    const std::vector<uint16_t> pairs = {0x1010, 0x2020, 0x0505, 0x3030, 0x4040, 0x0202};
    // The odd runs (3 and 1 long) copy low into high at their first pixel; the rest high into low.
    const std::vector<uint16_t> copies = {0x2020, 0xA5A5, 0xA5A5, 0x2020, 0xA5A5, 0xA5A5};
    const std::vector<uint16_t> maxima = {0xA520, 0xA520, 0xA520, 0xA530, 0xA540, 0xA520};
    const std::vector<uint16_t> halved(6, 0x5520);
    const std::vector<uint16_t> lows(6, 0x2020);
    return {
        {"index pair", [](SpriteManager& m, const int32_t* c) { return m.IndexPair8NTo16Clipped(2, 1, 0, 0, 0, 1, c); },
         pairs},
        {"index pair dispatcher",
         [](SpriteManager& m, const int32_t* c) { return m.DrawSpriteIndexPair(2, 1, 0, 0, 0, 1, c); }, pairs},
        {"byte copy", [](SpriteManager& m, const int32_t* c) { return m.ByteCopy8NTo16Clipped(2, 1, 0, 0, 0, 1, c); },
         copies},
        {"byte copy dispatcher",
         [](SpriteManager& m, const int32_t* c) { return m.DrawSpriteByteCopy(2, 1, 0, 0, 0, 9, c); }, copies},
        {"index max", [](SpriteManager& m, const int32_t* c) { return m.IndexMax8NTo16Clipped(2, 1, 0, 0, 0, 1, c); },
         maxima},
        {"index max dispatcher",
         [](SpriteManager& m, const int32_t* c) { return m.DrawSpriteIndexMax(2, 1, 0, 0, 0, 9, c); }, maxima},
        {"copy low byte",
         [](SpriteManager& m, const int32_t* c) { return m.CopyLowByte8NTo16Clipped(2, 1, 0, 0, 0, 1, c); }, lows},
        {"halve level",
         [](SpriteManager& m, const int32_t* c) { return c ? -1 : m.HalveLevel8NTo16(2, 1, 0, 0, 0, 1); }, halved},
    };
}

TEST(SpriteDoubleByte, EachOperationChangesThePixelsUnderLiteralsAsHandComputed) {
    for (const OpCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ASSERT_EQ(f.book, 0);
        EXPECT_EQ(c.draw(f.manager, nullptr), 1);
        f.Expect(c.changed);
    }
    // The unclipped workers, one after another: the byte copy reads what the maxima left.
    Fixture f;
    EXPECT_EQ(f.manager.IndexMax8NTo16(2, 1, 0, 0, 0, 1), 1);
    EXPECT_EQ(f.manager.ByteCopy8NTo16(2, 1, 0, 0, 0, 1), 1);
    f.Expect({0x2020, 0xA5A5, 0xA5A5, 0x3030, 0xA5A5, 0xA5A5});
    Fixture g;
    EXPECT_EQ(g.manager.IndexPair8NTo16(2, 1, 0, 0, 0, 1), 1);
    g.Expect(Cases()[0].changed);
}

TEST(SpriteDoubleByte, ClippedDrawsMatchTheWholeDrawInsideTheRectangle) {
    // Leaves only the last pixel of the three-pixel run (an odd visible part of an odd run: the
    // byte copy still goes by the pixel's place in the whole run) and the lone pixel.
    const int32_t clip[] = {4, 0, 8, 2};
    for (const OpCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        Fixture f;
        if (c.draw(f.manager, clip) < 0)
            continue; // no clipped form
        f.Expect(c.changed, clip);
    }
}

TEST(SpriteDoubleByte, IndexPairPositionsAreInUnitsOfTheDivisor) {
    Fixture f;
    // Hot spot (1, 0): x = (6 - 2 * 1) / 2 = 2, y = 2 / 2 = 1.
    EXPECT_EQ(f.manager.DrawSpriteIndexPair(6, 2, f.book, 0, kDrawAtHotSpot, 2), 1);
    f.Expect(Cases()[0].changed);

    Fixture g;
    // Signed division rounds towards zero: -3 / 2 = -1, so the first column falls off the canvas.
    EXPECT_EQ(g.manager.DrawSpriteIndexPair(-3, 2, g.book, 0, 0, 2), 1);
    g.Expect({0x1010, 0x2020, 0x0505, 0x3030, 0x4040, 0x0202}, nullptr, -3, 0);

    Fixture h;
    EXPECT_EQ(h.manager.DrawSpriteIndexPair(2, 1, h.book, 0, 0, 0), 0);
    EXPECT_EQ(h.manager.IndexPair8NTo16(2, 1, h.book, 0, 0, 0), 0);
    EXPECT_EQ(h.manager.DrawSpriteIndexPair(kW * 2, 1, h.book, 0, 0, 2), 0) << "off the canvas";
    h.Expect({});
}

TEST(SpriteDoubleByte, DepthTagsHighlightAndAlphaRunsStopTheDrawWhereTheyStand) {
    struct Case {
        const char* what;
        uint32_t extraFlags;
        uint8_t code; // the sub-row that stops the draw, after row 1's first literal
        const char* message;
    } cases[] = {
        {"depth tag", 0, 0x81, "Ran across z-buffer tag in double byte format.  Invalid."},
        {"highlight run", 0, 0x41, "Ran across highlight tag in double byte format.  Invalid."},
        {"alpha run", kBookAlphaRuns, 0x61, "Ran across highlight tag in double byte format.  Invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScopedLog log;
        Fixture f;
        f.manager.SetBookFormat(f.book, kType8N, f.manager.QueryBookFormat(f.book).flags | c.extraFlags);
        std::vector<uint8_t> stopper = {4, 0xC2, 0x01, 0x40, c.code};
        stopper.insert(stopper.end(), c.code == 0x61 ? 2 : c.code == 0x81 ? 1 : 0, 0);
        stopper.insert(stopper.end(), {0x01, 0x02});
        f.Add(1, Record8N(5, 0, 0, {kRows[0], stopper, kRows[0]}));
        EXPECT_EQ(f.manager.IndexPair8NTo16(2, 1, f.book, 1, 0, 1), 1);
        // Row 0 and the literal before the stop are drawn; nothing after it, nor the third row.
        f.Expect({0x1010, 0x2020, 0x0505, 0x3030, 0x4040});
        EXPECT_TRUE(log.Contains(c.message));
    }
}

TEST(SpriteDoubleByte, NothingIsDrawnWithoutASpriteAPaletteOrADoubleByteCanvas) {
    testing_support::ScopedLog log;
    Fixture f;
    log.Clear();
    EXPECT_EQ(f.manager.DrawSpriteIndexPair(2, 1, kNone, 0, 0, 1), 0);
    EXPECT_EQ(f.manager.DrawSpriteByteCopy(2, 1, f.book, kNone, 0, 0), 0);
    EXPECT_EQ(f.manager.DrawSpriteIndexMax(2, 1, f.book, 2, 0, 0), 0) << "empty slot";
    EXPECT_TRUE(log.Lines().empty());
    f.Expect({});

    // A book without any palette: index pairs draw nothing, the other operations need none.
    uint16_t bare = kNone;
    ASSERT_EQ(f.manager.CreateBook("Bare", 1, &bare), 0);
    ASSERT_EQ(f.manager.SetBookFormat(bare, kType8N, kBook8Bit | kBookCompressed), 0);
    const std::vector<uint8_t> record = Record8N(5, 0, 0, kRows);
    ASSERT_EQ(f.manager.AddSprite(record.data(), static_cast<uint32_t>(record.size()), bare, 0), 0);
    EXPECT_EQ(f.manager.DrawSpriteIndexPair(2, 1, bare, 0, 0, 1), 1);
    f.Expect({});
    EXPECT_EQ(f.manager.DrawSpriteIndexMax(2, 1, bare, 0, 0, 0), 1);
    f.Expect(Cases()[4].changed);

    // Two-byte pixels have no place on an 8-bit canvas.
    Canvas narrow(kW, kH, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    narrow.FillValue(0x11);
    f.manager.AssociateCanvas(&narrow);
    EXPECT_EQ(f.manager.DrawSpriteByteCopy(2, 1, f.book, 0, 0, 0), 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(narrow.QueryRowAddress(y)[x], 0x11);
    EXPECT_FALSE(log.Lines().empty());
}

} // namespace
