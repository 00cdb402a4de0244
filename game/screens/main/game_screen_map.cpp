// What the game screen does with the map: the view the sector map reports, edge scrolling, the
// zoom buttons, and the clicks and orders the sector map hands on (select, target, move).
#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/anomaly.h"
#include "game/map/map_kinds.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/mini_map.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/main/ship_data_window.h"
#include "game/screens/main/tactical_mini_map.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using M = GameScreenMode;

// In map pixels per second: a timer step of 0.05 seconds moves the view 20 pixels.
constexpr float kEdgeScrollSpeed = 400.0f;
// One bit for each edge, so a corner can hold two: the top left is 1 + 4 = 5 and scrolls both ways
// at once.
constexpr uint32_t kEdgeUp = 1, kEdgeDown = 2, kEdgeLeft = 4, kEdgeRight = 8;
// The width in pixels of the strip along each border that starts scrolling. On a screen 1024 wide,
// x from 0 to 3 scrolls left and x from 1020 on scrolls right.
constexpr int32_t kEdgeWidth = 4;

// Ways to windows that live elsewhere, filled in by the setters below. They are null until then,
// so each use tests them first.
void (*g_showColony)(classColony*, classPlanet*) = nullptr;
void (*g_showShipData)(classStarship*) = nullptr;
classStarship* (*g_shipListChoice)() = nullptr;

void PlaySound(const char* name) {
    if (SoundSystem* sound = ShellState().sound)
        sound->PlaySound(name, 0);
}

void PlayStarSound(const classStar* star) {
    // Owner 0 is the player and -1 is nobody; other numbers are the computer's empires.
    const int32_t owner = star->QueryOwner();
    PlaySound(owner == 0 ? "PlayerStar_Clicked" : owner == -1 ? "EmptyStar_Clicked" : "CompStar_Clicked");
}

} // namespace

void SetPlanetScreenShower(void (*show)(classColony* colony, classPlanet* planet)) {
    g_showColony = show;
}

void SetShipDataShower(void (*show)(classStarship* ship)) {
    g_showShipData = show;
}

void SetShipListChoice(classStarship* (*choice)()) {
    g_shipListChoice = choice;
}

classStarship* QueryShipListChoice() {
    return g_shipListChoice ? g_shipListChoice() : nullptr;
}

// Takes over the view position that the sector map reports. It does not move the map itself;
// EdgeScroll and the others do that through ScrollTo.
void classGameScreen::FollowView(int32_t x, int32_t y) {
    viewX_ = x;
    viewY_ = y;
    UpdateSectorText();
}

// Moves the view by the time passed, in the directions TrackMouseOverMap left in edgeScroll_. It
// stands still during a pop-up, and during a drag, when the pointer is already moving the map.
void classGameScreen::EdgeScroll(float seconds) {
    SectorMap* map = QuerySectorMap();
    if (popup_ || !map || map->IsDragging())
        return;
    // The product is cut to whole pixels: 0.016 seconds gives 6.4 and so 6.
    const int32_t d = static_cast<int32_t>(kEdgeScrollSpeed * seconds);
    int32_t dx = 0, dy = 0;
    if (edgeScroll_ & kEdgeUp)
        dy = -d;
    if (edgeScroll_ & kEdgeDown)
        dy = d;
    if (edgeScroll_ & kEdgeLeft)
        dx = -d;
    if (edgeScroll_ & kEdgeRight)
        dx = d;
    // Leaving here keeps mapMoved_ untouched, so timer messages with the pointer away from the
    // edges do not count as a move of the map.
    if (dx == 0 && dy == 0)
        return;
    mapMoved_ = 1;
    map->ScrollTo(map->QueryViewX() + dx, map->QueryViewY() + dy);
}

