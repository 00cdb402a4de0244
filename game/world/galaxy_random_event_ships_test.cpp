/*
 * Runs single random events by row number and checks their ships, owners, relations, settings and
 * queued messages. The draws are handed in as a function, so each roll's outcome is known
 * beforehand. The fixture builds a small galaxy by hand, and tests add stars with PlaceStar where
 * an event needs a target or a free home. Events with several stages keep their progress in a game
 * setting or in the civilization they founded, so calling the same row again within a test moves
 * on to the next stage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/empire/event_message_capture.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/event_words.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/world/galaxy_random_events.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/map/star_links.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

// The program's galaxy map on a 4 × 4-sector galaxy (48 squares a side), with the player, the
// pirates and the monsters, and a star in the map's corner.
class EventShipTest : public ::testing::Test {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture_;
protected:
    // The same order as in a real start: files, root, map, then the galaxy that depends on all
    // three. The old root is saved before anything changes it.
    EventShipTest() : oldRoot_(platform::GameFiles().Root()) {
        std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "rules", dir_.Path() / "Data",
                              std::filesystem::copy_options::recursive);
        platform::GameFiles().SetRoot(dir_.Path());
        InstallGalaxyMap();
        galaxyHolder_ = std::make_unique<testing_support::TestGalaxy>();
                galaxy()->SetGalaxySize(4);
        galaxy()->SetDate(2200, 1);
        for (int32_t i : {0, 1, 13, 17})
            galaxy()->CreatePlainCivilization(("Civ" + std::to_string(i)).c_str(), i, "");
        // At square (0, 0) a star has neighbours off the map on two sides, the hardest case for
        // events that put ships around it.
        corner_ = PlaceStar(0, 0, 0);
        // Drops whatever the set-up itself queued, so the tests count their own event's messages
        // alone.
        QueryEventMessages().Drain();
    }
    ~EventShipTest() override {
        // Empties the queue for the next test, then takes the galaxy down before the links and the
        // root it was built on.
        QueryEventMessages().Drain();
        galaxyHolder_.reset();
        SetStarShipLinks(nullptr);
        platform::GameFiles().SetRoot(oldRoot_);
    }

    // Puts a star with one planet on square (x, y). The planet's index is slot + 1, so the star in
    // slot 1 has planet 2 and planet 0 stays unused. Call it with a slot not yet taken.
    classStar* PlaceStar(int32_t slot, int32_t x, int32_t y) {
        OVTileMap* map = QueryGalaxyMap().QueryGameMap();
        classStar* star = map->CreateStar(nullptr, slot + 1);
        // A square is 64 units wide: x = 20 puts the middle at 1312 and the star position at 1311,
        // both within square 20.
        star->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0);
        star->SetStarPosition(x * 64 + 31, y * 64 + 31);
        map->AddStar(star);
        galaxy()->SetStar(slot, star);
        auto* planet = new classPlanet;
        planet->SetIndex(slot + 1);
        planet->SetStarIndex(slot);
        galaxy()->SetPlanet(slot + 1, planet);
        star->AddPlanet(slot + 1);
        return star;
    }

    // Ships of the owner on the map; each must stand inside it.
    int32_t CountShips(int32_t owner) {
        OVTileMap* map = QueryGalaxyMap().QueryGameMap();
        int32_t count = 0;
        for (classStarship* ship = map->QueryFirstShip(); ship;
             ship = static_cast<classStarship*>(ship->QueryNext())) {
            if (ship->QueryOwner() != owner)
                continue;
            ++count;
            EXPECT_TRUE(map->IsInside(ship->QueryTileX(), ship->QueryTileY()))
                << ship->QueryTileX() << "," << ship->QueryTileY();
        }
        return count;
    }

    testing_support::TempDir dir_;
    std::filesystem::path oldRoot_;
    std::unique_ptr<testing_support::TestGalaxy> galaxyHolder_;
    testing_support::TestGalaxy& galaxy() { return *galaxyHolder_; }
    classStar* corner_ = nullptr;
};

// A draw that gives the same number each time. In these tests 0 wins the chance roll and picks the
// first candidate. The value is captured by copy, so the function outlives this call.
RandomDraw Always(int32_t value) {
    return [value] { return value; };
}

TEST_F(EventShipTest, APrisonBreakoutInTheMapCornerKeepsItsShipsOnTheMap) {
    UPResolution* prison = galaxy()->QueryLaw(20);
    prison->inForce = 1;
    // Planet 1 is slot 0 + 1, the planet PlaceStar gave the corner star.
    prison->parameter = 1; // the corner star's planet
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 6, Always(0)), 1);
    // CountShips also checks each position, so the three pirates must have found squares inside
    // the map although the star stands in its corner.
    EXPECT_EQ(CountShips(13), 3);
    // The event lifts the law, so the same prison can't break open twice.
    EXPECT_EQ(prison->inForce, 0);
    EXPECT_EQ(QueryEventMessages().Drain().size(), 1u);
}

TEST_F(EventShipTest, TheAvengersFleetIsCapped) {
    classCivilization* avenger = galaxy()->FindCivilization(1);
    avenger->SetClass(4);
    // Starts well away from war, so the relation of 1 below can only come from the event.
    avenger->SetRelation(0, 5);
    avenger->SetMilitaryStrength(20000);
    galaxy()->FindCivilization(0)->SetMilitaryStrength(100000);
    // g = 10, the avenger's 1 in 3, then every square (0, 0).
    std::vector<int32_t> script = {10};
    size_t next = 0;
    // Hands out the script and then zeros without end, so the test needn't know how many squares
    // the event draws.
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 31,
                                [&] { return next < script.size() ? script[next++] : 0; }),
              1);
    EXPECT_EQ(galaxy()->FindCivilization(0)->QueryRelation(1), 1);
    EXPECT_STREQ(avenger->QueryLeaderName(), "Mirrowen");
    // The strengths are set so high that the fleet reaches the limit; the count must equal it
    // exactly.
    EXPECT_EQ(CountShips(1), kMostEventShips);
}

TEST_F(EventShipTest, PiratesArriveOnRandomSquares) {
    // Elapsed months count from the first game year, 2178: 52 years of 12 months make 624.
    galaxy()->SetDate(2230, 1); // elapsed 624: up to 18 ships
    int32_t draws = 0;
    // The count roll 5 × 4 sectors % 18 = 2, then every other draw 0.
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 23, [&] { return draws++ == 0 ? 5 : 0; }), 1);
    EXPECT_EQ(CountShips(13), 2);
    EXPECT_EQ(QueryEventMessages().Drain().at(0).text, "Event_Pirates");
}

TEST_F(EventShipTest, TheHostileFactionGathersThenStrikesAtAnEmpire) {
    galaxy()->SetDate(2210, 1); // elapsed 384: a fleet of 12
    classCivilization* target = galaxy()->FindCivilization(1);
    target->SetIntelligence(100);
    classStar* star = PlaceStar(1, 20, 20);
    ASSERT_NE(FoundColony(*galaxy(), star->QueryPlanet(0), 1, 100), nullptr);
    // The first two runs only raise the stage, from 0 to 1 and then to 2; the faction itself
    // appears in the third.
    for (int32_t state : {1, 2}) {
        EXPECT_EQ(RunRandomEventRow(*galaxy(), 28, Always(0)), 1);
        EXPECT_EQ(galaxy()->QueryGameSetting(kEventHostileFaction), state);
    }
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 28, Always(0)), 1);
    // Back to 0 after the strike, so the event could begin anew.
    EXPECT_EQ(galaxy()->QueryGameSetting(kEventHostileFaction), 0);
    const classCivilization* regents = galaxy()->FindCivilization(10);
    ASSERT_NE(regents, nullptr);
    EXPECT_STREQ(regents->QueryName(), "Hollow Regents");
    EXPECT_EQ(regents->QueryRelation(1), 1);
    // The colony founded for civilization 1 has changed hands, which is how the strike at the
    // target shows on the map.
    EXPECT_EQ(star->QueryOwner(), 10);
    EXPECT_EQ(CountShips(10), 12);
    // One message for each of the three runs, as the queue was not drained in between.
    EXPECT_EQ(QueryEventMessages().Drain().size(), 3u);
}

TEST_F(EventShipTest, TheHostileLeaderRisesOnAPlayersPlanetAndHisFallIsReported) {
    galaxy()->SetDate(2210, 1);
    classStar* star = PlaceStar(1, 20, 20);
    ASSERT_NE(FoundColony(*galaxy(), star->QueryPlanet(0), 0, 100), nullptr);
    // The setting carries the planet where the leader will rise, here planet 2. The event replaces
    // it with -1 while he is alive and with 0 once his fall has been reported.
    galaxy()->SetGameSetting(kEventHostileLeader, star->QueryPlanetSlot(0));
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 19, Always(0)), 1);
    EXPECT_EQ(galaxy()->QueryGameSetting(kEventHostileLeader), -1);
    classCivilization* corvath = galaxy()->FindCivilization(11);
    ASSERT_NE(corvath, nullptr);
    EXPECT_EQ(star->QueryOwner(), 11);
    EXPECT_EQ(corvath->QueryRelation(0), 1);
    EXPECT_EQ(CountShips(11), 3);

    // At -1 the row just watches civilization 11 and returns 0 until it is eliminated.
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 19, Always(0)), 0); // alive: nothing to report
    corvath->SetEliminated(1);
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 19, Always(0)), 1);
    EXPECT_EQ(galaxy()->QueryGameSetting(kEventHostileLeader), 0);
}

// The new states of the catalogue found their civilization on a free star of the map.
TEST_F(EventShipTest, TheNonAlignedWorldsFormALeagueThenWinOverUnhappyStars) {
    galaxy()->FindCivilization(1)->SetIntelligence(100);
    classStar* free = PlaceStar(1, 20, 20);
    // With the corner star owned, the star in slot 1 is the only free one, so the league's home is
    // known beforehand.
    corner_->SetOwner(1);
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 15, Always(0)), 1);
    const classCivilization* league = galaxy()->FindCivilization(9);
    ASSERT_NE(league, nullptr);
    EXPECT_STREQ(league->QueryName(), "NewCiv_11");
    EXPECT_EQ(league->QueryClass(), 2);
    EXPECT_EQ(league->QueryIntelligence(), 40);
    EXPECT_EQ(league->QueryTreasury(), 5000);
    EXPECT_EQ(league->QueryBaseAbility(12), 200);
    EXPECT_EQ(free->QueryOwner(), 9);
    EXPECT_EQ(free->QueryInfluenceBase(), 25);
    EXPECT_EQ(QueryEventMessages().Drain().at(0).text, "Event_League_1");

    // Once it stands, the first unhappy populated star from slot 5 on joins it.
    classStar* unhappy = PlaceStar(5, 30, 30);
    classColony* colony = FoundColony(*galaxy(), unhappy->QueryPlanet(0), 0, 100);
    ASSERT_NE(colony, nullptr);
    // Low enough to count as unhappy; the colony gives the star the population it needs.
    colony->SetApproval(10);
    unhappy->SetOwner(0);
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 15, Always(0)), 1);
    EXPECT_EQ(unhappy->QueryOwner(), 9);
    EXPECT_EQ(QueryEventMessages().Drain().at(0).text, "Event_League_3");

    // A revolution's state (class 1) in the slot becomes the league.
    galaxy()->FindCivilization(9)->SetClass(1);
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 15, Always(0)), 1);
    EXPECT_EQ(league->QueryClass(), 2);
    EXPECT_EQ(QueryEventMessages().Drain().at(0).text, "Event_League_4");
}

TEST_F(EventShipTest, ANewMinorRaceSettlesAFreeStarOrStopsWithoutOne) {
    corner_->SetOwner(1);
    // Even with nowhere to settle the row returns 1, so the result alone doesn't tell whether a
    // race appeared; the empty message queue does.
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 16, Always(0)), 1); // no free star: nothing is shown
    EXPECT_TRUE(QueryEventMessages().Drain().empty());
    classStar* free = PlaceStar(1, 20, 20);
    // The chance 1 in 468, slot 20 + 3, intelligence 7 % 30 + 1 and alignment 7 % 100 + 1.
    int32_t draws = 0;
    // The first draw wins the chance, the second picks the slot, and all later ones are 7: 7 % 30
    // + 1 and 7 % 100 + 1 both give 8.
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 16, [&] { return ++draws == 1 ? 0 : (draws == 2 ? 3 : 7); }), 1);
    const classCivilization* race = galaxy()->FindCivilization(23);
    ASSERT_NE(race, nullptr);
    EXPECT_STREQ(race->QueryName(), "NewCiv_4");
    EXPECT_EQ(race->QueryClass(), 3);
    EXPECT_EQ(race->QueryIntelligence(), 8);
    EXPECT_EQ(race->QueryAlignment(), 8);
    EXPECT_EQ(race->QueryBaseAbility(8), 200);
    EXPECT_EQ(free->QueryOwner(), 23);
    EXPECT_EQ(free->QueryInfluenceBase(), 15);
    EXPECT_EQ(QueryEventMessages().Drain().at(0).text, "EVENT_NewCivilization");
}

TEST_F(EventShipTest, TheTerroristsRiseStrikeLoosenSharksAndFall) {
    galaxy()->FindCivilization(1)->SetIntelligence(100);
    classStar* target = PlaceStar(1, 20, 20);
    ASSERT_NE(FoundColony(*galaxy(), target->QueryPlanet(0), 0, 100), nullptr);
    // Owned by the player, so the corner star is the only free one left for the terrorists to
    // take.
    target->SetOwner(0);
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 18, Always(0)), 1);
    EXPECT_EQ(galaxy()->QueryGameSetting(kEventTerrorists), 1);
    const classCivilization* terrorists = galaxy()->FindCivilization(12);
    ASSERT_NE(terrorists, nullptr);
    EXPECT_STREQ(terrorists->QueryName(), "1Terrorist");
    EXPECT_EQ(corner_->QueryOwner(), 12);
    EXPECT_EQ(QueryEventMessages().Drain().at(0).text, "EVENT_Quessa_1");

    EXPECT_EQ(RunRandomEventRow(*galaxy(), 18, Always(0)), 1); // the player's planet is struck
    // The strike lowers the planet's quality to 10, and the player is at war with civilization 12
    // from then on.
    EXPECT_EQ(target->QueryPlanet(0)->QueryQuality(), 10u);
    EXPECT_EQ(galaxy()->QueryGameSetting(kEventTerrorists), 2);
    EXPECT_EQ(galaxy()->FindCivilization(0)->QueryRelation(12), 1);
    EXPECT_EQ(QueryEventMessages().Drain().at(0).text, "EVENT_Quessa_2");

    EXPECT_EQ(RunRandomEventRow(*galaxy(), 18, Always(0)), 1);
    // The sharks belong to the monsters, index 17, not to the terrorists who let them loose.
    EXPECT_EQ(CountShips(17), 3);
    EXPECT_EQ(QueryEventMessages().Drain().at(0).text, "EVENT_Quessa_3");

    galaxy()->FindCivilization(12)->SetEliminated(1);
    // Returns 0 although it reports the end and clears the setting, unlike row 19, which returns 1
    // when the leader falls. Look at the message here, not at the result.
    EXPECT_EQ(RunRandomEventRow(*galaxy(), 18, Always(0)), 0);
    EXPECT_EQ(galaxy()->QueryGameSetting(kEventTerrorists), 0);
    EXPECT_EQ(QueryEventMessages().Drain().at(0).text, "EVENT_Quessa_Dead");
}

} // namespace
