// What a ship does at the star on the square it is entering: stop outside, orbit an own star,
// colonise, open or run a trade route, unload or land troops, invade, fight the defenders, or, as
// a terror star, destroy the star.
#include <cmath>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/trade_route.h"
#include "game/map/arrival_hooks.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/ov_tile_map.h"
#include "game/map/parked_colony_ships.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

constexpr int32_t kPlayer = 0;
// A terror star's modules must add up to exactly this.
constexpr int32_t kTerrorStarAbility = 100;
// Positions are floats, so equality is tested with this tolerance on each axis.
constexpr float kSamePosition = 0.0001f;
constexpr const char* kUnitedPlanetsPicture = "gfx/UnitedPlanets_small.pcx";
constexpr const char* kConqueredPicture = "gfx/conquered.pcx";

// Falls back to an empty name, so the message formatter still gets a string when there is no
// galaxy or no such civilization.
const char* CivName(int32_t civilization) {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* civ = galaxy ? galaxy->FindCivilization(civilization) : nullptr;
    return civ ? civ->QueryName() : "";
}

bool SamePosition(const OVObject* a, const OVObject* b) {
    return std::fabs(a->QueryX() - b->QueryX()) < kSamePosition &&
           std::fabs(a->QueryY() - b->QueryY()) < kSamePosition && std::fabs(a->QueryZ() - b->QueryZ()) < kSamePosition;
}

// A hook may be unset, in which case the event simply has no effect and the caller carries on.
template <typename Hook> void Call(Hook hook, classStarship* ship, classStar* star) {
    if (hook)
        hook(ship, star);
}

} // namespace

// A fleet moves under one order, so a member gives up the destination through the map for the
// whole fleet. A lone ship, with fleet_ at -1, or one without a map clears only its own.
void classStarship::ReleaseDestination() {
    OVTileMap* map = QueryOwnerMap();
    if (map && fleet_ != -1)
        map->CancelFleetDestination(fleet_);
    else
        CancelDestination();
}

// Compares whole tiles, not exact positions: a marker anywhere on the object's tile counts. A null
// object or a marker off the map gives 0.
int classStarship::IsMarkerOn(const OVObject* object) const {
    return object && IsMarkerOnMap() && QueryMarkerX() == object->QueryTileX() && QueryMarkerY() == object->QueryTileY()
               ? 1
               : 0;
}

