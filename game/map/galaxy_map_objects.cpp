// The galaxy map's answers about its stars and ships to the empires: positions, planets, owners,
// the ship list, and the objects in a sector.
#include "engine/core/debug_log.h"
#include "engine/render/model2d_instance.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

// A null star gives the origin, which the caller can't tell from a real position there.
Vector3 GalaxyMap::QueryStarPosition(const classStar* star) {
    return star ? star->QueryPosition() : Vector3{0, 0, 0};
}

const char* GalaxyMap::QueryStarName(const classStar* star) {
    return star ? star->QueryName() : "";
}

// Active and destroyed are separate flags, so both are tested; a star that is still active but
// already destroyed gives 0.
int32_t GalaxyMap::IsStarActive(const classStar* star) {
    return star && star->IsActive() && !star->IsDestroyed() ? 1 : 0;
}

int32_t GalaxyMap::QueryStarPlanetCount(const classStar* star) {
    return star ? star->QueryPlanetCount() : 0;
}

classPlanet* GalaxyMap::QueryStarPlanet(const classStar* star, int32_t slot) {
    return star ? star->QueryPlanet(slot) : nullptr;
}

int32_t GalaxyMap::QueryStarInfluence(const classStar* star) {
    return star ? star->CalcInfluence() : 0;
}

int32_t GalaxyMap::QueryStarDefence(const classStar* star) {
    return star ? star->QueryOrbitDefense() : 0;
}

// A null star counts as hidden, so a missing object is never reported as in sight.
int32_t GalaxyMap::QueryStarHiddenByFog(const classStar* star) {
    // Read from the fog now: the answer kept for drawing is only as fresh as the last frame.
    return star ? star->ComputeHiddenByFog(FogOfWar().QueryFogMap(), 0) : 1;
}

void GalaxyMap::SetStarOwner(classStar* star, int32_t civilization) {
    if (star)
        star->SetOwner(civilization);
}

// Unlike SetStarOwner, this goes through the star's ChangeOwner, with the same three flags on each
// call.
void GalaxyMap::ChangeStarOwner(classStar* star, int32_t civilization) {
    if (star)
        star->ChangeOwner(civilization, 0, 1, 0);
}

void GalaxyMap::SetStarPicture(classStar* star, const char* modelName) {
    if (!star || !modelName)
        return;
    // The sprite goes in before the animation starts, since the animation plays on the model held
    // in that same slot.
    star->SetSprite(modelName, classStar::kSlotPicture);
    star->PlayAnimation("Default", Model2DInstance::kLoop, classStar::kSlotPicture);
}

classColony* GalaxyMap::FoundColony(classPlanet* planet, int32_t civilization, uint32_t population) {
    classGalaxy* galaxy = QueryGalaxy();
    // The leading :: picks the free function; without it the name would find this three-argument
    // member and the call would not compile.
    return galaxy ? ::FoundColony(*galaxy, planet, civilization, population) : nullptr;
}

classStarship* GalaxyMap::QueryFirstShip() {
    OVTileMap* game = QueryGameMap();
    return game ? game->QueryFirstShip() : nullptr;
}

classStarship* GalaxyMap::QueryNextShip(const classStarship* ship) {
    return ship ? ship->QueryNext() : nullptr;
}

// No ship gives -1 and not 0, because 0 is the player's own number.
int32_t GalaxyMap::QueryShipOwner(const classStarship* ship) {
    return ship ? ship->QueryOwner() : -1;
}

Vector3 GalaxyMap::QueryShipPosition(const classStarship* ship) {
    return ship ? ship->QueryPosition() : Vector3{0, 0, 0};
}

int32_t GalaxyMap::QueryShipHitPoints(const classStarship* ship) {
    return ship ? ship->QueryHitPoints() : 0;
}

int32_t GalaxyMap::QueryShipSerial(const classStarship* ship) {
    return ship ? ship->QuerySerial() : -1;
}

classStar* GalaxyMap::QueryShipHomeStar(const classStarship* ship) {
    return ship ? ship->QueryHomeStar() : nullptr;
}

