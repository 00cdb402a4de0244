/*
 * Drives the yearly report through the galaxy's ComposeYearlyStatus and ShowYearlyStatus and
 * checks it against the English texts in the source tree. The fixture parses those texts, lends
 * the table to classGalaxy and creates the player's civilization. Which topic comes up depends on
 * the random generator and on the report memory, both shared beyond one galaxy object, so tests
 * seed the one and reset the other where they need a particular draw. The due rule is a plain
 * function, tested from a table without the fixture.
 */
#include "game/empire/event_message_capture.h"
#include "game/empire/yearly_status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/book_string_table.h"
#include "engine/core/random.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

// A conversion the formatter left standing: an argument was missing or of another kind.
bool HasOpenConversion(const std::string& text) {
    // Skips width, precision and the l modifier after each percent sign to reach the conversion
    // letter: "%02lu" ends at u and counts as open, while "0% of" stops at the space and does not.
    for (size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i + 1)) {
        const size_t end = text.find_first_not_of(".0123456789l", i + 1);
        if (end != std::string::npos && std::strchr("sdiuf", text[end]))
            return true;
    }
    return false;
}

// The galaxy with the default data set's texts.
class YearlyStatus : public testing::Test {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture_;
protected:
    void SetUp() override {
        std::ifstream file(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "strings" / "English.str");
        std::stringstream text;
        text << file.rdbuf();
        all_ = text.str();
        // A failed parse ends SetUp here and the test body is not run, though TearDown still is.
        ASSERT_EQ(strings_.ParseText(all_.data(), uint32_t(all_.size())), ERRORSTATUS_OK);
        classGalaxy::SetStringTable(&strings_);
        ResetYearlyStatusMemory();
        player_ = galaxy_->CreatePlainCivilization("Terran Union", 0, "");
        player_->SetLeaderName("Ada");
        player_->SetClass(kCivMajorEmpire);
        // Drops whatever the setup itself queued, so that a test counting messages sees just the
        // report's.
        QueryEventMessages().Drain();
    }
    void TearDown() override {
        // The table pointer is withdrawn before strings_ is destroyed with the fixture.
        classGalaxy::SetStringTable(nullptr);
        ResetYearlyStatusMemory();
        QueryEventMessages().Drain();
    }
    const char* Key(int32_t n, const char* part) {
        return strings_.QueryString("YearlyStatsWin", (std::to_string(n) + "_" + part).c_str(), 1, 0);
    }

    std::string all_;
    BookStringTable strings_;
    TestGalaxy galaxy_;
    testing_support::TestMapLinks links_;
    classCivilization* player_ = nullptr;
};

TEST_F(YearlyStatus, EveryKeyIsInTheDefaultTexts) {
    for (int32_t n = 0; n <= 38; ++n) {
        EXPECT_NE(Key(n, "Title"), nullptr) << n;
        EXPECT_NE(Key(n, "Message"), nullptr) << n;
    }
    EXPECT_NE(strings_.QueryString("UnitedPlanetsWin", "EventText", 1, 0), nullptr);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_NE(strings_.QueryString("SetupStrings", FormatText("EnemyReport%u", {i}).c_str(), 1, 0), nullptr);
        EXPECT_NE(strings_.QueryString("ForeignMinorRaces", FormatText("Report%02lu", {i}).c_str(), 1, 0), nullptr);
    }
}

TEST_F(YearlyStatus, TheFirstReportBefore2181IsTheOpening) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        ResetYearlyStatusMemory();
        SeedRandom(seed);
        const YearlyStatusReport report = galaxy_->ComposeYearlyStatus();
        EXPECT_EQ(report.title, Key(1, "Title"));
        EXPECT_EQ(report.text, Key(1, "Message"));
        EXPECT_EQ(report.kind, 3);
        EXPECT_EQ(report.picture, "Message_RobotNeutral.pcx");
    }
    // It is shown once per run: the next topic is drawn.
    galaxy_->SetDate(2179, 1);
    // The memory is left as the last round made it, with the opening told; one different branch in
    // twenty draws is enough.
    bool other = false;
    for (int i = 0; i < 20; ++i)
        other |= galaxy_->ComposeYearlyStatus().branch != "0a";
    EXPECT_TRUE(other);
}