// Returns 1 exactly on the paths that call Block, and 0 when the star does not stop the ship.
// Planning only answers whether the way is free, apart from moving a ship off the star's own
// position; the actions follow for the start of a step or a quick move. The order of the ship
// kinds matters: a ship with several abilities acts on the first one matched.
int classStarship::ArriveAtStar(classStar* star) {
    if (!star)
        return 0;
    const int32_t starOwner = star->QueryOwner();
    classCivilization* own = QueryOwnerCivilization();
    const bool ownStar = starOwner == owner_;
    const bool unowned = starOwner == -1;
    // This is the ship owner's own view of the relation. An unowned star is at war with nobody.
    const bool atWar = !unowned && own && own->QueryRelation(starOwner) == kRelationWar;
    // Chebyshev distance 1 covers the star's tile and its eight neighbours, diagonals included.
    const bool near = QueryTileDistance(star, kChebyshev) <= 1;

    switch (probeMode_) {
    case kProbeTeleport:
        Block();
        return 1;
    case kProbeAnimationEnd:
        return 0;
    case kProbePlanning: {
        if (IsStarbase() || (IsTradeShip() && targetStar_ != star)) {
            Block();
            return 1;
        }
        if (IsTradeShip())
            return 0;
        // A ship standing exactly on the star without being in orbit is first put into orbit. If
        // it has somewhere to go, or the star is not its own, it leaves again at once, which is
        // how it gets onto a neighbouring square.
        if (SamePosition(this, star) && !IsInOrbit()) {
            star->EnterOrbit(this);
            if (HasDestination() || !ownStar)
                star->LeaveOrbit(this);
            return 0;
        }
        // The way stays open when the star is the target, when the target ship orbits it, or when
        // a targeted trade ship is less than 64 pixels away, since stopping here would keep the
        // ship from reaching its target.
        const bool passes = targetStar_ == star || (targetShip_ && targetShip_->QueryOrbitStar() == star) ||
                            (targetShip_ && targetShip_->IsTradeShip() && targetShip_->QueryPixelDistance(star) < 64);
        if (passes)
            return 0;
        Block();
        return 1;
    }
    default:
        break;
    }

    // Entering, at the start of a step or in a quick move: a star is never crossed on the way to
    // somewhere else.
    if (HasDestination() && IsMarkerOnMap() && !IsMarkerOn(star)) {
        Block();
        return 1;
    }
    if (IsStarbase()) {
        Block();
        if (!near)
            return 1;
        // The sum must match exactly: 99 or 101 does nothing. The player is asked first when not
        // at war; other owners destroy the star without a question.
        if (QueryStarbaseAbilitySum("TerrorStar") == kTerrorStarAbility && !ownStar) {
            if (atWar || owner_ != kPlayer)
                star->Destroy(owner_);
            else
                Call(QueryArrivalHooks().askWarTerrorStar, this, star);
        }
        // The order ends whether the star was destroyed, the question was put or nothing happened.
        // The star is not used after Destroy on this path.
        CancelDestination();
        return 1;
    }
    if (IsTradeShip()) {
        Block();
        // A trade ship may have no route, for example with tradeRoute_ at -1; it then stops and
        // drops its destination once it is beside the star.
        classTradeRoute* route = own ? own->QueryTradeRoute(tradeRoute_) : nullptr;
        if (!route) {
            if (near)
                CancelDestination();
            return 1;
        }
        const bool end = star == route->QueryHomeStar() || star == route->QueryPartnerStar();
        if (end && near) {
            // An end of the route that now belongs to the ship's owner but is not the home star is
            // no longer a place to trade with, so the destination is dropped. Otherwise only the
            // targeted end counts as an arrival.
            if (ownStar && star != route->QueryHomeStar())
                CancelDestination();
            else if (targetStar_ == star)
                own->RouteArrival(tradeRoute_, star);
        } else if (!end && targetStar_ == star) {
            CancelDestination();
        }
        return 1;
    }
    if (!near)
        return 0;
    Block();
    // With -1 in the first planet slot the star offers nothing to settle, trade with or invade.
    // The ship stops, and the order is released only if the marker was on this star.
    if (star->QueryPlanetSlot(0) == -1) {
        if (IsMarkerOn(star))
            ReleaseDestination();
        return 1;
    }
    if (HasAbility(kShipColonize)) {
        if (unowned || ownStar) {
            ColonizeAtStar(star);
            if (owner_ == kPlayer)
                star->RevealArea(0);
            ClearPath(1);
        } else {
            CancelDestination();
        }
    } else if (HasAbility(kShipTrade)) {
        if (ownStar) {
            star->EnterOrbit(this);
            classTradeRoute* route = own ? own->QueryTradeRoute(tradeRoute_) : nullptr;
            // A freighter back at an own star whose route has no partner yet gives the route up.
            // Resetting the index to -1 lets OpenTradeRoute assign a new one later.
            if (route && route->QueryFreighter() == this && !route->QueryPartnerStar()) {
                route->Clear();
                tradeRoute_ = -1;
            }
        } else if (!unowned && own) {
            TradeAtStar(star, own);
        }
        CancelDestination();
    } else if (HasAbility(kShipTroops)) {
        if (ownStar) {
            star->EnterOrbit(this);
        } else if (!unowned && !star->HasDefenders()) {
            // Troops do not land while defenders are present; the ship just stops and loses its
            // destination.
            if (atWar || owner_ != kPlayer)
                InvadeStar(star);
            else
                Call(QueryArrivalHooks().askWarInvade, this, star);
        }
        CancelDestination();
    } else if (QueryAttack() > 0) {
        if (ownStar) {
            star->EnterOrbit(this);
        } else if (!unowned && star->HasDefenders()) {
            classGalaxy* galaxy = QueryGalaxy();
            const classCivilization* defender = galaxy ? galaxy->FindCivilization(starOwner) : nullptr;
            // Here the defender's view of the relation decides, not the atWar value above. Ships
            // of other owners go straight to the meeting, without a question.
            if (owner_ != kPlayer || (defender && defender->QueryRelation(owner_) == kRelationWar))
                Call(QueryArrivalHooks().meetStar, this, star);
            else
                Call(QueryArrivalHooks().askWarStar, this, star);
        }
        if (path_)
            CancelDestination();
    } else {
        if (IsMarkerOn(star))
            CancelDestination();
        if (ownStar)
            star->EnterOrbit(this);
    }
    return 1;
}

// ---- colonising

void classStarship::ColonizeTargetStar() {
    // ColonizeAtStar makes sure targetStar_ is set when it parks a ship, so a parked ship can be
    // taken up again from here.
    if (HasAbility(kShipColonize) && targetStar_)
        ColonizeAtStar(targetStar_);
}

// The ship is made inactive before anything else, so it stays so whether it settles, waits or
// asks. For owners other than the player the colony is founded at once on targetPlanet_, and
// without a target planet nothing more happens.
void classStarship::ColonizeAtStar(classStar* star) {
    if (!star)
        return;
    SetActive(0);
    classGalaxy* galaxy = QueryGalaxy();
    if (owner_ != kPlayer) {
        if (targetPlanet_ && galaxy)
            FoundColonyFromShip(*galaxy, targetPlanet_, this);
        return;
    }
    const ShipMoveHooks& move = QueryShipMoveHooks();
    if (move.isModalOpen && move.isModalOpen()) {
        // The player is busy: the ship waits for its turn to choose a planet.
        if (!targetStar_)
            targetStar_ = star;
        // The ship is parked by serial number, not by pointer.
        ParkColonyShip(serial_);
        return;
    }
    // A star without a colony gets its name before the planet is chosen.
    if (!star->HasColony())
        Call(QueryArrivalHooks().askStarName, this, star);
    ChooseColonyPlanet(star);
}

