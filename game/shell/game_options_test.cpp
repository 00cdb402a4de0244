/*
 * Checks the options against real preference files in a temporary folder. The fixture points the
 * game's file root at that folder and resets the shared options around each test, so values do not
 * carry over. Most tests write a file, read or write the preferences, and then compare the
 * options, the battle options, the sound system or the exact file text. The remaining cases cover
 * a missing file, a damaged one and one that cannot be written.
 */
#include "game/shell/game_options.h"

#include <gtest/gtest.h>

#include "engine/media/sound_system.h"
#include "game/map/battle_options.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs a test against the game folder of its own temporary folder.
class GameOptionsTest : public testing::Test {
protected:
    // The old root is saved before it is replaced, so TearDown can put it back for tests outside
    // this fixture.
    void SetUp() override {
        saved_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir_.Path());
        QueryGameOptions() = GameOptions{};
    }
    // Runs before the fixture's members are destroyed, so the root no longer points at the
    // temporary folder when that folder's object goes.
    void TearDown() override {
        platform::GameFiles().SetRoot(saved_);
        QueryGameOptions() = GameOptions{};
    }
    testing_support::TempDir dir_;
    std::filesystem::path saved_;
};

TEST_F(GameOptionsTest, AMissingFileGivesEveryDefault) {
    // Both values start away from their defaults, so the checks pass only if reading really resets
    // them.
    QueryGameOptions().autoSave = 0;
    QueryGameOptions().shipBattleSpeed = 1.7f;
    OptionsMenu::ReadPreferences(nullptr);
    const GameOptions& options = QueryGameOptions();
    EXPECT_EQ(options.musicVolume, 90);
    EXPECT_EQ(options.autoSave, 1);
    EXPECT_EQ(options.turnsBeforeAutoSaving, 12);
    EXPECT_FLOAT_EQ(options.shipBattleSpeed, 1.2f);
    EXPECT_EQ(options.threadedInitialLoading, 0);
    EXPECT_EQ(options.currPlayListDir, "PlayList");
    EXPECT_EQ(options.currentPlayList, "");
}

TEST_F(GameOptionsTest, TheBattleSpeedIsClampedAndOtherValuesReadAsWritten) {
    // "fast", "nan" and "inf" hold no decimal number, parse as 0 and rise to 1.0. "1e999" is cut
    // to FLT_MAX and then to 2.0, and "1.75x" keeps the number before the letter.
    const struct {
        const char* speed;
        float expected;
    } cases[] = {{"0.5", 1.0f},   {"3", 2.0f},  {"fast", 1.0f}, {"1.5", 1.5f}, {"1.75x", 1.75f},
                 {"1e999", 2.0f}, {"-4", 1.0f}, {"nan", 1.0f},  {"inf", 1.0f}};
    for (const auto& c : cases) {
        // Written with a forward slash although the code asks for "Data\Prefs.ini"; both have to
        // reach the same file under the root.
        dir_.Write("Data/Prefs.ini", std::string("[GameOptions]\nShipBattleSpeed=") + c.speed +
                                         "\nTurnsBeforeAutoSaving=0\nGNN=0\nCurrPlayListDir=Mine\n");
        OptionsMenu::ReadPreferences(nullptr);
        EXPECT_FLOAT_EQ(QueryGameOptions().shipBattleSpeed, c.expected) << c.speed;
        // 0 stays 0 here; the monthly update makes it 1.
        EXPECT_EQ(QueryGameOptions().turnsBeforeAutoSaving, 0);
        EXPECT_EQ(QueryGameOptions().gnn, 0);
        EXPECT_EQ(QueryGameOptions().currPlayListDir, "Mine");
    }
}

TEST_F(GameOptionsTest, TheMapGetsTheBattleOptionsAsRead) {
    // Each value differs from its default in GameOptions, so a field left out of the handover
    // would show.
    dir_.Write("Data/Prefs.ini", "[GameOptions]\nViewAttacks=0\nShowShipBattles=0\nShowAIShipBattles=0\n"
                                 "ShowShipDamage=0\nShipBattleSpeed=1.8\nShowExplosions=0\n"
                                 "PromptToUpgradeStarbase=0\n");
    OptionsMenu::ReadPreferences(nullptr);
    const BattleOptions& battle = QueryBattleOptions();
    EXPECT_EQ(battle.viewAttacks, 0);
    EXPECT_EQ(battle.showShipBattles, 0);
    EXPECT_EQ(battle.showAIShipBattles, 0);
    EXPECT_EQ(battle.showShipDamage, 0);
    EXPECT_FLOAT_EQ(battle.shipBattleSpeed, 1.8f);
    EXPECT_EQ(battle.showExplosions, 0);
    EXPECT_EQ(battle.promptToUpgradeStarbase, 0);
    // The fixture resets only GameOptions, so the battle options are put back here for the tests
    // that follow.
    SetBattleOptions(BattleOptions{});
}

