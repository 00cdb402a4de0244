// The game screen's mode switches: which action window, side frame, lower panel and ship panel
// show. Every switch stores its word in the mode block and refreshes the field group, which shows
// the rows whose mask has the word's bit and hides the others.
#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/windows/key_map.h"
#include "engine/windows/mwin_button.h"
#include "game/screens/main/advisor_win.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/mini_map.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/main/ship_data_window.h"
#include "game/shell/game_options.h"
#include "game/shell/game_screen_hooks.h"
#include "game/screens/main/tactical_mini_map.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using K = GameScreenKey;
using M = GameScreenMode;

// The cast gives null both for a key with no control and for a control that is not a button, so
// callers test the result before using it.
MWinButton* Button(classGameScreen& screen, uint16_t key) {
    return dynamic_cast<MWinButton*>(screen.QueryControl(key));
}

// The screens' names in the log, for a reader following what the player opens.
const char* ScreenModeName(int32_t mode) {
    // Modes without a name here, such as kPlanetDetails and kNoWindow, give null, and
    // SetScreenMode then logs nothing.
    switch (mode) {
    case M::kMainMap:
        return "map";
    case M::kPlanetData:
        return "planet";
    case M::kDomestic:
        return "domestic";
    case M::kForeign:
        return "foreign";
    case M::kResearch:
        return "research";
    case M::kTactical:
        return "tactical";
    default:
        return nullptr;
    }
}

} // namespace

// Switches the action window in a fixed order: the old and new modes are stored, what belongs to
// the screen being left is closed, the new screen is set up, and the closing Refresh() shows the
// result. Setting the mode that already shows runs the same steps, but the log line and the steps
// for leaving a screen are passed over.
void classGameScreen::SetScreenMode(int32_t mode, int32_t noAnimation, int32_t resetFrame) {
    // kPlanetData and kNoWindow leave the mode buttons as they are, here and in MarkModeButton, so
    // the button of the screen shown before stays marked.
    if (mode != M::kPlanetData && mode != M::kNoWindow)
        for (uint16_t key = K::kMainMap; key <= K::kDomestic; ++key)
            if (MWinButton* button = Button(*this, key))
                button->SetSelected(0);
    // The old mode must be saved before it is overwritten, because the tests below compare
    // previousScreen with the new mode to find out which screen is being left.
    modes_.previousScreen = modes_.screen;
    modes_.screen = mode;
    if (mode != modes_.previousScreen)
        if (const char* name = ScreenModeName(mode))
            DebugMessageF("Game screen: the %s screen shows.", name);
    if (mode != M::kPlanetData && QueryGameScreenOpeners().hideQuickProjects)
        QueryGameScreenOpeners().hideQuickProjects();
    BetweenTurnsFlags& flags = ShellState().betweenTurns;
    const bool planetScreen = mode == M::kPlanetData || mode == M::kPlanetDetails;
    // The two planet modes count as one screen: going from kPlanetData to kPlanetDetails or back
    // keeps the pending flag and does not call the leave hook.
    if ((modes_.previousScreen == M::kPlanetData || modes_.previousScreen == M::kPlanetDetails) && !planetScreen) {
        flags.planetScreenPending = 0;
        if (QueryGameScreenOpeners().leavePlanetScreens)
            QueryGameScreenOpeners().leavePlanetScreens();
    }
    // Leaving research drops the pending choice only when no news is pending; otherwise the flag
    // stays set.
    if (modes_.previousScreen == M::kResearch && mode != M::kResearch && !flags.newsPending)
        flags.researchChoicePending = 0;
    if (classAdvisorWin* advisor = QueryAdvisorWin())
        advisor->ShowScreenAdvice(mode);
    // The ship data panel shows on the main map only; it opens and closes with its animation
    // when the options want it.
    classShipDataWindow* panel = QueryShipDataWindow();
    // A caller's noAnimation overrides the player's option.
    const bool animate = QueryGameOptions().animateShipData && !noAnimation;
    if (panel && mode != M::kMainMap && panel->QueryPanelState() != classShipDataWindow::kClosed)
        panel->SetPanelState(animate ? classShipDataWindow::kClosing : classShipDataWindow::kClosed, 0);
    if (panel && mode == M::kMainMap)
        panel->SetPanelState(animate ? classShipDataWindow::kOpening : classShipDataWindow::kOpen, 0);
    switch (mode) {
    case M::kMainMap:
        if (KeyMapList* keys = QueryKeyMapList()) {
            KeyMapActivate(keys, "Ship01", 0);
            KeyMapActivate(keys, "GameScr", 0);
        }
        if (MWin* map = QueryControl(K::kSectorMap))
            map->SetFocus();
        // The reset goes through SetFrameMode, so a ship list that was showing has its waypoints
        // committed and its group sent off, and the context returns to the mini map.
        if (resetFrame)
            SetFrameMode(M::kFrameContext);
        if (SectorMap* map = QuerySectorMap())
            map->StopDrag();
        break;
    case M::kPlanetData:
    case M::kPlanetDetails:
        DebugTrace("%s CTX Mode: %ld Frame Mode: %ld\n",
                   mode == M::kPlanetData ? "Setting Planet Data Screen Mode." : "Setting Planet Details Screen Mode.",
                   static_cast<long>(modes_.context), static_cast<long>(modes_.frame));
        break;
    case M::kDomestic:
        if (MWin* domestic = QueryControl(K::kDomesticScreen))
            domestic->RestoreFocus();
        break;
    case M::kResearch:
        RefreshGameScreenResearch(1);
        break;
    case M::kTactical:
        mapMoved_ = 1;
        if (TacticalMiniMap* tactical = QueryTacticalMiniMap())
            tactical->UpdateViewBox();
        break;
    default:
        break;
    }
    MarkModeButton(mode);
    Refresh();
}

