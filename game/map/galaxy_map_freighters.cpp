// The galaxy map's answers for the trade routes' freighters: replacing the trade ship that opened
// a route, sending the freighter between the ends, and its save record.
#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/trade_route.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_path.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"

namespace {

constexpr int32_t kPlayer = 0;

// Target and marker on the star, and AutoPilot for the player's freighter.
void HeadFor(classStarship* ship, classStar* star) {
    ship->SetTargetStar(star);
    ship->SetDestinationPoint(star->QueryPosition(), 0);
    if (ship->QueryOwner() == kPlayer)
        ship->SetAutoPilot(1);
}

classShipType* FreighterType() {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryTypes().FindShipType(classShipType::QueryDecorationID()) : nullptr;
}

} // namespace

void GalaxyMap::ParkFreighter(classStarship* ship, classStar* home) {
    if (!ship || !home)
        return;
    ship->MoveTo(home->QueryPosition());
    ship->UpdateSectorIndex();
    ship->CancelDestination();
    ship->ClearPath(1);
    ship->SetHitPoints(1);
}

void GalaxyMap::StartFreighterTowards(classStarship* ship, classStar* star) {
    if (!ship || !star)
        return;
    HeadFor(ship, star);
    ship->AppendPathStep(ship->QueryDirectionToPoint(star->QueryPosition()));
    // The freighter starts one square out of its home star.
    if (const ShipPathStep* step = ship->QueryPath()) {
        ship->SetPosition(ship->QueryX() + step->vector.x, ship->QueryY() + step->vector.y, ship->QueryZ());
        ship->PopPathStep();
        ship->UpdateSectorIndex();
    }
}

void GalaxyMap::ResumeFreighter(classStarship* ship, classStar* end) {
    if (!ship || !end)
        return;
    ship->SetResetCounter(0);
    ship->ReturnToMap();
    HeadFor(ship, end);
    ship->SetDestination(end->QueryTileX(), end->QueryTileY(), 1);
}

void GalaxyMap::TurnFreighterTowards(classStarship* ship, classStar* star) {
    if (!ship || !star)
        return;
    ship->ClearPath(1);
    HeadFor(ship, star);
}

classStarship* GalaxyMap::ReplaceFreighter(classStarship* ship, int32_t civilization, classStar* home, int32_t slot) {
    OVTileMap* map = QueryGameMap();
    classShipType* type = FreighterType();
    if (!map || !home || !type) {
        DebugMessage("No freighter type in the rules: the trade route has no freighter.");
        return nullptr;
    }
    classStarship* freighter = map->CreateShipObject(type->QueryModel());
    freighter->CreateFromType(type, civilization);
    freighter->SetName(ship ? ship->QueryName() : type->name);
    freighter->SetHomeStar(home);
    freighter->SetTradeRoute(slot);
    freighter->MoveTo(home->QueryPosition());
    freighter->SetActive(1);
    map->IndexShip(freighter);
    if (ship && ship != freighter) {
        // The trade ship's work is done; it leaves without a battle.
        ship->SetTradeRoute(-1);
        ship->Destroy(0);
    }
    return freighter;
}

int GalaxyMap::WriteShipRecord(const classStarship* ship, uint8_t* record, uint32_t size) {
    return ship && record && size >= classStarship::kRecordSize ? ship->SaveToRecord(record) : 0;
}

classStarship* GalaxyMap::RestoreFreighter(const uint8_t* record, uint32_t size, int32_t saveVersion) {
    OVTileMap* map = QueryGameMap();
    classGalaxy* galaxy = QueryGalaxy();
    if (!map || !galaxy || !record)
        return nullptr;
    // Ships are made again from the type's record name, like those of the ships file.
    char typeName[40];
    classStarship::QueryRecordTypeName(record, size, typeName);
    classShipType* type = galaxy->FindShipTypeByName(typeName);
    if (!type || type != FreighterType()) {
        DebugMessageF("Trade route freighter names ship type \"%s\", which is no freighter of these rules; the route "
                      "has no freighter.",
                      typeName);
        return nullptr;
    }
    classStarship* ship = map->CreateShipObject(type->QueryModel());
    ship->CreateFromType(type, 0);
    if (!ship->LoadFromRecord(record, size, saveVersion) || ship->IsActive()) {
        // An active freighter comes back with the ships file.
        map->KillShip(ship);
        return nullptr;
    }
    map->RemoveShip(ship);
    ship->SetActive(0);
    return ship;
}

uint32_t GalaxyMap::QueryShipRecordSizeDelta(int32_t saveVersion) {
    return uint32_t(classStarship::RecordSizeDelta(saveVersion));
}

namespace {

bool IsListed(const OVTileMap& map, const classStarship* ship) {
    for (const classStarship* listed = map.QueryFirstShip(); listed; listed = listed->QueryNext())
        if (listed == ship)
            return true;
    return false;
}

} // namespace

void BindRouteFreighters(OVTileMap& map) {
    classGalaxy* galaxy = QueryGalaxy();
    for (classStarship* ship = map.QueryFirstShip(); galaxy && ship; ship = ship->QueryNext()) {
        if (!ship->IsTradeShip() || ship->QueryTradeRoute() == -1 || ship->IsDestroyed())
            continue;
        classCivilization* owner = galaxy->FindCivilization(ship->QueryOwner());
        classTradeRoute* route = owner ? owner->QueryTradeRoute(ship->QueryTradeRoute()) : nullptr;
        if (route && route->QueryHomeStar() && !route->QueryFreighter()) {
            route->SetFreighter(ship);
            continue;
        }
        // A freighter a battle knocked off the map is saved twice: in the ships file, as the ship
        // the running game keeps in its list, and in its route's record, which made a copy. The
        // ship of the list runs the route and the copy goes, so one ship plays on.
        classStarship* copy = route ? route->QueryFreighter() : nullptr;
        if (copy && copy != ship && copy->QuerySerial() == ship->QuerySerial() && !IsListed(map, copy)) {
            route->SetFreighter(ship);
            map.KillShip(copy);
            continue;
        }
        DebugMessageF("Freighter %s names trade route %d of its owner, which has no place for it; it runs no route.",
                      ship->QueryName(), int(ship->QueryTradeRoute()));
        ship->SetTradeRoute(-1);
    }
}
