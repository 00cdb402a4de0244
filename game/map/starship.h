#pragma once
// A ship on the galaxy map: every warship, colony ship, troop transport, constructor, freighter,
// trade ship and starbase of every civilization. It lives in the ship list of the "GameLayer"
// map and keeps what its type does not: owner, damage, moves, troops, targets, orbit, standing
// orders, bonuses, fleet and the marker of its destination. The values derived each turn (hit
// points, speed, moves, sensor range, range) are computed from the type and the owner's
// abilities when asked. Ships refer to one another by serial number.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/map/ov_object.h"

class classAnomaly;
class classCivilization;
class classColony;
class classPlanet;
class classShipType;
class classStar;
namespace platform {
class Files;
}
class classResource;
class classStarbase;
class classStarbaseModuleType;
class Canvas;
class TileGrid;
struct FleetRecord;
struct ShipPathStep;

// What a civilization's race adds to its ships: a percentage of speed and a range bonus (a tenth
// of it in sectors). Both 0 until the race is set up.
struct RaceShipTraits {
    int32_t speedPercent = 0;
    int32_t rangeBonus = 0;
    // Ten points of attack and defence percentage per step.
    int32_t combatBonus = 0;
};
void SetRaceShipTraits(int32_t civilization, const RaceShipTraits& traits);
const RaceShipTraits& QueryRaceShipTraits(int32_t civilization);

// What a computer player tells its constructors: the weights of the three starbase roles.
struct StarbaseWeights {
    int32_t weight[3] = {0, 0, 0};
};
void SetStarbaseWeights(int32_t civilization, const StarbaseWeights& weights);
// The weight of role 1..3; 0 for any other role or civilization.
int32_t QueryStarbaseWeight(int32_t civilization, int32_t role);

class classStarship;

// The colony ship whose planet the player is choosing: hiding it keeps it in its fleet.
void SetPlanetSelectShip(const classStarship* ship);

class classStarship : public OVObject {
public:
    static constexpr uint32_t kRecordSize = 752;
    static constexpr int32_t kPursuerSlots = 36;
    // Colour of ships whose owner has no civilization record.
    static constexpr uint32_t kUnownedColour = 0x2096FF;
    // United Planets laws the ship code reads: 25 stops terror stars, 30 fixes constructor speed.
    static constexpr int32_t kLawNoTerrorStars = 25, kLawConstructorSpeed = 30;
    // Law 5 arms the troop ships of United Planets members; law 17 lets allies' starbases help.
    static constexpr int32_t kLawArmedTroops = 5, kLawAlliedStarbases = 17;
    // First-time flag of the picture shown when the player's first trade ship is blown up.
    static constexpr int32_t kFirstFreighterKilledFlag = 6;
    // Owner abilities the ship code reads.
    static constexpr int32_t kAbilityAttack = 1, kAbilityDefense = 2, kAbilitySpeed = 3, kAbilityHitPoints = 12,
                             kAbilityRepair = 13, kAbilitySensors = 14;
    // Trade ships knocked off the map come back at every third turn start.
    static constexpr int32_t kResetPeriod = 3;
    // Probe modes: which code runs the encounter probes for the ship.
    static constexpr int32_t kProbeAnimationStart = 1, kProbePlanning = 2, kProbeAnimationEnd = 3, kProbeQuickMove = 4,
                             kProbeTeleport = 5;
    // Encounter flag set when a probe stopped the ship.
    static constexpr uint32_t kEncounterBlocked = 0x1;

    classStarship();
    ~classStarship() override;

    // --- Identity ------------------------------------------------------------------------
    int32_t QueryOwner() const override { return owner_; }
    void SetOwner(int32_t owner) { owner_ = owner; }
    int32_t QuerySerial() const { return serial_; }
    void SetSerial(int32_t serial) { serial_ = serial; }
    int32_t QueryTypeID() const { return typeId_; }
    classShipType* QueryShipType() const { return shipType_; }
    // Takes type id, hit points, speed as moves and abilities from the type; the ship stays
    // inactive until it is launched.
    void CreateFromType(classShipType* type, int32_t owner);
    // Names the ship and its destination marker ("%s Destination"); an empty text changes nothing.
    void SetName(const char* name);
    // Slot 1's model when slot 0 holds the highlight pair, else slot 0's; "<owner><type model>"
    // when slot 0 is empty.
    const char* QueryModelName();
    const char* QueryClassName() const;
    const char* QueryTypeName() const;
    int32_t QueryCost() const;
    int IsStarbase() const;
    int IsTradeShip() const;
    // The owner's record, or null.
    classCivilization* QueryOwnerCivilization() const;

