// The generic computer player's single-ship target finders: an enemy ship to hunt (near ones of
// the ship's sector first, then any in range), an own troop ship to escort, a foreign troop ship
// to shadow, a planet to settle and a site for a starbase; and the shared tests they and the
// personalities use.
#include <algorithm>
#include <cstdlib>

#include "game/ai/ai_draw.h"
#include "game/ai/ai_ship_support.h"
#include "game/ai/computer_players.h"
#include "game/ai/diplomacy_acts.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_queries.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/star.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"

using namespace ai_ships;

namespace {

// A starbase site drawn at random is given up after this many tries that found a free square.
constexpr int32_t kSiteTries = 101;
// And after this many draws in all, so a galaxy full of objects cannot hold the search forever.
constexpr int32_t kSiteDraws = 5000;
// Own ships that may escort one troop ship.
constexpr int32_t kMostEscorts = 5;
constexpr int32_t kMajorEmpire = 4;
// A planet is worth settling above this quality.
constexpr uint32_t kSettleQuality = 14;

// Truncates: 7 x 0.75 is 5.25 and gives 5.
uint32_t Scaled(uint32_t score, float factor) {
    return uint32_t(float(score) * factor);
}

// Adds without wrapping past the largest value, so a target ruled out stays ruled out.
uint32_t AddSaturated(uint32_t score, uint32_t add) {
    // Compares with kFarthest - add, which cannot wrap; kFarthest plus a draw of 5 would wrap to
    // 4.
    return score > kFarthest - add ? kFarthest : score + add;
}

} // namespace

// Returns 0 when the ship is left without a target, 1 when it keeps one but may change to a
// better, and 2 when it keeps it without looking. The bar is written just for 1, as the held
// target's tile distance, so callers must preset it to kFarthest.
int32_t AIP1::KeepOrDropTargetShip(classStarship* ship, uint32_t* bar) {
    classStarship* target = ship->QueryTargetShip();
    if (!target)
        return 0;
    if (target->QueryHitPoints() >= 0 && IsAtWarWithOwner(*this, target->QueryOwner())) {
        if (QueryIntelligence() < 50 || QueryClass() != kMajorEmpire)
            return 2;
        *bar = uint32_t(ship->QueryTileDistance(target, 0));
        return 1;
    }
    ship->SetTargetShip(nullptr);
    ship->CancelDestination();
    return 0;
}

// Cancels the old course first, so that the cancelling cannot undo the new target. Later searches
// read the raised pursuer count to leave a crowded target to others.
void AIP1::AimAt(classStarship* ship, classStarship* target) {
    ship->CancelDestination();
    ship->SetTargetShip(target);
    target->AddPursuer(QueryIndex());
}

