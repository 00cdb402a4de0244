/*
 * Tests starbases at three levels: the module set alone, ships that build, upgrade and lose
 * starbases on a map, and the save file. The fixture's helpers place module types, resources and
 * ships in one galaxy and map, which the code under test then reads. StarbaseFileTest adds a
 * temporary folder, a captured log and three module types, and loads files through LoadedStarbase.
 * Expected file contents are put together byte by byte in the test, so the format is checked apart
 * from the code that writes it.
 */
#include "game/map/starbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/empire/save_record.h"
#include "game/map/starbase_test_fixture.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using StarbaseTest = map_test::StarbaseFixture;

TEST_F(StarbaseTest, SumsCountEachPresentModuleTypeOnceByExactAbilityName) {
    classStarbaseModuleType* dock = Module(0, "ShipDocking", 2);
    classStarbaseModuleType* mine = Module(1, "Mining", 4);
    classStarbaseModuleType* lower = Module(2, "mining", 7);
    classStarbaseModuleType* dock2 = Module(3, "ShipDocking", 3);
    classStarbase set(4, 7);
    EXPECT_EQ(set.QueryMiningLevel(), 0);
    ASSERT_EQ(set.AddModule(dock), 1);
    // The count for id 0 is now 2, but SumAbility only asks whether the type is present, so the
    // sum stays 2 instead of 4.
    ASSERT_EQ(set.AddModule(dock), 1);
    EXPECT_EQ(set.QueryShipDocking(), 2) << "two of one type add once";
    set.AddModule(dock2);
    set.AddModule(mine);
    set.AddModule(lower);
    // Two different types with the same ability do add up: 2 + 3.
    EXPECT_EQ(set.QueryShipDocking(), 5);
    EXPECT_EQ(set.SumAbility("Mining"), 4) << "\"mining\" is not \"Mining\"";
    EXPECT_EQ(set.QueryMiningLevel(), 0) << "no resource, no mining";
    EXPECT_EQ(set.CountModuleTypes(), 4);

    classResource* resource = ResourceAt(3, 3, 0);
    set.SetResource(resource);
    // 5 for having a resource plus 4 from the Mining module; the module named "mining" with 7
    // stays out.
    EXPECT_EQ(set.QueryMiningLevel(), 9);
    classStarbase bare(4, 8);
    // SetResource only stores the pointer and claims nothing, so two sets can share the resource
    // here.
    bare.SetResource(resource);
    EXPECT_EQ(bare.QueryMiningLevel(), 5);
}

TEST_F(StarbaseTest, ModulesOutsideTheSetOrWithoutAnIdAreRefused) {
    classStarbaseModuleType* late = Module(5, "Trade", 1);
    // As an unsigned number, id -1 is 4294967295 and so lies past a set of any size.
    classStarbaseModuleType unnamed("x", -1);
    classStarbase set(5, 1);
    EXPECT_EQ(set.AddModule(nullptr), 0);
    EXPECT_EQ(set.AddModule(&unnamed), 0);
    EXPECT_EQ(set.AddModule(late), 0) << "id 5 of a set for ids 0..4";
    EXPECT_EQ(set.HasModule(-1), 0);
    EXPECT_EQ(set.HasModule(5), 0);
    EXPECT_EQ(set.CountModuleTypes(), 0);
}

TEST_F(StarbaseTest, AMinedResourceFeedsTheAbilitiesOfItsKind) {
    // Kind 6 matches no case of the switch, so its list is empty and every ability must get 0.
    const struct {
        uint32_t kind;
        std::vector<int32_t> fed;
    } cases[] = {{1, {9}}, {2, {1, 2}}, {3, {0}}, {4, {4}}, {5, {8}}, {6, {}}};
    // With the resource attached, the mining level is 5 + 3 = 8, the number expected below for
    // each fed ability.
    Module(0, "Mining", 3);
    classStarbase set(1, 1);
    set.AddModule(galaxy_->QueryTypes().FindStarbaseModule(0));
    set.SetResource(ResourceAt(3, 3, 0));
    for (const auto& c : cases) {
        // The resource's type is changed in place, so one set and one resource serve all the
        // cases.
        resourceType_.kind = c.kind;
        // Every ability is asked, not just the fed ones, so output that went to a wrong one would
        // show.
        for (int32_t ability = 0; ability < 28; ++ability) {
            const bool fed = std::find(c.fed.begin(), c.fed.end(), ability) != c.fed.end();
            EXPECT_EQ(set.QueryResourceOutput(ability), fed ? 8 : 0) << "kind " << c.kind << " ability " << ability;
        }
    }
    // Without a resource there is no type and the level is 0, so nothing is fed.
    classStarbase dry(1, 2);
    EXPECT_EQ(dry.QueryResourceOutput(0), 0);
}