// Feeds a pointer move to the drag or the selection box, then works out the edge flags afresh. The
// answer is 1 when the sector text reports a change or an edge is touched.
uint32_t classGameScreen::TrackMouseOverMap(int16_t x, int16_t y) {
    SectorMap* map = QuerySectorMap();
    OVTileMap* game = map ? map->SyncMapList() : nullptr;
    if (!game)
        return 1;
    // The sector map's own window pixels: the drag and the box see the pointer as the press did.
    int16_t mx = 0, my = 0;
    map->QueryLocalPosition(x, y, &mx, &my);
    // A drag goes before an open box, so one move does not serve both.
    if (map->IsDragging())
        map->DragTo(mx, my);
    else if (map->IsBoxOpen())
        map->UpdateBoxCorner(mx, my);
    // The flags are rebuilt on every move, so scrolling stops as soon as the pointer leaves the
    // border. The edges are tested with the screen's x and y, not with the map window's mx and my.
    edgeScroll_ = 0;
    uint32_t result = 0;
    if (shownForGame_) {
        result = UpdateSectorText();
        if (x < kEdgeWidth)
            edgeScroll_ |= kEdgeLeft;
        if (y < kEdgeWidth)
            edgeScroll_ |= kEdgeUp;
        if (x >= QueryWidth() - kEdgeWidth)
            edgeScroll_ |= kEdgeRight;
        if (y >= QueryHeight() - kEdgeWidth)
            edgeScroll_ |= kEdgeDown;
    }
    return result || edgeScroll_ ? 1 : 0;
}

// Ends whatever the left button had begun. Both calls are made without asking whether a box or a
// drag was under way, so both must bear being called when there was none.
void classGameScreen::ReleaseOverMap(int16_t x, int16_t y) {
    SectorMap* map = QuerySectorMap();
    if (!map)
        return;
    int16_t mx = 0, my = 0;
    map->QueryLocalPosition(x, y, &mx, &my);
    map->FinishBoxSelect(mx, my);
    map->StopDrag();
}

// Zooms the mini map by one step, or brings it up if it is hidden.
void classGameScreen::ZoomMiniMap(int in) {
    MiniMap* mini = QueryMiniMap();
    if (!mini)
        return;
    // A hidden mini map opens at the far end of its range from the button pressed: zoom in opens
    // it zoomed right out, so further presses have room to go in. The loop ends when a step
    // reports no change, and 50 steps bound it in case none does.
    if (mini->QueryHidden()) {
        SetFrameMode(M::kFrameContext);
        for (int i = 0; i < 50; ++i)
            if (!(in ? mini->ZoomOut() : mini->ZoomIn()))
                break;
    } else if (!(in ? mini->ZoomIn() : mini->ZoomOut())) {
        // The zoom is at its limit and nothing has changed, so no repaint is asked for.
        return;
    }
    mini->Invalidate();
}

// Prepares both mini maps for the game and sets the opening view. Without a galaxy the number of
// sectors is 0 and the view is not moved.
void classGameScreen::AttachMiniMaps() {
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t sectors = galaxy ? galaxy->QuerySectorsPerSide() : 0;
    // The mini maps measure the game's layers through the sector map's list.
    SectorMap* map = QuerySectorMap();
    // This must come before the scales are worked out below, since those measure the layers this
    // call brings up to date.
    const bool synced = map && map->SyncMapList();
    if (MiniMap* mini = QueryMiniMap()) {
        mini->SetLayers(layers_);
        mini->SetZoomForSectors(sectors);
        mini->RecalcScale();
        mini->ShowZoomFactor();
    }
    if (TacticalMiniMap* tactical = QueryTacticalMiniMap()) {
        tactical->SetRoutesLayer(layers_.autoPilot);
        tactical->SetZoomForSectors(sectors);
        tactical->RecalcScale();
    }
    // The view starts on the player's home star.
    if (synced && galaxy)
        if (const classStar* home = galaxy->QueryStar(0))
            map->ScrollTo(static_cast<int32_t>(home->QueryX()), static_cast<int32_t>(home->QueryY()));
}

// Makes an object the selected one, or clears the selection when given null. The brackets are
// wiped and built again, because the group's and the ship's must survive a change of star. The
// context argument matters only with an object: ClickShip passes null and 1, and no context is
// opened.
void classGameScreen::SelectObject(OVObject* object, int context) {
    SectorMap* map = QuerySectorMap();
    if (map) {
        map->ClearBrackets();
        map->ShowGroupBrackets();
        if (classStarship* ship = QuerySelectedShip())
            map->AddBracket(SelectionBracket::kShip, ship->QueryIndex());
    }
    // The old object loses its mark only if it is a different one, so selecting the same object
    // twice does not switch it off in between.
    if (selectedObject_ && selectedObject_ != object)
        selectedObject_->SetSelected(0);
    // Selected first: the star-system window the context shows takes the selected star.
    selectedObject_ = object;
    if (object) {
        if (map)
            map->AddBracket(SelectionBracket::kStar, object->QueryIndex());
        object->SetSelected(1);
        if (context)
            SetContextMode(M::kContextStarSystem);
    }
    mapMoved_ = 1;
}

