/*
 * Founds and destroys colonies and keeps the planet, star, civilization and ships in step with
 * them. Both ways of founding go through Found, which either starts a colony or adds people to the
 * owner's existing one. DestroyColony takes the links apart again and, when the star has no colony
 * left, also gives up the star itself. A colony has the same slot number as its planet throughout.
 * Many steps read what earlier ones wrote, so their order matters.
 */
#include "game/map/galaxy_colonies.h"

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/trade_route.h"
#include "game/map/star.h"
#include "game/map/star_links.h"

namespace {

constexpr int32_t kPlayer = 0;
constexpr int16_t kAcquiredByFounding = 1;
constexpr int32_t kFirstColonyNotice = 0;

} // namespace

classStar* QueryPlanetStar(const classGalaxy& galaxy, const classPlanet* planet) {
    return planet ? galaxy.QueryStar(planet->QueryStarIndex()) : nullptr;
}

namespace {

// Returns the new or joined colony, or null when nothing was founded, in which case the ship is
// left alone. A null ship means that the colonists did not come by ship.
classColony* Found(classGalaxy& galaxy, classPlanet* planet, int32_t owner, uint32_t population, classStarship* ship) {
    if (!planet)
        return nullptr;
    const int32_t slot = planet->QueryIndex();
    classColony* colony = galaxy.QueryColony(slot);
    // Another empire's colony is already there: nothing is founded and a ship keeps its colonists.
    if (colony && colony->QueryOwner() != owner)
        return nullptr;
    // Remembered here because colony is not null in either case later on, and the civilization's
    // count may rise only for a new colony.
    const bool joining = colony != nullptr;
    planet->SetColonized(1);
    galaxy.SetOwnershipChanged(1);
    if (joining) {
        // The newcomers settle in the empire's own colony, which the empire already counts.
        colony->AddPopulation(int32_t(population));
        colony->CalcRankValue();
    } else {
        colony = new classColony;
        // Anything but 0 means that the galaxy did not take the colony, so it is still this
        // function's to delete.
        if (galaxy.SetColony(slot, colony) != 0) {
            delete colony;
            return nullptr;
        }
        colony->SetIndex(slot);
        colony->ResetImprovements(galaxy.QueryImprovementTypeCount());
        colony->SetOwner(owner);
        colony->AddPopulation(int32_t(population));
        colony->SetPlanet(slot);
        colony->CalcRankValue();
        colony->SetAcquisition(kAcquiredByFounding, galaxy.QueryYear(), -1);
    }

    classStar* star = QueryPlanetStar(galaxy, planet);
    if (star) {
        const int32_t starSlot = star->FindPlanetSlot(slot);
        star->SetOwner(owner);
        star->SetColonySlot(starSlot, slot);
    }
    if (owner == kPlayer) {
        QueryStarViewLinks().RefreshPlanetRow(slot);
        // The colony is already linked to the star, so a count of 1 means that it is the only one
        // there.
        if (star && star->QueryNumColonies() == 1)
            star->RevealArea(0);
    }
    // Past this point the ship may only be compared with null, as the notice below does, and not
    // used.
    if (ship)
        QueryStarShipLinks().Destroy(ship);

    classCivilization* civilization = galaxy.FindCivilization(owner);
    if (civilization) {
        if (!joining)
            civilization->SetColonyCount(civilization->QueryColonyCount() + 1);
        // The empire's total is read by the top bar between monthly updates: it counts the newcomers now.
        civilization->CalcPopulation();
    }
    UpdateStarIcons(galaxy, owner);
    // Shown once, and only for a colony founded from a ship. The count already includes this
    // colony, so a player with one earlier colony has 2 here and gets the notice, while a player's
    // only colony does not bring it up.
    if (owner == kPlayer && civilization && ship && !galaxy.QueryFirstTimeFlag(kFirstColonyNotice) &&
        civilization->QueryColonyCount() != 1) {
        QueryStarViewLinks().ShowEventPicture("mini_colony", QueryGameText("EventScreen", "FirstColony"));
        galaxy.SetFirstTimeFlag(kFirstColonyNotice, 1);
    }
    return colony;
}

} // namespace

classColony* FoundColony(classGalaxy& galaxy, classPlanet* planet, int32_t civilization, uint32_t population) {
    return Found(galaxy, planet, civilization, population, nullptr);
}

classColony* FoundColonyFromShip(classGalaxy& galaxy, classPlanet* planet, classStarship* ship) {
    if (!ship)
        return nullptr;
    StarShipLinks& ships = QueryStarShipLinks();
    const int32_t troops = ships.QueryTroops(ship);
    // Owner and troops are read before Found destroys the ship. A negative number of troops
    // becomes 0, because -1 cast to uint32_t would settle over four billion people.
    return Found(galaxy, planet, ships.QueryOwner(ship), troops > 0 ? uint32_t(troops) : 0, ship);
}

