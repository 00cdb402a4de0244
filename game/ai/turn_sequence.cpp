// The turn and ship-update modes with their entry actions, the turn button's request and the end
// of a turn. The ships' moves in each mode are in turn_ship_moves.cpp.
#include "game/ai/turn_sequence.h"

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/world/galaxy_random_events.h"
#include "platform/clock.h"

namespace {

constexpr int32_t kMayMonth = 5;

thread_local int t_onShipMoverThread = 0;
ShipMoverGate g_moverGate;

} // namespace

int IsOnShipMoverThread() {
    return t_onShipMoverThread;
}

void SetShipMoverGate(const ShipMoverGate& gate) {
    g_moverGate = gate;
}

void TurnSequence::MoveShipsOnShipMoverThread(float frameSeconds) {
    t_onShipMoverThread = 1;
    MoveShipsOneByOne(frameSeconds);
    t_onShipMoverThread = 0;
}

void TurnSequence::CallScreen(std::function<void()> call) {
    if (!t_onShipMoverThread) {
        call();
        return;
    }
    std::lock_guard<std::mutex> hold(postedLock_);
    posted_.push_back(std::move(call));
}

void TurnSequence::RunPostedScreenCalls() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> hold(postedLock_);
        calls.swap(posted_);
    }
    for (auto& call : calls)
        call();
}

int TurnSequence::QueryPostedScreenCalls() {
    std::lock_guard<std::mutex> hold(postedLock_);
    return static_cast<int>(posted_.size());
}

void TurnSequence::DropPostedScreenCalls() {
    std::lock_guard<std::mutex> hold(postedLock_);
    posted_.clear();
    wakePending_.store(0);
}

TurnSequence::TurnSequence(classGalaxy* galaxy, OVTileMap* map) : galaxy_(galaxy), map_(map) {}

classGalaxy* TurnSequence::Galaxy() const {
    return galaxy_ ? galaxy_ : QueryGalaxy();
}

OVTileMap* TurnSequence::Map() const {
    return map_ ? map_ : QueryGalaxyMap().QueryGameMap();
}

TurnMode TurnSequence::QueryTurnMode() const {
    const classGalaxy* galaxy = Galaxy();
    return galaxy ? static_cast<TurnMode>(galaxy->QueryTurnMode()) : TurnMode::ModePlayer;
}

ShipUpdateMode TurnSequence::QueryShipUpdateMode() const {
    const classGalaxy* galaxy = Galaxy();
    return galaxy ? static_cast<ShipUpdateMode>(galaxy->QueryShipUpdateMode()) : ShipUpdateMode::Manual;
}

void TurnSequence::ShowTurnButton(int shown) {
    if (auto show = hooks_.showTurnButton)
        CallScreen([show, shown] { show(shown); });
}

void TurnSequence::ShowSkipButton(int shown) {
    skipShown_ = shown;
    if (auto show = hooks_.showSkipButton)
        CallScreen([show, shown] { show(shown); });
}

int TurnSequence::IsBlockingWindowOpen() const {
    // Without the game screen's own test the message dialog's answer holds: an open question
    // keeps the turn where it is; with no dialog (headless) nothing ever blocks.
    return hooks_.isBlockingWindowOpen ? hooks_.isBlockingWindowOpen() : IsModalWindowOpen();
}

classStarship* TurnSequence::QuerySelectedShip() const {
    const OVTileMap* map = Map();
    return map && selectedShip_ != -1 ? map->FindShip(selectedShip_) : nullptr;
}

void TurnSequence::SelectShip(classStarship* ship) {
    selectedShip_ = ship ? ship->QuerySerial() : -1;
    auto selected = hooks_.shipSelected;
    if (!selected)
        return;
    if (!t_onShipMoverThread) {
        selected(ship);
        return;
    }
    // Carried out later: the ship is looked up again then, as it may be gone.
    const int32_t serial = selectedShip_;
    CallScreen([this, selected, serial] {
        const OVTileMap* map = Map();
        selected(map && serial != -1 ? map->FindShip(serial) : nullptr);
    });
}

classStarship* TurnSequence::QueryCurrentShip() const {
    const OVTileMap* map = Map();
    return map && currentShip_ != -1 ? map->FindShip(currentShip_) : nullptr;
}

void TurnSequence::SetCurrentShip(classStarship* ship) {
    // A ship in the middle of its step finishes it first, unless it is let go (it left play).
    if (const classStarship* current = QueryCurrentShip();
        ship && current && current != ship && current->QueryMoving())
        return;
    const int32_t serial = ship ? ship->QuerySerial() : -1;
    if (serial == currentShip_)
        return;
    currentShip_ = serial;
    currentTakenUp_ = 0;
}

