/*
 * Takes colonies through choosing, paying for and completing ships and improvements, with a small
 * star map kept in memory. ShipyardLinks installs itself as the galaxy's map links, so the colony
 * code calls it for orbit slots and new ships, and it records what it was asked to do.
 * ProjectFixture adds two empires, two ship designs and four improvements on top of that. The
 * tests set a project, pay by points or by purchase, complete it and then compare the colony, the
 * empires, the recorded calls and the queued messages.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/string_utils.h"
#include "game/empire/event_message_capture.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;

namespace {

// A star with a count of free orbit slots; ships are tokens the test hands out.
class ShipyardLinks : public GalaxyMapLinks {
public:
    // Installing is global, so the object created last is the one in use. Destroying any of them
    // leaves no links installed, whichever was current.
    ShipyardLinks() { classGalaxy::SetMapLinks(this); }
    ~ShipyardLinks() override { classGalaxy::SetMapLinks(nullptr); }
    // A copy would remove the installed links when it is destroyed, while the first object was
    // still in use.
    ShipyardLinks(const ShipyardLinks&) = delete;
    ShipyardLinks& operator=(const ShipyardLinks&) = delete;

    // One count serves whichever star is asked about; a colony without a star has no slots.
    int32_t QueryNumFreeOrbitSlots(const classStar* star) override { return star ? freeSlots : 0; }
    // A ship is just the address of a token and must never be read as a real object. Building
    // takes no slot; that happens in EnterOrbit. The seventeenth request gets null.
    classStarship* BuildColonyShip(const char* design, int32_t owner, classColony*, classStar*) override {
        if (built.size() >= kTokens)
            return nullptr;
        built.push_back(design);
        builtFor.push_back(owner);
        return reinterpret_cast<classStarship*>(&tokens[built.size() - 1]);
    }
    // Follows the convention PlacePendingShip expects: 0 for success, 1 when no slot is free.
    int32_t EnterOrbit(classStar*, classStarship* ship) override {
        if (freeSlots < 1)
            return 1;
        --freeSlots;
        inOrbit.push_back(ship);
        return 0;
    }
    int32_t IsShipPlaced(const classStarship* ship) override {
        for (const classStarship* s : inOrbit)
            if (s == ship)
                return 1;
        return 0;
    }
    // Class and type name are both the design name, so a design called Battleship also passes the
    // check for the first battleship.
    const char* QueryShipClassName(const classStarship* ship) override { return NameOf(ship); }
    const char* QueryShipTypeName(const classStarship* ship) override { return NameOf(ship); }
    void SetShipAIRole(classStarship*, int32_t role) override { roles.push_back(role); }
    void ShowEventPicture(const char* picture, const char*) override { pictures.push_back(picture); }

    // The position in built is also the token's position, which ties a ship back to its design. An
    // unknown pointer gives an empty name.
    const char* NameOf(const classStarship* ship) const {
        for (size_t i = 0; i < built.size(); ++i)
            if (reinterpret_cast<const classStarship*>(&tokens[i]) == ship)
                return built[i].c_str();
        return "";
    }

    static constexpr size_t kTokens = 16;
    int32_t freeSlots = 16;
    std::vector<std::string> built;
    std::vector<int32_t> builtFor;
    std::vector<const classStarship*> inOrbit;
    std::vector<int32_t> roles;
    std::vector<std::string> pictures;
    // Aligned to 8 bytes so the addresses can be carried as ship pointers; only their being
    // distinct matters.
    alignas(8) char tokens[kTokens][8] = {};
};

struct ProjectFixture {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture_;
    ProjectFixture() {
        player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
        rival = galaxy->CreatePlainCivilization("Rival", 1, nullptr);
        // The star is a token too, which is enough because the map links only test it for null.
        galaxy->SetStar(2, reinterpret_cast<classStar*>(&starToken));
        auto* frigate = static_cast<classShipType*>(galaxy->QueryTypes().AddShipType("Frigate"));
        frigate->cost = 120;
        auto* battleship = static_cast<classShipType*>(galaxy->QueryTypes().AddShipType("Battleship"));
        battleship->cost = 400;
        // The order of these calls sets the type numbers the tests use: Farm 0, Great Library 1,
        // Silk 2, First Flight 3.
        AddImprovement("Farm", 50, kImprovementNormal, 0);
        AddImprovement("Great Library", 300, kImprovementWonder, 4);
        AddImprovement("Silk", 80, kImprovementTradeGood, 2);
        AddImprovement("First Flight", 60, kImprovementAchievement, 9);
        // Drops whatever the setup queued, so the tests can count their own messages exactly.
        QueryEventMessages().Drain();
    }
    ~ProjectFixture() { QueryEventMessages().Drain(); }

    // The id becomes the wonder index, which is not the type number: the Great Library is type 1
    // but wonder 4. Each improvement gives 3 points of ability 8, so a test can see whether the
    // bonus arrived.
    void AddImprovement(const char* name, int32_t cost, int32_t kind, int32_t id) {
        auto* type = static_cast<classImprovementType*>(galaxy->QueryTypes().AddImprovementType(name));
        SafeStrNCpy(type->name, name, sizeof type->name);
        type->cost = cost;
        type->kind = kind;
        type->wonderIndex = id;
        type->abilityType = 8;
        type->abilityAmount = 3;
    }

    // A colony in planet slot `slot` around star 2.
    classColony* AddColony(int32_t slot, int32_t owner) {
        auto* planet = new classPlanet();
        planet->SetIndex(slot);
        planet->SetStarIndex(2);
        planet->SetQuality(15);
        galaxy->SetPlanet(slot, planet);
        // A new colony picks its first project from build list 1, so entries meant for it must be
        // set before this point.
        auto* colony = new classColony();
        colony->SetIndex(slot);
        colony->SetOwner(owner);
        colony->SetPlanet(slot);
        galaxy->SetColony(slot, colony);
        return colony;
    }

    TestGalaxy galaxy;
    ShipyardLinks links;
    classCivilization* player = nullptr;
    classCivilization* rival = nullptr;
    alignas(8) char starToken[8] = {};
};

TEST(ColonyProjects, MilitaryProjectNeedsAKnownDesignAndAFreeSlot) {
    ProjectFixture f;
    classColony* colony = f.AddColony(10, 0);
    EXPECT_EQ(colony->SetMilitaryProject("Frigate", 3), 1);
    EXPECT_EQ(colony->QueryMilitaryProjectCost(), 120);
    EXPECT_EQ(colony->QueryMilitaryRole(), 3);
    f.links.freeSlots = 0; // sixteen ships in orbit
    EXPECT_EQ(colony->SetMilitaryProject("Battleship", 1), 0);
    EXPECT_STREQ(colony->QueryMilitaryProjectName(), "Frigate");
    // The star is still full here, yet the project is cleared: the unknown design is found before
    // the slots are counted.
    EXPECT_EQ(colony->SetMilitaryProject("Dreadnought", 1), 0);
    EXPECT_STREQ(colony->QueryMilitaryProjectName(), "");
    EXPECT_EQ(colony->QueryMilitaryRole(), 0);
}

TEST(ColonyProjects, PaidShipEntersOrbitAndAutoBuildRepeatsIt) {
    ProjectFixture f;
    classColony* colony = f.AddColony(10, 0);
    ASSERT_EQ(colony->SetMilitaryProject("Frigate", 0), 1);
    // One point short of the cost of 120.
    colony->AddMilitaryProduction(119);
    EXPECT_EQ(colony->CompleteMilitaryProject(), nullptr);
    EXPECT_TRUE(f.links.built.empty()); // not paid yet
    // Each round builds one ship, uses one of the sixteen slots and sets up the same design again,
    // with progress back at 0 and the full cost due.
    for (int month = 0; month < 3; ++month) {
        colony->BuyMilitaryProject();
        EXPECT_EQ(colony->QueryBoughtThisMonth(), 1);
        EXPECT_EQ(colony->CompleteMilitaryProject(), nullptr); // in orbit at once
        EXPECT_EQ(colony->QueryBoughtThisMonth(), 0);
        EXPECT_STREQ(colony->QueryMilitaryProjectName(), "Frigate");
        EXPECT_EQ(colony->QueryMilitaryProgress(), 0);
        EXPECT_EQ(colony->QueryMilitaryProjectCost(), 120);
    }
    EXPECT_EQ(f.links.built.size(), 3u);
    EXPECT_EQ(f.links.inOrbit.size(), 3u);
    EXPECT_EQ(f.player->QueryEventEntry(0)->kind, 2);

    // Without auto-build the ship is still made, but the project ends with it.
    f.galaxy->SetAutoBuild(0);
    colony->BuyMilitaryProject();
    colony->CompleteMilitaryProject();
    EXPECT_STREQ(colony->QueryMilitaryProjectName(), "");
}

TEST(ColonyProjects, ComputerPlayersBuildOnceWithTheirRole) {
    ProjectFixture f;
    classColony* colony = f.AddColony(11, 1);
    ASSERT_EQ(colony->SetMilitaryProject("Frigate", 6), 1);
    colony->BuyMilitaryProject();
    colony->CompleteMilitaryProject();
    EXPECT_EQ(f.links.builtFor, std::vector<int32_t>{1});
    // Placing the ship has already cleared the project, so the role can only come out right if it
    // was read beforehand.
    EXPECT_EQ(f.links.roles, std::vector<int32_t>{6});
    EXPECT_STREQ(colony->QueryMilitaryProjectName(), "");
}

TEST(ColonyProjects, AFullStarKeepsTheProgress) {
    ProjectFixture f;
    classColony* colony = f.AddColony(10, 0);
    ASSERT_EQ(colony->SetMilitaryProject("Frigate", 0), 1);
    // 30 points more than the frigate costs, to show that the whole sum is kept and not just the
    // price.
    colony->AddMilitaryProduction(150);
    f.links.freeSlots = 0; // the star filled up while the ship was being paid
    EXPECT_EQ(colony->CompleteMilitaryProject(), nullptr);
    EXPECT_TRUE(f.links.built.empty());
    EXPECT_STREQ(colony->QueryMilitaryProjectName(), "");
    EXPECT_EQ(colony->QueryMilitaryProgress(), 150);
    // The next design starts from what was paid.
    f.links.freeSlots = 1;
    ASSERT_EQ(colony->SetMilitaryProject("Frigate", 0), 1);
    // The 150 points kept from before already cover the cost of 120, so nothing is left to wait
    // for.
    EXPECT_EQ(colony->QueryMilitaryTurnsLeft(), 0);
}

TEST(ColonyProjects, ShipWaitsForAnOrbitSlot) {
    ProjectFixture f;
    classColony* colony = f.AddColony(10, 0);
    ASSERT_EQ(colony->SetMilitaryProject("Battleship", 0), 1);
    colony->BuyMilitaryProject();
    // A slot is free when the ship is made, but the ship's own arrival fills the star.
    struct FullOnEntry : ShipyardLinks {
        classStarship* BuildColonyShip(const char* d, int32_t o, classColony* c, classStar* s) override {
            classStarship* ship = ShipyardLinks::BuildColonyShip(d, o, c, s);
            freeSlots = 0;
            return ship;
        }
    } full;
    // This object replaced the fixture's links when it was created, so the ship is built and
    // recorded here. The count drops to 0 after the build, and EnterOrbit then refuses the ship.
    classStarship* waiting = colony->CompleteMilitaryProject();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(colony->QueryPendingShip(), waiting);
    EXPECT_EQ(colony->PlacePendingShip(), 1);
    // One slot goes to the waiting ship and the other allows the repeat; with a single slot the
    // project would have been cleared.
    full.freeSlots = 2;
    EXPECT_EQ(colony->PlacePendingShip(), 0);
    EXPECT_EQ(colony->QueryPendingShip(), nullptr);
    EXPECT_STREQ(colony->QueryMilitaryProjectName(), "Battleship"); // repeated, a slot is left
    EXPECT_EQ(full.pictures, std::vector<std::string>{"mini_BattleshipBuilt"});
    // The first battleship is told once.
    colony->BuyMilitaryProject();
    // The second battleship finds the star full again and also waits, but the picture is shown on
    // completion and not on placement, so a repeat would show up in the count.
    colony->CompleteMilitaryProject();
    EXPECT_EQ(full.pictures.size(), 1u);
}

TEST(ColonyProjects, ANewColonyStartsOnTheFirstProjectOfItsBuildList) {
    ProjectFixture f;
    // Nothing was listed when this colony was made, and the entries set below do not reach back to
    // it.
    EXPECT_EQ(f.AddColony(10, 0)->QuerySocialProject(), -1);
    f.galaxy->SetImprovementListEntry(1, 0, 77); // no such type
    f.galaxy->SetImprovementListEntry(1, 1, 3);
    // The unknown type in the first entry is skipped, so the second one is taken.
    EXPECT_EQ(f.AddColony(11, 0)->QuerySocialProject(), 3);
}

TEST(ColonyProjects, NextSocialProjectFollowsTheBuildOrder) {
    ProjectFixture f;
    classColony* colony = f.AddColony(10, 0);
    colony->SetBuildList(2);
    EXPECT_EQ(colony->FindNextSocialProject(), -1);
    f.galaxy->SetImprovementListEntry(2, 0, 250); // beyond the progress table
    f.galaxy->SetImprovementListEntry(2, 1, 77);  // no such type
    f.galaxy->SetImprovementListEntry(2, 2, 0);
    f.galaxy->SetImprovementListEntry(2, 3, 3);
    // Both unusable entries are passed over and the Farm, with no points yet, comes first.
    EXPECT_EQ(colony->FindNextSocialProject(), 0);
    colony->SetImprovementProgress(0, -1); // completed
    EXPECT_EQ(colony->FindNextSocialProject(), 3);
    // Exactly the cost of First Flight: paid but not yet marked as completed, which already takes
    // it out of the search.
    colony->SetImprovementProgress(3, 60);
    EXPECT_EQ(colony->FindNextSocialProject(), -1);
    EXPECT_EQ(colony->SetSocialProject("Silk"), 1);
    EXPECT_EQ(colony->QuerySocialProject(), 2);
    // The failed choice also gives up Silk, which was set just before.
    EXPECT_EQ(colony->SetSocialProject("Nothing"), 0);
    EXPECT_EQ(colony->QuerySocialProject(), -1);
}

TEST(ColonyProjects, WonderRaceBetweenTwoEmpires) {
    ProjectFixture f;
    classColony* ours = f.AddColony(10, 0);
    classColony* theirs = f.AddColony(11, 1);
    f.galaxy->SetImprovementListEntry(1, 0, 0);
    ASSERT_EQ(ours->SetSocialProject("Great Library"), 1);
    ASSERT_EQ(theirs->SetSocialProject("Great Library"), 1);
    EXPECT_EQ(ours->AddSocialProduction(200), 0);
    // 299 of 300 points, so the next single point decides the race.
    EXPECT_EQ(theirs->AddSocialProduction(299), 0);
    EXPECT_EQ(theirs->AddSocialProduction(1), 1);
    EXPECT_EQ(f.galaxy->QueryWonderFlag(4), 1);
    EXPECT_EQ(theirs->QueryImprovementProgress(1), -1);
    EXPECT_EQ(theirs->HasImprovement(1), 1);
    EXPECT_EQ(theirs->QuerySocialProject(), 0); // the next entry of the build order
    EXPECT_EQ(f.rival->QueryBaseAbility(8), 3);
    // The loser drops it and keeps no claim on it.
    EXPECT_EQ(ours->QuerySocialProject(), -1);
    // No project is set any more, so the 500 points are lost. Added to the 200 gathered earlier
    // they would have paid for the wonder.
    EXPECT_EQ(ours->AddSocialProduction(500), 0);
    EXPECT_EQ(ours->HasImprovement(1), 0);
    const std::vector<EventMessage> news = QueryEventMessages().Drain();
    // One message only, because finishing is announced for computer empires.
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].text, "WonderBuilt"); // the key itself: no string table is loaded here
    EXPECT_EQ(news[0].picture, "gfx/Message_RobotNeutral.pcx");
}

TEST(ColonyProjects, BuyingCountsAtOnceAndCompletesNextMonth) {
    ProjectFixture f;
    classColony* ours = f.AddColony(10, 0);
    classColony* theirs = f.AddColony(11, 1);
    ASSERT_EQ(ours->SetSocialProject("Silk"), 1);
    ASSERT_EQ(theirs->SetSocialProject("Silk"), 1);
    // Progress now equals the cost of 80. The claim on the trade good and the drop at the rival
    // happen at once, while the log stays empty.
    ours->BuySocialProject();
    EXPECT_EQ(ours->HasImprovement(2), 1);
    EXPECT_EQ(f.galaxy->QueryTradeGoodFlag(2), 1);
    EXPECT_EQ(theirs->QuerySocialProject(), -1);
    EXPECT_EQ(f.player->QueryEventCount(), 0);
    // No points are needed: the purchase already reached the cost, and this call does the rest,
    // including the trade good record.
    EXPECT_EQ(ours->AddSocialProduction(0), 1);
    EXPECT_EQ(ours->QueryImprovementProgress(2), -1);
    EXPECT_EQ(f.player->QueryTradeGood(2)->kind, TradeGoodRecord::kHeld);
    EXPECT_STREQ(f.player->QueryTradeGood(2)->name, "Silk");
    EXPECT_EQ(f.player->QueryTradeGood(2)->abilityBonus, 3);
    EXPECT_TRUE(QueryEventMessages().Drain().empty()); // the player is not told of his own
}

TEST(ColonyProjects, AchievementsAreDroppedOnlyByTheSameEmpire) {
    ProjectFixture f;
    classColony* first = f.AddColony(10, 1);
    classColony* second = f.AddColony(11, 1);
    classColony* foreign = f.AddColony(12, 0);
    for (classColony* colony : {first, second, foreign})
        ASSERT_EQ(colony->SetSocialProject("First Flight"), 1);
    // The full 60 points in one go. The second colony shares the owner and loses the project; the
    // colony of the other empire keeps working on type 3.
    EXPECT_EQ(first->AddSocialProduction(60), 1);
    EXPECT_EQ(f.rival->QueryAchievement(9), 1);
    EXPECT_EQ(second->QuerySocialProject(), -1);
    EXPECT_EQ(foreign->QuerySocialProject(), 3);
    EXPECT_EQ(QueryEventMessages().Drain().size(), 1u);
}

} // namespace