void classStarship::ChooseColonyPlanet(classStar* star) {
    SetActive(0);
    if (owner_ == kPlayer) {
        DebugTrace("Colony ship has arrived at destination.\n");
        Call(QueryArrivalHooks().choosePlanet, this, star);
        return;
    }
    if (classGalaxy* galaxy = QueryGalaxy(); galaxy && targetPlanet_)
        FoundColonyFromShip(*galaxy, targetPlanet_, this);
}

// ---- trade

void classStarship::TradeAtStar(classStar* star, classCivilization* own) {
    if (!star || !own)
        return;
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t starOwner = star->QueryOwner();
    const classCivilization* partner = galaxy ? galaxy->FindCivilization(starOwner) : nullptr;
    // Both civilizations must be members. An unowned star has no partner civilization and ends
    // here too.
    if (!own->QueryUPMember() || !partner || !partner->QueryUPMember()) {
        if (owner_ == kPlayer)
            ShowMessageAt(star, kUnitedPlanetsPicture, QueryGameText("UPLaws", "NoTrade"));
        // A lone ship of a member civilization drops only its own order, and a computer owner
        // gives it another one immediately. Fleets, and ships of non-members, release the
        // destination instead.
        if (own->QueryUPMember() && fleet_ == -1) {
            CancelDestination();
            if (owner_ != kPlayer)
                RunAIOrder(6);
        } else {
            ReleaseDestination();
        }
        return;
    }
    if (own->QueryRelation(starOwner) == kRelationWar) {
        if (owner_ == kPlayer)
            ShowMessageAt(star, kConqueredPicture,
                          FormatText(QueryGameText("Trade", "EnemyStarDest"),
                                     {star->QueryName(), CivName(starOwner), own->QueryName()}));
        ReleaseDestination();
        return;
    }
    // The leader must succeed first; the other traders then follow until one fails. If two routes
    // are free, the leader and one mate get them and the next mate ends the loop. Stopping there
    // also keeps the limit message from showing once per remaining ship.
    if (OpenTradeRoute(star) && fleet_ != -1) {
        if (OVTileMap* map = QueryOwnerMap()) {
            std::vector<classStarship*> traders;
            map->QueryFleetMembers(fleet_, &traders, kShipTrade, this);
            for (classStarship* trader : traders)
                if (!trader->OpenTradeRoute(star))
                    break;
        }
    }
    ReleaseDestination();
}

int classStarship::OpenTradeRoute(classStar* star) {
    classCivilization* own = QueryOwnerCivilization();
    if (!own || !star)
        return 0;
    // A ship that already has a route keeps it; only -1 asks for a new one.
    if (tradeRoute_ == -1)
        tradeRoute_ = own->AssignTradeRoute(this, star);
    if (own->QueryTradeRoute(tradeRoute_)) {
        // On autopilot towards another star, the ship keeps its route but makes no arrival here,
        // and the caller sees 0.
        if (targetStar_ != star && autoPilot_)
            return 0;
        own->RouteArrival(tradeRoute_, star);
        return 1;
    }
    // The index led to no route, so it is cleared to let a later call try again. The message
    // appears only if the limit is really reached, not for other failures.
    tradeRoute_ = -1;
    if (owner_ == kPlayer && own->CountTradeRoutes() >= own->QueryMaxTradeRoutes())
        ShowMessageAt(star, kConqueredPicture,
                      FormatText(QueryGameText("Trade", "TradeRouteLimit"),
                                 {star->QueryName(), CivName(star->QueryOwner()), own->QueryName()}));
    return 0;
}

// ---- invasion

void classStarship::InvadeStar(classStar* star) {
    if (!star)
        return;
    const int32_t starOwner = star->QueryOwner();
    // War is declared before either hook runs, so the invasion is already fought between enemies.
    // An existing war is not declared twice.
    if (classCivilization* own = QueryOwnerCivilization(); own && own->QueryRelation(starOwner) != kRelationWar)
        own->DeclareWar(starOwner);
    // Two computer sides are resolved without a screen; if the player is on either side, the
    // interactive invasion begins.
    if (starOwner != kPlayer && owner_ != kPlayer)
        Call(QueryArrivalHooks().autoResolveInvasion, this, star);
    else
        Call(QueryArrivalHooks().beginInvasion, this, star);
    star->RevealArea(0);
}
