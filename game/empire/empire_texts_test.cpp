// The default data set holds every text the empires' messages name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/book_string_table.h"
#include "engine/core/text_formatter.h"
#include "tests/support/scoped_log.h"

namespace {

// Looks up each message text by book and key in the English strings of the source tree, so a
// renamed or deleted entry fails here. Nothing gathers the keys from the code: a new message has
// to be added to the list by hand.
TEST(EmpireTexts, DefaultStringsHoldEveryKey) {
    testing_support::ScopedLog log;
    std::ifstream file(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "strings" / "English.str");
    std::stringstream text;
    text << file.rdbuf();
    // A named copy, because str() returns a temporary and the pointer passed to ParseText must
    // stay valid during the call. If the file could not be opened the text is empty, and the
    // lookups below have no entries to find.
    const std::string all = text.str();
    BookStringTable strings;
    ASSERT_EQ(strings.ParseText(all.data(), uint32_t(all.size())), ERRORSTATUS_OK);
    struct Key {
        const char* book;
        const char* key;
    };
    const Key keys[] = {{"EspionageText", "StolenTech"},
                        {"EspionageText", "LowLevelReached"},
                        {"EspionageText", "MediumLevelReached"},
                        {"EspionageText", "HighLevelReached"},
                        {"EspionageText", "SuperLevelReached"},
                        {"EventScreen", "FirstDebt"},
                        {"EventScreen", "FirstBattleship"},
                        {"EventScreen", "FirstCloseToCWin"},
                        {"SocialNews", "AchievementBuilt"},
                        {"SocialNews", "WonderBuilt"},
                        {"SocialNews", "TradeGoodBuilt"},
                        {"SocialNews", "CulturalDefeat_Warning"},
                        {"OptionsMenu", "OFF"},
                        {"OptionsMenu", "War"},
                        {"OptionsMenu", "Imminent"},
                        {"Diplomacy", "CannotSpeak"},
                        {"Diplomacy", "WelcomeMessage"},
                        {"Diplomacy", "WelcomeGarbled"},
                        {"Dialog", "AlienElectionWon"},
                        {"Dialog", "AlienElectionLost"},
                        {"Dialog", "AlienElectionLack"},
                        {"ForeignStats", "ChaoticGood"},
                        {"ForeignStats", "Good"},
                        {"ForeignStats", "Neutral"},
                        {"ForeignStats", "Evil"},
                        {"ForeignStats", "ChaoticEvil"},
                        {"Trade", "RouteEstablished"},
                        {"Trade", "AlienTradeRoute"}};
    // EXPECT rather than ASSERT, so that one run reports every missing text with its book and key.
    for (const Key& k : keys)
        EXPECT_NE(strings.QueryString(k.book, k.key, 1, 0), nullptr) << k.book << " " << k.key;
    // These keys are built from numbers, so they are checked by combination: 6 races by 3 tones
    // make 18 keys, from "0_WelcomeMessage_0" to "5_WelcomeMessage_2". The plain "WelcomeMessage"
    // is a separate entry in the list above.
    for (int race = 0; race < 6; ++race) {
        for (int tone = 0; tone < 3; ++tone) {
            const std::string key = FormatText("%d_WelcomeMessage_%d", {race, tone});
            EXPECT_NE(strings.QueryString("Diplomacy", key.c_str(), 1, 0), nullptr) << key;
        }
    }
}

} // namespace
