/*
 * Generates whole new games from a setup and a seed and checks what stands on the map afterwards.
 * The fixture copies the default rules into a folder of its own, points the game's file root there
 * and builds a galaxy on a newly installed map; tests that change the rules write to that folder
 * and build the galaxy again. PlacedObjects flattens the map into a list, which the spacing checks
 * and the same-seed comparison both use. The random generator is shared by the whole process, so
 * tests seed it right before the generation they measure.
 */
#include "game/world/galaxy_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/map/anomaly.h"
#include "game/map/galaxy_map.h"
#include "game/map/resource.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"
#include "game/rules/resource_type.h"
#include "game/rules/type_database.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

// A game folder with the default rules and star names.
class Generator : public ::testing::Test {
protected:
    // The order counts: the galaxy reads its rule types while it is being built, so the files and
    // the root must be in place before, and so must the map it links to.
    void SetUp() override {
        std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "rules", folder_ / "Data",
                              std::filesystem::copy_options::recursive);
        // The root belongs to the whole process, so TearDown must put the old one back for the
        // tests that follow.
        previousRoot_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(folder_.Path());
        InstallGalaxyMap();
        galaxy_ = std::make_unique<testing_support::TestGalaxy>();
    }
    void TearDown() override {
        // The galaxy goes first, while the map links and the rules folder its objects were built
        // on are still there.
        galaxy_.reset();
        SetStarShipLinks(nullptr);
        platform::GameFiles().SetRoot(previousRoot_);
    }
    classGalaxy& Galaxy() { return **galaxy_; }
    // The next new game in a galaxy of its own.
    void Fresh() {
        // The old galaxy must be gone before a new map is installed, or its stars and ships would
        // outlive the map they stand on. The file root and the random generator are left alone, so
        // callers seed again.
        galaxy_.reset();
        InstallGalaxyMap();
        galaxy_ = std::make_unique<testing_support::TestGalaxy>();
    }

    // Fills the first opponents places, at most 5, and leaves the rest of the setup at its
    // defaults, the player's race code among them.
    NewGameSetup Setup(int32_t size, int32_t opponents) const {
        NewGameSetup setup;
        std::snprintf(setup.empireName, sizeof setup.empireName, "Terrans");
        setup.galaxySize = size;
        setup.advantageLevel = 5;
        setup.habitablePlanets = 10;
        // Spread across the thresholds of the empire code: 10 and 32 lie below all of them, 55
        // passes the 50 of the personality bonuses, 80 also passes 60 and 70, and 120 passes 90.
        const int32_t intelligence[5] = {10, 32, 55, 80, 120};
        for (int32_t i = 0; i < opponents; ++i) {
            setup.opponentPresent[i] = 1;
            setup.opponentIntelligence[i] = intelligence[i];
            // Gives 0, 20, 40, 60 and 80, stored as 1 to 81, so the first three opponents fall
            // under the alignment limit of 50 in RollPersonality and the last two don't.
            setup.opponentAlignment[i] = 20 * i;
            std::snprintf(setup.opponentEmpireNames[i], kSetupNameSize, "Empire %d", i + 1);
        }
        return setup;
    }

    // Every object that the generator keeps apart, with its square.
    struct Placed {
        const char* what;
        int32_t slot;
        int32_t x;
        int32_t y;
    };
    // Lists stars, then anomalies, then resources, each by slot. The fixed order is what lets two
    // galaxies be compared by their lists alone. Inactive stars and anomalies are left out, and
    // ships are not listed since they may stand next to a star.
    std::vector<Placed> PlacedObjects() {
        std::vector<Placed> placed;
        classGalaxy& g = Galaxy();
        for (int32_t i = 0; i < g.QueryStarCount(); ++i)
            if (classStar* s = g.QueryStar(i); s && s->IsActive())
                placed.push_back({"star", i, s->QueryTileX(), s->QueryTileY()});
        for (int32_t i = 0; i < g.QueryAnomalyCount(); ++i)
            if (classAnomaly* a = g.QueryAnomaly(i); a && a->IsActive())
                placed.push_back({"anomaly", i, a->QueryTileX(), a->QueryTileY()});
        for (int32_t i = 0; i < kMaxResources; ++i)
            if (classResource* r = g.QueryResource(i))
                placed.push_back({"resource", i, r->QueryTileX(), r->QueryTileY()});
        return placed;
    }

    // Expects a galaxy just generated and not played on. An ASSERT in here leaves this function
    // alone, so the caller has to ask HasFatalFailure before it goes on.
    void CheckInvariants(int32_t size, uint32_t seed) {
        SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
        classGalaxy& g = Galaxy();
        const int32_t squares = g.QueryMapSquareWidth();
        const std::vector<Placed> placed = PlacedObjects();
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t j = i + 1; j < placed.size(); ++j) {
                // One axis is enough: (5,5) and (7,5) are apart, (5,5) and (6,6) are not. At least
                // one square thus lies between two objects, diagonals included.
                const bool apart = std::abs(placed[i].x - placed[j].x) > 1 || std::abs(placed[i].y - placed[j].y) > 1;
                ASSERT_TRUE(apart) << placed[i].what << " " << placed[i].slot << " and " << placed[j].what << " "
                                   << placed[j].slot << " at " << placed[i].x << "," << placed[i].y;
            }
            // Resources also keep off the map's outermost ring: with 24 squares a side they may
            // stand on 1 to 22. Stars and anomalies are not held to this.
            if (std::string(placed[i].what) == "resource") {
                EXPECT_GT(placed[i].x, 0);
                EXPECT_GT(placed[i].y, 0);
                EXPECT_LT(placed[i].x, squares - 1);
                EXPECT_LT(placed[i].y, squares - 1);
            }
        }
        classStar* sol = g.QueryStar(0);
        ASSERT_NE(sol, nullptr);
        EXPECT_STREQ(sol->QueryName(), "Sol");
        EXPECT_EQ(sol->QueryOwner(), 0);
        EXPECT_EQ(sol->QueryType(), classStar::kRichType);
        // At least three, because the named planets take the first three places; Sol may have
        // more.
        ASSERT_GE(sol->QueryPlanetCount(), 3);
        const char* names[3] = {"Earth", "Mars", "Saturn"};
        for (int32_t p = 0; p < 3; ++p) {
            EXPECT_EQ(sol->QueryPlanetSlot(p), p);
            EXPECT_STREQ(g.QueryPlanet(p)->QueryName(), names[p]);
        }
        // The Earth's quality varies between 16 and 20, both included, while the other two are
        // fixed.
        EXPECT_GE(g.QueryPlanet(0)->QueryBaseQuality(), 16);
        EXPECT_LE(g.QueryPlanet(0)->QueryBaseQuality(), 20);
        EXPECT_EQ(g.QueryPlanet(1)->QueryBaseQuality(), 8);
        EXPECT_EQ(g.QueryPlanet(2)->QueryBaseQuality(), 3);
        // Every civilization with a home system sits on a star of its own.
        std::vector<int32_t> homes;
        // The player is 0, the empires 1 to 5, the minor races 6 to 9. The outlaws 13 and 17 have
        // no home and are checked further down; indexes not in this game are skipped.
        for (int32_t index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
            classCivilization* c = g.FindCivilization(index);
            if (!c)
                continue;
            const classPlanet* home = c->QueryHomePlanet();
            ASSERT_NE(home, nullptr) << index;
            classStar* star = g.QueryStar(home->QueryStarIndex());
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->QueryOwner(), index);
            EXPECT_TRUE(star->IsActive());
            // The list grows as the loop runs, so each pair of homes is compared once.
            for (int32_t other : homes)
                EXPECT_NE(other, home->QueryStarIndex());
            homes.push_back(home->QueryStarIndex());
        }
        for (int32_t outlaw : {13, 17}) {
            classCivilization* c = g.FindCivilization(outlaw);
            ASSERT_NE(c, nullptr);
            // Looks at the player and the empires. Relation 1 is war, which CreateOutlaws
            // declares.
            for (int32_t other = 0; other < 6; ++other) {
                if (g.FindCivilization(other)) {
                    EXPECT_EQ(c->QueryRelation(other), 1) << outlaw << " with " << other;
                }
            }
        }
        // Minor races by galaxy size, from the root of the sector count with its cap of 4. The
        // loop tests both ways: at size 0, indexes 6 and 7 must exist, 8 and 9 must not.
        const int32_t minors[6] = {2, 2, 2, 3, 4, 4};
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(g.FindCivilization(6 + k) != nullptr, k < minors[size]) << k;
        EXPECT_EQ(g.QueryFirstMonth(), 1);
        EXPECT_EQ(g.QueryYear(), 2178);
        EXPECT_EQ(g.QueryMonth(), 1);
    }

    testing_support::TempDir folder_;
    std::filesystem::path previousRoot_;
    std::unique_ptr<testing_support::TestGalaxy> galaxy_;
};

