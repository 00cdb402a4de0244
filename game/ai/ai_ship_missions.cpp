// The generic computer player's ships: a mission for every ship it manages, from the role the
// ship was built for, and each month's orders by mission, which the personalities share.
#include <algorithm>

#include "engine/core/debug_log.h"
#include "game/ai/ai_draw.h"
#include "game/ai/ai_ship_support.h"
#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

using namespace ai_ships;

namespace {

// Does nothing for a null star or when the ship already stands on the star's square, so a ship
// that has arrived is not pulled out of orbit again each month. Otherwise it leaves orbit before
// the path is plotted.
void PlotToStar(classStarship* ship, const classStar* star) {
    if (star && (star->QueryTileX() != ship->QueryTileX() || star->QueryTileY() != ship->QueryTileY())) {
        ship->LeaveOrbit();
        ship->PlotPathTo(star->QueryTileX(), star->QueryTileY());
    }
}

} // namespace

// Touches only AI-controlled ships of this empire that hold kNoMission, so a mission once given
// stays until one of the order methods changes it. Without a map the loop has no first ship and
// nothing happens.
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
            // A ship that already has a target ship gets no mission here and is looked at again on
            // the next call.
            if (!ship->QueryTargetShip())
                ship->SetAIMission(kHuntShips);
            break;
        case 3:
            // A target star that now belongs to this empire is only dropped here. The mission
            // stays kNoMission, so a later call can take the second branch, which needs an empty
            // target and an unguarded enemy star.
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
            // Any role not listed is rewritten as 1 or 2 by attack strength: attack 2 gives role
            // 1, attack 3 gives role 2. No mission is set yet; the next call finds the new role
            // and assigns one.
            ship->SetAIRole(ship->QueryAttack() < 3 ? 1 : 2);
            break;
        }
    }
}

// Runs BeginShipOrders once before the loop, then gives each living ship of the empire one order.
// Some orders change the mission, which takes effect on the next run because the switch has
// already read the old one.
void AIP1::OrderShips() {
    if (!QueryGalaxy() || !GameMap())
        return;
    BeginShipOrders(*this);
    const int32_t self = QueryIndex();
    for (classStarship* ship = GameMap()->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (!IsOwnLivingShip(ship, self))
            continue;
        switch (ship->QueryAIMission()) {
        case kAttackStar:
            OrderAttackStar(ship, true);
            break;
        case kColonise:
            OrderColonise(ship);
            break;
        case kHuntShips:
            OrderHunt(ship);
            break;
        case kSurvey:
            ship->RunAIOrder(kSurvey);
            break;
        case kTrade:
            OrderTrade(ship);
            break;
        case kBuildStarbase:
            OrderBuildStarbase(ship, false, false);
            break;
        case kFortify:
            FindStarToFortify(ship);
            break;
        case kPatrol:
            OrderPatrol(ship, 20);
            break;
        case kEscort:
            OrderEscort(ship);
            break;
        default:
            // Both kStayHome and ships still without a mission end up here.
            OrderGoHome(ship);
            break;
        }
    }
}

// Keeps the current target only while it has no defenders and its owner is at war with this
// empire; otherwise the destination is cancelled and the ship's own kAttackStar order runs. With
// plot false a kept target is still marked, but no course is set.
void AIP1::OrderAttackStar(classStarship* ship, bool plot) {
    classStar* target = ship->QueryTargetStar();
    if (target && !target->HasDefenders() && IsAtWarWithOwner(*this, target->QueryOwner())) {
        // Adds one to this empire's mark on the star for each ship that keeps it as target.
        target->SetCivilizationMark(QueryIndex(), target->QueryCivilizationMark(QueryIndex()) + 1);
        if (plot)
            PlotToStar(ship, target);
        return;
    }
    ship->CancelDestination();
    ship->RunAIOrder(kAttackStar);
}

void AIP1::OrderColonise(classStarship* ship) {
    if (FindColonizeTarget(ship))
        PlotToStar(ship, ship->QueryTargetStar());
}

void AIP1::OrderTrade(classStarship* ship) {
    const classStar* target = ship->QueryTargetStar();
    const classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* owner = target && galaxy ? galaxy->FindCivilization(target->QueryOwner()) : nullptr;
    if (!ship->HasDestination()) {
        // A freighter under way is left alone unless its target's owner has trade switched off;
        // then the old destination must go before the trade order runs again.
        ship->RunAIOrder(kTrade);
    } else if (owner && !owner->QueryTradeEnabled()) {
        ship->CancelDestination();
        ship->RunAIOrder(kTrade);
    }
}

