/*
 * Checks the store of player details against real files in a temporary folder. One test follows
 * consent, saving, loading and forgetting; the other feeds in overlong text and line breaks. Both
 * read back through a second store object, so the compared values come from the file.
 */
#include "game/shell/score_player_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(ScorePlayerStore, DetailsAreKeptOnlyWithConsentReadableByTheUserAndDeletable) {
    testing_support::TempDir dir;
    ScorePlayerStore store(dir.Path() / "config");
    store.AddAlias("Ann");
    store.SetEmail("ann@example.org");
    EXPECT_FALSE(store.Save()); // no consent yet
    // A refused save must not leave even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(store.FilePath()));

    store.SetConsent(true);
    ASSERT_TRUE(store.Save());
    struct stat info {};
    ASSERT_EQ(stat(store.FilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ScorePlayerStore again(dir.Path() / "config");
    again.Load();
    EXPECT_TRUE(again.HasConsent());
    ASSERT_EQ(again.QueryAliases().size(), 1u);
    EXPECT_EQ(again.QueryAliases()[0], "Ann");
    EXPECT_EQ(again.QueryEmail(), "ann@example.org");

    EXPECT_TRUE(again.Forget());
    EXPECT_FALSE(std::filesystem::exists(store.FilePath()));
    ScorePlayerStore gone(dir.Path() / "config");
    gone.Load();
    EXPECT_FALSE(gone.HasConsent());
    EXPECT_TRUE(gone.QueryAliases().empty());
}

TEST(ScorePlayerStore, AliasesAreBoundedAndCannotAddLines) {
    testing_support::TempDir dir;
    ScorePlayerStore store(dir.Path());
    // The line break is dropped and the rest cut at 49 bytes, so the "Consent=0" after 80 letters
    // never gets in.
    EXPECT_TRUE(store.AddAlias(std::string(80, 'a') + "\nConsent=0"));
    EXPECT_EQ(store.QueryAliases()[0], std::string(49, 'a'));
    EXPECT_FALSE(store.AddAlias(std::string(80, 'a'))); // the same alias once cut
    EXPECT_FALSE(store.AddAlias("\r\n"));
    // One alias is already kept, so 98 of these 119 names fit and the rest are refused.
    for (int i = 1; i < 120; ++i)
        store.AddAlias("player" + std::to_string(i));
    EXPECT_EQ(store.QueryAliases().size(), ScorePlayerStore::kMaxAliases);
    store.SetEmail("x@y.org\nAlias1=evil");
    store.SetConsent(true);
    ASSERT_TRUE(store.Save());
    ScorePlayerStore again(dir.Path());
    again.Load();
    EXPECT_EQ(again.QueryAliases(), store.QueryAliases());
    // Without its line break the text stays one value and cannot become an alias line.
    EXPECT_EQ(again.QueryEmail(), "x@y.orgAlias1=evil");
}

} // namespace