TEST_F(Generator, InvariantsHoldForManySeedsAndEverySize) {
    // How many seeds each size gets, 85 galaxies in all. CheckInvariants compares every pair of
    // objects, so its cost grows with the square of their number and the large sizes are the slow
    // ones.
    const uint32_t seedsBySize[6] = {30, 30, 12, 6, 4, 3};
    for (int32_t size = 0; size < 6; ++size) {
        for (uint32_t seed = 1; seed <= seedsBySize[size]; ++seed) {
            SeedRandom(seed);
            // Seeds 1 to 6 give 1, 2, 3, 4, 5 and 0 opponents. Sizes with fewer seeds don't see
            // all counts: size 5 runs with 1 to 3.
            const NewGameSetup setup = Setup(size, static_cast<int32_t>(seed % 6));
            ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
            CheckInvariants(size, seed);
            // Without this the loop would go on to the next seed after a failed ASSERT in
            // CheckInvariants.
            if (HasFatalFailure())
                return;
            Fresh();
        }
    }
}

TEST_F(Generator, RefusesAMissingSetupOrABadSize) {
    EXPECT_EQ(GenerateGalaxy(Galaxy(), nullptr), 1);
    NewGameSetup setup = Setup(0, 0);
    // Sizes run from 0 to 5, so 6 is the first one out of range.
    setup.galaxySize = 6;
    EXPECT_EQ(GenerateGalaxy(Galaxy(), &setup), 1);
    // A refusal must come before anything is built, so not even Sol exists.
    EXPECT_EQ(Galaxy().QueryStar(0), nullptr);
}

