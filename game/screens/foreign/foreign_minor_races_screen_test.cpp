#include "game/screens/foreign/foreign_minor_races_screen.h"

#include <memory>

#include "engine/render/model2d.h"
#include "engine/render/model2d_manager.h"
#include "game/empire/event_message_capture.h"
#include "game/map/star.h"
#include "game/screens/foreign/foreign_test_fixture.h"
#include "game/screens/widgets/box_lines_test_support.h"

namespace {

using F = ForeignPolicyScreen;
using M = ForeignMinorRacesScreen;

class ForeignMinorRacesTest : public foreign_test::ForeignTest {
protected:
    // Ten met minor races in the slots a minor race may have (13 and 17 are the galaxy's own).
    void TenMinorRaces() {
        for (int32_t slot : {6, 7, 8, 9, 10, 11, 12, 14, 15, 16})
            Race(slot, 5);
    }
    M& Minors() { return *QueryForeignMinorRacesScreen(); }
    bool MinorShown(uint16_t key) {
        MWin* control = Minors().QueryControl(key);
        return control && !control->QueryHidden();
    }
};

TEST_F(ForeignMinorRacesTest, TheListHoldsTheMetMinorRacesWithAHomePlanet) {
    Race(6, 5);
    Race(7, 5, false);
    Race(8, 5, true, false);
    Race(13, 5);
    Race(9, 5)->SetEliminated(1);
    Race(10, 5);
    Hub().Refresh();
    ASSERT_NE(QueryForeignMinorRacesScreen(), nullptr);
    ASSERT_EQ(Minors().QueryListLength(), 2u);
    EXPECT_EQ(Minors().QueryListEntry(0), 6);
    EXPECT_EQ(Minors().QueryListEntry(1), 10);
    Hub().Show();
    EXPECT_TRUE(Shown(F::kKeyMinorRaces));
}

TEST_F(ForeignMinorRacesTest, TheQuickBarPagesEightAtATimeAndTheArrowsFollowTheRows) {
    TenMinorRaces();
    Hub().Refresh();
    Hub().SetMode(F::kModeMinorRaces);
    ASSERT_EQ(Minors().QueryListLength(), 10u);
    EXPECT_TRUE(MinorShown(M::kKeyBottom));
    EXPECT_FALSE(MinorShown(M::kKeyTop));
    Minors().HandleMessage(Activated(M::kKeyBottom), 0, 0);
    EXPECT_TRUE(MinorShown(M::kKeyBottom));
    Minors().HandleMessage(Activated(M::kKeyBottom), 0, 0);
    EXPECT_EQ(Minors().QueryFirstShown(), 2u);
    EXPECT_FALSE(MinorShown(M::kKeyBottom)) << "positions 2-9 are on the bar";
    EXPECT_TRUE(MinorShown(M::kKeyTop));
    Minors().HandleMessage(Activated(M::kKeyBottom), 0, 0);
    EXPECT_EQ(Minors().QueryFirstShown(), 2u) << "no further than the list";
    Minors().SelectRow(0);
    EXPECT_EQ(Minors().QuerySelectedPosition(), 2u);
    EXPECT_EQ(Minors().QuerySelectedRace(), 8);
    // The hub's arrows step through the minor races while the page shows, the sliders stay off.
    Hub().Show();
    Minors().Show();
    Press(F::kKeyRaceRight);
    EXPECT_EQ(Minors().QuerySelectedPosition(), 3u);
    EXPECT_EQ(Minors().QuerySelectedRace(), 9);
    EXPECT_STREQ(Hub().QueryRaceText(), galaxy_->FindCivilization(9)->QueryName());
    Press(F::kKeyEspiRight);
    EXPECT_EQ(player_->QueryEspionageShare(9), 0);
    // The game screen shows the hub again on its field updates: the selector keeps the minor race.
    Hub().Show();
    EXPECT_STREQ(Hub().QueryRaceText(), galaxy_->FindCivilization(9)->QueryName());
    EXPECT_TRUE(Shown(F::kKeyRaceRight));
}

TEST_F(ForeignMinorRacesTest, TheChosenRacesFiguresAreListedAndCut) {
    classCivilization* race = Race(6, 120);
    race->SetPopulation(120);
    player_->SetRelation(6, 5);
    race->SetRelation(0, 9);
    race->SetDescription(std::string(3000, 'x').c_str());
    race->SetLeaderName("Omber Vail");
    Hub().Refresh();
    ASSERT_EQ(Minors().QuerySelectedRace(), 6);
    ASSERT_EQ(Minors().ShowSelected(), 1);
    const std::string titles = Minors().QueryTitles(), values = Minors().QueryValues();
    EXPECT_EQ(titles.rfind("Leader Name: \n", 0), 0u) << titles;
    // Laid out in the page's boxes, each figure starts on the line of its label, though the
    // narrow titles box gives some labels two lines.
    const std::vector<int> titleLines = box_lines_test::RowStartLines(Minors().QueryControl(M::kKeyStatsTitles), titles);
    const std::vector<int> valueLines = box_lines_test::RowStartLines(Minors().QueryControl(M::kKeyStatsValues), values);
    EXPECT_EQ(titleLines.size(), 6u);
    EXPECT_EQ(titleLines, valueLines) << titles << "|" << values;
    EXPECT_NE(values.find("120 Million"), std::string::npos) << values;
    EXPECT_NE(values.find("Allied"), std::string::npos) << values;
    EXPECT_EQ(std::string(Minors().QueryDescription()).size(), M::kTextSize - 1);
}

TEST_F(ForeignMinorRacesTest, WhenEveryMetMinorRaceIsGoneTheButtonTellsThePlayer) {
    Race(6, 5)->SetEliminated(1);
    Hub().Refresh();
    EventMessageCapture capture;
    Press(F::kKeyMinorRaces);
    EXPECT_NE(Hub().QueryMode(), F::kModeMinorRaces);
    const auto messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QueryUIString("Dialog", "AllMinorRacesDead_Neutral"));
}

TEST_F(ForeignMinorRacesTest, TheHomeStarShowsAsTheMapDrawsIt) {
    Model2DManager models(nullptr);
    models.AddModels(new Model2D("Star07"));
    SetMapObjectModelManager(&models);
    Race(6, 5);
    Race(7, 5);
    // The galaxy only points at its stars (the map owns them), so the test keeps this one.
    auto star = std::make_unique<classStar>();
    star->SetSprite("Star07", classStar::kSlotPicture);
    galaxy_->SetStar(3, star.get());
    galaxy_->QueryPlanet(0)->SetStarIndex(3);
    Hub().Refresh();
    Hub().SetMode(F::kModeMinorRaces);
    EXPECT_STREQ(Minors().QueryStarModel(), "Star07");
    // A home star without a picture leaves the last one standing.
    Minors().SelectNext();
    EXPECT_EQ(Minors().QuerySelectedRace(), 7);
    EXPECT_STREQ(Minors().QueryStarModel(), "Star07");
    galaxy_->SetStar(3, nullptr);
    star.reset();
    SetMapObjectModelManager(nullptr);
}

} // namespace