void AIP1::OrderHunt(classStarship* ship) {
    // The tests run in order and stop early, so a ship of the best design for role 5 takes no
    // escort draw. The search runs only on a draw of 1, and a success changes the mission to
    // kEscort.
    if (ship->QueryTypeID() != QueryBestDesign(5) && DrawAIBelow(30) == 1 && FindShipToEscort(ship)) {
        ship->Pursue(ship->QueryTargetShip());
        ship->SetAIMission(kEscort);
    } else if (DrawAIBelow(10) == 1 && FindForeignTroopShip(ship)) {
        ship->GoToSquare(ship->QueryGoalX(), ship->QueryGoalY());
        ship->SetAIMission(kPatrol);
    } else if (QueryEnemyStrength() != 0 && FindAttackTarget(ship)) {
        ship->Pursue(ship->QueryTargetShip());
    }
}

void AIP1::OrderBuildStarbase(classStarship* ship, bool cancelFirst, bool starbasesToo) {
    const bool bare = !ship->QueryStarbase();
    if (bare && ship->QueryTileX() == ship->QueryGoalX() && ship->QueryTileY() == ship->QueryGoalY()) {
        ship->AIBuildOrUpgradeStarbase(nullptr);
        return;
    }
    const OVObject* resource = ship->QueryAITarget();
    // A negative owner means the resource is unclaimed, so only another empire's claim counts as
    // taken.
    const bool resourceTaken = resource && resource->QueryOwner() >= 0 && resource->QueryOwner() != QueryIndex();
    // A ship without a starbase looks for a site when it has no destination or its resource is
    // taken. One with a starbase does so only if starbasesToo is set and the resource is taken.
    if ((bare && !ship->HasDestination()) || ((bare || starbasesToo) && resourceTaken)) {
        if (cancelFirst)
            ship->CancelDestination();
        if (FindStarbaseSite(ship))
            ship->PlotPathTo(ship->QueryGoalX(), ship->QueryGoalY());
    }
}

// The draw comes only after both searches fail. With huntChance 20 a draw of 1 from 0 to 19
// switches to hunting, so a larger value makes the switch rarer.
void AIP1::OrderPatrol(classStarship* ship, int32_t huntChance) {
    if (FindShipToAttack(ship))
        ship->Pursue(ship->QueryTargetShip());
    else if (FindForeignTroopShip(ship))
        ship->GoToSquare(ship->QueryGoalX(), ship->QueryGoalY());
    else if (DrawAIBelow(huntChance) == 1)
        ship->SetAIMission(kHuntShips);
}

void AIP1::OrderEscort(classStarship* ship) {
    // A draw of 1 tries an attack target before an escort; otherwise escorting comes first and
    // attacking is the fallback.
    if ((DrawAIBelow(9) == 1 && FindShipToAttack(ship)) || FindShipToEscort(ship) || FindShipToAttack(ship))
        ship->Pursue(ship->QueryTargetShip());
    else if (DrawAIBelow(20) == 1)
        ship->SetAIMission(kHuntShips);
}

void AIP1::OrderGoHome(classStarship* ship) {
    if (!ship->HasDestination() && !IsDecoration(ship))
        ship->ReturnToNearestColony();
}

void AIP1::FindStarToFortify(classStarship* ship) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!ship || !galaxy)
        return;
    const int32_t self = QueryIndex();
    if (ship->QueryTargetStar() && ship->QueryTargetStar()->QueryOwner() == self)
        return;
    const classStar* orbit = ship->QueryOrbitStar();
    // The ship stays while the star's orbit defense is at most twice its own: with defense 4 it
    // stays at 8 and looks elsewhere at 9.
    if (orbit && orbit->QueryOrbitDefense() <= 2 * ship->QueryDefense())
        return;
    for (int32_t slot = 0; slot < galaxy->QueryStarCount(); ++slot) {
        classStar* star = galaxy->QueryStar(slot);
        // Takes the first own star in slot order with no orbit defense, not the nearest one.
        if (!star || star->QueryOwner() != self || star->QueryOrbitDefense() != 0)
            continue;
        ship->SetTargetStar(star);
        ship->ClearPath(0);
        ship->PlotPathTo(star->QueryTileX(), star->QueryTileY());
        return;
    }
    // No star needs the ship. In open space it turns to hunting at once; in orbit it needs a draw
    // of 2 and a defense above a thousandth of the population, so 6 is enough for 5000 people and
    // 5 is not. The clamp to 0 keeps a negative defense from becoming a huge unsigned number.
    if (!orbit)
        ship->SetAIMission(kHuntShips);
    else if (DrawAIBelow(5) == 2 && uint32_t(std::max(0, orbit->QueryOrbitDefense())) > orbit->QueryPopulation() / 1000)
        ship->SetAIMission(kHuntShips);
}
