#pragma once
// The game's map layer: the engine's tile map with the map objects placed on it, filed by kind
// in lists and in sector indexes so that a position query looks at one sector. A sector key is
// (sector row << 16) | (sector column & 0xFFFF); objects of one sector are one equal range of an
// index and keep the order in which they were filed.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "engine/render/tile_map.h"
#include "game/map/fleet_record.h"
#include "game/map/ov_object.h"

class classStar;
class classStarship;
class GfxManager;
struct GfxDrawRequest;
class classStar;
class classAnomaly;
class classResource;

class OVTileMap : public TileMap {
public:
    using SectorIndex = std::multimap<uint32_t, OVObject*>;
    using FleetIndex = std::multimap<int32_t, classStarship*>;

    OVTileMap();
    ~OVTileMap() override;

    TileMap* CreateNew() override { return new OVTileMap; }
    ERRORSTATUS NewMap(int32_t width, int32_t height) override;
    void FreeMap() override;
    // The engine fill, then every object of every list is deleted and the indexes emptied.
    void FillMap(const uint32_t* templateCells, int checker) override;
    void AddObjectsToDisplayList(int32_t firstColumn, int32_t firstRow, int32_t columns, int32_t rows) override;
    void UpdateVisibleObjects() override { UpdateVisibleObjects(0.0f); }
    // The selection bracket the map window shows around the selected ship (kind 1) or star (kind
    // 2): its sprite book and frame, false when it shows none.
    static constexpr int32_t kShipBracket = 1, kStarBracket = 2;
    using BracketSource = std::function<bool(const OVObject* object, int32_t kind, uint16_t* book, uint16_t* frame)>;
    void SetBracketSource(BracketSource source) { bracketSource_ = std::move(source); }
    // 1 plus the active, unmarked cursors on the object's square, each of which is marked.
    int32_t CountCursorsAt(const OVObject* object);
    // This map and every later map of its list: the view rectangle, then each list's animation
    // and fog test against the layer named "FOWLayer" of this map's list.
    void UpdateVisibleObjects(float elapsed);

    // Ships. AddShip appends when not listed yet, files and activates (a starbase also joins the
    // starbase list); RemoveShip takes it out of the indexes, cancels every destination aimed at
    // it, unlinks and deactivates it. Parked ships are kept for later, killed ones are deleted at
    // the next purge.
    classStarship* CreateShipObject(const char* modelName);
    void AddShip(classStarship* ship);
    void RemoveShip(classStarship* ship);
    void ParkShip(classStarship* ship);
    classStarship* UnparkShip();
    void KillShip(classStarship* ship);
    void IndexShip(classStarship* ship);
    classStarship* QueryFirstShip() const;
    classStarship* FindShip(int32_t serial) const;
    const std::vector<classStarship*>& QueryStarbaseList() const { return starbaseList_; }
    const SectorIndex& QueryShipIndex() const { return shipIndex_; }
    const SectorIndex& QueryStarbaseIndex() const { return starbaseIndex_; }
    int32_t QueryNextShipSerial() const { return nextShipSerial_; }
    void SetNextShipSerial(int32_t serial) { nextShipSerial_ = serial; }
    // The turn-start clean-up once the month's planning is done: wrecks older than a month go,
    // killed ships and used anomalies are deleted, finished plain objects are removed.
    void PurgeDeadShips(int32_t monthDone, int32_t elapsedMonths);
    // This map and every later map of its list: the turn start of one civilization's ships (-1
    // every ship), or of every ship of a computer player.
    void StartTurnForShips(int32_t civilization);
    void StartTurnForComputerShips();