// Searches in two passes. In the ship's sector the first enemy scoring below the bar is taken, not
// the best one; a ship without a target then compares the enemies in range on the whole map.
// Returns 1 for a new target, while 0 covers both finding none and keeping the old one.
int32_t AIP1::FindAttackTarget(classStarship* ship) {
    if (!ship)
        return 0;
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t self = QueryIndex();
    const int32_t intelligence = QueryIntelligence();
    uint32_t bar = kFarthest;
    const int32_t kept = KeepOrDropTargetShip(ship, &bar);
    if (kept == 2)
        return 0;
    for (classStarship* other : SectorShips(ship)) {
        if (IsTradeProtected(galaxy, other) || !other->IsActive() || !IsAtWarWithOwner(*this, other->QueryOwner()))
            continue;
        uint32_t score = uint32_t(ship->QueryTileDistance(other, 0));
        // With attack 5, a starbase of defence 11 is ruled out and one of 10 is not. A score left
        // at kFarthest cannot pass the strict test against the bar.
        if (intelligence > 40 && other->QueryStarbase() &&
            other->QueryStarbase()->QueryStarbaseDefense() > 2 * ship->QueryAttack() && ship->QueryAIRole() == 4)
            score = kFarthest;
        score = AddSaturated(score, uint32_t(DrawAIBelow(12)));
        // Makes these ships look nearer than they are: distance 8 with a draw of 3 scores 11, cut
        // to 5 for a troop ship and 6 for a constructor. A second pursuer ends the discount.
        if (intelligence > 55 && other->QueryPursuers(self) < 2) {
            if (IsTroopShip(other))
                score = Scaled(score, 0.5f);
            else if (IsBareConstructor(other))
                score = Scaled(score, 0.6f);
        }
        if (score < bar) {
            AimAt(ship, other);
            return 1;
        }
    }
    if (kept)
        return 0;
    const OVTileMap* map = GameMap();
    classStarship* best = nullptr;
    uint32_t bestScore = kFarthest;
    for (classStarship* other = map ? map->QueryFirstShip() : nullptr; other; other = other->QueryNext()) {
        if (IsTradeProtected(galaxy, other) || other->QueryOwner() == self || other->QueryOwner() < 0 ||
            other->IsDestroyed() || !(other->IsActive() || other->IsInOrbit()) || other->QueryHitPoints() <= 0 ||
            !IsAtWarWithOwner(*this, other->QueryOwner()) || !ship->IsWithinRange(other->QueryX(), other->QueryY(), 0))
            continue;
        const int32_t distance = ship->QueryPixelDistance(other);
        // Distances are in pixels from here on. The range is tested first because IsTargetCovered
        // walks the whole ship list on each call.
        if (distance >= kCloseRange && IsTargetCovered(other))
            continue;
        // A negative distance would become a huge unsigned score, hence the floor of 0. A troop
        // ship at 500 with a draw of 5 scores 505 x 0.8 = 404.
        uint32_t score = uint32_t(std::max(0, distance)) + uint32_t(DrawAIBelow(12));
        if (intelligence > 55 && IsTroopShip(other))
            score = Scaled(score, 0.8f);
        if (intelligence > 55 && IsBareConstructor(other))
            score = Scaled(score, 0.8f);
        if (!best || score < bestScore) {
            best = other;
            bestScore = score;
        }
    }
    if (!best)
        return 0;
    AimAt(ship, best);
    return 1;
}

// Looks in the sector alone, but admits ships in orbit, which the sector pass of FindAttackTarget
// skips. With a held target six squares off the bar is 6: a warship at distance 4 is taken with a
// draw of 1 (score 5) but not with a draw of 2 (score 6).
int32_t AIP1::FindShipToAttack(classStarship* ship) {
    if (!ship)
        return 0;
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t intelligence = QueryIntelligence();
    uint32_t bar = kFarthest;
    if (KeepOrDropTargetShip(ship, &bar) == 2)
        return 0;
    for (classStarship* other : SectorShips(ship)) {
        if (IsTradeProtected(galaxy, other) || !(other->IsActive() || other->IsInOrbit()) ||
            !IsAtWarWithOwner(*this, other->QueryOwner()))
            continue;
        uint32_t score = uint32_t(ship->QueryTileDistance(other, 0)) + uint32_t(DrawAIBelow(6));
        if (intelligence > 55 && IsTroopShip(other))
            score = Scaled(score, 0.75f);
        if (intelligence > 55 && IsBareConstructor(other))
            score = Scaled(score, 0.75f);
        if (score < bar) {
            AimAt(ship, other);
            return 1;
        }
    }
    return 0;
}

// Keeps a target that is not destroyed, returning 0 with the mission untouched. Otherwise it takes
// the first own troop ship of the sector with fewer than five pursuers: a fifth escort joins at a
// count of 4, a sixth is refused.
int32_t AIP1::FindShipToEscort(classStarship* ship) {
    if (!ship)
        return 0;
    if (classStarship* target = ship->QueryTargetShip()) {
        if (!target->IsDestroyed())
            return 0;
        ship->SetTargetShip(nullptr);
        ship->CancelDestination();
    }
    const int32_t self = QueryIndex();
    for (classStarship* other : SectorShips(ship)) {
        if (other == ship || other->QueryPursuers(self) >= kMostEscorts || !other->IsActive() ||
            other->QueryOwner() != self || !IsTroopShip(other))
            continue;
        AimAt(ship, other);
        return 1;
    }
    // FindForeignTroopShip makes the opposite change, so an idle ship can swap between the two
    // missions.
    ship->SetAIMission(kPatrol);
    return 0;
}

