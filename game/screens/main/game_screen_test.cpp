/*
 * Drives the game screen as a player would, with button messages, hot keys and key commands, and
 * checks the modes, texts, ship strip, view and links that result. The fixture enters the game's
 * data folder, builds the UI layer, fonts, window types and galaxy and then the screen, and takes
 * them down again; tests that need ships or empires start a small game on top. Tests that depend
 * on the screen's links register them before acting and unregister them at the end, because those
 * hooks are shared by the whole program and outlive a fixture. The tests of the skin choice and of
 * the hooks themselves run without a screen.
 */
#include "game/screens/main/game_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "game/ai/game_model_links.h"
#include "game/ai/turn_sequence.h"
#include "game/map/battle_display.h"
#include "game/map/galaxy_map.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/starbase_hooks.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/invasion_screen.h"
#include "game/screens/main/advisor_win.h"
#include "game/screens/main/planet_surface_win.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/screens/widgets/line_graph.h"
#include "game/screens/widgets/list_box_entry.h"
#include "game/screens/widgets/pie_chart.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"
#include "game/world/new_game.h"
#include "tests/support/scoped_log.h"

namespace {

using K = GameScreenKey;
using M = GameScreenMode;

// Stand-ins for the windows of the action area, which other folders provide: each is a plain
// window sized like the row's graphic, so the test sees what the mode words show.
MWin* MakeStandIn(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id, const int16_t* states,
                  MWinFieldDef*, int16_t*) {
    auto* window = new MWin(parent);
    window->SetID(id);
    // A row may come without states or with a negative size graphic; the window then keeps its
    // default size, which is enough for the visibility checks.
    if (states && states[kStateSizePos] >= 0)
        window->SizeToSprite(book, static_cast<uint16_t>(states[kStateSizePos]), sprites, 1);
    return window;
}

// A message dialog that keeps the texts it is asked to show.
class RecordingDialog : public EventMessageDialog {
public:
    // Reports no open window, as the tests expect a posted message to arrive at once.
    int IsModalWindowOpen() override { return 0; }
    // Stored as a string of its own, so the text can be read after the message is gone.
    void ShowMessage(const EventMessage& message) override { texts.push_back(message.text); }
    void PlaySound(const char*) override {}
    void CentreMapOn(int32_t, int32_t) override {}
    void SetUserValue(int32_t) override {}
    std::vector<std::string> texts;
};

constexpr int32_t kActionTypes[] = {kTypeSectorMap,           kTypePlanetDataWin, kTypeDomesticPolicyScreen,
                                    kTypeForeignPolicyScreen, kTypeResearchWin,   kTypePlanetDetailsWin,
                                    kTypeTacticalMapWin};

// The screen on the data set's own layout, strings and fonts.
class GameScreenTest : public testing::Test {
protected:
    // The order matters: the folder before the relative file patterns, the UI layer before its
    // sprite manager is used, the sprite blocks before the fonts, and the window types before the
    // screen, whose table asks for them.
    void SetUp() override {
        // The working folder belongs to the whole process, so the old one is kept for TearDown.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVANE_GAME_DIR);
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        QueryUISpriteManager()->RegisterBlocks("Gfx\\*.zkl");
        QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        for (int32_t type : kActionTypes)
            ProvideGameWindowType(type, MakeStandIn);
        ProvideGameWindowType(kTypeAdvisorWin, CreateAdvisorWin);
        ProvideGameWindowType(kTypePlanetSurfaceWin, CreatePlanetSurfaceWin);
        // An empty host: the game model gets its links without any functions of the program behind
        // them.
        RegisterGameModelLinks(GameModelHost{});
        SetInterfaceThread();
        // If this fails, the test body is skipped but TearDown still runs; screen_ is then null,
        // and deleting null does nothing.
        ASSERT_EQ(GalaxyInitialize(), 0);
        screen_ = new classGameScreen(&root_, &canvas_, nullptr, QueryUISpriteManager(), &QueryFontManager(), nullptr);
        // The screen's children show only while the screen does.
        screen_->MWin::Show();
    }
    // Takes things down against the order of SetUp. The screen goes first, while the galaxy, the
    // sprites and the fonts it was built on still exist.
    void TearDown() override {
        delete screen_;
        for (int32_t type : kActionTypes)
            ProvideGameWindowType(type, nullptr);
        ProvideGameWindowType(kTypeAdvisorWin, nullptr);
        ProvideGameWindowType(kTypePlanetSurfaceWin, nullptr);
        GalaxyUninitialize();
        DestroyUILayer();
        ResetGameShellState();
        // Last, so the teardown above still runs in the data folder.
        std::filesystem::current_path(previous_);
    }

    // A control that does not exist counts as not shown, so a false answer alone does not prove
    // that the control is there and hidden.
    bool Shown(uint16_t key) {
        MWin* window = screen_->QueryControl(key);
        return window && !window->QueryHidden();
    }
    void Press(uint16_t key) {
        MWin* control = screen_->QueryControl(key);
        // A failed assertion leaves only Press, not the test that called it; the key is printed to
        // tell which control was missing.
        ASSERT_NE(control, nullptr) << key;
        // Sends what an activated control would send, built from the window's id, so no mouse
        // position is involved.
        screen_->SendMessage(MakeMessage(kEventActivated, control->QueryID()), 0, 0);
    }
    // A small galaxy with a game in it, as the setup screens start one.
    classGalaxy* StartGame() {
        classGalaxy* galaxy = QueryGalaxy();
        NewGameSetup setup;
        std::snprintf(setup.leaderName, sizeof setup.leaderName, "Zara");
        std::snprintf(setup.empireName, sizeof setup.empireName, "Terran Alliance");
        // Two opponents: with the player that fills the civilization slots 0 to 2, which the
        // influence test reads.
        setup.opponentPresent[0] = setup.opponentPresent[1] = 1;
        // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(StartNewGame(*galaxy, &setup, 1), 0);
        return galaxy;
    }

    // The player's first ship of the started game.
    classStarship* FirstPlayerShip() {
        // Without a map the walk starts at null and the result is null, which the callers assert
        // against.
        OVTileMap* map = QueryGalaxyMap().QueryGameMap();
        for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship;
             ship = static_cast<classStarship*>(ship->QueryNext()))
            if (ship->QueryOwner() == 0 && !IsTradeShip(ship))
                return ship;
        return nullptr;
    }
    // More ships of the owner on the ship's square, of its type.
    std::vector<classStarship*> StackOn(classStarship* at, int count, int32_t owner = 0) {
        // The ships are made directly on the map, past the rules of building, and get the owner
        // asked for; owner 1 gives a computer player's ships. A count of zero or less makes none.
        OVTileMap* map = QueryGalaxyMap().QueryGameMap();
        std::vector<classStarship*> made;
        for (int i = 0; i < count; ++i) {
            classStarship* ship = map->CreateShipObject(at->QueryModelName());
            ship->CreateFromType(at->QueryShipType(), owner);
            // Type, owner and square are set before the ship joins the map's list.
            ship->PlaceAtSquare(at->QueryTileX(), at->QueryTileY());
            map->AddShip(ship);
            // The vector only hands the pointers to the test, which never deletes the ships.
            made.push_back(ship);
        }
        return made;
    }