    // Ship finders over the sector of the point, as the other position finders.
    classStarship* FindShipAt(const Vector3& point, int32_t* n, int mark, int context = OVObject::kWorkerSearch) const;
    classStarship* FindStarbaseAt(const Vector3& point, int32_t* n, int mark,
                                  int context = OVObject::kWorkerSearch) const;
    classStarship* FindShipOfOwnerAt(const Vector3& point, int32_t owner, int32_t* n, int mark,
                                     int context = OVObject::kWorkerSearch) const;
    // Ships whose owner is at war with the ship's.
    classStarship* FindEnemyShipAt(const classStarship* ship, const Vector3& point, int32_t* n, int mark,
                                   int context = OVObject::kWorkerSearch) const;
    // Appends the ships on the square of the point that are not destroyed (active ones only when
    // asked, of the owner unless it is -1); how many.
    int32_t FindShipsAt(const Vector3& point, std::vector<classStarship*>* list, int32_t owner, int onlyActive) const;
    // 1 when an active ship of another owner stands on the ship's square; with mark, each is marked.
    int HasForeignShipAt(const classStarship* ship, int mark, int context = OVObject::kWorkerSearch) const;
    // The probes a moving ship runs on the square of pixel (x, y): they pick what it meets and hand
    // it to the registered encounter and arrival rules; the handler's result.
    int ProbeShips(classStarship* ship, int32_t x, int32_t y);
    int ProbeStars(classStarship* ship, int32_t x, int32_t y);
    int ProbeAnomalies(classStarship* ship, int32_t x, int32_t y);
    int ProbeResources(classStarship* ship, int32_t x, int32_t y);
    // Neighbourhood searches for another civilization's living ship within the ship's sensor range
    // (on both axes) or within range (Chebyshev squares; in its own sector a ship in orbit also
    // counts while off the map) that the filter accepts; marked as the star searches mark.
    using ShipFilter = std::function<bool(const classStarship* from, const classStarship* candidate)>;
    classStarship* FindEnemyShipInSensorRange(const classStarship* ship);
    classStarship* FindEnemyShipInRange(const classStarship* ship, int32_t range, const ShipFilter& filter);
    // The first unmarked living starbase of the object's owner in its sector, then marked.
    classStarship* FindOwnStarbaseInSector(const OVObject* object);
    void ClearStarbaseSearchMarks(const OVObject* object);
    void ClearShipSearchMarks(const OVObject* object, int context = OVObject::kWorkerSearch);
    // The marked flags of the ships of the object's sector, or of every ship.
    void ClearStackMarks(const OVObject* object);
    // The nearest ship of the owner that awaits orders, is not on AutoPilot and is no trade ship
    // (with mark: not marked yet; the start and the ship found are marked), searching the sectors
    // ring by ring around the start; null when none.
    classStarship* FindNearestTarget(OVObject* from, int32_t owner, int mark);
    // The nearest ship of the start ship's owner on AutoPilot that awaits orders.
    classStarship* FindNearestShipNeedingOrders(const classStarship* from) const;
    classStarship* FindShipOfOwner(int32_t owner, classStarship* near);

    // Fleets: a fleet number, its members in the order they joined and its combined values.
    // Destroyed ships, trade ships and ships that cannot move never join. JoinFleetAt puts the
    // ship into the fleet on its square, or makes it a fleet of one; JoinFleet gathers the
    // owner's other ships on the ship's square into its fleet. A member that leaves gets back the
    // moves it was held to.
    void JoinFleetAt(classStarship* ship);
    void JoinFleet(classStarship* ship);
    void AssignToFleet(classStarship* ship, int32_t fleet);
    void LeaveFleet(classStarship* ship);
    void DisbandFleet(int32_t fleet);
    const FleetRecord* QueryFleetRecord(int32_t fleet) const;
    // The slowest speed, the shortest range and the widest sensor range of the members.
    void RefreshFleetRecord(int32_t fleet);
    void UpdateFleetRecords();
    // The first living member with moves left.
    classStarship* QueryFleetLeader(int32_t fleet) const;
    classStarship* FindFleetMember(int32_t fleet, uint32_t abilityMask) const;
    // The member that fights for the fleet: the highest attack x sqrt(hit points + defence + 1).
    classStarship* QueryFleetChampion(int32_t fleet, int onlyWithMoves) const;
    // Appends the living members (sharing an ability bit when the mask is not 0); how many.
    int32_t QueryFleetMembers(int32_t fleet, std::vector<classStarship*>* list, uint32_t abilityMask,
                              const classStarship* except = nullptr) const;
    int32_t QueryFleetMates(const classStarship* ship, std::vector<classStarship*>* list, uint32_t abilityMask) const;
    void SetFleetTargetShip(int32_t fleet, classStarship* target);
    void SetFleetTargetStar(int32_t fleet, classStar* target);
    void CancelFleetDestination(int32_t fleet);
    // Every living member heads for the point (its destination marker is put there).
    void SetFleetDestination(int32_t fleet, const Vector3& point);
    void SetFleetMoves(int32_t fleet, int32_t moves);
    // Everyone gets the smallest moves left among the members.
    void SyncFleetMoves(int32_t fleet);
    // Setting either order stops every member first.
    void SetFleetGuard(int on, int32_t fleet);
    void SetFleetSentry(int on, int32_t fleet);
    // After the ship moved: the other members follow to its position and facing, leaving their old
    // sector's range together.
    void MoveFleet(classStarship* ship);
    void PlaceFleetAt(int32_t fleet, const Vector3& point);
    // A loaded ship goes back into the index under the fleet number it kept, and the counter stays
    // at or above every number in use, so the next fleet formed takes a new one.
    void RefileInFleet(classStarship* ship);
    // Fleet numbers stay below this; a saved one above it is not a game's.
    static constexpr int32_t kMostFleets = 1 << 24;
    const FleetIndex& QueryFleetIndex() const { return fleetIndex_; }
    int32_t QueryHighestFleet() const { return highestFleet_; }
    void SetHighestFleet(int32_t fleet) { highestFleet_ = fleet; }

