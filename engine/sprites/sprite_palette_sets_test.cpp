// Palette sets of sprite books: the set made for an embedded palette, the set loaded by a book's
// palette name, the order in which the blitters take them, and the logged failures that leave a
// book usable without its set.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/graphics/pixel_format.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace sprite_format;
using sprite_builder::Cell;
using sprite_builder::Picture;
using testing_support::ScopedLog;
using testing_support::TempDir;

constexpr uint8_t kIndex = 7;

// Embedded colours in the file layout: entry i has red i & 31, green 31 - (i & 31), blue 9.
std::vector<uint16_t> EmbeddedPalette() {
    std::vector<uint16_t> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = static_cast<uint16_t>(((i & 31) << 11) | ((31 - (i & 31)) << 6) | (9 << 1));
    return palette;
}

// 0xBBGGRR of a file-layout colour.
uint32_t FileToRgb(uint16_t c) {
    return ((c >> 11) & 31u) << 3 | (((c >> 6) & 31u) << 3) << 8 | (((c >> 1) & 31u) << 3) << 16;
}

// A "PAL_" block (format 1) whose entry 7 is (200, 100, 30) and every other entry (i, i, i).
std::vector<uint8_t> NamedPaletteBlock() {
    std::vector<uint8_t> block = {1, 0};
    for (int i = 0; i < 256; ++i) {
        block.push_back(i == kIndex ? 200 : uint8_t(i));
        block.push_back(i == kIndex ? 100 : uint8_t(i));
        block.push_back(i == kIndex ? 30 : uint8_t(i));
    }
    return block;
}
constexpr uint32_t kNamedRgb = 200u | 100u << 8 | 30u << 16;

// A book of one 1 x 1 sprite of palette index 7.
std::vector<uint8_t> Book(uint32_t format, const std::vector<uint16_t>& palette, const std::string& paletteName) {
    Picture picture(1, 1);
    picture.At(0, 0) = {Cell::kOpaque, kIndex, 0, 0};
    sprite_builder::BookSource source;
    source.format = format;
    source.sprites.push_back(sprite_builder::EncodeSprite(picture, static_cast<uint16_t>(format), 0));
    source.palette = palette;
    source.paletteName = paletteName;
    return sprite_builder::BuildBlock(source);
}

uint16_t Load(SpriteManager& manager, const char* name, const std::vector<uint8_t>& block) {
    uint16_t slot = kNone;
    EXPECT_EQ(manager.LoadBook(name, block.data(), static_cast<uint32_t>(block.size()), &slot), 0) << name;
    return slot;
}

std::string SetName(PaletteManager& palettes, uint16_t id) {
    char name[DataManager::kNameSize] = {};
    palettes.QueryBookName(id, name);
    return name;
}

class SpritePaletteSetTest : public ::testing::Test {
protected:
    SpritePaletteSetTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        const std::vector<uint8_t> block = NamedPaletteBlock();
        uint32_t stored = 0;
        EXPECT_EQ(library_.AddLibrary("Palettes.zkl", "Tiles", PaletteManager::kBlockType, block.data(),
                                      uint32_t(block.size()), &stored, Library::kCreate),
                  0);
        EXPECT_EQ(library_.RegisterBlocks("Palettes.zkl", PaletteManager::kBlockType), 0);
    }
    ~SpritePaletteSetTest() override { platform::GameFiles().SetRoot(previous_); }

    // The pixel a one-pixel sprite of the book leaves on a 16-bit canvas, 0 when nothing is drawn.
    static uint16_t Drawn(SpriteManager& manager, uint16_t book) {
        Canvas canvas(1, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        canvas.FillValue(0);
        manager.AssociateCanvas(&canvas);
        manager.DrawSprite(0, 0, book, 0, 0);
        manager.DissociateCanvas();
        const uint8_t* row = canvas.QueryRowAddress(0);
        return static_cast<uint16_t>(row[0] | row[1] << 8);
    }

    TempDir dir_;
    ScopedLog log_;
    Library library_;

private:
    std::filesystem::path previous_;
};

