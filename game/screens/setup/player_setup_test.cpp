// The player setup on the data set's layout and models, built and shown through the shell's set-up
// screen hooks as the opening menu's new game shows it: the player's sign, the planet of the chosen
// habitable-planets setting, and the galaxy preview of the chosen size.
#include "game/screens/setup/player_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/ft_data_manager.h"
#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "game/screens/setup/setup_screens.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/setup_screen_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

using P = PlayerSetup;

class PlayerSetupTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVANE_GAME_DIR);
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        QueryUISpriteManager()->RegisterBlocks("Setup\\*.zkl");
        QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        // As the start-up does before the opening menu: only the set-up models are there yet, the
        // game's own load with the galaxy.
        LoadSetupModels();
        ModelMWinSetModelManager(QueryMapModels());
        RegisterGameSetupScreens();
        QuerySetupScreens().create();
        QuerySetupScreens().showNewGame();
        setup_ = QueryPlayerSetup();
        ASSERT_NE(setup_, nullptr);
        ASSERT_FALSE(setup_->QueryHidden());
    }
    void TearDown() override {
        QuerySetupScreens().destroy();
        DestroyUILayer();
        ResetGameShellState();
        std::filesystem::current_path(previous_);
    }
    void Press(uint16_t key) { setup_->SendMessage(MakeMessage(kEventActivated, key), 0, 0); }
    std::string ModelOf(uint16_t key) {
        auto* window = dynamic_cast<ModelMWin*>(setup_->QueryControl(key));
        if (!window || !window->QueryModel() || window->QueryHidden())
            return "";
        return std::string(window->QueryModel()->QueryModelName()) + "/" + window->QueryModel()->QueryAnimationName();
    }

    std::filesystem::path previous_;
    PlayerSetup* setup_ = nullptr;
};

TEST_F(PlayerSetupTest, ThePlayersSignStandsBesideTheNames) {
    EXPECT_EQ(ModelOf(P::kPlayerLogo), "Logo00/Default");
}

// The game's models load later into the same names: the sign and the planets the setup brought
// early still play what the map and the planet screens ask of them.
TEST_F(PlayerSetupTest, TheGamesModelsLoadedLaterKeepTheirOwnAnimations) {
    LoadMapModels();
    struct Case {
        const char* model;
        const char* animation;
    } cases[] = {{"Logo00", "Star"}, {"Logo00", "Default"}, {"Planet01", "Large"}, {"Planet20", "Small"},
                 {"Planet02", "Default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + "/" + c.animation);
        Model2DInstance* instance = QueryMapModels()->CreateInstance(c.model);
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->PlayAnimation(c.animation, 0x22), 0);
        QueryMapModels()->ReleaseInstance(instance);
    }
}

// Each habitable-planets setting shows its planet; the buttons stop at the ends and the planet with
// them.
TEST_F(PlayerSetupTest, TheHabitablePlanetsSettingShowsItsPlanet) {
    for (int i = 0; i < 4; ++i)
        Press(P::kHabitableLeft);
    EXPECT_EQ(ModelOf(P::kPlanetModel), "Planet01/Default");
    const char* expected[] = {"Planet10", "Planet06", "Planet17", "Planet20", "Planet20"};
    for (const char* model : expected) {
        SCOPED_TRACE(model);
        Press(P::kHabitableRight);
        EXPECT_EQ(ModelOf(P::kPlanetModel), std::string(model) + "/Default");
    }
    Press(P::kHabitableLeft);
    EXPECT_EQ(ModelOf(P::kPlanetModel), "Planet17/Default");
}

// A galaxy size whose movie cannot be played (this program installs no movie decoder, as a machine
// without one) shows its still in the frame, and the movie window stays closed and out of the way.
TEST_F(PlayerSetupTest, WithoutAPlayableMovieEachGalaxySizeShowsItsStill) {
    auto* movie = dynamic_cast<BinkWindow*>(setup_->QueryControl(P::kGalaxyMovie));
    MWin* still = setup_->QueryControl(P::kGalaxyPicture);
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(still, nullptr);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(movie->IsOpen());
        EXPECT_TRUE(movie->QueryHidden());
        EXPECT_FALSE(still->QueryHidden());
        EXPECT_NE(still->QueryPicture(), nullptr);
        Press(P::kSizeRight);
    }
    EXPECT_EQ(P::GalaxyMoviePath(2), "Setup\\galaxy_map_2.bik");
    EXPECT_EQ(P::GalaxyStillPath(2), "Setup\\galaxy_map_2.pcx");
}

// The pictures never take the keys: a pointer passing over the sign leaves them with the name the
// player is typing.
TEST_F(PlayerSetupTest, APointerOverThePicturesLeavesTheKeysWithTheNameEntry) {
    MWin* entry = setup_->QueryControl(P::kLeaderName);
    ASSERT_NE(entry, nullptr);
    entry->SetFocus();
    ASSERT_EQ(MWinQueryFocusWindow(), entry);
    for (uint16_t key : {P::kPlayerLogo, P::kPlanetModel}) {
        MWin* picture = setup_->QueryControl(key);
        ASSERT_NE(picture, nullptr);
        picture->SendMessage(MakeMessage(kEventMouseMove, 0), 0, 0);
        EXPECT_EQ(MWinQueryFocusWindow(), entry) << key;
    }
}

} // namespace
