// The computer players' ship modes: each picks a target (a weak enemy star, a planet to settle, a
// ship to attack, an anomaly, a friendly star to visit, a starbase site, a star to retreat to, a
// sector to sweep) and sets the ship's goal. Random searches are bounded and fall back to a
// plain scan.
#include <algorithm>
#include <cstdlib>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/anomaly.h"
#include "game/map/galaxy_queries.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

// Plots the square unless the ship stands on it.
void PlotSquare(classStarship* ship, int32_t x, int32_t y) {
    if (x != ship->QueryTileX() || y != ship->QueryTileY())
        ship->PlotPathTo(x, y);
}

// The larger of the column and row gaps, so a diagonal step counts the same as a straight one:
// gaps of 3 and 5 give 5, not 8.
int32_t SquareDistance(const OVObject* a, const OVObject* b) {
    return std::max(std::abs(a->QueryTileX() - b->QueryTileX()), std::abs(a->QueryTileY() - b->QueryTileY()));
}

} // namespace

// Through the star, so its orbit slot is freed and its defence recomputed; a ship that only
// forgot the star would stay in the slot and be left there when it is purged.
void classStarship::LeaveOrbit() {
    // Kept in a local because the star has to be asked about its slots before anything resets
    // orbitStar_.
    classStar* star = orbitStar_;
    bool held = false;
    for (int32_t slot = 0; star && slot < classStar::kOrbitSlots && !held; ++slot)
        held = star->QueryOrbitingShip(slot) == this;
    // Only a star that really lists this ship in a slot is told to release it. In the other case,
    // including no star at all, just the ship's own link is reset.
    if (held)
        star->LeaveOrbit(this);
    else
        SetOrbitStar(nullptr, 0);
}

// One pass over the galaxy's star slots, some of which may be empty. With attack set it looks for
// enemy stars, otherwise for the ship's own side's stars, and withinRange has an effect only when
// attacking. Returns null when nothing qualifies.
classStar* classStarship::FindNearestStar(bool attack, bool withinRange) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return nullptr;
    classStar* best = nullptr;
    int32_t bestDistance = 0;
    for (int32_t slot = 0; slot < galaxy->QueryStarCount(); ++slot) {
        classStar* star = galaxy->QueryStar(slot);
        if (!star)
            continue;
        const int32_t starOwner = star->QueryOwner();
        if (attack) {
            // The mark is the count of ships already sent to this star by this owner. Mode 1
            // raises it on each choice, so at kMaxPursuers the star drops out and later ships
            // spread to other targets.
            if (starOwner < 0 || starOwner == owner_ || !AtWar(owner_, starOwner) ||
                classGalaxy::QueryMapLinks().StarHasDefenders(star) ||
                star->QueryCivilizationMark(owner_) >= kMaxPursuers)
                continue;
            if (withinRange && !IsWithinRange(star->QueryX(), star->QueryY(), 1))
                continue;
        } else if (starOwner != owner_) {
            continue;
        }
        const int32_t d = QueryPixelDistance(star);
        // The strict comparison means that of two equally distant stars the one in the lower slot
        // wins.
        if (!best || d < bestDistance) {
            best = star;
            bestDistance = d;
        }
    }
    return best;
}