    // Lists. Add* appends when not listed yet, files and activates; Remove* takes the entry out of
    // the index and unlinks. Nothing happens on empty lists.
    void AddStar(OVObject* star);
    void RemoveStar(OVObject* star);
    // Takes a destroyed star off the map; the map keeps it until it is cleared, since the star's
    // galaxy slot still points at it.
    void RetireStar(OVObject* star);
    void AddAnomaly(OVObject* anomaly);
    // Ships heading for the anomaly give up, surveyors on AutoSurvey only forget it as a target.
    void RemoveAnomaly(OVObject* anomaly);
    // Off the map into the retired list, freed with the map's lists.
    void RetireAnomaly(OVObject* anomaly);
    void AddResource(OVObject* resource);
    void RemoveResource(OVObject* resource);
    // Off the map, kept (and freed) with the map's spare resources.
    void RemoveResourceToSpare(OVObject* resource);
    // A resource kept aside (mined by a starbase) goes back on the map.
    void ReturnResourceFromSpare(OVObject* resource);
    void AddPlainObject(OVObject* object);
    void RemovePlainObject(OVObject* object);
    void IndexStar(OVObject* star) { IndexObject(&starIndex_, star); }
    void IndexAnomaly(OVObject* anomaly) { IndexObject(&anomalyIndex_, anomaly); }
    void IndexResource(OVObject* resource) { IndexObject(&resourceIndex_, resource); }
    OVObject* QueryFirstStar() const { return starList_; }
    OVObject* QueryFirstAnomaly() const { return anomalyList_; }
    OVObject* QueryFirstResource() const { return resourceList_; }
    OVObject* QueryFirstPlainObject() const { return plainObjectList_; }
    OVObject** QueryPlainObjectListHead() { return &plainObjectList_; }
    const SectorIndex& QueryStarIndex() const { return starIndex_; }
    const SectorIndex& QueryAnomalyIndex() const { return anomalyIndex_; }
    const SectorIndex& QueryResourceIndex() const { return resourceIndex_; }

    // Factories. None files the object: the creator positions it and updates its index.
    OVObject* CreatePlainObject(const char* modelName);
    classStar* CreateStar(const char* modelName, int32_t galaxyIndex);
    classAnomaly* CreateAnomaly(const char* modelName);
    classResource* CreateResource(const char* modelName);
    // "Explosion01" or "Explosion02" at the object's position, holding its last frame.
    OVObject* CreateExplosion(const OVObject* exploding);

    // The display-list request under the map pixel (its user data is the drawn object); the flags
    // choose the first or the topmost request. Null when none.
    GfxDrawRequest* HitTest(int32_t px, int32_t py, uint32_t flags) const;
    GfxDrawRequest* HitTestAt(const Vector3& point, uint32_t flags) const {
        return HitTest(int32_t(point.x), int32_t(point.y), flags);
    }

