/*
 * Runs profiles against real files in a temporary folder, covering lookup, number parsing, buffer
 * copies, writing and damaged input. Each test builds a Files object on that folder and hands it
 * to the profile, so nothing outside the folder is used. The write tests compare the whole file
 * text, which also pins down blank lines and line ends.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using platform::Files;
using platform::Profile;

TEST(Profile, KeysAndSectionsIgnoreCaseAndMissingKeysGiveTheDefault) {
    testing_support::TempDir dir;
    // The file is written in lower case and asked for as "Data\Prefs.ini", so the file name too
    // must be matched without regard to case.
    dir.Write("data/prefs.ini", "; the player's settings\r\n"
                                "[gameoptions]\r\n"
                                "  MusicVolume = 75 \r\n"
                                "Name=\"Quoted text\"\r\n"
                                "[Setup]\r\n"
                                "MusicVolume=3\r\n");
    Files files(dir.Path());
    Profile profile("Data\\Prefs.ini", files);
    ASSERT_TRUE(profile.Load());
    EXPECT_EQ(profile.QueryInt("GameOptions", "musicvolume", 90), 75);
    // The same key stands in both sections with different values, so a search running past its
    // section would show up here.
    EXPECT_EQ(profile.QueryInt("SETUP", "MusicVolume", 90), 3);
    EXPECT_EQ(profile.QueryInt("GameOptions", "AutoSave", 1), 1);
    EXPECT_EQ(profile.QueryInt("Other", "MusicVolume", -4), -4);
    EXPECT_EQ(profile.QueryString("GameOptions", "Name", "x"), "Quoted text");
    EXPECT_EQ(profile.QueryString("GameOptions", "Missing", "fallback"), "fallback");
}

TEST(Profile, IntegersAreReadFromTheirLeadingDigits) {
    // The last two cases wrap modulo 2^32: 4294967295 becomes -1, and 99999999999 less 23 times
    // 4294967296 leaves 1215752191.
    const struct {
        const char* text;
        bool number;
        int32_t value;
    } cases[] = {
        {"12", true, 12},         {"  -7", true, -7},
        {"+5", true, 5},          {"12abc", true, 12},
        {"1.9", true, 1},         {"abc", false, 0},
        {"", false, 0},           {"-", false, 0},
        {"4294967295", true, -1}, {"99999999999", true, 1215752191},
    };
    for (const auto& c : cases) {
        int32_t value = 0;
        EXPECT_EQ(Profile::ParseLeadingInt(c.text, value), c.number) << c.text;
        // ParseLeadingInt leaves its output untouched when it fails, so the value is compared only
        // for real numbers.
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(Profile, TextsAreCutToTheCallersBuffer) {
    testing_support::TempDir dir;
    dir.Write("p.ini", "[A]\nFolder=PlayListFolderName\n");
    Files files(dir.Path());
    Profile profile("p.ini", files);
    ASSERT_TRUE(profile.Load());
    // Nine bytes hold eight characters and the terminator, which cuts the name after "PlayList".
    char buffer[9];
    EXPECT_EQ(profile.QueryString("A", "Folder", "", buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "PlayList");
    EXPECT_EQ(profile.QueryString("A", "None", "dflt", buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "dflt");
}

TEST(Profile, WritesKeepOtherSectionsAndComments) {
    testing_support::TempDir dir;
    dir.Write("Data/Prefs.ini", "; keep me\n[Setup]\nPlayerName=Ann\n\n[GameOptions]\nAutoSave=1\n\n[Other]\nx=1\n");
    Files files(dir.Path());
    Profile profile("Data\\Prefs.ini", files);
    ASSERT_TRUE(profile.Load());
    // The three calls take the three paths of SetString: replace a line, add to an existing
    // section, and append a new section.
    profile.SetString("gameoptions", "AUTOSAVE", "0");
    profile.SetString("GameOptions", "GNN", "1");
    profile.SetString("New", "Key", "line one\nline two");
    ASSERT_TRUE(profile.Save());
    // AUTOSAVE shows the caller's spelling, GNN stands before the blank separator, and "line two"
    // is gone because a value ends at its line break.
    EXPECT_EQ(dir.Read("Data/Prefs.ini"), "; keep me\n[Setup]\nPlayerName=Ann\n\n[GameOptions]\nAUTOSAVE=0\nGNN=1\n\n"
                                          "[Other]\nx=1\n\n[New]\nKey=line one\n");
    // A second profile reads the file back, so the values come from the disk and not from the
    // first one's memory.
    Profile again("Data\\Prefs.ini", files);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.QueryInt("GameOptions", "AutoSave", 1), 0);
    EXPECT_EQ(again.QueryString("Setup", "PlayerName", ""), "Ann");
}

TEST(Profile, AMissingOrDamagedFileReadsEmptyAndIsWrittenAfresh) {
    testing_support::TempDir dir;
    Files files(dir.Path());
    Profile missing("Data\\Prefs.ini", files);
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.QueryInt("GameOptions", "MusicVolume", 90), 90);
    missing.SetString("GameOptions", "MusicVolume", "50");
    // The folder is made when it is missing.
    ASSERT_TRUE(missing.Save());
    EXPECT_EQ(dir.Read("Data/Prefs.ini"), "[GameOptions]\nMusicVolume=50\n");

    // The length is given because a string built from the bare literal would stop at the NUL. The
    // 40 bytes include the literal's own terminator.
    dir.Write("Data/Prefs.ini", std::string("[GameOptions]\nMusicVolume=10\n\0\x01\x02garbage", 40));
    Profile damaged("Data\\Prefs.ini", files);
    EXPECT_FALSE(damaged.Load());
    // The key stands intact before the NUL, yet the default comes back: a damaged file is dropped
    // whole, not read up to the damage.
    EXPECT_EQ(damaged.QueryInt("GameOptions", "MusicVolume", 90), 90);
    damaged.SetString("GameOptions", "MusicVolume", "20");
    ASSERT_TRUE(damaged.Save());
    EXPECT_EQ(dir.Read("Data/Prefs.ini"), "[GameOptions]\nMusicVolume=20\n");

    // One byte over the limit, the smallest size that is refused.
    dir.Write("Data/Prefs.ini", std::string(Profile::kMaxFileSize + 1, 'x'));
    Profile huge("Data\\Prefs.ini", files);
    EXPECT_FALSE(huge.Load());
    EXPECT_TRUE(huge.QueryLines().empty());
}

} // namespace
