#pragma once
// What building and upgrading starbases asks of the screens: the starbase upgrade window, the
// question whether to build on a resource, and the game screen letting go of a ship that stops
// moving for good. Unset entries do nothing (and no window is ever showing).
class classStarship;

struct StarbaseHooks {
    // The human player picks a module for the starbase; the window then adds it.
    void (*openUpgradeWindow)(classStarship* constructor, classStarship* starbase) = nullptr;
    int (*isUpgradeWindowShowing)() = nullptr;
    // The human player is asked whether the constructor builds a starbase on the resource it
    // reached; 0 when the option to ask is off, so the starbase is built at once.
    int (*askHarvestResource)(classStarship* constructor) = nullptr;
    // The game screen stops moving the ship.
    void (*releaseShip)(classStarship* ship) = nullptr;
};

void SetStarbaseHooks(const StarbaseHooks& hooks);
const StarbaseHooks& QueryStarbaseHooks();
