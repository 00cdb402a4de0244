#include "tools/galaxy/galaxy_turns.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/diplomacy_trace.h"
#include "game/ai/galaxy_turn_steps.h"
#include "game/ai/game_model_links.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/yearly_status.h"
#include "game/map/arrival_hooks.h"
#include "game/map/galaxy_map.h"
#include "game/map/ground_combat.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/world/united_planets_council.h"
#include "tools/galaxy/automatic_fleet.h"
#include "tools/galaxy/automatic_player.h"
#include "tools/galaxy/build_mix.h"
#include "tools/galaxy/player_ai.h"
#include "tools/galaxy/relation_watch.h"

namespace galaxy_tool {

namespace {

// The frames of a headless turn are of a fixed length, so a turn is the same on every run.
constexpr float kFrameSeconds = 0.02f;
constexpr int32_t kMostFramesPerTurn = 2000000;
constexpr auto kWorkerPatience = std::chrono::seconds(300);

// The workers' messages, as the shell's queue of posted user messages.
std::mutex g_mutex;
std::condition_variable g_posted;
std::deque<uint32_t> g_messages;

void PostMessage(uint32_t message) {
    std::lock_guard<std::mutex> hold(g_mutex);
    g_messages.push_back(message);
    g_posted.notify_all();
}

// The council meetings since the last turn report: the tool has no council window, so a due
// meeting is held at once, the player voting by the rule for computer members.
std::vector<std::string> g_councilLines;

void HoldDueCouncilMeeting(classGalaxy& galaxy) {
    if (!galaxy.QueryUPVoteDue())
        return;
    galaxy.SetUPVoteDue(0);
    std::string meeting;
    if (HoldCouncilMeetingWithoutWindow(galaxy, &meeting)) {
        std::string line = galaxy.QueryMonthName(0);
        line += ' ';
        line += std::to_string(galaxy.QueryYear());
        line += ": ";
        line += meeting;
        g_councilLines.push_back(std::move(line));
    } else
        g_councilLines.push_back("no meeting: the player is no member or has met no other member");
}

void WriteCouncilMeetings(std::ostream& out) {
    for (const std::string& line : g_councilLines)
        out << "  council: " << line << "\n";
    g_councilLines.clear();
}

// Handles the messages that are there, waiting up to `wait` for one.
void HandleMessages(classGalaxy& galaxy, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> hold(g_mutex);
    g_posted.wait_for(hold, wait, [] { return !g_messages.empty(); });
    while (!g_messages.empty()) {
        const uint32_t message = g_messages.front();
        g_messages.pop_front();
        hold.unlock();
        if (message == kMessageAdvanceMonth) {
            GalaxyLock lock(galaxy);
            galaxy.AdvanceMonth();
            HoldDueCouncilMeeting(galaxy);
            // The player's turn starts: the yearly report when it is due, as the program does.
            if (IsYearlyStatusDue(galaxy.QueryElapsedMonths(), 0))
                galaxy.ShowYearlyStatus();
        }
        hold.lock();
    }
}

// The player waits until both workers have reported: then his ships move after the month's
// planning, never beside it, and every run makes the same moves.
bool WaitForWorkers(classGalaxy& galaxy) {
    const auto end = std::chrono::steady_clock::now() + kWorkerPatience;
    while (!(galaxy.QueryAIPlanningDone() && galaxy.QueryAIThreadDone())) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        HandleMessages(galaxy, std::chrono::milliseconds(10));
    }
    HandleMessages(galaxy, std::chrono::milliseconds(0));
    return true;
}

const char* OutcomeName(int32_t outcome) {
    switch (outcome) {
    case kOutcomeConquest:
        return "conquest victory";
    case kOutcomeTechnology:
        return "technology victory";
    case kOutcomeDefeat:
        return "defeat";
    case kOutcomeAlliance:
        return "alliance victory";
    case kOutcomeCulturalDefeat:
        return "cultural defeat";
    case kOutcomeCulturalVictory:
        return "cultural victory";
    default:
        return "none";
    }
}

// The outcome the turn sequence ended the game with (kOutcomeNone while it goes on).
std::atomic<int32_t> g_gameEnded{kOutcomeNone};

// The turn sequence's end of the game: the tool has no screen to show, it reports the ending.
void EndGame(int32_t outcome, int32_t) {
    g_gameEnded = outcome;
}

// The invasions since the last turn report, in the order they were fought.
std::mutex g_invasionMutex;
std::vector<InvasionReport> g_invasions;

void KeepInvasion(const InvasionReport& report) {
    std::lock_guard<std::mutex> hold(g_invasionMutex);
    g_invasions.push_back(report);
}

const char* CivNameOf(const classGalaxy& galaxy, int32_t index) {
    const classCivilization* civ = galaxy.FindCivilization(index);
    return civ ? civ->QueryName() : "?";
}

// One line per invasion: who attacked whose star with how many, and how it ended.
void WriteInvasions(const classGalaxy& galaxy, std::ostream& out) {
    std::vector<InvasionReport> invasions;
    {
        std::lock_guard<std::mutex> hold(g_invasionMutex);
        invasions.swap(g_invasions);
    }
    for (const InvasionReport& r : invasions) {
        out << "  invasion: " << r.attacker << " " << CivNameOf(galaxy, r.attacker)
            << (r.conquered ? " took " : " failed at ") << r.star << " from " << r.defender << " "
            << CivNameOf(galaxy, r.defender) << ", " << r.attackers << " against " << r.defenders;
        if (!r.tactic.empty())
            out << " (" << r.tactic << ")";
        out << ", " << (r.conquered ? r.attackersLeft : r.defendersLeft) << " left\n";
    }
}

// The diplomatic deeds since the last turn report; the planning thread adds to them.
std::mutex g_traceMutex;
std::vector<std::string> g_traceLines;

void CollectDiplomacy(const std::string& line) {
    std::lock_guard<std::mutex> hold(g_traceMutex);
    g_traceLines.push_back(line);
}

void WriteDiplomacy(std::ostream& out) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> hold(g_traceMutex);
        lines.swap(g_traceLines);
    }
    for (const std::string& line : lines)
        out << "  diplomacy: " << line << "\n";
}