classStarship* TurnSequence::ReplaceCurrentShip() {
    currentShip_ = -1;
    currentTakenUp_ = 0;
    classStarship* next = PickNextShipToMove();
    if (!next)
        return nullptr;
    // Named current, but left to the mover's next step to take up, with its checks of the move.
    handled_.erase(next->QuerySerial());
    currentShip_ = next->QuerySerial();
    return next;
}

void TurnSequence::SkipSelectedShip() {
    if (classStarship* ship = QuerySelectedShip()) {
        ship->SetMovesLeft(0);
        ship->SyncFleetMovesLeft();
    }
    ShowSkipButton(0);
}

int TurnSequence::IsShipSound(const classStarship* ship) {
    if (!ship)
        return 0;
    if (ship->QueryOwner() < 0 || ship->QueryOwner() > kLastOwner || ship->QueryHitPoints() <= 0) {
        DebugMessage("CRASH ALERT: Ship data is corrupt. EndTurn line 1060ish.");
        return 0;
    }
    return 1;
}

void TurnSequence::RequestNextTurn() {
    DebugTrace("Next Turn Requested\n");
    ShowTurnButton(0);
    if (auto refresh = hooks_.refresh)
        CallScreen(refresh);
    // The button stays hidden; the next mode entry shows it again.
    if ((hooks_.isShipDataWindowShown && hooks_.isShipDataWindowShown()) || IsBlockingWindowOpen())
        return;
    if (QueryTurnMode() != TurnMode::ModePlayer) {
        // Starting the player's turn from here would skip the rest of the computer players' part
        // and wake the workers in the middle of their month.
        DebugTrace("Next Turn Requested: the computer players' part of the turn goes on\n");
        return;
    }
    autoPilotRequest_ = 1;
    turnRequested_ = 1;
    if (QueryShipUpdateMode() == ShipUpdateMode::Manual) {
        DebugTrace("Next Turn Requested: Auto Pilot");
        SetShipUpdateMode(ShipUpdateMode::AutoPilot);
        return;
    }
    turnRequested_ = 0;
    autoPilotRequest_ = 0;
    if (QueryShipUpdateMode() != ShipUpdateMode::Done) {
        DebugTrace("Next Turn Requested: Set Turn Mode - UModeDone \n ");
        SetShipUpdateMode(ShipUpdateMode::Done);
    }
    SetTurnMode(TurnMode::ModePlayerDone);
}

void TurnSequence::SetTurnMode(TurnMode mode) {
    classGalaxy* galaxy = Galaxy();
    if (!galaxy)
        return;
    galaxy->SetTurnMode(static_cast<int32_t>(mode));
    if (observer_)
        observer_(1, static_cast<int32_t>(mode));
    switch (mode) {
    case TurnMode::ModePlayer:
        EnterPlayerTurn();
        break;
    case TurnMode::ModePlayerDone:
        EnterPlayerDone();
        break;
    case TurnMode::ModeAI:
        DebugTrace("Mode AI\n");
        ReleaseComputerShipsFromOrbit();
        break;
    case TurnMode::ModeAIDone:
        DebugTrace("Mode AI Done\n");
        currentShip_ = -1;
        SetTurnMode(TurnMode::ModePlayer);
        break;
    }
}

void TurnSequence::ResumeTurn(bool waitForPlayer) {
    classGalaxy* galaxy = Galaxy();
    if (!galaxy)
        return;
    // The automatic turn end acts on a turn the player has begun, never on one of the last game.
    autoPilotRequest_ = turnRequested_ = 0;
    currentShip_ = -1;
    handled_.clear();
    if (galaxy->QueryMonthDue() && waitForPlayer && !galaxy->QueryFirstMonth()) {
        // Its ships' turn began before the save; the month goes to the workers at the turn's end.
        DebugTrace("Loaded game: the player's turn as saved.\n");
        galaxy->SetTurnMode(static_cast<int32_t>(TurnMode::ModePlayer));
        if (observer_)
            observer_(1, static_cast<int32_t>(TurnMode::ModePlayer));
        startOfTurn_ = 1;
        SelectShip(FindPlayerShipAwaitingOrders());
        SetShipUpdateMode(ShipUpdateMode::Manual);
        if (hooks_.refresh)
            hooks_.refresh();
        return;
    }
    if (galaxy->QueryMonthDue()) {
        SetTurnMode(TurnMode::ModePlayer);
        return;
    }
    SetShipUpdateMode(galaxy->QueryShipUpdateMode());
}