    // Position finders: count the active objects of the kind on the square of the point (in the
    // point's sector, index order), marking each counted one when `mark`, and give the n-th; when
    // fewer match, n receives how many did and the result is null.
    OVObject* FindStarAt(const Vector3& point, int32_t* n, int mark, int context = OVObject::kWorkerSearch) const;
    OVObject* FindStarOfOwnerAt(const Vector3& point, int32_t owner, int32_t* n, int mark,
                                int context = OVObject::kWorkerSearch) const;
    OVObject* FindAnomalyAt(const Vector3& point, int32_t* n, int mark, int context = OVObject::kWorkerSearch) const;
    OVObject* FindResourceAt(const Vector3& point, int32_t* n, int mark, int context = OVObject::kWorkerSearch) const;
    // The n-th of the ships, else the first star, anomaly or resource on the square of the point;
    // n the total looked at.
    OVObject* FindObjectAt(const Vector3& point, int32_t* n, int mark, int context = OVObject::kWorkerSearch) const;
    OVObject* FindObjectAtSquare(int32_t x, int32_t y, int32_t* n, int mark,
                                 int context = OVObject::kWorkerSearch) const;

    // 1 when square (x, y) (clamped to the map) or a free square near it was found, written to x
    // and y; 0 when none. Occupied squares are those of the objects of the square's sector and
    // its neighbours, so a replacement is never taken from under an object of another sector.
    int CheckSquareFree(int32_t* x, int32_t* y);

    // Neighbourhood searches over the object's sector, then its eight neighbours: the first
    // active star with no worker search mark within range (Chebyshev squares, or on both axes
    // for the sensor form) that the filter accepts. Every candidate in range is marked, also when
    // the filter rejects it, so repeated calls walk through all of them.
    using StarFilter = std::function<bool(const OVObject* from, const OVObject* star)>;
    OVObject* FindStarInRange(const OVObject* from, int32_t range, const StarFilter& filter);
    OVObject* FindStarInSensorRange(const OVObject* from, int32_t sensorRange);

    // Search marks of the kind set to 0 in the object's sector, or on every object of the kind
    // for no object.
    void ClearStarSearchMarks(const OVObject* object, int context = OVObject::kWorkerSearch);
    void ClearAnomalySearchMarks(const OVObject* object, int context = OVObject::kWorkerSearch);
    void ClearResourceSearchMarks(const OVObject* object, int context = OVObject::kWorkerSearch);
    void ClearSearchMarks(const OVObject* object, int context = OVObject::kWorkerSearch);
    // Marks 0x06000000 on every square of every sector (below sectorsPerSide) that holds a star.
    void MarkStarSectors(int32_t sectorsPerSide);

    // One path search at a time on this map: the search keeps its costs in the squares and its
    // nodes in the map's pool.
    std::mutex& QuerySearchLock() { return searchLock_; }