// The brackets follow the selection: the group's, the selected ship's and the selected star's.
void classGameScreen::RefreshBrackets() {
    SectorMap* map = QuerySectorMap();
    if (!map)
        return;
    map->ClearBrackets();
    map->ShowGroupBrackets();
    if (classStarship* ship = QuerySelectedShip())
        map->AddBracket(SelectionBracket::kShip, ship->QueryIndex());
    if (selectedObject_)
        map->AddBracket(SelectionBracket::kStar, selectedObject_->QueryIndex());
}

// Selects a ship and, if it is the player's, halts it first: clicking a ship takes back its
// standing orders. Trade ships are not selected.
void classGameScreen::ClickShip(classStarship* ship) {
    if (!ship)
        return;
    if (IsTradeShip(ship))
        return;
    if (ship->QueryOwner() == 0) {
        QueryTurnSequence().SetAutoPilotRequest(0);
        OVTileMap* map = GameScreenMap();
        // A fleet number of -1 means no fleet. A ship in a fleet has the whole fleet's destination
        // cancelled, a single ship its own.
        if (ship->QueryFleet() != -1 && map)
            map->CancelFleetDestination(ship->QueryFleet());
        else
            ship->CancelDestination();
        // With only the destination gone the ship would still have its plotted path and its
        // automatic modes to act on, so these are cleared too.
        ship->ClearPath(0);
        ship->SetAutoAttack(0);
        ship->SetAutoSurvey(0);
        ship->SetAutoRetreat(0);
        if (map)
            map->ClearStackMarks(nullptr);
    }
    SelectShip(ship, 0);
    if (ship->QueryOwner() == 0)
        KeepSelectedShipInView(0);
    if (modes_.frame != M::kFrameContext || modes_.context != M::kContextMiniMap)
        SetFrameMode(M::kFrameContext);
    // This comes after SelectShip because it draws the bracket of the ship selected at that
    // moment; the other way round the bracket would go to the previous ship.
    SelectObject(nullptr, 1);
    // SelectShip need not end with this ship selected, so the message is written only when it did.
    if (QuerySelectedShip() == ship)
        DebugMessageF("Game screen: %s is selected.", ship->QueryName());
    PostShipTutorials(*ship);
    if (classShipDataWindow* panel = QueryShipDataWindow())
        panel->SetPanelState(classShipDataWindow::kOpening, 0);
}

// The first click on a ship of each kind explains the kind, once per game (a game without the
// tutorial has these flags set from the start).
void classGameScreen::PostShipTutorials(const classStarship& ship) {
    // One row ties an ability bit of the ship to the galaxy's first-time flag and to the text key
    // of the explanation.
    struct Tutorial {
        uint32_t ability;
        int32_t flag;
        const char* key;
    };
    static constexpr Tutorial kTutorials[] = {
        {kShipColonize, 25, "TutorialColonyShip"},        {kShipSurvey, 26, "TutorialSurveyShip"},
        {kShipStarbase, 27, "TutorialConstructorShip"},   {kShipTrade, 28, "TutorialFreighterShip"},
        {kShipTroops, 29, "TutorialTransportShip"},
    };
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    for (const Tutorial& tutorial : kTutorials) {
        // Each row is tested by itself, so a ship with two abilities not yet explained posts two
        // messages at one click.
        if (!(ship.QueryAbilities() & tutorial.ability) || galaxy->QueryFirstTimeFlag(tutorial.flag))
            continue;
        // The flag is set before the message is posted, so the explanation is already marked as
        // given when the message goes out.
        galaxy->SetFirstTimeFlag(tutorial.flag, 1);
        EventMessage message;
        message.text = QueryUIString("TutorialText", tutorial.key);
        PostEventMessage(std::move(message));
    }
}

