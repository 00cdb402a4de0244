// The computer players' single-ship target finders and a few of the orders built on them, and the
// border watch that counts the player's ships in an empire's sectors, on the program's galaxy map:
// ships of a computer player (1), of another empire (2) and of the player (0), with scripted draws
// where the steps draw.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/string_utils.h"
#include "game/ai/ai_rules_harness.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/galaxy_queries.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

using ai_rules_harness::ScriptedDraws;

namespace {

constexpr int32_t kSelf = 1, kOther = 2;

class FinderWorld : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir_.Path());
        InstallGalaxyMap();
        ASSERT_EQ(galaxy_->SetGalaxySize(4), 0);
        map_ = QueryGalaxyMap().QueryGameMap();
        ASSERT_NE(map_, nullptr);
        RegisterComputerPlayers();
        galaxy_->CreatePlainCivilization("Player", 0, "");
        warship_ = Type("Warship", 5, 0, 100);
        troops_ = Type("Transport", 0, kShipTroops, 20);
        freighter_ = Type("Freighter", 0, kShipTrade, 20);
        constructor_ = Type("Constructor", 0, kShipStarbase, 20);
    }
    void TearDown() override {
        QueryGalaxyMap().ClearMap();
        classGalaxy::SetMapLinks(nullptr);
        classGalaxy::SetComputerPlayerFactory(nullptr);
        platform::GameFiles().SetRoot(old_);
    }

    // The computer player of a race code and the other empire, at war or not.
    AIP1* Players(int32_t raceCode, bool war) {
        auto* civ = static_cast<AIP1*>(galaxy_->CreateCivilization("Finder", kSelf, raceCode, ""));
        civ->SetClass(kCivMajorEmpire);
        civ->SetIntelligence(60);
        classCivilization* other = galaxy_->CreatePlainCivilization("Other", kOther, "");
        other->SetClass(kCivMajorEmpire);
        const int32_t relation = war ? kRelationWar : kRelationSelf;
        civ->SetRelation(kOther, relation);
        other->SetRelation(kSelf, relation);
        return civ;
    }
    classShipType* Type(const char* name, int32_t attack, uint32_t abilities, int32_t hits) {
        auto* type = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType(name));
        SafeStrNCpy(type->model, "Probe", sizeof type->model);
        type->attack = attack;
        type->defense = 2;
        type->hitPoints = hits;
        type->speed = 4;
        type->abilities = abilities;
        return type;
    }
    classStarship* Ship(int32_t owner, classShipType* type, int32_t x, int32_t y) {
        classStarship* ship = map_->CreateShipObject("Probe");
        ship->CreateFromType(type, owner);
        ship->PlaceAtSquare(x, y);
        map_->AddShip(ship);
        ship->UpdateSectorIndex();
        return ship;
    }
    classStar* Star(int32_t slot, int32_t owner, int32_t x, int32_t y) {
        classStar* star = map_->CreateStar(nullptr, 1);
        star->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0);
        star->SetStarPosition(x * 64 + 31, y * 64 + 31);
        map_->AddStar(star);
        galaxy_->SetStar(slot, star);
        star->SetOwner(owner);
        return star;
    }

    testing_support::TestGalaxy galaxy_;
    testing_support::TempDir dir_;
    std::filesystem::path old_;
    OVTileMap* map_ = nullptr;
    classShipType* warship_ = nullptr;
    classShipType* troops_ = nullptr;
    classShipType* freighter_ = nullptr;
    classShipType* constructor_ = nullptr;
};

TEST_F(FinderWorld, EscortsGoWithOwnTroopShipsThatFewGuard) {
    AIP1* civ = Players(1, true);
    classStarship* escort = Ship(kSelf, warship_, 5, 5);
    classStarship* transport = Ship(kSelf, troops_, 7, 6);
    ASSERT_EQ(civ->FindShipToEscort(escort), 1);
    EXPECT_EQ(escort->QueryTargetShip(), transport);
    EXPECT_EQ(transport->QueryPursuers(kSelf), 1);
    // Five escorts are enough: the next ship finds none and turns patrol.
    for (int32_t i = 0; i < 4; ++i)
        transport->AddPursuer(kSelf);
    classStarship* late = Ship(kSelf, warship_, 4, 4);
    late->SetAIMission(13);
    EXPECT_EQ(civ->FindShipToEscort(late), 0);
    EXPECT_EQ(late->QueryTargetShip(), nullptr);
    EXPECT_EQ(late->QueryAIMission(), 12);
}

