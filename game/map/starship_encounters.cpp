// What happens when a ship's probes meet something on the square it is about to enter: whether it
// is blocked there, attacks, asks the player about a war, upgrades an own starbase or detonates,
// and which fleet member acts on arrival at a star, an anomaly or a resource. The United Planets
// laws that forbid attacks on trade ships and starbases, or limit starbase modules, hold here.
// Also the look ahead for enemies on this turn's path and the standing orders after a battle.
#include <vector>

#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/arrival_hooks.h"
#include "game/map/battle_options.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_battle_links.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/ship_path.h"
#include "game/map/ship_probe_handlers.h"
#include "game/map/star.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

// The player is owner 0; a ship of another owner goes the computer's way here, without questions
// or messages.
constexpr int32_t kPlayer = 0;
// United Planets law slots: no attacks on trade ships, a module limit, no attacks on starbases.
constexpr int32_t kLawTradeFed = 7, kLawRestrictModules = 16, kLawNoAttackStarbases = 27;
constexpr const char* kLawPicture = "Gfx\\UnitedPlanets_small.pcx";
// The law messages point a little above the ship.
constexpr int32_t kLawMessageRaise = 150;

// A ship without an owner civilization yields 0. The tests use 1 for war and 9 for an alliance, so
// 0 starts no fight and also doesn't count as an ally.
int32_t RelationOf(const classStarship* ship, int32_t other) {
    const classCivilization* owner = ship->QueryOwnerCivilization();
    return owner ? owner->QueryRelation(other) : 0;
}

int IsMember(const classStarship* ship) {
    const classCivilization* owner = ship->QueryOwnerCivilization();
    return owner && owner->QueryUPMember() ? 1 : 0;
}

// Either sign is enough: a starbase record, or a type that counts as a starbase. The law on
// starbases thus covers both.
int HasStarbaseRecord(const classStarship* ship) {
    return ship->QueryStarbase() || ship->IsStarbase() ? 1 : 0;
}

// The blocked bit, for a ship this code acts for from outside it.
void MarkBlocked(classStarship* ship) {
    ship->SetEncounterFlags(ship->QueryEncounterFlags() | classStarship::kEncounterBlocked);
}

int IsBlocked(const classStarship* ship) {
    return (ship->QueryEncounterFlags() & classStarship::kEncounterBlocked) ? 1 : 0;
}

// A fleet number of -1 means no fleet, and then only the ship itself loses its destination.
// Otherwise the map cancels it for the whole fleet, so that the other members don't carry on with
// the refused trip.
void CancelFleetDestinations(classStarship* ship) {
    OVTileMap* map = ship->QueryOwnerMap();
    if (map && ship->QueryFleet() != -1)
        map->CancelFleetDestination(ship->QueryFleet());
    else
        ship->CancelDestination();
}

// A law's message for the player, at the map square of pixel (px, py).
void TellPlayerOfLaw(const classStarship* ship, const std::string& text, float px, float py) {
    if (ship->QueryOwner() != kPlayer)
        return;
    // A square is 64 pixels wide, so pixel 130 is square 2. The sign is tested before the cast
    // because integer division rounds towards zero: -10 / 64 would give 0, a real square, where -1
    // is wanted.
    const int32_t x = px < 0 ? -1 : int32_t(px) / 64, y = py < 0 ? -1 : int32_t(py) / 64;
    PostEventMessage(kLawPicture, text.c_str(), nullptr, x, y, 0, -1);
}

// What an encounter of ship s with ship o knows from the start.
struct EncounterFacts {
    bool atWar, intends, sameOwner, trader, atDestination;
};

// Gathers the facts before the encounter changes anything. CancelDestination clears the target
// ship, so intends and atDestination would come out differently if they were read later.
EncounterFacts FactsOf(const classStarship* s, const classStarship* o) {
    EncounterFacts facts{};
    // An unarmed ship is not at war in this sense, whatever the relation says. In planning mode it
    // is therefore blocked by enemies as it is by strangers.
    facts.atWar = s->QueryAttack() > 0 && RelationOf(s, o->QueryOwner()) == kRelationWar;
    // A ship means to meet its target. A ship the player steers by hand, with the autopilot off
    // and outside an orbit, counts as meaning to meet whatever it runs into.
    facts.intends =
        o == s->QueryTargetShip() || (s->QueryOwner() == kPlayer && !s->QueryAutoPilot() && !s->IsInOrbit());
    facts.sameOwner = s->QueryOwner() == o->QueryOwner();
    facts.trader = o->HasAbility(kShipTrade) || o->IsTradeShip();
    const OVObject* marker = s->QueryDestinationMarker();
    // Distance 0 means the destination marker stands on the very square of the other ship. A
    // marker that is not on the map is ignored.
    facts.atDestination = marker && s->IsMarkerOnMap() && marker->QueryTileDistance(o, OVObject::kChebyshev) == 0;
    return facts;
}