    // --- Accessors -------------------------------------------------------------------------
    int32_t QueryHitPoints() const { return hitPoints_; }
    void SetHitPoints(int32_t hitPoints) { hitPoints_ = hitPoints; }
    int32_t QueryBaseMaxHitPoints() const { return baseMaxHitPoints_; }
    int32_t QueryMovesLeft() const { return movesLeft_; }
    void SetMovesLeft(int32_t moves) { movesLeft_ = moves; }
    int32_t QuerySpeedAboveFleet() const { return speedAboveFleet_; }
    void SetSpeedAboveFleet(int32_t speed) { speedAboveFleet_ = speed; }
    int32_t QueryTroops() const { return troops_; }
    void SetTroops(int32_t troops) { troops_ = troops; }
    uint32_t QueryAbilities() const { return abilities_; }
    void SetAbilities(uint32_t abilities) { abilities_ = abilities; }
    int HasAbility(uint32_t mask) const { return (abilities_ & mask) ? 1 : 0; }
    int32_t QueryFleet() const { return fleet_; }
    void SetFleet(int32_t fleet) { fleet_ = fleet; }
    int IsDestroyed() const { return destroyed_; }
    void SetDestroyed(int32_t destroyed, int16_t month) {
        destroyed_ = destroyed;
        monthDestroyed_ = month;
    }
    int16_t QueryMonthDestroyed() const { return monthDestroyed_; }
    int IsInOrbit() const { return orbitStar_ != nullptr; }
    classStar* QueryOrbitStar() const { return orbitStar_; }
    void SetOrbitStar(classStar* star, int32_t slot) {
        orbitStar_ = star;
        orbitSlot_ = slot;
    }
    int32_t QueryOrbitSlot() const { return orbitSlot_; }
    classStar* QueryHomeStar() const { return homeStar_; }
    void SetHomeStar(classStar* star) { homeStar_ = star; }
    classStar* QueryTargetStar() const { return targetStar_; }
    void SetTargetStar(classStar* star) { targetStar_ = star; }
    classStarship* QueryTargetShip() const { return targetShip_; }
    void SetTargetShip(classStarship* ship) { targetShip_ = ship; }
    classPlanet* QueryTargetPlanet() const { return targetPlanet_; }
    void SetTargetPlanet(classPlanet* planet) { targetPlanet_ = planet; }
    classAnomaly* QueryTargetAnomaly() const { return targetAnomaly_; }
    void SetTargetAnomaly(classAnomaly* anomaly) { targetAnomaly_ = anomaly; }
    OVObject* QueryAITarget() const { return aiTarget_; }
    void SetAITarget(OVObject* target) { aiTarget_ = target; }
    // The colony that built the ship, kept by its slot: its improvements raise the ship's attack
    // and defence while it stands. Null when it never had one or the colony is gone.
    classColony* QueryBuildingColony() const;
    int32_t QueryBuildingColonySlot() const { return buildingColony_; }
    void SetBuildingColony(const classColony* colony);
    // Called when the colony of that slot is destroyed, so a later colony there is not taken
    // for it.
    void ForgetBuildingColony(int32_t slot);
    classStarship* QueryNext() const { return static_cast<classStarship*>(next_); }
    int32_t QueryExperiencePoints() const { return experiencePoints_; }
    void SetExperiencePoints(int32_t points) { experiencePoints_ = points; }
    int32_t QueryExperienceLevel() const { return experienceLevel_; }
    void SetExperienceLevel(int32_t level) { experienceLevel_ = level; }
    int32_t QueryAIControlled() const { return aiControlled_; }
    void SetAIControlled(int32_t flag) { aiControlled_ = flag; }
    int32_t QueryAIMission() const { return aiMission_; }
    void SetAIMission(int32_t mission) { aiMission_ = mission; }
    int32_t QueryAIRole() const { return aiRole_; }
    void SetAIRole(int32_t role) { aiRole_ = role; }
    int32_t QueryStarbaseRole() const { return starbaseRole_; }
    void SetStarbaseRole(int32_t role) { starbaseRole_ = role; }
    int32_t QueryPursuers(int32_t civilization) const;
    void AddPursuer(int32_t civilization);
    int32_t QueryTradeRoute() const { return tradeRoute_; }
    void SetTradeRoute(int32_t route) { tradeRoute_ = route; }
    int32_t QueryResetCounter() const { return resetCounter_; }
    void SetResetCounter(int32_t counter) { resetCounter_ = counter; }
    classStarbase* QueryStarbase() const { return starbase_; }
    OVObject* QueryDestinationMarker() const { return destinationMarker_; }
    void SetDestinationMarker(OVObject* marker) { destinationMarker_ = marker; }
    ShipPathStep* QueryPath() const { return path_; }
    int32_t QueryProbeMode() const { return probeMode_; }
    void SetProbeMode(int32_t mode) { probeMode_ = mode; }
    int32_t QueryMoving() const { return moving_; }
    void SetMoving(int32_t moving) { moving_ = moving; }
    uint32_t QueryEncounterFlags() const { return encounterFlags_; }
    void SetEncounterFlags(uint32_t flags) { encounterFlags_ = flags; }
    int32_t QuerySensorSquareX() const { return sensorX_; }
    int32_t QuerySensorSquareY() const { return sensorY_; }
    // The radius of the circle added at the sensor square.
    int32_t QuerySensorRadius() const { return sensorRadius_; }
    void SetSensorSquare(int32_t x, int32_t y) {
        sensorX_ = x;
        sensorY_ = y;
    }
    int32_t QueryTargetShipSerial() const { return targetShipSerial_; }
    int32_t QueryReplanCount() const { return replanCount_; }