TEST_F(GameOptionsTest, WritingKeepsTheOrderAndFormatsAndLeavesOtherKeysAlone) {
    // PlayerName, DisableEventMusic and CurrPlayListPos are not keys that writing sets, so they
    // must keep their values and places ahead of the added lines.
    dir_.Write("Data/Prefs.ini", "[Setup]\nPlayerName=Ann\n\n[GameOptions]\nDisableEventMusic=1\nCurrPlayListPos=7\n");
    OptionsMenu::ReadPreferences(nullptr);
    // A negative interval shows the signed format; written unsigned it would come out as
    // 4294967293.
    QueryGameOptions().turnsBeforeAutoSaving = -3;
    QueryGameOptions().currentPlayList = "Night";
    OptionsMenu::WritePreferences(nullptr);
    // Compares the whole file, so a change in the order of the write tables, in a number's format
    // or in a default breaks this test.
    EXPECT_EQ(dir_.Read("Data/Prefs.ini"), "[Setup]\nPlayerName=Ann\n\n[GameOptions]\nDisableEventMusic=1\n"
                                           "CurrPlayListPos=7\nMusicVolume=90\nAutoTurn=1\nAutoSave=1\nAutoBuild=1\n"
                                           "DisableSfx=0\nDisableMusic=0\nGNN=1\nViewAttacks=1\nWatchEnemyShips=0\n"
                                           "WatchAutoPilot=0\nDrawGrid=0\nShowShipBattles=1\nShowShipDamage=1\n"
                                           "ShowExplosions=1\nTurnsBeforeAutoSaving=-3\nLoseRemainingMoves=1\n"
                                           "ShipBattleSpeed=1.200000\nPromptToBuildStarbase=1\n"
                                           "PromptToUpgradeStarbase=1\nPromptToHarvestResource=1\n"
                                           "HyperthreadEnhancement=0\nThreadedInitialLoading=0\n"
                                           "ActiveGovernorsIgnoreGNN=0\nShowAIShipBattles=1\nShowAnomalyPopup=1\n"
                                           "AnimateShipData=1\nGovOverridesProject=0\nUserDefinedPlayList=0\n"
                                           "CurrPlayListDir=PlayList\nCurrentPlayList=Night\n");
    // What was written reads back as it was.
    QueryGameOptions() = GameOptions{};
    // The options were reset just before, so the values checked next can only come from the file.
    OptionsMenu::ReadPreferences(nullptr);
    EXPECT_EQ(QueryGameOptions().turnsBeforeAutoSaving, -3);
    EXPECT_EQ(QueryGameOptions().currentPlayList, "Night");
    EXPECT_EQ(QueryGameOptions().disableEventMusic, 1);
    EXPECT_EQ(QueryGameOptions().currPlayListPos, 7);
}

TEST_F(GameOptionsTest, ADamagedFileGivesTheDefaultsAndIsRewrittenOnTheNextSave) {
    // The explicit length carries the string past the embedded zero byte, where a plain C string
    // would end.
    dir_.Write("Data/Prefs.ini", std::string("[GameOptions]\nAutoSave=0\n\0\xff\xfe", 27));
    OptionsMenu::ReadPreferences(nullptr);
    // AutoSave=0 stands before the damage and still is not used: the file is dropped as a whole,
    // not read up to the bad byte.
    EXPECT_EQ(QueryGameOptions().autoSave, 1);
    OptionsMenu::WritePreferences(nullptr);
    const std::string text = dir_.Read("Data/Prefs.ini");
    // rfind with position 0 matches only at the start, so this checks that the new text begins
    // with these lines.
    EXPECT_EQ(text.rfind("[GameOptions]\nMusicVolume=90\nAutoTurn=1\nAutoSave=1\n", 0), 0u) << text;
    EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST_F(GameOptionsTest, AFailedWriteIsLoggedAndTheOptionsStayForTheRun) {
    // A folder in the file's place: the replacement cannot be renamed over it.
    std::filesystem::create_directories(dir_ / "Data" / "Prefs.ini" / "inside");
    testing_support::ScopedLog log;
    // A value other than the default, so the check after the failed write can tell a kept option
    // from a reset one.
    QueryGameOptions().autoSave = 0;
    OptionsMenu::WritePreferences(nullptr);
    EXPECT_TRUE(log.Contains("Could not write Data\\Prefs.ini; the options are kept for this run only."));
    EXPECT_EQ(QueryGameOptions().autoSave, 0);
    // The failed save must also leave what stood in the file's place untouched.
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "Data" / "Prefs.ini" / "inside"));
}

TEST_F(GameOptionsTest, TheSoundSystemGetsAndGivesBackItsOptions) {
    testing_support::ScopedLog log;
    dir_.Write("Data/Prefs.ini", "[GameOptions]\nMusicVolume=40\nDisableSfx=1\nUserDefinedPlayList=1\n"
                                 "CurrPlayListDir=Lists\nCurrentPlayList=Calm\nCurrPlayListPos=12\n");
    SoundSystem sound;
    OptionsMenu::ReadPreferences(&sound);
    EXPECT_EQ(sound.QueryMusicVolume(), 40);
    EXPECT_EQ(sound.effectsOff_, 1);
    EXPECT_EQ(sound.playListActive_, 1);
    EXPECT_STREQ(sound.QueryPlayListFolder(), "Lists");
    EXPECT_STREQ(sound.QueryPlayListName(), "Calm");
    EXPECT_EQ(sound.playListPosition_, 12u);
    // Changed in the sound system only, so finding 60 in the file proves that writing asks it for
    // the volume instead of using the 40 read earlier.
    sound.SetMusicVolume(60);
    OptionsMenu::WritePreferences(&sound);
    const std::string text = dir_.Read("Data/Prefs.ini");
    EXPECT_NE(text.find("MusicVolume=60\n"), std::string::npos) << text;
    EXPECT_NE(text.find("DisableSfx=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("CurrPlayListDir=Lists\n"), std::string::npos) << text;
}

} // namespace