    // Declared first, so it is already listening when SetUp builds the screen and is the last
    // member to be destroyed.
    testing_support::ScopedLog log_;
    std::filesystem::path previous_;
    // The root window and the canvas are members, so they outlive the screen that TearDown
    // deletes.
    MWin root_;
    Canvas canvas_{1024, 768, 1, Canvas::kOwnBuffer | Canvas::kDepth16};
    classGameScreen* screen_ = nullptr;
};

TEST_F(GameScreenTest, TheLayoutGivesEveryControlAndTheScreenStartsOnItsFirstModes) {
    // Looks back at what was logged while SetUp built the screen: a row whose graphic is not in
    // the layout would have left this line.
    EXPECT_FALSE(log_.Contains("Unable to find sprite sizing graphic")) << log_.Text();
    for (uint16_t key : {K::kFind,
                         K::kTurn,
                         K::kSkip,
                         K::kMainMap,
                         K::kResearch,
                         K::kForeign,
                         K::kDomestic,
                         K::kShipList,
                         K::kPlanetList,
                         K::kStarsLayer,
                         K::kProductionLayer,
                         K::kPopulationGraph,
                         K::kManufacturingGraph,
                         K::kDateText,
                         K::kTreasuryText,
                         K::kPopulationText,
                         K::kSectorText,
                         K::kOptions,
                         K::kZoomIn,
                         K::kZoomOut,
                         K::kInfluence,
                         K::kNextTrack,
                         K::kPrevTrack,
                         K::kSongTitle,
                         K::kControlFrame,
                         K::kMiniMapGroup,
                         K::kGraphs,
                         K::kPie,
                         K::kFirstStackSlot,
                         K::kLastStackSlot,
                         K::kEventList})
        EXPECT_NE(screen_->QueryControl(key), nullptr) << key;
    EXPECT_STREQ(screen_->QueryName(), "Gamescreen");
    // Constructing the screen is enough to make it the one that QueryGameScreen gives.
    EXPECT_EQ(QueryGameScreen(), screen_);
    // The screen opens on research with the mini map and the event list; the advisor holds the
    // ship panel's place; Skip waits for a ship that needs it.
    EXPECT_EQ(screen_->QueryModes().screen, M::kResearch);
    EXPECT_EQ(screen_->QueryModes().context, M::kContextMiniMap);
    EXPECT_EQ(screen_->QueryModes().frame, M::kFrameContext);
    EXPECT_EQ(screen_->QueryModes().panel, M::kPanelEvents);
    EXPECT_EQ(screen_->QueryModes().shipPanel, M::kShipPanelAdvisor);
    EXPECT_FALSE(Shown(K::kSkip));
    EXPECT_TRUE(Shown(K::kTurn));
    EXPECT_TRUE(Shown(K::kResearchWin));
    EXPECT_FALSE(Shown(K::kSectorMap));
}

TEST_F(GameScreenTest, EachScreenModeShowsExactlyItsActionWindow) {
    // The last row has window 0 and stands for no window at all: in its turn all seven action
    // windows have to be hidden.
    const struct {
        int32_t mode;
        uint16_t window;
    } kWindows[] = {{M::kMainMap, K::kSectorMap},       {M::kPlanetData, K::kPlanetData},
                    {M::kDomestic, K::kDomesticScreen}, {M::kForeign, K::kForeignScreen},
                    {M::kResearch, K::kResearchWin},    {M::kPlanetDetails, K::kPlanetDetails},
                    {M::kTactical, K::kTacticalMap},    {M::kNoWindow, 0}};
    for (const auto& row : kWindows) {
        screen_->SetScreenMode(row.mode, 0, 1);
        // Checks every window for each mode, so a mode that showed its own window but left the
        // last one up would fail.
        for (const auto& other : kWindows) {
            // Key 0 is the mark of the last row, not a control to look for.
            if (other.window) {
                EXPECT_EQ(Shown(other.window), other.window == row.window) << row.mode << " " << other.window;
            }
        }
        EXPECT_EQ(screen_->QueryModes().screen, row.mode);
    }
    // The loop ended by going from the tactical map to no window, so the tactical map is the mode
    // left behind.
    EXPECT_EQ(screen_->QueryModes().previousScreen, M::kTactical);
}

TEST_F(GameScreenTest, TheModeButtonsAndKeysSwitchModesAndMarkTheirButton) {
    // A missing control or one that is no button counts as not selected.
    auto selected = [&](uint16_t key) {
        auto* button = dynamic_cast<MWinButton*>(screen_->QueryControl(key));
        return button && (button->QueryFlags() & MWinButton::kSelected) != 0;
    };
    // The function keys are counted from F1, so kKeyF1 + 3 is F4. F2 and F3 are absent because
    // they change the side frame, which is checked further down.
    const struct {
        uint16_t button;
        uint16_t fkey;
        int32_t mode;
    } kButtons[] = {{K::kMainMap, kKeyF1, M::kMainMap},
                    {K::kDomestic, kKeyF1 + 3, M::kDomestic},
                    {K::kForeign, kKeyF1 + 4, M::kForeign},
                    {K::kResearch, kKeyF1 + 5, M::kResearch}};
    for (const auto& row : kButtons) {
        // Back to no window before the press, so the mode has to come from the button and not from
        // the row before.
        screen_->SetScreenMode(M::kNoWindow, 0, 1);
        Press(row.button);
        EXPECT_EQ(screen_->QueryModes().screen, row.mode) << row.button;
        for (const auto& other : kButtons)
            EXPECT_EQ(selected(other.button), other.button == row.button) << row.button << " " << other.button;
        // The same again, or the key would find its mode already set by the button and prove
        // nothing.
        screen_->SetScreenMode(M::kNoWindow, 0, 1);
        // A return of 1 means that the screen used the key.
        EXPECT_EQ(screen_->HotKey(row.fkey), 1);
        EXPECT_EQ(screen_->QueryModes().screen, row.mode) << row.fkey;
    }
    // The list buttons and F2, F3 change the side frame: the frame hides, the list's row shows.
    Press(K::kPlanetList);
    EXPECT_EQ(screen_->QueryModes().frame, M::kFramePlanetList);
    EXPECT_FALSE(Shown(K::kControlFrame));
    EXPECT_EQ(screen_->HotKey(kKeyF1 + 2), 1);
    EXPECT_EQ(screen_->QueryModes().frame, M::kFrameShipList);
    EXPECT_EQ(screen_->HotKey(kKeyF1 + 1), 1);
    EXPECT_EQ(screen_->QueryModes().frame, M::kFramePlanetList);
    // Leaving the list for the context frame brings the control frame back, as both answer to the
    // same mode word.
    screen_->SetFrameMode(M::kFrameContext);
    EXPECT_TRUE(Shown(K::kControlFrame));
    // F9 goes to the tactical map and back, even while the screen is hidden; F1-F8 then do nothing.
    screen_->MWin::Hide(0);
    EXPECT_EQ(screen_->HotKey(kKeyF1 + 8), 1);
    EXPECT_EQ(screen_->QueryModes().screen, M::kTactical);
    // The second F9 is expected to lead to the main map, although the loop above last opened
    // research.
    EXPECT_EQ(screen_->HotKey(kKeyF1 + 8), 1);
    EXPECT_EQ(screen_->QueryModes().screen, M::kMainMap);
    // F4 would open the domestic screen if the game screen were visible; here the mode has to
    // stay.
    screen_->HotKey(kKeyF1 + 3);
    EXPECT_EQ(screen_->QueryModes().screen, M::kMainMap);
    // An unknown context is logged and kept.
    screen_->SetContextMode(5);
    EXPECT_TRUE(log_.Contains("Attempt to set unknown context."));
    EXPECT_EQ(screen_->QueryModes().context, 5);
}

