/*
 * Checks a ship's combat numbers and its destruction against values worked out by hand. A fixture
 * builds a small map with ships, stars and one civilization's trade route, and hooks the ship code
 * up to that map. The strength tests set abilities, level and hit points and then read attack,
 * defence and experience thresholds. The destruction tests call Destroy or cancel a route, then
 * look at what is left on the ship, its star, its hunters, the route and the player's message
 * queue.
 */
#include <gtest/gtest.h>

#include "game/empire/event_message_capture.h"
#include "game/empire/event_message.h"
#include "game/empire/trade_route.h"
#include "game/map/galaxy_map.h"
#include "game/map/ship_test_fixture.h"
#include "game/map/starship_star_links.h"

namespace {

class StarshipCombatTest : public map_test::ShipFixture {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture_;
protected:
    // The queue outlives a single test, so leftovers are drained here; otherwise the checks that
    // expect no message could count one from an earlier test.
    StarshipCombatTest() {
        links_.SetGameMap(&map_);
        SetStarShipLinks(&links_);
        EventMessage drop;
        while (QueryEventMessages().PopFront(&drop)) {
        }
    }
    // The order matters: the map is refilled while the links and the special ship types still
    // exist, because a ship keeps a pointer to its type. The links pointer is cleared because
    // links_ dies with the fixture.
    ~StarshipCombatTest() override {
        map_.FillMap(nullptr, 0);
        SetStarShipLinks(nullptr);
        delete specialTypes_;
        classShipType::ResetSpecialIDs();
    }
    // The type has no abilities, so Destroy skips the step that detaches a kShipTrade freighter,
    // and the route keeps its ship through every knock-off. The type joins the fixture's own list,
    // which the destructor frees.
    classShipType* TradeShipType() {
        classShipType* trade = classShipType::AddToList("Decoration", &specialTypes_, nullptr);
        trade->hitPoints = 5;
        trade->speed = 2;
        trade->abilities = 0;
        return trade;
    }

