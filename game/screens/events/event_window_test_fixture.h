/*
 * Gives each event-window test a working interface layer, a galaxy with the player's empire and a
 * message dialog, with the game screen replaced by a recorder. SetUp moves into the game folder,
 * since the resource masks are relative paths, and TearDown restores the old directory. Tests
 * drive a window with packed event codes and then compare the recorded text with the calls they
 * expect.
 */
#pragma once
// For the event windows' tests: the data set's layouts, strings and fonts from the built game
// folder, a galaxy of the test's own with the player's empire, and the message dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/generic_dialog.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace events_test {

// What the windows asked of the game screen, in order.
class ScreenLog : public EventWindowLinks {
public:
    void HideGameScreen() override { log += "hide;"; }
    void ShowGameScreen() override { log += "show;"; }
    void OpenResearchScreen() override { log += "research;"; }
    void OpenPlanetScreen() override { log += "planet;"; }
    void StartNewsWalk(bool any) override { log += any ? "walk;" : "map;"; }
    void ReturnToMap() override { log += "back to the map;"; }
    // Calls are appended and never cleared here, so order and repeats show: hiding the screen and
    // then opening research reads "hide;research;".
    std::string log;
};

class EventWindowTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVANE_GAME_DIR);
        SetInterfaceThread();
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        for (const char* mask : {"Setup\\*.zkl", "Gfx\\*.zkl", "Fonts\\*.fnt"})
            QueryUISpriteManager()->RegisterBlocks(mask);
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        dialog_ = std::make_unique<classGenericDialog>(&root_, nullptr, nullptr, QueryUISpriteManager(),
                                                       &QueryFontManager());
        SetEventMessageDialog(dialog_.get());
        SetEventWindowLinks(&screen_);
        player_ = galaxy_->CreatePlainCivilization("Terran Union", 0, nullptr);
    }
    // The links are reset first because the recorder is a member of this fixture. The dialog goes
    // before the UI layer, whose sprite manager it was given.
    void TearDown() override {
        SetEventWindowLinks(nullptr);
        dialog_.reset();
        ClearEventMessages();
        ShellState().betweenTurns.Clear();
        DestroyUILayer();
        std::filesystem::current_path(previous_);
    }

    // Fills both name fields and the description from one string, so a test can look for any of
    // them: "Lasers" gets the description "About Lasers".
    classTechType* AddTech(const char* name, int32_t id) {
        auto* tech = static_cast<classTechType*>(galaxy_->QueryTypes().AddTechType(name, id));
        std::snprintf(tech->recordName, sizeof tech->recordName, "%s", name);
        std::snprintf(tech->name, sizeof tech->name, "%s", name);
        tech->description = std::string("About ") + name;
        return tech;
    }
    // Packs the event code into the upper 16 bits and the control's key into the lower 16; key 5
    // leaves 5 in the low half.
    static uint32_t Activated(uint16_t key) { return (uint32_t(kEventActivated) << 16) | key; }
    static uint32_t KeyDown() { return uint32_t(kEventKeyDown) << 16; }

    std::filesystem::path previous_;
    testing_support::TestGalaxy galaxy_;
    ScreenLog screen_;
    // Declared before the dialog, which holds its address: members are destroyed in reverse order,
    // so the root window outlives it.
    MWin root_;
    std::unique_ptr<classGenericDialog> dialog_;
    classCivilization* player_ = nullptr;
};

} // namespace events_test