// Modes 1 to 3 and 5 to 9 each pick a target or use one already set, then plot a path to its
// square. The meaning of the result depends on the mode: 1 and 3 return 0 when they find no
// target, whereas 6 returns 0 once it has set a visit. A caller has to read it per mode.
int classStarship::RunAIOrder(int32_t mode) {
    classGalaxy* galaxy = QueryGalaxy();
    switch (mode) {
    case 1: {
        classStar* star = FindNearestStar(true, true);
        if (!star)
            return 0;
        targetStar_ = star;
        targetShip_ = nullptr;
        targetPlanet_ = star->QueryPlanet(0);
        // Counts this ship against the star; FindNearestStar reads the same mark to limit how many
        // go there.
        star->SetCivilizationMark(owner_, star->QueryCivilizationMark(owner_) + 1);
        if (star->QueryOwner() == owner_) {
            CancelDestination();
            return 0;
        }
        LeaveOrbit();
        if (hitPoints_ < 0)
            return 1;
        ClearPath(1);
        PlotSquare(this, star->QueryTileX(), star->QueryTileY());
        return 1;
    }
    case 2: {
        // This mode doesn't search: the planet and its star must have been set beforehand. Without
        // both, the colony ship demand hook is called if one is installed, and no order is given.
        if (!targetPlanet_ || !targetStar_) {
            if (auto hook = QueryShipMoveHooks().clearColonyShipDemand)
                hook(owner_);
            return 0;
        }
        const int32_t starOwner = targetStar_->QueryOwner();
        // An unowned star (negative owner) or one of our own is still good; one that another side
        // has taken ends the trip.
        if ((starOwner >= 0 && starOwner != owner_)) {
            CancelDestination();
            return 0;
        }
        if (IsWithinRange(targetStar_->QueryX(), targetStar_->QueryY(), 0)) {
            ClearPath(1);
            // A ship already on the star's square keeps its orbit and only has its path cleared.
            if (targetStar_->QueryTileX() != QueryTileX() || targetStar_->QueryTileY() != QueryTileY()) {
                LeaveOrbit();
                PlotSquare(this, targetStar_->QueryTileX(), targetStar_->QueryTileY());
            }
        } else if (destinationMarker_) {
            // With the star out of range no path is plotted; the marker is moved to -1, -1 with
            // its depth kept, and the order still returns 1.
            destinationMarker_->SetPosition(-1.0f, -1.0f, destinationMarker_->QueryZ());
        }
        return 1;
    }
    case 3: {
        // A target that is still there is kept without going through ChooseTargetShip, so this
        // ship isn't added to its pursuers a second time.
        classStarship* target = targetShip_ && !targetShip_->IsDestroyed() ? targetShip_ : ChooseTargetShip();
        if (!target)
            return 0;
        LeaveOrbit();
        ClearPath(1);
        targetShip_ = target;
        // The goal is the target's square at this moment; if the target moves on, the goal stays
        // behind until the order is run again.
        goalX_ = target->QueryTileX();
        goalY_ = target->QueryTileY();
        PlotSquare(this, goalX_, goalY_);
        if (owner_ == 0)
            autoPilot_ = 1;
        return 1;
    }
    case 4:
        return 1;
    case 5:
    case 8: {
        OVObject* anomaly = nullptr;
        // Mode 5 surveys any anomaly on the map and cancels the destination if it already has one
        // or finds none. Mode 8 takes only the nearest one in range and leaves the ship as it is
        // when there is none.
        if (mode == 5) {
            if (targetAnomaly_) {
                CancelDestination();
                return 1;
            }
            anomaly = ChooseAnomalyToSurvey();
            if (!anomaly) {
                CancelDestination();
                return 1;
            }
        } else if (!(anomaly = FindNearestReachableAnomaly())) {
            return 1;
        }
        LeaveOrbit();
        ClearPath(1);
        if (mode == 8 && owner_ == 0)
            autoPilot_ = 1;
        // The cast relies on both searches walking the map's anomaly list, so that list may hold
        // nothing but classAnomaly objects.
        targetAnomaly_ = static_cast<classAnomaly*>(anomaly);
        PlotSquare(this, anomaly->QueryTileX(), anomaly->QueryTileY());
        return 1;
    }
    case 6: {
        if (!galaxy)
            return 1;
        for (int32_t slot = 0; slot < galaxy->QueryStarCount(); ++slot) {
            classStar* star = galaxy->QueryStar(slot);
            // Each star gets a 1 in 50 roll before its owner is looked at, so with 100 stars about
            // two get through to the tests below. Often none fits, and the ship then keeps its
            // orbit and path.
            if (!star || Random() % 50 != 2)
                continue;
            const int32_t starOwner = star->QueryOwner();
            const classCivilization* other = galaxy->FindCivilization(starOwner);
            if (starOwner < 0 || starOwner == owner_ || AtWar(owner_, starOwner) || !other || !other->QueryUPMember())
                continue;
            LeaveOrbit();
            targetStar_ = star;
            targetShip_ = nullptr;
            ClearPath(1);
            PlotSquare(this, star->QueryTileX(), star->QueryTileY());
            return 0;
        }
        return 1;
    }
    case 7: {
        if (HasDestination() || IsStarbase()) {
            LeaveOrbit();
            return 1;
        }
        // AIBuildOrUpgradeStarbase runs mode 7 again when the ship is off its goal. Calling it
        // only when the ship stands on the goal keeps the two from calling each other endlessly.
        if (goalX_ == QueryTileX() && goalY_ == QueryTileY()) {
            AIBuildOrUpgradeStarbase(nullptr);
            return 1;
        }
        int32_t x = 0, y = 0;
        ChooseConstructorGoal(&x, &y);
        // Column 0 stands for "no goal found", so with x at 0 the ship keeps its place and its old
        // goal.
        if (x != 0) {
            LeaveOrbit();
            PlotSquare(this, x, y);
            goalX_ = x;
            goalY_ = y;
        }
        return 1;
    }
    case 9: {
        classStar* star = FindNearestStar(false, false);
        if (!star)
            return 1;
        ClearPath(1);
        targetStar_ = star;
        targetShip_ = nullptr;
        targetPlanet_ = star->QueryPlanet(0);
        PlotSquare(this, star->QueryTileX(), star->QueryTileY());
        if (owner_ == 0)
            autoPilot_ = 1;
        return 1;
    }
    case 10:
        NextSweepLeg();
        return 1;
    default:
        return 1;
    }
}

