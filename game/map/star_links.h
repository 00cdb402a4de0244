#pragma once
// What a star asks of the ships in its orbit and on its map. The ships register their answers;
// until they do a star sees ships without hit points, owners or fleets and leaves them alone, so
// the star's own rules can be tested over a fake.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/gfx_manager.h"
#include "game/map/ov_fog_of_war.h"

class classStar;
class classStarship;

class StarShipLinks {
public:
    virtual ~StarShipLinks() = default;

    virtual int32_t QueryHitPoints(const classStarship*) { return 0; }
    virtual float QueryAttack(const classStarship*) { return 0.0f; }
    virtual float QueryDefense(const classStarship*) { return 0.0f; }
    // 1 when the ship has any of the ability bits.
    virtual int HasAbility(const classStarship*, uint32_t) { return 0; }
    virtual int32_t QueryOwner(const classStarship*) { return -1; }
    // Troops (millions) on board.
    virtual int32_t QueryTroops(const classStarship*) { return 0; }
    virtual int IsActive(const classStarship*) { return 0; }
    virtual int IsSelected(const classStarship*) { return 0; }
    virtual int IsStarbase(const classStarship*) { return 0; }
    // Sector column and row of the ship.
    virtual void QuerySector(const classStarship*, int32_t* x, int32_t* y) { *x = *y = -1; }
    // The star the ship is heading for, its home star (null for none).
    virtual classStar* QueryDestinationStar(const classStarship*) { return nullptr; }
    virtual classStar* QueryHomeStar(const classStarship*) { return nullptr; }
    virtual void SetHomeStar(classStarship*, classStar*) {}
    // The ship's fleet mates that are not destroyed, in fleet order; empty outside a fleet.
    virtual std::vector<classStarship*> QueryFleetMates(classStarship*) { return {}; }

    // The ship takes orbit slot `slot` of the star: it records the slot, orbits the star, drops
    // its destination and unloads its troops into the star's colonies.
    virtual void EnterOrbit(classStarship*, classStar*, int32_t) {}
    // The ship leaves orbit onto a free square next to the star.
    virtual void LeaveOrbit(classStarship*, classStar*) {}
    virtual void CancelDestination(classStarship*) {}
    virtual void CancelFleetDestination(classStarship*) {}
    virtual void ChangeOwner(classStarship*, int32_t) {}
    // Takes the ship off the map at once (it goes down with its star).
    virtual void Kill(classStarship*) {}
    // Destroys a ship outside battle (used up founding a colony): it leaves its fleet, orbit,
    // route and sensor circle, and the wreck is freed later with the others.
    virtual void Destroy(classStarship*) {}
    // The colony of the planet slot is gone: the ship no longer counts it as the one that built it.
    virtual void ForgetBuildingColony(classStarship*, int32_t) {}
    // The sensor circles of the player's ships, for a rebuild of the fog of war.
    virtual void CollectPlayerSensors(std::vector<FogSensor>*) {}
    // Every ship of the game map, in list order; the visit may change the ship but not the list.
    virtual void ForEachShip(const std::function<void(classStarship*)>&) {}
    // Ships filed in the game map's ship index under the sector key, in index order.
    virtual void ForEachShipInSector(uint32_t, const std::function<void(classStarship*)>&) {}
};

// What a star tells the screens. Until the screens register theirs nothing is shown.
class StarViewLinks {
public:
    virtual ~StarViewLinks() = default;

    // The star-system windows and the planet list show this star's changes.
    virtual void RefreshStarWindows(const classStar*) {}
    // The planet list row of a planet slot, and the ship list row of a ship.
    virtual void RefreshPlanetRow(int32_t) {}
    virtual void RemovePlanetRow(int32_t) {}
    virtual void RefreshShipRow(const classStarship*) {}
    // The selected ship entered orbit: the game screen updates its selection and keeps it in view.
    virtual void ShipSelectionChanged(const classStarship*) {}
    // The game screen switches to the map and scrolls the sector map to the star.
    virtual void ShowStarOnMap(const classStar*) {}
    // A first-time or event picture with its text (the random-event window's popup).
    virtual void ShowEventPicture(const char*, const char*) {}
};

void SetStarShipLinks(StarShipLinks* links);
StarShipLinks& QueryStarShipLinks();
void SetStarViewLinks(StarViewLinks* links);
StarViewLinks& QueryStarViewLinks();

// Draws an owned star's label beside its sprites (set by the map's drawing code; none by default).
void SetStarLabelCallback(GfxDrawCallback callback);
GfxDrawCallback QueryStarLabelCallback();