TEST_F(Generator, SetupExtremesNeitherDivideByZeroNorHang) {
    for (int32_t habitable : {64, 65, 66, 200}) {
        for (int32_t advantage : {0, 100, 101, 150}) {
            // The same seed for all 16 combinations, so the two settings are the only difference
            // between the galaxies. A hang would show as a test that doesn't end; there is no time
            // limit here.
            SeedRandom(3);
            NewGameSetup setup = Setup(0, 2);
            setup.habitablePlanets = habitable;
            setup.advantageLevel = advantage;
            ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
            EXPECT_GE(Galaxy().QueryPlanet(0)->QueryBaseQuality(), 16);
            Fresh();
        }
    }
}

TEST_F(Generator, AShortStarListNamesTheRestByNumber) {
    std::filesystem::remove(folder_ / "Data" / "stars.lst");
    // The galaxy is not rebuilt after this write: star names are read during the generation,
    // unlike the rule types. The list holds a comment line, an empty line, padding and a trailing
    // comment, none of which may end up in a name.
    folder_.Write("Data/stars.lst", "// two names\nAlpha\n\n   Beta   // and a comment\n");
    SeedRandom(5);
    const NewGameSetup setup = Setup(0, 1);
    ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
    classGalaxy& g = Galaxy();
    EXPECT_STREQ(g.QueryStar(0)->QueryName(), "Sol");
    // A star takes the name at its own slot, and slot 0 is always called Sol, so Alpha goes unused
    // and star 1 gets Beta. Past the end of the list the number is the slot plus one: slot 2
    // becomes Star 3.
    EXPECT_STREQ(g.QueryStar(1)->QueryName(), "Beta");
    EXPECT_STREQ(g.QueryStar(2)->QueryName(), "Star 3");
    for (int32_t i = 1; i < g.QueryStarCount(); ++i) {
        classStar* star = g.QueryStar(i);
        if (star->IsActive()) {
            EXPECT_STRNE(star->QueryName(), "") << i;
        }
    }
}

TEST_F(Generator, TheSameSeedGivesTheSameGalaxy) {
    // Coordinates in PlacedObjects order, so an object that merely changed its slot would show up
    // as a difference as well.
    auto positions = [this]() {
        std::vector<int32_t> all;
        for (const Placed& p : PlacedObjects()) {
            all.push_back(p.x);
            all.push_back(p.y);
        }
        return all;
    };
    SeedRandom(9);
    NewGameSetup setup = Setup(1, 5);
    ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
    const std::vector<int32_t> first = positions();
    const int32_t civilizations = Galaxy().QueryCivilizationCount();
    // A second new game in the same galaxy starts from nothing of the first.
    SeedRandom(9);
    ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
    EXPECT_EQ(positions(), first);
    EXPECT_EQ(Galaxy().QueryCivilizationCount(), civilizations);
    // The player, five empires, the sharks and the pirates, and two minor races at size 1.
    EXPECT_EQ(civilizations, 1 + 5 + 2 + 2);
}