// Nobody reads the tool's messages, so the player's survey messages may as well be posted.
int ShowAnomalyPopups() {
    return 1;
}

} // namespace

void RegisterToolGameModel() {
    GameModelHost host;
    host.report = &PostMessage;
    host.showAnomalyPopup = &ShowAnomalyPopups;
    RegisterGameModelLinks(host);
    GroundCombat::SetObserver(&KeepInvasion);
    // The player on automatic fights his invasions and defences at once, as the computer players
    // fight theirs; the program shows them on the invasion screen instead.
    ArrivalHooks arrival = QueryArrivalHooks();
    arrival.beginInvasion = &AutoResolveInvasion;
    SetArrivalHooks(arrival);
    TurnScreenHooks turn = QueryTurnSequence().QueryScreenHooks();
    turn.gameEnded = &EndGame;
    QueryTurnSequence().SetScreenHooks(turn);
}

void TraceDiplomacyInTurns(bool on) {
    SetDiplomacyTrace(on ? &CollectDiplomacy : nullptr);
    std::lock_guard<std::mutex> hold(g_traceMutex);
    g_traceLines.clear();
}

void WriteTurnReport(const classGalaxy& galaxy, int32_t turn, std::ostream& out) {
    int32_t ships[kMaxCivilizations] = {};
    int32_t improvements[kMaxCivilizations] = {};
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        const classColony* colony = galaxy.QueryColony(slot);
        if (!colony || colony->QueryOwner() < 0 || colony->QueryOwner() >= kMaxCivilizations)
            continue;
        for (int32_t type = 0; type < kColonyImprovementSlots; ++type)
            improvements[colony->QueryOwner()] += colony->HasImprovement(type) ? 1 : 0;
    }
    const OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    for (const classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        if (!ship->IsDestroyed() && ship->QueryOwner() >= 0 && ship->QueryOwner() < kMaxCivilizations)
            ++ships[ship->QueryOwner()];
    }
    out << "turn " << turn << " " << galaxy.QueryMonthName(galaxy.QueryMonth()) << " " << galaxy.QueryYear() << "\n";
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot) {
        const classCivilization* c = galaxy.QueryCivilizationSlot(slot);
        if (!c)
            continue;
        out << "  " << c->QueryIndex() << " " << c->QueryName() << ":";
        if (c->QueryEliminated()) {
            out << " eliminated\n";
            continue;
        }
        int32_t known = 0;
        for (int32_t id = 0; id <= galaxy.QueryHighestTechID(); ++id)
            known += c->HasTech(id) ? 1 : 0;
        const int32_t index = c->QueryIndex();
        const int32_t mine = index >= 0 && index < kMaxCivilizations ? index : -1;
        out << " treasury " << c->QueryTreasury() << " (income " << c->QueryIncome() << ", expenses "
            << c->QuerySpending() << ", colony upkeep " << c->QueryColonyUpkeep() << "), colonies " << c->QueryColonyCount() << ", improvements "
            << (mine >= 0 ? improvements[mine] : 0) << ", ships " << (mine >= 0 ? ships[mine] : 0) << ", research "
            << c->QueryResearchSpending() << " (" << known << " known";
        if (c->QueryCurrentResearch() >= 0)
            out << ", " << c->QueryCurrentResearch() << " at " << c->QueryResearchPercent(c->QueryCurrentResearch())
                << "%";
        out << ")";
        if (index == 0 && QueryAutomaticPurchase() > 0)
            out << ", bought for " << QueryAutomaticPurchase() << " bc";
        out << "\n";
    }
    WriteInvasions(galaxy, out);
    WriteCouncilMeetings(out);
}

