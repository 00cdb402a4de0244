/*
 * Checks the display list with a real sprite manager and small canvases, using sprite books built
 * in memory. The fixture loads solid squares of different colours, so a single pixel tells which
 * sprite was painted last, and callbacks record the order and the canvas positions. The label,
 * highlight and light tests load books of their own on top of that. Expected positions follow from
 * the map position, less the scroll position, less the hot spot.
 */
#include "engine/render/gfx_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/render/font.h"
#include "engine/render/ft_data_manager.h"
#include "engine/render/light.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "tests/support/scoped_log.h"

namespace {

using namespace sprite_format;

// Paper colour of the 16-bit canvas; a pixel that still has it was not painted.
constexpr uint16_t kWhite = 0xFFFF;

// The pixel is given as it should appear on the canvas, so tests can compare against the same
// number.
struct Square {
    uint16_t width, height;
    int16_t hotX, hotY;
    uint16_t pixel; // display pixel
};

// A 16-bit book of solid rectangles, one per slot (an empty slot for a zero width).
std::vector<uint8_t> Book(const std::vector<Square>& squares) {
    sprite_builder::BookSource source;
    source.format = kType16Uncompressed;
    source.flags = kBook16Bit;
    for (const Square& s : squares) {
        if (!s.width) {
            // The empty sprite keeps the slot numbers equal to the indices, which the glyph book
            // needs to be addressed by character code.
            source.sprites.emplace_back();
            continue;
        }
        sprite_builder::Picture picture(s.width, s.height);
        picture.hotX = s.hotX;
        picture.hotY = s.hotY;
        // Books hold colours in the file's layout, so the display value is converted here.
        const uint16_t value = PixelFormat16::Rgb565().DisplayToFile(s.pixel);
        for (auto& p : picture.pixels)
            p = {sprite_builder::Cell::kOpaque, value, 0, 0};
        source.sprites.push_back(sprite_builder::EncodeSprite(picture, kType16Uncompressed, kBook16Bit));
    }
    return sprite_builder::BuildBlock(source);
}

class GfxManagerTest : public ::testing::Test {
protected:
    GfxManagerTest()
        : pool_("GfxTest"), canvas_(64, 64, 1, Canvas::kOwnBuffer | Canvas::kDepth16), gfx_(&pool_, &sprites_) {
        canvas_.FillValue(kWhite);
        // Slots: 0-3 squares 6 x 6 centred on their hot spot in four colours; 4 a 10 x 10 square.
        const std::vector<uint8_t> block = Book({{6, 6, 3, 3, 0xF800},
                                                 {6, 6, 3, 3, 0x07E0},
                                                 {6, 6, 3, 3, 0x001F},
                                                 {6, 6, 3, 3, 0x8410},
                                                 {10, 10, 5, 5, 0x4208}});
        // A fatal assertion cannot be used in a constructor, so a failed load is reported and the
        // test carries on.
        EXPECT_EQ(sprites_.LoadBook("Squares", block.data(), uint32_t(block.size()), &book_), 0);
    }