TEST_F(SpritePaletteSetTest, AnEmbeddedPaletteGetsAShadedSetNamedAfterTheBookUntilTheBookIsFreed) {
    const std::vector<uint16_t> embedded = EmbeddedPalette();
    const uint32_t rgb = FileToRgb(embedded[kIndex]);
    const uint16_t display = PixelFormat16::Rgb565().FromRgb(rgb);
    PaletteManager palettes(&library_);
    {
        SpriteManager manager(&library_, &palettes);
        const uint16_t fleet = Load(manager, "Fleet", Book(kType8N, embedded, ""));
        const uint16_t id = manager.QueryBookPaletteSetId(fleet);
        ASSERT_NE(id, kNone);
        EXPECT_EQ(SetName(palettes, id), "FleetPal");
        ASSERT_NE(palettes.QueryRGBTable(id), nullptr);
        EXPECT_EQ(palettes.QueryRGBTable(id)[kIndex * 16 + 14], rgb);
        EXPECT_EQ(palettes.QueryShadeTable(id)[kIndex * 16 + 14], RGBToPixel16(rgb));
        // The book's own palette answers first; the set's holds the same colours.
        EXPECT_NE(manager.QueryBookPalette(fleet), palettes.QueryBookPalette(id));
        ASSERT_NE(manager.QueryBookPaletteSet16(fleet), nullptr);
        EXPECT_EQ(manager.QueryBookPaletteSet16(fleet)[kIndex], display);
        EXPECT_EQ(manager.QueryBookPalette16(fleet)[kIndex], display);
        const uint32_t pixel32 = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16;
        EXPECT_EQ(manager.QueryBookPalette32(fleet)[kIndex], pixel32);
        EXPECT_EQ(manager.QueryBookPaletteSet32(fleet)[kIndex], pixel32);
        EXPECT_EQ(Drawn(manager, fleet), display);

        // The set name is the book name with "Pal", cut to 19 characters as a whole.
        const uint16_t longer = Load(manager, "ABCDEFGHIJKLMNOPQ", Book(kType256Uncompressed, embedded, ""));
        EXPECT_EQ(SetName(palettes, manager.QueryBookPaletteSetId(longer)), "ABCDEFGHIJKLMNOPQPa");

        // Freeing the book lets its set go; the next book of the slot starts without one.
        manager.ReleaseBook(fleet, 0);
        EXPECT_EQ(manager.QueryBookState(fleet), DataManager::kStateFree);
        EXPECT_EQ(manager.QueryBookPaletteSetId(fleet), kNone);
        EXPECT_NE(palettes.QueryBookState(id), DataManager::kStateInUse);
        const uint16_t plain = Load(manager, "Plain", Book(kType8N, {}, ""));
        EXPECT_EQ(plain, fleet);
        EXPECT_EQ(manager.QueryBookPaletteSetId(plain), kNone);
        EXPECT_EQ(manager.QueryBookPalette(plain), nullptr);
        EXPECT_EQ(Drawn(manager, plain), 0) << "no palette at all: nothing drawn";
    }
    // Destroying the sprite manager gave back the remaining set.
    for (uint16_t id = 0; id < palettes.QuerySlotsInUse(); ++id)
        EXPECT_NE(palettes.QueryBookState(id), DataManager::kStateInUse) << id;

    // Without a palette manager the book simply draws through its own palette.
    SpriteManager alone;
    const uint16_t fleet = Load(alone, "Fleet", Book(kType8N, embedded, ""));
    EXPECT_EQ(alone.QueryBookPaletteSetId(fleet), kNone);
    EXPECT_EQ(alone.QueryBookPaletteSet16(fleet), nullptr);
    EXPECT_EQ(Drawn(alone, fleet), display);
}

TEST_F(SpritePaletteSetTest, ANamedPaletteIsSharedAndTakenBeforeTheDefaultBy8NBooks) {
    Palette fallback;
    fallback.SetRGB(kIndex, 0, 0, 255, 0);
    const uint16_t fallbackPixel = PixelFormat16::Rgb565().FromRgb(0xFF0000);
    const uint16_t namedPixel = PixelFormat16::Rgb565().FromRgb(kNamedRgb);

    PaletteManager palettes(&library_);
    SpriteManager manager(&library_, &palettes);
    const uint16_t fleet = Load(manager, "Fleet", Book(kType8N, {}, "Tiles"));
    const uint16_t id = manager.QueryBookPaletteSetId(fleet);
    ASSERT_NE(id, kNone);
    EXPECT_EQ(SetName(palettes, id), "Tiles");
    EXPECT_STREQ(manager.QueryBookPaletteName(fleet), "Tiles");
    // With no palette of its own and no default, the book's palette is the set's.
    EXPECT_EQ(manager.QueryBookPalette(fleet), palettes.QueryBookPalette(id));
    EXPECT_EQ(manager.QueryBookPalette16(fleet), nullptr);
    EXPECT_EQ(Drawn(manager, fleet), namedPixel);

    const uint16_t second = Load(manager, "Escorts", Book(kType8N, {}, "Tiles"));
    EXPECT_EQ(manager.QueryBookPaletteSetId(second), id);
    EXPECT_EQ(palettes.QueryReferenceCount(id), 2u);

    // 8N books take the set before their own or the default palette; type-6 books do not.
    const uint16_t planets = Load(manager, "Planets", Book(kType256Uncompressed, {}, "Tiles"));
    EXPECT_EQ(Drawn(manager, planets), 0) << "type 6 uses no palette set";
    manager.SetDefaultPalette(&fallback);
    EXPECT_EQ(manager.QueryBookPalette(fleet), manager.QueryBookPalette(planets)) << "the default comes first";
    EXPECT_EQ(Drawn(manager, fleet), namedPixel);
    EXPECT_EQ(Drawn(manager, planets), fallbackPixel);

    // A new palette manager: the sets of the old one are given back and the ids forgotten.
    PaletteManager other(&library_);
    manager.SetPaletteManager(&other);
    EXPECT_NE(palettes.QueryBookState(id), DataManager::kStateInUse);
    EXPECT_EQ(manager.QueryBookPaletteSetId(fleet), kNone);
    EXPECT_EQ(Drawn(manager, fleet), fallbackPixel);
    manager.SetPaletteManager(nullptr);

    // Without a palette manager the name is kept but no set is loaded.
    SpriteManager alone(&library_, nullptr);
    const uint16_t book = Load(alone, "Fleet", Book(kType8N, {}, "Tiles"));
    EXPECT_STREQ(alone.QueryBookPaletteName(book), "Tiles");
    EXPECT_EQ(alone.QueryBookPaletteSetId(book), kNone);
    EXPECT_EQ(Drawn(alone, book), 0);
    alone.SetDefaultPalette(&fallback);
    EXPECT_EQ(Drawn(alone, book), fallbackPixel);
}