// The fleet member with one of the abilities, or null.
classStarship* MemberWith(const classStarship* ship, uint32_t mask) {
    // The ship itself comes first, so a fleet is searched only when its own ship lacks the
    // ability. The cast drops const because the callers go on to move the member and change its
    // flags.
    if (ship->HasAbility(mask))
        return const_cast<classStarship*>(ship);
    const OVTileMap* map = ship->QueryOwnerMap();
    return map && ship->QueryFleet() != -1 ? map->FindFleetMember(ship->QueryFleet(), mask) : nullptr;
}

// Null for a ship without a fleet, which makes the callers fall back on the ship itself.
classStarship* Champion(const classStarship* ship) {
    const OVTileMap* map = ship->QueryOwnerMap();
    return map && ship->QueryFleet() != -1 ? map->QueryFleetChampion(ship->QueryFleet(), 1) : nullptr;
}

// The member acts in s's place: it takes s's probe mode and position.
void StandIn(classStarship* member, const classStarship* s) {
    if (member == s)
        return;
    member->SetProbeMode(s->QueryProbeMode());
    // A blocked bit left from an earlier probe would be read by AfterStandIn as the result of this
    // encounter, so it is cleared first.
    member->SetEncounterFlags(member->QueryEncounterFlags() & ~classStarship::kEncounterBlocked);
    // Nothing in StandIn or AfterStandIn puts the member back: it stays on the position of s after
    // the encounter.
    member->MoveTo(s->QueryPosition());
    member->UpdateSectorIndex();
}

// After a member acted for s: s's step counts as used, and a planning s is blocked with it.
void AfterStandIn(classStarship* s, const classStarship* member, bool markStep) {
    if (member == s)
        return;
    if (markStep && s->QueryPath())
        s->QueryPath()->flags |= ShipPathStep::kUsed;
    // IsSquareBlocked reads the blocked bit from the probing ship alone, so a block that fell on
    // the member has to be copied to s.
    if (s->QueryProbeMode() == classStarship::kProbePlanning && IsBlocked(member))
        MarkBlocked(s);
}

} // namespace