void TurnTally::Write(const classGalaxy& galaxy, std::ostream& out) const {
    mix.Write(galaxy, out);
    relations.WriteStandings(galaxy, out);
}

int PlayTurns(classGalaxy& galaxy, int32_t turns, std::ostream& out, std::ostream& errors, int32_t firstTurn,
              TurnTally* kept) {
    galaxy.SetShipMoverEnabled(0);
    TurnTally own;
    TurnTally& tally = kept ? *kept : own;
    BuildMix& mix = tally.mix;
    RelationWatch& relations = tally.relations;
    // The game as it starts is taken in before the workers begin their first month, which would
    // otherwise change it under the reading.
    mix.Observe(galaxy, out);
    const bool contacts = IsDiplomacyTraced() != 0;
    relations.Observe(galaxy, out, contacts);
    InstallComputerPlayedPlayer(galaxy);
    const AutomaticSettling settling;
    if (galaxy.StartThreads() != 0) {
        errors << "galaxy: the worker threads could not be started\n";
        return 1;
    }
    TurnSequence sequence(&galaxy, QueryGalaxyMap().QueryGameMap());
    sequence.SetScreenHooks(QueryTurnSequence().QueryScreenHooks());
    g_gameEnded = kOutcomeNone;
    {
        GalaxyLock hold(galaxy);
        sequence.ResumeTurn();
    }
    int result = 0;
    for (int32_t turn = firstTurn; turn < firstTurn + turns && result == 0; ++turn) {
        if (!WaitForWorkers(galaxy)) {
            errors << "galaxy: the month before turn " << turn << " was not computed in time\n";
            result = 1;
            break;
        }
        {
            GalaxyLock hold(galaxy);
            if (!PlanComputerPlayedPlayer(galaxy))
                RunAutomaticGovernor(galaxy);
            sequence.RequestNextTurn();
        }
        const int32_t ended = sequence.QueryTurnsEnded();
        int32_t frame = 0;
        for (; frame < kMostFramesPerTurn && sequence.QueryTurnsEnded() == ended; ++frame) {
            {
                GalaxyLock hold(galaxy);
                if (g_gameEnded != kOutcomeNone)
                    break;
                sequence.MoveShipsOneByOne(kFrameSeconds);
            }
            if (sequence.IsWaitingForWorkers())
                HandleMessages(galaxy, std::chrono::milliseconds(10));
        }
        if (g_gameEnded != kOutcomeNone) {
            // The workers are idle, but they are there: the reports read under the lock.
            GalaxyLock hold(galaxy);
            WriteTurnReport(galaxy, turn, out);
            WriteDiplomacy(out);
            mix.Observe(galaxy, out);
            relations.Observe(galaxy, out, contacts);
            out << "game over in turn " << turn << ": " << OutcomeName(g_gameEnded);
            if (galaxy.QueryWinner() >= 0)
                out << ", winner " << galaxy.QueryWinner();
            out << "\n";
            break;
        }
        if (frame == kMostFramesPerTurn) {
            errors << "galaxy: turn " << turn << " did not end\n";
            result = 1;
            break;
        }
        if (!WaitForWorkers(galaxy)) {
            errors << "galaxy: the month of turn " << turn << " was not computed in time\n";
            result = 1;
            break;
        }
        GalaxyLock hold(galaxy);
        WriteTurnReport(galaxy, turn, out);
        WriteDiplomacy(out);
        mix.Observe(galaxy, out);
        relations.Observe(galaxy, out, contacts);
    }
    galaxy.StopThreads();
    if (result == 0 && !kept)
        tally.Write(galaxy, out);
    g_councilLines.clear();
    std::lock_guard<std::mutex> hold(g_mutex);
    g_messages.clear();
    return result;
}

} // namespace galaxy_tool
