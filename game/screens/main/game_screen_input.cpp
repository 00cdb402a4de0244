// The game screen's input: clicks on its controls (by field key), the toolbar's Find, Turn and
// Skip, the keys of the key map "GameScr" and the screen keys F1 to F9.
#include <optional>
#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/media/sound_system.h"
#include "engine/shell/shell.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/galaxy.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/main/troop_loading_win.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/shell/game_options.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

using K = GameScreenKey;
using M = GameScreenMode;

// A stack slot's model window sends this with its own ID in the low 16 bits of the message, which
// HandleMessage compares with the IDs of the slots.
constexpr uint16_t kEventModelClicked = 0x8101;
// Asks the screen to rebuild its event list from the player's log.
constexpr uint16_t kEventUpdateEventList = 0x0006;

// The graph each graph button shows.
int32_t GraphOfButton(uint16_t key) {
    switch (key) {
    case K::kMilitaryGraph:
        return 1;
    case K::kEconomyGraph:
        return 2;
    case K::kTechnologyGraph:
        return 3;
    // The graph numbers do not follow the order of the buttons: influence is 5 and manufacturing
    // is 4, so the number cannot be worked out from the key by subtraction.
    case K::kInfluenceGraph:
        return 5;
    case K::kManufacturingGraph:
        return 4;
    // The population button has no case of its own and lands here, so 0 is its graph as well as
    // the answer for a key that is no graph button.
    default:
        return 0;
    }
}

} // namespace

void classGameScreen::PlayClick(const char* sound) {
    if (SoundSystem* system = ShellState().sound)
        system->PlaySound(sound, 0);
}

// Offers the message to the screen's fields first, then sorts what they leave by its code: the
// timer scrolls, the mouse steers the map, keys go to HandleMapKey and button presses to
// PressButton. Without a galaxy nothing is handled, since the lock below needs one. The lock is
// held for the whole call, and TurnButtonPressed takes it again further down, so GalaxyLock has to
// allow nesting on one thread.
uint32_t classGameScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (!QueryGalaxy())
        return 0;
    // Selection, orders and the panels read and change the ships and the player's empire.
    GalaxyLock hold(*QueryGalaxy());
    // The fields get pointers to the message and its values and may change them, so the key and
    // the code are read after this call.
    if (fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    // The value is the time passed in milliseconds, turned into seconds here: 50 gives 0.05. A
    // pending selection is applied in every screen mode, while edge scrolling runs on the main map
    // alone.
    case kEventGameTimer:
        ApplyPendingSelection();
        if (modes_.screen == M::kMainMap)
            EdgeScroll(static_cast<float>(static_cast<uint32_t>(value)) / 1000.0f);
        return 0;
    // With the pointer gone no further move would clear the edge flags, and the timer would go on
    // scrolling the map.
    case kEventLeave:
        edgeScroll_ = 0;
        return 0;
    // A move only notes which edges the pointer touches; the scrolling itself is done on the timer
    // message, so it continues while the pointer rests at the edge.
    case kEventMouseMove:
        return modes_.screen == M::kMainMap ? TrackMouseOverMap(PositionX(value2), PositionY(value2)) : 0;
    // The release is passed on in every screen mode, so a drag or box begun on the map is ended
    // even if the mode has changed since.
    case kEventLeftUp:
        ReleaseOverMap(PositionX(value2), PositionY(value2));
        mapMoved_ = 1;
        return 0;
    case kEventLeftClick:
        mapMoved_ = 1;
        return 0;
    case kEventKeyPress:
    case kEventKeyDown:
        return HandleMapKey(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF), MessageCode(message));
    // The low 16 bits of the message are the field key of the control. The message counts as
    // handled even when PressButton has no case for that key.
    case kEventActivated:
        PressButton(key);
        return 1;
    case kEventModelClicked:
        mapMoved_ = 1;
        // The window ID is turned into a slot's field key: a match at slot 2 is handled as
        // kFirstStackSlot + 2. Slots without a window are passed over.
        for (int32_t slot = 0; slot <= K::kLastStackSlot - K::kFirstStackSlot; ++slot)
            if (ModelMWin* window = QueryStackSlot(slot); window && window->QueryID() == key) {
                ClickStackSlot(static_cast<uint16_t>(K::kFirstStackSlot + slot));
                return 1;
            }
        return 0;
    case kEventListRowChosen:
    case kEventListRangeSelected:
        return HandleEventListMessage(MessageCode(message));
    case kEventUpdateEventList:
        UpdateEventList();
        return 1;
    default:
        return 0;
    }
}

