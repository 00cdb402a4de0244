/*
 * Checks palette sets from raw block to shaded tables, and back to a saved block. The fixture
 * gives each test an empty file root, a captured log and a library, and fixes the 16-bit pixel
 * format so that shade values can be predicted. Tests feed a known colour ramp either straight to
 * LoadBook or through a library file and LoadPalette, then compare single table entries, reference
 * counts, memory totals and error codes.
 */
#include "engine/graphics/palette_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/library.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/pixel_format.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

// A "PAL_" block of format 1 whose entry i is (i, 255 - i, i / 2), entry 7 (200, 100, 30).
std::vector<uint8_t> RampBlock() {
    // The format word comes low byte first, and the colours follow at once, which makes 770 bytes
    // in all.
    std::vector<uint8_t> block = {1, 0};
    for (int i = 0; i < 256; ++i) {
        const bool special = i == 7;
        block.push_back(special ? 200 : uint8_t(i));
        block.push_back(special ? 100 : uint8_t(255 - i));
        block.push_back(special ? 30 : uint8_t(i / 2));
    }
    return block;
}

// The destructor body runs before the members are destroyed, so the former file root is back in
// place before the temporary directory goes.
class PaletteManagerTest : public ::testing::Test {
protected:
    PaletteManagerTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        // Five bits red, six green and five blue; the expected 16-bit pixels come from
        // RGBToPixel16, which works with the display format.
        SetupPixelFormat(0xF800, 0x07E0, 0x001F);
    }
    ~PaletteManagerTest() override { platform::GameFiles().SetRoot(previous_); }

    // A library holding the named ramp blocks.
    void AddBlocks(std::initializer_list<const char*> names) {
        // A failed assertion in this helper returns from the helper only, and the calling test
        // goes on. The blocks are registered after all of them have been added.
        const std::vector<uint8_t> block = RampBlock();
        for (const char* name : names) {
            uint32_t stored = 0;
            ASSERT_EQ(library_.AddLibrary("Palettes.zkl", name, PaletteManager::kBlockType, block.data(),
                                          uint32_t(block.size()), &stored, Library::kCreate),
                      0);
        }
        ASSERT_EQ(library_.RegisterBlocks("Palettes.zkl", PaletteManager::kBlockType), 0);
    }

    TempDir dir_;
    ScopedLog log_;
    Library library_;

private:
    std::filesystem::path previous_;
};

TEST_F(PaletteManagerTest, ShadeLevelsOfASet) {
    PaletteManager manager(&library_);
    EXPECT_EQ(manager.QueryCapacity(), 256u);
    EXPECT_EQ(manager.QueryBlockType(), MakeTypeId('P', 'A', 'L', '_'));
    const std::vector<uint8_t> block = RampBlock();
    uint16_t slot = DataManager::kNoSlot;
    ASSERT_EQ(manager.LoadBook("Ramp", block.data(), uint32_t(block.size()), &slot), 0);
    EXPECT_EQ(manager.QueryItemCount(slot), 256);
    // Sixteen levels of four bytes make 64 bytes a colour; the 16-bit table is not part of the
    // figure.
    EXPECT_EQ(manager.QueryMemoryUsed(), 256u * 64u);
    EXPECT_EQ(manager.QueryBookChanged(slot), 1);
    const uint32_t* rgb = manager.QueryRGBTable(slot);
    const uint16_t* pixels = manager.QueryShadeTable(slot);
    ASSERT_NE(rgb, nullptr);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(rgb[7 * 16 + 14], 200u | 100u << 8 | 30u << 16);
    // Level 0 is a fifteenth of each channel, rounded down: 200, 100 and 30 give 13, 6 and 2.
    EXPECT_EQ(rgb[7 * 16 + 0], 13u | 6u << 8 | 2u << 16);
    // One and a half times the colour is (300, 150, 45), and only red reaches the cap.
    EXPECT_EQ(rgb[7 * 16 + 15], 255u | 150u << 8 | 45u << 16);
    EXPECT_EQ(pixels[7 * 16 + 15], RGBToPixel16(255u | 150u << 8 | 45u << 16));
    // Entry 255 is (255, 0, 127), so level 6 takes seven fifteenths: 119, 0 and 59.
    EXPECT_EQ(rgb[255 * 16 + 6], (255u * 7 / 15) | 0u << 8 | (127u * 7 / 15) << 16);
    ASSERT_NE(manager.QueryBookPalette(slot), nullptr);
    EXPECT_EQ(manager.QueryBookPalette(slot)->QueryEntryRGB(7, 0), 200u | 100u << 8 | 30u << 16);

    log_.Clear();
    // Slot 300 lies beyond the 256 slots, while slot 100 exists but holds no set; both give null.
    EXPECT_EQ(manager.QueryShadeTable(300), nullptr);
    EXPECT_EQ(manager.QueryShadeTable(100), nullptr);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR"));
}

