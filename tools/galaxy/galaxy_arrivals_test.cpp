// Two years of a generated galaxy in which scripted ships of the player colonise, survey, harvest and
// trade, played as whole turns by the tool's own new-game and turn code; the outcome is printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "game/ai/computer_players.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/trade_route.h"
#include "game/map/anomaly.h"
#include "game/map/arrival_hooks.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/map/map_kinds.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_turns.h"

namespace {

constexpr int32_t kPlayer = 0;
constexpr int32_t kMonths = 24;

// The player's choice of planet: the first free one of the star.
void ChooseFirstFreePlanet(classStarship* ship, classStar* star) {
    // Slots are tried in ascending order, and one counts as free when it holds a planet without a
    // colony. The return after the first hit keeps one ship to one colony; when no slot is free
    // nothing is founded.
    for (int32_t slot = 0; slot < classStar::kPlanetSlots; ++slot)
        if (classPlanet* planet = star->QueryPlanet(slot); planet && !star->QueryColony(slot)) {
            FoundColonyFromShip(*QueryGalaxy(), planet, ship);
            return;
        }
}

// Fixture that builds a small seeded galaxy in a temporary game folder and lets a test put
// ready-made ships of the player on the map. SetUp fills the pointers that Send and the searches
// for the nearest goal read; they must not be used once TearDown has uninitialised the galaxy.
class ScriptedGalaxy : public ::testing::Test {
protected:
    void SetUp() override {
        // The rules are copied into a Data folder of the temporary directory, so whatever the game
        // writes under its root stays out of the source tree.
        std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "rules", folder_ / "Data",
                              std::filesystem::copy_options::recursive);
        // The file root is shared by the whole process, so the old one is kept here, before an
        // assertion can end SetUp, for TearDown to put back.
        old_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(folder_.Path());
        galaxy_tool::RegisterToolGameModel();
        // The hooks in place are read, changed in one field and written back; starting from an
        // empty ArrivalHooks would drop any other hook already installed.
        ArrivalHooks hooks = QueryArrivalHooks();
        hooks.choosePlanet = ChooseFirstFreePlanet;
        SetArrivalHooks(hooks);
        ASSERT_EQ(GalaxyInitialize(), 0);
        galaxy_tool::NewGameOptions options;
        options.sectors = 4;
        options.seed = 26;
        options.gameFolder = folder_.Path().string();
        ASSERT_EQ(galaxy_tool::StartNewGame(*QueryGalaxy(), options), 0);
        galaxy_ = QueryGalaxy();
        map_ = QueryGalaxyMap().QueryGameMap();
        player_ = galaxy_->FindCivilization(kPlayer);
        ASSERT_NE(player_, nullptr);
        home_ = QueryPlanetStar(*galaxy_, player_->QueryHomePlanet());
        ASSERT_NE(home_, nullptr);
    }
    // GoogleTest runs this even when an assertion in SetUp has failed, so the hooks and the file
    // root are put back then too.
    void TearDown() override {
        SetArrivalHooks(ArrivalHooks{});
        GalaxyUninitialize();
        platform::GameFiles().SetRoot(old_);
    }

    // A ship of the player's of the type, beside home, sent on AutoPilot to the object's square.
    classStarship* Send(const char* type, const OVObject* goal) {
        classShipType* t = galaxy_->FindShipTypeByName(type);
        EXPECT_NE(t, nullptr) << type;
        classStarship* ship = map_->CreateShipObject(t->QueryModel());
        ship->CreateFromType(t, kPlayer);
        ship->SetHomeStar(home_);
        // The search for a square starts one column past home. x and y go in by address, so the
        // ship is placed on whatever square CheckSquareFree leaves in them.
        int32_t x = home_->QueryTileX() + 1, y = home_->QueryTileY();
        map_->CheckSquareFree(&x, &y);
        ship->PlaceAtSquare(x, y);
        ship->SetActive(1);
        map_->IndexShip(ship);
        // Only a star is also set as the target star; an anomaly or a resource is given by the
        // destination point alone. The downcast from OVObject relies on QueryKind having said
        // kStar.
        if (goal->QueryKind() == map_kind::kStar)
            ship->SetTargetStar(const_cast<classStar*>(static_cast<const classStar*>(goal)));
        ship->SetDestinationPoint(goal->QueryPosition(), 0);
        // The player's turn moves his ships on AutoPilot.
        ship->SetAutoPilot(1);
        return ship;
    }
    // The nearest star to home that passes the test.
    template <typename Test> classStar* NearestStar(Test test) const {
        // Home and inactive stars are passed over. The strict comparison keeps the earlier slot on
        // a tie, so the same galaxy gives the same choice; null comes back when no star passes.
        classStar* best = nullptr;
        for (int32_t slot = 0; slot < galaxy_->QueryStarCount(); ++slot) {
            classStar* star = galaxy_->QueryStar(slot);
            if (star && star != home_ && star->IsActive() && test(star) &&
                (!best || home_->QueryTileDistance(star, OVObject::kChebyshev) <
                              home_->QueryTileDistance(best, OVObject::kChebyshev)))
                best = star;
        }
        return best;
    }
    classResource* NearestResource() const {
        // Empty slots are skipped, and of two resources equally far from home the lower slot wins.
        // Null means there is none.
        classResource* best = nullptr;
        for (int32_t slot = 0; slot < galaxy_->QueryResourceCount(); ++slot) {
            classResource* resource = galaxy_->QueryResource(slot);
            if (resource && (!best || home_->QueryTileDistance(resource, OVObject::kChebyshev) <
                                          home_->QueryTileDistance(best, OVObject::kChebyshev)))
                best = resource;
        }
        return best;
    }
    classAnomaly* NearestAnomaly() const {
        classAnomaly* best = nullptr;
        for (int32_t slot = 0; slot < galaxy_->QueryAnomalyCount(); ++slot) {
            classAnomaly* anomaly = galaxy_->QueryAnomaly(slot);
            if (anomaly && (!best || home_->QueryTileDistance(anomaly, OVObject::kChebyshev) <
                                         home_->QueryTileDistance(best, OVObject::kChebyshev)))
                best = anomaly;
        }
        return best;
    }