TEST_F(FinderWorld, ForeignTroopShipsAreShadowedOrFollowed) {
    AIP1* civ = Players(1, false);
    classStarship* guard = Ship(kSelf, warship_, 5, 5);
    classStarship* transport = Ship(kOther, troops_, 2, 5);
    // Too near the edge: given up, with the target cleared.
    guard->SetTargetShip(transport);
    EXPECT_EQ(civ->FindForeignTroopShip(guard), 0);
    EXPECT_EQ(guard->QueryTargetShip(), nullptr);
    // At peace it is shadowed one or two squares short on each axis.
    transport->PlaceAtSquare(8, 6);
    transport->UpdateSectorIndex();
    {
        ScriptedDraws draws({1, 0});
        ASSERT_EQ(civ->FindForeignTroopShip(guard), 1);
    }
    EXPECT_EQ(guard->QueryGoalX(), 6);
    EXPECT_EQ(guard->QueryGoalY(), 5);
    EXPECT_EQ(guard->QueryTargetShip(), nullptr);
    // At war it is followed onto its square.
    civ->SetRelation(kOther, kRelationWar);
    ASSERT_EQ(civ->FindForeignTroopShip(guard), 1);
    EXPECT_EQ(guard->QueryGoalX(), 8);
    EXPECT_EQ(guard->QueryGoalY(), 6);
    EXPECT_EQ(guard->QueryTargetShip(), transport);
}

TEST_F(FinderWorld, WithoutForeignTroopShipsAPatrolTurnsEscort) {
    AIP1* civ = Players(1, true);
    classStarship* guard = Ship(kSelf, warship_, 5, 5);
    Ship(kOther, warship_, 6, 6);
    guard->SetAIMission(12);
    EXPECT_EQ(civ->FindForeignTroopShip(guard), 0);
    EXPECT_EQ(guard->QueryAIMission(), 13);
}

TEST_F(FinderWorld, TheTradeLawProtectsFreighters) {
    AIP1* civ = Players(1, true);
    classStarship* hunter = Ship(kSelf, warship_, 5, 5);
    classStarship* freighter = Ship(kOther, freighter_, 6, 5);
    classStarship* warship = Ship(kOther, warship_, 9, 9);
    {
        // The first enemy of the sector that beats no target is taken.
        ScriptedDraws draws({0});
        ASSERT_EQ(civ->FindAttackTarget(hunter), 1);
        EXPECT_EQ(hunter->QueryTargetShip(), freighter);
        EXPECT_EQ(freighter->QueryPursuers(kSelf), 1);
    }
    hunter->CancelDestination();
    galaxy_->QueryLaw(7)->inForce = 1;
    ScriptedDraws draws({0});
    ASSERT_EQ(civ->FindAttackTarget(hunter), 1);
    EXPECT_EQ(hunter->QueryTargetShip(), warship);
    EXPECT_EQ(draws.Taken(), 1u);
}

TEST_F(FinderWorld, AClassFourHunterSwitchesOnlyToANearerTarget) {
    AIP1* civ = Players(1, true);
    classStarship* hunter = Ship(kSelf, warship_, 5, 5);
    classStarship* far = Ship(kOther, warship_, 11, 11);
    classStarship* near = Ship(kOther, warship_, 6, 6);
    hunter->SetTargetShip(far);
    // Intelligence below 50 keeps a valid target without looking.
    civ->SetIntelligence(45);
    EXPECT_EQ(civ->FindAttackTarget(hunter), 0);
    EXPECT_EQ(hunter->QueryTargetShip(), far);
    // A clever major empire looks: the far ship is listed first but is not nearer than itself
    // (6 + 0 is not below 6); the near one is (1 + 0).
    civ->SetIntelligence(60);
    ScriptedDraws draws({0, 0});
    EXPECT_EQ(civ->FindAttackTarget(hunter), 1);
    EXPECT_EQ(hunter->QueryTargetShip(), near);
}

TEST_F(FinderWorld, ASettlerKeepsItsCourseToAnUnownedStar) {
    AIP1* civ = Players(1, true);
    classStar* star = Star(0, -1, 20, 20);
    auto* planet = new classPlanet();
    planet->SetIndex(0);
    planet->SetStarIndex(0);
    planet->SetQuality(20);
    planet->SetColonized(1);
    galaxy_->SetPlanet(0, planet);
    classStarship* settler = Ship(kSelf, warship_, 5, 5);
    settler->SetTargetStar(star);
    settler->SetTargetPlanet(planet);
    EXPECT_EQ(civ->FindColonizeTarget(settler), 0);
    EXPECT_EQ(settler->QueryTargetStar(), star);
    EXPECT_EQ(settler->QueryTargetPlanet(), planet);
}

