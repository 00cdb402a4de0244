/*
 * Runs DiskData against real files in a temporary folder, and checks name legality and pattern
 * matching separately. The fixture makes that folder the root of platform::GameFiles for the
 * length of a test, so a game name such as "Data\Stars.lst" is looked up there, and its destructor
 * puts the old root back. The disk object draws on the fixture's own pool, so a test can check
 * that failed reads leave nothing allocated. The name tests work through tables of cases and touch
 * no files.
 */
#include "engine/core/disk_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/file_names.h"
#include "engine/core/mem_manager.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

// Points the game's files at a fresh folder for one test.
class DiskDataTest : public ::testing::Test {
protected:
    // Members are initialised before the body runs, so the old root is saved before SetRoot
    // replaces it.
    DiskDataTest() : previous_(platform::GameFiles().Root()) { platform::GameFiles().SetRoot(dir_.Path()); }
    ~DiskDataTest() override { platform::GameFiles().SetRoot(previous_); }

    TempDir dir_;
    ScopedLog log_;
    MemManager pool_{"Disk"};
    // Declared after pool_ and therefore destroyed before it, while the pool it points to still
    // exists.
    DiskData disk_{&pool_};

private:
    std::filesystem::path previous_;
};

TEST_F(DiskDataTest, ReadsWholeFilesAndRanges) {
    dir_.Write("Data/Stars.lst", "0123456789");
    void* data = nullptr;
    uint32_t size = 0;
    // The name differs in case from the file on purpose. Size 0 asks for the rest: 10 bytes less
    // the offset 3 gives 7.
    ASSERT_EQ(disk_.RequestBlock("data\\stars.LST", 3, &size, &data), ERRORSTATUS_OK);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(std::memcmp(data, "3456789", 7), 0);
    disk_.ReleaseBlock(&data);
    size = 2;
    ASSERT_EQ(disk_.RequestBlock("Data\\Stars.lst", 8, &size, &data), ERRORSTATUS_OK);
    EXPECT_EQ(std::memcmp(data, "89", 2), 0);
    disk_.ReleaseBlock(&data);
    EXPECT_EQ(data, nullptr);
}

TEST_F(DiskDataTest, BadReadsGiveTheirCodes) {
    dir_.Write("empty", "");
    dir_.Write("five", "12345");
    struct Case {
        const char* path;
        uint32_t offset, size;
        uint16_t code;
    };
    // Size 0 at the end of a file is refused as past the end, while an explicit size gets as far
    // as the short read. The name that climbs out of the root must fail at opening.
    for (Case c : {Case{"empty", 0, 0, DiskData::kErrorPastEnd}, Case{"five", 0, 10, DiskData::kErrorRead},
                   Case{"five", 5, 0, DiskData::kErrorPastEnd}, Case{"missing", 0, 0, DiskData::kErrorOpen},
                   Case{"..\\five", 0, 0, DiskData::kErrorOpen}}) {
        void* data = nullptr;
        uint32_t size = c.size;
        EXPECT_EQ(disk_.RequestBlock(c.path, c.offset, &size, &data), ERRORSTATUS_FAILED) << c.path;
        EXPECT_EQ(disk_.QueryError(), c.code) << c.path;
        EXPECT_EQ(data, nullptr);
    }
    // The kErrorRead case is the one that allocates before it fails, so it shows that the block
    // was given back.
    EXPECT_EQ(pool_.QueryBytesAllocated(), 0u);
    EXPECT_TRUE(log_.Contains("Unable to open file missing"));
}

TEST_F(DiskDataTest, ListsMatchesInCaseInsensitiveOrder) {
    dir_.Write("Data/b.TECH", "22");
    dir_.Write("Data/A.tech", "1");
    dir_.Write("Data/a.TECH", "333");
    dir_.Write("Data/c.ship", "");
    _FILESTATS* list = nullptr;
    // The folder is spelled differently from the one on disk, and the listed paths below keep the
    // mask's spelling.
    ASSERT_EQ(disk_.QueryStatList("DATA\\*.tech", &list), ERRORSTATUS_OK);
    std::vector<std::string> names;
    for (_FILESTATS* record = list; record; record = record->next)
        names.push_back(record->path);
    // Of the two names equal but for case, the one found later comes first.
    EXPECT_EQ(names, (std::vector<std::string>{"DATA\\a.TECH", "DATA\\A.tech", "DATA\\b.TECH"}));
    EXPECT_STREQ(list->name, "a.TECH");
    EXPECT_EQ(list->size, 3u);
    disk_.ReleaseStatList(&list);
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(disk_.QueryStatList("Data\\*.none", &list), ERRORSTATUS_OK);
    EXPECT_EQ(list, nullptr);
}