    // Standing orders.
    int32_t QuerySentry() const { return sentry_; }
    void SetSentry(int32_t on) { sentry_ = on; }
    int32_t QueryGuard() const { return guard_; }
    void SetGuard(int32_t on) { guard_ = on; }
    int32_t QueryAutoAttack() const { return autoAttack_; }
    void SetAutoAttack(int32_t on) { autoAttack_ = on; }
    int32_t QueryAutoSurvey() const { return autoSurvey_; }
    void SetAutoSurvey(int32_t on) { autoSurvey_ = on; }
    int32_t QueryAutoRetreat() const { return autoRetreat_; }
    void SetAutoRetreat(int32_t on) { autoRetreat_ = on; }
    int32_t QuerySectorSweep() const { return sectorSweep_; }
    void SetSectorSweep(int32_t on) { sectorSweep_ = on; }
    int32_t QueryAutoPilot() const { return autoPilot_; }
    void SetAutoPilot(int32_t on) { autoPilot_ = on; }
    int32_t QueryPlayerOrder() const { return playerOrder_; }
    void SetPlayerOrder(int32_t on) { playerOrder_ = on; }

    // Bonuses from random events and anomalies.
    int32_t QueryAttackBonus() const { return attackBonus_; }
    void SetAttackBonus(int32_t bonus) { attackBonus_ = bonus; }
    int32_t QueryDefenseBonus() const { return defenseBonus_; }
    void SetDefenseBonus(int32_t bonus) { defenseBonus_ = bonus; }
    int32_t QueryBonusHitPoints() const { return bonusHitPoints_; }
    void SetBonusHitPoints(int32_t bonus) { bonusHitPoints_ = bonus; }
    int32_t QueryBonusSpeed() const { return bonusSpeed_; }
    void SetBonusSpeed(int32_t bonus) { bonusSpeed_ = bonus; }

