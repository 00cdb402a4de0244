/*
 * Checks the real galaxy map behind the empires: its layers as the galaxy size changes, its
 * answers about stars and fog, a load without a fog file, and home stars, trade and surrender.
 * InstalledMap points the game's file root at a temporary folder and installs the map; a test then
 * sets a size, which builds the layers, and puts stars on them with PlaceStar. The galaxy is
 * declared before the InstalledMap, so the map is cleared while the galaxy still exists. The
 * expected numbers rest on 64 units to a square and 12 squares to a sector.
 */
#include "game/map/galaxy_map.h"

#include <gtest/gtest.h>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/trade_route.h"
#include "game/map/fog_bytes.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

// The program's galaxy map installed for the test's lifetime.
class InstalledMap {
public:
    // old_ is initialized before this body runs, so it holds the previous root when the temporary
    // one replaces it.
    InstalledMap() : old_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        InstallGalaxyMap();
    }
    // Empties the map before taking its links away, and puts the root back before dir_ is
    // destroyed, since members go after this body. Two tests have cleared the map by then, so a
    // second clearing has to be harmless.
    ~InstalledMap() {
        QueryGalaxyMap().ClearMap();
        classGalaxy::SetMapLinks(nullptr);
        platform::GameFiles().SetRoot(old_);
    }
    InstalledMap(const InstalledMap&) = delete;
    InstalledMap& operator=(const InstalledMap&) = delete;

private:
    testing_support::TempDir dir_;
    std::filesystem::path old_;
};

// Puts a star with one planet of quality 10 on square (x, y), not yet owned by anyone. Star slot s
// goes with star number s + 1 and planet slot s + 1, so planet slot 0 stays empty. Both the map
// and the galaxy must be given the star.
classStar* PlaceStar(classGalaxy& galaxy, OVTileMap* map, int32_t slot, int32_t x, int32_t y) {
    classStar* star = map->CreateStar(nullptr, slot + 1);
    // The middle of the square: x = 13 gives 13 * 64 + 32 = 864. The star position set next is one
    // unit less, 863, still in the same square.
    star->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0);
    star->SetStarPosition(x * 64 + 31, y * 64 + 31);
    map->AddStar(star);
    galaxy.SetStar(slot, star);
    auto* planet = new classPlanet;
    planet->SetIndex(slot + 1);
    planet->SetStarIndex(slot);
    planet->SetQuality(10);
    galaxy.SetPlanet(slot + 1, planet);
    star->AddPlanet(slot + 1);
    return star;
}

TEST(GalaxyMapTest, SettingTheSizeBuildsTheLayersAndClearingFreesThem) {
    testing_support::TestGalaxy galaxy;
    InstalledMap installed;
    ASSERT_EQ(galaxy->SetGalaxySize(4), 0);
    OVTileMap* game = QueryGalaxyMap().QueryGameMap();
    ASSERT_NE(game, nullptr);
    // 4 sectors of 12 squares a side.
    EXPECT_EQ(game->QueryWidth(), 48);
    EXPECT_EQ(QueryGalaxyMap().Layers().QuerySectorsPerSide(), 4);
    EXPECT_EQ(FogOfWar().QueryFogMap(), QueryGalaxyMap().QueryFogMap());
    EXPECT_GT(galaxy->QueryStarCount(), 0);

    galaxy->CreatePlainCivilization("Player", 0, "");
    classStar* star = PlaceStar(*galaxy, game, 0, 13, 14);
    FoundColony(*galaxy, star->QueryPlanet(0), 0, 100);
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    EXPECT_EQ(links.QueryStarOwner(star), 0);
    // Square (13, 14) lies in sector (13 / 12, 14 / 12) = (1, 1).
    EXPECT_EQ(links.QueryStarSectorX(star), 1);
    EXPECT_EQ(links.QueryStarSectorY(star), 1);
    EXPECT_EQ(links.QueryStarPopulation(star), 100u);
    EXPECT_EQ(links.StarHasDefenders(star), 0);
    EXPECT_EQ(galaxy->QueryPlanet(1)->QueryColony()->QuerySectorX(), 1);
    EXPECT_EQ(links.QueryNumFreeOrbitSlots(star), 16);
    EXPECT_EQ(links.QueryNumFreeOrbitSlots(nullptr), 0);
    EXPECT_STREQ(links.QueryStarName(star), star->QueryName());
    EXPECT_FLOAT_EQ(links.QueryStarPosition(star).x, 13 * 64 + 32);
    star->SetInfluenceBase(4);
    // sqrt(100 / 1000 + 1) + 4 = 5 in its own sector only, and for its owner only.
    EXPECT_EQ(links.SumStarInfluenceInSector(0, 1, 1), 5);
    EXPECT_EQ(links.SumStarInfluenceInSector(0, 0, 1), 0);
    EXPECT_EQ(links.SumStarInfluenceInSector(1, 1, 1), 0);
    EXPECT_EQ(links.QueryFogByte(13, 14), 1);
    EXPECT_EQ(links.QueryFogByte(30, 30), 255);
    // A square off the map reads like an unseen one, 255, instead of failing.
    EXPECT_EQ(links.QueryFogByte(-1, 999), 255);

    ASSERT_EQ(galaxy->SetGalaxySize(5), 0); // a new size clears the old map first
    EXPECT_EQ(galaxy->QueryStar(0), nullptr);
    EXPECT_EQ(galaxy->QueryPlanet(1), nullptr);
    // Asked for again, since the pointer in game came from the map of the old size; 5 * 12 = 60.
    EXPECT_EQ(QueryGalaxyMap().QueryGameMap()->QueryWidth(), 60);
    galaxy->ClearMap();
    EXPECT_EQ(QueryGalaxyMap().QueryGameMap(), nullptr);
    EXPECT_EQ(FogOfWar().QueryFogMap(), nullptr);
}