    uint16_t At(int x, int y) const {
        uint16_t v;
        // Rows are addressed in bytes, two to a pixel; copying avoids reading them through a
        // pointer of another type.
        std::memcpy(&v, canvas_.QueryRowAddress(y) + 2 * x, 2);
        return v;
    }
    void Add(uint32_t depth, int32_t x, int32_t y, uint16_t slot, uint32_t flags, void* user = nullptr,
             GfxDrawCallback callback = nullptr, uint32_t spriteFlags = 0, uint32_t colour = 0) {
        // The kNone in the second place ends the sprites, so each request made here has at most
        // one.
        const uint16_t books[4] = {book_, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
        const uint16_t slots[4] = {slot, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
        const uint32_t sprite[4] = {spriteFlags, 0, 0, 0};
        ASSERT_EQ(gfx_.AddDrawRequest(depth, x, y, books, slots, flags, user, 0, colour, 0, nullptr, callback, sprite),
                  0);
    }
    void AddNoSprites(int32_t x, int32_t y, uint16_t book0, uint16_t slot0, uint32_t flags) {
        // The first book and slot are whatever the caller wants to pass as a label's number or a
        // bar's value and maximum. The depth is fixed at 1, so these requests keep the order in
        // which they are added.
        const uint16_t books[4] = {book0, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
        const uint16_t slots[4] = {slot0, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
        ASSERT_EQ(gfx_.AddDrawRequest(1, x, y, books, slots, flags, nullptr, 0, 0, 0, nullptr, nullptr, nullptr), 0);
    }

    // The order of the members matters: gfx_ is destroyed before the sprite manager and the pool,
    // and its destructor gives memory back to pool_.
    MemManager pool_;
    Library library_;
    SpriteManager sprites_{&library_, nullptr};
    Canvas canvas_;
    GfxManager gfx_;
    uint16_t book_ = GfxManager::kNone;
};

// The draw callback is a plain function pointer, so its record lives in a global that the test
// empties first.
std::vector<std::string> g_order;
void Record(void* user, Canvas*, int32_t x, int32_t y) {
    g_order.push_back(std::string(static_cast<const char*>(user)) + "@" + std::to_string(x) + "," + std::to_string(y));
}

TEST_F(GfxManagerTest, RequestsDrawByDepthAndEqualDepthsInTheOrderAdded) {
    g_order.clear();
    // With kDrawAtHotSpot the request's position is the centre of the square rather than its
    // corner.
    const uint32_t flags = kDrawAtHotSpot | GfxManager::kCallback;
    Add(5, 20, 20, 0, flags, (void*)"first5", Record);
    Add(3, 20, 20, 1, flags, (void*)"three", Record);
    Add(5, 20, 20, 2, flags, (void*)"second5", Record);
    Add(1, 20, 20, 3, flags, (void*)"one", Record);
    // With the scroll position at (10, 5), map point (20, 20) lands on canvas point (10, 15).
    gfx_.Render(&canvas_, 10, 5, nullptr, 0);
    EXPECT_EQ(g_order, (std::vector<std::string>{"one@10,15", "three@10,15", "first5@10,15", "second5@10,15"}));
    EXPECT_EQ(At(10, 15), 0x001F); // the last drawn is on top
    // A 6 x 6 square with its hot spot at (3, 3) covers columns 7 to 12 and rows 12 to 17, so this
    // is its corner and the next check is one pixel outside.
    EXPECT_EQ(At(7, 12), 0x001F);
    EXPECT_EQ(At(6, 12), kWhite);
    std::vector<uint16_t> slots;
    for (GfxDrawRequest* r = gfx_.First(); r; r = gfx_.Next())
        slots.push_back(r->slots[0]);
    // Depths 1, 3, 5, 5 belong to slots 3, 1, 0, 2; the two fives keep the order of adding.
    EXPECT_EQ(slots, (std::vector<uint16_t>{3, 1, 0, 2}));
    slots.clear();
    for (GfxDrawRequest* r = gfx_.Last(); r; r = gfx_.Prev())
        slots.push_back(r->slots[0]);
    EXPECT_EQ(slots, (std::vector<uint16_t>{2, 0, 1, 3}));
    EXPECT_EQ(gfx_.QueryHead()->next->slots[0], 3);
    EXPECT_EQ(gfx_.QueryTail()->prev->slots[0], 2);
}

TEST_F(GfxManagerTest, PoolsGrowByFortyAndAreReusedAfterAClear) {
    // The constructor has already made one pool of 40, which these requests use up exactly.
    for (uint32_t i = 0; i < 40; ++i)
        Add(i, 0, 0, 0, 0);
    EXPECT_EQ(gfx_.QueryPoolCount(), 1u);
    Add(7, 0, 0, 0, 0);
    EXPECT_EQ(gfx_.QueryPoolCount(), 2u);
    // Taken once both pools exist; the frames that follow must not change it.
    const uint32_t bytes = pool_.QueryBytesAllocated();
    for (int frame = 0; frame < 3; ++frame) {
        gfx_.Clear();
        EXPECT_EQ(gfx_.First(), nullptr);
        // The depths fall from 100 to 60, so each request goes below the one before and the search
        // has to step backwards.
        for (uint32_t i = 0; i < 41; ++i)
            Add(100 - i, 0, 0, 0, 0);
    }
    EXPECT_EQ(gfx_.QueryPoolCount(), 2u);
    EXPECT_EQ(pool_.QueryBytesAllocated(), bytes);
    uint32_t count = 0, last = 0;
    for (GfxDrawRequest* r = gfx_.First(); r; r = gfx_.Next(), ++count) {
        // Equal neighbours are allowed; only a drop in depth would mean the list is out of order.
        EXPECT_GE(r->depth, last);
        last = r->depth;
    }
    EXPECT_EQ(count, 41u);
}

TEST_F(GfxManagerTest, SpriteFlagsDrawTheShapeInBlackOrTheRequestsColour) {
    // The three requests draw the same red square, so a difference between them comes from the
    // sprite flags alone.
    Add(1, 10, 10, 0, kDrawAtHotSpot, nullptr, nullptr, GfxManager::kSpriteBlack);
    Add(2, 30, 10, 0, kDrawAtHotSpot, nullptr, nullptr, GfxManager::kSpriteColoured, 0xFF0000); // blue
    // The book is 16-bit and has no light levels, so DrawSprites falls back to the plain draw.
    Add(3, 50, 10, 0, kDrawAtHotSpot, nullptr, nullptr, GfxManager::kSpriteLit);
    gfx_.Render(&canvas_, 0, 0, nullptr, 0);
    EXPECT_EQ(At(10, 10), 0x0000);
    EXPECT_EQ(At(30, 10), 0x001F);
    EXPECT_EQ(At(50, 10), 0xF800); // a sprite without light levels is drawn as it is
}

// A 16-bit glyph book: '1' 3 wide, '2' 5 wide, 'X' 4 wide, glyph 127 the metrics, all 8 high.
std::vector<uint8_t> Glyphs() {
    // The slot number is the character code, so 128 slots are needed to reach glyph 127. Each
    // glyph has its own pixel value, which lets a test tell which character starts at a column.
    std::vector<Square> squares(128, Square{0, 0, 0, 0, 0});
    squares['1'] = {3, 8, 0, 0, 0x1111};
    squares['2'] = {5, 8, 0, 0, 0x4208};
    squares['X'] = {4, 8, 0, 0, 0x8010};
    squares[127] = {4, 8, 0, 0, 0x1001};
    return Book(squares);
}

TEST_F(GfxManagerTest, NumberLabelsAreCentredOnTheirPointAndMissingNumbersShowX) {
    const std::vector<uint8_t> glyphs = Glyphs();
    uint16_t font = 0;
    ASSERT_EQ(sprites_.LoadBook("Glyphs", glyphs.data(), uint32_t(glyphs.size()), &font), 0);
    // The label font comes from the font manager: "GaraBW14B" unless another is named.
    FTDataManager fonts;
    fonts.SetSpriteManager(&sprites_);
    Font scratch(&sprites_);
    // The font manager now has a font, but not under the label font's name, so the label font must
    // stay inactive.
    ASSERT_EQ(fonts.AddFont(&scratch, "Other10", font, 0, 0, 0, 0, Font::kProportional), 0);
    gfx_.SetLabelFont(&sprites_, &fonts);
    EXPECT_FALSE(gfx_.QueryFont()->IsActive());
    gfx_.SetFontByName(&fonts, "Missing12");
    EXPECT_FALSE(gfx_.QueryFont()->IsActive());
    ASSERT_EQ(fonts.AddFont(&scratch, "GaraBW14B", font, 0, 0, 0, 0, Font::kProportional), 0);
    // The name is looked up at the time of the call, so the font added since then needs a second
    // call.
    gfx_.SetLabelFont(&sprites_, &fonts);
    ASSERT_TRUE(gfx_.QueryFont()->IsActive());
    EXPECT_EQ(gfx_.QueryFont()->QueryBook(), font);
    const int32_t height = gfx_.QueryFont()->QueryCharHeight(Font::kMetricsGlyph);
    ASSERT_GT(height, 0);
    // With no book the request is marked as having no sprites, and Render prints the first slot,
    // 12, as text.
    AddNoSprites(32, 20, GfxManager::kNone, 12, GfxManager::kLabel);
    // Here the slot is kNone too, which prints X in place of a number.
    AddNoSprites(32, 50, GfxManager::kNone, GfxManager::kNone, GfxManager::kLabel);
    gfx_.Render(&canvas_, 0, 0, nullptr, 0);
    // The width is asked from the font rather than written as 3 + 5, so spacing between characters
    // stays the font's own business.
    const int32_t width = gfx_.QueryFont()->QueryStringWidth("12", 2);
    const int32_t left = 32 - width / 2, top = 20 - height / 2;
    EXPECT_EQ(At(left, top), 0x1111);
    // The column just left of the text must still be paper, which pins the centring to the pixel.
    EXPECT_EQ(At(left - 1, top), kWhite);
    // The second digit starts one character width after the first.
    EXPECT_EQ(At(left + gfx_.QueryFont()->QueryCharWidth('1'), top), 0x4208);
    const int32_t x = 32 - gfx_.QueryFont()->QueryCharWidth('X') / 2;
    EXPECT_EQ(At(x, 50 - height / 2), 0x8010);
    EXPECT_EQ(At(x - 1, 50 - height / 2), kWhite);
}

// What a colour fill leaves in a pixel of a 32-bit canvas, whose pixels keep every bit of it.
uint32_t FillPixel32(uint32_t colour) {
    // The expected value is made by the same fill the bar uses, so the test need not know how the
    // canvas lays out a colour.
    Canvas one(1, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    one.SetRGBColor(colour);
    one.FillRect(0, 0, 0, 0);
    uint32_t v;
    std::memcpy(&v, one.QueryRowAddress(0), 4);
    return v;
}

TEST_F(GfxManagerTest, BarsFillTheirShareWithAtLeastOnePixel) {
    // The fill is 40 * value / maximum: 50 of 100 gives 20, and 1 of 100 would give 0 but is
    // raised to 1. A zero maximum logs an assertion and draws nothing.
    struct Case {
        uint16_t value, maximum;
        int32_t filled; // -1: nothing drawn
    } cases[] = {{1, 100, 1}, {0, 100, 0}, {50, 100, 20}, {100, 100, 40}, {3, 0, -1}};
    const uint32_t border = FillPixel32(GfxManager::kBarBorderColour), back = FillPixel32(GfxManager::kBarBackColour),
                   fill = FillPixel32(GfxManager::kBarFillColour), paper = FillPixel32(0xFFFFFF);
    // If these two were equal, the pixel loop below could not see where the fill ends.
    ASSERT_NE(back, fill);
    Canvas canvas(64, 64, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    auto at = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, canvas.QueryRowAddress(y) + 4 * x, 4);
        return v;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + "/" + std::to_string(c.maximum));
        // A fresh log for each case, so that the assertion looked for comes from this one.
        testing_support::ScopedLog log;
        canvas.SetRGBColor(0xFFFFFF);
        // Both the canvas and the list are reset, or the bar of the previous case would still be
        // there.
        canvas.FillRect(0, 0, 63, 63);
        gfx_.Clear();
        // The value and maximum are real numbers, so AddDrawRequest would not set kNoSprites by
        // itself and they would be taken for a book and a slot.
        AddNoSprites(32, 10, c.value, c.maximum, GfxManager::kNoSprites | GfxManager::kBar);
        gfx_.Render(&canvas, 0, 0, nullptr, 0);
        // Left 12, top 10 - 2 + 20 = 28, 40 by 4, inside a one-pixel outline.
        if (c.filled < 0) {
            EXPECT_EQ(at(12, 28), paper);
            EXPECT_EQ(at(11, 27), paper);
            EXPECT_TRUE(log.Contains("ASSERT ERROR"));
            continue;
        }
        EXPECT_EQ(at(11, 27), border);
        // The bar ends at column 51 and row 31, so the outline's far corner is one pixel beyond,
        // at (52, 32).
        EXPECT_EQ(at(52, 32), border);
        EXPECT_EQ(at(53, 32), paper);
        EXPECT_EQ(at(12, 32), border);
        // For 50 of 100 the fill covers columns 12 to 31 and the background 32 to 51.
        for (int x = 12; x < 52; ++x)
            for (int y = 28; y < 32; ++y)
                ASSERT_EQ(at(x, y), x - 12 < c.filled ? fill : back) << x << "," << y;
    }
}

TEST_F(GfxManagerTest, HitTestsFindTheLowestRequestOrTheFirstChoice) {
    // Two 10 x 10 squares overlapping at x 31..35; a third one not hit-testable on top of both.
    Add(1, 30, 30, 4, kDrawAtHotSpot | GfxManager::kHitTestable | GfxManager::kSecondChoice);
    // This square covers columns 31 to 40 and the one before it 25 to 34, so x 33 lies in both, 40
    // only in this one and 26 only in the other.
    Add(2, 36, 30, 4, kDrawAtHotSpot | GfxManager::kHitTestable);
    Add(3, 33, 30, 4, kDrawAtHotSpot);
    GfxDrawRequest* lower = gfx_.First();
    GfxDrawRequest* upper = gfx_.Next();
    EXPECT_EQ(gfx_.FindRequestAt(33, 30, 0, 0, 0), lower);
    // Mode 1 does not contain the preference bit, so the lowest hit still wins.
    EXPECT_EQ(gfx_.FindRequestAt(33, 30, 1, 0, 0), lower);
    // The upper request is found first, and the lower one, being a second choice, may not replace
    // it.
    EXPECT_EQ(gfx_.FindRequestAt(33, 30, GfxManager::kHitPreferFirstChoice, 0, 0), upper);
    EXPECT_EQ(gfx_.FindRequestAt(40, 30, 0, 0, 0), upper);
    EXPECT_EQ(gfx_.FindRequestAt(26, 30, GfxManager::kHitPreferFirstChoice, 0, 0), lower); // the only hit
    // Left of both squares.
    EXPECT_EQ(gfx_.FindRequestAt(20, 30, 0, 0, 0), nullptr);
    EXPECT_EQ(gfx_.FindRequestAt(33, 50, 0, 0, 0), nullptr);

    // A box sprite is hit within the box, whatever its pixels.
    gfx_.Clear();
    Add(1, 10, 10, 0, kDrawAtHotSpot | GfxManager::kHitTestable, nullptr, nullptr, GfxManager::kSpriteBoxHit);
    // Offset (10, 5) is exactly half of the 20 x 10 box, and the edge counts as inside.
    EXPECT_NE(gfx_.FindRequestAt(20, 15, 0, 20, 10), nullptr);
    EXPECT_NE(gfx_.FindRequestAt(0, 5, 0, 20, 10), nullptr);
    // One column beyond the box.
    EXPECT_EQ(gfx_.FindRequestAt(21, 10, 0, 20, 10), nullptr);
    EXPECT_EQ(gfx_.FindRequestAt(10, 16, 0, 20, 10), nullptr);
    // A zero box accepts just the request's own point. The sprite covers (11, 11), but its pixels
    // are not asked.
    EXPECT_EQ(gfx_.FindRequestAt(11, 11, 0, 0, 0), nullptr); // a box of nothing
}

TEST_F(GfxManagerTest, RequestsWithoutSpritesAreMarkedAndDepthsKeepBelowTheTop) {
    // A book without a slot is enough to be marked, although the caller passed no flags.
    AddNoSprites(5, 5, book_, GfxManager::kNone, 0);
    GfxDrawRequest* request = gfx_.First();
    EXPECT_TRUE(request->flags & GfxManager::kNoSprites);
    testing_support::ScopedLog log;
    const uint16_t books[4] = {book_, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
    // The suspicious slot is logged, yet the request is still added and the call returns 0.
    const uint16_t fill[4] = {0xCCCC, 0, 0, 0};
    GfxDrawRequest* out = nullptr;
    EXPECT_EQ(gfx_.AddDrawRequest(0xFFFFFFFF, 0, 0, books, fill, 0, nullptr, 0, 0, 0, &out, nullptr, nullptr), 0);
    EXPECT_TRUE(log.Contains("ASSERT ERROR"));
    // The largest depth is lowered by one, which still puts the request above the one at depth 1
    // and below the tail marker.
    EXPECT_EQ(gfx_.Last(), out);
    EXPECT_EQ(out->next, gfx_.QueryTail());
    gfx_.Render(&canvas_, 0, 0, nullptr, 0); // draws nothing of an empty slot
}

} // namespace

namespace {

// An 8N book of one 6 x 6 sprite: a ring of opaque cells around a 2 x 2 block of highlight cells.
std::vector<uint8_t> HighlightBook() {
    sprite_builder::BookSource source;
    source.format = kType8N;
    source.flags = kBookAlphaRuns;
    source.palette.assign(256, 0);
    for (int i = 0; i < 256; ++i)
        source.palette[i] = uint16_t(i << 1);
    // The hot spot (3, 3) falls on one of the highlight cells, so the pixel at a request's own
    // position shows whether the highlight pass ran.
    sprite_builder::Picture picture(6, 6);
    picture.hotX = 3;
    picture.hotY = 3;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inner = x >= 2 && x < 4 && y >= 2 && y < 4;
            // The ordinary pass leaves highlight cells unpainted, so they stay paper colour unless
            // the request is highlighted.
            picture.At(x, y) = {inner ? sprite_builder::Cell::kHighlight : sprite_builder::Cell::kOpaque, 7, 0, 0};
        }
    source.sprites.push_back(sprite_builder::EncodeSprite(picture, kType8N, source.flags));
    return sprite_builder::BuildBlock(source);
}

TEST_F(GfxManagerTest, TheLastSelectedRequestGetsTheHighlightPassInItsColour) {
    const std::vector<uint8_t> block = HighlightBook();
    uint16_t book = 0;
    ASSERT_EQ(sprites_.LoadBook("Lit", block.data(), uint32_t(block.size()), &book), 0);
    const uint16_t books[4] = {book, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
    const uint16_t slots[4] = {0, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
    // The first request is always selected and the second gets these flags. When both are selected
    // only the second, drawn later, is highlighted. If that one also has kNoHighlight, the
    // highlight does not go back to the first, and both centres stay white.
    struct Case {
        uint32_t secondFlags;
        uint16_t firstInner, secondInner;
    } cases[] = {
        {GfxManager::kSelected, kWhite, 0x001F},                                           // the later one, blue
        {GfxManager::kSelected | 1u << GfxManager::kHighlightColourShift, kWhite, 0x0000}, // black
        {GfxManager::kSelected | GfxManager::kNoHighlight, kWhite, kWhite},
        {0, 0x001F, kWhite}, // the first is the only selected one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondFlags);
        canvas_.FillValue(kWhite);
        gfx_.Clear();
        ASSERT_EQ(gfx_.AddDrawRequest(1, 10, 10, books, slots, kDrawAtHotSpot | GfxManager::kSelected, nullptr, 0, 0, 0,
                                      nullptr, nullptr, nullptr),
                  0);
        ASSERT_EQ(gfx_.AddDrawRequest(2, 30, 10, books, slots, kDrawAtHotSpot | c.secondFlags, nullptr, 0, 0, 0,
                                      nullptr, nullptr, nullptr),
                  0);
        gfx_.Render(&canvas_, 0, 0, nullptr, 0);
        EXPECT_EQ(At(10, 10), c.firstInner);
        EXPECT_EQ(At(30, 10), c.secondInner);
        // Column 7 is 10 - 3, the corner of the first sprite's ring.
        EXPECT_NE(At(7, 7), kWhite); // the ring is drawn either way
    }
}

} // namespace

namespace {

TEST_F(GfxManagerTest, ShadedSpritesTakeTheLevelOfTheLightsAtTheirPosition) {
    PaletteManager palettes;
    uint16_t set = 0;
    ASSERT_EQ(palettes.CreatePaletteSet("Lights", 256, &set), 0);
    std::vector<uint16_t> raw(256);
    // Index 9, the one the test draws, gets red 9, green 2 and blue 22, each in five bits with the
    // lowest bit of the word left at zero.
    for (int i = 0; i < 256; ++i)
        raw[i] = uint16_t(((i & 31) << 11) | (((i >> 2) & 31) << 6) | ((31 - (i & 31)) << 1));
    Palette palette;
    palette.SetValuesFromRaw16(raw.data(), 0, 256);
    // The tables are built from the colours just set, so this has to come before they are looked
    // up below.
    palettes.BuildShadeTables(&palette, set);
    const uint16_t* shade = palettes.QueryShadeTable(set);
    ASSERT_NE(shade, nullptr);
    // Without a palette manager DrawSprites would find no light levels and draw the dot plain,
    // whatever its flags.
    sprites_.SetPaletteManager(&palettes);

    sprite_builder::BookSource source;
    source.format = kType8N;
    source.flags = kBookAlphaRuns;
    // A single pixel, drawn without kDrawAtHotSpot, lands exactly on the request's canvas
    // position.
    sprite_builder::Picture dot(1, 1);
    dot.At(0, 0) = {sprite_builder::Cell::kOpaque, 9, 0, 0};
    source.sprites.push_back(sprite_builder::EncodeSprite(dot, kType8N, source.flags));
    const std::vector<uint8_t> block = sprite_builder::BuildBlock(source);
    uint16_t book = 0;
    ASSERT_EQ(sprites_.LoadBook("Dots", block.data(), uint32_t(block.size()), &book), 0);
    // Ties the book to the set whose shade table gives the expected colours.
    sprites_.SetBookPaletteSet(book, set);

    // Done before the first Render, which asks for light levels.
    InitLightTable();
    Light light;
    light.x = 100;
    light.y = 100;
    const uint16_t books[4] = {book, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
    const uint16_t slots[4] = {0, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
    // At x 100 the light gives 14, and three pixels away 13. An ambient level of 20 also comes out
    // as 14, while at x 140 the light adds nothing and the ambient 5 remains. Level 15 appears in
    // the two cases whose flags ask for full light, where lights and ambient are not consulted.
    struct Case {
        int32_t x; // map position; the map's left edge is at 90
        uint32_t spriteFlags;
        const Light* lights;
        int32_t ambient, level;
    } cases[] = {
        {100, GfxManager::kSpriteShaded, &light, 0, 14},
        {103, GfxManager::kSpriteShaded, &light, 0, 13},
        {100, GfxManager::kSpriteShaded, nullptr, 0, 0}, // the tile map's own way: no lights, ambient 0
        {100, GfxManager::kSpriteShaded, nullptr, 20, 14},
        {140, GfxManager::kSpriteShaded, &light, 5, 5},
        {140, GfxManager::kSpriteShaded | GfxManager::kSpriteFullLight, nullptr, 0, 15},
        // Lit sprites draw shaded at the full level until the sprite manager can light per pixel.
        {100, GfxManager::kSpriteLit, nullptr, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        canvas_.FillValue(kWhite);
        gfx_.Clear();
        const uint32_t sprite[4] = {c.spriteFlags, 0, 0, 0};
        ASSERT_EQ(gfx_.AddDrawRequest(1, c.x, 100, books, slots, 0, nullptr, 0, 0, 0, nullptr, nullptr, sprite), 0);
        gfx_.Render(&canvas_, 90, 90, c.lights, c.ambient);
        // The table has 16 levels for each palette index, so index 9 at level 14 is entry 9 * 16 +
        // 14 = 158.
        EXPECT_EQ(At(c.x - 90, 10), shade[9 * 16 + c.level]);
    }
    // palettes is local to the test body, while sprites_ belongs to the fixture and outlives it.
    sprites_.SetPaletteManager(nullptr); // the book lets go of its set before the palette manager goes
}

} // namespace