TEST_F(DiskDataTest, OverlongListedNamesAreSkipped) {
    std::string deep(200, 'd');
    // Folder, separator and name come to 200 + 1 + 104 = 305 characters, over the limit of 256;
    // short.txt comes to 210 and fits.
    dir_.Write(deep + "/" + std::string(100, 'n') + ".txt", "");
    dir_.Write(deep + "/short.txt", "");
    _FILESTATS* list = nullptr;
    ASSERT_EQ(disk_.QueryStatList((deep + "\\*.txt").c_str(), &list), ERRORSTATUS_OK);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->name, "short.txt");
    EXPECT_EQ(list->next, nullptr);
    disk_.ReleaseStatList(&list);
    EXPECT_TRUE(log_.Contains("File name too long to list"));
}

TEST_F(DiskDataTest, RemoveDataBlockCutsARangeInPlace) {
    std::string text = std::string(100, 'h') + std::string(35, 't');
    dir_.Write("Data/file.bin", text);
    // The range ends exactly at the file's end, 100 + 35 = 135, so only the head remains.
    ASSERT_EQ(disk_.RemoveDataBlock("Data\\file.bin", 100, 35), ERRORSTATUS_OK);
    EXPECT_EQ(dir_.Read("Data/file.bin"), std::string(100, 'h'));
    ASSERT_EQ(disk_.RemoveDataBlock("Data\\file.bin", 10, 5), ERRORSTATUS_OK);
    EXPECT_EQ(dir_.Read("Data/file.bin").size(), 95u);
    // 90 + 50 = 140 lies past the 95 bytes that are left.
    EXPECT_EQ(disk_.RemoveDataBlock("Data\\file.bin", 90, 50), ERRORSTATUS_FAILED);
    EXPECT_EQ(dir_.Read("Data/file.bin").size(), 95u) << "a failed cut leaves the file as it was";
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir_.Path() / "Data"))
        ++entries;
    // Two finished cuts and a refused one must leave no replacement file beside the original.
    EXPECT_EQ(entries, 1);
}

TEST_F(DiskDataTest, StreamsAreTracked) {
    dir_.Write("Data/keep", "");
    std::FILE* stream = nullptr;
    ASSERT_EQ(disk_.CreateFile("Data\\new.txt", &stream), ERRORSTATUS_OK);
    ASSERT_NE(disk_.QueryOpenFileFirst(), nullptr);
    std::fputs("hi", stream);
    disk_.CloseFile(&stream);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(disk_.QueryOpenFileFirst(), nullptr);
    EXPECT_EQ(disk_.FileExist("DATA\\NEW.TXT"), 1);
    // The failed open leaves stream null, so there is nothing to close afterwards.
    EXPECT_EQ(disk_.OpenFileR("Data\\nothing", &stream), ERRORSTATUS_FAILED);
    EXPECT_EQ(disk_.QueryError(), DiskData::kErrorOpen);
}

TEST(FileNames, LegalNames) {
    struct Case {
        const char* path;
        int legal;
        const char* last;
    };
    // Wildcards are accepted in the last part but not in a folder, and a second dot or an empty
    // last part is refused. For a legal path, last points just past the final separator.
    for (Case c : {Case{"Data\\*.TECH", 1, "*.TECH"}, Case{"Da*a\\x.txt", 0, nullptr}, Case{"a.b.c", 0, nullptr},
                   Case{"Data\\", 0, nullptr}, Case{"", 0, nullptr}, Case{"C:\\Game\\Save.sav", 1, "Save.sav"},
                   Case{"bad|name", 0, nullptr}}) {
        const char* last = nullptr;
        EXPECT_EQ(IsLegalDOSFn(c.path, &last), c.legal) << c.path;
        if (c.legal) {
            EXPECT_STREQ(last, c.last);
        }
    }
}

TEST(FileNames, PatternMatching) {
    struct Case {
        const char* name;
        const char* pattern;
        int match;
    };
    // "*.*" must also match a name without a dot, and "?" needs a character to stand for, so
    // "a.sav" fails against "a?.sav". In "abcabd" the star has to try again after the first "ab"
    // is followed by "c".
    for (Case c : {Case{"anything.txt", "*.*", 1}, Case{"noext", "*.*", 1}, Case{"Readme.TXT", "readme.txt", 1},
                   Case{"Readme.TXT", "readme.tx", 0}, Case{"song.mp3", "*.mp3", 1}, Case{"song.m3u", "*.mp3", 0},
                   Case{"a1.sav", "a?.sav", 1}, Case{"a.sav", "a?.sav", 0}, Case{"Player.civ3", "Player.civ*", 1},
                   Case{"abcabd", "*abd", 1}}) {
        EXPECT_EQ(TestFilename(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    }
}

} // namespace