void TurnSequence::EnterPlayerTurn() {
    classGalaxy* galaxy = Galaxy();
    OVTileMap* map = Map();
    DebugTrace("Player's Turn, unhiding Turn Button.\n");
    ShowTurnButton(1);
    // The turn's month is owed from here until the workers are woken: an autosave taken between
    // computes it when it is loaded.
    galaxy->SetMonthDue(1);
    // The purge must not run while a mover works on the ships; the mover itself may purge.
    if (map && (insideMover_ || galaxy->TryBeginShipMoves())) {
        map->PurgeDeadShips(galaxy->QueryAIPlanningDone(), galaxy->QueryElapsedMonths());
        if (!insideMover_)
            galaxy->EndShipMoves();
    }
    DebugTrace("Resetting AIComplete.\n");
    if (map) {
        ShowSkipButton(0);
        map->UpdateFleetRecords();
        map->StartTurnForShips(0);
    }
    // A save is taken on the user-interface thread, and before the workers start on the month.
    if (t_onShipMoverThread) {
        wakePending_.store(1);
        CallScreen([this] { AutoSaveAndWakeWorkers(); });
    } else {
        AutoSaveAndWakeWorkers();
    }
    DebugTrace("Mode Player \n");
    startOfTurn_ = 1;
    if (auto begin = hooks_.beginPlayerTurn)
        CallScreen(begin);
    else
        SelectShip(FindPlayerShipAwaitingOrders());
    DebugTrace("EndTurn: Set Turn Mode - Manual Enabled \n");
    SetShipUpdateMode(ShipUpdateMode::Manual);
    if (auto refresh = hooks_.refresh)
        CallScreen(refresh);
}

void TurnSequence::AutoSaveAndWakeWorkers() {
    classGalaxy* galaxy = Galaxy();
    wakePending_.store(0);
    if (!galaxy)
        return;
    if (galaxy->QueryPendingAutosave()) {
        // Cleared first, so the autosave does not carry the request for itself.
        galaxy->SetPendingAutosave(0);
        if (hooks_.autosave)
            hooks_.autosave();
    }
    // A galaxy without its workers (a test, a tool that computes no months) keeps the done flags
    // set, so its turns still end.
    if (galaxy->QueryThreadsRunning()) {
        if (!galaxy->QueryAIPlanningDone())
            DebugMessage("ERROR: Thread starting when it shouldn't.");
        galaxy->WakeWorkers();
    }
}

void TurnSequence::EnterPlayerDone() {
    DebugTrace("Mode Player Done\n");
    const int32_t outcome = Galaxy()->CheckVictory();
    if (outcome == 0)
        return;
    DebugMessageF("The game is over: outcome %d", outcome);
    if (auto ended = hooks_.gameEnded)
        CallScreen([ended, outcome] { ended(outcome, EndingMovieFor(outcome)); });
}

void TurnSequence::SetShipUpdateMode(int32_t value) {
    classGalaxy* galaxy = Galaxy();
    if (!galaxy)
        return;
    if (value < static_cast<int32_t>(ShipUpdateMode::Manual) || value > static_cast<int32_t>(ShipUpdateMode::AIShips)) {
        DebugMessage("junk update mode. setting manual.");
        galaxy->SetShipUpdateMode(static_cast<int32_t>(ShipUpdateMode::Manual));
        return;
    }
    galaxy->SetShipUpdateMode(value);
    handled_.clear();
    if (observer_)
        observer_(0, value);
    switch (static_cast<ShipUpdateMode>(value)) {
    case ShipUpdateMode::Manual: {
        DebugTrace("Setting Game Mode into Manual Ship Update Mode. \n");
        ShowTurnButton(1);
        const classStarship* selected = QuerySelectedShip();
        if (!selected || selected->QueryOwner() != 0 || selected->QueryAutoPilot())
            SelectShip(FindPlayerShipAwaitingOrders());
        break;
    }
    case ShipUpdateMode::AutoPilot:
        DebugTrace("Setting auto pilot update mode.\n");
        currentShip_ = -1;
        break;
    case ShipUpdateMode::Done: {
        currentShip_ = -1;
        DebugTrace("Setting update mode done.\n");
        if (QueryTurnMode() != TurnMode::ModePlayer)
            break;
        startOfTurn_ = 0;
        if (hooks_.checkAutoTurnEnd) {
            hooks_.checkAutoTurnEnd();
            break;
        }
        // The auto-turn check: the player's ordered ships have moved and the selected one is spent.
        const classStarship* selected = QuerySelectedShip();
        if (options_.autoTurn && turnRequested_ && autoPilotRequest_ && !IsBlockingWindowOpen() && selected &&
            selected->QueryOwner() == 0 && selected->IsActive() && selected->QueryMovesLeft() <= 0) {
            autoPilotRequest_ = 0;
            RequestNextTurn();
        }
        break;
    }
    case ShipUpdateMode::Wait:
        DebugTrace("Setting update mode wait.\n");
        break;
    case ShipUpdateMode::AIShips:
        QueueApproachingComputerShips(0);
        currentShip_ = -1;
        break;
    }
}

