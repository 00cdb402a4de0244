// How a star changes hands: destroyed, conquered or handed over, and the player's sensor circle
// it puts on the fog of war.
#include <algorithm>
#include <vector>

#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/rules/ship_type.h"

namespace {

constexpr int32_t kPlayer = 0;
constexpr int32_t kAcquiredByConquest = 2;

// Null without a galaxy, so callers test the result before using it.
classCivilization* Civilization(int32_t index) {
    const classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(index) : nullptr;
}

int32_t CurrentYear() {
    const classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryYear() : kFirstYear;
}

void MarkOwnershipChanged() {
    if (classGalaxy* galaxy = QueryGalaxy())
        galaxy->SetOwnershipChanged(1);
}

} // namespace

// With `remove` set, takes away the circle at the remembered position, whoever owns the star now;
// otherwise puts the circle at the star's present tile, for the player's stars alone. lastSensorX_
// and lastSensorY_ remember where the circle lies, and both at -1 mean there is none.
void classStar::RevealArea(int remove) {
    if (remove) {
        if (lastSensorX_ != -1 || lastSensorY_ != -1)
            FogOfWar().RemoveSensor(kPlayer, sensorRadius_, lastSensorX_, lastSensorY_);
        // Forgetting the position makes a second removal do nothing.
        lastSensorX_ = lastSensorY_ = -1;
        return;
    }
    if (owner_ != kPlayer)
        return;
    const int32_t x = QueryTileX(), y = QueryTileY();
    FogOfWar().AddSensor(kPlayer, sensorRadius_, x, y, lastSensorX_, lastSensorY_);
    lastSensorX_ = x;
    lastSensorY_ = y;
    UpdateIcons();
}

// Moves the star's colonies, and any ship waiting at them, to the new owner. It leaves the star's
// own owner_ alone; Conquer and ChangeOwner set that before they call it.
void classStar::HandColoniesTo(int32_t former, int32_t owner) {
    StarViewLinks& view = QueryStarViewLinks();
    const int playerInvolved = former == kPlayer || owner == kPlayer;
    for (int32_t i = 0; i < kPlanetSlots; ++i) {
        classColony* colony = QueryColony(i);
        if (!colony)
            continue;
        // The empires' colony counts follow the colony: the border watch and the star lists read them.
        if (colony->QueryOwner() != owner) {
            // The loser is taken from the colony and not from `former`, and it must be read before
            // SetOwner below. A colony that already belongs to the new owner is not counted twice.
            if (classCivilization* losing = Civilization(colony->QueryOwner()))
                losing->SetColonyCount(std::max(0, losing->QueryColonyCount() - 1));
            if (classCivilization* gaining = Civilization(owner))
                gaining->SetColonyCount(gaining->QueryColonyCount() + 1);
        }
        colony->SetOwner(owner);
        if (playerInvolved)
            view.RefreshPlanetRow(colony->QueryPlanetIndex());
        if (classStarship* waiting = colony->QueryPendingShip()) {
            QueryStarShipLinks().ChangeOwner(waiting, owner);
            if (playerInvolved)
                view.RefreshShipRow(waiting);
        }
    }
}