    // --- Derived values ------------------------------------------------------------------
    // Base maximum plus bonus, raised by the owner's hit-point ability; at least 1. Cuts the
    // current hit points to it.
    int32_t QueryMaxHitPoints();
    // Moves per turn; a starbase moves only as a terror star.
    int32_t QuerySpeed() const;
    // The moves granted at turn start: the fleet's speed in a fleet, else the ship's own.
    int32_t QueryTurnMoves();
    int32_t QuerySensorRange() const;
    // Range in sectors: the type's plus a tenth of the owner's range bonus, at least 0.
    int32_t QueryRange() const;
    int32_t QueryFleetRange() const;
    int32_t QueryFleetSensorRange() const;
    // --- Combat (starship_combat.cpp) ------------------------------------------------------
    // The strengths used in combat.
    int32_t QueryAttack() const;
    int32_t QueryDefense() const;
    // Experience points needed for `level`: (attack + defence) ^ (max(level, 1) ^ 0.3).
    int32_t QueryExperienceThreshold(int32_t level) const;
    // Adds points; the level rises by at most one when they pass the next threshold.
    void AddExperience(int32_t points);
    // Help of the own (and, under the allied-starbase law, allies') starbases in the ship's
    // sector, and the penalty (0 or less) of enemy starbases there.
    int32_t QueryRepairAssist() const;
    int32_t QueryAttackAssist() const;
    int32_t QueryDefenseAssist() const;
    int32_t QuerySpeedAssist() const;
    int32_t QuerySlowEnemiesPenalty() const;
    // The starbases' share of a trade amount; at least 1 while the amount is not 0.
    int32_t QueryTradeAssist(int32_t amount) const;
    // The sum of one module ability over every starbase in the ship's sector, whoever owns it.
    int32_t QueryStarbaseAbilityAround(const char* ability) const;
    // No hit points left, or no valid owner.
    int IsDead() const;
    // `inBattle` 1 when it falls in combat, 0 when it is removed otherwise. A trade ship is
    // knocked off the map for a while its first three times; destroying twice does nothing.
    void Destroy(int inBattle);
    int IsNonCombatant() const;
    // Moves left, active, not on Guard or Sentry, not destroyed.
    int IsAwaitingOrders() const { return movesLeft_ > 0 && IsActive() && !guard_ && !sentry_ && !destroyed_ ? 1 : 0; }

    // --- Battle display (starship_battle_display.cpp) -------------------------------------------
    // Shows this ship's battle against `target` (a star's defender when `star` is given) and then
    // runs `aftermath`. `target`'s Sentry order is cleared first, or its Guard order when it has
    // none. With `show` set, no star, a registered display host and both ships still in play the
    // battle is animated and `aftermath` runs when the animation ends, from a later frame step;
    // otherwise it runs before the call returns. 1 while the aftermath is still to run, 0 when it
    // has run; the ships wait while `GalaxyMap::QueryBattleShowing` (the hold included).
    int ShowBattle(classStarship* target, classStar* star, int show, int32_t result, std::function<void()> aftermath);
    // The weapon's model ("<Weapon>01", "Phasor01" for a type without a weapon) and sound
    // names, in a text of the ship that the next call overwrites.
    const char* QueryWeaponModel();
    const char* QueryWeaponSound();
    // The damage sprite for the hit points left: 1 when nothing changed or it was removed, 0 when
    // a damage animation started, else the failure of playing it. Changes nothing (0) while
    // damage is not shown.
    int UpdateDamageSprite();
    // "Default" again in slot 0 and, with the highlight pair, slot 1.
    void ResetAnimations();
    // The message of a battle of several ships on each side, for the player.
    static void PostGroupBattleMessage(const classCivilization* attacker, int32_t attackersLost,
                                       const classCivilization* target, int32_t defendersLost, int32_t x, int32_t y);

    // --- Arrival at a star (starship_arrival.cpp, starship_orbit.cpp, starship_transports.cpp) -
    // What the ship does at the star on the square it enters, by its probe mode; 1 when stopped.
    int ArriveAtStar(classStar* star);
    void ColonizeTargetStar();
    void ColonizeAtStar(classStar* star);
    void ChooseColonyPlanet(classStar* star);
    void TradeAtStar(classStar* star, classCivilization* own);
    // 1 when a route was established at the star.
    int OpenTradeRoute(classStar* star);
    void InvadeStar(classStar* star);
    // Into orbit of the star, or (null) out of orbit onto a free square beside it.
    void SetOrbit(classStar* star);
    // 0 with the direction 0..7 of a neighbouring square the ship may enter; 1 when none.
    int FindFreeAdjacentSquare(int32_t* direction);
    // Troops aboard the fleet's troop ships; 0 for a ship sailing alone.
    int32_t QueryFleetTransports() const;
    // After an invasion this ship led: the transports pay the `lost` troops, and what is left
    // lands on the conquered star (none when it was not taken).
    void LandTransports(int32_t lost, classStar* star);
    // --- Anomalies (starship_anomaly.cpp) --------------------------------------------------
    // 1 when the ship surveyed the anomaly.
    int ArriveAtAnomaly(classAnomaly* anomaly);