TEST_F(StarbaseTest, RequiredModulesAvailabilityAndLevels) {
    // The last argument is the module's Type: two modules share Type 2, and the trade module is
    // alone in Type 3.
    classStarbaseModuleType* grid = Module(1, "StarbaseDefense", 5, 2);
    classStarbaseModuleType* heavy = Module(2, "StarbaseDefense", 10, 2);
    heavy->SetRequiredModule(1);
    Module(0, "Trade", 2, 3);
    classStarbase set(3, 1);
    EXPECT_EQ(set.IsModuleAllowed(heavy), 0);
    // The grid and the trade module; the heavy one is barred until the grid is present.
    EXPECT_EQ(set.CountAvailableModules(), 2);
    set.AddModule(grid);
    EXPECT_EQ(set.IsModuleAllowed(heavy), 1);
    // The number stays 2 while its members change: the grid drops out as present, and the heavy
    // module, now allowed, takes its place.
    EXPECT_EQ(set.CountAvailableModules(), 2) << "the trade module and the heavy grid";
    // One of the two modules of Type 2 is present: 3 / 2 rounds down to 1, giving level 2. For all
    // Types together it is one of three, 3 / 3 + 1, which is 2 again.
    EXPECT_EQ(set.QueryLevelOfType(2), 1 * 3 / 2 + 1);
    EXPECT_EQ(set.QueryLevelOfType(-1), 1 * 3 / 3 + 1);
    EXPECT_EQ(set.QueryLevelOfType(9), 1) << "a Type no module has";
}

TEST_F(StarbaseTest, SpriteNamesFollowTerrorStarAndTheNumberOfModuleTypes) {
    // The values sit on both sides of the limits 30, 60 and 90, so a limit off by one would fail.
    const struct {
        int32_t terror;
        const char* name;
    } terror[] = {{29, "35battlebase01"}, {30, "35battlebase02"}, {59, "35battlebase02"},
                  {60, "35battlebase03"}, {89, "35battlebase03"}, {90, "35battlebase04"}};
    classStarbaseModuleType* terrorModule = Module(0, "TerrorStar", 0);
    for (const auto& c : terror) {
        // The sum reads the value from the module type at query time, so changing it here is
        // enough for each new set.
        terrorModule->localAbilityValue = c.terror;
        classStarbase set(1, 1);
        set.AddModule(terrorModule);
        char name[32];
        set.QuerySpriteName(4, name, sizeof name);
        EXPECT_STREQ(name, c.name) << "TerrorStar " << c.terror;
    }
    for (int32_t id = 1; id <= 5; ++id)
        Module(id, "Culture", 1);
    const char* eco[] = {"4ecobase01", "4ecobase02", "4ecobase02", "4ecobase03", "4ecobase03", "4ecobase04"};
    // Id 0, the TerrorStar module, is never added to this set. Its sum stays 0 and the eco base
    // names apply.
    classStarbase set(6, 1);
    // Round 0 checks the empty set. Each later round adds the type whose id is the round number,
    // so the set then holds exactly that many types.
    for (int32_t present = 0; present <= 5; ++present) {
        if (present > 0)
            set.AddModule(galaxy_->QueryTypes().FindStarbaseModule(present));
        char name[32];
        set.QuerySpriteName(4, name, sizeof name);
        EXPECT_STREQ(name, eco[present]) << present << " module types";
    }
}