// Picks the first active foreign troop ship of the sector whose owner stands at relation 6 or
// lower, war included. In war it becomes the target; otherwise the ship just sails to a square
// near it and holds no target.
int32_t AIP1::FindForeignTroopShip(classStarship* ship) {
    if (!ship)
        return 0;
    const classGalaxy* galaxy = QueryGalaxy();
    const int32_t self = QueryIndex();
    for (classStarship* other : SectorShips(ship)) {
        const int32_t owner = other->QueryOwner();
        if (!other->IsActive() || owner < 0 || owner == self || !galaxy || !galaxy->FindCivilization(owner) ||
            QueryRelation(owner) > 6 || !IsTroopShip(other))
            continue;
        ship->CancelDestination();
        ship->SetTargetShip(nullptr);
        const int32_t x = other->QueryTileX(), y = other->QueryTileY();
        // Ends the whole search, not just this candidate, with course and target already cleared.
        // From 4 upwards the offset of at most 2 keeps the goal at 2 or higher.
        if (x < 4 || y < 4)
            return 0;
        if (QueryRelation(owner) == kRelationWar) {
            ship->SetGoalSquare(x, y);
            ship->SetTargetShip(other);
        } else {
            // Separate variables fix the order of the draws, x before y. For a troop ship at (8,
            // 6), draws of 1 and 0 give the goal (6, 5).
            const int32_t dx = DrawAIBelow(2) + 1;
            const int32_t dy = DrawAIBelow(2) + 1;
            ship->SetGoalSquare(x - dx, y - dy);
        }
        return 1;
    }
    ship->SetAIMission(kEscort);
    return 0;
}

// Tries three kinds of site in turn: the nearest free resource, an own starbase to upgrade, then
// squares drawn at random. Returns 1 once a goal square is accepted.
int32_t AIP1::FindStarbaseSite(classStarship* ship) {
    classGalaxy* galaxy = QueryGalaxy();
    const OVTileMap* map = GameMap();
    if (!ship || !galaxy || !map)
        return 0;
    const int32_t sectors = galaxy->QuerySectorsPerSide();
    const int32_t squares = sectors * kSquaresPerSector;
    if (squares <= 0)
        return 0;
    // A ship under way reconsiders on one draw in 18, and passes on from resources to the other
    // sites on a further one in 70. A ship without a destination takes neither draw.
    if (ship->HasDestination() && DrawAIBelow(18) != 2)
        return 0;
    if (QueryShipPlan(kShipPlanFreeResources) != 0 && DrawAIBelow(100) > 3) {
        classResource* nearest = nullptr;
        int32_t nearestDistance = 0;
        for (int32_t slot = 0; slot < galaxy->QueryResourceCount(); ++slot) {
            classResource* resource = galaxy->QueryResource(slot);
            if (!resource || resource->QueryOwner() >= 0 || !resource->IsActive())
                continue;
            const int32_t distance = ship->QueryTileDistance(resource, 0);
            if (nearest && distance >= nearestDistance)
                continue;
            if (!ship->IsWithinRange(resource->QueryX(), resource->QueryY(), 0))
                continue;
            nearest = resource;
            nearestDistance = distance;
        }
        // Under 36 squares the resource is taken outright; farther off the chance falls with
        // distance. On a side of 48 squares the limit is 16, so at distance 47 a draw of 0 to 47
        // succeeds 16 times in 48.
        if (nearest && (nearestDistance < 36 || DrawAIBelow(int64_t(nearestDistance) + 1) < squares / 3)) {
            ship->SetStarbaseRole(4);
            ship->SetGoalSquare(nearest->QueryTileX(), nearest->QueryTileY());
            ship->SetAITarget(nearest);
            return 1;
        }
    }
    if (ship->HasDestination() && DrawAIBelow(70) != 2)
        return 0;
    if (DrawAIBelow(12) >= 2) {
        if (const classStarship* starbase = PickStarbaseToUpgrade()) {
            ship->SetStarbaseRole(starbase->QueryStarbaseRole());
            ship->SetGoalSquare(starbase->QueryTileX(), starbase->QueryTileY());
            return 1;
        }
    }
    if (ship->QueryStarbaseRole() == -1)
        ship->ChooseAIRole();
    // Goals drawn near the edge may lie past it: they are kept on the last square.
    auto onMap = [squares](int32_t square) { return std::clamp(square, 0, squares - 1); };
    int32_t tries = 0;
    for (int32_t draws = 0; tries < kSiteTries && draws < kSiteDraws; ++draws) {
        const int32_t gx = DrawAIBelow(squares) + DrawAIBelow(kSquaresPerSector);
        const int32_t gy = DrawAIBelow(squares) + DrawAIBelow(kSquaresPerSector);
        ship->SetGoalSquare(onMap(gx), onMap(gy));
        if (IsTileOccupied(map, ship->QueryGoalX(), ship->QueryGoalY()))
            continue;
        const int32_t sx = ship->QueryGoalX() / kSquaresPerSector, sy = ship->QueryGoalY() / kSquaresPerSector;
        if (HasObjectInSector(sx, sy) || IsTradeRouteInSector(sx, sy))
            return 1;
        ++tries;
        // With 4 sectors a side, the first 8 free squares cost one try each. From the ninth on a
        // failure costs two, so the search ends after 55 free squares, not 101.
        if (tries <= 2 * sectors)
            continue;
        ship->SetGoalSquare(DrawAIBelow(squares), DrawAIBelow(squares));
        const classCivilization* other = galaxy->FindCivilization(DrawAIBelow(6));
        if (other && !other->QueryEliminated() && other->QueryRelation(QueryIndex()) != kRelationWar) {
            const classPlanet* planet = other->PickRandomPlanet();
            const classStar* star = planet ? galaxy->QueryStar(planet->QueryStarIndex()) : nullptr;
            if (star &&
                galaxy->QueryRangeDistance(QueryIndex(), star->QuerySectorX(), star->QuerySectorY()) < sectors / 4)
                return 1;
        }
        ++tries;
    }
    return 0;
}