// Each role rolls from 0 up to its weight and the highest roll wins, so a heavier weight wins more
// often without shutting out the others. Rolls of 3, 5 and 4 give role 2. Role 3 must beat both
// others outright, and a full tie gives role 1.
void classStarship::ChooseAIRole() {
    const int32_t w1 = QueryStarbaseWeight(owner_, 1), w2 = QueryStarbaseWeight(owner_, 2),
                  w3 = QueryStarbaseWeight(owner_, 3);
    // The added 1 lets a weight of 0 roll 0 instead of dividing by zero; a weight of -1 would
    // still do so.
    const int32_t a = Random() % (w1 + 1), b = Random() % (w2 + 1), c = Random() % (w3 + 1);
    starbaseRole_ = std::max(a, b) < c ? 3 : (a < b ? 2 : 1);
}

classStarship* classStarship::ChooseTargetShip() {
    classGalaxy* galaxy = QueryGalaxy();
    // A living enemy target with room for more pursuers is kept at once, without the fog, law and
    // range tests that new candidates go through. Each such call adds a pursuer again.
    if (targetShip_ && targetShip_->hitPoints_ > 0 && AtWar(owner_, targetShip_->owner_) &&
        targetShip_->QueryPursuers(owner_) < kMaxPursuers) {
        targetShip_->AddPursuer(owner_);
        return targetShip_;
    }
    OVTileMap* map = QueryOwnerMap();
    if (!map)
        return nullptr;
    // While in force, these two laws take trade ships and starbases off the list of targets.
    // Without a galaxy neither applies.
    const UPResolution* tradeLaw = galaxy ? galaxy->QueryLaw(7) : nullptr;
    const UPResolution* starbaseLaw = galaxy ? galaxy->QueryLaw(27) : nullptr;
    classStarship* best = nullptr;
    int32_t bestDistance = 0;
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (owner_ == 0 && ship->IsHiddenByFog(FogOfWar().QueryFogMap(), 0))
            continue;
        if (tradeLaw && tradeLaw->inForce && (ship->HasAbility(kShipTrade) || ship->IsTradeShip()))
            continue;
        if (starbaseLaw && starbaseLaw->inForce && ship->IsStarbase())
            continue;
        if (ship->owner_ == owner_ || ship->destroyed_ || ship->hitPoints_ <= 0 || !AtWar(owner_, ship->owner_))
            continue;
        const int32_t d = QueryPixelDistance(ship);
        // A ship with its full number of pursuers is still accepted when close: at a distance of
        // 300 it stays a candidate, at 320 it is passed over.
        if (ship->QueryPursuers(owner_) >= kMaxPursuers && d >= 320)
            continue;
        if (!IsWithinRange(ship->QueryX(), ship->QueryY(), 0))
            continue;
        if (!best || d < bestDistance) {
            best = ship;
            bestDistance = d;
        }
    }
    // Only the final choice is counted as pursued, not the candidates that led for a while during
    // the scan.
    if (best)
        best->AddPursuer(owner_);
    return best;
}