// The old owner is saved first, since SetOwner(-1) wipes it and the war, the routes' end and the
// elimination check come later. Ships in orbit die with the star, ships elsewhere lose it as
// destination or home, and the colonies are removed before the former owner is checked for
// elimination.
void classStar::Destroy(int32_t destroyer) {
    const int32_t former = owner_;
    destroyed_ = 1;
    if (former == kPlayer)
        RevealArea(1);
    SetOwner(-1);
    QueryStarViewLinks().ShowStarOnMap(this);
    MarkOwnershipChanged();

    StarShipLinks& ships = QueryStarShipLinks();
    for (classStarship*& ship : orbit_)
        if (classStarship* leaving = ship) {
            // The loop variable refers to the slot itself, so the slot is empty before the ship is
            // told to leave and is killed.
            ship = nullptr;
            ships.LeaveOrbit(leaving, this);
            ships.Kill(leaving);
        }
    defenseStrength_ = 0;

    classGalaxy* galaxy = QueryGalaxy();
    if (galaxy)
        CancelTradeRoutesAtStar(*galaxy, this, 0);
    ships.ForEachShip([&](classStarship* ship) {
        if (ships.QueryDestinationStar(ship) == this)
            ships.CancelDestination(ship);
        if (galaxy && ships.QueryHomeStar(ship) == this)
            AssignHomeStar(*galaxy, ship);
    });

    for (int32_t i = 0; i < kPlanetSlots; ++i) {
        if (classColony* colony = QueryColony(i)) {
            colony->SetPopulation(0);
            if (galaxy)
                DestroyColony(*galaxy, colony->QueryPlanetIndex());
        }
        // Outside the colony test, so uninhabited planets are ruined too.
        if (classPlanet* planet = QueryPlanet(i))
            planet->SetQuality(1);
    }

    classCivilization* formerOwner = Civilization(former);
    // An empire that destroys its own star starts no war. Otherwise the relation is set on both
    // sides, as each empire keeps its own.
    if (formerOwner && former != destroyer) {
        formerOwner->SetRelation(destroyer, kRelationWar);
        if (classCivilization* other = Civilization(destroyer))
            other->SetRelation(former, kRelationWar);
    }
    HideIcons();
    if (OVTileMap* map = QueryOwnerMap()) {
        map->CreateExplosion(this);
        map->RetireStar(this);
    }
    if (formerOwner)
        formerOwner->CheckEliminated();
}

// Takes the star by force. Living ships in orbit stay there and change sides, whereas ChangeOwner
// sends them out of orbit or leaves them with their owner. owner_ changes early, so what follows
// works from the saved `former`.
void classStar::Conquer(int32_t conqueror) {
    const int32_t former = owner_;
    MarkOwnershipChanged();
    SetOwner(conqueror);
    classCivilization* winner = Civilization(conqueror);
    classCivilization* loser = Civilization(former);
    if (winner && loser)
        winner->StealTech(former);

    StarViewLinks& view = QueryStarViewLinks();
    HandColoniesTo(former, conqueror);
    for (int32_t i = 0; i < kPlanetSlots; ++i)
        if (classColony* colony = QueryColony(i))
            colony->SetAcquisition(kAcquiredByConquest, CurrentYear(), former);

    StarShipLinks& ships = QueryStarShipLinks();
    // Wrecks, with no hit points left, keep their old owner.
    for (classStarship* ship : orbit_)
        if (ship && ships.QueryHitPoints(ship) > 0) {
            ships.ChangeOwner(ship, conqueror);
            ships.CancelDestination(ship);
            if (former == kPlayer || conqueror == kPlayer)
                view.RefreshShipRow(ship);
        }

    if (former == kPlayer) {
        EventMessage message;
        message.text =
            FormatText(QueryGameText("Dialog", "HumanStarConquered"), {winner ? winner->QueryName() : "", QueryName()});
        message.picture = "Gfx\\Conquered.pcx";
        message.x = QueryTileX();
        message.y = QueryTileY();
        PostEventMessage(std::move(message));
    }
    if (winner)
        winner->EndTradeRoutesAtStar(this);
    // The loser's routes from here pass to the conqueror; ChangeOwner ends them instead.
    if (loser)
        loser->TransferRoutesFromStar(this, conqueror);

    if (conqueror == kPlayer) {
        RevealArea(0);
        // CollectPlayerSensors goes by the present owner, so the rebuild has to follow SetOwner:
        // the list then includes a star just won and leaves out one just lost.
        FogOfWar().Rebuild(CollectPlayerSensors(QueryOwnerMap()));
    } else if (former == kPlayer) {
        RevealArea(1);
        FogOfWar().Rebuild(CollectPlayerSensors(QueryOwnerMap()));
    }
    // Checked after the colonies, ships and routes have moved, so the loser is judged by what it
    // has left.
    if (loser)
        loser->CheckEliminated();
    // A third empire's invasion fleets give up unless they are at war with the conqueror.
    ships.ForEachShip([&](classStarship* ship) {
        const int32_t owner = ships.QueryOwner(ship);
        if (owner == conqueror || owner == former || ships.QueryDestinationStar(ship) != this)
            return;
        // Ships without troops keep their course here, while ChangeOwner turns back every kind of
        // ship.
        if (!ships.IsActive(ship) || !ships.HasAbility(ship, kShipTroops) || AtWar(owner, conqueror))
            return;
        ships.CancelDestination(ship);
    });
    // Must come before UpdateIcons, which would otherwise still show the revolt icon. When the
    // player conquers, RevealArea has already updated the icons with the old flag, and this second
    // update corrects them.
    revolt_ = 0;
    UpdateIcons();

    if (loser && loser->CalcPopulation() == 0) {
        const std::string text =
            FormatText(QueryGameText("EventScreen", "Event_PlayerDies"),
                       {loser->QueryName(), winner ? winner->QueryName() : "", QueryName(), loser->QueryName()});
        view.ShowEventPicture("mini_fleet", text.c_str());
    }
}