// Each path returns 0. The outcome shows in the blocked bit, in a cancelled destination and in the
// calls made: a fight, a detonation, an upgrade or a question to the player. The probe mode
// decides first how far it may go; only the start of a step and a quick move get past the switch.
int classStarship::EncounterShip(classStarship* other) {
    if (!other)
        return 0;
    const EncounterFacts facts = FactsOf(this, other);
    if (other->hitPoints_ < 0) {
        if (facts.intends)
            CancelDestination();
        return 0;
    }
    if (hitPoints_ <= 0)
        return 0;
    switch (probeMode_) {
    case kProbeTeleport:
        // The relation doesn't matter for a teleport: a foreign ship blocks it even in a war, an
        // own ship doesn't.
        if (!facts.sameOwner)
            Block();
        return 0;
    case kProbePlanning:
        // Planning only marks squares. A stranger at peace is an obstacle, while the target or an
        // enemy leaves the path open, as the ship may want to go there.
        if (!facts.sameOwner && !facts.intends && !facts.atWar)
            Block();
        // Two exceptions for enemies: one right beside a ship in orbit blocks it, and so does a
        // trader that the law protects from a member of the United Planets.
        if (IsInOrbit() && facts.atWar && QueryTileDistance(other, kChebyshev) == 1)
            Block();
        else if (facts.atWar && facts.trader && IsMember(this) && LawInForce(kLawTradeFed))
            Block();
        return 0;
    case kProbeAnimationStart:
    case kProbeQuickMove:
        break;
    default:
        return 0;
    }

    if (facts.sameOwner) {
        // Only a constructor meeting an own starbase acts; ships of one owner never block.
        if (!HasAbility(kShipStarbase) || !other->IsStarbase() || !(facts.intends || facts.atDestination))
            return 0;
        const UPResolution* restrict = LawInForce(kLawRestrictModules);
        const int32_t limit = restrict ? restrict->parameter : 0;
        const classStarbase* modules = other->QueryStarbase();
        // The limit counts module types, and reaching it is enough for a refusal: with a limit of
        // 3, a starbase with 3 types is refused and one with 2 is upgraded.
        if (restrict && modules && modules->CountModuleTypes() >= limit) {
            TellPlayerOfLaw(this, FormatText(QueryGameText("UPLaws", "RestrictModules"), {long(limit)}), QueryX(),
                            QueryY());
            CancelDestination();
            return 0;
        }
        // The question goes only to the player, and only with the option on. Otherwise the upgrade
        // runs at once, through the hook if one is set and directly on the starbase if not.
        if (owner_ == kPlayer && QueryBattleOptions().promptToUpgradeStarbase)
            QueryShipBattleLinks().AskUpgradeStarbase(this, other);
        else if (auto upgrade = QueryShipMoveHooks().upgradeStarbase)
            upgrade(other, this);
        else
            other->UpgradeStarbase(this);
        return 0;
    }

    // This stands before the distance check, so a trade ship is blocked by a foreign ship at
    // whatever distance it is met, and it gets no further towards a fight.
    if (IsTradeShip()) {
        Block();
        return 0;
    }
    if (QueryTileDistance(other, kChebyshev) > 1)
        return 0;
    // The block comes before the checks below, so the ship stays off the square even when a law, a
    // starbase or a pending question prevents the fight.
    Block();
    // At most one of the two detonates, this ship first. There is no return afterwards: the checks
    // below still run and can lead to MeetShip.
    if (HasAbility(kShipDetonate)) {
        CancelDestination();
        Detonate();
    } else if (other->HasAbility(kShipDetonate)) {
        CancelDestination();
        other->Detonate();
    }
    if (HasStarbaseRecord(other) && facts.atDestination)
        CancelDestination();
    if (IsStarbase()) {
        // A starbase never starts a fight from an encounter.
        CancelDestination();
        return 0;
    }
    // Without weapons, or without a war, an intention or a destination there, the meeting ends
    // with the block alone.
    if (QueryAttack() == 0 || !(facts.intends || facts.atWar || facts.atDestination)) {
        if (facts.atDestination)
            CancelDestination();
        return 0;
    }
    CancelDestination();
    // A ship in orbit around a star of another owner starts no fight from here, though its
    // destination is already gone.
    if (orbitStar_ && orbitStar_->QueryOwner() != owner_)
        return 0;
    const char* law = nullptr;
    // The trade law is tested first, so a starbase that also trades is refused with the trade
    // message. Both laws bind only an attacker whose owner is a member.
    if (IsMember(this) && facts.trader && LawInForce(kLawTradeFed))
        law = "TradeFed";
    else if (IsMember(this) && HasStarbaseRecord(other) && LawInForce(kLawNoAttackStarbases))
        law = "NoAttackStarbases";
    if (law) {
        CancelFleetDestinations(this);
        TellPlayerOfLaw(this, QueryGameText("UPLaws", law), QueryX(), QueryY() - float(kLawMessageRaise));
        return 0;
    }
    if (facts.atWar || owner_ != kPlayer) {
        // A computer ship not at war does nothing.
        if (RelationOf(this, other->owner_) == kRelationWar)
            MeetShip(other);
        return 0;
    }
    // The player steered into a ship of an empire not at war: nothing happens until the answer.
    CancelFleetDestinations(this);
    // Anything but war leads here for the player, an alliance included. The attack is not started
    // by this call.
    QueryShipBattleLinks().AskStartWar(this, other);
    return 0;
}

// Chooses who acts for the fleet: its champion against a foreign ship, a constructor at an own
// starbase, otherwise this ship. The choice then goes through the same EncounterShip as a single
// ship.
int classStarship::MeetShipAsFleet(classStarship* other) {
    if (!other)
        return 0;
    // Outside planning a ship more than one square away is left alone before a member is moved or
    // the step is marked as used.
    if (probeMode_ != kProbePlanning && QueryTileDistance(other, kChebyshev) > 1)
        return 0;
    classStarship* member = nullptr;
    if (other->owner_ != owner_)
        member = Champion(this);
    else if (other->IsStarbase())
        member = MemberWith(this, kShipStarbase);
    if (!member)
        member = this;
    StandIn(member, this);
    const int result = member->EncounterShip(other);
    AfterStandIn(this, member, true);
    return result;
}