OVObject* classStarship::ChooseAnomalyToSurvey() {
    OVTileMap* map = QueryOwnerMap();
    if (!map || !map->QueryFirstAnomaly())
        return nullptr;
    const classCivilization* owner = QueryOwnerCivilization();
    const int32_t intelligence = owner ? owner->QueryIntelligence() : 0;
    // Cleverer civilizations more often take the nearest anomaly, the others a random one. The
    // remainder must exceed 10, so an intelligence of 11 or less always picks at random, while 20
    // succeeds on 11 to 19. Testing for more than 0 first also prevents a division by zero.
    if (intelligence > 0 && Random() % intelligence > 10) {
        OVObject* best = nullptr;
        int32_t bestDistance = 0;
        for (OVObject* a = map->QueryFirstAnomaly(); a; a = a->QueryNext())
            if (!best || SquareDistance(this, a) < bestDistance) {
                best = a;
                bestDistance = SquareDistance(this, a);
            }
        return best;
    }
    int32_t count = 0;
    for (OVObject* a = map->QueryFirstAnomaly(); a; a = a->QueryNext())
        ++count;
    // The list was found non-empty above, so count is at least 1 and the walk can't run off the
    // end: with 4 anomalies a pick of 3 stops on the last.
    int32_t pick = Random() % count;
    OVObject* a = map->QueryFirstAnomaly();
    while (pick-- > 0)
        a = a->QueryNext();
    return a;
}

// Unlike ChooseAnomalyToSurvey, this respects the ship's range and, for owner 0, the fog, so it
// can return null even when the map has anomalies.
OVObject* classStarship::FindNearestReachableAnomaly() {
    OVTileMap* map = QueryOwnerMap();
    if (!map)
        return nullptr;
    OVObject* best = nullptr;
    int32_t bestDistance = 0;
    for (OVObject* a = map->QueryFirstAnomaly(); a; a = a->QueryNext()) {
        if (owner_ == 0 && a->IsHiddenByFog(FogOfWar().QueryFogMap(), 0))
            continue;
        if (!IsWithinRange(a->QueryX(), a->QueryY(), 0))
            continue;
        const int32_t d = SquareDistance(this, a);
        if (!best || d < bestDistance) {
            best = a;
            bestDistance = d;
        }
    }
    return best;
}