void TurnSequence::StartTurnEnding() {
    classGalaxy* galaxy = Galaxy();
    if (!galaxy)
        return;
    DebugTrace("Turn Ending");
    ShowTurnButton(0);
    SetTurnMode(TurnMode::ModeAI);
    DebugTrace("MainThread AI: Begin\n");
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot) {
        classCivilization* civilization = galaxy->QueryCivilizationSlot(slot);
        if (IsLivingCivilization(civilization))
            civilization->RecordStatistics(galaxy->QueryElapsedMonths());
    }
    if (OVTileMap* map = Map())
        map->StartTurnForComputerShips();
    DebugTrace("MainThread AI: End\n");
    if (QueryTurnMode() != TurnMode::ModeAI)
        return;
    if (galaxy->QueryMonth() == kMayMonth) {
        for (int32_t slot = 0; slot < kMaxCivilizations; ++slot) {
            classCivilization* civilization = galaxy->QueryCivilizationSlot(slot);
            if (IsLivingCivilization(civilization) && civilization->QueryIndex() >= 1)
                civilization->RetireObsoleteShips();
        }
    }
    DebugTrace("EndTurn: AI Mode Enabled");
    SetShipUpdateMode(ShipUpdateMode::AIShips);
}

void TurnSequence::EndTurn() {
    classGalaxy* galaxy = Galaxy();
    if (!galaxy)
        return;
    DebugTrace("Attempting to end turn.\n");
    DebugTrace("Activating AI Military\n");
    for (int32_t i = 1; i < kMaxCivilizations; ++i) {
        classCivilization* civilization = galaxy->QueryCivilizationSlot(i);
        if (!civilization)
            continue;
        for (int32_t j = 0; j < kMaxCivilizations; ++j)
            civilization->RunMilitaryStep(galaxy->QueryCivilizationSlot(j));
    }
    DebugTrace("AI Military Updated\n");
    // The month must be complete before the next turn begins. The thread that ends the turn never
    // sleeps for it: the mover polls the workers' flags on its next calls.
    if (galaxy->QueryAIPlanningDone() && galaxy->QueryAIThreadDone()) {
        FinishTurn();
        return;
    }
    DebugTrace("Sleeping\n");
    waitingForWorkers_ = 1;
    waitWarned_ = 0;
    waitStart_ = platform::CurrentClock().QueryTickCount();
}

void TurnSequence::FinishTurn() {
    classGalaxy* galaxy = Galaxy();
    waitingForWorkers_ = 0;
    RunRandomEvents(*galaxy);
    galaxy->RunAllianceWarEvents();
    ++turnsEnded_;
    SetTurnMode(TurnMode::ModeAIDone);
}

TurnSequence& QueryTurnSequence() {
    static TurnSequence sequence;
    return sequence;
}

int32_t EndingMovieFor(int32_t outcome) {
    switch (outcome) {
    case kOutcomeConquest:
        return 20;
    case kOutcomeTechnology:
        return 21;
    case kOutcomeDefeat:
        return 3;
    case kOutcomeAlliance:
        return 23;
    case kOutcomeCulturalVictory:
        return 22;
    default:
        return -1;
    }
}

namespace {

void MoveShipsOnMoverThread(classGalaxy* galaxy) {
    // The gate gives the thread its turn beside the program's windows, the galaxy lock keeps the
    // workers' steps out, and the busy flag the frame step's mover.
    if (!galaxy || (g_moverGate.enter && !g_moverGate.enter()))
        return;
    {
        // A stop request, which may come from a thread holding the lock, ends the wait for it.
        GalaxyWorkerLock hold(*galaxy);
        if (hold.IsHeld() && galaxy->TryBeginShipMoves()) {
            QueryTurnSequence().MoveShipsOnShipMoverThread(0.08f);
            galaxy->EndShipMoves();
        }
    }
    if (g_moverGate.leave)
        g_moverGate.leave();
}

} // namespace

void InstallTurnSequenceMover() {
    GalaxyWorkerSteps steps = classGalaxy::QueryWorkerSteps();
    steps.moveShips = &MoveShipsOnMoverThread;
    classGalaxy::SetWorkerSteps(steps);
}