TEST_F(SpritePaletteSetTest, SetFailuresAreLoggedAndTheBookIsUsedWithoutTheSet) {
    const std::vector<uint16_t> embedded = EmbeddedPalette();
    const uint16_t display = PixelFormat16::Rgb565().FileToDisplay(embedded[kIndex]);
    PaletteManager palettes(&library_);
    SpriteManager manager(&library_, &palettes);

    const uint16_t missing = Load(manager, "Fleet", Book(kType8N, {}, "Nowhere"));
    EXPECT_TRUE(log_.Contains("*DEBUG ERROR: *** Unable to load tile palette Nowhere ***"));
    EXPECT_EQ(manager.QueryBookState(missing), DataManager::kStateInUse);
    EXPECT_EQ(manager.QueryBookPaletteSetId(missing), kNone);
    EXPECT_STREQ(manager.QueryBookPaletteName(missing), "Nowhere");

    // A palette manager without a free slot.
    palettes.SetNumBooks(1);
    uint16_t full = kNone;
    ASSERT_EQ(palettes.CreatePaletteSet("Full", 256, &full), 0);
    log_.Clear();
    const uint16_t fleet = Load(manager, "Escorts", Book(kType8N, embedded, ""));
    EXPECT_TRUE(log_.Contains("*DEBUG ERROR: *** Unable to create palette for book Escorts ***"));
    EXPECT_EQ(manager.QueryBookPaletteSetId(fleet), kNone);
    EXPECT_EQ(Drawn(manager, fleet), display);
    EXPECT_EQ(palettes.QueryReferenceCount(full), 1u);
    manager.ReleaseBook(fleet, 0);
    EXPECT_EQ(palettes.QueryReferenceCount(full), 1u) << "a set the book never had is not released";
}

TEST_F(SpritePaletteSetTest, ABlockWithBothAPaletteAndANameKeepsOnlyTheNamedSet) {
    // The builder writes one or the other; append the name and its flag by hand.
    std::vector<uint8_t> block = Book(kType8N, EmbeddedPalette(), "");
    ASSERT_TRUE(block[8] & kBookEmbeddedPalette);
    block[8] |= kBookPaletteName;
    const char name[20] = "Tiles";
    block.insert(block.end(), name, name + sizeof(name));

    PaletteManager palettes(&library_);
    SpriteManager manager(&library_, &palettes);
    const uint16_t book = Load(manager, "Fleet", block);
    const uint16_t id = manager.QueryBookPaletteSetId(book);
    ASSERT_NE(id, kNone);
    EXPECT_EQ(SetName(palettes, id), "Tiles");
    uint16_t made = kNone;
    EXPECT_NE(palettes.FindBook("FleetPal", &made), 0) << "the set made for the embedded palette is given back";
    EXPECT_EQ(Drawn(manager, book), PixelFormat16::Rgb565().FromRgb(kNamedRgb));
}

TEST_F(SpritePaletteSetTest, ASpriteManagerAloneCanHoldDefaultPalettes) {
    // Nothing else installs the palette operations in this case.
    SetBookPaletteOps(nullptr);
    SpriteManager manager;
    Palette fallback;
    fallback.SetRGB(kIndex, 255, 0, 0, 0);
    manager.SetDefaultPalette(&fallback);
    const uint16_t book = Load(manager, "Plain", Book(kType256Uncompressed, {}, ""));
    ASSERT_NE(manager.QueryBookPalette16(book), nullptr);
    EXPECT_EQ(Drawn(manager, book), 0xF800);
}

} // namespace