// Carries out one control's command. The open panels are closed before the command runs, so a
// troop loading in progress is cancelled first; the main map control is the one key that leaves
// them open.
void classGameScreen::PressButton(uint16_t key) {
    mapMoved_ = 1;
    if (key != K::kMainMap)
        ClosePanels();
    switch (key) {
    case K::kFind:
        FindNextShip();
        break;
    case K::kTurn:
        TurnButtonPressed();
        break;
    case K::kSkip:
        SkipSelectedShip();
        break;
    case K::kFormFleet:
        JoinFleet();
        break;
    case K::kBreakFleet:
        BreakFleet();
        break;
    case K::kShipsDown:
        ScrollStackedShips(1);
        break;
    case K::kShipsUp:
        ScrollStackedShips(-1);
        break;
    case K::kMainMap:
        SetScreenMode(M::kMainMap, 0, 1);
        PlayClick("click1");
        break;
    case K::kResearch:
        SetScreenMode(M::kResearch, 0, 1);
        PlayClick("click1");
        break;
    case K::kForeign:
        // The foreign screen's contents are refreshed before it comes up. The hook may be unset,
        // in which case the mode is still switched.
        if (GameScreenOpeners& openers = QueryGameScreenOpeners(); openers.refreshForeign)
            openers.refreshForeign();
        // This has to look at the mode before SetScreenMode changes it; afterwards the test would
        // compare the new mode with itself.
        if (modes_.screen != M::kForeign)
            MarkModeButton(M::kForeign);
        SetScreenMode(M::kForeign, 0, 1);
        PlayClick("click1");
        break;
    case K::kDomestic:
        SetScreenMode(M::kDomestic, 0, 1);
        PlayClick("click1");
        break;
    case K::kShipList:
        SetFrameMode(M::kFrameShipList);
        PlayClick("click1");
        break;
    case K::kPlanetList:
        SetFrameMode(M::kFramePlanetList);
        PlayClick("click1");
        break;
    case K::kStarsLayer:
    case K::kOwnershipLayer:
    case K::kShipsLayer:
    case K::kAutoPilotLayer:
    case K::kPopulationLayer:
    case K::kProductionLayer:
        ToggleLayer(key);
        SyncLayerButtons();
        PlayClick("click4");
        break;
    case K::kPopulationGraph:
    case K::kMilitaryGraph:
    case K::kEconomyGraph:
    case K::kTechnologyGraph:
    case K::kInfluenceGraph:
    case K::kManufacturingGraph:
        // The pressed button is set within the range of graph buttons before the graph that
        // GraphOfButton names for it is shown.
        SetButtonGroup(K::kPopulationGraph, K::kManufacturingGraph, key, 1);
        ShowGraph(GraphOfButton(key));
        PlayClick("click4");
        break;
    case K::kOptions:
        OpenOptionsMenu();
        break;
    case K::kInfluence:
        ShowSectorInfluence();
        PlayClick("click4");
        break;
    case K::kZoomIn:
    case K::kZoomOut:
        ZoomMiniMap(key == K::kZoomIn ? 1 : 0);
        PlayClick("click4");
        break;
    case K::kNextTrack:
        if (SoundSystem* sound = ShellState().sound)
            sound->PlayNextTrack();
        UpdateSongTitle();
        break;
    case K::kPrevTrack:
        if (SoundSystem* sound = ShellState().sound) {
            sound->PlayPreviousTrack();
            sound->PlayPreviousTrack();
        }
        UpdateSongTitle();
        break;
    default:
        break;
    }
}

void classGameScreen::ToggleLayer(uint16_t key) {
    switch (key) {
    case K::kStarsLayer:
        layers_.ToggleStars();
        break;
    case K::kOwnershipLayer:
        layers_.ToggleOwnership();
        break;
    case K::kShipsLayer:
        layers_.ToggleShips();
        break;
    case K::kAutoPilotLayer:
        layers_.ToggleAutoPilot();
        break;
    case K::kPopulationLayer:
        layers_.TogglePopulation();
        break;
    case K::kProductionLayer:
        layers_.ToggleProduction();
        break;
    default:
        break;
    }
    ShowLayers();
}

// Makes the layer buttons agree with the layer flags, whichever way those were changed. A control
// that is missing or is not an MWinButton is passed over.
void classGameScreen::SyncLayerButtons() {
    if (!layers_.AnyOn())
        layers_.stars = 1;
    // The order here must match the order of the field keys from kStarsLayer to kProductionLayer,
    // and the keys must be consecutive: the loop reads entry key - kStarsLayer, so kStarsLayer
    // takes entry 0 and kProductionLayer entry 5.
    const int on[] = {layers_.stars,     layers_.ownership,  layers_.ships,
                      layers_.autoPilot, layers_.population, layers_.production};
    for (uint16_t key = K::kStarsLayer; key <= K::kProductionLayer; ++key)
        if (auto* button = dynamic_cast<MWinButton*>(QueryControl(key)))
            button->SetDown(on[key - K::kStarsLayer] ? 1 : 0);
    fields_.Update(&group_);
}

