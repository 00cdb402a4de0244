/*
 * Checks the opening report against the real English string file, so a key missing from the data
 * or a changed placeholder fails here. The fixture parses that file, installs it as the galaxy's
 * string table and sets up a player in slot 0 with one rival in slot 1. The tests then compose
 * reports in peace and in war and search the finished text for the expected parts.
 */
#include "game/empire/opening_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/book_string_table.h"
#include "game/empire/civilization.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

// The galaxy with the default data set's texts, its player and a second empire.
class OpeningStatus : public testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "strings" / "English.str");
        std::stringstream text;
        text << file.rdbuf();
        all_ = text.str();
        // A fatal failure here keeps the test body from running, so no report is composed from a
        // half-loaded table.
        ASSERT_EQ(strings_.ParseText(all_.data(), uint32_t(all_.size())), ERRORSTATUS_OK);
        classGalaxy::SetStringTable(&strings_);
        player_ = galaxy_->CreatePlainCivilization("Terran Union", 0, "");
        player_->SetClass(kCivMajorEmpire);
        rival_ = galaxy_->CreatePlainCivilization("Vorlash", 1, "");
        rival_->SetClass(kCivMajorEmpire);
        galaxy_->SetDate(2181, 3);
    }
    // The installed table is a member of this fixture, so the static pointer is reset before the
    // fixture is destroyed and would dangle.
    void TearDown() override { classGalaxy::SetStringTable(nullptr); }
    std::string Text(const char* key) { return strings_.QueryString("YearlyStatsWin", key, 1, 0); }

    // Declared before strings_ and thus destroyed after it, so the buffer given to ParseText lasts
    // as long as the table.
    std::string all_;
    BookStringTable strings_;
    TestGalaxy galaxy_;
    testing_support::TestMapLinks links_;
    classCivilization* player_ = nullptr;
    classCivilization* rival_ = nullptr;
};

TEST_F(OpeningStatus, EveryTextIsInTheDefaultTexts) {
    for (const char* key : {"39_Title", "39_Message", "39_Message_A", "39_Message_B", "39_Message_C", "39_Message_D",
                            "39_Message_E", "39_Message_F", "39_Message_G", "39_Message_H"})
        EXPECT_NE(strings_.QueryString("YearlyStatsWin", key, 1, 0), nullptr) << key;
    // These are the feelings that (relation + 1) / 2 gives for relations 0 to 10.
    for (int feeling = 0; feeling <= 5; ++feeling)
        EXPECT_NE(strings_.QueryString("YearlyStatsWin", ("Feeling_" + std::to_string(feeling)).c_str(), 1, 0),
                  nullptr)
            << feeling;
}

// At peace and leading: the year, no enemy, the technology, the lead and the trade share, in order.
TEST_F(OpeningStatus, AtPeaceTheReportTellsTheYearTheQuietBordersAndTheLead) {
    const YearlyStatusReport report = ComposeOpeningStatus(*galaxy_);
    EXPECT_EQ(report.title, Text("39_Title"));
    EXPECT_EQ(report.kind, 1);
    const std::string year = "The year is 2181.";
    const size_t at[] = {report.text.find(year), report.text.find(Text("39_Message_A")),
                         report.text.find(Text("39_Message_E")), report.text.find(Text("39_Message_F")),
                         report.text.find("trade stands at 0%")};
    for (size_t i = 0; i < std::size(at); ++i) {
        // A missing text must stop the test here: npos is the largest size_t, so the order check
        // below would accept it as coming later.
        ASSERT_NE(at[i], std::string::npos) << i << ": " << report.text;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << i;
        }
    }
    // A placeholder left in the text would mean that a part was joined without being filled.
    EXPECT_EQ(report.text.find("%s"), std::string::npos);
    EXPECT_EQ(report.text.find("%d"), std::string::npos);
}

// An empire at war with the player, no stronger than he is, is named as the strongest enemy.
TEST_F(OpeningStatus, AtWarTheStrongestEnemyIsNamed) {
    // The relation is set on both sides, as each civilization holds its own value towards the
    // other.
    rival_->SetRelation(0, 1);
    player_->SetRelation(1, 1);
    const YearlyStatusReport report = ComposeOpeningStatus(*galaxy_);
    EXPECT_NE(report.text.find("The Vorlash are the strongest of our enemies, but we are stronger"),
              std::string::npos)
        << report.text;
}

} // namespace
