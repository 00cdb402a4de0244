#pragma once
// What the galaxy and the records it owns ask of the folders above them. The map objects, the
// turn logic and the computer players stand on this folder, so the galaxy reaches them only
// through what they register here: an object answering for stars and ships, the bodies of the
// worker threads' steps, the messages for the user-interface thread and the classes of the
// computer players. Nothing registered gives the quiet answer of an empty map.
#include <cstdint>
#include <vector>

#include "engine/graphics/vector3.h"

class OVObject;
class classCivilization;
class classColony;
class classEventType;
class classGalaxy;
class classPlanet;
class classStar;
class classStarship;

// A starbase as the colonies' production sees it.
struct StarbaseAssist {
    int32_t owner = -1;
    // Sum of its modules' production assist.
    int32_t productionAssist = 0;
};

// A ship or star of another civilization that a civilization's sensors cover: its owner and
// map square.
struct SensorSighting {
    int32_t owner;
    int32_t x, y;
};

// What the civilizations, colonies and planets need to know of the map objects.
class GalaxyMapLinks {
public:
    virtual ~GalaxyMapLinks() = default;

    // Owning civilization of a star, -1 for none (and for no star).
    virtual int32_t QueryStarOwner(const classStar* star);
    // 1 when ships in the star's orbit defend it.
    virtual int32_t StarHasDefenders(const classStar* star);
    // Sector column and row of a star, -1 for no star.
    virtual int32_t QueryStarSectorX(const classStar* star);
    virtual int32_t QueryStarSectorY(const classStar* star);
    // Millions living in the star's colonies.
    virtual uint32_t QueryStarPopulation(const classStar* star);
    // Weighted strength of a civilization's active ships.
    virtual int32_t CalcMilitaryStrength(int32_t civilization);
    // Monthly maintenance of the civilization's active ships.
    virtual int32_t CalcShipMaintenance(int32_t civilization);
    // Sum over the civilization's starbases of their modules' value for an ability.
    virtual int32_t SumStarbaseAbility(int32_t civilization, int32_t ability);
    // The map layers of a galaxy of that many sectors a side are made (after the old map was
    // cleared); the map layers go, with every star, anomaly and resource on them.
    virtual void BuildMap(int32_t sectorsPerSide);
    virtual void ClearMap();
    // Influence of the civilization's active stars in a sector, and the Culture module total of
    // its active starbases there.
    virtual int32_t SumStarInfluenceInSector(int32_t, int32_t, int32_t) { return 0; }
    virtual int32_t SumStarbaseCultureInSector(int32_t, int32_t, int32_t) { return 0; }
    // The player's fog of war rebuilt from the sensors on the map.
    virtual void RebuildFog() {}
    // The player's fog byte of a map square; 255 (never explored) without a fog layer.
    virtual uint8_t QueryFogByte(int32_t, int32_t) { return 255; }
    // The active ships (in list order), then the active stars, of the owners whose bit is set in
    // `owners` (bit i for civilization i) that lie within a sensor circle of one of the
    // civilization's own active ships or stars; appended to `out`.
    virtual void CollectSightings(int32_t, uint64_t, std::vector<SensorSighting>*) {}
    // Resource objects owned by a civilization, and those the player's fog does not hide.
    virtual void CountResources(int32_t, int32_t* owned, int32_t* visible) { *owned = *visible = 0; }
    // The starbases standing in a sector, appended to `out`.
    virtual void CollectSectorStarbases(int32_t sectorX, int32_t sectorY, std::vector<StarbaseAssist>& out);

