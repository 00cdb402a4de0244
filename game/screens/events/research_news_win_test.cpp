/*
 * Checks the news window from outside: technologies are queued, the window is shown, and button
 * and key messages go straight to HandleMessage. A fresh window is made for each test and dropped
 * before the base takes its surroundings down. The tests cover the empty window, the order of
 * waiting technologies, the government offer after the last one, and the limits of the anchor
 * choice and the unlock list.
 */
#include "game/screens/events/research_news_win.h"

#include <string>
#include <vector>

#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/screens/events/event_window_test_fixture.h"
#include "game/screens/events/modal_windows.h"

namespace {

class ResearchNewsTest : public events_test::EventWindowTest {
protected:
    void SetUp() override {
        EventWindowTest::SetUp();
        news_ = std::make_unique<classResearchNewsWin>(&root_, nullptr, nullptr, QueryUISpriteManager(),
                                                       &QueryFontManager());
    }
    // The reverse of SetUp: the window goes while its parent root_ and the rest of the base are
    // still in place.
    void TearDown() override {
        news_.reset();
        EventWindowTest::TearDown();
    }
    void Done() { news_->HandleMessage(Activated(classResearchNewsWin::kKeyDone), 0, 0); }
    std::unique_ptr<classResearchNewsWin> news_;
};

TEST_F(ResearchNewsTest, TheLayoutGivesEveryControlAndTheWindowStartsHidden) {
    using W = classResearchNewsWin;
    for (uint16_t key : {W::kKeyTechMovie, W::kKeyDescription, W::kKeyDone, W::kKeyAnchorMovie, W::kKeyImprovements,
                         W::kKeyCompleted, W::kKeyTitle, W::kKeyImprovementTitle, W::kKeyAnchorFrame})
        EXPECT_NE(news_->QueryControl(key), nullptr) << key;
    EXPECT_TRUE(news_->QueryHidden());
    // Nothing to show: Show keeps it down and clears the between-turns mark.
    ShellState().betweenTurns.newResearch = 1;
    news_->Show();
    EXPECT_TRUE(news_->QueryHidden());
    EXPECT_EQ(ShellState().betweenTurns.newResearch, 0u);
}

// Lasers is on display when Shields, Sensors and Shields again are queued. The repeat adds
// nothing, so two wait, and they come out from the back: Sensors (5), then Shields (4).
TEST_F(ResearchNewsTest, TechnologiesCompletedMeanwhileComeLatestFirstAndOnlyOnce) {
    classTechType* first = AddTech("Lasers", 3);
    classTechType* second = AddTech("Shields", 4);
    classTechType* third = AddTech("Sensors", 5);
    news_->QueueTech(first);
    news_->Show();
    ASSERT_FALSE(news_->QueryHidden());
    EXPECT_EQ(IsModalWindowOpenNow(), 1);
    EXPECT_STREQ(news_->QueryTechMovie(), "Gfx\\tech_003.bik");
    news_->QueueTech(second);
    news_->QueueTech(third);
    news_->QueueTech(second);
    EXPECT_EQ(news_->QueryPendingCount(), 2u);
    std::vector<std::string> seen{news_->QueryTitle()};
    for (int i = 0; i < 2; ++i) {
        Done();
        ASSERT_FALSE(news_->QueryHidden());
        seen.push_back(news_->QueryTitle());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Lasers", "Sensors", "Shields"}));
    Done();
    EXPECT_TRUE(news_->QueryHidden());
    // The galaxy's list follows the order of display, 3, 5, 4, and not the order of queueing, 3,
    // 4, 5.
    EXPECT_EQ(galaxy_->QueryResearchedTechs(), (std::vector<uint32_t>{3, 5, 4}));
}

TEST_F(ResearchNewsTest, AGovernmentTechnologyOffersItsGovernmentAfterTheLastOne) {
    const struct {
        const char* name;
        int32_t government; // -1: no offer
    } cases[] = {{"Diplomacy", 1}, {"StarDemocracy", 2}, {"StarFederation", 3}, {"Lasers", -1}};
    int32_t id = 10;
    for (const auto& c : cases) {
        // The offer of the case before is closed first; left open, it would fail the Lasers row,
        // which expects no offer.
        dialog_->Close();
        news_->QueueTech(AddTech(c.name, id++));
        news_->Show();
        news_->HandleMessage(KeyDown(), kKeyEscape, 0); // Escape closes as Done does
        EXPECT_TRUE(news_->QueryHidden()) << c.name;
        if (c.government < 0) {
            EXPECT_TRUE(dialog_->QueryHidden()) << c.name;
            continue;
        }
        ASSERT_FALSE(dialog_->QueryHidden()) << c.name;
        EXPECT_EQ(dialog_->QueryAction(), classGenericDialog::kGovernment) << c.name;
        EXPECT_EQ(dialog_->QueryObjects().government, c.government) << c.name;
    }
}

// The alignments sit on both sides of each limit, 71 against 70 and 31 against 30, so a change
// from "above" to "at least" is caught.
TEST_F(ResearchNewsTest, TheAnchorFollowsTheAlignmentAndTheListStopsAtFiveLines) {
    const struct {
        int32_t alignment;
        const char* movie;
    } anchors[] = {{71, "Gfx\\\\resnews_02.bik"}, {70, "Gfx\\\\resnews_00.bik"}, {31, "Gfx\\\\resnews_00.bik"},
                   {30, "Gfx\\\\resnews_01.bik"}, {0, "Gfx\\\\resnews_01.bik"}};
    for (const auto& a : anchors)
        EXPECT_STREQ(classResearchNewsWin::AnchorMovieFor(a.alignment), a.movie) << a.alignment;

    classTechType* tech = AddTech("Hyperdrive", 7);
    for (const char* ship : {"Scout", "Frigate", "Cruiser", "Carrier"}) {
        auto* type = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType(ship));
        std::snprintf(type->name, sizeof type->name, "%s", ship);
        type->techRequirement = 7;
    }
    for (const char* improvement : {"Dock", "Yard", "Beacon"}) {
        auto* type = static_cast<classImprovementType*>(galaxy_->QueryTypes().AddImprovementType(improvement));
        std::snprintf(type->name, sizeof type->name, "%s", improvement);
        type->techRequirement = 7;
    }
    news_->QueueTech(tech);
    // Four ships and three improvements need technology 7, seven lines in all. Ships come first,
    // so Dock is the fifth and last line, and Yard and Beacon are left out.
    EXPECT_STREQ(news_->QueryImprovements(), "-Scout\n-Frigate\n-Cruiser\n-Carrier\n-Dock\n");
    EXPECT_STREQ(news_->QueryDescription(), "About Hyperdrive");
}

} // namespace