TEST_F(PaletteManagerTest, LoadPaletteSharesSetsByNameAndCountsTheirUsers) {
    AddBlocks({"Ramp", "Other"});
    PaletteManager manager(&library_);
    uint16_t first = 0, again = 0, other = 0;
    ASSERT_EQ(manager.LoadPalette("Ramp", &first), 0);
    ASSERT_EQ(manager.LoadPalette("RAMP", &again), 0); // any case
    EXPECT_EQ(again, first);
    EXPECT_EQ(manager.QueryReferenceCount(first), 2u);
    ASSERT_EQ(manager.LoadPalette("Other", &other), 0);
    EXPECT_NE(other, first);

    // With no room left, one release must not free the set the other user still holds.
    manager.SetMemoryLimit(0);
    // Two loads left two references, so this release leaves one and the set stays in spite of the
    // zero limit. The second release drops the last one, and the set is freed.
    ASSERT_EQ(manager.ReleaseBook(first, 0), 0);
    EXPECT_EQ(manager.QueryBookState(first), DataManager::kStateInUse);
    EXPECT_NE(manager.QueryShadeTable(first), nullptr);
    ASSERT_EQ(manager.ReleaseBook(first, 0), 0);
    EXPECT_EQ(manager.QueryBookState(first), DataManager::kStateFree);

    // A free slot keeps a placeholder name that never matches; the set loads again.
    uint16_t reloaded = DataManager::kNoSlot;
    ASSERT_EQ(manager.LoadPalette("Ramp", &reloaded), 0);
    EXPECT_EQ(manager.QueryReferenceCount(reloaded), 1u);

    log_.Clear();
    uint16_t missing = 0;
    EXPECT_EQ(manager.LoadPalette("Nowhere", &missing), 1);
    EXPECT_TRUE(log_.Contains("*DEBUG ERROR: *** Unable to load palette Nowhere ***"));
}

// One byte cannot hold the format word, so LoadBook fails before it asks for a slot, and neither
// the slot count nor the memory total moves.
TEST_F(PaletteManagerTest, BadBlocksLeaveNoSet) {
    PaletteManager manager(&library_);
    const uint8_t shortBlock[1] = {1};
    uint16_t slot = DataManager::kNoSlot;
    EXPECT_EQ(manager.LoadBook("Short", shortBlock, sizeof(shortBlock), &slot), 1);
    EXPECT_TRUE(log_.Contains("Unable to create palette from library data Short"));
    EXPECT_EQ(manager.QuerySlotsInUse(), 0);
    EXPECT_EQ(manager.QueryMemoryUsed(), 0u);
}

TEST_F(PaletteManagerTest, FullTableFailsWithItsCode) {
    PaletteManager manager(&library_);
    manager.SetNumBooks(3);
    uint16_t slot = 0;
    // Creating a set does not look for its name, so three sets may share one and fill all three
    // slots.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(manager.CreatePaletteSet("Set", 16, &slot), 0);
    EXPECT_EQ(manager.CreatePaletteSet("More", 16, &slot), 1);
    EXPECT_EQ(manager.QueryError(), PaletteManager::kErrorNoFreeSlot);
    // A released set makes room.
    manager.SetMemoryLimit(1 << 20);
    // Three sets of 16 colours take 3072 bytes, far below the limit, so the room comes from the
    // release and not from a lack of memory. The new set lands in the released slot 1.
    ASSERT_EQ(manager.ReleaseBook(uint16_t(1), 0), 0);
    ASSERT_EQ(manager.CreatePaletteSet("More", 16, &slot), 0);
    EXPECT_EQ(slot, 1);
}