TEST_F(FinderWorld, AStarbaseSiteDrawnPastTheEdgeStaysOnTheMap) {
    AIP1* civ = Players(1, true);
    // In the last sector of a 4-sector galaxy, so the site's sector holds an own object.
    classStarship* builder = Ship(kSelf, constructor_, 40, 40);
    builder->SetStarbaseRole(1);
    // No free resources and no destination: the upgrade draw 0, then 47 + 11 on each axis.
    ScriptedDraws draws({0, 47, 11, 47, 11});
    ASSERT_EQ(civ->FindStarbaseSite(builder), 1);
    EXPECT_EQ(builder->QueryGoalX(), 47);
    EXPECT_EQ(builder->QueryGoalY(), 47);
    EXPECT_EQ(draws.Taken(), 5u);
}

TEST_F(FinderWorld, AStarbaseSiteSearchEndsEvenWhereNothingQualifies) {
    AIP1* civ = Players(1, true);
    classStarship* builder = Ship(kSelf, constructor_, 40, 40);
    builder->SetStarbaseRole(1);
    // Every draw gives square (0, 0) of a sector without own objects, and the empire every
    // tenth try looks at (the player's) has no colony.
    ScriptedDraws draws(std::vector<int32_t>(20000, 0));
    EXPECT_EQ(civ->FindStarbaseSite(builder), 0);
    EXPECT_LT(draws.Taken(), 20000u);
}

TEST_F(FinderWorld, TheYearlyRetirementByRole) {
    AIP1* civ = Players(1, true);
    auto* attacker = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType("Attacker"));
    attacker->attack = 12;
    civ->SetBestDesign(2, attacker->QueryID());
    civ->SetShipPlan(kShipPlanTargetPlanets, 0);
    galaxy_->SetTradeRouteAllowance(0);
    classStarship* settler = Ship(kSelf, troops_, 5, 5);
    settler->SetAIRole(7);
    classStarship* hauler = Ship(kSelf, freighter_, 6, 5);
    hauler->SetAIRole(8);
    classStarship* old = Ship(kSelf, warship_, 7, 5);
    old->SetAIRole(0);
    classStarship* defender = Ship(kSelf, warship_, 8, 5);
    defender->SetAIRole(1);
    // The settler draws 2 of 50, the old warship (attack 5 below 12 / 2) 1 of 5.
    ScriptedDraws draws({2, 1});
    civ->RetireObsoleteShips();
    EXPECT_TRUE(settler->IsDestroyed());
    // No routes and none allowed: equal counts keep the freighter.
    EXPECT_FALSE(hauler->IsDestroyed());
    EXPECT_TRUE(old->IsDestroyed());
    EXPECT_FALSE(defender->IsDestroyed());
    EXPECT_EQ(draws.Taken(), 2u);
}

TEST_F(FinderWorld, AMinorRaceIgnoresEnemiesFarFromItsTerritory) {
    auto* civ = static_cast<AIP1*>(galaxy_->CreateCivilization("Minor", kSelf, 5, ""));
    civ->SetClass(kCivMinorRace);
    classCivilization* other = galaxy_->CreatePlainCivilization("Other", kOther, "");
    civ->SetRelation(kOther, kRelationWar);
    other->SetRelation(kSelf, kRelationWar);
    Star(0, kSelf, 5, 5);
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y)
            CalcRangeDistance(*galaxy_, kSelf, x, y, nullptr);
    classStarship* guard = Ship(kSelf, warship_, 6, 6);
    // Three sectors away: ignored.
    Ship(kOther, warship_, 40, 40);
    EXPECT_EQ(civ->FindAttackTarget(guard), 0);
    // One sector away: taken, though the ship keeps its course.
    classStarship* near = Ship(kOther, warship_, 14, 14);
    EXPECT_EQ(civ->FindAttackTarget(guard), 1);
    EXPECT_EQ(guard->QueryTargetShip(), near);
    EXPECT_EQ(near->QueryPursuers(kSelf), 1);
}

// A Quorin hunter at 49 % of its hit points, with an enemy in its sector.
class HurtHunter : public FinderWorld {
protected:
    classStarship* Hunt(int32_t intelligence) {
        AIP1* civ = Players(8, true);
        civ->SetIntelligence(intelligence);
        civ->SetEnemyStrength(10);
        classStarship* hunter = Ship(kSelf, warship_, 5, 5);
        hunter->SetAIMission(3);
        hunter->SetHitPoints(49);
        Ship(kOther, warship_, 6, 6);
        ScriptedDraws draws({0});
        civ->OrderShips();
        return hunter;
    }
};

TEST_F(HurtHunter, WithIntelligence50ItHunts) {
    EXPECT_NE(Hunt(50)->QueryTargetShip(), nullptr);
}

// With no colony to go home to it simply stays.
TEST_F(HurtHunter, WithIntelligence51ItGoesHome) {
    EXPECT_EQ(Hunt(51)->QueryTargetShip(), nullptr);
}