TEST_F(GameScreenTest, TheStatusTextsFollowTheTreasuryAndThePopulation) {
    classGalaxy* galaxy = StartGame();
    ASSERT_NE(galaxy, nullptr);
    classCivilization* player = galaxy->FindCivilization(0);
    ASSERT_NE(player, nullptr);
    // Returns at its first check because the screen is not yet marked as shown for the game, so
    // the date is still empty.
    screen_->UpdateStatusTexts();
    EXPECT_STREQ(screen_->QueryDateText(), "") << "nothing is shown before the screen shows the game";
    screen_->SetShownForGame(1);
    // With the mark set, a plain refresh is enough to fill in the date.
    screen_->Refresh();
    EXPECT_EQ(std::string(screen_->QueryDateText()),
              std::string(galaxy->QueryMonthName(galaxy->QueryMonth())) + " " + std::to_string(galaxy->QueryYear()));
    const struct {
        int32_t population;
        const char* text;
    } kPopulations[] = {{-5, "0"}, {0, "0M"}, {999, "999M"}, {1000, "1.0B"}, {12345, "12.3B"}};
    // The values lie on the borders of the format: below zero there is no unit, 999 is the last
    // count in millions, 1000 the first in billions, and 12345 is cut to one decimal.
    for (const auto& row : kPopulations) {
        player->SetPopulation(row.population);
        screen_->UpdateStatusTexts();
        EXPECT_STREQ(screen_->QueryPopulationText(), row.text) << row.population;
    }
    const struct {
        int32_t treasury;
        const char* text;
    } kTreasuries[] = {{1500, "$1500"}, {-20, "$-20"}, {0, "$0"}};
    // The minus sign stands after the dollar sign, because the amount is printed as a signed
    // number behind a fixed $.
    for (const auto& row : kTreasuries) {
        player->SetTreasury(row.treasury);
        screen_->UpdateTreasuryText(1);
        EXPECT_STREQ(screen_->QueryTreasuryText(), row.text);
    }
    // One below zero is the smallest debt and has to be enough for the red font.
    player->SetTreasury(-1);
    screen_->UpdateTreasuryText(1);
    EXPECT_STREQ(screen_->QueryTreasuryFont(), "VerdanaRed12") << "debt is red whatever the income";
    player->SetTreasury(100);
    screen_->UpdateTreasuryText(1);
    // The test does not set the income, so the expected font is worked out from whatever net
    // income the new game gives.
    EXPECT_STREQ(screen_->QueryTreasuryFont(), player->QueryNetIncome() < 0 ? "VerdanaYellow12" : "VerdanaOrange12");
}

TEST_F(GameScreenTest, TheGraphsHaveOneSeriesPerCivilizationAndAPointPerMonth) {
    classGalaxy* galaxy = StartGame();
    ASSERT_NE(galaxy, nullptr);
    screen_->Refresh();
    classLineGraph* population = screen_->QueryGraph(0);
    ASSERT_NE(population, nullptr);
    // The graph has room for six series, so a galaxy with more civilizations is counted as six.
    EXPECT_EQ(population->QuerySeriesCount(),
              galaxy->QueryCivilizationCount() > 6 ? 6 : galaxy->QueryCivilizationCount());
    // Sets the date the galaxy already has, so the elapsed months taken below start from a date
    // given through SetDate.
    ASSERT_EQ(galaxy->SetDate(galaxy->QueryYear(), galaxy->QueryMonth()), 0);
    // Ten months on: the population graph waits for the month in progress.
    const int32_t year = galaxy->QueryYear() + (galaxy->QueryMonth() + 10 - 1) / 12;
    // Months run from 1 to 12, hence the step down before the division and up after it. From month
    // 5, (5 + 9) % 12 + 1 is month 3, and 14 / 12 adds one year.
    const int32_t month = (galaxy->QueryMonth() + 10 - 1) % 12 + 1;
    const int32_t before = galaxy->QueryElapsedMonths();
    ASSERT_EQ(galaxy->SetDate(year, month), 0);
    // Makes sure that the date sum above really moved the galaxy by ten months before the point
    // counts are derived from it.
    ASSERT_EQ(galaxy->QueryElapsedMonths(), before + 10);
    const int32_t months = galaxy->QueryElapsedMonths();
    screen_->ShowGraph(0);
    // Up to 199 months the divisor is 1: 10 months give 10 points, less one for the month in
    // progress. At 200 months the divisor becomes 2 and the quotient is 100.
    EXPECT_EQ(population->QueryPointCount(), months / (months / 200 + 1) - 1);
    screen_->ShowGraph(1);
    EXPECT_EQ(screen_->QueryGraph(1)->QueryPointCount(), months / (months / 200 + 1));
    // One graph is visible at a time, so showing the second hides the first.
    EXPECT_TRUE(population->QueryHidden());
    EXPECT_FALSE(screen_->QueryGraph(1)->QueryHidden());
    EXPECT_EQ(screen_->QueryCurrentGraph(), 1);
}