    // Geometry.
    void SetSectorSize(uint32_t width, uint32_t height) {
        sectorWidth_ = width;
        sectorHeight_ = height;
    }
    uint32_t QuerySectorWidth() const { return sectorWidth_; }
    uint32_t QuerySectorHeight() const { return sectorHeight_; }
    uint32_t QuerySectorColumns() const { return sectorColumns_; }
    uint32_t QuerySectorRows() const { return sectorRows_; }
    int32_t PixelToSectorColumn(int32_t px) const;
    int32_t PixelToSectorRow(int32_t py) const;
    static uint32_t MakeSectorKey(int32_t column, int32_t row) {
        return uint32_t(row) << 16 | (uint32_t(column) & 0xFFFF);
    }
    static void SplitSectorKey(uint32_t key, int32_t* column, int32_t* row) {
        *column = int32_t(key & 0xFFFF);
        *row = int32_t(key >> 16);
    }
    uint32_t SectorKeyOf(const Vector3& position) const {
        return MakeSectorKey(PixelToSectorColumn(int32_t(position.x)), PixelToSectorRow(int32_t(position.y)));
    }
    int32_t PixelToSquareCentreX(int32_t px) const { return PixelToColumn(px) * squarePixelWidth_ + 32; }
    int32_t PixelToSquareCentreY(int32_t py) const { return PixelToRow(py) * squarePixelHeight_ + 32; }
    // 1 for a pixel on the map: 0 <= x < width × square width, likewise for y.
    int IsPixelInside(int32_t x, int32_t y) const;
    void SetViewSize(int32_t width, int32_t height) {
        viewWidth_ = width;
        viewHeight_ = height;
    }
    void UpdateVisibleRect();
    void QueryVisibleRect(int32_t* top, int32_t* bottom, int32_t* left, int32_t* right) const;
    void SetMapList(TileMap* first) { mapList_ = first; }
    TileMap* QueryMapList() const { return mapList_ ? mapList_ : const_cast<OVTileMap*>(this); }
    // The layer of this map's list with that name.
    TileMap* FindLayer(const char* name) const { return TileMap::FindMap(QueryMapList(), name); }

protected:
    using Predicate = std::function<bool(const OVObject*)>;
    OVObject* FindAt(const SectorIndex& index, const Vector3& point, int32_t* n, int mark, int context,
                     const Predicate& matches) const;
    void ClearMarks(SectorIndex* index, OVObject* list, const OVObject* object, int context);
    OVObject* CreateInList(OVObject** list, const char* modelName, uint32_t kind);
    OVObject* LinkInList(OVObject* object, OVObject** list, const char* modelName, uint32_t kind);
    // Walks the object's sector, then the eight around it, until `visit` returns true.
    OVObject* SearchNeighbourhood(const SectorIndex& index, const OVObject* from,
                                  const std::function<bool(OVObject*)>& visit) const;
    void IndexObject(SectorIndex* index, OVObject* object);
    void AddBracket(GfxManager* gfx, const OVObject* object, int32_t kind, uint32_t depth);
    void FileInFleet(classStarship* ship, int32_t fleet);
    bool IsFleetMember(const classStarship* ship, int32_t fleet) const;
    void ForEachFleetMember(int32_t fleet, const std::function<void(classStarship*)>& visit) const;
    void ForEachLivingMember(int32_t fleet, const std::function<void(classStarship*)>& visit) const;
    void ComputeFleetRecord(int32_t fleet, FleetRecord* record) const;
    static int32_t QueryChampionScore(const classStarship* ship);
    classStarship* FindNearestShip(const OVObject* from, const std::function<bool(const classStarship*)>& accept) const;
    static void Unindex(SectorIndex* index, OVObject* object);
    void PutInShipIndex(uint32_t key, classStarship* ship);
    static void DeleteObjects(OVObject** list);
    void ForgetTargetAnomaly(const OVObject* anomaly);

    OVObject* shipList_ = nullptr;
    OVObject* deadShipList_ = nullptr;
    OVObject* parkedShipList_ = nullptr;
    OVObject* starList_ = nullptr;
    OVObject* retiredStarList_ = nullptr;
    OVObject* plainObjectList_ = nullptr;
    OVObject* anomalyList_ = nullptr;
    OVObject* spareAnomalyList_ = nullptr;
    OVObject* deadAnomalyList_ = nullptr;
    OVObject* resourceList_ = nullptr;
    OVObject* spareResourceList_ = nullptr;
    TileMap* mapList_ = nullptr;
    uint32_t sectorWidth_ = 1;
    uint32_t sectorHeight_ = 1;
    uint32_t sectorColumns_ = 0;
    uint32_t sectorRows_ = 0;
    int32_t visibleTop_ = 0, visibleBottom_ = 0, visibleLeft_ = 0, visibleRight_ = 0;
    int32_t viewWidth_ = 0;
    int32_t viewHeight_ = 0;
    SectorIndex starIndex_;
    SectorIndex anomalyIndex_;
    SectorIndex resourceIndex_;
    SectorIndex shipIndex_;
    SectorIndex starbaseIndex_;
    std::vector<classStarship*> starbaseList_;
    FleetIndex fleetIndex_;
    std::map<int32_t, FleetRecord> fleetRecords_;
    int32_t highestFleet_ = -1;
    int32_t nextShipSerial_ = 0;
    BracketSource bracketSource_;
    std::mutex searchLock_;
};
