// Invasions and the end of a game in the tool's whole turns, through the registration the tool
// shares with the program: a computer player's invasion of another's star and of the player's
// last star are fought at once, the turn lines print them, and losing the last star ends the game
// through the turn sequence, which the tool reports.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "platform/files.h"
#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_tool_fixture.h"
#include "tools/galaxy/galaxy_turns.h"

namespace {

class GalaxyEndings : public galaxy_tool_test::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        SetDebugLogPath((folder_.Path() / "debug.err").c_str());
        old_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(folder_.Path().string());
        galaxy_tool::RegisterToolGameModel();
        ASSERT_EQ(GalaxyInitialize(), 0);
        galaxy_tool::NewGameOptions options;
        options.sectors = 4;
        options.seed = 5;
        options.gameFolder = folder_.Path().string();
        ASSERT_EQ(galaxy_tool::StartNewGame(*QueryGalaxy(), options), 0);
        galaxy_ = QueryGalaxy();
    }
    void TearDown() override {
        GalaxyUninitialize();
        platform::GameFiles().SetRoot(old_);
    }

    classStar* HomeStar(int32_t civilization) {
        const classCivilization* civ = galaxy_->FindCivilization(civilization);
        return civ ? QueryPlanetStar(*galaxy_, civ->QueryHomePlanet()) : nullptr;
    }
    // A loaded troop transport of the owner's beside the star, as if it had just arrived.
    classStarship* Transport(int32_t owner, const classStar* star, int32_t troops) {
        classShipType* type = galaxy_->FindShipTypeByName("Troop Transport");
        EXPECT_NE(type, nullptr);
        OVTileMap* map = QueryGalaxyMap().QueryGameMap();
        classStarship* ship = map->CreateShipObject(type->QueryModel());
        ship->CreateFromType(type, owner);
        ship->PlaceAtSquare(star->QueryTileX() + 1, star->QueryTileY());
        ship->SetActive(1);
        map->IndexShip(ship);
        ship->SetTroops(troops);
        return ship;
    }

    classGalaxy* galaxy_ = nullptr;
    std::filesystem::path old_;
};

TEST_F(GalaxyEndings, InvasionsAreFoughtAtOnceAndTheLastStarLostEndsTheGame) {
    classStar* rivalHome = HomeStar(1);
    classStar* playerHome = HomeStar(0);
    ASSERT_NE(rivalHome, nullptr);
    ASSERT_NE(playerHome, nullptr);
    // Empire 2 takes empire 1's home.
    Transport(2, rivalHome, 100000)->InvadeStar(rivalHome);
    EXPECT_EQ(rivalHome->QueryOwner(), 2);
    // The player's other colonies are gone; then empire 3 takes his home.
    for (int32_t slot = 0; slot < kMaxColonies; ++slot)
        if (classColony* colony = galaxy_->QueryColony(slot);
            colony && colony->QueryOwner() == 0 && QueryPlanetStar(*galaxy_, colony->QueryPlanet()) != playerHome)
            DestroyColony(*galaxy_, colony->QueryPlanetIndex());
    Transport(3, playerHome, 100000)->InvadeStar(playerHome);
    EXPECT_EQ(playerHome->QueryOwner(), 3);

    std::ostringstream out, errors;
    EXPECT_EQ(galaxy_tool::PlayTurns(*galaxy_, 5, out, errors), 0) << errors.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("  invasion: 2 "), std::string::npos) << text.substr(0, 3000);
    EXPECT_NE(text.find(" took " + std::string(rivalHome->QueryName()) + " from 1 "), std::string::npos);
    EXPECT_NE(text.find(" took " + std::string(playerHome->QueryName()) + " from 0 "), std::string::npos);
    EXPECT_NE(text.find("game over in turn 1: defeat"), std::string::npos)
        << text.substr(text.size() > 800 ? text.size() - 800 : 0);
}

} // namespace