void classGameScreen::ClickStar(classStar* star) {
    if (!star)
        return;
    PlayStarSound(star);
    SelectObject(star, 1);
}

// Opens the planet screen for the first colony found in a star of the player's, in slot order:
// with colonies in slots 1 and 3, slot 1 is shown. A star of another owner, or without a colony,
// changes nothing.
void classGameScreen::OpenStarColony(classStar* star) {
    if (!star || star->QueryOwner() != 0)
        return;
    for (int32_t slot = 0; slot < star->QueryPlanetCount(); ++slot) {
        classPlanet* planet = star->QueryPlanet(slot);
        classColony* colony = planet ? planet->QueryColony() : nullptr;
        if (!colony)
            continue;
        // Context 0 selects the star without opening its system window, as the whole screen is
        // about to change to the planet.
        SelectObject(star, 0);
        // The colony is handed over before the mode changes, so the planet screen comes up with
        // the right one.
        if (g_showColony)
            g_showColony(colony, planet);
        SetScreenMode(M::kPlanetData, 0, 1);
        return;
    }
}

void classGameScreen::ShowShipData(classStarship* ship) {
    if (!ship)
        return;
    SelectShip(ship, 0);
    if (g_showShipData)
        g_showShipData(ship);
    else
        DebugMessage("The extended ship data window is not available yet.");
}

// Puts the destination marker of the player's selected ship at a map pixel and answers 1 if that
// worked. On a refusal the ship's destination is cancelled, so no half-set one remains.
int classGameScreen::SetShipDestination(int32_t x, int32_t y) {
    classStarship* ship = QueryOwnSelectedShip();
    if (!ship)
        return 0;
    if (!ship->SetDestinationMarker(float(x), float(y))) {
        ship->CancelDestination();
        return 0;
    }
    if (OVObject* marker = ship->QueryDestinationMarker()) {
        marker->SetActive(1);
        marker->SetSprite("cursor01", 0);
        marker->PlayAnimation("locator", 4, 0);
    }
    return 1;
}

// Turns a map pixel into a full move order: marker, path and autopilot. With no ship of the
// player's selected, or no map, it only brings up the context frame.
void classGameScreen::MoveSelectedShipTo(int32_t x, int32_t y) {
    classStarship* ship = QueryOwnSelectedShip();
    OVTileMap* map = GameScreenMap();
    if (!ship || !map) {
        SetFrameMode(M::kFrameContext);
        return;
    }
    const int32_t goalX = map->PixelToColumn(x), goalY = map->PixelToRow(y);
    // Squares are compared, not pixels, so a click elsewhere in the ship's own square gives no
    // order and leaves an earlier one standing.
    if (goalX == ship->QueryTileX() && goalY == ship->QueryTileY())
        return;
    if (!SetShipDestination(x, y)) {
        // SetShipDestination has cancelled the ship's own destination; in a fleet the shared one
        // has to go as well.
        if (ship->QueryFleet() != -1)
            map->CancelFleetDestination(ship->QueryFleet());
        return;
    }
    // The sector sweep and the old path are dropped before the new path is plotted, so nothing of
    // an earlier order is mixed into it.
    ship->ClearSectorSweep();
    ship->ClearPath(0);
    ship->SetAutoPilot(1);
    ship->SetMoving(1);
    QueryTurnSequence().SetAutoPilotRequest(1);
    ship->PlotFleetPath(ship->QueryTileX(), ship->QueryTileY(), goalX, goalY, 1);
    // The step count is right only after PlotFleetPath, which lays the path it counts.
    DebugMessageF("Game screen: %s heads for square (%d, %d), %d squares on.", ship->QueryName(), int(goalX),
                  int(goalY), int(ship->CountPathSteps()));
    // A ship without moves keeps its order, and the selection goes on to the next ship.
    if (ship->QueryMovesLeft() < 1) {
        SelectNextShip(0, 0);
    } else {
        TurnSequence& turn = QueryTurnSequence();
        // Only in the player's part of the turn, and only from an update mode other than Manual or
        // AutoPilot, is the mode set to Manual.
        if (turn.QueryTurnMode() == TurnMode::ModePlayer && turn.QueryShipUpdateMode() != ShipUpdateMode::Manual &&
            turn.QueryShipUpdateMode() != ShipUpdateMode::AutoPilot)
            turn.SetShipUpdateMode(ShipUpdateMode::Manual);
        KeepSelectedShipInView(0);
    }
    mapMoved_ = 1;
    if (modes_.screen != M::kTactical && modes_.context != M::kContextMiniMap)
        SetFrameMode(M::kFrameContext);
}

