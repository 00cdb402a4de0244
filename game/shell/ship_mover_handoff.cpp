#include "game/shell/ship_mover_handoff.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "game/ai/turn_sequence.h"
#include "game/empire/galaxy.h"

namespace {

struct Handoff {
    std::mutex lock;
    std::condition_variable changed;
    bool moverWaiting = false;
    bool moverTurn = false;
};

Handoff& State() {
    static Handoff handoff;
    return handoff;
}

// How long the mover waits for its turn before it looks for a stop request again.
constexpr auto kLongestWait = std::chrono::milliseconds(20);

// On the ship-mover thread: 1 once the user-interface thread waits for its pass.
int EnterShipMoves() {
    Handoff& h = State();
    std::unique_lock<std::mutex> hold(h.lock);
    h.moverWaiting = true;
    const bool given = h.changed.wait_for(hold, kLongestWait, [&] { return h.moverTurn; });
    h.moverWaiting = false;
    return given ? 1 : 0;
}

void LeaveShipMoves() {
    Handoff& h = State();
    {
        std::lock_guard<std::mutex> hold(h.lock);
        h.moverTurn = false;
    }
    h.changed.notify_all();
}

} // namespace

void LetShipMoverRun() {
    const classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !galaxy->QueryShipMoverEnabled())
        return;
    Handoff& h = State();
    std::unique_lock<std::mutex> hold(h.lock);
    if (!h.moverWaiting)
        return;
    h.moverTurn = true;
    h.changed.notify_all();
    h.changed.wait(hold, [&] { return !h.moverTurn; });
}

void InstallShipMoverHandoff() {
    SetShipMoverGate(ShipMoverGate{&EnterShipMoves, &LeaveShipMoves});
}