void DestroyColony(classGalaxy& galaxy, int32_t planetSlot) {
    classColony* colony = galaxy.QueryColony(planetSlot);
    if (!colony)
        return;
    galaxy.SetOwnershipChanged(1);
    classPlanet* planet = galaxy.QueryPlanet(planetSlot);
    classStar* star = QueryPlanetStar(galaxy, planet);
    if (star)
        for (int32_t i = 0; i < classStar::kPlanetSlots; ++i)
            if (star->QueryColonySlot(i) == planetSlot)
                star->SetColonySlot(i, -1);
    if (planet)
        planet->SetColonized(0);
    const int32_t owner = colony->QueryOwner();
    classCivilization* ownerCivilization = galaxy.FindCivilization(owner);
    if (ownerCivilization)
        ownerCivilization->SetColonyCount(ownerCivilization->QueryColonyCount() - 1);
    // The colony is not used after this call, so its owner has to be read before it. The
    // population is worked out afterwards, so that the total no longer includes this colony.
    galaxy.SetColony(planetSlot, nullptr);
    if (ownerCivilization)
        ownerCivilization->CalcPopulation();
    // Nothing keeps the colony by its slot for a later colony there to be taken for it.
    StarShipLinks& ships = QueryStarShipLinks();
    ships.ForEachShip([&](classStarship* ship) { ships.ForgetBuildingColony(ship, planetSlot); });
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot)
        if (classCivilization* civilization = galaxy.QueryCivilizationSlot(slot))
            civilization->ForgetAITargetColony(planetSlot);
    QueryStarViewLinks().RemovePlanetRow(planetSlot);
    // The rest applies only when the star has just lost its last colony.
    if (!star || star->HasColony())
        return;

    // Kept before the owner is cleared, because the icons of the former owner's other stars are
    // updated below. This star no longer matches that owner by then, so its own icons are hidden
    // separately.
    const int32_t former = star->QueryOwner();
    if (former == kPlayer)
        star->RevealArea(1);
    star->SetOwner(-1);
    star->HideIcons();
    UpdateStarIcons(galaxy, former);
    CancelTradeRoutesAtStar(galaxy, star, 1);
    // Ships based here look for a new home. The star's owner is already -1, so AssignHomeStar
    // cannot choose it again for a civilization's ship.
    ships.ForEachShip([&](classStarship* ship) {
        if (ships.QueryHomeStar(ship) == star)
            AssignHomeStar(galaxy, ship);
    });
    for (int32_t slot = 0; slot < classStar::kOrbitSlots; ++slot)
        if (classStarship* ship = star->QueryOrbitingShip(slot))
            star->LeaveOrbit(ship);
}

void CancelTradeRoutesAtStar(classGalaxy& galaxy, const classStar* star, int allowedOnly) {
    // A null star ends the loop before its first pass, so nothing is cancelled.
    for (int32_t c = 0; star && c < kMaxCivilizations; ++c) {
        classCivilization* civilization = galaxy.FindCivilization(c);
        if (!civilization || civilization->QueryEliminated())
            continue;
        // With allowedOnly the search stops at the number of routes the civilization may have now;
        // without it every slot is searched.
        const int32_t slots = allowedOnly ? civilization->QueryMaxTradeRoutes() : kCivTradeRoutes;
        for (int32_t slot = 0; slot < slots; ++slot) {
            classTradeRoute* route = civilization->QueryTradeRoute(slot);
            if (route && (route->QueryHomeStar() == star || route->QueryPartnerStar() == star))
                route->Cancel();
        }
    }
}

void AssignHomeStar(classGalaxy& galaxy, classStarship* ship) {
    if (!ship)
        return;
    StarShipLinks& ships = QueryStarShipLinks();
    const int32_t owner = ships.QueryOwner(ship);
    classStar* home = nullptr;
    // Searches from the highest slot down and stops at the first match: an owner with stars in
    // slots 3 and 17 gets 17. If there is none, the ship's home star is set to null.
    for (int32_t slot = kMaxStars - 1; slot >= 0 && !home; --slot) {
        classStar* star = galaxy.QueryStar(slot);
        if (star && !star->IsDestroyed() && star->QueryOwner() == owner)
            home = star;
    }
    ships.SetHomeStar(ship, home);
}

void UpdateStarIcons(classGalaxy& galaxy, int32_t civilization) {
    for (int32_t slot = 0; slot < kMaxStars; ++slot) {
        classStar* star = galaxy.QueryStar(slot);
        // A civilization of -1 updates every star, including those without an owner.
        if (star && (civilization == -1 || star->QueryOwner() == civilization))
            star->UpdateIcons();
    }
}
