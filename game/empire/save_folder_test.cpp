/*
 * Checks which save names are accepted and what stays on disk after a save is committed, dropped
 * or cut short. The fixture's Save helper runs one whole writer life inside a temporary directory:
 * Begin, one file written into the working folder, then Commit or plain destruction. The tests
 * then read the folders left behind.
 */
#include "game/empire/save_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveFolderTest, OnlyPlainNamesOfBoundedLengthAreSaveNames) {
    // The limits from the accepted side: a name of exactly kMaxSaveNameLength passes, and "con
    // men" passes because a device name counts only as the whole name or the part before a dot, as
    // "con.txt" shows below.
    for (const std::string& name : std::vector<std::string>{"Game 1", "Nova-2178", "a", std::string(kMaxSaveNameLength, 'x'), "con men"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsPlainSaveName(name), 1);
    }
    // "x.writing" and "x.previous" are refused because they would collide with the working folder
    // and the kept-aside folder of a save named "x".
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "a/b", "a\\b", "..\\Data", "C:save", "CON", "con.txt", "Nul", "LPT1",
                                   "com9.sav", "tab\there", "end.", " lead", "a?", "x.writing", "x.previous",
                                   std::string(kMaxSaveNameLength + 1, 'x')}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsPlainSaveName(name), 0);
    }
    EXPECT_EQ(SaveFolderName("Game 1"), "Data\\SaveGames\\Game 1");
}

class SaveFolderWriterTest : public ::testing::Test {
protected:
    std::string Read(const std::string& relative) { return fs::exists(dir_ / relative) ? dir_.Read(relative) : "<none>"; }
    // A save "Game" holding one file with the text.
    int Save(const std::string& text, bool commit = true) {
        // Local to the helper, so its destructor has run before the caller looks at the disk; with
        // `commit` false that is what removes the working folder.
        SaveFolderWriter writer("Game", files_);
        if (!writer.Begin())
            return 0;
        std::FILE* file = files_.Open(writer.QueryFolder() + "\\game.galaxy", "wb");
        if (!file)
            return 0;
        std::fputs(text.c_str(), file);
        // Must come before Commit: Windows does not rename a folder while a file in it is open.
        std::fclose(file);
        return commit ? writer.Commit() : 1;
    }

    testing_support::TempDir dir_;
    // Built from dir_, so it has to be declared after it.
    platform::Files files_{dir_.Path()};
};

TEST_F(SaveFolderWriterTest, ACommittedSaveReplacesThePreviousOneWhole) {
    dir_.Write("Data/SaveGames/Game/Stale.civ3", "old");
    ASSERT_EQ(Save("first"), 1);
    EXPECT_EQ(Read("Data/SaveGames/Game/game.galaxy"), "first");
    EXPECT_EQ(Read("Data/SaveGames/Game/Stale.civ3"), "<none>"); // no file of an older save survives
    ASSERT_EQ(Save("second"), 1);
    EXPECT_EQ(Read("Data/SaveGames/Game/game.galaxy"), "second");
    EXPECT_FALSE(fs::exists(dir_ / "Data/SaveGames/Game.writing"));
    EXPECT_FALSE(fs::exists(dir_ / "Data/SaveGames/Game.previous"));
    EXPECT_EQ(FindSaveFolder("Game", files_), "Data\\SaveGames\\Game");
}

TEST_F(SaveFolderWriterTest, ASaveNeverCommittedLeavesThePreviousSaveAsItWas) {
    ASSERT_EQ(Save("first"), 1);
    ASSERT_EQ(Save("half", false), 1);
    EXPECT_EQ(Read("Data/SaveGames/Game/game.galaxy"), "first");
    EXPECT_FALSE(fs::exists(dir_ / "Data/SaveGames/Game.writing"));
}

TEST_F(SaveFolderWriterTest, APreviousSaveLeftAsideByACrashIsFoundAndBroughtBack) {
    // The state between the two renames of a commit: the old save is already aside and no folder
    // "Game" exists yet.
    dir_.Write("Data/SaveGames/Game.previous/game.galaxy", "kept");
    EXPECT_EQ(FindSaveFolder("Game", files_), "Data\\SaveGames\\Game.previous");
    EXPECT_EQ(FindSaveFolder("None", files_), "");
    SaveFolderWriter writer("Game", files_);
    // Begin alone brings the kept save back under its own name, before anything is written or
    // committed.
    ASSERT_EQ(writer.Begin(), 1);
    EXPECT_EQ(Read("Data/SaveGames/Game/game.galaxy"), "kept");
}

TEST_F(SaveFolderWriterTest, ANameThatIsNotPlainWritesNothing) {
    SaveFolderWriter writer("..\\..\\etc", files_);
    EXPECT_EQ(writer.Begin(), 0);
    // Commit after a refused Begin must fail too, and not even the "Data" folder may appear.
    EXPECT_EQ(writer.Commit(), 0);
    EXPECT_FALSE(fs::exists(dir_ / "Data"));
}

} // namespace