TEST_F(FinderWorld, TheMonthsOrdersGiveHuntersTheirTargetsThroughTheRealRegistration) {
    AIP1* civ = Players(10, true);
    civ->SetEnemyStrength(10);
    classStarship* hunter = Ship(kSelf, warship_, 5, 5);
    hunter->SetAIControlled(1);
    hunter->SetAIRole(2);
    classStarship* enemy = Ship(kOther, warship_, 6, 6);
    ScriptedDraws draws({0});
    civ->DirectShips();
    EXPECT_EQ(hunter->QueryAIMission(), 3);
    EXPECT_EQ(hunter->QueryTargetShip(), enemy);
}

// The month's counters are cleared; the production plan counts the chases already under way
// again, so a troop ship guarded by five escorts takes no sixth.
TEST_F(FinderWorld, TheMonthsPlanCountsTheEscortsAlreadyUnderWay) {
    AIP1* civ = Players(1, true);
    classStarship* transport = Ship(kSelf, troops_, 7, 6);
    for (int32_t i = 0; i < 5; ++i)
        Ship(kSelf, warship_, 5, 5)->SetTargetShip(transport);
    ASSERT_EQ(transport->QueryPursuers(kSelf), 0);
    {
        ScriptedDraws draws({});
        civ->PlanProduction();
    }
    EXPECT_EQ(transport->QueryPursuers(kSelf), 5);
    classStarship* late = Ship(kSelf, warship_, 4, 4);
    EXPECT_EQ(civ->FindShipToEscort(late), 0);
    EXPECT_EQ(late->QueryTargetShip(), nullptr);
}

// At the end of a turn every computer player is also asked about itself: the step runs and takes
// its draws like for a friendly empire, but a "handover" to itself leaves its ships as they were.
TEST_F(FinderWorld, TheMilitaryStepWithItselfAsFriendDrawsButHandsNothingOver) {
    AIP1* civ = Players(1, true);
    galaxy_->FindCivilization(kOther)->SetMilitaryStrength(50);
    civ->SetMilitaryStrength(50);
    classStarship* guard = Ship(kSelf, warship_, 5, 5);
    classStarship* enemy = Ship(kOther, warship_, 9, 9);
    guard->SetTargetShip(enemy);
    // No declaration (the draw is not 5), then the handover draw (1).
    ScriptedDraws draws({0, 1});
    civ->RunMilitaryStep(civ);
    EXPECT_EQ(draws.Taken(), 2u);
    EXPECT_EQ(guard->QueryOwner(), kSelf);
    EXPECT_EQ(guard->QueryTargetShip(), enemy); // a change of owner would have cancelled it
    EXPECT_EQ(civ->QueryRelation(kOther), kRelationWar);
}

// The border watch counts the player's warships (attack above 5) and troop ships that sail in the
// empire's sectors: many make an incursion, few clear the count; the sixth incursion means war
// when the player is the weaker. The first draw lets the watch run (200 or more), the second
// passes over the colonies' sectors.
struct BorderCase {
    const char* what;
    int32_t warships, troopShips, incidentsBefore, playerStrength;
    int32_t incidentsAfter;
    bool war;
};

void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.what; }

class BorderWatch : public FinderWorld, public testing::WithParamInterface<BorderCase> {};

TEST_P(BorderWatch, IncursionsAreCountedAndTheSixthMeansWar) {
    const BorderCase& c = GetParam();
    classShipType* cruiser = Type("Cruiser", 8, 0, 40);
    AIP1* civ = Players(1, false);
    classCivilization* player = galaxy_->FindCivilization(0);
    civ->SetRelation(0, kRelationSelf);
    player->SetRelation(kSelf, kRelationSelf);
    civ->SetMilitaryStrength(100);
    player->SetMilitaryStrength(c.playerStrength);
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y)
            galaxy_->SetSectorOwner(x, y, kSelf);
    for (int32_t i = 0; i < c.warships; ++i)
        Ship(0, cruiser, 5 + i % 4, 5 + i / 4);
    for (int32_t i = 0; i < c.troopShips; ++i)
        Ship(0, troops_, 9, 5 + i);
    civ->SetBorderIncidents(0, c.incidentsBefore);
    ScriptedDraws draws({300, 0});
    civ->WatchPlayerBorders();
    EXPECT_EQ(civ->QueryBorderIncidents(0), c.incidentsAfter);
    EXPECT_EQ(civ->QueryRelation(0) == kRelationWar, c.war);
}

INSTANTIATE_TEST_SUITE_P(Cases, BorderWatch,
                         testing::Values(BorderCase{"eight warships, the player weaker", 8, 0, 5, 50, 1, true},
                                         BorderCase{"eight warships, the player as strong", 8, 0, 5, 95, 6, false},
                                         BorderCase{"three troop ships", 0, 3, 2, 50, 3, false},
                                         BorderCase{"two warships clear the count", 2, 0, 4, 50, 0, false},
                                         BorderCase{"one troop ship keeps it", 0, 1, 4, 50, 4, false}));