TEST_F(StarbaseTest, AConstructorOnAResourceBecomesAStarbaseMiningIt) {
    // The type exists in the rules but is not built in, which is why the mining level below is 5
    // and not 7.
    Module(0, "Mining", 2);
    classResource* resource = ResourceAt(5, 6, 1);
    classStarship* ship = Constructor(5, 6, 0);
    // Starts above 0, so the 0 checked below must come from building.
    ship->SetMovesLeft(3);
    ship->BuildStarbase(nullptr);

    EXPECT_EQ(ship->IsStarbase(), 1);
    EXPECT_STREQ(ship->QueryName(), "Starbase 40");
    EXPECT_EQ(ship->QueryMovesLeft(), 0);
    EXPECT_EQ(ship->HasAbility(kShipStarbase), 0);
    ASSERT_NE(ship->QueryStarbase(), nullptr);
    // This is the number of module type ids the set has room for, not the number of modules it
    // carries, which is still none.
    EXPECT_EQ(ship->QueryStarbase()->QueryCount(), 1u);
    EXPECT_EQ(ship->QueryStarbase()->QueryResource(), resource);
    EXPECT_EQ(ship->QueryStarbase()->QueryMiningLevel(), 5);
    EXPECT_EQ(resource->QueryOwner(), 0);
    EXPECT_EQ(resource->QueryStarbaseSerial(), 40);
    EXPECT_EQ(resource->QueryMiningStarbase(), ship);
    EXPECT_FALSE(Listed(map_.QueryFirstResource(), resource)) << "the mined resource leaves the map";
    EXPECT_EQ(resource->IsActive(), 0);
    // Taking the resource off the map must not empty its galaxy slot, because the starbase file
    // stores the slot's index.
    EXPECT_EQ(galaxy_->QueryResource(1), resource) << "but keeps its galaxy slot";
    ASSERT_EQ(map_.QueryStarbaseList().size(), 1u);
    EXPECT_EQ(galaxy_->QueryFirstTimeFlag(2), 1) << "the first-starbase notice was shown";
}

TEST_F(StarbaseTest, ASecondConstructorInTheFleetAddsAModuleAtOnce) {
    Module(0, "StarbaseDefense", 5);
    civ_->SetTreasury(100);
    classStarship* first = Constructor(4, 4);
    classStarship* second = Constructor(4, 4);
    map_.JoinFleetAt(first);
    map_.JoinFleetAt(second);
    // Checked first because the upgrade depends on it: the second constructor has to be in the
    // builder's fleet.
    ASSERT_NE(first->QueryFleet(), -1);
    ASSERT_EQ(second->QueryFleet(), first->QueryFleet());

    // One call does both steps: the first ship becomes the starbase and the second is spent on its
    // first module.
    first->BuildStarbase(nullptr);
    EXPECT_EQ(first->QueryFleet(), -1) << "the starbase leaves the fleet";
    EXPECT_EQ(first->QueryStarbase()->HasModule(0), 1);
    EXPECT_EQ(first->QueryStarbase()->QueryStarbaseDefense(), 5);
    EXPECT_EQ(civ_->QueryTreasury(), 90) << "the module's cost is paid";
    EXPECT_EQ(second->QueryHitPoints(), -1) << "the second constructor is used up";
    EXPECT_EQ(first->QueryStarbase()->QueryResource(), nullptr) << "no resource here";
}

