/*
 * Builds a running game around one sector map so that tests can send it input, add ships and
 * compare what is drawn. Setup registers window creators and the ship selection hook, then makes
 * the screen, generates a galaxy, switches to the main map and only then fetches the map pointers
 * the helpers use. Working directory, window types, turn hooks and galaxy are shared by the whole
 * process, so teardown puts back or clears what setup changed. Helpers convert between squares,
 * map pixels, window pixels and screen pixels, and the caller has to pass the right kind.
 */
#pragma once
// The game screen with its real map windows and ship data panel, on the data set's layout and
// models, showing the main map of a small generated galaxy; the other panels are stand-ins.
#include <gtest/gtest.h>

#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell_state.h"
#include "engine/sprites/sprite_manager.h"
#include "game/ai/game_model_links.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/mini_map.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/main/ship_data_window.h"
#include "game/screens/main/tactical_map_win.h"
#include "game/screens/main/tactical_mini_map.h"
#include "game/screens/main/troop_loading_win.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"
#include "game/world/new_game.h"
#include "tests/support/scoped_log.h"
#include <filesystem>
#include <string>
#include <vector>

namespace map_screen_test {

using K = GameScreenKey;
using M = GameScreenMode;

// Matches the signature of the real window creators but uses only the parent, id, sprite book and
// size state. A null state table or a negative size entry leaves the window at the size MWin gave
// it.
inline MWin* MakeStandIn(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                         const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* window = new MWin(parent);
    window->SetID(id);
    if (states && states[kStateSizePos] >= 0)
        window->SizeToSprite(book, static_cast<uint16_t>(states[kStateSizePos]), sprites, 1);
    return window;
}

constexpr int32_t kStandInTypes[] = {kTypePlanetDataWin,   kTypeDomesticPolicyScreen, kTypeForeignPolicyScreen,
                                     kTypeResearchWin,     kTypePlanetDetailsWin,     kTypeAdvisorWin,
                                     kTypePlanetSurfaceWin};

// The game screen with its real map windows, on the data set's layout and models, showing the main
// map of a small generated galaxy.
class SectorMapTest : public testing::Test {
protected:
    // The setup's size step: 0 is the smallest galaxy, of 4 sectors a side.
    virtual int32_t GalaxySize() const { return 0; }
    // Runs just before the new game is made (a test that needs the same galaxy every time seeds
    // the random numbers here).
    virtual void BeforeNewGame() {}
    // The directory change comes first because the sprite and font patterns below are relative
    // paths. A failed ASSERT leaves this method at once and skips the test body, but GoogleTest
    // still runs TearDown, so whatever that uses must hold a usable value from the start.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVANE_GAME_DIR);
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        QueryUISpriteManager()->RegisterBlocks("Gfx\\*.zkl");
        QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        LoadMapModels();
        for (int32_t type : kStandInTypes)
            ProvideGameWindowType(type, MakeStandIn);
        ProvideGameWindowType(kTypeSectorMap, CreateSectorMap);
        ProvideGameWindowType(kTypeMiniMap, CreateMiniMap);
        ProvideGameWindowType(kTypeTacticalMapWin, CreateTacticalMapWin);
        ProvideGameWindowType(kTypeShipDataWindow, CreateShipDataWindow);
        ProvideGameWindowType(kTypeTroopLoadingWin, CreateTroopLoadingWin);
        RegisterGameModelLinks(GameModelHost{});
        // FollowSteeredShip returns without moving the view unless it runs on the interface
        // thread, so the test thread is marked as that one.
        SetInterfaceThread();
        // The turn sequence keeps the selection and tells the screen, as the program has it.
        previousHooks_ = QueryTurnSequence().QueryScreenHooks();
        // Starting from a copy keeps every other hook as it was. The lambda looks the screen up at
        // each call, so it holds no pointer that could outlive the screen.
        TurnScreenHooks hooks = previousHooks_;
        hooks.shipSelected = [](classStarship* ship) {
            if (classGameScreen* screen = QueryGameScreen())
                screen->ShipSelected(ship);
        };
        QueryTurnSequence().SetScreenHooks(hooks);
        ASSERT_EQ(GalaxyInitialize(), 0);
        screen_ = new classGameScreen(&root_, &canvas_, nullptr, QueryUISpriteManager(), &QueryFontManager(), nullptr);
        screen_->MWin::Show();
        galaxy_ = QueryGalaxy();
        NewGameSetup setup;
        std::snprintf(setup.leaderName, sizeof setup.leaderName, "Zara");
        std::snprintf(setup.empireName, sizeof setup.empireName, "Terran Alliance");
        setup.opponentPresent[0] = setup.opponentPresent[1] = 1;
        setup.galaxySize = GalaxySize();
        BeforeNewGame();
        ASSERT_EQ(StartNewGame(*galaxy_, &setup, 1), 0);
        screen_->ShowForGame();
        screen_->Refresh();
        // The sector map and mini map are looked up only after this switch, and the object list is
        // then taken from the sector map.
        screen_->SetScreenMode(M::kMainMap, 0, 1);
        map_ = QuerySectorMap();
        mini_ = QueryMiniMap();
        ASSERT_NE(map_, nullptr);
        ASSERT_NE(mini_, nullptr);
        game_ = map_->SyncMapList();
        ASSERT_NE(game_, nullptr);
    }
    // The selection is dropped while the screen still exists, because the hook set in SetUp calls
    // into it. The old hooks go back before the screen is deleted, and the screen goes before the
    // galaxy and the UI layer.
    void TearDown() override {
        shell_state::Get().mouseKeyFlags = 0;
        QueryTurnSequence().SelectShip(nullptr);
        QueryTurnSequence().SetScreenHooks(previousHooks_);
        delete screen_;
        for (int32_t type : kStandInTypes)
            ProvideGameWindowType(type, nullptr);
        for (int32_t type :
             {kTypeSectorMap, kTypeMiniMap, kTypeTacticalMapWin, kTypeShipDataWindow, kTypeTroopLoadingWin})
            ProvideGameWindowType(type, nullptr);
        GalaxyUninitialize();
        DestroyUILayer();
        ResetGameShellState();
        std::filesystem::current_path(previous_);
    }

