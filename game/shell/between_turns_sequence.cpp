#include "game/shell/between_turns_sequence.h"

#include "engine/core/debug_log.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/yearly_status.h"
#include "game/shell/game_options.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/trade_talk_hooks.h"
#include "game/shell/ui_layer.h"
#include "game/world/united_planets_council.h"

namespace {

BetweenTurnsWindows g_windows;
void (*g_electionWindow)() = nullptr;
int (*g_councilWindow)() = nullptr;

int Call(int (*hook)()) {
    return hook ? hook() : 0;
}

// The turn's windows after the talks and the council, in their order. 1 when a step put one up or
// waits for the player; 0 when nothing is left to show.
int ShowNextTurnWindow(BetweenTurnsFlags& flags) {
    if (ShowNextEventMessage())
        return 1;
    if (Call(g_windows.showNextRandomEvent))
        return 1;
    // The election and the yearly report are marked done as they open: a window that does not
    // come up (no senate, no report) must not hold the sequence for good.
    if (flags.electionDue) {
        flags.electionDue = 0;
        if (g_electionWindow) {
            DebugMessage("Between turns: the election.");
            g_electionWindow();
            return 1;
        }
    }
    if (flags.yearlyStatusDue) {
        flags.yearlyStatusDue = 0;
        if (classGalaxy* galaxy = QueryGalaxy()) {
            DebugMessage("Between turns: the yearly report.");
            GalaxyLock hold(*galaxy);
            galaxy->ShowYearlyStatus();
            return 1;
        }
    }
    if (Call(g_windows.showResearchNews)) {
        DebugMessage("Between turns: the research news.");
        // The research window follows the news, and the player picks his next research there.
        flags.researchChoicePending = 1;
        return 1;
    }
    // The research screen holds the sequence until the player leaves it (Done goes to the map).
    if (flags.researchChoicePending && g_windows.isResearchScreenShown) {
        if (g_windows.isResearchScreenShown()) {
            flags.researchScreenOpened = 1;
            return 1;
        }
        if (!flags.researchScreenOpened && g_windows.openResearchScreen) {
            flags.researchScreenOpened = 1;
            g_windows.openResearchScreen();
            return 1;
        }
    }
    flags.researchChoicePending = 0;
    if (flags.newsPending) {
        flags.newsPending = 0;
        if (Call(g_windows.showNews)) {
            DebugMessage("Between turns: the news.");
            return 1;
        }
    }
    return 0;
}

bool IsTurnButtonShown() {
    const GameScreenHooks& hooks = QueryGameScreenHooks();
    return hooks.isTurnButtonShown && hooks.isTurnButtonShown();
}

// While the month's windows are still to come the player cannot end the turn.
void HideTurnButton() {
    const GameScreenHooks& hooks = QueryGameScreenHooks();
    if (hooks.showTurnButton && IsTurnButtonShown())
        hooks.showTurnButton(0);
}

void EndSequence(GameShellState& s) {
    const bool month = s.betweenTurns.running != 0;
    s.betweenTurns.Clear();
    s.betweenTurnsPending = false;
    // The sequence is over: on the player's turn the turn button comes back.
    const GameScreenHooks& hooks = QueryGameScreenHooks();
    if (QueryTurnSequence().QueryTurnMode() == TurnMode::ModePlayer && hooks.showTurnButton) {
        if (!IsTurnButtonShown())
            hooks.showTurnButton(1);
        if (month)
            DebugMessage("Between turns: over, the turn button is back.");
    }
    UpdateGameScreen();
}

} // namespace

void SetBetweenTurnsWindows(const BetweenTurnsWindows& windows) {
    g_windows = windows;
}

const BetweenTurnsWindows& QueryBetweenTurnsWindows() {
    return g_windows;
}

void SetElectionWindow(void (*open)()) {
    g_electionWindow = open;
}

void SetCouncilWindow(int (*open)()) {
    g_councilWindow = open;
}

int OfferCouncilMeeting() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    if (g_councilWindow)
        return g_councilWindow();
    GalaxyLock hold(*galaxy);
    if (!galaxy->QueryUPVoteDue())
        return 0;
    galaxy->SetUPVoteDue(0);
    HoldCouncilMeetingWithoutWindow(*galaxy, nullptr);
    return 0;
}

// What the sequence is to show after this month. The research news and the queued messages and
// events are asked for as the sequence reaches them.
void PrepareBetweenTurnsSequence() {
    BetweenTurnsFlags& flags = ShellState().betweenTurns;
    flags.running = 1;
    flags.researchChoicePending |= flags.newResearch;
    const classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const int32_t months = galaxy->QueryElapsedMonths();
    const classCivilization* player = galaxy->QueryCivilizationSlot(0);
    flags.electionDue = player && months == player->QueryNextElection() ? 1 : 0;
    flags.yearlyStatusDue = IsYearlyStatusDue(months, 0);
    flags.newsPending = QueryGameOptions().gnn && player && !player->QueryNewsEntries().empty() ? 1 : 0;
}

// The talks the computer players asked for come first, one after another, each waited for; then
// a due council meeting, waited for as well; then the turn's windows, each put up when the one
// before it has closed.
namespace {

// 1 while the step waits for a window or put one up.
int StepSequence(GameShellState& s) {
    const TradeTalkHooks& trade = QueryTradeTalks();
    if (trade.isTalkOpen && trade.isTalkOpen())
        return 1;
    // Whatever is up, a message, an event, the senate, holds the sequence until it closes.
    if (IsModalWindowOpen())
        return 1;
    if (!s.betweenTurns.tradeTalkPending && trade.showPendingTalks) {
        s.betweenTurns.tradeTalkPending = 1;
        if (trade.showPendingTalks())
            return 1;
    }
    // The council's window hides the game screen, so the sequence goes on when the meeting ends.
    if (!s.betweenTurns.councilOffered) {
        s.betweenTurns.councilOffered = 1;
        if (OfferCouncilMeeting())
            return 1;
    }
    return ShowNextTurnWindow(s.betweenTurns);
}

} // namespace

void RunBetweenTurnsSequence() {
    GameShellState& s = ShellState();
    if (StepSequence(s)) {
        HideTurnButton();
        return;
    }
    EndSequence(s);
}

int ShowQueuedMessageInPlayerTurn() {
    if (QueryEventMessages().QueryCount() == 0)
        return 0;
    return ShowNextEventMessage();
}
