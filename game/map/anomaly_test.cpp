/*
 * Puts anomalies of freshly made types on a small two-star galaxy and checks what a ship's arrival
 * on them changes. AnomalyAt files the anomaly on the map and in a galaxy slot, and Survey then
 * places a ship on its square and calls ArriveAtAnomaly as if a step had just ended there. The
 * tests read the outcome from the empire, the colonies, the ship, the slot and the shown texts. A
 * fixed random seed makes the draws repeatable.
 */
#include "game/map/anomaly.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/map/arrival_test_world.h"
#include "game/rules/anomaly_type.h"

namespace {

using map_test::ArrivalWorld;

// The player's star with two planets, the first colonised by 1000 millions, and anomalies one
// square east of i
class AnomalySurvey : public ArrivalWorld {
protected:
    // Planet numbers are the star's slot times 5 plus the planet's place, so the home star has
    // planets 0 and 1 and the second star 5 and 6. Only planets 0 and 5 get colonies, which leaves
    // planet 1 free for a bonus colony.
    void SetUp() override {
        ArrivalWorld::SetUp();
        home_ = Star(0, 10, 10, 0, 2, 1000);
        Star(1, 30, 30, 1, 2, 1000);
        SeedRandom(26);
    }
    // The running counter keeps type names distinct within a test, and the description repeats the
    // name, so the first type's message reads Kind0.
    classAnomalyType* AnomalyType(uint32_t effect, int32_t quantity, float power, uint32_t anomalyClass = 0) {
        char name[16];
        std::snprintf(name, sizeof name, "Kind%d", int(types_++));
        auto* type = static_cast<classAnomalyType*>(galaxy_->QueryTypes().AddAnomalyType(name));
        type->type = effect;
        type->quantity = quantity;
        type->power = power;
        type->anomalyClass = anomalyClass;
        SafeStrNCpy(type->description, name, sizeof type->description);
        SafeStrNCpy(type->image, "gfx/anomaly.pcx", sizeof type->image);
        return type;
    }
    classAnomaly* AnomalyAt(int32_t slot, int32_t x, int32_t y, classAnomalyType* type) {
        classAnomaly* anomaly = map_->CreateAnomaly("Probe");
        anomaly->SetIndex(slot);
        anomaly->SetType(type);
        anomaly->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0);
        map_->IndexAnomaly(anomaly);
        EXPECT_EQ(galaxy_->SetAnomaly(slot, anomaly), 0);
        return anomaly;
    }
    // A ship of `owner` ends its step on the anomaly.
    int Survey(classAnomaly* anomaly, int32_t owner, const char* type = "Surveyor") {
        ship_ = Ship(type, owner, anomaly->QueryTileX(), anomaly->QueryTileY());
        ship_->SetProbeMode(classStarship::kProbeAnimationEnd);
        return ship_->ArriveAtAnomaly(anomaly);
    }
    classColony* Colony(int32_t planet) const { return galaxy_->QueryPlanet(planet)->QueryColony(); }

    classStar* home_ = nullptr;
    classStarship* ship_ = nullptr;
    int32_t types_ = 0;
};

