/*
 * Tests the save texts mostly with tables of good and bad input. The summary tests write a time,
 * read it back and order pairs of lines; the settings test feeds the real options block to the
 * version reader, whole and spoiled. Where a read must fail, the output is filled beforehand to
 * show that it stays untouched.
 */
#include "game/shell/save_game_files.h"

#include <gtest/gtest.h>

#include <string>

#include "game/shell/game_options.h"

namespace {

TEST(SaveGameFiles, TheSummaryCarriesTheNameAndAnUnpaddedTime) {
    // Single digits everywhere but in the year, so any zero padding would show.
    const SaveTime t{2, 1, 2004, 9, 5, 3};
    EXPECT_EQ(SaveSummaryText("Long War", t), "Long War\nTime: 2-1-2004 9:5:3\n");
    EXPECT_EQ(SaveSummaryPath("Long War"), "Data\\SaveGames\\Long War.sav");
    SaveTime read;
    ASSERT_TRUE(ParseSaveTime("Time: 2-1-2004 9:5:3", &read));
    EXPECT_EQ(read.year, 2004);
    EXPECT_EQ(read.month, 2);
    EXPECT_EQ(read.second, 3);
}

TEST(SaveGameFiles, OnlyAWholeTimeLineReads) {
    // More than 5000 characters, so the length limit refuses it before a number is read.
    const std::string longWord = "Time: " + std::string(5000, '1') + "-1-2004 9:5:3";
    for (const char* line : {"", "Time:", "Time: 2-1-2004", "Time: 2-1-2004 9:5", "Time: 2-1-2004 9:5:3 extra",
                             "Tine: 2-1-2004 9:5:3", "Time: 70000-1-2004 9:5:3", "Time: -2-1-2004 9:5:3",
                             "Time: 2-1-2004 9:5:99999999999999999999"}) {
        // The sevens are a marker: a parser that stored fields as it went would overwrite some of
        // them before failing.
        SaveTime t{7, 7, 7, 7, 7, 7};
        EXPECT_FALSE(ParseSaveTime(line, &t)) << line;
        EXPECT_EQ(t.year, 7) << line;
    }
    SaveTime t;
    EXPECT_FALSE(ParseSaveTime(longWord, &t));
    EXPECT_TRUE(ParseSaveTime("Time: 2-1-2004 9:5:3\r\n", &t));
}

TEST(SaveGameFiles, NewerSavesComeFirstAndUnreadableOnesLast) {
    struct Case {
        const char *a, *b;
        int sign;
    };
    // The pairs catch wrong orders: the year must outweigh the month, the month the day, and hour
    // 10 must beat hour 9, which comparing as text would get wrong.
    const Case cases[] = {
        {"Time: 1-1-2005 0:0:0", "Time: 12-31-2004 23:59:59", 1},
        {"Time: 2-1-2004 9:5:3", "Time: 2-1-2004 9:5:4", -1},
        {"Time: 2-1-2004 10:0:0", "Time: 2-1-2004 9:59:59", 1},
        {"Time: 3-1-2004 0:0:0", "Time: 2-28-2004 0:0:0", 1},
        {"Time: 2-1-2004 9:5:3", "Time: 2-1-2004 9:5:3", 0},
        {"garbage", "Time: 2-1-2004 9:5:3", -1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        const int result = CompareSaveTimes(c.a, c.b);
        // Reduced to -1, 0 or 1, because the function returns a difference of any size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(SaveGameFiles, TheSettingsFileMustReadWhole) {
    GameOptions options;
    options.turnsBeforeAutoSaving = 6;
    const std::string block = SaveOptionsBlock(options, 80);
    std::string reason;
    int32_t version = 0;
    ASSERT_TRUE(ReadSaveSettingsVersion("22\n" + block, &version, &reason)) << reason;
    EXPECT_EQ(version, 22);
    // The block in its order: the music volume first, the interval 15th, the speed a decimal.
    EXPECT_EQ(block.substr(0, 3), "80\n");
    int lines = 0;
    for (char c : block)
        lines += c == '\n';
    // 15 whole numbers, the speed and 10 more, the most the reader accepts after the version.
    EXPECT_EQ(lines, 26);
    // The speed is not set here, so this relies on 1.2 being the default in GameOptions.
    EXPECT_NE(block.find("\n1.200000\n"), std::string::npos);
    // A settings file of an older program: the version alone.
    ASSERT_TRUE(ReadSaveSettingsVersion("21\n", &version, &reason));
    EXPECT_EQ(version, 21);
    // Among these, 23 and 0 lie outside the known versions, the extra "1" makes a 28th line, and
    // "1.5" is a decimal on a line other than the speed's. The 20 nines look like a number but
    // overflow 32 bits.
    for (const std::string& bad : {std::string(), std::string("x\n"), std::string("23\n"), std::string("0\n"),
                                   "22\n" + block + "1\n", std::string("22\nabc\n"), std::string("22\n1.5\n"),
                                   std::string("99999999999999999999\n")}) {
        version = -1;
        EXPECT_FALSE(ReadSaveSettingsVersion(bad, &version, &reason)) << bad;
        EXPECT_EQ(version, -1);
    }
}

TEST(SaveGameFiles, TypedNamesAreWhitelistedAndCut) {
    struct Case {
        const char* typed;
        const char* saved;
    };
    // Blanks are trimmed at the ends but kept inside. "CON" consists of allowed letters and is
    // refused only by the final IsPlainSaveName check.
    const Case cases[] = {
        {"My Empire 2", "My Empire 2"},
        {"  padded_name-1  ", "padded_name-1"},
        {"", ""},
        {"   ", ""},
        {"..", ""},
        {"../escape", ""},
        {"a\\b", ""},
        {"a/b", ""},
        {"star*", ""},
        {"C:", ""},
        {"name.sav", ""},
        {"CON", ""},
        {"caf\xe9", ""},
        {"tab\there", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanSaveName(c.typed), c.saved) << c.typed;
    const std::string longName(100, 'a');
    EXPECT_EQ(CleanSaveName(longName), std::string(64, 'a'));
    // The cut to 64 keeps the blank after the 63 letters, and the second trim then removes it.
    EXPECT_EQ(CleanSaveName(std::string(63, 'a') + " b"), std::string(63, 'a'));
    // The entry lets through what may stand in a file name as typed; the save refuses the rest.
    for (unsigned char c : std::string(":.\\/<>\"%?|"))
        EXPECT_EQ(IsFileNameCharacter(c), 0) << c;
    EXPECT_EQ(IsFileNameCharacter('*'), 1);
    EXPECT_EQ(IsFileNameCharacter('a'), 1);
    // An escape character and a byte above the ASCII range, one from each side of the printable
    // span.
    EXPECT_EQ(IsFileNameCharacter(0x1B), 0);
    EXPECT_EQ(IsFileNameCharacter(0xE9), 0);
}

} // namespace
