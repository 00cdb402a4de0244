#include "game/map/galaxy_map.h"

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/map/arrival_hooks.h"
#include "game/map/battle_display.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_probe_handlers.h"
#include "game/map/star.h"
#include "game/map/starship_star_links.h"

namespace {

// The size index of a galaxy of that many sectors a side, -1 for none.
int32_t SizeIndexOf(int32_t sectorsPerSide) {
    for (int32_t index = 0; index <= 5; ++index)
        if (GalaxySectorsForSize(index) == sectorsPerSide)
            return index;
    return -1;
}

} // namespace

GalaxyMap& QueryGalaxyMap() {
    // The map's layers unbind the fog of war when they go at exit: it is made first so that it
    // goes after them.
    static OVFogOfWar& fog = FogOfWar();
    static GalaxyMap map;
    (void)fog;
    return map;
}

void InstallGalaxyMap() {
    classGalaxy::SetMapLinks(&QueryGalaxyMap());
    SetStarShipLinks(&QueryStarshipStarLinks());
    InstallArrivalHandlers();
    InstallEncounterHandlers();
    InstallResourceProbe();
}

void GalaxyMap::LoadFogOfWar(const std::string& folder) {
    layers_.LoadFogLayer(folder);
    FogOfWar().Rebuild(CollectPlayerSensors(QueryGameMap()));
}

int32_t GalaxyMap::QueryStarOwner(const classStar* star) {
    return star ? star->QueryOwner() : -1;
}

int32_t GalaxyMap::StarHasDefenders(const classStar* star) {
    return star ? star->HasDefenders() : 0;
}

int32_t GalaxyMap::QueryStarSectorX(const classStar* star) {
    return star ? star->QuerySectorX() : -1;
}

int32_t GalaxyMap::QueryStarSectorY(const classStar* star) {
    return star ? star->QuerySectorY() : -1;
}

uint32_t GalaxyMap::QueryStarPopulation(const classStar* star) {
    return star ? star->QueryPopulation() : 0;
}

void GalaxyMap::BuildMap(int32_t sectorsPerSide) {
    const int32_t index = SizeIndexOf(sectorsPerSide);
    if (index < 0 || layers_.Build(index) != 0)
        DebugErrorF("Galaxy map: no layers for %d sectors a side", int(sectorsPerSide));
}

int GalaxyMap::QueryBattleShowing() {
    return QueryBattleDisplay().IsShowing();
}

void GalaxyMap::ClearMap() {
    // A battle still shown would reach ships that go now.
    QueryBattleDisplay().Abandon();
    // The stars, anomalies and resources go with the game layer; the fog of war forgets its maps.
    layers_.Clear();
}