TEST_F(YearlyStatus, ARepeatedTopicGivesTheSummary) {
    galaxy_->SetDate(2190, 1);
    // The same seed twice draws the same topic twice.
    for (uint32_t seed = 1; seed < 50; ++seed) {
        // A fresh memory keeps the first composition from being a repeat; the second then meets
        // the topic that the first has just stored.
        ResetYearlyStatusMemory();
        SeedRandom(seed);
        galaxy_->ComposeYearlyStatus();
        SeedRandom(seed);
        EXPECT_EQ(galaxy_->ComposeYearlyStatus().branch, "default") << seed;
    }
}

TEST_F(YearlyStatus, FiguresAreFilledAndNoResourceInSightGivesZero) {
    galaxy_->SetDate(2190, 1);
    // Seeding once and keeping the memory lets the 200 reports draw different topics, yet in the
    // same order on each run.
    SeedRandom(7);
    for (int i = 0; i < 200; ++i) {
        const YearlyStatusReport report = galaxy_->ComposeYearlyStatus();
        EXPECT_FALSE(report.title.empty());
        EXPECT_FALSE(report.text.empty());
        EXPECT_FALSE(HasOpenConversion(report.title)) << report.branch << ": " << report.title;
        EXPECT_FALSE(HasOpenConversion(report.text)) << report.branch << ": " << report.text;
        if (report.branch == "0b") {
            EXPECT_NE(report.text.find("control 0% of the space resources"), std::string::npos) << report.text;
        }
    }
}

TEST_F(YearlyStatus, HighAdvantageSkipsTheOpeningTexts) {
    galaxy_->SetDate(2182, 1);
    galaxy_->SetAdvantageLevel(70);
    SeedRandom(11);
    for (int i = 0; i < 300; ++i) {
        const std::string branch = galaxy_->ComposeYearlyStatus().branch;
        EXPECT_NE(branch, "2a");
        EXPECT_NE(branch, "2b");
        EXPECT_NE(branch, "7a");
        EXPECT_NE(branch, "7b");
    }
}

TEST_F(YearlyStatus, TheReportReachesThePlayersMessages) {
    galaxy_->ShowYearlyStatus();
    const auto messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text2, Key(1, "Title"));
    EXPECT_EQ(messages[0].picture, "Message_RobotNeutral.pcx");
}

TEST_F(YearlyStatus, ThePostedReportNamesItsAdvisor) {
    // The same seed and a fresh memory make the second call draw the topic of the first, so the
    // posted advisor can be compared with the composed kind.
    for (uint32_t seed : {3u, 8u, 21u}) {
        ResetYearlyStatusMemory();
        SeedRandom(seed);
        const int32_t kind = galaxy_->ComposeYearlyStatus().kind;
        ResetYearlyStatusMemory();
        SeedRandom(seed);
        galaxy_->ShowYearlyStatus();
        const auto messages = QueryEventMessages().Drain();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].advisor, kind) << seed;
    }
}

TEST(YearlyStatusDue, HalfWayThroughEachYearAfterTheFirst) {
    // Months 18 and 30 are six months into the second and third year. Month 6 lies in the first
    // year and is due just because the window shows; at month 19 a showing window does not make it
    // due.
    const struct {
        int32_t months;
        int showing;
        int due;
    } cases[] = {{6, 0, 0}, {6, 1, 1}, {18, 0, 1}, {30, 0, 1}, {12, 0, 0}, {19, 1, 0}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(IsYearlyStatusDue(c.months, c.showing), c.due) << c.months << " " << c.showing;
}

} // namespace