// A troop ship sent against stars aims at the nearest undefended star of an empire at war with its
// owner, and at none while the owners are at peace.
class StarAttack : public FinderWorld {
protected:
    classStarship* Attack(bool war) {
        AIP1* civ = Players(10, war);
        Star(0, kOther, 12, 12);
        near_ = Star(1, kOther, 7, 6);
        classStarship* troops = Ship(kSelf, troops_, 5, 5);
        troops->SetAIMission(1);
        ScriptedDraws draws({0});
        civ->OrderShips();
        return troops;
    }
    classStar* near_ = nullptr;
};

TEST_F(StarAttack, AtWarTheNearestEnemyStarIsTheTarget) {
    classStarship* troops = Attack(true);
    EXPECT_EQ(troops->QueryTargetStar(), near_);
    EXPECT_TRUE(troops->HasDestination());
}

TEST_F(StarAttack, AtPeaceNoStarIsAttacked) {
    classStarship* troops = Attack(false);
    EXPECT_NE(troops->QueryTargetStar(), near_);
    EXPECT_FALSE(troops->HasDestination());
}

// --- The Brelith's and the Quorin's orders ----------------------------------------------------

constexpr int32_t kBrelith = 10, kQuorin = 8;
constexpr int32_t kHunt = 3, kPatrolMission = 12, kEscortMission = 13;

// A Brelith hunter of a role, at (5, 5), hunting while the empire has enemies.
class BrelithHunt : public FinderWorld {
protected:
    classStarship* Hunter(int32_t role) {
        civ_ = Players(kBrelith, true);
        civ_->SetEnemyStrength(10);
        classStarship* hunter = Ship(kSelf, warship_, 5, 5);
        hunter->SetAIRole(role);
        hunter->SetAIMission(kHunt);
        return hunter;
    }
    // The draws it took out of a script of six.
    size_t Order() {
        ScriptedDraws draws({7, 7, 7, 7, 7, 7});
        civ_->OrderShips();
        return draws.Taken();
    }
    AIP1* civ_ = nullptr;
};

// A light warship (role 4) takes the first enemy of its sector by distance alone: no draws, and
// the trade law that shields freighters from the other finders does not hold it back.
TEST_F(BrelithHunt, ALightWarshipTakesTheFirstEnemyOfItsSectorWithoutDrawsOrTheTradeLaw) {
    galaxy_->QueryLaw(7)->inForce = 1;
    classStarship* hunter = Hunter(4);
    classStarship* freighter = Ship(kOther, freighter_, 8, 8);
    EXPECT_EQ(Order(), 0u);
    EXPECT_EQ(hunter->QueryTargetShip(), freighter);
    EXPECT_EQ(freighter->QueryPursuers(kSelf), 1);
}

// Any other role hunts with the generic finder, which spares the freighter under the law.
TEST_F(BrelithHunt, AnotherRoleHuntsWithTheGenericFinder) {
    galaxy_->QueryLaw(7)->inForce = 1;
    classStarship* hunter = Hunter(2);
    Ship(kOther, freighter_, 8, 8);
    Order();
    EXPECT_EQ(hunter->QueryTargetShip(), nullptr);
}

// A clever empire's light warship gives up a target only for one strictly nearer; a dull one
// keeps it without looking. Without enemies it does not hunt at all.
struct KeepCase {
    const char* what;
    int32_t intelligence, enemyStrength;
    bool nearer; // the target it ends with is the near ship
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.what; }

class BrelithKeep : public BrelithHunt, public testing::WithParamInterface<KeepCase> {};

TEST_P(BrelithKeep, ALightWarshipChangesOnlyToANearerTargetAndOnlyWhenClever) {
    const KeepCase& c = GetParam();
    classStarship* hunter = Hunter(4);
    civ_->SetIntelligence(c.intelligence);
    civ_->SetEnemyStrength(c.enemyStrength);
    classStarship* far = Ship(kOther, warship_, 11, 11);
    classStarship* near = Ship(kOther, warship_, 6, 6);
    hunter->SetTargetShip(far);
    EXPECT_EQ(Order(), 0u);
    EXPECT_EQ(hunter->QueryTargetShip(), c.nearer ? near : far);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrelithKeep,
                         testing::Values(KeepCase{"clever", 60, 10, true}, KeepCase{"dull", 45, 10, false},
                                         KeepCase{"without enemies", 60, 0, false}));

