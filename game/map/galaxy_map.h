#pragma once
// The galaxy's map: its four layers, and its answers to the galaxy about the stars and ships. The program
// installs it as the galaxy's map links, so that setting the galaxy's size builds the layers for
// that size, clearing the galaxy frees them (with every star, anomaly and resource on them), and
// a loaded game gets its fog of war back from its save folder.
#include <cstdint>
#include <string>
#include <vector>

#include "game/empire/galaxy_links.h"
#include "game/map/galaxy_layers.h"

class OVTileMap;

class GalaxyMap : public GalaxyMapLinks {
public:
    GalaxyLayers& Layers() { return layers_; }
    // The "GameLayer" and "FOWLayer" layers, null before a size was set.
    OVTileMap* QueryGameMap() const { return layers_.Find("GameLayer"); }
    OVTileMap* QueryFogMap() const { return layers_.Find("FOWLayer"); }
    // The fog layer from the save folder's "FOW.galaxy" (a fresh one when it is missing or
    // damaged), then rebuilt from what the player's stars and ships see.
    void LoadFogOfWar(const std::string& folder);
    // 1 while a ship battle is shown (its hold included): the ships and the turn wait for it.
    static int QueryBattleShowing();

    int32_t QueryStarOwner(const classStar* star) override;
    int32_t StarHasDefenders(const classStar* star) override;
    int32_t QueryStarSectorX(const classStar* star) override;
    int32_t QueryStarSectorY(const classStar* star) override;
    uint32_t QueryStarPopulation(const classStar* star) override;
    void BuildMap(int32_t sectorsPerSide) override;
    // The ships the colonies build and the computer players' troop-ship count.
    int32_t QueryNumFreeOrbitSlots(const classStar* star) override;
    classStarship* BuildColonyShip(const char* design, int32_t owner, classColony* colony, classStar* star) override;
    int32_t EnterOrbit(classStar* star, classStarship* ship) override;
    int32_t IsShipPlaced(const classStarship* ship) override;
    const char* QueryShipClassName(const classStarship* ship) override;
    const char* QueryShipTypeName(const classStarship* ship) override;
    const char* QueryShipName(const classStarship* ship) override;
    int32_t QueryShipTypeId(const classStarship* ship) override;
    void SetShipAIRole(classStarship* ship, int32_t role) override;
    // Its counter at the limit, so that the trade ship is not merely knocked off the map.
    void DestroyFreighter(classStarship* ship) override;
    void UpdateStarIcons(classStar* star) override;
    void RebuildPlayerSight() override;
    int32_t CountTroopShips(int32_t civilization) override;
    void ClearMap() override;
    // Stars and ships as the empires' trade routes and lookups see them.
    Vector3 QueryStarPosition(const classStar* star) override;
    const char* QueryStarName(const classStar* star) override;
    int32_t IsStarActive(const classStar* star) override;
    int32_t QueryStarPlanetCount(const classStar* star) override;
    classPlanet* QueryStarPlanet(const classStar* star, int32_t slot) override;
    int32_t QueryStarInfluence(const classStar* star) override;
    int32_t QueryStarDefence(const classStar* star) override;
    int32_t QueryStarHiddenByFog(const classStar* star) override;
    void SetStarOwner(classStar* star, int32_t civilization) override;
    void ChangeStarOwner(classStar* star, int32_t civilization) override;
    void SetStarPicture(classStar* star, const char* modelName) override;
    classColony* FoundColony(classPlanet* planet, int32_t civilization, uint32_t population) override;
    classStarship* QueryFirstShip() override;
    classStarship* QueryNextShip(const classStarship* ship) override;
    int32_t QueryShipOwner(const classStarship* ship) override;
    Vector3 QueryShipPosition(const classStarship* ship) override;
    int32_t QueryShipHitPoints(const classStarship* ship) override;
    int32_t QueryShipSerial(const classStarship* ship) override;
    classStar* QueryShipHomeStar(const classStarship* ship) override;
    classStar* QueryShipTargetStar(const classStarship* ship) override;
    int32_t ShipHasDestination(const classStarship* ship) override;
    int32_t QueryShipAttack(const classStarship* ship) override;
    int32_t QueryShipHiddenByFog(const classStarship* ship) override;
    int32_t IsShipDestroyed(const classStarship* ship) override;
    int32_t IsDecorationShip(const classStarship* ship) override;
    classStarship* QueryShipTargetShip(const classStarship* ship) override;
    void SetFreighterRoute(classStarship* ship, int32_t route) override;
    void CancelShipDestination(classStarship* ship) override;
    void MoveShip(classStarship* ship, const Vector3& position) override;
    void ChangeFreighterOwner(classStarship* ship, int32_t civilization) override;
    void ReturnShipToMap(classStarship* ship) override;
    Vector3 QueryObjectPosition(const OVObject* object) override;
    void CollectSectorOwners(int32_t x, int32_t y, std::vector<int32_t>* owners) override;
    // The trade routes' freighters (galaxy_map_freighters.cpp).
    void ParkFreighter(classStarship* ship, classStar* home) override;
    void StartFreighterTowards(classStarship* ship, classStar* star) override;
    void ResumeFreighter(classStarship* ship, classStar* end) override;
    void TurnFreighterTowards(classStarship* ship, classStar* star) override;
    classStarship* ReplaceFreighter(classStarship* ship, int32_t civilization, classStar* home, int32_t slot) override;
    int WriteShipRecord(const classStarship* ship, uint8_t* record, uint32_t size) override;
    classStarship* RestoreFreighter(const uint8_t* record, uint32_t size, int32_t saveVersion) override;
    uint32_t QueryShipRecordSizeDelta(int32_t saveVersion) override;
    // The influence of owned stars, the player's fog and the space resources (galaxy_map_sight.cpp).
    int32_t SumStarInfluenceInSector(int32_t civilization, int32_t x, int32_t y) override;
    void RebuildFog() override;
    uint8_t QueryFogByte(int32_t x, int32_t y) override;
    // Every civilization's own sensors (galaxy_map_sensors.cpp).
    void CollectSightings(int32_t civilization, uint64_t owners, std::vector<SensorSighting>* out) override;
    // The starbases' resources, culture and production help (galaxy_map_starbases.cpp).
    int32_t SumStarbaseAbility(int32_t civilization, int32_t ability) override;
    int32_t SumStarbaseCultureInSector(int32_t civilization, int32_t x, int32_t y) override;
    void CollectSectorStarbases(int32_t x, int32_t y, std::vector<StarbaseAssist>& out) override;
    void CountResources(int32_t civilization, int32_t* owned, int32_t* visible) override;
    // An empire's fleets and the ships its rules act on (galaxy_map_fleet_totals.cpp).
    int32_t CalcMilitaryStrength(int32_t civilization) override;
    int32_t CalcShipMaintenance(int32_t civilization) override;
    void DestroyOrbitingShips(classStar* star, int32_t mission) override;
    void DestroyShip(classStarship* ship, int32_t orderCode) override;
    void RunStandingOrder(classStarship* ship) override;
    int32_t QueryShipTradeAssist(const classStarship* ship, int32_t amount) override;
    void ShowEventPicture(const char* picture, const char* text) override;

private:
    GalaxyLayers layers_;
};

// The program's galaxy map.
GalaxyMap& QueryGalaxyMap();
// Each freighter loaded with the map's ships joins its owner's route in its slot when that route
// has a home star and no freighter yet; any other freighter runs no route.
void BindRouteFreighters(OVTileMap& map);
// Makes the program's galaxy map the galaxy's map links, and the game map's starships the
// stars' ships.
void InstallGalaxyMap();
// Ships reaching a space resource harvest it or stop before it (kept when a handler is set).
void InstallResourceProbe();