    // --- Battles (starship_battle.cpp, starship_battle_aftermath.cpp) -------------------------
    // What a duel or a fleet battle leaves: no side, the defenders, the attackers.
    static constexpr int32_t kBattleNoneLeft = 0, kBattleDefendersLeft = 1, kBattleAttackersLeft = 2;
    // Battle tallies of a civilization: enemy ships destroyed, own ships lost.
    static constexpr int32_t kTallyEnemyShipsDestroyed = 20, kTallyOwnShipsLost = 21;
    // A duel stops after this many rounds, and a detonation spares an enemy it fought this often.
    static constexpr int32_t kMaxDuelRounds = 1000, kMaxDetonationFights = 100;
    // Fights the target (a star's defender when `star` is given), a duel or a fleet battle, and
    // applies the aftermath. This ship when it was lost or has no attack strength, the target when
    // only the target was lost, null when both live.
    classStarship* Attack(classStarship* target, classStar* star);
    // This ship attacks `other` one on one; the battle result code.
    int32_t ResolveBattle(classStarship* other);
    // Below 0 when `other` is the stronger.
    int32_t QueryBattleOdds(const classStarship* other) const;
    int32_t ResolveFleetBattle(classStarship* target);
    // Fights every ship at war with the owner within the type's DetonateRadius.
    void Detonate();
    // Null when the star has no defender with hit points; this ship when it was lost, the
    // defender when it was lost, else what Attack gave.
    classStarship* AttackStarDefender(classStar* star);
    classStarship* FindEnemyWithin(int32_t radius);
    // The aftermath of a battle with the target: moves, standing orders, losses, tallies and the
    // battle log.
    void ApplyBattleAftermath(classStarship* target);
    void ApplyFleetBattleResults(classStarship* target);
    // The event-log entries of this ship and `other` when they were lost.
    void LogBattleLosses(classStarship* other);

    // --- Encounters (starship_encounters.cpp) ---------------------------------------------------
    // What the map's probes hand over: a ship met (alone or by its fleet), a star, an anomaly or a
    // resource reached. They set the blocked bit of the encounter flags when the ship must stop.
    int EncounterShip(classStarship* other);
    int MeetShipAsFleet(classStarship* other);
    int ReachStar(classStar* star);
    int ReachAnomaly(OVObject* anomaly);
    int ReachResource(OVObject* resource);
    // The hostile meeting: the attacker, or what Attack gave for a ship of the player's.
    classStarship* MeetShip(classStarship* other);
    classStarship* MeetStar(classStar* star);
    int IsSquareBlocked(int32_t x, int32_t y);
    // Whether a ship or a defended star of an enemy (of `civilization`, -1 for any) lies on the
    // steps the ship can take this turn.
    int IsEnemyOnPath(int32_t civilization);
    int IsTargetWithinReach(int32_t civilization) const;
    void RunStandingOrders();
    void ClearStandingOrders();

    // --- Geometry ------------------------------------------------------------------------
    int32_t QueryPixelDistance(const OVObject* object) const;
    void PlaceAtSquare(int32_t x, int32_t y);
    int IsWithinMoves(int32_t x, int32_t y) const;

    // --- Turn and ownership ----------------------------------------------------------------
    void StartTurn(classCivilization* owner);
    static void StartTurnForList(classStarship* first, int32_t civilization);
    static void StartTurnForComputerList(classStarship* first);
    void RecordBestShip();
    void ChangeOwner(int32_t owner);
    // Shares the troops out among the star's colonies.
    void UnloadTroops(classStar* star);
    // No destination: the marker is parked off the map and the targets are cleared.
    void CancelDestination();
    // A human ship's sensor circle moves to its square; with `remove`, the circle recorded last
    // leaves the fog (any owner).
    void UpdateSensorFog(int remove);
    uint32_t QueryColour() const { return colour_; }
    void SetColour(uint32_t colour) { colour_ = colour; }

    // --- Presence on the map ---------------------------------------------------------------
    // Slot 0 takes "<model>HL" with the plain model in slot 1 when that exists. 0 when the slot
    // holds a sprite afterwards, 1 when it is empty.
    int SetModel(const char* modelName, int32_t slot);
    uint32_t SubmitSprites(GfxManager* gfx) override;
    uint32_t Draw(GfxManager* gfx) { return SubmitSprites(gfx); }
    // Deactivating a fleet member takes it out of its fleet.
    void SetActive(int on);
    void ReturnToMap();
    // Sectors from the ship's sector to its owner's territory (for a starbase, to the owner's
    // nearest star or other starbase).
    int32_t QueryHomeDistance();
    // Files the ship again in its map's sector index after a move.
    void UpdateSectorIndex();