// Keeps the course, returning 0, while the target star is unowned, or is the empire's own and the
// target planet is still free. 0 also means that no planet was found, and a ship not in orbit is
// then sent back to a colony.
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
    if (!TakeNearestPlanet(ship, anyPlanet, false, true)) {
        if (!ship->IsInOrbit())
            ship->ReturnToNearestColony();
        return 0;
    }
    return 1;
}

// Distance is measured to the star, so planets of one star tie and the lowest slot that passes
// wins. The claim set at the end keeps this empire's next settler off the planet, unless
// claimedToo is set. The ship's orders stay untouched when nothing is found.
int32_t AIP1::TakeNearestPlanet(classStarship* ship, bool claimedToo, bool ownTerritoryOnly, bool cancel) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !ship)
        return 0;
    const int32_t self = QueryIndex();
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
        if (!claimedToo && planet->QueryClaim(self) != 0)
            continue;
        const int32_t distance = ship->QueryPixelDistance(star);
        // Compared before the range tests, so that these run just for planets that would be an
        // improvement.
        if (best && distance >= bestDistance)
            continue;
        if (ownTerritoryOnly && galaxy->QueryRangeDistance(self, star->QuerySectorX(), star->QuerySectorY()) != 0)
            continue;
        if (!ship->IsWithinRange(star->QueryX(), star->QueryY(), 0))
            continue;
        best = planet;
        bestStar = star;
        bestDistance = distance;
    }
    if (!best)
        return 0;
    if (cancel)
        ship->CancelDestination();
    ship->SetTargetStar(bestStar);
    ship->SetTargetShip(nullptr);
    ship->SetTargetPlanet(best);
    best->SetClaim(self, 1);
    return 1;
}

