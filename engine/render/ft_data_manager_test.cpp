/*
 * Checks name splitting and colour lookup on their own, then font loading against real library
 * files in a temporary folder. The font tests share a fixture that redirects the game file root
 * and captures the log. In the loading test, blocks are written through one Library, registered by
 * a second, served by a SpriteManager and finally listed in an FTDataManager. That order matters:
 * the blocks must be on disk before they are registered, and the manager needs its sprite manager
 * before loading starts.
 */
#include "engine/render/ft_data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/render/font_test_books.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using font_test::Glyph;
using testing_support::ScopedLog;
using testing_support::TempDir;

// The rows pin down the backward parse. "Arial16B2" ends in a digit, so its B is no longer a
// suffix and stays in the family; "Verdana03Race11" gives up just the last run of digits.
TEST(FTDataManagerNames, SplitFontNameTakesItalicThenBoldThenTheSize) {
    struct Case {
        const char* name;
        const char *family, *size, *bold, *italic;
    } cases[] = {
        {"Arial12B", "Arial", "12", "B", ""},
        {"Arial16B2", "Arial16B", "2", "", ""},
        {"Arial", "Arial", "", "", ""},
        {"GaraBW14BI", "GaraBW", "14", "B", "I"},
        {"Verdana03Race11", "Verdana03Race", "11", "", ""},
        {"Font1234", "Font1234", "", "", ""}, // more than three digits stay in the family
        {"7", "7", "", "", ""},               // the first character is always the family's
        {"B", "B", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        char family[FTDataManager::kFamilySize], size[FTDataManager::kSizeSize], bold[FTDataManager::kBoldSize],
            italic[FTDataManager::kItalicSize];
        FTDataManager::SplitFontName(c.name, family, size, bold, italic);
        EXPECT_STREQ(family, c.family) << c.name;
        EXPECT_STREQ(size, c.size) << c.name;
        EXPECT_STREQ(bold, c.bold) << c.name;
        EXPECT_STREQ(italic, c.italic) << c.name;
    }
    // Eighty characters exceed the family buffer of 50, so 49 and the terminator remain. An 'x' is
    // neither a style letter nor a digit, so nothing else is taken off.
    const std::string longName(80, 'x');
    char family[FTDataManager::kFamilySize], size[4], bold[2], italic[2];
    FTDataManager::SplitFontName(longName.c_str(), family, size, bold, italic);
    EXPECT_EQ(std::string(family), std::string(49, 'x'));
}

TEST(FTDataManagerColors, LookupsTakeTheFirstMatchAndSelectByKind) {
    FTDataManager manager;
    // GRAYISH goes in ahead of GRAY so that a four-character comparison stops at it, while a
    // comparison of 40 characters also sees the terminator and reaches GRAY.
    ASSERT_EQ(manager.AddColor(0x808080, "GRAYISH", 1), 0);
    ASSERT_EQ(manager.AddColor(0x404040, "GRAY", 1), 0);
    ASSERT_EQ(manager.AddColor(7, "WHITE", 0), 0);
    ASSERT_EQ(manager.AddColor(9, "WHITE", 0), 0);
    EXPECT_EQ(manager.FindColor("GRAY", 4)->value, 0x808080u) << "a prefix of four characters";
    EXPECT_EQ(manager.FindColor("GRAY", 40)->value, 0x404040u);
    EXPECT_EQ(manager.FindColor("WHITE", 40)->value, 7u) << "duplicates: the first";
    EXPECT_EQ(manager.FindColor("BLACK", 40), nullptr);

    // WHITE was added with rgb 0, so its value 7 goes through the palette call; GRAY was added
    // with rgb 1 and goes through the RGB call.
    Canvas canvas(2, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    manager.FindColor("WHITE", 40)->Select(&canvas);
    EXPECT_EQ(canvas.QueryColor() & 0xFF, 7u);
    Canvas rgb(2, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    manager.FindColor("GRAY", 40)->Select(&rgb);
    EXPECT_EQ(rgb.QueryColor(), 0x404040u);
    // A null canvas must be ignored; the check is that the call returns.
    manager.FindColor("GRAY", 40)->Select(nullptr);
}

// Points the game file root at a temporary folder for the length of one test. The destructor body
// runs before the members are destroyed, so the old root is back before the folder object goes
// away.
class FTDataManagerFonts : public ::testing::Test {
protected:
    FTDataManagerFonts() : previous_(platform::GameFiles().Root()) { platform::GameFiles().SetRoot(dir_.Path()); }
    ~FTDataManagerFonts() override { platform::GameFiles().SetRoot(previous_); }

    // A failed ASSERT here leaves this helper but not the calling test, which goes on with the
    // book absent.
    void AddBook(const char* file, const char* name, const std::vector<uint8_t>& block,
                 uint32_t type = SpriteManager::kBlockType) {
        uint32_t stored = 0;
        ASSERT_EQ(writer_.AddLibrary(file, name, type, block.data(), static_cast<uint32_t>(block.size()), &stored,
                                     Library::kCreate),
                  0)
            << name;
    }

    TempDir dir_;
    ScopedLog log_;
    Library writer_;

private:
    std::filesystem::path previous_;
};

TEST_F(FTDataManagerFonts, LoadingRegistersEveryBookWithGlyph127AndLogsTheNames) {
    std::filesystem::create_directories(dir_ / "Fonts");
    const auto plain = font_test::GlyphBlock(font_test::StandardGlyphs(), false);
    // The added glyph in slot 0 is what should earn this book the kHasGlyph0 flag; the standard
    // set leaves that slot empty.
    const auto indexed = font_test::GlyphBlock(font_test::StandardGlyphs({{0, {1, 1, 0, 0, 3}}}), true);
    const auto alpha = font_test::GlyphBlock(font_test::StandardGlyphs(), true, sprite_format::kBookAlphaRuns);
    // Without 127 the highest slot is 'w', 119, so the block has 120 slots and slot 127 does not
    // exist in it.
    auto noMetrics = font_test::StandardGlyphs();
    noMetrics.erase(127);
    AddBook("Fonts\\Main.fnt", "Arial10", plain);
    AddBook("Fonts\\Main.fnt", "Arial12B", indexed);
    AddBook("Fonts\\Main.fnt", "Broken", font_test::GlyphBlock(noMetrics, false));
    // A block of another type in the same file shows that loading goes by type, not by file.
    AddBook("Fonts\\Main.fnt", "Notes", {1, 2, 3, 4}, MakeTypeId('S', 'T', 'R', 'T'));
    AddBook("Fonts\\Main.fnt", "Arial12", alpha);
    AddBook("Fonts\\More.fnt", "Gara14", plain);
    AddBook("Fonts\\More.fnt", "Gara16", plain);
    AddBook("Fonts\\More.fnt", "Gara18", plain);

    Library library;
    ASSERT_EQ(library.RegisterBlocks("Fonts\\*.fnt", SpriteManager::kBlockType), 0);
    SpriteManager sprites(&library, nullptr);
    FTDataManager manager;
    manager.SetSpriteManager(&sprites);
    // Drops whatever setup logged, so the lines examined below come from the load.
    log_.Clear();
    ASSERT_EQ(FTDataManagerLoadFonts(&manager, "Fonts\\*.fnt"), 0);

    int count = 0;
    for (const FTFont* font = manager.QueryFirstFont(); font; font = font->next)
        ++count;
    EXPECT_EQ(count, 6) << "the book without glyph 127 and the string block are left out";
    EXPECT_EQ(manager.FindFontEntry("Broken", 50), nullptr);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR")) << log_.Text();
    // Five names to a line, each followed by two blanks.
    std::vector<size_t> perLine;
    for (const std::string& line : log_.Lines()) {
        const size_t at = line.find("Added fonts: ");
        if (at == std::string::npos)
            continue;
        // The header holds a single blank before the first name, so the first double blank found
        // is the one after that name. Stepping on by two characters counts each separator once.
        size_t names = 0;
        for (size_t p = line.find("  ", at); p != std::string::npos; p = line.find("  ", p + 2))
            ++names;
        perLine.push_back(names);
        EXPECT_EQ(line.substr(line.size() - 2), "  ");
    }
    // Six fonts fill one line of five and leave one name for the final line.
    EXPECT_EQ(perLine, (std::vector<size_t>{5, 1})) << log_.Text();
    for (const char* name : {"Arial10  ", "Arial12B  ", "Arial12  ", "Gara14  ", "Gara16  ", "Gara18  "})
        EXPECT_TRUE(log_.Contains(name)) << name;

    _FontDef def;
    ASSERT_EQ(manager.FindFont("Arial10", &def), 0);
    EXPECT_EQ(def.fixedWidth, 4) << "glyph 127's width";
    EXPECT_EQ(def.height, 10) << "glyph 127's height";
    EXPECT_EQ(def.spacing, 1) << "glyph 127's hot-spot x";
    EXPECT_EQ(def.baseline, 7) << "glyph 127's hot-spot y";
    EXPECT_EQ(def.offsetY, 0);
    EXPECT_EQ(def.flags, Font::kProportional);
    ASSERT_EQ(manager.FindFont("Arial12B", &def), 0);
    // Palette indices without alpha runs give kColored, and the sprite in slot 0 gives kHasGlyph0.
    EXPECT_EQ(def.flags, Font::kProportional | Font::kColored | Font::kHasGlyph0);
    ASSERT_EQ(manager.FindFont("Arial12", &def), 0);
    EXPECT_EQ(def.flags, Font::kProportional) << "alpha books are drawn in their own colours";

    FTFont* entry = manager.FindFontByParts("Arial", "12", "B", "");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->name, "Arial12B");
    EXPECT_EQ(entry->QueryBaseline(), 7);
    // The entry is the registered one, not a copy, so both changes reach the next FindFont. The
    // colour bit must be gone from the result, and the overlay bit is filtered from it.
    entry->SetStyleFlag(0);
    entry->def.flags |= Font::kOverlay;
    ASSERT_EQ(manager.FindFont("Arial12B", &def), 0);
    EXPECT_EQ(def.flags, Font::kProportional | Font::kHasGlyph0) << "overlay cleared on the way out";

    // The answer of 7 is the glyph's own width; the fixed width taken from glyph 127 would be 4.
    Font font(&sprites);
    entry->Activate(&font, 1);
    EXPECT_EQ(font.QueryCharWidth('b'), 7);

    // An unknown name must overwrite the definition left by the previous lookup with zeros.
    log_.Clear();
    EXPECT_EQ(manager.FindFont("Arial99", &def), 1);
    EXPECT_EQ(def.book, 0);
    EXPECT_EQ(def.flags, 0u);
    EXPECT_TRUE(log_.Contains("Unable to locate font Arial99,  FTDataManager::FindFont")) << log_.Text();

    // The book number is copied out first because unloading deletes the entry. The book must then
    // be out of use, since the request made by loading has been given back.
    const uint16_t book = manager.QueryFirstFont()->def.book;
    FTDataManagerUnloadFonts(&manager);
    EXPECT_EQ(manager.QueryFirstFont(), nullptr);
    EXPECT_NE(sprites.QueryBookState(book), DataManager::kStateInUse);
}

// No folder or library is created, so the listing request finds nothing and the load fails before
// any font is added.
TEST_F(FTDataManagerFonts, NoFontFilesIsLogged) {
    Library library;
    SpriteManager sprites(&library, nullptr);
    FTDataManager manager;
    manager.SetSpriteManager(&sprites);
    EXPECT_EQ(FTDataManagerLoadFonts(&manager, "Fonts\\*.fnt"), 1);
    EXPECT_TRUE(log_.Contains("Error:  Unable to locate font files.")) << log_.Text();
    EXPECT_EQ(manager.QueryFirstFont(), nullptr);
}

TEST_F(FTDataManagerFonts, AddingAFontMeasuresItAndRestoresTheScratchFont) {
    const auto block = font_test::GlyphBlock(font_test::StandardGlyphs({{127, {6, 13, 0, 9, 1}}}), false);
    Library library;
    SpriteManager sprites(&library, nullptr);
    uint16_t book = 0;
    // The book comes straight from memory, so this test needs no library file.
    ASSERT_EQ(sprites.LoadBook("Tall", block.data(), static_cast<uint32_t>(block.size()), &book), 0);
    FTDataManager manager;
    Font font(&sprites);
    // Width 2 and spacing 4 differ from the 6 and 0 of the font being added, so a definition that
    // was not restored would show up below.
    const _FontDef before{book, 2, 3, 4, 5, Font::kProportional, 6};
    // AddFont restores a definition only on an active font, so the scratch font is activated
    // beforehand.
    font.ActivateFont(&before, 0);
    ASSERT_EQ(manager.AddFont(&font, "Tall13", book, 6, 13, 0, 9, Font::kProportional), 0);
    EXPECT_EQ(manager.FindFontEntry("Tall13", 50)->def.height, 13);
    _FontDef now;
    font.QueryFont(&now);
    EXPECT_EQ(now.fixedWidth, 2);
    EXPECT_EQ(now.spacing, 4);
}

} // namespace