TEST_F(Generator, ResourceTypesAreDealtOutBeforeAnyRepeats) {
    SeedRandom(21);
    const NewGameSetup setup = Setup(5, 0);
    ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
    classGalaxy& g = Galaxy();
    const int32_t types = g.QueryTypes().QueryResourceTypeCount();
    // The largest size is used because the test needs more resources than types; otherwise no type
    // would ever be dealt twice.
    ASSERT_GT(g.QueryResourceCount(), types);
    std::vector<const classResourceType*> dealt;
    for (int32_t m = 0; m < g.QueryResourceCount(); ++m) {
        ASSERT_NE(g.QueryResource(m), nullptr) << m;
        dealt.push_back(g.QueryResource(m)->QueryType());
        ASSERT_NE(dealt.back(), nullptr);
    }
    // The first round: as many resources as there are types, and no two alike.
    for (int32_t i = 0; i < types; ++i)
        for (int32_t j = i + 1; j < types; ++j)
            EXPECT_NE(dealt[i], dealt[j]) << i << " " << j;
    // From the second round on just neighbours must differ, the seam between rounds included. With
    // types A, B and C, the deal A B C A passes and A B C C fails.
    for (size_t m = static_cast<size_t>(types); m < dealt.size(); ++m)
        EXPECT_NE(dealt[m], dealt[m - 1]) << m;
}

TEST_F(Generator, AShipWithNoFreeSquareAroundItsStarEntersOrbit) {
    SeedRandom(4);
    const NewGameSetup setup = Setup(0, 0);
    ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
    classGalaxy& g = Galaxy();
    classStar* star = g.QueryStar(1);
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    // Marks the star's own square and its eight neighbours as taken. The star may stand at the
    // map's edge, so each square is tested before it is touched.
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            if (map->IsInside(star->QueryTileX() + dx, star->QueryTileY() + dy))
                map->QuerySquare(star->QueryTileX() + dx, star->QueryTileY() + dy)[0] |= TileMap::kMarkMask;
    classStarship* ship = CreateShipOfType(g, "ColonyShip", 0);
    ASSERT_NE(ship, nullptr);
    PlaceShipNearStar(ship, star);
    EXPECT_EQ(star->QueryOrbitingShip(0), ship);

    // A free square takes the ship: the first of x - 1 .. x + 1, then y - 1 .. y + 1.
    classStar* other = g.QueryStar(2);
    // Wipes the marks of the first half, then takes just the corner at x - 1, y - 1. The search
    // runs through y before it moves on in x, so the next square it tries is x - 1, y.
    map->ClearSquareMarks();
    map->QuerySquare(other->QueryTileX() - 1, other->QueryTileY() - 1)[0] |= TileMap::kMarkMask;
    classStarship* second = CreateShipOfType(g, "SurveyShip", 0);
    PlaceShipNearStar(second, other);
    EXPECT_EQ(second->QueryTileX(), other->QueryTileX() - 1);
    EXPECT_EQ(second->QueryTileY(), other->QueryTileY());
    // The ship must mark its square itself, or the next one placed here would land on top of it.
    EXPECT_NE(map->QuerySquare(second->QueryTileX(), second->QueryTileY())[0] & TileMap::kMarkMask, 0u);
}

TEST_F(Generator, RandomShipsAreCheapAndPlain) {
    SeedRandom(6);
    const NewGameSetup setup = Setup(0, 1);
    ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
    for (int i = 0; i < 20; ++i) {
        classStarship* ship = CreateRandomShip(Galaxy(), 1);
        ASSERT_NE(ship, nullptr);
        EXPECT_LE(ship->QueryCost(), 120);
        // None of these eight ability bits may be set, whichever type the draw picks.
        EXPECT_EQ(ship->QueryAbilities() & (0x4u | 0x1u | 0x800u | 0x400u | 0x2u | 0x40u | 0x200u | 0x20u), 0u);
        EXPECT_EQ(ship->QueryOwner(), 1);
    }
    // An unknown type name gives null, which LaunchShip relies on.
    EXPECT_EQ(CreateShipOfType(Galaxy(), "NoSuchShip", 1), nullptr);
}

