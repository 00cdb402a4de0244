#pragma once
// What a moving ship's probes hand over when they find something on the square it enters: the
// encounter with a ship (alone or in a fleet), the arrival at a star, an anomaly or a resource
// (alone, or through the fleet member that acts), and the battle odds that pick the strongest
// opponent. The encounter and arrival rules register them; until then a probe finds but hands
// nothing over and gives 0.
#include <cstdint>

class OVObject;
class classStarship;

struct ShipProbeHandlers {
    using ShipHandler = int (*)(classStarship* ship, classStarship* met);
    using ObjectHandler = int (*)(classStarship* ship, OVObject* object);

    ShipHandler encounterShip = nullptr;
    ShipHandler meetShipAsFleet = nullptr;
    ObjectHandler arriveAtStar = nullptr;
    ObjectHandler reachStar = nullptr;
    ObjectHandler arriveAtAnomaly = nullptr;
    ObjectHandler reachAnomaly = nullptr;
    ObjectHandler arriveAtResource = nullptr;
    ObjectHandler reachResource = nullptr;
    // Below 0 when b beats a.
    int32_t (*battleOdds)(classStarship* a, classStarship* b) = nullptr;
};

void SetShipProbeHandlers(const ShipProbeHandlers& handlers);
const ShipProbeHandlers& QueryShipProbeHandlers();
// Hands the map's probes to the ships' encounter rules (ship meetings, the fleet member that
// acts at a star, an anomaly or a resource, the battle odds) and an arrival at a defended star to
// the fight with its defenders; the arrival handlers stay as set.
void InstallEncounterHandlers();