    // --- Path (starship_path.cpp) ------------------------------------------------------------
    static constexpr uint32_t kPathFlags = 137;
    static constexpr int32_t kPathNodeLimit = 1000;
    static constexpr int32_t kMaxPathSteps = 250;
    static constexpr int32_t kReplanReset = 100;
    static constexpr int32_t kReplanGiveUp = 50;
    ShipPathStep* NewPathStep(int32_t heading);
    void AppendPathStep(int32_t heading);
    // At the front, behind a first step in flight.
    void PushPathStep(int32_t heading);
    void PopPathStep();
    // With all = 0 a first step in flight stays.
    void ClearPath(int all);
    void CopyPath(const ShipPathStep* first);
    int32_t CountPathSteps() const;
    // 0 when a path to square (x, y) now exists, 1 otherwise (the destination may be cancelled).
    int SetDestination(int32_t x, int32_t y, int clip);
    int PlotFleetPath(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY, int clip);
    // 1 when the ship has no destination or no path to it.
    int ReplotDestination(int clip);
    // Places the marker (on the target ship, the target star or square (x, y)) without planning;
    // 0 when placed and the ship is not on (x, y) yet.
    int PlotPathTo(int32_t x, int32_t y);
    // Cuts the goal to about one turn's moves from the start; the result is the leg goal.
    void ClipLegGoal(int32_t startX, int32_t startY, int32_t* goalX, int32_t* goalY);
    int32_t QueryLegGoalX() const { return legGoalX_; }
    int32_t QueryLegGoalY() const { return legGoalY_; }
    // The search's step cost: 2 straight, 3 diagonal, TileGrid::kStepImpossible where the probes
    // would stop the ship.
    static uint32_t AStarStepCost(void* ship, TileGrid* map, uint32_t* fromSquare, uint32_t* toSquare, int32_t x,
                                  int32_t y, int32_t direction, uint32_t flags);
    // Builds the steps from the search's cost field, walking back from the goal; 0 when done.
    int ExtractPath(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY, uint32_t flags);
    int ExtractPathToShip(int32_t goalX, int32_t goalY, uint32_t flags);
    void SetReplanCount(int32_t count) { replanCount_ = count; }

    // --- Destinations and orders (starship_orders.cpp) ----------------------------------------
    // Ships of this civilization, and of civilizations of this class, have no range limit.
    static constexpr int32_t kUnlimitedRangeCiv = 17, kUnlimitedRangeClass = 5;
    int IsWithinRange(float px, float py, int tell);
    int IsInRangeHere(int tell);
    int SetDestinationMarker(float px, float py);
    int SetDestinationPoint(const Vector3& point, int check);
    int IsMarkerOnMap() const;
    int32_t QueryMarkerX() const;
    int32_t QueryMarkerY() const;
    int HasDestination() const;
    int IsDestinationInRange();
    void CancelPursuers();
    void GoToSquare(int32_t x, int32_t y);
    void Pursue(classStarship* target);
    void ReturnToNearestColony();
    void StartSectorSweep(int32_t sectorKey);
    void NextSweepLeg();
    int ClearSectorSweep();
    int32_t QuerySweepSector() const { return sweepSector_; }
    int32_t QuerySweepX() const { return sweepX_; }
    int32_t QuerySweepY() const { return sweepY_; }
    int32_t QueryGoalX() const { return goalX_; }
    int32_t QueryGoalY() const { return goalY_; }
    // The square a computer player's order aims the ship at, without plotting a path.
    void SetGoalSquare(int32_t x, int32_t y) {
        goalX_ = x;
        goalY_ = y;
    }
    int WakeSentry();
    int WakeGuard();
    // Direction bits 1 up, 2 down, 4 left, 8 right, 16 up-left, 32 up-right, 64 down-left,
    // 128 down-right; state 1 is a press.
    void KeyCallback(int32_t key, int32_t state);

