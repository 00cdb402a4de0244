#include "tools/galaxy/automatic_fleet.h"

#include <string_view>
#include <vector>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/arrival_hooks.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/map/fog_bytes.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace galaxy_tool {

namespace {

constexpr int32_t kPlayer = 0;
constexpr const char* kColonyShip = "ColonyShip";
constexpr int32_t kIdleSettlersKept = 1;

std::vector<classStarship*> PlayerShips(uint32_t ability) {
    std::vector<classStarship*> ships;
    const OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext())
        if (ship->QueryOwner() == kPlayer && !ship->IsDestroyed() && ship->HasAbility(ability))
            ships.push_back(ship);
    return ships;
}

// The month's quality bar (automatic_fleet.h), set before the ships are directed.
int32_t g_settleQuality = kAutomaticSettleQuality;

int32_t SettleQualityFor(const classCivilization& player) {
    const bool affordable = player.QueryIncome() - player.QuerySpending() >= kPoorColonyCost &&
                            player.QueryTreasury() > kPoorColonyTreasury;
    return affordable ? kAutomaticPoorQuality : kAutomaticSettleQuality;
}

bool IsFreeFor(const classStar* star, const classPlanet* planet) {
    return star && star->IsActive() && (star->QueryOwner() < 0 || star->QueryOwner() == kPlayer) && planet &&
           !planet->QueryColony() && int32_t(planet->QueryQuality()) >= g_settleQuality;
}

bool IsClaimed(const std::vector<classStarship*>& settlers, const classPlanet* planet) {
    for (const classStarship* ship : settlers)
        if (ship->QueryTargetPlanet() == planet)
            return true;
    return false;
}

// The best free planet the ship can reach that no other colony ship of the player is bound for:
// the highest quality, then the nearest star.
classPlanet* ChooseSettlement(const classGalaxy& galaxy, classStarship& ship,
                              const std::vector<classStarship*>& settlers) {
    classPlanet* best = nullptr;
    int32_t bestQuality = 0, bestDistance = 0;
    for (int32_t slot = 0; slot < galaxy.QueryStarCount(); ++slot) {
        const classStar* star = galaxy.QueryStar(slot);
        if (!star || !star->IsActive() || !ship.IsWithinRange(star->QueryPosition().x, star->QueryPosition().y, 0))
            continue;
        const int32_t distance = ship.QueryTileDistance(star, OVObject::kChebyshev);
        for (int32_t p = 0; p < classStar::kPlanetSlots; ++p) {
            classPlanet* planet = star->QueryPlanet(p);
            if (!IsFreeFor(star, planet) || IsClaimed(settlers, planet))
                continue;
            const int32_t quality = int32_t(planet->QueryQuality());
            if (!best || quality > bestQuality || (quality == bestQuality && distance < bestDistance))
                best = planet, bestQuality = quality, bestDistance = distance;
        }
    }
    return best;
}

void SendTo(classStarship& ship, classStar& star) {
    ship.SetTargetStar(&star);
    ship.SetDestinationPoint(star.QueryPosition(), 0);
    ship.SetAutoPilot(1);
}

// Colony ships: one already at its planet's star settles it, one whose planet was taken looks
// for another. The number still without a planet is returned.
int32_t DirectColonyShips(classGalaxy& galaxy) {
    std::vector<classStarship*> settlers = PlayerShips(kShipColonize);
    int32_t idle = 0;
    for (classStarship* ship : settlers) {
        classPlanet* target = ship->QueryTargetPlanet();
        classStar* star = target ? QueryPlanetStar(galaxy, target) : nullptr;
        if (target && !IsFreeFor(star, target)) {
            ship->SetTargetPlanet(nullptr);
            target = nullptr;
        }
        if (target && ship->IsInOrbit() && ship->QueryOrbitStar() == star) {
            FoundColonyFromShip(galaxy, target, ship);
            continue;
        }
        if (target && ship->HasDestination())
            continue;
        if (!target)
            target = ChooseSettlement(galaxy, *ship, settlers);
        star = target ? QueryPlanetStar(galaxy, target) : nullptr;
        if (!star) {
            ++idle;
            continue;
        }
        ship->SetTargetPlanet(target);
        ship->SetActive(1);
        SendTo(*ship, *star);
    }
    return idle;
}

// The free planets within a colony ship's reach of the colony's star.
int32_t CountFreePlanetsNear(const classGalaxy& galaxy, const classStar& from, int32_t reach) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < galaxy.QueryStarCount(); ++slot) {
        const classStar* star = galaxy.QueryStar(slot);
        if (!star || !star->IsActive() || from.QueryTileDistance(star, OVObject::kChebyshev) > reach)
            continue;
        for (int32_t p = 0; p < classStar::kPlanetSlots; ++p)
            count += IsFreeFor(star, star->QueryPlanet(p)) ? 1 : 0;
    }
    return count;
}