// At an own star the colonizer acts. At a foreign star a trader goes first unless there is war;
// failing that, the champion takes on a defended star and a troop ship an undefended one. If no
// such member is found, this ship goes itself.
int classStarship::ReachStar(classStar* star) {
    if (!star)
        return 0;
    classStarship* member = nullptr;
    if (star->QueryOwner() != owner_) {
        if (RelationOf(this, star->QueryOwner()) != kRelationWar)
            member = MemberWith(this, kShipTrade);
        if (!member)
            member = star->HasDefenders() ? Champion(this) : MemberWith(this, kShipTroops);
    } else {
        member = MemberWith(this, kShipColonize);
    }
    if (!member)
        member = this;
    StandIn(member, this);
    auto arrive = QueryShipProbeHandlers().arriveAtStar;
    const int result = arrive ? arrive(member, star) : 0;
    AfterStandIn(this, member, true);
    return result;
}

int classStarship::ReachAnomaly(OVObject* anomaly) {
    classStarship* member = MemberWith(this, kShipSurvey);
    if (!member)
        member = this;
    StandIn(member, this);
    auto arrive = QueryShipProbeHandlers().arriveAtAnomaly;
    const int result = arrive && anomaly ? arrive(member, anomaly) : 0;
    // When the arrival has used up the member's destination, the rest of the fleet drops its own
    // too. Unlike at a star, the step is not marked as used.
    if (!member->HasDestination())
        CancelFleetDestinations(member);
    AfterStandIn(this, member, false);
    return result;
}

// Returns 0 whatever the handler reports, unlike ReachAnomaly, which passes the handler's result
// on.
int classStarship::ReachResource(OVObject* resource) {
    classStarship* member = MemberWith(this, kShipStarbase);
    if (!member)
        member = this;
    StandIn(member, this);
    if (auto arrive = QueryShipProbeHandlers().arriveAtResource; arrive && resource)
        arrive(member, resource);
    if (!member->HasDestination())
        CancelFleetDestinations(member);
    AfterStandIn(this, member, false);
    return 0;
}

namespace {

// The hostile meeting's refusal to fight an ally; 1 when the other side is allied.
int RefuseAlly(classStarship* ship, int32_t otherOwner) {
    if (RelationOf(ship, otherOwner) != kRelationAlliance)
        return 0;
    ship->CancelDestination();
    if (ship->QueryOwner() == kPlayer)
        PostEventMessage("", QueryGameText("ErrorMessages", "Ally"), nullptr, -1, -1, 0, -1);
    return 1;
}

} // namespace

// Null means there was no ship or it was an ally. The player gets the result of Attack as it is. A
// computer ship that Attack did not return gets a new order and is blocked if it has moves left,
// and the call then returns this ship.
classStarship* classStarship::MeetShip(classStarship* other) {
    if (!other || RefuseAlly(this, other->owner_))
        return nullptr;
    classStarship* result = Attack(other, nullptr);
    if (result == this || owner_ == kPlayer)
        return result;
    if (movesLeft_ > 0) {
        RunAIOrder(3);
        Block();
    }
    return this;
}

// Works like MeetShip, but fights the star's defender. The destination is dropped here before the
// new order, whereas EncounterShip has already dropped it before calling MeetShip.
classStarship* classStarship::MeetStar(classStar* star) {
    if (!star || RefuseAlly(this, star->QueryOwner()))
        return nullptr;
    classStarship* result = AttackStarDefender(star);
    if (result == this || owner_ == kPlayer)
        return result;
    if (movesLeft_ > 0) {
        CancelDestination();
        RunAIOrder(3);
        Block();
    }
    return this;
}

// Asks the map's probes, in planning mode, what stands at pixel (x, y), and reads the answer from
// the blocked bit. A pixel off the map counts as blocked. The probe mode is still kProbePlanning
// on return.
int classStarship::IsSquareBlocked(int32_t x, int32_t y) {
    OVTileMap* map = QueryOwnerMap();
    if (!map || !map->IsPixelOnMap(x, y))
        return 1;
    probeMode_ = kProbePlanning;
    // The bit from before is set aside and put back at the end, so asking about a square doesn't
    // change whether the ship itself is blocked.
    const uint32_t before = encounterFlags_ & kEncounterBlocked;
    encounterFlags_ &= ~kEncounterBlocked;
    map->ProbeShips(this, x, y);
    map->ProbeStars(this, x, y);
    map->ProbeAnomalies(this, x, y);
    const int blocked = IsBlocked(this);
    encounterFlags_ = (encounterFlags_ & ~kEncounterBlocked) | before;
    return blocked;
}