// Each month the side frame follows the galaxy: the event list takes the log's new entries with
// their kind's icons, the pie the civilizations' spending and the shown graph its new month.
TEST_F(GameScreenTest, TheMonthlyRefreshBringsTheEventListThePieAndTheGraphUpToDate) {
    classGalaxy* galaxy = StartGame();
    ASSERT_NE(galaxy, nullptr);
    // Brings the list up to the log as the new game left it, so the count below is a fair starting
    // point for the two new entries.
    screen_->Refresh();
    EFListBox* events = screen_->QueryEventList();
    ASSERT_NE(events, nullptr);
    classCivilization* player = galaxy->FindCivilization(0);
    ASSERT_NE(player, nullptr);
    const uint16_t before = events->QueryEntryCount();
    ASSERT_EQ(player->AddEventLogText("The council meets", "blah", 4, ""), 0);
    ASSERT_EQ(player->AddEventLogText("A second notice", "blah", 4, ""), 0);
    for (int32_t slot = 0; slot < 6; ++slot)
        if (classCivilization* civ = galaxy->QueryCivilizationSlot(slot)) {
            // Income and expenses are worked out by hand, since the test sets the date directly
            // and plays no turn that might do it.
            civ->CalcIncome();
            civ->CalcExpenses();
        }
    screen_->ShowGraph(1);
    // Taken while graph 1 is the shown one, because the monthly refresh is expected to extend that
    // graph.
    const int32_t graphPoints = screen_->QueryGraph(1)->QueryPointCount();
    ASSERT_EQ(galaxy->SetDate(galaxy->QueryYear() + 1, galaxy->QueryMonth()), 0);
    // The free function takes no screen, so it has to find the current one by itself.
    RefreshGameScreenForMonth();

    // Exactly two more: the refresh must not add the older entries a second time.
    ASSERT_EQ(events->QueryEntryCount(), before + 2);
    classListBoxEntry* top = events->QueryEntry(0);
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->QueryText(), "A second notice") << "the newest entry on top";
    // Covers the older rows as well as the two new ones.
    for (uint16_t i = 0; i < events->QueryEntryCount(); ++i) {
        MWin* icon = events->QueryEntry(i)->QueryControl(classListBoxEntry::kNormalIcon);
        ASSERT_NE(icon, nullptr);
        // 0xFFFF stands for no sprite book, so any other value means that an icon was set.
        EXPECT_NE(icon->QueryBackgroundBook(), 0xFFFF) << "row " << i << " has its kind's icon";
    }
    classPieChart* pie = screen_->QuerySpendingChart();
    ASSERT_NE(pie, nullptr);
    int slice = 0;
    for (int32_t slot = 0; slot < 6; ++slot) {
        if (const classCivilization* civ = galaxy->QueryCivilizationSlot(slot)) {
            // Slices follow the occupied slots, not the slot numbers: slots 0, 1 and 3 would be
            // slices 0, 1 and 2. An eliminated civilization keeps its slice with the value 0, so
            // those after it do not move up.
            EXPECT_EQ(pie->QuerySliceValue(slice++), civ->QueryEliminated() ? 0 : civ->QuerySpending()) << slot;
        }
    }
    EXPECT_EQ(screen_->QueryCurrentGraph(), 1);
    // Twelve months add twelve points as long as the divisor is 1, that is, below 200 elapsed
    // months.
    EXPECT_EQ(screen_->QueryGraph(1)->QueryPointCount(), graphPoints + 12) << "the shown graph took the year";
}

TEST_F(GameScreenTest, TheLayerButtonsToggleTheMiniMapLayersAndShowWhichAreOn) {
    // Reads the down flag, which the layer buttons use, whereas the mode buttons are marked with
    // the selected flag.
    auto down = [&](uint16_t key) {
        auto* button = dynamic_cast<MWinButton*>(screen_->QueryControl(key));
        return button && (button->QueryFlags() & MWinButton::kDown) != 0;
    };
    Press(K::kProductionLayer);
    EXPECT_TRUE(down(K::kProductionLayer));
    Press(K::kPopulationLayer);
    EXPECT_TRUE(down(K::kPopulationLayer));
    EXPECT_FALSE(down(K::kProductionLayer)) << "population and production exclude each other";
    // The button could be up while the layer was still on, so the layer itself is checked too.
    EXPECT_EQ(screen_->QueryLayers().production, 0);
    Press(K::kAutoPilotLayer);
    EXPECT_TRUE(down(K::kShipsLayer)) << "the auto-pilot layer brings the ships";
    // With every layer off the stars come back.
    for (uint16_t key : {K::kStarsLayer, K::kShipsLayer, K::kAutoPilotLayer, K::kPopulationLayer})
        Press(key);
    EXPECT_FALSE(screen_->QueryLayers().ships);
    EXPECT_TRUE(down(K::kStarsLayer));
    EXPECT_EQ(screen_->QueryLayers().stars, 1);
}

TEST_F(GameScreenTest, TheAdvisorGivesTheAdviceOfEachScreenAndKeepsItOnTheMap) {
    // The advisor is asked for through its own query and, below, through the screen's key; both
    // have to give the same window.
    classAdvisorWin* advisor = QueryAdvisorWin();
    ASSERT_NE(advisor, nullptr);
    EXPECT_EQ(screen_->QueryControl(K::kAdvisor), advisor);
    EXPECT_FALSE(log_.Contains("classAdvisorWin - Unable to find sprite sizing graphic"));
    // Copied into a string, so the comparison does not depend on what later string lookups do.
    const std::string research = QueryUIString("AdvisorTechnology", "Default");
    EXPECT_EQ(advisor->QueryAdviceText(), research) << "the screen opens on research";
    screen_->SetScreenMode(M::kDomestic, 0, 1);
    const std::string domestic = QueryUIString("AdvisorDomestic", "Default");
    EXPECT_EQ(advisor->QueryAdviceText(), domestic);
    // The map is entered from the domestic screen, whose advice therefore has to remain.
    screen_->SetScreenMode(M::kMainMap, 0, 1);
    EXPECT_EQ(advisor->QueryAdviceText(), domestic) << "the map keeps the advice";
    advisor->SetAdviceText("Trade routes pay.");
    EXPECT_STREQ(advisor->QueryAdviceText(), "Trade routes pay.");
    // The ship-panel word shows the advisor.
    EXPECT_EQ(screen_->QueryModes().shipPanel, M::kShipPanelAdvisor);
    screen_->Refresh();
    EXPECT_FALSE(advisor->QueryHidden());
}