TEST(GalaxyMapTest, ALoadedGameWithoutFogFileSeesWhatItsStarsSee) {
    testing_support::TestGalaxy galaxy;
    InstalledMap installed;
    ASSERT_EQ(galaxy->SetGalaxySize(4), 0);
    galaxy->CreatePlainCivilization("Player", 0, "");
    classStar* star = PlaceStar(*galaxy, QueryGalaxyMap().QueryGameMap(), 0, 20, 20);
    FoundColony(*galaxy, star->QueryPlanet(0), 0, 100);
    // The temporary folder is new and holds no such save, so the fog must come from the colony's
    // star.
    QueryGalaxyMap().LoadFogOfWar("Save\\Missing");
    OVTileMap* fog = QueryGalaxyMap().QueryFogMap();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(FogOfWar().QueryFogMap(), fog);
    EXPECT_EQ(fog::FogByteGet(fog->QuerySquare(20, 20), 0), 1);
    EXPECT_EQ(fog::FogByteGet(fog->QuerySquare(40, 40), 0), 255);
}

TEST(GalaxyMapTest, EmpiresPlaceTradeAndSurrenderOnTheRealMap) {
    testing_support::TestGalaxy galaxy;
    InstalledMap installed;
    ASSERT_EQ(galaxy->SetGalaxySize(4), 0);
    OVTileMap* game = QueryGalaxyMap().QueryGameMap();
    classCivilization* player = galaxy->CreatePlainCivilization("Player", 0, "");
    classCivilization* rival = galaxy->CreatePlainCivilization("Rival", 1, "");
    classStar* home = PlaceStar(*galaxy, game, 0, 2, 2);
    classStar* far = PlaceStar(*galaxy, game, 1, 40, 2);
    FoundColony(*galaxy, home->QueryPlanet(0), 0, 500);

    // The only free star becomes the rival's home, its planet settled.
    rival->SetClass(kCivMajorEmpire);
    ASSERT_EQ(rival->PlaceHomeColony(18), far);
    EXPECT_EQ(far->QueryOwner(), 1);
    ASSERT_NE(far->QueryFirstColony(), nullptr);
    EXPECT_EQ(far->QueryPopulation(), 1000u);
    EXPECT_EQ(far->QueryPlanet(0)->QueryQuality(), 18u);
    EXPECT_EQ(player->PlaceHomeColony(18), nullptr); // nothing free is left

    // A route between the two home stars measures the real distance.
    classTradeRoute* route = player->QueryTradeRoute(0);
    route->Start(nullptr, home);
    route->SetPartnerStar(far);
    // The stars are 40 - 2 = 38 squares apart, 38 * 64 = 2432 units, and the length is twice that,
    // 4864.
    EXPECT_EQ(route->CalcLength(), 2 * 38 * 64);
    EXPECT_EQ(player->HasObjectInSector(0, 0), 1);
    // Square 40 lies in sector 40 / 12 = 3, where the rival alone has a star.
    EXPECT_EQ(player->HasForeignObjectInSector(3, 0), 1);
    EXPECT_EQ(player->HasObjectInSector(3, 0), 0);

    // The star and its colony must change owner together, or the two would disagree.
    rival->SurrenderTo(0);
    EXPECT_EQ(far->QueryOwner(), 0);
    EXPECT_EQ(far->QueryFirstColony()->QueryOwner(), 0);
    EXPECT_EQ(rival->QueryEliminated(), 1);
    galaxy->ClearMap();
}

} // namespace