TEST_F(Generator, RandomAnomaliesFillTheFirstEmptySlotOnlyWhenTheDrawSaysSo) {
    SeedRandom(8);
    const NewGameSetup setup = Setup(0, 0);
    ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
    classGalaxy& g = Galaxy();
    // Makes a single gap in the anomalies, so slot 3 is the first empty one and the place a new
    // anomaly has to go.
    g.SetAnomaly(3, nullptr);
    int spawned = 0;
    for (uint32_t seed = 1; seed < 200 && !g.QueryAnomaly(3); ++seed) {
        SeedRandom(seed);
        // Predicts the first draw of SpawnRandomAnomaly, a chance of 1 in 10, and then seeds again
        // so that the call sees the same number. A lost draw must leave the slot empty.
        const bool chance = Random() % 10 == 5;
        SeedRandom(seed);
        SpawnRandomAnomaly(g);
        if (!chance) {
            EXPECT_EQ(g.QueryAnomaly(3), nullptr);
        }
        // The loop ends as soon as the slot is filled, so this can count to 1 at most; 0 would
        // mean that none of the seeds brought an anomaly.
        spawned += g.QueryAnomaly(3) != nullptr;
    }
    ASSERT_EQ(spawned, 1);
    EXPECT_EQ(g.QueryAnomaly(3)->QueryIndex(), 3);
    EXPECT_NE(g.QueryAnomaly(3)->QueryType(), nullptr);
}

TEST_F(Generator, WithoutAnomalyTypesThereAreNoAnomaliesAndNoneSpawn) {
    // The old galaxy already holds the anomaly types, so it is dropped and a new one built once
    // the rules file is gone.
    galaxy_.reset();
    std::filesystem::remove(folder_ / "Data" / "Default.ANOMALY");
    Fresh();
    SeedRandom(2);
    const NewGameSetup setup = Setup(0, 1);
    ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
    for (int32_t l = 0; l < Galaxy().QueryAnomalyCount(); ++l)
        EXPECT_EQ(Galaxy().QueryAnomaly(l), nullptr);
    // Many seeds, since a single one would probably lose the 1 in 10 draw and prove nothing. Slot
    // 0 is the first empty slot here, so any anomaly spawned would appear in it.
    for (uint32_t seed = 1; seed < 50; ++seed) {
        SeedRandom(seed);
        SpawnRandomAnomaly(Galaxy());
    }
    EXPECT_EQ(Galaxy().QueryAnomaly(0), nullptr);
}

// Resource rules of our own: the ids given, each with a model of its own.
std::string ResourceRules(const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) {
        // Id 5 becomes the block RESOURCE 5 Ore5 with the model res_ore5.
        text += "RESOURCE " + std::to_string(id) + " Ore" + std::to_string(id) + "\n    Title \"Ore\"\n    Type 3\n";
        text += "    Model \"res_ore" + std::to_string(id) + "\"\n    Value 5\nENDRESOURCE\n\n";
    }
    return text;
}

// Rules without resource types leave the galaxy without resources: its count is 0.
TEST_F(Generator, ResourceTypesNeedNotBeNumberedFromOne) {
    struct Case {
        std::vector<int32_t> ids;
    };
    // Ids with gaps, a single id and none at all. Code that took an id for a position in the list
    // would go wrong with 5, 9 and 30, which stand at 0, 1 and 2.
    const Case cases[] = {{{5, 9, 30}}, {{7}}, {{}}};
    for (const Case& c : cases) {
        galaxy_.reset();
        // Written before Fresh, because the galaxy reads the types as it is built.
        folder_.Write("Data/Default.RESOURCE", ResourceRules(c.ids));
        Fresh();
        ASSERT_EQ(Galaxy().QueryTypes().QueryResourceTypeCount(), int32_t(c.ids.size()));
        SeedRandom(12);
        const NewGameSetup setup = Setup(1, 0);
        ASSERT_EQ(GenerateGalaxy(Galaxy(), &setup), 0);
        EXPECT_EQ(Galaxy().QueryResourceCount() == 0, c.ids.empty());
        for (int32_t m = 0; m < Galaxy().QueryResourceCount(); ++m) {
            const classResource* resource = Galaxy().QueryResource(m);
            // Just the presence of a type is checked, not the deal: with the single id 7 all
            // resources share one type, so neighbours can't differ.
            ASSERT_NE(resource, nullptr) << m;
            ASSERT_NE(resource->QueryType(), nullptr) << m;
        }
    }
}

} // namespace