// The buttons are cleared before the mode is matched to a key, so a mode without a key here, such
// as kTactical, leaves the whole cleared range unmarked.
void classGameScreen::MarkModeButton(int32_t mode) {
    if (mode == M::kPlanetData || mode == M::kNoWindow)
        return;
    for (uint16_t key = K::kMainMap; key <= K::kShipList; ++key)
        if (MWinButton* button = Button(*this, key))
            button->SetSelected(0);
    uint16_t key = 0;
    switch (mode) {
    case M::kMainMap:
        key = K::kMainMap;
        break;
    case M::kDomestic:
        key = K::kDomestic;
        break;
    case M::kForeign:
        key = K::kForeign;
        break;
    case M::kResearch:
        key = K::kResearch;
        break;
    default:
        return;
    }
    if (MWinButton* button = Button(*this, key))
        button->SetSelected(1);
}

// The context word is stored first because SetPanelMode may refresh the screen at once. When the
// lower panel already shows events it returns early, and the update at the end is what brings the
// new context to the field group.
void classGameScreen::SetContextMode(int32_t mode) {
    modes_.context = mode;
    SetPanelMode(M::kPanelEvents);
    switch (mode) {
    case M::kContextMiniMap:
        DebugTrace("Setting mini-map context.");
        // The caption over the mini map is its zoom factor again, not the list that showed there.
        if (MiniMap* mini = QueryMiniMap())
            mini->ShowZoomFactor();
        break;
    case M::kContextStarSystem:
        // The "%s" format keeps any percent sign in the text literal, and the size bound cuts a
        // long caption to fit the buffer.
        std::snprintf(captionText_, sizeof captionText_, "%s", QueryUIString(kStrings, "SystemList"));
        fields_.Update(&group_, K::kCaptionText);
        DebugTrace("Setting select planet context.");
        // The frame word is written directly because SetFrameMode(kFrameContext) would call back
        // into this method with kContextMiniMap and replace the star system just chosen.
        if (modes_.frame != M::kFrameContext)
            modes_.frame = M::kFrameContext;
        break;
    default:
        DebugTrace("Attempt to set unknown context.");
        DebugMessage("Attempt to set unknown context.");
        break;
    }
    fields_.Update(&group_);
}

void classGameScreen::SetFrameMode(int32_t mode) {
    // This runs while modes_.frame still names the ship list, and only on a real departure from
    // it. Waypoints are committed before the group starts to move.
    if (modes_.frame == M::kFrameShipList && mode != M::kFrameShipList) {
        if (QueryGameScreenOpeners().commitShipListWaypoints)
            QueryGameScreenOpeners().commitShipListWaypoints();
        // The group given its orders while the list showed sets off.
        if (SectorMap* map = QuerySectorMap())
            map->StartGroupMoves();
    }
    switch (mode) {
    case M::kFrameContext:
        DebugTrace("Set Frame Mode: Context.\n");
        // Choosing the context frame always returns to the mini map: with a star system showing,
        // this call replaces it.
        SetContextMode(M::kContextMiniMap);
        break;
    case M::kFramePlanetList:
        DebugTrace("Set Frame Mode: Planet list\n");
        std::snprintf(captionText_, sizeof captionText_, "%s", QueryUIString(kStrings, "PlanetList"));
        fields_.Update(&group_, K::kCaptionText);
        break;
    case M::kFrameShipList:
        DebugTrace("Set Frame Mode: Ship list\n");
        std::snprintf(captionText_, sizeof captionText_, "%s", QueryUIString(kStrings, "ShipList"));
        fields_.Update(&group_, K::kCaptionText);
        break;
    default:
        DebugTrace("Default: Set Frame Mode: Context.\n");
        SetContextMode(M::kContextMiniMap);
        break;
    }
    // The word is stored after the switch, so updates made inside SetContextMode still see the old
    // frame; the Refresh() that follows shows the new one.
    modes_.frame = mode;
    Refresh();
}

void classGameScreen::SetPanelMode(int32_t mode) {
    // An unchanged panel costs no refresh, so SetContextMode can call this on every switch.
    if (modes_.panel == mode)
        return;
    modes_.panel = mode;
    Refresh();
}

// Makes the keys first to last act as a group with one button on: with first 10, last 12 and key
// 11, the buttons get 0, 1, 0. A key outside the range turns them all off. Style 1 sets the
// pressed state, any other style the selected mark. Keys without a button are skipped, so the
// range may have gaps, but last must be below 65535 or the 16-bit counter wraps and the loop never
// ends.
void classGameScreen::SetButtonGroup(uint16_t first, uint16_t last, uint16_t key, int style) {
    for (uint16_t k = first; k <= last; ++k) {
        MWinButton* button = Button(*this, k);
        if (!button)
            continue;
        if (style == 1)
            button->SetDown(k == key ? 1 : 0);
        else
            button->SetSelected(k == key ? 1 : 0);
    }
    fields_.Update(&group_);
}