    // --- Ships built by colonies ---------------------------------------------------------
    // Free orbit slots of a star, 0..16 (0 for no star).
    virtual int32_t QueryNumFreeOrbitSlots(const classStar* star);
    // A new ship of the design for the owner, standing inactive on the star, filed in its sector,
    // in service, with the colony and star as its home (and a row in the human player's ship
    // list); null when it could not be made.
    virtual classStarship* BuildColonyShip(const char* design, int32_t owner, classColony* colony, classStar* star);
    // 0 when the ship entered one of the star's orbit slots; 1 when the star is full or the ship
    // is in orbit already.
    virtual int32_t EnterOrbit(classStar* star, classStarship* ship);
    // 1 when the ship is in orbit or active on the map.
    virtual int32_t IsShipPlaced(const classStarship* ship);
    // The ship type's record name, its display name and the ship's own name ("" without ship).
    virtual const char* QueryShipClassName(const classStarship* ship);
    virtual const char* QueryShipTypeName(const classStarship* ship);
    virtual const char* QueryShipName(const classStarship* ship);
    // The id of the ship's type, -1 without ship.
    virtual int32_t QueryShipTypeId(const classStarship* ship);
    virtual void SetShipAIRole(classStarship* ship, int32_t role);
    virtual void UpdateStarIcons(classStar* star);
    // The human player's fleet records and fog of war, after his sensor range changed.
    virtual void RebuildPlayerSight();
    // A small picture with a text for the player, without sound.
    virtual void ShowEventPicture(const char* picture, const char* text);

    // --- The computer players' counts ----------------------------------------------------
    // Ships of the civilization with hit points above 0 and the troop ability.
    virtual int32_t CountTroopShips(int32_t civilization);
    // Destroys the ships in the star's orbit slots whose mission code is `mission`.
    virtual void DestroyOrbitingShips(classStar* star, int32_t mission);
    // Pixel position of a star (the origin for no star).
    virtual Vector3 QueryStarPosition(const classStar* star);
    // The star's name, "" for no star.
    virtual const char* QueryStarName(const classStar* star);

    // --- Ships, as the trade routes see their freighters ---------------------------------------
    // Owning civilization, -1 for no ship.
    virtual int32_t QueryShipOwner(const classStarship* ship);
    virtual Vector3 QueryShipPosition(const classStarship* ship);
    virtual int32_t QueryShipHitPoints(const classStarship* ship);
    virtual int32_t QueryShipSerial(const classStarship* ship);
    // The star the ship was built at, null for none.
    virtual classStar* QueryShipHomeStar(const classStarship* ship);
    // The star the ship heads for, null for none.
    virtual classStar* QueryShipTargetStar(const classStarship* ship);
    // 1 while the ship has a destination (marker on the map, or a target star, ship or planet).
    virtual int32_t ShipHasDestination(const classStarship* ship);
    // The starbases' share of a trade amount the ship carries.
    virtual int32_t QueryShipTradeAssist(const classStarship* ship, int32_t amount);
    // The route slot the freighter runs, -1 for none.
    virtual void SetFreighterRoute(classStarship* ship, int32_t route);
    virtual void CancelShipDestination(classStarship* ship);
    // Moves the ship and files it under its new square.
    virtual void MoveShip(classStarship* ship, const Vector3& position);
    // A freighter leaving its route for good: destroyed without a report and never relaunched.
    virtual void DestroyFreighter(classStarship* ship);
    // Hands the freighter to another civilization, its animation kept.
    virtual void ChangeFreighterOwner(classStarship* ship, int32_t civilization);
    // Puts the ship back into the map's ship list unless the map holds it already.
    virtual void ReturnShipToMap(classStarship* ship);
    // Onto the home star with no destination, no path and 1 hit point.
    virtual void ParkFreighter(classStarship* ship, classStar* home);
    // Off towards a star: target and marker there, auto-pilot for the player, one square out.
    virtual void StartFreighterTowards(classStarship* ship, classStar* star);
    // Back on the route after a peace: the ship's path is planned to the end it heads for.
    virtual void ResumeFreighter(classStarship* ship, classStar* end);
    // At one end of an established route: the path is cleared and the other end becomes the goal.
    virtual void TurnFreighterTowards(classStarship* ship, classStar* star);
    // The trade ship that opened route `slot` of a civilization makes way for the route's own
    // freighter, a ship of the decoration type based at home; null when none could be made.
    virtual classStarship* ReplaceFreighter(classStarship* ship, int32_t civilization, classStar* home, int32_t slot);
    // The ship's save record into `size` bytes; 1 when written.
    virtual int WriteShipRecord(const classStarship* ship, uint8_t* record, uint32_t size);
    // A freighter off the map, made again from its save record; null when the record shows it on
    // the map (the ships file restores those) or it cannot be made.
    virtual classStarship* RestoreFreighter(const uint8_t* record, uint32_t size, int32_t saveVersion);
    // Bytes a ship record of an older save version lacks.
    virtual uint32_t QueryShipRecordSizeDelta(int32_t saveVersion);