classStar* GalaxyMap::QueryShipTargetStar(const classStarship* ship) {
    return ship ? ship->QueryTargetStar() : nullptr;
}

// Any one of four things counts as a destination: a marker that is on the map, or a target star,
// ship or planet. A ship with a target star therefore still has a destination when its marker is
// off the map.
int32_t GalaxyMap::ShipHasDestination(const classStarship* ship) {
    if (!ship)
        return 0;
    const OVObject* marker = ship->QueryDestinationMarker();
    return (marker && marker->IsOnMap()) || ship->QueryTargetStar() || ship->QueryTargetShip() ||
                   ship->QueryTargetPlanet()
               ? 1
               : 0;
}

int32_t GalaxyMap::QueryShipAttack(const classStarship* ship) {
    return ship ? ship->QueryAttack() : 0;
}

int32_t GalaxyMap::QueryShipHiddenByFog(const classStarship* ship) {
    return ship ? ship->ComputeHiddenByFog(FogOfWar().QueryFogMap(), 0) : 1;
}

// A null ship reads as not destroyed, so 0 does not prove that there is a ship.
int32_t GalaxyMap::IsShipDestroyed(const classStarship* ship) {
    return ship ? ship->IsDestroyed() : 0;
}

// A negative decoration ID matches nothing. Without that test, an ID of -1 would match a ship
// whose type ID is also -1.
int32_t GalaxyMap::IsDecorationShip(const classStarship* ship) {
    return ship && classShipType::QueryDecorationID() >= 0 && ship->QueryTypeID() == classShipType::QueryDecorationID()
               ? 1
               : 0;
}

classStarship* GalaxyMap::QueryShipTargetShip(const classStarship* ship) {
    return ship ? ship->QueryTargetShip() : nullptr;
}

// A route of -1 means that the ship runs none, the value BindRouteFreighters writes when no route
// has a place for it.
void GalaxyMap::SetFreighterRoute(classStarship* ship, int32_t route) {
    if (ship)
        ship->SetTradeRoute(route);
}

void GalaxyMap::CancelShipDestination(classStarship* ship) {
    if (ship)
        ship->CancelDestination();
}

void GalaxyMap::MoveShip(classStarship* ship, const Vector3& position) {
    if (!ship)
        return;
    ship->MoveTo(position);
    // The sector index is brought up to date after the move, as in ParkFreighter; otherwise
    // lookups by sector could still find the ship where it was.
    ship->UpdateSectorIndex();
}

void GalaxyMap::ChangeFreighterOwner(classStarship* ship, int32_t civilization) {
    if (ship)
        ship->ChangeOwner(civilization);
}

void GalaxyMap::ReturnShipToMap(classStarship* ship) {
    if (ship)
        ship->ReturnToMap();
}

Vector3 GalaxyMap::QueryObjectPosition(const OVObject* object) {
    return object ? object->QueryPosition() : Vector3{0, 0, 0};
}

// Adds one entry per star or ship and does not clear the list first, so owners repeat: a star of
// empire 2 with one ship each of empires 2 and 0 adds 2, 2, 0. Callers that want each owner once
// must sort that out themselves.
void GalaxyMap::CollectSectorOwners(int32_t x, int32_t y, std::vector<int32_t>* owners) {
    classGalaxy* galaxy = QueryGalaxy();
    // Slots may be empty, so the loop runs through all of them and does not stop at the first gap.
    for (int32_t slot = 0; galaxy && owners && slot < kMaxStars; ++slot) {
        const classStar* star = galaxy->QueryStar(slot);
        if (star && star->IsActive() && star->QuerySectorX() == x && star->QuerySectorY() == y)
            owners->push_back(star->QueryOwner());
    }
    for (const classStarship* ship = QueryFirstShip(); owners && ship; ship = ship->QueryNext()) {
        // The qualified call takes OVObject's own sector coordinates, whatever classStarship
        // declares under the same name.
        if (ship->IsActive() && !ship->IsDestroyed() && ship->OVObject::QuerySectorX() == x &&
            ship->OVObject::QuerySectorY() == y)
            owners->push_back(ship->QueryOwner());
    }
}