    testing_support::TempDir folder_;
    std::filesystem::path old_;
    classGalaxy* galaxy_ = nullptr;
    OVTileMap* map_ = nullptr;
    classCivilization* player_ = nullptr;
    classStar* home_ = nullptr;
};

TEST_F(ScriptedGalaxy, InTwoYearsTheScriptedShipsColoniseSurveyHarvestAndTrade) {
    // A star without planets would leave ChooseFirstFreePlanet nothing to settle, so the test asks
    // for at least one.
    classStar* free =
        NearestStar([](const classStar* s) { return s->QueryOwner() == -1 && s->QueryPlanetCount() > 0; });
    classStar* partner = NearestStar([](const classStar* s) { return s->QueryOwner() > kPlayer; });
    classAnomaly* anomaly = NearestAnomaly();
    ASSERT_NE(free, nullptr);
    ASSERT_NE(partner, nullptr);
    ASSERT_NE(anomaly, nullptr);
    classResource* resource = NearestResource();
    ASSERT_NE(resource, nullptr);
    classCivilization* other = galaxy_->FindCivilization(partner->QueryOwner());
    for (classCivilization* civ : {player_, other}) {
        civ->SetUPMember(1);
        civ->SetTradeEnabled(1);
    }
    // Each civilization holds its own value towards the other, so the relation is set from both
    // sides.
    player_->SetRelation(other->QueryIndex(), 5);
    other->SetRelation(kPlayer, 5);
    // Noted now because a survey may remove the object: after the turns the anomaly pointer is
    // only compared with what the slot holds, never followed.
    const int32_t anomalySlot = anomaly->QueryIndex();
    const int32_t colonies = player_->QueryColonyCount();

    Send("ColonyShip", free);
    Send("SurveyShip", anomaly);
    Send("TradeShip", partner);
    Send("Constructor", resource);
    std::ostringstream out, errors;
    ASSERT_EQ(galaxy_tool::PlayTurns(*galaxy_, kMonths, out, errors), 0) << errors.str();
    // Written before the checks below, so a run that fails them still prints what became of each
    // ship.
    out << "outcome: colonies " << player_->QueryColonyCount() << " (from " << colonies << "), " << free->QueryName()
        << " owner " << free->QueryOwner() << ", anomaly "
        << (galaxy_->QueryAnomaly(anomalySlot) == anomaly ? "waiting" : "surveyed") << ", resource "
        << (resource->QueryMiningStarbase() ? "mined" : "waiting") << ", routes " << player_->CountTradeRoutes()
        << ", trade income " << player_->CalcTradeIncome() << "\n";
    std::printf("%s", out.str().c_str());

    EXPECT_EQ(player_->QueryColonyCount(), colonies + 1);
    EXPECT_EQ(free->QueryOwner(), kPlayer);
    EXPECT_NE(galaxy_->QueryAnomaly(anomalySlot), anomaly);
    const classStarship* starbase = resource->QueryMiningStarbase();
    ASSERT_NE(starbase, nullptr);
    EXPECT_EQ(starbase->QueryOwner(), kPlayer);
    const classTradeRoute* route = player_->QueryTradeRoute(0);
    ASSERT_TRUE(route->IsActive());
    EXPECT_EQ(route->QueryPartnerStar(), partner);
    EXPECT_GT(player_->CalcTradeIncome(), 0);
}

} // namespace