TEST_F(GameScreenTest, ThePlanetSurfacePanelShowsThePictureOfTheClass) {
    classPlanetSurfaceWin* surface = QueryPlanetSurfaceWin();
    ASSERT_NE(surface, nullptr);
    const struct {
        uint32_t surfaceClass, picture;
    } kPictures[] = {{0, 0},   {3, 3},   {4, 3},   {5, 5},   {7, 6},   {9, 8},   {12, 11},
                     {17, 16}, {19, 18}, {20, 20}, {23, 20}, {25, 20}, {26, 26}, {40, 26}};
    // A class without a picture of its own takes a lower one: 4 uses picture 3, 7 uses 6, and 23
    // and 25 use 20. Class 26 has its own, and 40, the highest tried, uses it too.
    for (const auto& row : kPictures) {
        EXPECT_EQ(SurfacePictureOfClass(row.surfaceClass), row.picture) << row.surfaceClass;
        surface->SetSurfaceClass(row.surfaceClass);
        // The path carries the picture's number, not the class: class 4 leads to
        // SurfaceClass3.pcx.
        EXPECT_EQ(std::string(surface->QueryPicturePath()), "Gfx\\SurfaceClass" + std::to_string(row.picture) + ".pcx");
    }
    screen_->SetPanelMode(M::kPanelSurface);
    EXPECT_FALSE(surface->QueryHidden());
    // The surface panel lies in the event list's place, so the list must be gone from view.
    EXPECT_TRUE(screen_->QueryEventList() == nullptr || screen_->QueryEventList()->QueryHidden());
}

// Needs no screen, as the choice depends on the number alone. The values stand on both sides of
// each border: 71 is good, 70 and 31 are neutral, and 30 is evil.
TEST(GameScreenSkins, TheAlignmentPicksTheSkin) {
    EXPECT_STREQ(GameScreenSkinForAlignment(71), "GamescrGood");
    EXPECT_STREQ(GameScreenSkinForAlignment(70), "Gamescr01");
    EXPECT_STREQ(GameScreenSkinForAlignment(31), "Gamescr01");
    EXPECT_STREQ(GameScreenSkinForAlignment(30), "GamescrEvil");
    EXPECT_STREQ(GameScreenSkinForAlignment(0), "GamescrEvil");
}

// The selection goes through the turn sequence; the ships' selected flags follow it, a dead ship
// is refused and a selected ship that dies is let go at the next refresh.
TEST_F(GameScreenTest, SelectingAShipFlagsItAndTheTurnSequenceKeepsIt) {
    StartGame();
    RegisterGameScreenLinks();
    classStarship* first = FirstPlayerShip();
    ASSERT_NE(first, nullptr);
    // Stands on the first ship's square, so the two form one stack.
    classStarship* second = StackOn(first, 1).front();
    screen_->SelectShip(first, 0);
    EXPECT_EQ(QueryTurnSequence().QuerySelectedShip(), first);
    EXPECT_TRUE(first->IsSelected());
    // Selecting another ship has to clear the old flag as well as set the new one.
    screen_->SelectShip(second, 0);
    EXPECT_FALSE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    // The stack shows both ships, the selected one with its own background.
    EXPECT_EQ(screen_->QueryStackedShips().size(), 2u);
    EXPECT_TRUE(Shown(K::kFirstStackSlot));
    EXPECT_TRUE(Shown(K::kFirstStackSlot + 1));
    EXPECT_FALSE(Shown(K::kFirstStackSlot + 2));
    // Neither ship is in a fleet: there is something to form and nothing to break.
    EXPECT_TRUE(Shown(K::kFormFleet));
    EXPECT_FALSE(Shown(K::kBreakFleet));
    // The ship is still the selected one when its hit points go, so it is the refresh that has to
    // let it go.
    second->SetHitPoints(0);
    screen_->Refresh();
    EXPECT_EQ(screen_->QuerySelectedShip(), nullptr);
    // Out of hit points it may still be looked at; destroyed, it is refused.
    screen_->SelectShip(second, 0);
    EXPECT_EQ(screen_->QuerySelectedShip(), second);
    // Deselected first; otherwise a refusal that left the old selection standing would look like
    // an accepted one.
    screen_->SelectShip(nullptr, 0);
    second->SetDestroyed(1, 0);
    screen_->SelectShip(second, 0);
    EXPECT_EQ(screen_->QuerySelectedShip(), nullptr) << "a destroyed ship is refused";
    UnregisterGameScreenLinks();
}

// A press of the turn button while the turn's windows are still coming leaves them all due and
// asks for no turn; once they are over the press asks for the next turn.
TEST_F(GameScreenTest, TheTurnButtonWaitsForTheTurnsWindows) {
    StartGame();
    // The turn sequence is shared by all tests, so it is resumed before the checks and again at
    // the end, to keep a turn request from carrying over.
    QueryTurnSequence().ResumeTurn();
    // A reference, so the changes below act on the state that the button reads.
    BetweenTurnsFlags& flags = ShellState().betweenTurns;
    flags.running = 1;
    // Two windows are due at once, and the press must take neither off the list.
    flags.electionDue = flags.newsPending = 1;
    screen_->TurnButtonPressed();
    EXPECT_EQ(flags.electionDue, 1u);
    EXPECT_EQ(flags.newsPending, 1u);
    EXPECT_EQ(QueryTurnSequence().QueryTurnRequested(), 0);
    EXPECT_TRUE(log_.Contains("Turn button: the turn's windows come first."));
    flags.Clear();
    // Set by itself as well, so the second press does not depend on whether Clear covers this
    // flag.
    flags.running = 0;
    screen_->TurnButtonPressed();
    EXPECT_EQ(QueryTurnSequence().QueryTurnRequested(), 1);
    QueryTurnSequence().ResumeTurn();
}

