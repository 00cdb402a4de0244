/*
 * Tests the research window by calling its methods or sending it control messages, then reading
 * back its list entries, texts and the player's state. The fixture builds a fresh window for each
 * test; a test that needs technologies adds them first and then calls ResetTechs with the highest
 * technology id. The offered list is read only after FillAvailableTechs, a sort change or a
 * refresh has worked on it. The test of the registered window type drops the fixture's window
 * before it makes its own.
 */
#include "game/screens/events/research_win.h"

#include <string>
#include <vector>

#include "engine/windows/mwin_text_label.h"
#include "game/screens/events/event_window_test_fixture.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/screens/widgets/list_box_entry.h"

namespace {

class ResearchWinTest : public events_test::EventWindowTest {
protected:
    void SetUp() override {
        EventWindowTest::SetUp();
        // Built after the base set-up, since it hangs on root_ and draws on the sprite and font
        // managers.
        window_ = std::make_unique<CResearchWin>(&root_, nullptr, QueryUISpriteManager(), &QueryFontManager(), nullptr);
    }
    void TearDown() override {
        // The window goes before the base tears down what it was built on.
        window_.reset();
        EventWindowTest::TearDown();
    }
    // Alignment drives the filter and cost one of the sort keys; the overview is made from the
    // name, so a test can tell whose text the summary shows.
    classTechType* Tech(const char* name, int32_t id, int32_t alignment, int32_t cost) {
        classTechType* tech = AddTech(name, id);
        tech->alignmentCategory = alignment;
        tech->researchCost = cost;
        tech->overview = std::string("Overview of ") + name;
        return tech;
    }
    // Reads the names in list order, so it checks the filter and the sort together. A missing list
    // gives an empty result instead of a crash.
    std::vector<std::string> Offered() {
        std::vector<std::string> names;
        EFListBox* list = window_->QueryList(CResearchWin::kKeyTechList);
        for (uint16_t i = 0; list && i < list->QueryEntryCount(); ++i)
            names.push_back(list->QueryEntry(i)->QueryText());
        return names;
    }
    void Press(uint16_t key) { window_->HandleMessage(Activated(key), 0, 0); }
    std::unique_ptr<CResearchWin> window_;
};

TEST_F(ResearchWinTest, TheAlignmentDecidesWhatIsOfferedAndTheFirstOfferBecomesTheResearch) {
    // Sized by its layout's full panel even when it is the first to read the book.
    EXPECT_GT(window_->QueryWidth(), 300);
    EXPECT_GT(window_->QueryHeight(), 300);
    Tech("Pacts", 1, 30, 300);
    Tech("Neutral", 2, 50, 200);
    Tech("Conquest", 3, 70, 100);
    player_->ResetTechs(galaxy_->QueryHighestTechID());
    const struct {
        int32_t alignment;
        std::vector<std::string> offered;
    } cases[] = {{30, {"Pacts", "Neutral"}}, {50, {"Neutral"}}, {70, {"Neutral", "Conquest"}}, {90, {"Neutral", "Conquest"}}};
    // The steps are 30, 50 and 70. An empire at 30 is offered the 30 and the 50, one at 50 only
    // the 50, and one at 70 the 50 and the 70. The case of 90 shows that no exact match is needed:
    // it gets the same two as 70.
    for (const auto& c : cases) {
        player_->SetAlignment(c.alignment);
        window_->FillAvailableTechs(0);
        EXPECT_EQ(Offered(), c.offered) << c.alignment;
    }
    // With no research set, opening the page makes the first of the sorted list the research.
    player_->SetAlignment(30);
    window_->FillAvailableTechs(0);
    window_->Refresh();
    // Pacts heads the list filled for alignment 30, and its id is 1.
    EXPECT_EQ(player_->QueryCurrentResearch(), 1);
    EXPECT_STREQ(window_->QueryCurrentName(), "Pacts");
    EXPECT_STREQ(window_->QuerySummary(), "Overview of Pacts");
}

TEST_F(ResearchWinTest, TheSortStepsWrapAndTheSortButtonTurnsTheDirection) {
    Tech("Beta", 1, 50, 300);
    Tech("Alpha", 2, 50, 100);
    Tech("Gamma", 3, 50, 200);
    player_->ResetTechs(galaxy_->QueryHighestTechID());
    window_->FillAvailableTechs(0);
    // Mode 0 leaves the three in the order of their ids, which here is neither by name nor by
    // cost.
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
    // One step left of mode 0 wraps to 5, the last of the six; the step right brings it back to 0.
    Press(CResearchWin::kKeySortLeft);
    EXPECT_EQ(window_->QuerySortMode(), 5);
    Press(CResearchWin::kKeySortRight);
    EXPECT_EQ(window_->QuerySortMode(), 0);
    Press(CResearchWin::kKeySortRight);
    EXPECT_EQ(window_->QuerySortMode(), 1);
    EXPECT_STREQ(window_->QuerySortName(), "By name");
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // The mode stays at 1 and only the direction turns, so the names run backwards.
    Press(CResearchWin::kKeySortBy);
    EXPECT_EQ(window_->QuerySortMode(), 1);
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Gamma", "Beta", "Alpha"}));
    Press(CResearchWin::kKeySortRight); // by cost, still descending
    // Costs 300, 200 and 100: the direction chosen under the name sort carries over to the new
    // key.
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Beta", "Gamma", "Alpha"}));
}

TEST_F(ResearchWinTest, TheMonthsLeftReadMonthMonthsOrNextMonth) {
    Tech("Optics", 1, 50, 1000);
    player_->ResetTechs(galaxy_->QueryHighestTechID());
    player_->SetResearch(1);
    // The output decides the months: a slow empire has months to go, a fast one finishes next month.
    for (int32_t output : {1, 100000}) {
        player_->SetResearchOutput(output);
        window_->Refresh();
        // The expected words follow the player's own count, so the test does not fix how output
        // turns into months.
        const uint32_t months = player_->QueryTurnsToResearch(1);
        MWin* nextMonth = window_->QueryControl(CResearchWin::kKeyNextMonth);
        ASSERT_NE(nextMonth, nullptr);
        if (months >= 2) {
            EXPECT_STREQ(window_->QueryMonthsWords(), " months to go") << output;
            EXPECT_TRUE(nextMonth->QueryHidden());
        } else if (months == 1) {
            EXPECT_STREQ(window_->QueryMonthsWords(), " month to go") << output;
        } else {
            EXPECT_FALSE(nextMonth->QueryHidden()) << output;
            EXPECT_STREQ(window_->QueryMonthsWords(), "");
        }
    }
}

// The titles over the page take their words from the string book once; the refreshes, which
// update every field, used to blank them.
TEST_F(ResearchWinTest, TheTitlesKeepTheirWordsThroughARefresh) {
    Tech("Optics", 1, 50, 1000);
    player_->ResetTechs(galaxy_->QueryHighestTechID());
    player_->SetResearch(1);
    window_->Refresh();
    const struct {
        uint16_t key;
        const char* words;
    } titles[] = {{22, "Research"},        {25, "Now researching"}, {26, "Overview"},
                  {210, "Ships"},          {214, "Starbase modules"}, {24, "What this discovery opens up"},
                  {CResearchWin::kKeyNextMonth, "Next month"}};
    for (const auto& title : titles) {
        // The cast gives null both for a missing control and for one that is no text label.
        auto* label = dynamic_cast<MWinTextLabel*>(window_->QueryControl(title.key));
        ASSERT_NE(label, nullptr) << title.key;
        EXPECT_STREQ(label->QueryText(), title.words) << title.key;
    }
}

TEST_F(ResearchWinTest, TheGameScreensFieldSetMakesTheWindowThroughItsType) {
    // QueryResearchWin gives a single instance, so the fixture's window must be gone before
    // another is made.
    window_.reset();
    RegisterResearchWinType();
    ASSERT_NE(QueryGameWindowType(kTypeResearchWin), nullptr);
    MWin* made = QueryGameWindowType(kTypeResearchWin)(&root_, QueryUISpriteManager(), 0, nullptr, 42, nullptr,
                                                        nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(QueryResearchWin(), made);
    EXPECT_EQ(made->QueryID(), 42);
    delete made;
    EXPECT_EQ(QueryResearchWin(), nullptr);
    // The table of window types outlives the test, so the entry is taken out again.
    ProvideGameWindowType(kTypeResearchWin, nullptr);
}


// Both pages' Done take the player back to the map.
TEST_F(ResearchWinTest, DoneOnEitherPageGoesBackToTheMap) {
    for (uint16_t key : {CResearchWin::kKeyDone, CResearchWin::kKeyArchDone}) {
        // Emptied for each key, so that the second press is not compared with the text of both.
        screen_.log.clear();
        Press(key);
        EXPECT_EQ(screen_.log, "back to the map;") << key;
    }
}

} // namespace