    // The window pixel of a map pixel, and the screen pixel of a window pixel of the sector map.
    int16_t WindowX(int32_t mx) { return static_cast<int16_t>(game_->MapToViewX(mx)); }
    int16_t WindowY(int32_t my) { return static_cast<int16_t>(game_->MapToViewY(my)); }
    // Adds the window's own screen position to a pixel inside it: with the window's left edge at
    // 200, pixel 30 becomes 230.
    int16_t ScreenX(int16_t x) {
        int16_t sx = 0, sy = 0;
        map_->QueryScreenPosition(map_->QueryX(), map_->QueryY(), &sx, &sy);
        return static_cast<int16_t>(sx + x);
    }
    int16_t ScreenY(int16_t y) {
        int16_t sx = 0, sy = 0;
        map_->QueryScreenPosition(map_->QueryX(), map_->QueryY(), &sx, &sy);
        return static_cast<int16_t>(sy + y);
    }
    // Addressed by the map's own id and sent straight to it, whereas SendToScreen hands the
    // message to the game screen with id 0.
    void SendToMap(uint16_t code, int16_t x, int16_t y) {
        map_->SendMessage(MakeMessage(code, map_->QueryID()), 0, MakePosition(x, y));
    }
    void SendToScreen(uint16_t code, int16_t x, int16_t y) {
        screen_->SendMessage(MakeMessage(code, 0), 0, MakePosition(x, y));
    }
    // The centre of a square with nothing on it, in the middle of the galaxy.
    void EmptySquare(int32_t* mx, int32_t* my) {
        // A sector is 12 squares wide, so 4 sectors give 48 squares and the search starts at
        // square 16, going row by row to the far edge. If square 16, 16 is free, the result is map
        // pixel 1056, 1056 (16 * 64 + 32).
        const int32_t squares = galaxy_->QuerySectorsPerSide() * 12;
        for (int32_t y = squares / 3; y < squares; ++y)
            for (int32_t x = squares / 3; x < squares; ++x) {
                // Passed by address, so it is set afresh for each square.
                int32_t n = 1;
                if (!game_->FindObjectAtSquare(x, y, &n, 0, OVObject::kInterfaceSearch)) {
                    *mx = x * 64 + 32;
                    *my = y * 64 + 32;
                    return;
                }
            }
        // Ends only this helper and leaves both outputs unwritten.
        FAIL() << "no empty square";
    }
    // Borrows the model name and ship type of the first ship that is not a trade ship, so the
    // galaxy must already hold one. The position is in squares, not the map pixels EmptySquare
    // returns; divide those by 64 first. The ship gets its type, owner and place before it joins
    // the map's list.
    classStarship* AddShip(int32_t owner, int32_t x, int32_t y) {
        classStarship* model = nullptr;
        for (classStarship* ship = game_->QueryFirstShip(); ship && !model; ship = ship->QueryNext())
            if (!IsTradeShip(ship))
                model = ship;
        classStarship* ship = game_->CreateShipObject(model->QueryModelName());
        ship->CreateFromType(model->QueryShipType(), owner);
        ship->PlaceAtSquare(x, y);
        game_->AddShip(ship);
        return ship;
    }
    // Advances the map by a hundredth of a second, then invalidates the whole window tree so that
    // everything is repainted, not just what changed.
    void Draw() {
        ASSERT_EQ(canvas_.Lock(nullptr), ERRORSTATUS_OK);
        if (SpriteManager* sprites = QueryUISpriteManager())
            sprites->AssociateCanvas(&canvas_);
        map_->Tick(0.01f);
        root_.InvalidateAll(0);
        root_.Draw(0x40);
        canvas_.Unlock();
    }
    // Returns the window's pixels row by row, so pixel x, y is at index y * width + x; in a window
    // 100 wide, pixel 5, 2 is at 205. It shows the last Draw, and locks the canvas itself. EXPECT
    // is used because ASSERT cannot return from a function that yields a value.
    std::vector<uint32_t> Pixels(const MWin* window) {
        int16_t sx = 0, sy = 0;
        window->QueryScreenPosition(window->QueryX(), window->QueryY(), &sx, &sy);
        std::vector<uint32_t> pixels;
        EXPECT_EQ(canvas_.Lock(nullptr), ERRORSTATUS_OK);
        for (int y = 0; y < window->QueryHeight(); ++y)
            for (int x = 0; x < window->QueryWidth(); ++x)
                pixels.push_back(canvas_.QueryPixel(sx + x, sy + y));
        canvas_.Unlock();
        return pixels;
    }

    testing_support::ScopedLog log_;
    TurnScreenHooks previousHooks_;
    std::filesystem::path previous_;
    MWin root_;
    Canvas canvas_{1024, 768, 1, Canvas::kOwnBuffer | Canvas::kDepth16};
    // Null until SetUp fills them in. Only the screen is deleted by the fixture; the other
    // pointers are borrowed and must not be used after TearDown.
    classGameScreen* screen_ = nullptr;
    classGalaxy* galaxy_ = nullptr;
    SectorMap* map_ = nullptr;
    MiniMap* mini_ = nullptr;
    OVTileMap* game_ = nullptr;
};

} // namespace map_screen_test