// Sixteen slots: with exactly sixteen ships no scroll buttons; with seventeen the down button,
// and after it (first shown 8) the up button while the down button goes.
TEST_F(GameScreenTest, TheStackedShipStripScrollsWhenMoreThanSixteenShipsShareTheSquare) {
    StartGame();
    RegisterGameScreenLinks();
    classStarship* first = FirstPlayerShip();
    ASSERT_NE(first, nullptr);
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    std::vector<classStarship*> here;
    // Counts the ships the new game already put here, so the next step can fill up to sixteen
    // whatever that number is.
    map->FindShipsAt(first->QueryPosition(), &here, -1, 1);
    const int already = static_cast<int>(here.size());
    // With more than sixteen the count passed to StackOn would be negative and no ship would be
    // added.
    ASSERT_LE(already, 16);
    StackOn(first, 16 - already);
    // Selecting fills the strip, so no separate update is needed before the first checks.
    screen_->SelectShip(first, 0);
    EXPECT_EQ(screen_->QueryStackedShips().size(), 16u);
    EXPECT_FALSE(Shown(K::kShipsDown));
    EXPECT_FALSE(Shown(K::kShipsUp));
    EXPECT_TRUE(Shown(K::kLastStackSlot));
    classStarship* extra = StackOn(first, 1).front();
    // Called directly, because the seventeenth ship was added behind the screen's back and the
    // selection did not change.
    screen_->UpdateStackedShips();
    EXPECT_TRUE(Shown(K::kShipsDown));
    EXPECT_FALSE(Shown(K::kShipsUp));
    Press(K::kShipsDown);
    // One press moves by eight. From there 17 - 8 leaves 9 ships, fewer than the sixteen slots, so
    // the down button goes.
    EXPECT_EQ(screen_->QueryFirstStacked(), 8);
    EXPECT_TRUE(Shown(K::kShipsUp));
    EXPECT_FALSE(Shown(K::kShipsDown));
    EXPECT_TRUE(Shown(K::kFirstStackSlot + 8)) << "ships 8 to 16 show";
    EXPECT_FALSE(Shown(K::kFirstStackSlot + 9));
    // A click on the slot of the last ship selects it (the slot tells its frame, which tells the
    // screen).
    ModelMWin* slot = screen_->QueryStackSlot(8);
    ASSERT_NE(slot, nullptr);
    slot->SendToParent(ModelMWin::kClicked, 0, 0);
    // Slot 8 with a first index of 8 means ship 16. This also expects the map to list the ship
    // added last at the end.
    EXPECT_EQ(screen_->QuerySelectedShip(), extra);
    UnregisterGameScreenLinks();
}

// Find cycles through the player's ships with moves; with none left it selects nothing, and
// giving up the last ship's moves in manual mode hands the rest to the auto pilot.
TEST_F(GameScreenTest, FindSelectsTheNextShipWithMovesAndNothingWhenNoneIsLeft) {
    StartGame();
    RegisterGameScreenLinks();
    classStarship* first = FirstPlayerShip();
    ASSERT_NE(first, nullptr);
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    // Takes the moves from every ship on the map, so the two given moves below are the only
    // candidates.
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = static_cast<classStarship*>(ship->QueryNext()))
        ship->SetMovesLeft(0);
    classStarship* second = StackOn(first, 1).front();
    first->SetMovesLeft(2);
    second->SetMovesLeft(2);
    screen_->SelectShip(nullptr, 0);
    Press(K::kFind);
    classStarship* found = screen_->QuerySelectedShip();
    // Which of the two comes first is left open; the second press is then measured against
    // whichever it was.
    ASSERT_TRUE(found == first || found == second);
    Press(K::kFind);
    EXPECT_NE(screen_->QuerySelectedShip(), found) << "the other ship with moves";
    first->SetMovesLeft(0);
    second->SetMovesLeft(0);
    // Starts from no selection, so the null below cannot be mistaken for a ship that was kept.
    screen_->SelectShip(nullptr, 0);
    Press(K::kFind);
    EXPECT_EQ(screen_->QuerySelectedShip(), nullptr);
    QueryTurnSequence().SetShipUpdateMode(ShipUpdateMode::Manual);
    // Called directly in manual mode: it finds no ship and, on the way, changes the update mode
    // checked in the next line.
    EXPECT_EQ(screen_->FindNextShipWithMoves(0), nullptr);
    EXPECT_EQ(QueryTurnSequence().QueryShipUpdateMode(), ShipUpdateMode::AutoPilot);
    UnregisterGameScreenLinks();
}

// The view follows the selected ship only when it comes within 64 pixels of the view's edge.
TEST_F(GameScreenTest, TheSelectedShipIsCentredOnlyWhenItNearsTheViewsEdge) {
    StartGame();
    RegisterGameScreenLinks();
    classStarship* ship = FirstPlayerShip();
    ASSERT_NE(ship, nullptr);
    screen_->SelectShip(ship, 0);
    // The view position is the centre of the view, so half the width leads from it to either side
    // edge.
    const int32_t w = screen_->QueryViewWidth(), x = static_cast<int32_t>(ship->QueryX()),
                  y = static_cast<int32_t>(ship->QueryY());
    // Puts the left edge at x - 64. With a view 800 wide and the ship at 2000, the centre is 2336
    // and the edge 1936, exactly 64 pixels away, which still counts as far enough.
    screen_->SetViewPosition(x - 64 + w / 2, y);
    screen_->KeepSelectedShipInView(1);
    EXPECT_EQ(screen_->QueryViewX(), x - 64 + w / 2) << "64 pixels from the left edge stays";
    // One pixel closer to the edge crosses the limit.
    screen_->SetViewPosition(x - 63 + w / 2, y);
    screen_->KeepSelectedShipInView(1);
    EXPECT_EQ(screen_->QueryViewX(), x) << "63 pixels from the edge is centred";
    // The row already matched, so centring must leave it as it was.
    EXPECT_EQ(screen_->QueryViewY(), y);
    UnregisterGameScreenLinks();
}

// Centring on a wrecked selection selects the next ship with moves and centres on it once; with
// nothing else to choose it ends at once instead of choosing and centring round and round.
TEST_F(GameScreenTest, CentringOnAWreckMovesOnToTheNextShipOnce) {
    StartGame();
    RegisterGameScreenLinks();
    classStarship* wreck = FirstPlayerShip();
    ASSERT_NE(wreck, nullptr);
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    // No ship has moves left, so there is nothing to go on to from the wreck.
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = static_cast<classStarship*>(ship->QueryNext()))
        ship->SetMovesLeft(0);
    screen_->SelectShip(wreck, 0);
    // Wrecked only after it was selected, so the centring below finds a selection that is no
    // longer fit.
    wreck->SetHitPoints(-1);
    const int32_t x = screen_->QueryViewX(), y = screen_->QueryViewY();
    screen_->CentreOnSelectedShip();
    EXPECT_EQ(screen_->QueryViewX(), x) << "no other ship: the view stays";
    EXPECT_EQ(screen_->QueryViewY(), y);

    // Made whole again for the second round, in which there is a ship to go on to.
    wreck->SetHitPoints(wreck->QueryMaxHitPoints());
    classStarship* other = StackOn(wreck, 1).front();
    other->SetActive(1);
    other->SetMovesLeft(2);
    // Six squares away, so a view centred on this ship can be told from one centred on the wreck.
    other->PlaceAtSquare(wreck->QueryTileX() + 6, wreck->QueryTileY());
    screen_->SelectShip(wreck, 0);
    wreck->SetHitPoints(-1);
    screen_->CentreOnSelectedShip();
    // Both are checked: the selection has moved on, and the view has followed it to the new ship.
    EXPECT_EQ(screen_->QuerySelectedShip(), other);
    EXPECT_EQ(screen_->QueryViewX(), static_cast<int32_t>(other->QueryX()));
    screen_->SelectShip(nullptr, 0);
    UnregisterGameScreenLinks();
}