// Walks the path from the ship's position by adding up the step vectors, as far as the moves left
// allow. With -1 an enemy is anyone at war with the owner; a given civilization that is not at war
// gives 0 at once.
int classStarship::IsEnemyOnPath(int32_t civilization) {
    OVTileMap* map = QueryOwnerMap();
    if (!map || (civilization != -1 && RelationOf(this, civilization) != kRelationWar))
        return 0;
    auto enemy = [&](int32_t owner) {
        return civilization == -1 ? RelationOf(this, owner) == kRelationWar : owner == civilization;
    };
    Vector3 at = QueryPosition();
    int32_t steps = 0;
    for (const ShipPathStep* step = path_; step && steps < movesLeft_; step = step->next, ++steps) {
        at = Vector3(at.x + step->vector.x, at.y + step->vector.y, at.z);
        std::vector<classStarship*> ships;
        map->FindShipsAt(at, &ships, -1, 0);
        for (const classStarship* ship : ships)
            if (ship != this && enemy(ship->owner_))
                return 1;
        // The first call fills n with the upper bound for the loop. Each later call gets its own
        // copy of the index, since it is handed over by pointer.
        int32_t n = 0;
        map->FindStarAt(at, &n, 0);
        for (int32_t i = 1; i <= n; ++i) {
            int32_t wanted = i;
            const auto* star = static_cast<const classStar*>(map->FindStarAt(at, &wanted, 0));
            // An undefended enemy star is no enemy on the path.
            if (star && star->HasDefenders() && enemy(star->QueryOwner()))
                return 1;
        }
    }
    return 0;
}

// With -1 a target of another owner counts, without a look at the relation. The target star is
// considered only when the target ship is missing or doesn't count.
int classStarship::IsTargetWithinReach(int32_t civilization) const {
    auto counts = [&](int32_t owner) { return civilization == -1 ? owner != owner_ : owner == civilization; };
    const OVObject* target = nullptr;
    if (targetShip_ && counts(targetShip_->owner_))
        target = targetShip_;
    else if (targetStar_ && counts(targetStar_->QueryOwner()))
        target = targetStar_;
    if (!target)
        return 0;
    // The extra square is there because an attack needs only a neighbouring square: with 2 moves
    // left a target 3 squares away is within reach, with 1 it is not.
    return QueryTileDistance(target, kChebyshev) <= movesLeft_ + 1 ? 1 : 0;
}

void classStarship::RunStandingOrders() {
    // A damaged ship with auto retreat stays in orbit until it has full hit points. This comes
    // first, so it also holds back the other standing orders.
    if (autoRetreat_ && IsInOrbit() && hitPoints_ != QueryMaxHitPoints())
        return;
    // Only the first order set is carried out: survey, then attack, then sweep, then retreat.
    if (autoSurvey_) {
        RunAIOrder(8);
    } else if (autoAttack_) {
        RunAIOrder(3);
    } else if (sectorSweep_) {
        RunAIOrder(10);
    } else if (autoRetreat_) {
        const int32_t maximum = QueryMaxHitPoints();
        // The percentage is rounded down: 19 of 40 hit points gives 47 and the ship retreats, 20
        // of 40 gives 50 and it stays.
        if (hitPoints_ * 100 / maximum < 50) {
            CancelDestination();
            RunAIOrder(9);
        }
    }
}

void classStarship::ClearStandingOrders() {
    autoAttack_ = autoSurvey_ = autoRetreat_ = sectorSweep_ = 0;
}

// Starts from the handlers already set and replaces only its own, so the arrival handlers that
// ReachStar and the others call are kept.
void InstallEncounterHandlers() {
    ShipProbeHandlers handlers = QueryShipProbeHandlers();
    handlers.encounterShip = [](classStarship* ship, classStarship* met) { return ship->EncounterShip(met); };
    handlers.meetShipAsFleet = [](classStarship* ship, classStarship* met) { return ship->MeetShipAsFleet(met); };
    handlers.reachStar = [](classStarship* ship, OVObject* star) {
        return ship->ReachStar(static_cast<classStar*>(star));
    };
    handlers.reachAnomaly = [](classStarship* ship, OVObject* anomaly) { return ship->ReachAnomaly(anomaly); };
    handlers.reachResource = [](classStarship* ship, OVObject* resource) { return ship->ReachResource(resource); };
    handlers.battleOdds = [](classStarship* a, classStarship* b) { return a->QueryBattleOdds(b); };
    SetShipProbeHandlers(handlers);
    // An attacker arriving at a defended star fights its defenders.
    ArrivalHooks arrival = QueryArrivalHooks();
    arrival.meetStar = [](classStarship* ship, classStar* star) { ship->MeetStar(star); };
    SetArrivalHooks(arrival);
}
