/*
 * Puts a game map behind the StarShipLinks interface, so star code reaches ships through virtual
 * calls. Calls about one ship work on the ship handed in, while the sensor collection and the
 * ForEach walks go over the chosen map. The map pointer is the only state added here, so
 * SetGameMap decides which ships later walks see.
 */
#pragma once
// The stars' questions answered by the real starships of the game map (the galaxy map's game
// layer, or the map a test gives).
#include "game/map/star_links.h"

class OVTileMap;

class StarshipStarLinks : public StarShipLinks {
public:
    // Null: the galaxy map's game layer.
    void SetGameMap(OVTileMap* map) { map_ = map; }

    int32_t QueryHitPoints(const classStarship* ship) override;
    float QueryAttack(const classStarship* ship) override;
    float QueryDefense(const classStarship* ship) override;
    int HasAbility(const classStarship* ship, uint32_t mask) override;
    int32_t QueryOwner(const classStarship* ship) override;
    int32_t QueryTroops(const classStarship* ship) override;
    int IsActive(const classStarship* ship) override;
    int IsSelected(const classStarship* ship) override;
    int IsStarbase(const classStarship* ship) override;
    void QuerySector(const classStarship* ship, int32_t* x, int32_t* y) override;
    classStar* QueryDestinationStar(const classStarship* ship) override;
    classStar* QueryHomeStar(const classStarship* ship) override;
    void SetHomeStar(classStarship* ship, classStar* star) override;
    // The list leaves out the ship asked about, so a caller acting on the whole fleet must handle
    // that ship too.
    std::vector<classStarship*> QueryFleetMates(classStarship* ship) override;
    void EnterOrbit(classStarship* ship, classStar* star, int32_t slot) override;
    void LeaveOrbit(classStarship* ship, classStar* star) override;
    void CancelDestination(classStarship* ship) override;
    void CancelFleetDestination(classStarship* ship) override;
    void ChangeOwner(classStarship* ship, int32_t owner) override;
    void Kill(classStarship* ship) override;
    void Destroy(classStarship* ship) override;
    void ForgetBuildingColony(classStarship* ship, int32_t colony) override;
    void CollectPlayerSensors(std::vector<FogSensor>* sensors) override;
    void ForEachShip(const std::function<void(classStarship*)>& visit) override;
    void ForEachShipInSector(uint32_t sectorKey, const std::function<void(classStarship*)>& visit) override;

private:
    OVTileMap* Map(const classStarship* ship) const;

    // Not owned: whoever sets a map must keep it alive until another, or null, is set.
    OVTileMap* map_ = nullptr;
};

// The program's links, installed with the galaxy map.
StarshipStarLinks& QueryStarshipStarLinks();