// With no enemy in its sector it takes the nearest in range on the whole map, by pixels alone.
TEST_F(BrelithHunt, WithNoneInItsSectorTheNearestOnTheMapIsTaken) {
    classStarship* hunter = Hunter(4);
    Ship(kOther, warship_, 40, 40);
    classStarship* near = Ship(kOther, warship_, 16, 5);
    Ship(kOther, warship_, 5, 30);
    EXPECT_EQ(Order(), 0u);
    EXPECT_EQ(hunter->QueryTargetShip(), near);
}

// An escort with no troop ship to go with turns hunter on one draw in ten (1); otherwise it is left
// on patrol, as the generic finder leaves it.
class BrelithLoneEscort : public FinderWorld, public testing::WithParamInterface<int32_t> {};

TEST_P(BrelithLoneEscort, HuntsOnOneDrawInTen) {
    const int32_t draw = GetParam();
    AIP1* civ = Players(kBrelith, true);
    classStarship* escort = Ship(kSelf, warship_, 5, 5);
    escort->SetAIMission(kEscortMission);
    ScriptedDraws draws({draw});
    civ->OrderShips();
    EXPECT_EQ(escort->QueryAIMission(), draw % 10 == 1 ? kHunt : kPatrolMission);
    EXPECT_EQ(draws.Taken(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Draws, BrelithLoneEscort, testing::Values(1, 0, 11));

TEST_F(FinderWorld, ABrelithEscortGoesWithAnOwnTroopShip) {
    AIP1* civ = Players(kBrelith, true);
    classStarship* escort = Ship(kSelf, warship_, 5, 5);
    escort->SetAIMission(kEscortMission);
    classStarship* transport = Ship(kSelf, troops_, 7, 6);
    ScriptedDraws draws({1, 1});
    civ->OrderShips();
    EXPECT_EQ(escort->QueryTargetShip(), transport);
    EXPECT_EQ(escort->QueryAIMission(), kEscortMission);
    EXPECT_EQ(draws.Taken(), 0u);
}

// A Quorin escort goes with an own troop ship, else attacks an enemy of its sector; with neither it
// turns hunter on one draw in twenty (1), or when four or more of the empire's ships already chase
// the target it holds.
struct QuorinEscortCase {
    const char* what;
    bool ownTroops, enemy;
    int32_t heldTargetChasers; // -1: it holds no target; else the chasers of its enemy target
    int32_t draw;              // the one in twenty
    bool pursuesTroops, pursuesEnemy;
    int32_t mission;
};

void PrintTo(const QuorinEscortCase& c, std::ostream* os) { *os << c.what; }

class QuorinEscort : public FinderWorld, public testing::WithParamInterface<QuorinEscortCase> {};

TEST_P(QuorinEscort, GoesWithATroopShipOrAttacksOrLeavesACrowdedTarget) {
    const QuorinEscortCase& c = GetParam();
    AIP1* civ = Players(kQuorin, true);
    classStarship* escort = Ship(kSelf, warship_, 5, 5);
    escort->SetAIMission(kEscortMission);
    classStarship* transport = c.ownTroops ? Ship(kSelf, troops_, 7, 6) : nullptr;
    classStarship* enemy = c.enemy ? Ship(kOther, warship_, 8, 8) : nullptr;
    if (c.heldTargetChasers >= 0) {
        // A dull empire keeps the enemy it holds without looking for another; the enemy sails in
        // another sector, so the attack finder finds nothing new.
        civ->SetIntelligence(45);
        classStarship* held = Ship(kOther, warship_, 30, 30);
        escort->SetTargetShip(held);
        for (int32_t i = 0; i < c.heldTargetChasers; ++i)
            held->AddPursuer(kSelf);
    }
    ScriptedDraws draws({c.draw});
    civ->OrderShips();
    const classStarship* expected = c.pursuesTroops ? transport : c.pursuesEnemy ? enemy : nullptr;
    if (expected) {
        EXPECT_EQ(escort->QueryTargetShip(), expected);
    }
    EXPECT_EQ(escort->QueryAIMission(), c.mission);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuorinEscort,
    testing::Values(QuorinEscortCase{"an own troop ship", true, true, -1, 0, true, false, kEscortMission},
                    // The escort finder found none and left it on patrol before the attack finder ran.
                    QuorinEscortCase{"an enemy in its sector", false, true, -1, 0, false, true, kPatrolMission},
                    QuorinEscortCase{"nothing, the draw of twenty at 1", false, false, -1, 1, false, false, kHunt},
                    QuorinEscortCase{"nothing, the draw of twenty at 21", false, false, -1, 21, false, false, kHunt},
                    QuorinEscortCase{"nothing, the draw missing", false, false, -1, 0, false, false, kPatrolMission},
                    QuorinEscortCase{"a target four others chase", false, false, 4, 0, false, false, kHunt},
                    QuorinEscortCase{"a target three others chase", false, false, 3, 0, false, false,
                                     kEscortMission}));

// --- Troop ships to intercept and to join -----------------------------------------------------

// A warship (attack 5, 4 moves) at (5, 5) looks for a foreign troop ship afloat in its sector
// within its moves that none of its empire's ships chases yet: at war it takes it at once; short of
// 7 it may declare war for it, on a draw below r x r + 1 under 4 and then one in five at 1.
struct InterceptCase {
    const char* what;
    int32_t relation;
    int32_t x, y;  // the troop ship's square
    int32_t chasers;
    std::vector<int32_t> draws;
    bool taken, war;
};

void PrintTo(const InterceptCase& c, std::ostream* os) { *os << c.what; }

class Intercept : public FinderWorld, public testing::WithParamInterface<InterceptCase> {};

TEST_P(Intercept, AForeignTroopShipInReachIsStopped) {
    const InterceptCase& c = GetParam();
    AIP1* civ = Players(1, false);
    civ->SetRelation(kOther, c.relation);
    galaxy_->FindCivilization(kOther)->SetRelation(kSelf, c.relation);
    classStarship* guard = Ship(kSelf, warship_, 5, 5);
    classStarship* transport = Ship(kOther, troops_, c.x, c.y);
    for (int32_t i = 0; i < c.chasers; ++i)
        transport->AddPursuer(kSelf);
    ScriptedDraws draws(c.draws);
    EXPECT_EQ(civ->FindTroopShipToIntercept(guard), c.taken ? transport : nullptr);
    EXPECT_EQ(transport->QueryPursuers(kSelf), c.chasers + (c.taken ? 1 : 0));
    EXPECT_EQ(civ->QueryRelation(kOther) == kRelationWar, c.war);
    EXPECT_EQ(galaxy_->FindCivilization(kOther)->QueryRelation(kSelf) == kRelationWar, c.war);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Intercept,
    testing::Values(InterceptCase{"at war", kRelationWar, 7, 6, 0, {}, true, true},
                    InterceptCase{"at war, four squares off", kRelationWar, 9, 9, 0, {}, true, true},
                    InterceptCase{"at war, five squares off", kRelationWar, 10, 9, 0, {}, false, true},
                    InterceptCase{"at war, already chased", kRelationWar, 7, 6, 1, {}, false, true},
                    // 5 x 5 + 1 = 26: a draw of 3 is under 4.
                    InterceptCase{"at 5, both draws fall", 5, 7, 6, 0, {3, 1}, true, true},
                    InterceptCase{"at 5, the first draw at 4", 5, 7, 6, 0, {4, 1}, false, false},
                    InterceptCase{"at 5, the draw of five missing", 5, 7, 6, 0, {3, 2}, false, false},
                    // 6 x 6 + 1 = 37: 40 wraps to 3.
                    InterceptCase{"at 6, a draw wrapping under 4", 6, 7, 6, 0, {40, 1}, true, true},
                    InterceptCase{"a friend at 7", 7, 7, 6, 0, {0, 1}, false, false}));

TEST_F(FinderWorld, AWarshipOfAttackOneInterceptsNothing) {
    AIP1* civ = Players(1, true);
    classShipType* weak = Type("Picket", 1, 0, 20);
    classStarship* guard = Ship(kSelf, weak, 5, 5);
    Ship(kOther, troops_, 7, 6);
    EXPECT_EQ(civ->FindTroopShipToIntercept(guard), nullptr);
}

// Clever Quorin hunters join the empire's troop ships, one hunter to a troop ship: the first
// becomes its escort, the second, finding it taken, hunts the enemy instead.
TEST_F(FinderWorld, QuorinHuntersJoinTroopShipsOneEach) {
    AIP1* civ = Players(kQuorin, true);
    civ->SetEnemyStrength(10);
    classStarship* first = Ship(kSelf, warship_, 5, 5);
    classStarship* second = Ship(kSelf, warship_, 5, 6);
    for (classStarship* hunter : {first, second})
        hunter->SetAIMission(kHunt);
    classStarship* transport = Ship(kSelf, troops_, 7, 6);
    classStarship* enemy = Ship(kOther, warship_, 9, 9);
    ScriptedDraws draws({0, 0, 0});
    civ->OrderShips();
    EXPECT_EQ(first->QueryTargetShip(), transport);
    EXPECT_EQ(first->QueryAIMission(), kEscortMission);
    EXPECT_EQ(second->QueryTargetShip(), enemy);
    EXPECT_EQ(second->QueryAIMission(), kHunt);
}

// --- An enemy to attack ------------------------------------------------------------------------

// An escort looks in its sector for an enemy to attack, scored by tile distance plus a draw below
// 6, troop ships at three quarters for an empire cleverer than 55. A clever empire's escort holding
// a target six squares off (the draw for it comes first) changes only to a score below 6; a dull
// one keeps it without looking.
struct AttackCase {
    const char* what;
    int32_t intelligence;
    bool troops;               // the candidate is a troop ship seven squares off, else a warship four off
    std::vector<int32_t> draws; // the held target's, then the candidate's
    bool changes;
    size_t taken;
};

void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.what; }

class ShipToAttack : public FinderWorld, public testing::WithParamInterface<AttackCase> {};

TEST_P(ShipToAttack, ANearerScoreThanTheHeldTargetWins) {
    const AttackCase& c = GetParam();
    AIP1* civ = Players(1, true);
    civ->SetIntelligence(c.intelligence);
    classStarship* escort = Ship(kSelf, warship_, 1, 1);
    classStarship* held = Ship(kOther, warship_, 7, 7);
    classStarship* candidate = c.troops ? Ship(kOther, troops_, 8, 1) : Ship(kOther, warship_, 5, 1);
    escort->SetTargetShip(held);
    ScriptedDraws draws(c.draws);
    EXPECT_EQ(civ->FindShipToAttack(escort), c.changes ? 1 : 0);
    EXPECT_EQ(escort->QueryTargetShip(), c.changes ? candidate : held);
    EXPECT_EQ(draws.Taken(), c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShipToAttack,
    testing::Values(AttackCase{"a warship scored 4 + 1", 60, false, {0, 1}, true, 2},
                    AttackCase{"a warship scored 4 + 2", 60, false, {0, 2}, false, 2},
                    AttackCase{"a troop ship scored 7 x 0.75", 60, true, {0, 0}, true, 2},
                    AttackCase{"a troop ship, intelligence 55", 55, true, {0, 0}, false, 2},
                    AttackCase{"a dull empire keeps its target", 45, false, {0, 0}, false, 0}));

// Without a target the first enemy of the sector is taken, whatever its draw; the trade law keeps
// freighters out of it, and an enemy in another sector is not looked for.
TEST_F(FinderWorld, WithoutATargetTheFirstEnemyOfTheSectorIsAttacked) {
    AIP1* civ = Players(1, true);
    galaxy_->QueryLaw(7)->inForce = 1;
    classStarship* escort = Ship(kSelf, warship_, 5, 5);
    Ship(kOther, freighter_, 6, 5);
    Ship(kOther, warship_, 20, 20);
    {
        ScriptedDraws draws({5});
        EXPECT_EQ(civ->FindShipToAttack(escort), 0);
        EXPECT_EQ(escort->QueryTargetShip(), nullptr);
    }
    classStarship* enemy = Ship(kOther, warship_, 10, 10);
    ScriptedDraws draws({5});
    EXPECT_EQ(civ->FindShipToAttack(escort), 1);
    EXPECT_EQ(escort->QueryTargetShip(), enemy);
    EXPECT_EQ(enemy->QueryPursuers(kSelf), 1);
}

// --- A star to fortify ---------------------------------------------------------------------------

// A fortifier afloat sails for the first own star (by slot) with no defence in orbit; one already
// bound for an own star keeps its course.
TEST_F(FinderWorld, AFortifierSailsForTheFirstUnguardedOwnStar) {
    AIP1* civ = Players(1, true);
    Star(0, kOther, 3, 3);
    classStar* first = Star(1, kSelf, 20, 20);
    classStar* second = Star(2, kSelf, 8, 8);
    classStarship* fortifier = Ship(kSelf, warship_, 5, 5);
    fortifier->SetAIMission(11);
    civ->FindStarToFortify(fortifier);
    EXPECT_EQ(fortifier->QueryTargetStar(), first);
    EXPECT_TRUE(fortifier->HasDestination());
    EXPECT_EQ(fortifier->QueryAIMission(), 11);
    classStarship* bound = Ship(kSelf, warship_, 6, 6);
    bound->SetTargetStar(second);
    civ->FindStarToFortify(bound);
    EXPECT_EQ(bound->QueryTargetStar(), second);
}

// With no own star to go to, a fortifier afloat turns hunter.
TEST_F(FinderWorld, AFortifierWithNoOwnStarToGoToHunts) {
    AIP1* civ = Players(1, true);
    classStar* foreign = Star(0, kOther, 3, 3);
    classStarship* fortifier = Ship(kSelf, warship_, 5, 5);
    fortifier->SetAIMission(11);
    civ->FindStarToFortify(fortifier);
    EXPECT_NE(fortifier->QueryTargetStar(), foreign);
    EXPECT_EQ(fortifier->QueryAIMission(), kHunt);
}

} // namespace
