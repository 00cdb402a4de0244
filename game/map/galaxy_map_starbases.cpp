// What the empires read of the starbases on the game map: the mined resources' share of their
// abilities, culture and production help by sector, and the space resources they own.
#include "game/map/galaxy_map.h"

#include "game/empire/galaxy.h"
#include "game/map/fog_bytes.h"
#include "game/map/living_starbases.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/ship_probe_handlers.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"

namespace {

int ArriveAtResource(classStarship* ship, OVObject* object) {
    ship->ArriveAtResource(static_cast<classResource*>(object));
    return 0;
}

} // namespace

void InstallResourceProbe() {
    ShipProbeHandlers handlers = QueryShipProbeHandlers();
    if (!handlers.arriveAtResource)
        handlers.arriveAtResource = &ArriveAtResource;
    // Until the fleet rules pick the member that acts, a fleet arrives as its moving ship.
    if (!handlers.reachResource)
        handlers.reachResource = &ArriveAtResource;
    SetShipProbeHandlers(handlers);
}

int32_t GalaxyMap::SumStarbaseAbility(int32_t civilization, int32_t ability) {
    int32_t sum = 0;
    ForEachLivingStarbase(QueryGameMap(), [&](const classStarship& ship, const classStarbase& starbase) {
        if (ship.QueryOwner() == civilization)
            sum += starbase.QueryResourceOutput(ability);
    });
    return sum;
}

int32_t GalaxyMap::SumStarbaseCultureInSector(int32_t civilization, int32_t x, int32_t y) {
    int32_t sum = 0;
    ForEachLivingStarbaseInSector(QueryGameMap(), x, y, [&](const classStarship& ship, const classStarbase& starbase) {
        if (ship.QueryOwner() == civilization && ship.IsActive())
            sum += starbase.QueryCulture();
    });
    return sum;
}

void GalaxyMap::CollectSectorStarbases(int32_t x, int32_t y, std::vector<StarbaseAssist>& out) {
    ForEachLivingStarbaseInSector(QueryGameMap(), x, y, [&](const classStarship& ship, const classStarbase& starbase) {
        out.push_back(StarbaseAssist{ship.QueryOwner(), starbase.QueryProductionAssist()});
    });
}

void GalaxyMap::CountResources(int32_t civilization, int32_t* owned, int32_t* visible) {
    *owned = *visible = 0;
    // Mined resources are off the map but stay in the galaxy's slots.
    const classGalaxy* galaxy = QueryGalaxy();
    for (int32_t slot = 0; galaxy && slot < kMaxResources; ++slot)
        if (const classResource* resource = galaxy->QueryResource(slot)) {
            *owned += resource->QueryOwner() == civilization ? 1 : 0;
            *visible += QueryFogByte(resource->QueryTileX(), resource->QueryTileY()) != fog::kUnexplored ? 1 : 0;
        }
}
