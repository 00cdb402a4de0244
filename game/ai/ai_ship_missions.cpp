// The generic computer player's ships: a mission for every ship it manages, from the role the
// ship was built for, and each month's orders by mission. Colony ships choose the nearest free
// planet worth settling that no other of the empire's colony ships has claimed.
#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

enum Mission : int32_t {
    kNoMission = -1,
    kAttackStar = 1,
    kColonise = 2,
    kHuntShips = 3,
    kStayHome = 4,
    kSurvey = 5,
    kTrade = 6,
    kBuildStarbase = 7,
    kFortify = 11,
    kPatrol = 12,
    kEscort = 13,
};

// A planet is worth settling above this quality.
constexpr uint32_t kSettleQuality = 14;
// Ships the empire sends against one undefended star at most.
constexpr int32_t kMostAttackers = 4;

OVTileMap* GameMap() {
    return QueryGalaxyMap().QueryGameMap();
}

void PlotToStar(classStarship* ship, const classStar* star) {
    if (star && (star->QueryTileX() != ship->QueryTileX() || star->QueryTileY() != ship->QueryTileY())) {
        ship->LeaveOrbit();
        ship->PlotPathTo(star->QueryTileX(), star->QueryTileY());
    }
}

} // namespace

void AIP1::AssignShipMissions() {
    const OVTileMap* map = GameMap();
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() != QueryIndex() || ship->QueryAIControlled() != 1 ||
            ship->QueryAIMission() != kNoMission)
            continue;
        switch (ship->QueryAIRole()) {
        case 1:
            ship->SetAIMission(kStayHome);
            break;
        case 2:
            if (!ship->QueryTargetShip())
                ship->SetAIMission(kHuntShips);
            break;
        case 3:
            if (ship->QueryTargetStar() && ship->QueryTargetStar()->QueryOwner() == QueryIndex())
                ship->SetTargetStar(nullptr);
            else if (!ship->QueryTargetStar() && QueryEnemyStarUnguarded())
                ship->SetAIMission(kAttackStar);
            break;
        case 6:
            ship->SetAIMission(kSurvey);
            break;
        case 7:
            ship->SetAIMission(kColonise);
            break;
        case 8:
            if (!ship->QueryTargetStar())
                ship->SetAIMission(kTrade);
            break;
        case 10:
            ship->SetAIMission(kBuildStarbase);
            break;
        case 11:
            ship->SetAIMission(kFortify);
            break;
        case 12:
            ship->SetAIMission(kEscort);
            break;
        case 13:
            ship->SetAIMission(kPatrol);
            break;
        default:
            ship->SetAIRole(ship->QueryAttack() < 3 ? 1 : 2);
            break;
        }
    }
}

void AIP1::OrderShips() {
    classGalaxy* galaxy = QueryGalaxy();
    OVTileMap* map = GameMap();
    if (!galaxy || !map)
        return;
    const int32_t self = QueryIndex();
    SetEnemyStarUnguarded(0);
    for (int32_t slot = 0; slot < galaxy->QueryStarCount(); ++slot) {
        classStar* star = galaxy->QueryStar(slot);
        if (!star)
            continue;
        if (star->QueryOwner() >= 0 && star->QueryOwner() != self && !star->HasDefenders() &&
            star->QueryCivilizationMark(self) < kMostAttackers)
            SetEnemyStarUnguarded(1);
        star->SetCivilizationMark(self, 0);
    }
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() != self || ship->IsDestroyed() || ship->QueryHitPoints() <= 0)
            continue;
        switch (ship->QueryAIMission()) {
        case kAttackStar: {
            classStar* target = ship->QueryTargetStar();
            if (target && !target->HasDefenders() && target->QueryOwner() >= 0 &&
                QueryRelation(target->QueryOwner()) == kRelationWar) {
                target->SetCivilizationMark(self, target->QueryCivilizationMark(self) + 1);
                PlotToStar(ship, target);
            } else {
                ship->CancelDestination();
                ship->RunAIOrder(1);
            }
            break;
        }
        case kColonise:
            if (FindColonizeTarget(ship))
                PlotToStar(ship, ship->QueryTargetStar());
            break;
        case kTrade: {
            const classStar* target = ship->QueryTargetStar();
            const classCivilization* owner = target ? galaxy->FindCivilization(target->QueryOwner()) : nullptr;
            if (!ship->HasDestination()) {
                ship->RunAIOrder(6);
            } else if (owner && !owner->QueryTradeEnabled()) {
                ship->CancelDestination();
                ship->RunAIOrder(6);
            }
            break;
        }
        case kSurvey:
        case kHuntShips:
        case kBuildStarbase:
        case kFortify:
        case kPatrol:
        case kEscort:
            // These missions follow targets of their own; a ship keeps its course meanwhile.
            break;
        default:
            if (!ship->HasDestination() && ship->QueryTypeID() != classShipType::QueryDecorationID())
                ship->ReturnToNearestColony();
            break;
        }
    }
}

int32_t AIP1::FindColonizeTarget(classStarship* ship) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !ship)
        return 0;
    const int32_t self = QueryIndex();
    const classStar* current = ship->QueryTargetStar();
    if (current && current->QueryOwner() < 0)
        return 0;
    if (current && current->QueryOwner() == self && ship->QueryTargetPlanet() &&
        !ship->QueryTargetPlanet()->QueryColonized())
        return 0;
    // Away from another empire's star any free planet will do; otherwise one not yet claimed.
    const bool anyPlanet = current && current->QueryOwner() != self;
    classPlanet* best = nullptr;
    classStar* bestStar = nullptr;
    int32_t bestDistance = 0;
    for (int32_t slot = 0; slot < galaxy->QueryPlanetCount(); ++slot) {
        classPlanet* planet = galaxy->QueryPlanet(slot);
        classStar* star = planet ? galaxy->QueryStar(planet->QueryStarIndex()) : nullptr;
        if (!star || planet->QueryQuality() <= kSettleQuality || planet->QueryColonized())
            continue;
        if (star->QueryOwner() >= 0 && star->QueryOwner() != self)
            continue;
        if (!anyPlanet && planet->QueryClaim(self) != 0)
            continue;
        const int32_t distance = ship->QueryPixelDistance(star);
        if (best && distance >= bestDistance)
            continue;
        if (!ship->IsWithinRange(star->QueryX(), star->QueryY(), 0))
            continue;
        best = planet;
        bestStar = star;
        bestDistance = distance;
    }
    if (!best) {
        if (!ship->IsInOrbit())
            ship->ReturnToNearestColony();
        return 0;
    }
    ship->CancelDestination();
    ship->SetTargetStar(bestStar);
    ship->SetTargetShip(nullptr);
    ship->SetTargetPlanet(best);
    best->SetClaim(self, 1);
    return 1;
}
