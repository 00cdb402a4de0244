#pragma once
// Moves the ships of a game map during a turn, one ship at a time: a ship the player can watch
// is animated frame by frame, the others move at once. It runs in the user-interface thread's
// frame step, or on the galaxy's ship-mover thread when that is enabled; the galaxy's busy flag
// lets only one of them move ships at a time, and both hold the galaxy lock while they do.
#include <cstdint>
#include <set>

class OVTileMap;
class classGalaxy;
class classStarship;

class ShipMover {
public:
    // The mover thread's frame: its period.
    static constexpr float kThreadFrameSeconds = 0.01f;
    // A headless turn stops after this many passes over the ships, and an animation after this
    // many frames.
    static constexpr int32_t kMaxPasses = 100;
    static constexpr int32_t kMaxFrames = 10000;

    // One frame of movement on the map; 1 while a ship is still moving or a battle is shown, 0
    // when none can move.
    int Frame(OVTileMap* map, float dt);
    // The whole turn with frames of dt seconds: every ship with a destination moves until none
    // can. The number of moves spent.
    int32_t MoveTurn(OVTileMap* map, float dt);
    // A new turn: every ship may move again.
    void Reset();
    int32_t QueryCurrentSerial() const { return current_; }

    static int CanMove(const classStarship* ship);

private:
    int32_t current_ = -1;
    std::set<int32_t> done_;
};

// The program's mover.
ShipMover& QueryShipMover();
// The map the mover thread moves ships on; the galaxy map's game layer when none is set.
void SetShipMoverMap(OVTileMap* map);
// The ship-mover thread's pass (the galaxy's worker step), under the galaxy lock.
void MoveShipsOnMoverThread(classGalaxy* galaxy);
// The frame step's moves on the user-interface thread: nothing while a worker holds the galaxy
// lock or the mover thread is moving ships. While a battle is shown it advances the battle
// display instead, and no ship moves. 1 while ships still move or a battle is shown.
int MoveShipsInFrame(classGalaxy& galaxy, OVTileMap* map, float dt);
// Installs the mover thread's pass among the galaxy's worker steps.
void InstallShipMover();
