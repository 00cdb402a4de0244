/*
 * Checks string tables from both sides: text parsed into tables, and blocks saved, loaded and
 * deliberately damaged. The tests look at the returned strings and at the captured log, since a
 * missing string or a bad line often shows up only as a message. The block tests run in a
 * temporary game folder so their files stay apart.
 */
#include "engine/core/book_string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/library.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

ERRORSTATUS Parse(BookStringTable& table, const std::string& text) {
    // An exact copy, so a read past the text is caught by AddressSanitizer.
    std::vector<char> bytes(text.begin(), text.end());
    return table.ParseText(bytes.data(), uint32_t(bytes.size()));
}

// Covers the text format with both CRLF and LF line ends: indentation, comments, empty lines,
// joined lines, text behind a key's bracket, a key without text, and a repeated key, where the
// later text wins.
TEST(BookStringTable, TextTables) {
    ScopedLog log;
    BookStringTable table;
    ASSERT_EQ(Parse(table,
                    "[TABLEALIAS Menu]\r\n[Start]\r\nNew game\r\n[Quit]\r\nLeave \\\r\nthe game\r\n[TABLEEND]\r\n"
                    "[TABLEALIAS Help]\n"
                    "  [Two]  // indented, with a comment\n"
                    "first line\n\n   second line   \n"
                    "[Note] Text // note\n"
                    "[Empty]\n"
                    "[Same]\nold\n[Same]\nnew\n"
                    "[TABLEEND]\n"),
              ERRORSTATUS_OK);
    struct Case {
        const char* book;
        const char* key;
        const char* text;
    } cases[] = {
        {"Menu", "Start", "New game"},
        {"Menu", "Quit", "Leave the game"},
        {"Help", "Two", "first line\nsecond line"},
        {"Help", "Note", "Text"},
        {"Help", "Empty", ""},
        {"Help", "Same", "new"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(table.QueryString(c.book, c.key), c.text) << c.book << "/" << c.key;
    // Well-formed text and successful lookups must leave the log empty. The failed lookups below
    // then add their messages one by one.
    EXPECT_TRUE(log.Lines().empty()) << log.Text();

    EXPECT_STREQ(table.QueryString("Menu", "Load"), "String Not Found");
    EXPECT_TRUE(log.Contains("Error. String Not Found.  Book:Menu String: Load"));
    // The third argument asks for null in place of the "String Not Found" text; the fourth, when
    // 0, keeps the miss out of the log.
    EXPECT_EQ(table.QueryString("Menu", "Load", 1), nullptr);
    EXPECT_STREQ(table.QueryString("Nope", "Load"), "String Not Found");
    EXPECT_TRUE(log.Contains("Error. String Not Found.  Book:Nope String: Load"));
    EXPECT_EQ(table.QueryString("Nope", "Load", 1, 0), nullptr);
    log.Clear();
    // kNoSlot is answered before the logging step, so this stays silent even with logging on. Slot
    // 200 lies within the 256 initial slots but is unused, and here logging is switched off.
    EXPECT_STREQ(table.QueryString(DataManager::kNoSlot, "Load"), "String Not Found");
    EXPECT_STREQ(table.QueryString(uint16_t(200), "Load", 0, 0), "String Not Found");
    EXPECT_TRUE(log.Lines().empty());
    uint16_t slot = 0;
    ASSERT_EQ(table.FindBook("Menu", &slot), ERRORSTATUS_OK);
    EXPECT_EQ(table.IsTextTable(slot), 1);
}

// An unterminated table is reported but still succeeds, while a missing bracket fails the parse.
// In both cases the strings read so far can be looked up.
TEST(BookStringTable, NamesAreCutAndErrorsStopTheFile) {
    ScopedLog log;
    BookStringTable table;
    const std::string longTable(25, 'T');
    const std::string longKey(120, 'k');
    // The table name of 25 letters is cut to 19 and the key of 120 to 99, each leaving room for a
    // NUL. The lookup below uses the cut forms.
    ASSERT_EQ(Parse(table, "[TABLEALIAS " + longTable + "]\n[" + longKey + "]\nlong\n"), ERRORSTATUS_OK);
    EXPECT_TRUE(log.Contains("String Table Parse error (3, 0): Previous String Table not terminated"));
    EXPECT_STREQ(table.QueryString(longTable.substr(0, 19).c_str(), longKey.substr(0, 99).c_str()), "long");

    log.Clear();
    EXPECT_EQ(Parse(table, "[TABLEALIAS Cut]\n[Done]\nyes\n[Key\nlost\n[After]\nno\n"), ERRORSTATUS_FAILED);
    // "[Key" is the fourth line and four characters long, hence (4, 4). Parsing stops there, so
    // "After" never becomes a key, while "Done" survives because the open table is closed on the
    // way out.
    EXPECT_TRUE(log.Contains("String Table Parse error (4, 4): Missing closing bracket"));
    EXPECT_STREQ(table.QueryString("Cut", "Done"), "yes");
    EXPECT_EQ(table.QueryString("Cut", "After", 1), nullptr);

    // The bracket is left open in a table start, in a table end, and as the very last byte of the
    // text, where nothing follows to search.
    for (const char* bad : {"[TABLEALIAS Open\n", "[TABLEALIAS A]\n[TABLEEND\n", "[", "[TABLEALIAS B]\n["}) {
        log.Clear();
        EXPECT_EQ(Parse(table, bad), ERRORSTATUS_FAILED) << bad;
        EXPECT_TRUE(log.Contains("Missing closing bracket")) << bad;
    }
    // Empty text and a key outside any table are no errors; the orphan key is dropped along with
    // its text.
    EXPECT_EQ(Parse(table, ""), ERRORSTATUS_OK);
    EXPECT_EQ(Parse(table, "[Orphan]\ntext outside any table\n"), ERRORSTATUS_OK);
}

// "First" takes 70001 bytes with its NUL, so "Late" would start at 70001, which in 16 bits is
// 4465, in the middle of the x's. The key must be missing rather than give wrong text.
TEST(BookStringTable, OffsetsBeyond64KBAreRefused) {
    ScopedLog log;
    BookStringTable table;
    std::string text = "[TABLEALIAS Big]\n[First]\n" + std::string(70000, 'x') + "\n[Late]\nlate\n[TABLEEND]\n";
    ASSERT_EQ(Parse(table, text), ERRORSTATUS_OK);
    EXPECT_EQ(std::string(table.QueryString("Big", "First")).size(), 70000u);
    EXPECT_EQ(table.QueryString("Big", "Late", 1), nullptr) << "its offset would wrap onto First's text";
    EXPECT_TRUE(log.Contains("more than 64 KB of text: Late"));
    uint16_t slot = 0;
    ASSERT_EQ(table.FindBook("Big", &slot), ERRORSTATUS_OK);
    uint8_t* block = nullptr;
    uint32_t size = 0;
    // 70001 bytes exceed what 16-bit offsets can reach, so the save is refused and the block
    // pointer stays null.
    EXPECT_EQ(table.RequestSaveBlock(slot, &block, &size), ERRORSTATUS_FAILED);
    EXPECT_EQ(block, nullptr);
    EXPECT_TRUE(log.Contains("not saved"));
}

// Points the game's file root at a temporary folder for one test. The old root is restored in the
// destructor body, which runs before dir_ is destroyed.
class StringBlockTest : public ::testing::Test {
protected:
    StringBlockTest() : previous_(platform::GameFiles().Root()) { platform::GameFiles().SetRoot(dir_.Path()); }
    ~StringBlockTest() override { platform::GameFiles().SetRoot(previous_); }

    TempDir dir_;
    ScopedLog log_;

private:
    std::filesystem::path previous_;
};

// Takes a table from a text file through a saved library block and back, and expects the same
// answers from the block.
TEST_F(StringBlockTest, SavedBlocksGiveTheSameLookups) {
    dir_.Write("Data/English.str", "[TABLEALIAS Menu]\n[Start]\nNew game\n[Quit]\nLeave \\\nthe game\n[TABLEEND]\n");
    dir_.Write("Data/Other.str", "[TABLEALIAS Ships]\n[Scout]\nScout\n[TABLEEND]\n");
    BookStringTable text;
    // The mask matches both files, so one call must yield the tables of each.
    text.LoadTextFiles("Data\\*.str");
    ASSERT_STREQ(text.QueryString("Ships", "Scout"), "Scout");
    uint16_t slot = 0;
    ASSERT_EQ(text.FindBook("Menu", &slot), ERRORSTATUS_OK);
    Library writer;
    // The table was built without a library and is given one just before the save.
    text.SetLibrary(&writer);
    ASSERT_EQ(text.SaveBookAs(slot, "Strings.zkl"), ERRORSTATUS_OK);

    Library library;
    ASSERT_EQ(library.RegisterBlocks("Strings.zkl", kTypeStringTable), ERRORSTATUS_OK);
    BookStringTable blocks(&library);
    // The new table holds no books yet, so this first lookup loads "Menu" through the library.
    // That is why FindBook succeeds further down.
    EXPECT_STREQ(blocks.QueryString("Menu", "Start"), "New game");
    EXPECT_STREQ(blocks.QueryString("Menu", "Quit"), "Leave the game");
    EXPECT_STREQ(blocks.QueryString("Menu", "Other"), "String Not Found");
    ASSERT_EQ(blocks.FindBook("Menu", &slot), ERRORSTATUS_OK);
    EXPECT_EQ(blocks.IsTextTable(slot), 0);
    // Books loaded from blocks add their text size to the memory count, here 9 bytes for "New
    // game" and 15 for "Leave the game", NULs included.
    EXPECT_GT(blocks.QueryMemoryUsed(), 0u);

    text.LoadTextFiles("Data\\*.none");
    EXPECT_TRUE(log_.Contains("No string table files in directory: Data\\*.none"));
}

// Saves one good block, then changes single fields in copies of it. The text is "value" and
// "second" with their NULs, 13 bytes, so the tag size stands at 12 + 13.
TEST_F(StringBlockTest, DamagedBlocksAreRefused) {
    BookStringTable table;
    uint16_t slot = 0;
    ASSERT_EQ(table.CreateTable("Good", &slot), ERRORSTATUS_OK);
    ASSERT_EQ(table.AddString(slot, "Key", "value"), ERRORSTATUS_OK);
    ASSERT_EQ(table.AddString(slot, "Other", "second"), ERRORSTATUS_OK);
    EXPECT_STREQ(table.QueryString("Good", "Other"), "second");
    uint8_t* saved = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(table.RequestSaveBlock(slot, &saved, &size), ERRORSTATUS_OK);
    const std::string good(reinterpret_cast<char*>(saved), size);
    table.ReleaseSaveBlock(&saved);
    // Slot 100 exists but was never taken, so nothing may be added to it.
    EXPECT_EQ(table.AddString(uint16_t(100), "x", "y"), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("Invalid book passed for string entry x"));

    // The flag loads tells whether LoadBook must accept the block; damaged marks a block that
    // loads but loses the key "Other". The size cases claim 255 bytes where fewer remain, and the
    // cut block is shorter than the 16-byte minimum.
    struct Case {
        const char* what;
        std::string block;
        bool loads;
        bool damaged = false;
    } cases[] = {
        {"as saved", good, true},
        {"version 2", std::string("\x02", 1) + good.substr(1), true}, // reported, then read as version 1
        {"text size beyond", good.substr(0, 8) + std::string("\xFF\x00\x00\x00", 4) + good.substr(12), false},
        {"tag size beyond", good.substr(0, 12 + 13) + std::string("\xFF\x00\x00\x00", 4) + good.substr(12 + 13 + 4),
         false},
        {"cut", good.substr(0, 10), false},
        {"tag offset beyond the text",
         good.substr(0, good.size() - 8) + std::string("\xF0\x00", 2) + good.substr(good.size() - 6), true, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(c.block.begin(), c.block.end());
        // Each case gets its own table, so a book loaded by an earlier case cannot answer the
        // lookup.
        BookStringTable fresh;
        uint16_t loaded = 0;
        log_.Clear();
        EXPECT_EQ(fresh.LoadBook("Good", bytes.data(), uint32_t(bytes.size()), &loaded) == ERRORSTATUS_OK, c.loads)
            << c.what;
        if (c.loads) {
            EXPECT_STREQ(fresh.QueryString("Good", "Key"), "value") << c.what;
            // In the damaged case the offset of "Other" becomes 240, beyond the 13 bytes of text.
            // The lookup must treat it as missing, while "Key" still works.
            EXPECT_STREQ(fresh.QueryString("Good", "Other"), c.damaged ? "String Not Found" : "second") << c.what;
            // The first byte differs only in the version case, which has to load and also leave an
            // assertion in the log.
            if (c.block[0] != good[0]) {
                EXPECT_TRUE(log_.Contains("ASSERT ERROR")) << c.what;
            }
        }
    }
}

} // namespace