    // --- Computer players' modes (starship_ai_orders.cpp) -------------------------------------
    static constexpr int32_t kMaxPursuers = 4;
    // Random searches give up after this many draws.
    static constexpr int32_t kSiteTries = 2000;
    int RunAIOrder(int32_t mode);
    void ChooseAIRole();
    classStarship* ChooseTargetShip();
    OVObject* ChooseAnomalyToSurvey();
    OVObject* FindNearestReachableAnomaly();
    // The module type index to add to the starbase, -1 for none.
    int32_t ChooseStarbaseModule(classStarship* starbase);
    // 1 with a site in x, y; 0 when no square qualified within the tries and no fallback exists.
    int ChooseStarbaseSite(int32_t* x, int32_t* y);
    // x = 0 when no goal was found.
    void ChooseConstructorGoal(int32_t* x, int32_t* y);
    void AIBuildOrUpgradeStarbase(classStarship* starbase);
    void LeaveOrbit();

    // --- Movement (starship_movement.cpp) ------------------------------------------------------
    int AnimateStep(float dt);
    int QuickMove();
    int StepInstantly();
    int Teleport();
    int IsMoveWorthShowing();
    int CheckForBlockedGoal(int32_t mode);
    int ProbeSquare(float px, float py);
    int RefreshDestination();
    uint32_t* SnapToSquareCentre();
    void MoveFleetTo(const Vector3& position);
    void SyncFleetMovesLeft();
    void SetFleetTargetShip(classStarship* target);
    void SetFleetTargetStar(classStar* target);
    classStarship* QueryFleetLeader() const;
    void RecoverStuck();
    int GiveUpIfStuck();
    int QueryRelocated() const { return relocated_; }
    void SetRelocated(int32_t relocated) { relocated_ = relocated; }
    float QueryFacing() const { return facing_; }
    void SetFacingAngle(float degrees);

    // --- Starbases (starship_starbase.cpp) ----------------------------------------------------
    // The constructor becomes a starbase where it stands, mining `resource` or else the resource
    // under it.
    void BuildStarbase(classResource* resource);
    // A constructor of the owner reached this starbase: the player picks a module, a computer
    // player's is chosen and added.
    void UpgradeStarbase(classStarship* constructor);
    // 1 when the module was added (paid, the constructor used up); 0 changes nothing.
    int AddStarbaseModule(const classStarbaseModuleType* module, classStarship* constructor);
    // The ship's probe found the resource on the square it enters, by its probe mode: a
    // constructor harvests it, any other ship stops before it.
    void ArriveAtResource(classResource* resource);
    // The mined resource drawn over the starbase.
    void UpdateStarbaseGraphic();
    // The starbase model for its modules and owner (the generic owner's when the owner has none).
    void RebuildStarbaseSprite();
    // The resource leaves the map and is mined by this starbase for its owner.
    void AttachResource(classResource* resource);
    // "Starbase<serial>.civ<owner>" in the folder; a starbase file that cannot be written is
    // skipped (0, logged). Loading a missing file leaves the set empty; 0 for a damaged one.
    int SaveStarbaseFile(const std::string& folder, const platform::Files& files) const;
    int LoadStarbaseFile(int32_t saveVersion, const std::string& folder, const platform::Files& files);

    // --- Saving ----------------------------------------------------------------------------
    int SaveToRecord(uint8_t* record) const;
    // A ship just created from the type named in the record; `size` is the record's size in its
    // version. 1 when done, 0 for a short record.
    int LoadFromRecord(const uint8_t* record, uint32_t size, int32_t saveVersion);
    static int32_t RecordSizeDelta(int32_t saveVersion);
    // The ship type's record name stored in a record (empty for a short record).
    static const char* QueryRecordTypeName(const uint8_t* record, uint32_t size, char name[40]);
    // Once every ship of a save is loaded: the target ship the record named by serial, if any.
    void LinkTargetShip(const OVTileMap& map);
    // What the ship holds between turns and its record has no room for (the computer player's
    // goals for it, what its last move left), in a fixed order (starship_running_state.cpp). A
    // longer list restores nothing; a shorter one (an earlier layout) leaves what it lacks as
    // loaded.
    static constexpr size_t kRunningValueCount = 10;
    std::vector<int32_t> QueryRunningValues() const;
    void RestoreRunningValues(const std::vector<int32_t>& values);
    // The path the ship still has to go, a step a value (its heading, plus 8 when a fleet member
    // took the step in its place); none when a step is under way or a turn on the spot. A ship
    // without a path takes a list of headings as its path; a value outside 0..15 restores none.
    std::vector<int32_t> QueryPathValues() const;
    void RestorePathValues(const std::vector<int32_t>& values);

