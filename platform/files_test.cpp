/*
 * Checks name lookup and file replacement against real files in a temporary folder per test. The
 * Files tests cover matching in any case, the refresh of cached listings, refused names and names
 * not yet on disk. The ReplacementFile tests cover what is left on disk after a commit or an
 * abandoned write, and the file modes.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(Files, MatchesEachComponentIgnoringCase) {
    TempDir dir;
    dir.Write("data/prefs.INI", "x");
    platform::Files files(dir.Path());
    std::filesystem::path found;
    ASSERT_TRUE(files.Resolve("Data\\Prefs.ini", found));
    EXPECT_EQ(found, dir.Path() / "data" / "prefs.INI");
    EXPECT_TRUE(files.Exists("DATA\\PREFS.INI"));
    EXPECT_TRUE(files.Exists("data/prefs.INI"));
}

TEST(Files, PrefersTheExactNameAndSeesFilesMadeAfterAListing) {
    TempDir dir;
    dir.Write("Gfx/a.zkl", "1");
    platform::Files files(dir.Path());
    EXPECT_TRUE(files.Exists("gfx\\A.ZKL")); // caches the listing of Gfx
    dir.Write("Gfx/Late.zkl", "2");
    EXPECT_TRUE(files.Exists("GFX\\late.ZKL"));
    // A listing read long after the folder last changed is trusted while the folder's time
    // stays; a file made since moves that time and is seen.
    std::filesystem::last_write_time(dir.Path() / "Gfx",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // The hour-old folder time differs from the stamp, so the miss reads the folder again and
    // stores a listing an hour younger than the folder, well past the 100 ms limit. Without this
    // step the next check would not exercise the stamp comparison.
    EXPECT_FALSE(files.Exists("gfx\\missing.zkl")); // reads the listing again, now settled
    dir.Write("Gfx/Later.zkl", "3");
    EXPECT_TRUE(files.Exists("gfx\\LATER.zkl"));
}

TEST(Files, RefusesNamesThatLeaveTheRoot) {
    TempDir dir;
    platform::Files files(dir.Path());
    std::filesystem::path out;
    // "a/../b" would stay inside the root, yet it is refused like the others because it contains
    // "..".
    for (const char* name : {"..\\x", "Data\\..\\..\\x", "/etc/passwd", "\\x", "C:\\x", "", "a/../b"})
        EXPECT_FALSE(files.Resolve(name, out)) << name;
    EXPECT_EQ(files.Open("..\\x", "rb"), nullptr);
    EXPECT_TRUE(files.Resolve("Data\\.\\x", out));
}

TEST(Files, NamesNotOnDiskKeepTheirSpellingForCreation) {
    TempDir dir;
    dir.Write("Data/keep", "");
    platform::Files files(dir.Path());
    std::filesystem::path out;
    // "DATA" takes the spelling found on disk; "SaveGames" is the first missing component, so it
    // and "One.sav" stay as written.
    ASSERT_TRUE(files.Resolve("DATA\\SaveGames\\One.sav", out));
    EXPECT_EQ(out, dir.Path() / "Data" / "SaveGames" / "One.sav");
}

TEST(ReplacementFile, CommitReplacesAndAbandonKeepsTheOld) {
    TempDir dir;
    dir.Write("save.dat", "old");
    platform::Files files(dir.Path());
    {
        platform::ReplacementFile file;
        // The other spelling must resolve to the existing "save.dat", not start a second file
        // beside it.
        ASSERT_TRUE(file.Open("SAVE.DAT", files));
        std::fputs("half", file.Stream());
        // Destroyed without Commit: the old file stays whole.
    }
    EXPECT_EQ(dir.Read("save.dat"), "old");
    platform::ReplacementFile file;
    ASSERT_TRUE(file.Open("save.dat", files));
    std::fputs("new", file.Stream());
    ASSERT_TRUE(file.Commit(true));
    EXPECT_EQ(dir.Read("save.dat"), "new");
    EXPECT_EQ(dir.Read("save.dat.bak"), "old");
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    // The two entries are save.dat and save.dat.bak.
    EXPECT_EQ(entries, 2) << "no temporary file is left behind";
}

TEST(ReplacementFile, KeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    auto path = dir.Write("prefs.ini", "a");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a mode that was
    // not carried over shows up.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    platform::Files files(dir.Path());
    platform::ReplacementFile file;
    ASSERT_TRUE(file.Open("prefs.ini", files));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0640));

    platform::ReplacementFile fresh;
    ASSERT_TRUE(fresh.Open("new.ini", files));
    ASSERT_TRUE(fresh.Commit());
    // Holds under a umask that leaves others the read bit, such as 022.
    auto perms = std::filesystem::status(dir / "new.ini").permissions();
    EXPECT_NE(perms & std::filesystem::perms::others_read, std::filesystem::perms::none)
        << "a new file is readable as any file the program creates";
}

} // namespace