TEST_F(AnomalySurvey, EachEffectGivesWhatItsTypeSays) {
    struct Case {
        const char* what;
        uint32_t effect;
        int32_t quantity;
        float power;
        uint32_t anomalyClass;
        int32_t owner;
        std::function<void()> check;
    };
    // Quantity scales the population: 0 leaves nothing of 1000, while 1 with power 50 makes 1500.
    // The out-of-range ability has an empty check, so that case rests on the loop's own
    // expectations that the survey ends and the anomaly is retired.
    const Case cases[] = {
        {"money", kAnomalyMoney, 250, 100, 0, 0, [this] { EXPECT_EQ(player_->QueryTreasury(), 250); }},
        {"population wiped out, whatever the class", kAnomalyPopulation, 0, 100, 3, 0,
         [this] { EXPECT_EQ(Colony(0)->QueryPopulation(), 0u); }},
        {"population times 1.5", kAnomalyPopulation, 1, 50, 0, 0,
         [this] { EXPECT_EQ(Colony(0)->QueryPopulation(), 1500u); }},
        {"a colony beside ours", kAnomalyColony, 100, 100, 0, 0,
         [this] {
             // A failed ASSERT leaves just this lambda, so the loop still does its clean-up.
             ASSERT_NE(Colony(1), nullptr);
             EXPECT_EQ(Colony(1)->QueryOwner(), 0);
             EXPECT_EQ(Colony(1)->QueryPopulation(), 1000u);
         }},
        {"more hit points", kAnomalyShipBonus, 100, 7.9f, 1, 0,
         [this] {
             // The fraction of 7.9 is dropped, so the type's 20 hit points become 27.
             EXPECT_EQ(ship_->QueryBonusHitPoints(), 7);
             EXPECT_EQ(ship_->QueryHitPoints(), 27);
         }},
        // Fitted to a surveyor, which has no weapons of its own, the cache is its attack.
        {"attack bonus", kAnomalyShipBonus, 100, 12, 2, 0,
         [this] {
             EXPECT_EQ(ship_->QueryAttackBonus(), 12);
             EXPECT_GE(ship_->QueryAttack(), 12);
         }},
        {"experience", kAnomalyShipBonus, 100, 30, 4, 0, [this] { EXPECT_EQ(ship_->QueryExperiencePoints(), 30); }},
        {"relocation of a computer ship", kAnomalyRelocation, 100, 100, 0, 1,
         [this] {
             EXPECT_EQ(ship_->QueryRelocated(), 1);
             // The anomaly's square (11, 10) packs to 1110; another sum means the ship has left
             // it.
             EXPECT_NE(ship_->QueryTileX() * 100 + ship_->QueryTileY(), 11 * 100 + 10);
         }},
        {"planet quality", kAnomalyPlanetQuality, 100, 100, 0, 0,
         [this] { EXPECT_EQ(galaxy_->QueryPlanet(0)->QueryBaseQuality(), 11); }},
        {"relocated flag only", kAnomalyRelocatedFlag, 100, 100, 0, 0,
         [this] { EXPECT_EQ(ship_->QueryRelocated(), 1); }},
        {"an ability", kAnomalyAbility, 3, 2, 0, 0, [this] { EXPECT_EQ(player_->QueryBaseAbility(3), 2); }},
        {"an ability number out of range", kAnomalyAbility, 99, 2, 0, 0, [] {}},
        {"nothing", kAnomalyNothing, 100, 100, 0, 0, [this] { EXPECT_EQ(player_->QueryTreasury(), 0); }},
    };
    int32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one galaxy, so the values they compare are put back first: a population
        // left at 0 by the wipe-out could not grow to 1500 in the next case.
        player_->SetTreasury(0);
        player_->SetBaseAbility(3, 0);
        Colony(0)->SetPopulation(1000);
        galaxy_->QueryPlanet(0)->SetQuality(10);
        classAnomaly* anomaly = AnomalyAt(slot, 11, 10, AnomalyType(c.effect, c.quantity, c.power, c.anomalyClass));
        EXPECT_EQ(Survey(anomaly, c.owner), 1);
        c.check();
        // Retired: out of its galaxy slot and off the map.
        EXPECT_EQ(galaxy_->QueryAnomaly(slot), nullptr);
        EXPECT_FALSE(anomaly->IsActive());
        // Removes the bonus colony, so that planet 1 is free again for the cases that follow.
        if (Colony(1))
            DestroyColony(*galaxy_, 1);
        ++slot;
    }
    // The player saw each survey's description.
    EXPECT_TRUE(shown_.Saw("Kind0"));
}

TEST_F(AnomalySurvey, ARelocationThePlayerMayNotYetHaveIsReplacedAndNeverSearchedForEver) {
    classAnomalyType* relocation = AnomalyType(kAnomalyRelocation, 100, 100);
    classAnomaly* anomaly = AnomalyAt(0, 11, 10, relocation);
    ASSERT_TRUE(anomaly->IsTypeBarred(player_));
    // Only relocations in the table: the survey gives nothing, and ends.
    EXPECT_EQ(Survey(anomaly, 0), 1);
    EXPECT_EQ(ship_->QueryRelocated(), 0);
    EXPECT_EQ(ship_->QueryTileX(), 11);

    // With money in the table too the re-typing lands on i
    AnomalyType(kAnomalyMoney, 75, 100);
    anomaly = AnomalyAt(1, 12, 10, relocation);
    EXPECT_EQ(Survey(anomaly, 0), 1);
    EXPECT_EQ(player_->QueryTreasury(), 75);
    // Once a sector is explored, relocation is allowed.
    galaxy_->SetSectorExploration(0, 0, 1);
    EXPECT_FALSE(AnomalyAt(2, 13, 10, relocation)->IsTypeBarred(player_));
}

TEST_F(AnomalySurvey, AShipThatCannotSurveyStopsBeforeTheAnomaly) {
    classAnomaly* anomaly = AnomalyAt(0, 11, 10, AnomalyType(kAnomalyMoney, 250, 100));
    classStarship* ship = Ship("Cruiser", 0, 10, 9);
    ship->SetDestinationPoint(anomaly->QueryPosition(), 0);
    ship->SetProbeMode(classStarship::kProbeAnimationStart);
    // The ship is still on (10, 9) and only starting its step, so 0 refuses it the square.
    EXPECT_EQ(ship->ArriveAtAnomaly(anomaly), 0);
    EXPECT_TRUE(ship->QueryEncounterFlags() & classStarship::kEncounterBlocked);
    EXPECT_FALSE(ship->HasDestination());
    EXPECT_TRUE(shown_.Saw("AnomalyBlocked"));
    // Ending a step on it anyway surveys nothing.
    EXPECT_EQ(Survey(anomaly, 0, "Cruiser"), 1);
    // The arrival returned 1, just as after a real survey, so the unchanged treasury and the still
    // filled slot are what tell the two apart.
    EXPECT_EQ(player_->QueryTreasury(), 0);
    EXPECT_EQ(galaxy_->QueryAnomaly(0), anomaly);
    EXPECT_TRUE(shown_.Saw("Flagship"));
}

} // namespace