    StarshipStarLinks links_;
    classShipType* specialTypes_ = nullptr;
};

// One row of input and the attack and defence expected from it. An ability of -1 cancels the fixed
// 1 in the percentage, leaving the type's plain values; raceBonus counts in steps of 10%.
struct StrengthCase {
    const char* what;
    uint32_t abilities;
    int32_t attackAbility, defenseAbility, raceBonus, level, hitPoints;
    bool inOrbit;
    int32_t attack, defense;
};

// Results are cut to whole numbers. Orbit gives 10 + 5 + 1 = 16. In the level 4 row the ability of
// -5 cancels the level's 4 and the fixed 1, so only half the level, 2, shows. Without kShipAttack
// the percentage and orbit are ignored for attack, yet defence still uses them: -1 + 30 + 6 + 1 =
// 36%, so 6 becomes 8, plus 3 is 11.
TEST_F(StarshipCombatTest, AttackAndDefenceFollowBonusesExperienceAndOrbit) {
    // Type attack 10, defence 6.
    const StrengthCase cases[] = {
        {"no bonuses", kShipAttack, -1, -1, 0, 0, 20, false, 10, 6},
        {"orbit raises 10 to 16", kShipAttack, -1, -1, 0, 0, 20, true, 16, 6},
        {"owner bonus of 50%", kShipAttack, 49, 49, 0, 0, 20, false, 15, 9},
        {"race bonus of 10% per step", kShipAttack, -1, -1, 2, 0, 20, false, 12, 7},
        {"level 4 adds 4% and 2", kShipAttack, -5, -5, 0, 4, 20, false, 12, 8},
        {"huge penalty stops at -99", kShipAttack, -500, -500, 0, 0, 20, false, 0, 0},
        {"no attack ability keeps the type's", 0, 99, -1, 3, 6, 20, true, 10, 11},
        {"negative hit points: no attack", kShipAttack, -1, -1, 0, 0, -1, false, 0, 6},
    };
    for (const StrengthCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetAbility(classStarship::kAbilityAttack, c.attackAbility);
        SetAbility(classStarship::kAbilityDefense, c.defenseAbility);
        SetRaceShipTraits(3, RaceShipTraits{0, 0, c.raceBonus});
        classStarship* ship = ShipAt(2, 2);
        ship->SetAbilities(c.abilities);
        ship->SetExperienceLevel(c.level);
        ship->SetHitPoints(c.hitPoints);
        classStar* star = c.inOrbit ? StarAt(2, 2, 3) : nullptr;
        ship->SetOrbitStar(star, 0);
        EXPECT_EQ(ship->QueryAttack(), c.attack);
        EXPECT_EQ(ship->QueryDefense(), c.defense);
        ship->SetOrbitStar(nullptr, 0);
    }
}

// The law's 3 is added to the type's 10 only while the law is in force and the owner is a member.
// Having no kShipAttack, the ship returns that sum without any percentage.
TEST_F(StarshipCombatTest, TheArmedTroopsLawArmsOnlyMembersTroopShips) {
    classStarship* ship = ShipAt(2, 2);
    ship->SetAbilities(kShipTroops);
    UPResolution* law = galaxy_->QueryLaw(classStarship::kLawArmedTroops);
    law->parameter = 3;
    civ_->SetUPMember(1);
    EXPECT_EQ(ship->QueryAttack(), 10);
    law->inForce = 1;
    EXPECT_EQ(ship->QueryAttack(), 13);
    civ_->SetUPMember(0);
    EXPECT_EQ(ship->QueryAttack(), 10);
    law->inForce = 0;
}

TEST_F(StarshipCombatTest, ExperienceThresholdsAndOneLevelPerGain) {
    type_->attack = 6;
    type_->defense = 4;
    SetAbility(classStarship::kAbilityDefense, -1);
    classStarship* ship = ShipAt(2, 2);
    ship->SetAbilities(0);
    ASSERT_EQ(ship->QueryAttack() + ship->QueryDefense(), 10);
    // Levels below 1 count as 1, so the exponent is 1 and the threshold equals the strength of 10.
    // For level 2 the exponent is 2 to the power 0.3, about 1.23, which gives 17.
    EXPECT_EQ(ship->QueryExperienceThreshold(0), 10);
    EXPECT_EQ(ship->QueryExperienceThreshold(1), 10);
    EXPECT_EQ(ship->QueryExperienceThreshold(2), 17);

    ship->AddExperience(10); // must exceed the threshold, not reach it
    EXPECT_EQ(ship->QueryExperienceLevel(), 0);
    ship->AddExperience(1);
    EXPECT_EQ(ship->QueryExperienceLevel(), 1);
    ship->AddExperience(1000); // far past level 3, yet one step
    EXPECT_EQ(ship->QueryExperiencePoints(), 1011);
    EXPECT_EQ(ship->QueryExperienceLevel(), 2);
}

// Owners 35 and 36 sit on either side of the upper limit, and 0 hit points already counts as dead.
TEST_F(StarshipCombatTest, IsDeadForNoHitPointsOrAnOwnerOutsideTheSlots) {
    const struct {
        int32_t owner, hitPoints, dead;
    } cases[] = {{3, 5, 0}, {3, 0, 1}, {3, -1, 1}, {35, 5, 0}, {36, 5, 1}, {37, 5, 1}, {-1, 5, 1}};
    classStarship* ship = ShipAt(2, 2);
    for (const auto& c : cases) {
        ship->SetOwner(c.owner);
        ship->SetHitPoints(c.hitPoints);
        EXPECT_EQ(ship->IsDead(), c.dead) << "owner " << c.owner << " hit points " << c.hitPoints;
    }
    ship->SetOwner(3);
}

TEST_F(StarshipCombatTest, TradeAssistIsAtLeastOneForAnyTrade) {
    classStarship* ship = ShipAt(2, 2);
    // With no starbase to help, the share is 5 * 0 / 100 = 0, which is raised to 1; an amount of 0
    // stays 0.
    EXPECT_EQ(ship->QueryTradeAssist(5), 1);
    EXPECT_EQ(ship->QueryTradeAssist(0), 0);
    EXPECT_EQ(ship->QueryRepairAssist(), 0);
    EXPECT_EQ(ship->QuerySlowEnemiesPenalty(), 0);
}

TEST_F(StarshipCombatTest, DestroyingAShipInOrbitOnceUndoesItsPresence) {
    classStar* star = StarAt(4, 4, 3);
    classStarship* ship = ShipAt(4, 4);
    star->EnterOrbit(ship);
    ASSERT_TRUE(ship->IsInOrbit());
    ship->SetMovesLeft(3);
    galaxy_->SetDate(2180, 3);
    ship->Destroy(0);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_EQ(ship->QueryHitPoints(), -1);
    EXPECT_EQ(ship->QueryMovesLeft(), 0);
    EXPECT_EQ(ship->QueryMonthDestroyed(), galaxy_->QueryElapsedMonths());
    EXPECT_FALSE(ship->IsInOrbit());
    EXPECT_EQ(star->QueryOrbitingShip(ship->QueryOrbitSlot()), nullptr);
    EXPECT_FALSE(ship->IsActive());

    // The later date would give a different month if the second call got past the destroyed_
    // check.
    galaxy_->SetDate(2181, 1);
    ship->Destroy(1); // the second time changes nothing
    EXPECT_EQ(ship->QueryMonthDestroyed(), (2180 - 2178) * 12 + 2);
}

// The ships hunting a ship forget it when it is destroyed and keep on to where they were heading:
// a save keeps no wreck, so a loaded game has them so, and both must play alike.
TEST_F(StarshipCombatTest, TheHuntersOfADestroyedShipForgetItButKeepTheirCourse) {
    classStarship* prey = ShipAt(6, 6, 4);
    classStarship* hunter = ShipAt(2, 2);
    classStarship* other = ShipAt(3, 3);
    // The path is plotted separately from the target, so clearing the target leaves it alone.
    hunter->PlotPathTo(6, 6);
    hunter->SetTargetShip(prey);
    other->SetTargetShip(hunter);
    ASSERT_TRUE(hunter->HasDestination());
    prey->Destroy(1);
    EXPECT_EQ(hunter->QueryTargetShip(), nullptr);
    EXPECT_TRUE(hunter->HasDestination());
    EXPECT_EQ(other->QueryTargetShip(), hunter) << "another target stays";
}

TEST_F(StarshipCombatTest, ATradeShipIsKnockedOffThriceThenItsRouteIsLost) {
    classStar* home = StarAt(1, 1, 0);
    classStar* partner = StarAt(10, 10, 5);
    classStarship* ship = ShipAt(1, 1, 3, TradeShipType());
    classTradeRoute* route = civ_->QueryTradeRoute(0);
    ASSERT_NE(route, nullptr);
    route->Start(ship, home);
    route->SetPartnerStar(partner);
    route->SetCurrentEnd(partner);
    ship->SetTradeRoute(0);

    // The last value, 6, is the highest counter that still allows a knock-off; 7 is refused.
    for (int32_t counter : {0, 3, 6}) {
        ship->SetResetCounter(counter);
        // Each knock-off leaves the ship inactive, so it is switched on again or the check below
        // would prove nothing.
        ship->OVObject::SetActive(1);
        ship->Destroy(1);
        EXPECT_FALSE(ship->IsDestroyed());
        EXPECT_FALSE(ship->IsActive());
        EXPECT_EQ(ship->QueryResetCounter(), counter + 1);
        EXPECT_EQ(route->QueryFreighter(), ship);
    }
    // The end flips from partner to home, to partner and to home again.
    EXPECT_EQ(route->QueryCurrentEnd(), home); // advanced three times
    EXPECT_EQ(QueryEventMessages().QueryCount(), 0u);

    ship->SetResetCounter(7);
    ship->Destroy(1);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_EQ(route->QueryHomeStar(), nullptr); // cancelled
    EXPECT_EQ(route->QueryFreighter(), nullptr);
    EventMessage message;
    // The ship's owner is not the player; the message comes because the player owns the home star.
    ASSERT_TRUE(QueryEventMessages().PopFront(&message));
    EXPECT_EQ(message.picture, "Gfx\\conquered.pcx");
    EXPECT_EQ(message.text, "RouteDestroyed");
    EXPECT_EQ(message.x, 1);
    EXPECT_EQ(message.y, 1);
}

// This ship has kShipTrade but an ordinary type, so it is destroyed at once. With no partner star
// the route is cancelled without a message, after its freighter was cleared.
TEST_F(StarshipCombatTest, AFreighterLostBeforeItsRouteOpensCancelsTheRoute) {
    classStar* home = StarAt(1, 1, 3);
    classStarship* ship = ShipAt(1, 1);
    ship->SetAbilities(kShipTrade);
    classTradeRoute* route = civ_->QueryTradeRoute(0);
    route->Start(ship, home);
    ship->SetTradeRoute(0);
    ship->Destroy(1);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_EQ(route->QueryFreighter(), nullptr);
    EXPECT_EQ(route->QueryHomeStar(), nullptr);
    EXPECT_EQ(QueryEventMessages().QueryCount(), 0u);
}

} // namespace

namespace {

TEST_F(StarshipCombatTest, ACancelledRouteDestroysItsTradeShipForGood) {
    classStar* home = StarAt(1, 1, 3);
    classStarship* ship = ShipAt(1, 1, 3, TradeShipType());
    classTradeRoute* route = civ_->QueryTradeRoute(0);
    route->Start(ship, home);
    route->SetPartnerStar(StarAt(10, 10, 5));
    ship->SetTradeRoute(0);
    // The links are set just for the Cancel call and cleared afterwards, so no later test finds
    // them.
    classGalaxy::SetMapLinks(&QueryGalaxyMap());
    route->Cancel();
    classGalaxy::SetMapLinks(nullptr);
    EXPECT_TRUE(ship->IsDestroyed()); // not knocked off the map, although its counter was 0
    EXPECT_EQ(route->QueryHomeStar(), nullptr);
}

} // namespace