TEST_F(StarbaseTest, TerrorStarModulesRenameTheBaseFromNinety) {
    // 60 and 30 add up to exactly 90: the first module alone must leave the name, and the second
    // must change it.
    classStarbaseModuleType* a = Module(0, "TerrorStar", 60);
    classStarbaseModuleType* b = Module(1, "TerrorStar", 30);
    civ_->SetTreasury(5);
    classStarship* base = StarbaseAt(8, 8);
    ASSERT_EQ(base->AddStarbaseModule(a, Constructor(8, 8)), 1);
    EXPECT_STREQ(base->QueryName(), "Starbase 40");
    // Each module needs a constructor of its own, because adding one uses the ship up.
    ASSERT_EQ(base->AddStarbaseModule(b, Constructor(8, 8)), 1);
    EXPECT_STREQ(base->QueryName(), "TerrorStar 40");
    EXPECT_EQ(civ_->QueryTreasury(), 5 - 10 - 20) << "the treasury may go negative";
    // Id 7 lies past this galaxy's two module types, so the set refuses it. The checks below show
    // that the refusal comes before any payment or loss of the ship.
    classStarbaseModuleType stray("stray", 7);
    classStarship* spare = Constructor(8, 8);
    EXPECT_EQ(base->AddStarbaseModule(&stray, spare), 0);
    EXPECT_EQ(spare->QueryHitPoints(), 20) << "a refused module uses nothing up";
    EXPECT_EQ(civ_->QueryTreasury(), -25);
}

TEST_F(StarbaseTest, AComputerPlayersConstructorUpgradesWithTheBestModuleOrGivesUp) {
    Module(0, "Trade", 5); // no route crosses the sector: weight 0
    classStarbaseModuleType* defence = Module(1, "StarbaseDefense", 5);
    // With this requirement unmet and the trade module weighing 0, no candidate is left for the
    // first upgrade.
    defence->AddRequiredTech(12); // not known yet
    classStarship* base = StarbaseAt(8, 8);
    classStarship* constructor = Constructor(8, 8);
    constructor->SetStarbaseRole(2);
    base->UpgradeStarbase(constructor);
    EXPECT_EQ(base->QueryStarbase()->CountModuleTypes(), 0);
    // The role falls from 2 to 0, which frees the constructor from a task it cannot carry out.
    EXPECT_EQ(constructor->QueryStarbaseRole(), 0) << "nothing worth adding";
    // Removing the requirement makes the defence module available. The same constructor can still
    // be used, since the first attempt did not spend it.
    defence->requiredTechs[0] = 0;
    base->UpgradeStarbase(constructor);
    EXPECT_EQ(base->QueryStarbase()->HasModule(1), 1);
}

TEST_F(StarbaseTest, TheHumanPlayerPicksTheModuleInTheUpgradeWindow) {
    // Static because the hook is a plain function pointer: a lambda with captures would not
    // convert to it, and a static variable needs no capture.
    static classStarship* opened = nullptr;
    StarbaseHooks hooks;
    hooks.openUpgradeWindow = [](classStarship*, classStarship* starbase) { opened = starbase; };
    SetStarbaseHooks(hooks);
    Module(0, "StarbaseDefense", 5);
    // Owner 0 is the human player here; the helpers' default owner, 3, is played by the computer.
    classStarship* base = StarbaseAt(8, 8, 0);
    base->UpgradeStarbase(Constructor(8, 8, 0));
    EXPECT_EQ(opened, base);
    // The upgrade only opens the window, and adding the module is left to the window, so the set
    // is still empty.
    EXPECT_EQ(base->QueryStarbase()->CountModuleTypes(), 0);
}