    // --- Stars and ships, as the empires' lookups and their end see them -----------------------
    // 1 for a star on the map.
    virtual int32_t IsStarActive(const classStar* star);
    virtual int32_t QueryStarPlanetCount(const classStar* star);
    // Planet of star slot 0..4, null for none.
    virtual classPlanet* QueryStarPlanet(const classStar* star, int32_t slot);
    // The influence the star exerts, and the defence of the ships in its orbit.
    virtual int32_t QueryStarInfluence(const classStar* star);
    virtual int32_t QueryStarDefence(const classStar* star);
    // 1 while the player's fog of war hides the star (and for no star).
    virtual int32_t QueryStarHiddenByFog(const classStar* star);
    // Only the owner changes (a new home star); ChangeStarOwner hands the colonies over too.
    virtual void SetStarOwner(classStar* star, int32_t civilization);
    virtual void ChangeStarOwner(classStar* star, int32_t civilization);
    // The star shows the model as its picture, playing the model's "Default" animation.
    virtual void SetStarPicture(classStar* star, const char* modelName);
    // A colony of the civilization on the planet without a ship; null when none was founded.
    virtual classColony* FoundColony(classPlanet* planet, int32_t civilization, uint32_t population);
    // The map's ship list in order (null after the last).
    virtual classStarship* QueryFirstShip();
    virtual classStarship* QueryNextShip(const classStarship* ship);
    virtual int32_t QueryShipAttack(const classStarship* ship);
    virtual int32_t QueryShipHiddenByFog(const classStarship* ship);
    virtual int32_t IsShipDestroyed(const classStarship* ship);
    // 1 for the stand-ins of the decoration type that run trade routes.
    virtual int32_t IsDecorationShip(const classStarship* ship);
    virtual classStarship* QueryShipTargetShip(const classStarship* ship);
    // The ship is destroyed, given the order code first unless it is -1; it stays in the ship
    // list (marked) until the map purges its wrecks.
    virtual void DestroyShip(classStarship* ship, int32_t orderCode);
    // The ship acts on its standing order (sentry, guard, survey, sweep, ...).
    virtual void RunStandingOrder(classStarship* ship);
    // Pixel position of any map object.
    virtual Vector3 QueryObjectPosition(const OVObject* object);
    // The owners (-1 for none) of the map objects filed in sector (x, y).
    virtual void CollectSectorOwners(int32_t x, int32_t y, std::vector<int32_t>* owners);
};

// The steps of the worker threads. Each runs under the galaxy lock; a step that returns 1 has
// more to do and is called again with the next step number after the lock was free for a
// moment, so the user-interface thread and stop requests get their turn between steps.
struct GalaxyWorkerSteps {
    // The AI-planning thread: the monthly galaxy update, then every computer player's planning.
    int (*planning)(classGalaxy* galaxy, int32_t step) = nullptr;
    // The AI thread: range grids, sector influence and defections.
    int (*aiUpdate)(classGalaxy* galaxy, int32_t step) = nullptr;
    // One pass of the optional ship mover; called about every 10 ms while the thread runs.
    void (*moveShips)(classGalaxy* galaxy) = nullptr;
    // Hands a message to the user-interface thread (the galaxy's kMessage... codes).
    void (*report)(uint32_t message) = nullptr;
};

// Constructs the class of a computer player for a race code, or gives null for a race code that
// has none (the plain civilization is made then).
using ComputerPlayerFactory = classCivilization* (*)(int32_t raceCode, int32_t index);

// The random-event window of the screens: shows an event type's own texts for a planet of the
// player, or queues them while a blocking window is open. Registered by the screens; without one
// the data-driven random events are only logged.
using RandomEventWindow = void (*)(classEventType* type, classPlanet* planet);
void SetRandomEventWindow(RandomEventWindow window);
RandomEventWindow QueryRandomEventWindow();
// The same window's pop-up stories: a text with a picture file and the music while it is up,
// queued (queue 1) or shown when nothing blocks. Without one the story goes to the player's
// messages.
using RandomEventPopup = void (*)(const char* text, const char* picture, const char* sound, int queue);
void SetRandomEventPopup(RandomEventPopup popup);
RandomEventPopup QueryRandomEventPopup();
