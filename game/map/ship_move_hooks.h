#pragma once
// What ship movement asks of the code above and beside it: the game screen's modal state and
// requests; and the map's probes that decide whether a ship may
// enter a square. A ship's probe mode (planning, the start or end of a step, a quick move, a
// teleport) tells a probe what the ship is doing. Until the encounter rules register their ship
// handlers, a stand-in stops a ship on a square held by a living ship of another owner (in
// planning, unless it is the ship's target).
#include <cstdint>

#include "engine/graphics/vector3.h"

class classStarship;

struct ShipMoveHooks {
    // 1 while the game screen shows a modal window.
    int (*isModalOpen)() = nullptr;
    // A ship with standing orders or AutoPilot lost its destination: the player is asked again.
    void (*shipsNeedOrders)() = nullptr;
    // A human ship started a step on its own: the mover goes on with the remaining ships.
    void (*requestAutoPilot)() = nullptr;
    // The ship's panels on the game screen are redrawn.
    void (*refreshShip)(classStarship* ship) = nullptr;
    // Takes the place of the starbase's own upgrade by a constructor (tests watch it here).
    void (*upgradeStarbase)(classStarship* starbase, classStarship* ship) = nullptr;
    // A computer player's colony ship found no planet: it stops asking for colony ships.
    void (*clearColonyShipDemand)(int32_t civilization) = nullptr;
};

// Unset entries do nothing.
void SetShipMoveHooks(const ShipMoveHooks& hooks);
const ShipMoveHooks& QueryShipMoveHooks();
// The map's probes of ships, stars, anomalies and resources at the point, each only while the
// ship is not stopped; 1 when stopped (0 when the ship did not survive).
int RunShipProbes(classStarship* ship, const Vector3& point);
// The stand-in encounter with ships while no encounter rules are registered.
void ProbeShipsStandIn(classStarship* ship, const Vector3& point);