// An unowned resource in range comes first, then a random square that suits a rolled role, then a
// free square near the ship. On 0 the coordinates are left unwritten, though the role may already
// have changed.
int classStarship::ChooseStarbaseSite(int32_t* x, int32_t* y) {
    OVTileMap* map = QueryOwnerMap();
    classGalaxy* galaxy = QueryGalaxy();
    if (!map || !galaxy)
        return 0;
    OVObject* best = nullptr;
    int32_t bestDistance = 0;
    for (OVObject* r = map->QueryFirstResource(); r; r = r->QueryNext()) {
        if (r->QueryOwner() >= 0 || !IsWithinRange(r->QueryX(), r->QueryY(), 1))
            continue;
        const int32_t d = SquareDistance(this, r);
        if (!best || d < bestDistance) {
            best = r;
            bestDistance = d;
        }
    }
    if (best) {
        starbaseRole_ = 4;
        *x = best->QueryTileX();
        *y = best->QueryTileY();
        return 1;
    }
    auto weight = [&](int32_t role) { return QueryStarbaseWeight(owner_, role); };
    // The limit is how far from the territory a site may lie: roles 1 and 3 accept only distance
    // 0, role 2 also 1. Ties go to the later role here, unlike in ChooseAIRole, so three rolls of
    // 0 give role 3.
    int32_t role = 1, limit = 1;
    int32_t top = Random() % (weight(1) + 1);
    const int32_t b = Random() % (weight(2) + 1);
    if (b >= top)
        role = 2, limit = 2, top = b;
    const int32_t c = Random() % (weight(3) + 1);
    if (c >= top)
        role = 3, limit = 1;
    starbaseRole_ = role;
    // A sector is 12 squares wide, so 5 sectors a side make 60 squares, and square 59 divided by
    // 12 falls in sector 4.
    const int32_t squares = 12 * galaxy->QuerySectorsPerSide();
    if (squares <= 0)
        return 0;
    // Bounded: a territory where no square can qualify would otherwise never end the search.
    for (int32_t tries = 0; tries < kSiteTries; ++tries) {
        const int32_t sx = Random() % squares, sy = Random() % squares;
        if (IsTileOccupied(map, sx, sy))
            continue;
        const int32_t d = CalcRangeDistance(*galaxy, owner_, sx / 12, sy / 12, nullptr);
        if (d < 0 || d >= limit)
            continue;
        // Role 2 leans towards sectors the owner doesn't hold: a square inside its own sector gets
        // through only on a 1 in 5 roll.
        if (role == 2 && galaxy->FindSectorOwner(sx / 12, sy / 12) == owner_ && Random() % 5 != 1)
            continue;
        *x = sx;
        *y = sy;
        return 1;
    }
    // The fallback: the nearest free square of the ship's own sector.
    int32_t fx = QueryTileX(), fy = QueryTileY();
    if (map->CheckSquareFree(&fx, &fy) && fx != 0) {
        *x = fx;
        *y = fy;
        return 1;
    }
    return 0;
}

void classStarship::ChooseConstructorGoal(int32_t* x, int32_t* y) {
    *x = *y = 0;
    OVTileMap* map = QueryOwnerMap();
    // Seven times in eight the ship first looks for one of its side's starbases that can still
    // take a module. Otherwise, or when there is none, it looks for a new site.
    if (map && Random() % 8 > 0 && QueryOwnerCivilization()) {
        // In the order of the ship list, which a load gives back as it was; a wreck waiting for
        // the purge takes no module.
        for (classStarship* starbase = map->QueryFirstShip(); starbase; starbase = starbase->QueryNext()) {
            if (!starbase->QueryStarbase() || starbase->owner_ != owner_ || starbase->IsDestroyed() ||
                starbase->hitPoints_ <= 0 || ChooseStarbaseModule(starbase) < 0)
                continue;
            *x = starbase->QueryTileX();
            *y = starbase->QueryTileY();
            // The ship takes over the role of the starbase it is heading for, in place of the one
            // it had.
            starbaseRole_ = starbase->starbaseRole_;
            return;
        }
    }
    // The result can be ignored because both coordinates were zeroed at the start, and the caller
    // reads an x of 0 as no goal.
    ChooseStarbaseSite(x, y);
}

// The given starbase, or the ship itself when there is none, must stand on the goal square. A
// starbase elsewhere ends the call, while a ship elsewhere is sent to choose a goal through mode
// 7.
void classStarship::AIBuildOrUpgradeStarbase(classStarship* starbase) {
    if (starbase) {
        if (starbase->QueryTileX() != goalX_ || starbase->QueryTileY() != goalY_)
            return;
    } else if (QueryTileX() != goalX_ || QueryTileY() != goalY_) {
        RunAIOrder(7);
        return;
    }
    OVTileMap* map = QueryOwnerMap();
    const Vector3& at = starbase ? starbase->QueryPosition() : QueryPosition();
    // The square's first active starbase: a wreck, off the map until the purge, is none.
    int32_t first = 1;
    classStarship* found = map ? map->FindStarbaseAt(at, &first, 0) : nullptr;
    // What stands on the square decides: nothing means a new starbase, another side's starbase
    // means giving up the destination, and one of our own is upgraded with this ship.
    if (!found) {
        BuildStarbase(nullptr);
    } else if (found->owner_ != owner_) {
        DebugTrace("AI: Alien starbase at my destination.  Looking for new destination.\n");
        CancelDestination();
    } else {
        DebugTrace("AI: Found one of my starbases here already, so upgrading.\n");
        found->UpgradeStarbase(this);
    }
}
