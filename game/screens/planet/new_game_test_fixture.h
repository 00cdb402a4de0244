#pragma once
// For the planet windows' and the lists' tests: the data set's layouts, strings and fonts, and a
// generated galaxy of a new game with the player's empire and home colony. A test's fixture makes
// its windows after SetUp and deletes them before TearDown.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin.h"
#include "game/ai/game_model_links.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"
#include "game/world/new_game.h"
#include "tests/support/scoped_log.h"

namespace new_game_test {

class NewGameTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVANE_GAME_DIR);
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        QueryUISpriteManager()->RegisterBlocks("Gfx\\*.zkl");
        QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        RegisterGameModelLinks(GameModelHost{});
        SetInterfaceThread();
        ASSERT_EQ(GalaxyInitialize(), 0);
        galaxy_ = QueryGalaxy();
        NewGameSetup setup;
        std::snprintf(setup.leaderName, sizeof setup.leaderName, "Zara");
        std::snprintf(setup.empireName, sizeof setup.empireName, "Terran Alliance");
        setup.opponentPresent[0] = 1;
        ASSERT_EQ(StartNewGame(*galaxy_, &setup, 1), 0);
        player_ = galaxy_->FindCivilization(0);
        for (int32_t slot = 0; slot < kMaxColonies && !home_; ++slot)
            if (classColony* c = galaxy_->QueryColony(slot); c && c->QueryOwner() == 0)
                home_ = c;
        ASSERT_NE(home_, nullptr);
    }
    void TearDown() override {
        GalaxyUninitialize();
        DestroyUILayer();
        ResetGameShellState();
        std::filesystem::current_path(previous_);
    }

    testing_support::ScopedLog log_;
    std::filesystem::path previous_;
    MWin root_;
    classGalaxy* galaxy_ = nullptr;
    classCivilization* player_ = nullptr;
    classColony* home_ = nullptr;
};

} // namespace new_game_test