    // The record of the ship's fleet on its map, or null when it sails alone.
    const FleetRecord* QueryFleetRecord() const;

private:
    // The probe stops the ship.
    void Block() { encounterFlags_ |= kEncounterBlocked; }
    // The ship's destination, or its fleet's destinations when it sails in one, is cancelled.
    void ReleaseDestination();
    int IsMarkerOn(const OVObject* object) const;
    // After an anomaly moved the ship: the fleet follows and loses its destination.
    void BringFleetAlong();
    // The arrival at the marker's square at the end of a move.
    void ArriveAtDestination();
    int IsDestinationSquare(int32_t x, int32_t y) const;
    // The nearest star (planet 0's pixel distance) of the owner, or of an enemy without
    // defenders for an attack.
    classStar* FindNearestStar(bool attack, bool withinRange);

    // "<ShipStr key> <serial>".
    void NameStarbase(const char* key);
    // The sum of one ability over the starbase's modules; 0 without a module set.
    int32_t QueryStarbaseAbilitySum(const char* ability) const;
    // The sum of one module ability over the starbases in the ship's sector that help it.
    int32_t SumStarbaseAssist(const char* ability) const;
    // The trade ship's brush with destruction: 1 when it is only knocked off the map.
    int KnockOffMap(int inBattle);
    void ReportRouteDestroyed();
    void ReleaseMinedResource();

    int32_t serial_ = 0;
    int32_t owner_ = -1;
    int32_t typeId_ = -1;
    int32_t hitPoints_ = 0;
    int32_t baseMaxHitPoints_ = 0;
    int32_t movesLeft_ = 0;
    int32_t speedAboveFleet_ = 0;
    int32_t troops_ = 0;
    classStar* targetStar_ = nullptr;
    classStarship* targetShip_ = nullptr;
    classPlanet* targetPlanet_ = nullptr;
    OVObject* aiTarget_ = nullptr;
    classStar* orbitStar_ = nullptr;
    classStar* homeStar_ = nullptr;
    classAnomaly* targetAnomaly_ = nullptr;
    int32_t orbitSlot_ = 0;
    int32_t aiControlled_ = 0;
    int32_t aiMission_ = -1;
    int32_t aiRole_ = 0;
    int32_t goalX_ = -1, goalY_ = -1;
    int32_t starbaseRole_ = -1;
    int32_t pursuers_[kPursuerSlots] = {};
    int32_t sentry_ = 0, guard_ = 0, autoAttack_ = 0, autoSurvey_ = 0, autoRetreat_ = 0, sectorSweep_ = 0;
    int32_t sweepSector_ = -1;
    int32_t sweepX_ = 0, sweepY_ = 0;
    int32_t experiencePoints_ = 0;
    int32_t experienceLevel_ = 0;
    int32_t buildingColony_ = -1;
    classShipType* shipType_ = nullptr;
    ShipPathStep* path_ = nullptr;
    float turnRate_ = 384.0f;
    float moveSpeed_ = 400.0f;
    int32_t attackBonus_ = 0, defenseBonus_ = 0, bonusHitPoints_ = 0, bonusSpeed_ = 0;
    OVObject* destinationMarker_ = nullptr;
    int32_t legGoalX_ = 0, legGoalY_ = 0;
    int32_t autoPilot_ = 0;
    int32_t playerOrder_ = 0;
    int32_t probeMode_ = 0;
    int32_t moving_ = 0;
    uint32_t encounterFlags_ = 0;
    int32_t sensorX_ = -1, sensorY_ = -1;
    int32_t sensorRadius_ = 0;
    int32_t targetShipSerial_ = -1;
    int32_t tradeRoute_ = -1;
    int32_t resetCounter_ = 0;
    uint32_t abilities_ = 0;
    int32_t destroyed_ = 0;
    int32_t relocated_ = 0;
    int16_t monthDestroyed_ = 0;
    Vector3 lastProbe_{0, 0, 0};
    int32_t fleet_ = -1;
    // The module set of a starbase (owned once starbases are built).
    classStarbase* starbase_ = nullptr;
    int32_t replanCount_ = 0;
    // The sprite's heading in degrees while it turns.
    float facing_ = 0.0f;
    char fallbackModel_[64] = {};
    char weaponText_[48] = {};
    uint32_t colour_ = 0;
};

// 1 when the first ship's owner is at war with the second's.
int IsShipAtWarWith(const classStarship* ship, const classStarship* other);