// Only the player's ships take the screen's orders: a computer's ship keeps its moves and its
// fleet, and forming a fleet with it gives the notice.
TEST_F(GameScreenTest, OrdersReachOnlyThePlayersOwnShips) {
    StartGame();
    RegisterGameScreenLinks();
    classStarship* own = FirstPlayerShip();
    ASSERT_NE(own, nullptr);
    classStarship* mate = StackOn(own, 1).front();
    own->SetMovesLeft(3);
    mate->SetMovesLeft(3);
    screen_->SelectShip(own, 0);
    // The ship has no fleet yet, so this takes the JoinFleetAt path, which is expected to bring in
    // the mate on the same square.
    Press(K::kFormFleet);
    ASSERT_NE(own->QueryFleet(), -1);
    EXPECT_EQ(mate->QueryFleet(), own->QueryFleet());
    EXPECT_TRUE(Shown(K::kBreakFleet));
    Press(K::kBreakFleet);
    EXPECT_EQ(own->QueryFleet(), -1);

    // Two ships of owner 1 on the same square, so that a fleet can be made of them.
    classStarship* foreign = StackOn(own, 2, 1).front();
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    // The fleet is made through the map, because the screen would refuse to form it for a
    // computer's ship.
    map->JoinFleetAt(foreign);
    const int32_t fleet = foreign->QueryFleet();
    foreign->SetMovesLeft(3);
    screen_->SelectShip(foreign, 0);
    // Another empire's ship may be selected; it is the orders given to it afterwards that must
    // have no effect.
    ASSERT_EQ(screen_->QuerySelectedShip(), foreign);
    // The order is given both ways, by key command and by button, since either might miss the
    // owner check.
    screen_->KeyCommand(GameScreenCommand::kBreakFleet, 1);
    Press(K::kBreakFleet);
    EXPECT_EQ(foreign->QueryFleet(), fleet);
    screen_->KeyCommand(GameScreenCommand::kSentry, 1);
    EXPECT_FALSE(foreign->QuerySentry());
    RecordingDialog dialog;
    SetEventMessageDialog(&dialog);
    Press(K::kFormFleet);
    // Taken off before the assertions, since the dialog is a local object and a failed ASSERT
    // would leave the test with it still set.
    SetEventMessageDialog(nullptr);
    ASSERT_EQ(dialog.texts.size(), 1u);
    EXPECT_NE(dialog.texts[0].find("Only our own ships take our orders"), std::string::npos) << dialog.texts[0];

    // Space: the player's selected ship gives up its moves and the next one comes up.
    screen_->SelectShip(own, 0);
    screen_->KeyCommand(GameScreenCommand::kSkip, 1);
    EXPECT_EQ(own->QueryMovesLeft(), 0);
    // The mate still has its three moves. The foreign ship has three as well but is passed over,
    // as it is not the player's.
    EXPECT_EQ(screen_->QuerySelectedShip(), mate);
    EXPECT_EQ(foreign->QueryMovesLeft(), 3);
    UnregisterGameScreenLinks();
}

TEST_F(GameScreenTest, TheInfluenceButtonShowsEachEmpiresInfluenceInTheSector) {
    classGalaxy* galaxy = StartGame();
    RecordingDialog dialog;
    SetEventMessageDialog(&dialog);
    Press(K::kInfluence);
    SetEventMessageDialog(nullptr);
    ASSERT_EQ(dialog.texts.size(), 1u);
    const std::string& text = dialog.texts[0];
    // Searching backwards from position 0 finds the words only at the very start, so this tests
    // how the text begins.
    EXPECT_EQ(text.rfind("Sector Influence by Civilization", 0), 0u) << text;
    // The view has not been moved, so the sector is still 0-0.
    EXPECT_NE(text.find("(Sector 0, 0)"), std::string::npos) << text;
    // The player and the two opponents of StartGame.
    for (int32_t slot : {0, 1, 2}) {
        const classCivilization* civ = galaxy->QueryCivilizationSlot(slot);
        ASSERT_NE(civ, nullptr) << slot;
        // Name and number are looked for as one piece, so a figure on another empire's line would
        // not pass.
        EXPECT_NE(text.find(std::string(civ->QueryName()) + " : " +
                            std::to_string(galaxy->QuerySectorInfluence(0, 0, civ->QueryIndex()))),
                  std::string::npos)
            << slot << " " << text;
    }
}

// The links the game model waits for from the screen (the wiring test of the galaxy tool lists
// them as the program's): set while the screen exists, off again after, the other hooks kept.
TEST(GameScreenLinks, TheScreenRegistersItsTurnHooksAndTheBattleDisplayAndTakesThemOff) {
    // Only autosave is set, by something other than the screen; it has to survive both registering
    // and unregistering.
    TurnScreenHooks kept;
    kept.autosave = [] {};
    QueryTurnSequence().SetScreenHooks(kept);
    RegisterGameScreenLinks();
    const TurnScreenHooks& hooks = QueryTurnSequence().QueryScreenHooks();
    EXPECT_NE(hooks.showTurnButton, nullptr);
    EXPECT_NE(hooks.showSkipButton, nullptr);
    EXPECT_NE(hooks.refresh, nullptr);
    EXPECT_NE(hooks.autosave, nullptr);
    EXPECT_NE(hooks.isBlockingWindowOpen, nullptr);
    EXPECT_NE(hooks.shipSelected, nullptr);
    const ShipMoveHooks& move = QueryShipMoveHooks();
    for (bool set : {move.isModalOpen != nullptr, move.shipsNeedOrders != nullptr, move.requestAutoPilot != nullptr,
                     move.refreshShip != nullptr, QueryStarbaseHooks().askHarvestResource != nullptr,
                     QueryStarbaseHooks().releaseShip != nullptr})
        EXPECT_TRUE(set);
    // With no screen there can be no window in the way, so the answer is 0.
    EXPECT_EQ(hooks.isBlockingWindowOpen(), 0);
    // Works without a screen because the request goes to the turn sequence, where the next line
    // reads it; it is then taken back for the tests that follow.
    move.requestAutoPilot();
    EXPECT_EQ(QueryTurnSequence().QueryAutoPilotRequest(), 1);
    QueryTurnSequence().SetAutoPilotRequest(0);
    const BattleDisplayHost* battle = QueryBattleDisplayHost();
    ASSERT_NE(battle, nullptr);
    for (bool set : {battle->isMainMapShown != nullptr, battle->repaint != nullptr, battle->playShot != nullptr,
                     battle->playExplosion != nullptr, battle->playSound != nullptr, battle->bringIntoView != nullptr,
                     battle->startPause != nullptr, battle->isPausing != nullptr})
        EXPECT_TRUE(set);
    // Without a screen every hook does nothing rather than fail.
    hooks.showTurnButton(1);
    hooks.refresh();
    battle->playShot();
    battle->startPause(1.0f);
    // The pause asked for just before had no screen to run on, so none is under way.
    EXPECT_EQ(battle->isPausing(), 0);
    UnregisterGameScreenLinks();
    EXPECT_EQ(QueryTurnSequence().QueryScreenHooks().showTurnButton, nullptr);
    EXPECT_EQ(QueryTurnSequence().QueryScreenHooks().refresh, nullptr);
    EXPECT_NE(QueryTurnSequence().QueryScreenHooks().autosave, nullptr);
    EXPECT_EQ(QueryBattleDisplayHost(), nullptr);
    EXPECT_EQ(QueryShipMoveHooks().isModalOpen, nullptr);
    EXPECT_EQ(QueryStarbaseHooks().releaseShip, nullptr);
    // Removes the test's own autosave hook too, leaving the shared sequence without hooks.
    QueryTurnSequence().SetScreenHooks(TurnScreenHooks{});
}