// Asks the turn sequence for the next turn. The button is hidden first, so a second press cannot
// come in while the first is being dealt with.
void classGameScreen::TurnButtonPressed() {
    DebugTrace("Turn Button Pressed\n");
    ShowTurnButton(0);
    BetweenTurnsFlags& flags = ShellState().betweenTurns;
    // While the turn's windows are still being put up the press waits for them: it would wipe
    // what is still to come. The sequence shows the button again when it is over.
    if (flags.running || ShellState().betweenTurnsPending) {
        DebugMessage("Turn button: the turn's windows come first.");
        return;
    }
    flags.Clear();
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !HasGalaxyMap())
        return;
    DebugMessage("Turn button: the next turn is requested.");
    // Waypoints set in the ship list are committed before the request, so they are in place when
    // the turn starts.
    if (QueryGameScreenOpeners().commitShipListWaypoints)
        QueryGameScreenOpeners().commitShipListWaypoints();
    GalaxyLock hold(*galaxy);
    // The ships picked together on the map set off with the turn.
    if (SectorMap* map = QuerySectorMap())
        map->StartGroupMoves();
    QueryTurnSequence().RequestNextTurn();
}

void classGameScreen::ShowTurnButton(int shown) {
    if (!turnButton_)
        return;
    if (shown)
        turnButton_->Show();
    else
        turnButton_->Hide(1);
}

// A button that has not been made counts as not shown.
int classGameScreen::IsTurnButtonShown() const {
    return turnButton_ && !turnButton_->QueryHidden() ? 1 : 0;
}

void classGameScreen::ShowSkipButton(int shown) {
    if (!skipButton_)
        return;
    if (shown)
        skipButton_->Show();
    else
        skipButton_->Hide(1);
}

// Answers 1 for F1 to F9 and 0 for other keys. F1 to F8 do their work only while the screen is
// visible, yet still answer 1 when it is hidden.
int classGameScreen::HotKey(uint16_t key) {
    // The lock needs a galaxy to refer to, so it is optional: with a game loaded it is held to the
    // end of the call, and without one the key is handled unlocked.
    std::optional<GalaxyLock> hold;
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    const bool shown = !QueryHidden();
    switch (key) {
    case kKeyF1:
        if (shown)
            SetScreenMode(M::kMainMap, 0, 1);
        return 1;
    case kKeyF1 + 1:
        if (shown)
            SetFrameMode(M::kFramePlanetList);
        return 1;
    case kKeyF1 + 2:
        if (shown)
            SetFrameMode(M::kFrameShipList);
        return 1;
    case kKeyF1 + 3:
        if (shown)
            SetScreenMode(M::kDomestic, 0, 1);
        return 1;
    case kKeyF1 + 4:
        if (GameScreenOpeners& openers = QueryGameScreenOpeners(); shown && openers.refreshForeign)
            openers.refreshForeign();
        if (shown)
            SetScreenMode(M::kForeign, 0, 1);
        return 1;
    case kKeyF1 + 5:
        if (shown)
            SetScreenMode(M::kResearch, 0, 1);
        return 1;
    case kKeyF1 + 6:
        if (shown)
            SetScreenMode(M::kPlanetData, 0, 1);
        return 1;
    case kKeyF1 + 7:
        if (shown)
            ShowSectorInfluence();
        return 1;
    // F9 is a switch: from the tactical map it goes back to the main map, and from any other
    // screen mode to the tactical map.
    case kKeyF1 + 8:
        SetScreenMode(modes_.screen == M::kTactical ? M::kMainMap : M::kTactical, 0, 1);
        return 1;
    default:
        return 0;
    }
}

// Copies the current track's title into the screen's own buffer and repaints. No sound system, or
// a null title from it, leaves the title empty.
void classGameScreen::UpdateSongTitle() {
    const char* title = "";
    if (SoundSystem* sound = ShellState().sound)
        title = sound->QueryTrackTitle();
    // The title field shows 50 characters.
    SafeStrNCpy(songTitle_, title ? title : "", 51);
    Refresh();
}

// The title is brought up to date before its field is shown, so an old one does not flash up.
void classGameScreen::ShowMusicControls() {
    UpdateSongTitle();
    for (uint16_t key : {K::kMusicFrame, K::kNextTrack, K::kPrevTrack, K::kSongTitle})
        if (MWin* window = QueryControl(key))
            window->Show();
}

void classGameScreen::HideMusicControls() {
    for (uint16_t key : {K::kMusicFrame, K::kNextTrack, K::kPrevTrack, K::kSongTitle})
        if (MWin* window = QueryControl(key))
            window->Hide(0);
}

// Leaving the troop-loading panel by another control takes nobody aboard.
void classGameScreen::ClosePanels() {
    // The cancel is tied to panel mode 2, so a troop window that exists while another panel is
    // open keeps its state.
    if (modes_.panel == 2)
        if (classTroopLoadingWin* troops = QueryTroopLoadingWin())
            troops->Cancel();
    // This hook runs whatever the panel mode is, and may be unset.
    if (QueryGameScreenOpeners().hideQuickProjects)
        QueryGameScreenOpeners().hideQuickProjects();
}