// Hands the star over without a battle. With `keepOrbit` the ships stay in orbit, `tally` recounts
// the population of both empires, and an `acquisition` of -1 leaves the colonies' record of how
// they were acquired as it is.
void classStar::ChangeOwner(int32_t newOwner, int keepOrbit, int tally, int32_t acquisition) {
    const int32_t former = owner_;
    SetOwner(newOwner);
    MarkOwnershipChanged();
    revolt_ = 0;
    HandColoniesTo(former, newOwner);

    StarShipLinks& ships = QueryStarShipLinks();
    if (!keepOrbit)
        for (classStarship*& ship : orbit_)
            if (classStarship* leaving = ship; leaving && ships.QueryHitPoints(leaving) > 0) {
                ship = nullptr;
                ships.LeaveOrbit(leaving, this);
                ships.CancelDestination(leaving);
            }
    // Comes after the orbit is cleared, so the strength and the shield icon reflect the ships that
    // remain.
    CalcDefenseStrength();
    ShowShieldIcon(HasDefenders());
    // Ships of others heading here give up, unless their empire is at war with the new owner.
    ships.ForEachShip([&](classStarship* ship) {
        const int32_t owner = ships.QueryOwner(ship);
        if (ships.QueryDestinationStar(ship) != this || owner == owner_ || AtWar(owner, newOwner))
            return;
        ships.CancelDestination(ship);
    });
    if (former == kPlayer && newOwner != kPlayer)
        RevealArea(1);
    // Does nothing unless the player is now the owner, so it needs no test here.
    RevealArea(0);
    UpdateIcons();
    if (tally) {
        if (classCivilization* civilization = Civilization(former))
            civilization->CalcPopulation();
        if (classCivilization* civilization = Civilization(newOwner))
            civilization->CalcPopulation();
    }
    if (acquisition != -1)
        for (int32_t i = 0; i < kPlanetSlots; ++i)
            if (classColony* colony = QueryColony(i))
                colony->SetAcquisition(int16_t(acquisition), CurrentYear(), former);
    if (classCivilization* civilization = Civilization(former))
        civilization->EndOwnRoutesFromStar(this);
    if (classCivilization* civilization = Civilization(newOwner))
        civilization->EndTradeRoutesAtStar(this);
}

// Lists the player's active, undestroyed stars at their present tiles, then lets the ships add
// theirs. Without a map the list holds the ships' circles alone.
std::vector<FogSensor> CollectPlayerSensors(const OVTileMap* map) {
    std::vector<FogSensor> sensors;
    if (map)
        for (OVObject* object = map->QueryFirstStar(); object; object = object->QueryNext()) {
            const classStar* star = dynamic_cast<const classStar*>(object);
            if (star && star->QueryOwner() == kPlayer && star->IsActive() && !star->IsDestroyed())
                sensors.push_back({star->QueryTileX(), star->QueryTileY(), star->QuerySensorRadius()});
        }
    QueryStarShipLinks().CollectPlayerSensors(&sensors);
    return sensors;
}
