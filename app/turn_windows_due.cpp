// Before the turn: the player's election falls due in the month the turn ends in. When that month
// has come, before the between-turns sequence takes its first step: a message queued for the
// player, a story queued in the random-event window, the diplomacy technology completed (its
// research news and the government question after it) and the news of an improvement finished on
// the player's first colony. A save of the galaxy tool in its seventeenth month adds the yearly
// report.
#include "app/turn_windows_due.h"

#include "engine/core/debug_log.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

void (*g_idle)() = nullptr;
int g_phase = 0;
int32_t g_startMonth = -1;

constexpr int32_t kDiplomacy = 9;

int32_t FirstColonyPlanet(const classGalaxy& galaxy) {
    for (int32_t slot = 0; slot < kMaxColonies; ++slot)
        if (const classColony* colony = galaxy.QueryColony(slot); colony && colony->QueryOwner() == 0)
            return slot;
    return -1;
}

void MakeTurnWindowsDue(classGalaxy& galaxy) {
    classCivilization* player = galaxy.FindCivilization(0);
    if (!player)
        return;
    EventMessage message;
    message.text = "Turn windows: the message of the turn.";
    QueueEventMessage(message);
    galaxy.ShowRandomEventMessage("Turn windows: the story of the turn.", "", "", 1);
    player->CompleteTech(kDiplomacy);
    if (const int32_t planet = FirstColonyPlanet(galaxy); planet >= 0) {
        player->AddEventLogEntry(1, planet, 0, nullptr);
        ShellState().betweenTurns.newsPending = 1;
    }
    DebugMessage("Turn windows: all due.");
}

} // namespace

void InstallTurnWindowsDue(void (*idle)()) {
    g_idle = idle;
}

void TurnWindowsDueIdle() {
    classGalaxy* galaxy = QueryGalaxy();
    if (g_phase < 2 && galaxy && IsGameInProgress()) {
        GalaxyLock hold(*galaxy);
        classCivilization* player = galaxy->FindCivilization(0);
        const int32_t months = galaxy->QueryElapsedMonths();
        if (g_phase == 0 && player && QueryTurnSequence().QueryTurnMode() == TurnMode::ModePlayer) {
            g_startMonth = months;
            player->SetNextElection(months + 1);
            g_phase = 1;
        } else if (g_phase == 1 && months > g_startMonth) {
            MakeTurnWindowsDue(*galaxy);
            g_phase = 2;
        }
    }
    if (g_idle)
        g_idle();
}