// A message names a map square; the map scrolls to it in its own pixels (100 higher, so the place
// shows under the dialog), and the top bar's sector is the star's rather than the corner's 0-0.
TEST_F(GameScreenTest, AMessageAboutAStarShowsTheStarsSector) {
    classGalaxy* galaxy = StartGame();
    screen_->ShowForGame();
    RegisterGameScreenLinks();
    // The same division by which the screen turns a view position into a sector.
    const int32_t width = galaxy->QueryMapPixelWidth() / galaxy->QuerySectorsPerSide();
    // The search below wants a star more than 200 pixels down its sector, which a narrower sector
    // could not offer.
    ASSERT_GT(width, 200);
    // A star far enough down its sector that the lifted view centre stays in it.
    const classStar* star = nullptr;
    // Sector 0 is ruled out on both axes, so the right answer can't be the untouched 0-0. With 400
    // pixels to a sector, a star at y 650 is 250 down; lifted by 100 it is near 550, still in row
    // 1.
    for (int32_t i = 0; i < galaxy->QueryStarCount() && !star; ++i)
        if (const classStar* s = galaxy->QueryStar(i);
            s && s->QuerySectorX() > 0 && s->QuerySectorY() > 0 && int32_t(s->QueryPosition().y) % width > 200)
            star = s;
    ASSERT_NE(star, nullptr);
    // Takes map squares, not pixels.
    QueryDialogLinks().CentreMapOn(star->QueryTileX(), star->QueryTileY());
    int32_t x = -1, y = -1;
    screen_->QuerySector(&x, &y);
    EXPECT_EQ(x, star->QuerySectorX());
    EXPECT_EQ(y, star->QuerySectorY());
    // The square is turned into pixels and half a square is added, so the view centre is the
    // middle of the square.
    EXPECT_EQ(screen_->QueryViewX(), star->QueryTileX() * kPixelsPerSquare + kPixelsPerSquare / 2);
    EXPECT_EQ(screen_->QueryViewY(), star->QueryTileY() * kPixelsPerSquare + kPixelsPerSquare / 2 - 100);
    UnregisterGameScreenLinks();
}

// The event windows and the invasion screen reach the screen through the links it registers: the
// pop-up mark holds the map, the map scrolls, the screen steps aside and comes back, the research
// news leads to the research mode; a conquered-star entry set by another screen is kept.
TEST_F(GameScreenTest, TheEventWindowsAndTheInvasionScreenReachTheScreenThroughItsLinks) {
    StartGame();
    screen_->ShowForGame();
    // Stands for another screen that has already filled in one entry and left the others empty.
    InvasionGameLinks other;
    other.showConqueredStar = [](classStar*) {};
    SetInvasionGameLinks(other);
    RegisterGameScreenLinks();
    const InvasionGameLinks& invasion = QueryInvasionGameLinks();
    ASSERT_NE(invasion.setModal, nullptr);
    ASSERT_NE(invasion.scrollMapTo, nullptr);
    // Registering has to add its own entries to the set already there and not replace it.
    EXPECT_EQ(invasion.showConqueredStar, other.showConqueredStar);
    invasion.setModal(1);
    EXPECT_EQ(screen_->QueryPopupFlag(), 1);
    // The mark set through the invasion link also has to hold up the turn, which asks through a
    // different hook.
    EXPECT_EQ(QueryTurnSequence().QueryScreenHooks().isBlockingWindowOpen(), 1);
    invasion.setModal(0);
    EXPECT_EQ(screen_->QueryPopupFlag(), 0);
    // Given in pixels, and the view has to arrive exactly there.
    invasion.scrollMapTo(1200, 900);
    EXPECT_EQ(screen_->QueryViewX(), 1200);
    EXPECT_EQ(screen_->QueryViewY(), 900);

    // Kept as a reference, so the end of the test can tell whether another set of links has taken
    // its place.
    EventWindowLinks& links = QueryEventWindowLinks();
    links.SetEventWindowUp(1);
    EXPECT_EQ(screen_->QueryPopupFlag(), 1);
    links.SetEventWindowUp(0);
    links.HideGameScreen();
    EXPECT_TRUE(screen_->QueryHidden());
    links.ShowGameScreen();
    EXPECT_FALSE(screen_->QueryHidden());
    links.OpenResearchScreen();
    // The mode alone could change without the row or the button following, so the window and the
    // button's mark are checked as well.
    EXPECT_EQ(screen_->QueryModes().screen, M::kResearch);
    EXPECT_TRUE(Shown(K::kResearchWin));
    auto* research = dynamic_cast<MWinButton*>(screen_->QueryControl(K::kResearch));
    ASSERT_NE(research, nullptr);
    EXPECT_TRUE(research->QueryFlags() & MWinButton::kSelected);

    UnregisterGameScreenLinks();
    // Compares addresses: after unregistering, the query must give a different object from the one
    // the screen had put in.
    EXPECT_NE(&QueryEventWindowLinks(), &links);
    EXPECT_EQ(QueryInvasionGameLinks().setModal, nullptr);
    EXPECT_EQ(QueryInvasionGameLinks().showConqueredStar, other.showConqueredStar);
    // Clears the entry this test put in, because the links are shared beyond it.
    SetInvasionGameLinks(InvasionGameLinks{});
}

} // namespace
