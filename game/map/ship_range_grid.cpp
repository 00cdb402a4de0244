// Which sectors the player's selected ship (or its fleet) can reach from the nearest own star.
#include "game/map/ship_range_grid.h"

#include "game/empire/galaxy.h"
#include "game/map/starship.h"

void UpdateShipRangeGrid(classGalaxy& galaxy, const classStarship* ship) {
    if (!ship || !ship->IsActive() || ship->QueryOwner() != 0)
        return;
    const int32_t range = ship->QueryFleetRange();
    const int32_t side = galaxy.QuerySectorsPerSide();
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < side; ++y)
            galaxy.SetShipRange(x, y, range >= galaxy.QueryRangeDistance(0, x, y) ? 1 : 0);
}