// Multiplies a draw of 0 to 99 for each advantage. A mining starbase with 25 open modules that
// draws 30 weighs at least 30 x 4 x 2 x 2 = 480, above the 99 a plain one can reach, but a draw of
// 0 stays 0 whatever the advantages.
classStarship* AIP1::PickStarbaseToUpgrade() {
    const OVTileMap* map = GameMap();
    const int32_t self = QueryIndex();
    classStarship* best = nullptr;
    int32_t bestWeight = 0;
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        const classStarbase* starbase = ship->QueryStarbase();
        if (ship->QueryOwner() != self || !starbase || ship->IsDestroyed())
            continue;
        int32_t weight = DrawAIBelow(100);
        const int32_t sx = ship->QueryTileX() / kSquaresPerSector, sy = ship->QueryTileY() / kSquaresPerSector;
        if (HasObjectInSector(sx, sy))
            weight *= 2;
        if (IsTradeRouteInSector(sx, sy))
            weight *= 2;
        if (starbase->QueryMiningLevel() > 0)
            weight *= 4;
        const int32_t open = starbase->CountAvailableModules();
        if (open > 20)
            weight *= 2;
        if (open > 10)
            weight *= 2;
        if (!best || weight > bestWeight) {
            best = ship;
            bestWeight = weight;
        }
    }
    return best;
}

// Sums the attack of the empire's ships already aimed at the target. Against attack 5 and defence
// 2 the limit is 3 x 5 + 3 x 2 = 21: four ships of attack 5 make 20 and leave it open, a fifth
// covers it.
bool AIP1::IsTargetCovered(const classStarship* target) const {
    const OVTileMap* map = GameMap();
    if (!target || !map)
        return false;
    int64_t attack = 0;
    for (const classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext())
        if (ship->QueryOwner() == QueryIndex() && !ship->IsDestroyed() && ship->QueryTargetShip() == target)
            attack += ship->QueryAttack();
    return attack > 3 * int64_t(target->QueryAttack()) + 3 * int64_t(target->QueryDefense());
}

// More than a query: it can start a war, and it reserves the ship it returns by raising the
// pursuer count. Setting the target is left to the caller.
classStarship* AIP1::FindTroopShipToIntercept(classStarship* ship) {
    if (!ship || ship->QueryAttack() < 2)
        return nullptr;
    if (const classStar* star = ship->QueryOrbitStar(); star && star->QueryNumFreeOrbitSlots() >= 14)
        return nullptr;
    const int32_t self = QueryIndex();
    classGalaxy* galaxy = QueryGalaxy();
    for (classStarship* other : SectorShips(ship)) {
        const int32_t owner = other->QueryOwner();
        if (owner == self || owner < 0 || QueryRelation(owner) >= 7 || other->IsInOrbit())
            continue;
        if (!other->IsActive() || !IsTroopShip(other) || other->QueryPursuers(self) != 0 ||
            ship->QueryTileDistance(other, 0) > ship->QueryMovesLeft())
            continue;
        const int32_t relation = QueryRelation(owner);
        if (relation == kRelationWar) {
            other->AddPursuer(self);
            return other;
        }
        // Better relations make war less likely: at 5 the first draw has 26 values, of which 4
        // pass, and the second passes one time in five, about 3 in 100 together. The second draw
        // is taken only if the first passes.
        if (DrawAIBelow(int64_t(relation) * relation + 1) < 4 && DrawAIBelow(5) == 1) {
            classCivilization* them = galaxy ? galaxy->FindCivilization(owner) : nullptr;
            if (them)
                diplomacy::DeclareWar(*this, *them, "to stop a troop ship");
            else
                DeclareWar(owner);
            // Each empire keeps its own relation, so the other side must enter the war as well.
            if (them)
                them->DeclareWar(self);
            other->AddPursuer(self);
            return other;
        }
    }
    return nullptr;
}

// Allows one hunter to a troop ship, where FindShipToEscort allows five. The count is raised
// before returning, so the next ship asked passes this one over; the caller has to set the target.
classStarship* AIP1::FindTroopShipToJoin(classStarship* ship) {
    if (!ship || ship->QueryAttack() <= 1)
        return nullptr;
    const int32_t self = QueryIndex();
    for (classStarship* other : SectorShips(ship)) {
        if (other == ship || other->QueryOwner() != self || other->IsInOrbit() || !other->IsActive() ||
            !IsTroopShip(other) || other->QueryPursuers(self) != 0)
            continue;
        other->AddPursuer(self);
        return other;
    }
    return nullptr;
}