// Sends the player's selected ship after another. A foreign ship is recorded as the target, for
// the whole fleet if there is one; a ship of the player's own is just a place to move to.
void classGameScreen::TargetShip(classStarship* target) {
    classStarship* ship = QuerySelectedShip();
    if (!ship || !target || ship->QueryOwner() != 0)
        return;
    if (target->QueryOwner() != 0 && target != ship) {
        if (ship->QueryFleet() != -1)
            ship->SetFleetTargetShip(target);
        else
            ship->SetTargetShip(target);
    }
    // The path leads to where the target is now; its later movement is not followed by this call.
    MoveSelectedShipTo(static_cast<int32_t>(target->QueryX()), static_cast<int32_t>(target->QueryY()));
}

void classGameScreen::TargetStar(classStar* star) {
    classStarship* ship = QueryOwnSelectedShip();
    if (!star)
        return;
    // Without a ship of the player's the star still sounds, and MoveSelectedShipTo then brings up
    // the context frame.
    if (ship) {
        if (ship->QueryFleet() != -1)
            ship->SetFleetTargetStar(star);
        else
            ship->SetTargetStar(star);
    }
    PlayStarSound(star);
    MoveSelectedShipTo(static_cast<int32_t>(star->QueryX()), static_cast<int32_t>(star->QueryY()));
}

void classGameScreen::TargetObject(OVObject* object) {
    classStarship* ship = QueryOwnSelectedShip();
    if (!object)
        return;
    // The kind is tested before the cast, since OVObject covers more than anomalies; other objects
    // are simply moved to.
    if (ship && object->QueryKind() == map_kind::kAnomaly)
        ship->SetTargetAnomaly(static_cast<classAnomaly*>(object));
    MoveSelectedShipTo(static_cast<int32_t>(object->QueryX()), static_cast<int32_t>(object->QueryY()));
}

// A right click while the ship list shows orders the ship of its current row: one in orbit leaves
// it first and becomes the selected ship, so the order that follows is its own.
void classGameScreen::LaunchFromOrbit() {
    if (modes_.frame != M::kFrameShipList)
        return;
    classStarship* ship = QueryShipListChoice();
    classStar* star = ship ? ship->QueryOrbitStar() : nullptr;
    if (!star)
        return;
    star->LeaveOrbit(ship);
    // The ship is selected only if it is active once it has left orbit; otherwise the earlier
    // selection stays and takes the order that follows.
    if (ship->IsActive())
        SelectShip(ship, 0);
}

// Passes the layer flags to both mini maps. The tactical one takes just the autopilot routes and
// is told to repaint here.
void classGameScreen::ShowLayers() {
    if (MiniMap* mini = QueryMiniMap())
        mini->SetLayers(layers_);
    if (TacticalMiniMap* tactical = QueryTacticalMiniMap()) {
        tactical->SetRoutesLayer(layers_.autoPilot);
        tactical->Invalidate();
    }
}

// Routes a key by screen mode and answers 0 for what it does not use. On the tactical map a key
// press goes straight to that control's own message callback. On the main map a key going down
// scrolls the view, and the answer is 1 only if ScrollByKey took the key.
uint32_t classGameScreen::HandleMapKey(uint16_t key, uint16_t code) {
    if (modes_.screen == M::kTactical && code == kEventKeyPress) {
        MWin* tactical = QueryControl(GameScreenKey::kTacticalMap);
        return tactical && tactical->QueryMessageCallback()
                   ? tactical->QueryMessageCallback()(tactical, MakeMessage(kEventKeyPress, 0), key, 0)
                   : 0;
    }
    // The scroll keys work only with no ship selected; with one selected they are left unhandled
    // here.
    if (modes_.screen != M::kMainMap || code != kEventKeyDown || QuerySelectedShip())
        return 0;
    SectorMap* map = QuerySectorMap();
    return map && map->SyncMapList() && map->ScrollByKey(key) ? 1 : 0;
}