// One colony at a time builds a colony ship, while more free planets are within reach of it than
// the player has colony ships and none of them is idle: the colony of the highest military
// output. A colony ship under way is cancelled while two wait idle with no planet to go to (the
// automatic build repeats the last design, so the yard would go on filling the orbit); one idle
// ship may be the first, kept for a planet that frees up or comes within range.
void OrderColonyShips(classGalaxy& galaxy, int32_t idleSettlers) {
    const classShipType* design = galaxy.FindShipTypeByName(kColonyShip);
    if (!design)
        return;
    // A colony ship's range in sectors, as squares from the colony's star.
    const int32_t reach = int32_t(design->QueryRange(galaxy.QuerySectorsPerSide()) + 1) * 12;
    const int32_t settlers = int32_t(PlayerShips(kShipColonize).size());
    auto wanted = [&](const classColony& colony) {
        const classStar* star = colony.QueryStar();
        return idleSettlers == 0 && star && CountFreePlanetsNear(galaxy, *star, reach) > settlers;
    };
    classColony* best = nullptr;
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy.QueryColony(slot);
        if (!colony || colony->QueryOwner() != kPlayer)
            continue;
        if (colony->HasMilitaryProject() && std::string_view(colony->QueryMilitaryProjectName()) == kColonyShip) {
            if (idleSettlers > kIdleSettlersKept)
                colony->SetMilitaryProject("", 0);
            return;
        }
        if (!colony->HasMilitaryProject() &&
            (!best || colony->QueryMilitaryProduction() > best->QueryMilitaryProduction()))
            best = colony;
    }
    if (best && wanted(*best))
        best->SetMilitaryProject(kColonyShip, 0);
}

// A star whose square the player has never seen.
bool IsUnexplored(const classStar& star) {
    return QueryGalaxyMap().QueryFogByte(star.QueryTileX(), star.QueryTileY()) == fog::kUnexplored;
}

// Survey ships without a destination fly to the nearest star in range never seen.
void DirectSurveyShips(const classGalaxy& galaxy) {
    for (classStarship* ship : PlayerShips(kShipSurvey)) {
        if (ship->HasDestination() || !ship->IsActive())
            continue;
        classStar* best = nullptr;
        int32_t bestDistance = 0;
        for (int32_t slot = 0; slot < galaxy.QueryStarCount(); ++slot) {
            classStar* star = galaxy.QueryStar(slot);
            if (!star || !star->IsActive() || !IsUnexplored(*star) ||
                !ship->IsWithinRange(star->QueryPosition().x, star->QueryPosition().y, 0))
                continue;
            const int32_t distance = ship->QueryTileDistance(star, OVObject::kChebyshev);
            if (!best || distance < bestDistance)
                best = star, bestDistance = distance;
        }
        if (best) {
            ship->SetDestinationPoint(best->QueryPosition(), 0);
            ship->SetAutoPilot(1);
        }
    }
}

// The planet the ship was sent to, or else the best free one of the star.
void SettleOnArrival(classStarship* ship, classStar* star) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !ship || !star)
        return;
    classPlanet* planet = ship->QueryTargetPlanet();
    if (!planet || QueryPlanetStar(*galaxy, planet) != star || !IsFreeFor(star, planet)) {
        planet = nullptr;
        for (int32_t p = 0; p < classStar::kPlanetSlots; ++p)
            if (classPlanet* other = star->QueryPlanet(p);
                IsFreeFor(star, other) && (!planet || other->QueryQuality() > planet->QueryQuality()))
                planet = other;
    }
    if (planet)
        FoundColonyFromShip(*galaxy, planet, ship);
    else
        ship->SetActive(1);
}

} // namespace

void DirectAutomaticFleet(classGalaxy& galaxy) {
    const classCivilization* player = galaxy.FindCivilization(kPlayer);
    if (!player)
        return;
    g_settleQuality = SettleQualityFor(*player);
    const int32_t idle = DirectColonyShips(galaxy);
    OrderColonyShips(galaxy, idle);
    DirectSurveyShips(galaxy);
}

AutomaticSettling::AutomaticSettling() {
    ArrivalHooks arrival = QueryArrivalHooks();
    if (!arrival.choosePlanet) {
        arrival.choosePlanet = &SettleOnArrival;
        SetArrivalHooks(arrival);
        installed_ = true;
    }
}

AutomaticSettling::~AutomaticSettling() {
    ArrivalHooks arrival = QueryArrivalHooks();
    if (installed_ && arrival.choosePlanet == &SettleOnArrival) {
        arrival.choosePlanet = nullptr;
        SetArrivalHooks(arrival);
    }
}

} // namespace galaxy_tool