TEST_F(StarbaseTest, StarbasesHelpOwnShipsAlliesOnlyUnderTheLawAndSlowEnemiesAtWar) {
    Module(0, "AttackAssist", 3);
    Module(1, "SlowEnemies", 2);
    classCivilization* other = galaxy_->CreatePlainCivilization("Other", 4, "");
    classStarship* ours = StarbaseAt(1, 1, 3);
    classStarship* theirs = StarbaseAt(2, 1, 4);
    // Both bases get both modules, so the only difference between them is the owner. A null
    // constructor adds a module without using up a ship.
    for (classStarship* base : {ours, theirs})
        for (int32_t id : {0, 1})
            base->AddStarbaseModule(galaxy_->QueryTypes().FindStarbaseModule(id), nullptr);
    classStarship* ship = ShipAt(3, 3);
    // Stands in another sector than the two bases, so it must get nothing in any of the cases.
    classStarship* far = ShipAt(14, 3);
    UPResolution* law = galaxy_->QueryLaw(classStarship::kLawAlliedStarbases);
    const struct {
        const char* what;
        int32_t relation;
        int lawInForce;
        int32_t assist, penalty;
    } cases[] = {
        {"at peace: only our own", 5, 0, 3, 0},
        {"allied without the law", 9, 0, 3, 0},
        {"allied under the law", 9, 1, 6, 0},
        {"at war, law or not", 1, 1, 3, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The relation is set from both sides, so the result cannot depend on whose view is read.
        civ_->SetRelation(4, c.relation);
        other->SetRelation(3, c.relation);
        law->inForce = c.lawInForce;
        // Our base always lends 3, and the allied base adds its 3 only under the law, making 6.
        // The penalty of -2 comes from the other side's SlowEnemies module alone; our own base
        // does not slow our ship.
        EXPECT_EQ(ship->QueryAttackAssist(), c.assist);
        EXPECT_EQ(ship->QuerySlowEnemiesPenalty(), c.penalty);
        EXPECT_EQ(far->QueryAttackAssist(), 0) << "another sector";
        // This sum ignores owner, relation and law, so it is 3 + 3 in every case.
        EXPECT_EQ(ship->QueryStarbaseAbilityAround("AttackAssist"), 6);
    }
    law->inForce = 0;
}

TEST_F(StarbaseTest, ADestroyedStarbaseFreesItsResourceAndItsWreckNoLongerHelps) {
    Module(0, "AttackAssist", 3);
    classResource* resource = ResourceAt(5, 6, 1);
    classStarship* base = Constructor(5, 6, 3);
    base->BuildStarbase(nullptr);
    base->AddStarbaseModule(galaxy_->QueryTypes().FindStarbaseModule(0), nullptr);
    ASSERT_EQ(base->QueryStarbase()->QueryResource(), resource);
    classStarship* ship = ShipAt(4, 4);
    // Confirms that the base helps while it stands; otherwise the 0 after its destruction would
    // prove nothing.
    ASSERT_EQ(ship->QueryAttackAssist(), 3);

    // Has to undo the claim on both sides: the resource forgets its owner and starbase, and the
    // starbase drops its pointer to the resource.
    base->Destroy(1);
    EXPECT_EQ(resource->QueryOwner(), -1);
    EXPECT_EQ(resource->QueryStarbaseSerial(), -1);
    EXPECT_EQ(resource->QueryMiningStarbase(), nullptr);
    EXPECT_TRUE(Listed(map_.QueryFirstResource(), resource)) << "back on the map";
    EXPECT_EQ(resource->IsActive(), 1);
    EXPECT_EQ(resource->QueryTileX(), 5);
    EXPECT_EQ(resource->QueryTileY(), 6);
    EXPECT_EQ(base->QueryStarbase()->QueryResource(), nullptr);
    // The wreck stays on the starbase list until the purge, but lends nothing.
    ASSERT_EQ(map_.QueryStarbaseList().size(), 1u);
    EXPECT_EQ(ship->QueryAttackAssist(), 0);
    EXPECT_EQ(ship->QueryStarbaseAbilityAround("AttackAssist"), 0);
    // Nor is it a starbase to upgrade: a computer player's constructor that reaches its square
    // builds a starbase of its own, as it would in a loaded game, which keeps no wreck.
    classStarship* constructor = Constructor(5, 6, 3);
    // The goal is the square it already stands on, so the constructor counts as arrived and acts
    // at once.
    constructor->SetGoalSquare(5, 6);
    constructor->AIBuildOrUpgradeStarbase(nullptr);
    EXPECT_TRUE(constructor->IsStarbase());
    // The wreck and the new starbase are both listed; an upgrade of the wreck would have left one
    // entry.
    EXPECT_EQ(map_.QueryStarbaseList().size(), 2u);
}

// A computer player's constructor takes the first of its owner's starbases with a module to add,
// in the order of the ship list (which a load gives back as it was, where the starbase list's
// order is lost), and never a wreck.
TEST_F(StarbaseTest, AConstructorHeadsForTheFirstLivingStarbaseOfTheShipList) {
    Module(0, "Culture", 1);
    // Made before the second ship but turned into a starbase after it, so the ship list and the
    // starbase list have the two in opposite orders.
    classStarship* first = Constructor(2, 2);
    classStarship* second = StarbaseAt(8, 8);
    first->BuildStarbase(nullptr);
    ASSERT_EQ(map_.QueryStarbaseList().front(), second) << "the starbase list keeps the order they were built";
    classStarship* constructor = Constructor(5, 5);
    int32_t x = -1, y = -1;
    SeedRandom(1); // the first draw, 41, is not a multiple of 8: the starbases are weighed
    constructor->ChooseConstructorGoal(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    first->Destroy(1);
    // The same seed repeats the same draw, so the changed goal can only come from the loss of the
    // first starbase.
    SeedRandom(1);
    constructor->ChooseConstructorGoal(&x, &y);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 8);
}

// A starbase file's bytes: the head's five words (the last only when given) and the counts.
std::string StarbaseFileBytes(std::vector<int32_t> head, const std::vector<uint32_t>& counts) {
    std::string bytes;
    // Writes the low byte first whatever machine runs the test: 50 becomes the bytes 50, 0, 0, 0,
    // and -1 becomes four bytes of 255.
    auto put = [&bytes](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(char((v >> shift) & 0xFF));
    };
    // Five values make the 20-byte head, four make the 16-byte head of version 5, and fewer make a
    // cut one.
    for (int32_t v : head)
        put(uint32_t(v));
    for (uint32_t c : counts)
        put(c);
    return bytes;
}

// Module types 0, 1 and 2 exist with Culture 1, 2 and 3, so a starbase in these tests has three
// counts.
class StarbaseFileTest : public StarbaseTest {
protected:
    StarbaseFileTest() {
        for (int32_t id = 0; id < 3; ++id)
            Module(id, "Culture", id + 1);
        std::filesystem::create_directories(dir_ / "Game");
    }
    // A starbase of serial 40 and owner 3 as a loaded game makes it, before its file is read.
    classStarship* LoadedStarbase(const std::string& bytes, int32_t version = 22) {
        // Empty bytes write nothing, so the load then reads whatever file is already there or
        // finds none. The round trip test relies on this to read the file it has just saved.
        if (!bytes.empty())
            dir_.Write("Game/Starbase40.civ3", bytes);
        // The serial is part of the file name, so the next ship must get 40 for the load to find
        // the file.
        nextSerial_ = 40;
        classStarship* base = StarbaseAt(12, 12);
        result_ = base->LoadStarbaseFile(version, "Game", files_);
        return base;
    }
    static std::vector<uint32_t> Counts(const classStarship* base) {
        std::vector<uint32_t> counts;
        for (uint32_t id = 0; id < base->QueryStarbase()->QueryCount(); ++id)
            counts.push_back(base->QueryStarbase()->QueryModuleCount(id));
        return counts;
    }

    // Declared before files_, whose initializer needs the path.
    testing_support::TempDir dir_;
    platform::Files files_{dir_.Path()};
    testing_support::ScopedLog log_;
    // Neither of the loader's two results, so a test that forgot to load would be noticed.
    int result_ = -1;
};

TEST_F(StarbaseFileTest, ModulesAndTheMinedResourceComeBackFromTheFile) {
    classResource* resource = ResourceAt(3, 3, 1);
    classStarship* saved = Constructor(3, 3);
    saved->BuildStarbase(nullptr);
    // Module 2 goes in twice and module 0 once, which makes the counts {1, 0, 2}.
    saved->AddStarbaseModule(galaxy_->QueryTypes().FindStarbaseModule(2), nullptr);
    saved->AddStarbaseModule(galaxy_->QueryTypes().FindStarbaseModule(2), nullptr);
    saved->AddStarbaseModule(galaxy_->QueryTypes().FindStarbaseModule(0), nullptr);
    ASSERT_EQ(saved->SaveStarbaseFile("Game", files_), 1);
    const std::string bytes = dir_.Read("Game/Starbase40.civ3");
    // The head holds the two default values 0 and 50, serial 40, three counts and resource index
    // 1.
    EXPECT_EQ(bytes, StarbaseFileBytes({0, 50, 40, 3, 1}, {1, 0, 2}));

    // The same game loaded again: the resource is back on the map until its starbase takes it.
    map_.KillShip(saved);
    // Placed in galaxy slot 1 again, because the file names the resource by that index.
    resource = ResourceAt(3, 3, 1);
    classStarship* loaded = LoadedStarbase("");
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(Counts(loaded), (std::vector<uint32_t>{1, 0, 2}));
    EXPECT_EQ(loaded->QueryStarbase()->QueryResource(), resource);
    EXPECT_EQ(resource->QueryStarbaseSerial(), 40);
    EXPECT_FALSE(Listed(map_.QueryFirstResource(), resource));
    // Culture 1 from module 0 and 3 from module 2, which adds its value once although two were
    // loaded.
    EXPECT_EQ(loaded->QueryStarbase()->QueryCulture(), 4);
}

TEST_F(StarbaseFileTest, DamagedFilesAreRefusedAndBadIndexesReadAsNone) {
    // A count of -1 reads as 4294967295 and fails the limit on counts. Three claimed counts with
    // two present fail the size check, and a head of 8 bytes is too short to be read at all. A bad
    // resource index is milder: the load still succeeds and only the mining is lost.
    const struct {
        const char* what;
        std::string bytes;
        int32_t version;
        int result;
        std::vector<uint32_t> counts;
        bool mines;
        const char* logged;
    } cases[] = {
        {"no file: no modules", "", 22, 1, {0, 0, 0}, false, nullptr},
        {"whole file", StarbaseFileBytes({0, 50, 40, 3, 0}, {1, 1, 0}), 22, 1, {1, 1, 0}, true, nullptr},
        {"counts past the rules are dropped",
         StarbaseFileBytes({0, 50, 40, 5, -1}, {1, 0, 1, 7, 7}),
         22,
         1,
         {1, 0, 1},
         false,
         nullptr},
        {"fewer counts than the rules", StarbaseFileBytes({0, 50, 40, 1, -1}, {3}), 22, 1, {3, 0, 0}, false, nullptr},
        {"a resource index past the galaxy's",
         StarbaseFileBytes({0, 50, 40, 0, 7}, {}),
         22,
         1,
         {0, 0, 0},
         false,
         "names resource 7"},
        {"a negative resource index",
         StarbaseFileBytes({0, 50, 40, 0, -9}, {}),
         22,
         1,
         {0, 0, 0},
         false,
         "names resource -9"},
        {"version 5: the short head, no resource",
         StarbaseFileBytes({0, 50, 40, 2}, {0, 4}),
         5,
         1,
         {0, 4, 0},
         false,
         nullptr},
        {"a count beyond any rule set",
         StarbaseFileBytes({0, 50, 40, -1, -1}, {1, 1}),
         22,
         0,
         {0, 0, 0},
         false,
         "no starbase file"},
        {"fewer counts than the head says",
         StarbaseFileBytes({0, 50, 40, 3, -1}, {1, 1}),
         22,
         0,
         {0, 0, 0},
         false,
         "no starbase file"},
        {"a cut head", StarbaseFileBytes({0, 50}, {}), 22, 0, {0, 0, 0}, false, "no starbase file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        // Gives each case an unmined resource at index 0, so the case that names index 0 can
        // attach it.
        ResourceAt(3, 3, 0);
        // LoadedStarbase writes nothing for empty bytes, so a file left by an earlier case would
        // otherwise be read.
        std::filesystem::remove(dir_ / "Game/Starbase40.civ3");
        classStarship* base = LoadedStarbase(c.bytes, c.version);
        EXPECT_EQ(result_, c.result);
        EXPECT_EQ(Counts(base), c.counts);
        EXPECT_EQ(base->QueryStarbase()->QueryResource() != nullptr, c.mines);
        // A null text means the case makes no claim about the log.
        if (c.logged) {
            EXPECT_TRUE(log_.Contains(c.logged)) << log_.Text();
        }
        // Removes the starbase before the next case creates another with serial 40 on the same
        // square.
        map_.KillShip(base);
    }
}

} // namespace