TEST_F(PaletteManagerTest, ResizeKeepsColoursAndSmallSetsTakeOnlyTheirOwn) {
    PaletteManager manager(&library_);
    uint16_t slot = 0;
    ASSERT_EQ(manager.CreatePaletteSet("Small", 8, &slot), 0);
    Palette palette;
    palette.SetRGB(3, 90, 60, 30, 0);
    // Entry 200 lies outside the eight colours of the set and must be ignored.
    palette.SetRGB(200, 1, 2, 3, 0);
    manager.BuildShadeTables(&palette, slot); // 8 colours of 256: no write past the set
    EXPECT_EQ(manager.QueryRGBTable(slot)[3 * 16 + 14], 90u | 60u << 8 | 30u << 16);
    // Growing moves the set to new tables, so the test asks for the table pointer again after it.
    // Colour 3 survives and the added colours are black at all levels.
    ASSERT_EQ(manager.ResizePaletteSet(slot, 300), 0);
    EXPECT_EQ(manager.QueryItemCount(slot), 300);
    EXPECT_EQ(manager.QueryMemoryUsed(), 300u * 64u);
    EXPECT_EQ(manager.QueryRGBTable(slot)[3 * 16 + 14], 90u | 60u << 8 | 30u << 16);
    EXPECT_EQ(manager.QueryRGBTable(slot)[299 * 16 + 15], 0u);
    // Slot 40 was not handed out, so the resize is refused before the count is looked at.
    EXPECT_EQ(manager.ResizePaletteSet(uint16_t(40), 10), 1);
    EXPECT_EQ(manager.QueryError(), PaletteManager::kErrorSetNotInUse);
}

TEST_F(PaletteManagerTest, SavedSetReadsBackWithItsFullColours) {
    PaletteManager manager(&library_);
    const std::vector<uint8_t> source = RampBlock();
    uint16_t slot = 0;
    ASSERT_EQ(manager.LoadBook("Ramp", source.data(), uint32_t(source.size()), &slot), 0);
    uint8_t* block = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(manager.RequestSaveBlock(slot, &block, &size), 0);
    EXPECT_EQ(size, 770u);
    // The format word names the 32-bit format the set's palette had, although the colours are
    // stored as triples; hence 2 + 768 bytes.
    EXPECT_EQ(block[0], Palette::kFormatPixel32);
    Palette read;
    ASSERT_EQ(read.PaletteFromBlock("Ramp", block, size), 0);
    // Both sides hold red in the low byte, and level 14 is the unshaded colour, so they compare
    // directly.
    for (int i : {0, 7, 128, 255})
        EXPECT_EQ(read.QueryEntryRGB(i, 0), manager.QueryRGBTable(slot)[i * 16 + 14]) << i;
    manager.ReleaseSaveBlock(&block);
    EXPECT_EQ(block, nullptr);

    ASSERT_EQ(manager.SaveBookAs(slot, "Saved.zkl"), 0);
    Library saved;
    ASSERT_EQ(saved.RegisterBlocks("Saved.zkl", PaletteManager::kBlockType), 0);
    // A second manager holds no sets, so the colours must come from the saved file. Only level 14
    // was stored; the brighter level 15 has been worked out again.
    PaletteManager again(&saved);
    uint16_t loaded = 0;
    ASSERT_EQ(again.LoadPalette("Ramp", &loaded), 0);
    EXPECT_EQ(again.QueryRGBTable(loaded)[7 * 16 + 15], 255u | 150u << 8 | 45u << 16);
}

} // namespace
