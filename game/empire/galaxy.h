#pragma once
// The one object that holds a game: civilizations, stars, planets and colonies, anomalies and
// resources, the rule type tables, the calendar, the per-sector grids, the United Planets laws,
// the notices already shown, the turn state and the worker threads that prepare the next turn.
// A new or loaded game reuses the object: the map part is cleared and refilled while the rule
// tables stay loaded. Every table is fixed in size; slots hold pointers, null when empty.
//
// Threads: game state is guarded by the one galaxy lock (QueryLock). A worker holds it for each
// step of its work; the user-interface thread holds it whenever it reads or changes game state.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event_sem.h"
#include "engine/core/mutex_sem.h"
#include "engine/core/thread.h"
#include "engine/graphics/vector3.h"
#include "game/empire/galaxy_links.h"
#include "game/empire/galaxy_lock_check.h"
#include "game/empire/random_draw.h"
#include "game/rules/improvement_type.h"
#include "game/rules/up_issue_type.h"

class BookStringTable;
class ElementPool;
class Model2DManager;
class TypeDatabase;
class classAnomaly;
class classCivilization;
class classColony;
class classImprovementType;
class classPlanet;
class classPoliticalPartyType;
class classResource;
class classShipType;
class classStar;
class classStarship;
class classTechType;
struct YearlyStatusReport;

inline constexpr int32_t kMaxCivilizations = 36;
inline constexpr int32_t kMaxStars = 1000;
inline constexpr int32_t kMaxPlanets = 5000;
inline constexpr int32_t kMaxColonies = 5000;
// Only colonies of the first thousand slots take part in the rankings.
inline constexpr int32_t kRankedColonies = 1000;
inline constexpr int32_t kMaxAnomalies = 3375;
inline constexpr int32_t kMaxResources = 50;
inline constexpr int32_t kMaxSectorsPerSide = 24;
inline constexpr int32_t kSquaresPerSector = 12;
inline constexpr int32_t kPixelsPerSquare = 64;
inline constexpr int32_t kGameSettingCount = 1000;
inline constexpr int32_t kFirstTimeFlagCount = 50;
inline constexpr int32_t kImprovementListCount = 5;
inline constexpr int32_t kImprovementListLength = 200;
inline constexpr int32_t kGovernorCount = 5;
inline constexpr int32_t kGovernorNameSize = 35;
inline constexpr int32_t kFirstYear = 2178;
inline constexpr uint32_t kPathStepSize = 36;
inline constexpr uint16_t kFreeImprovementEntry = 0xFFFF;

// Outcomes of a game.
enum GameOutcome : int32_t {
    kOutcomeNone = 0,
    kOutcomeConquest = 1,
    kOutcomeTechnology = 2,
    kOutcomeDefeat = 3,
    kOutcomeAlliance = 4,
    kOutcomeCulturalDefeat = 5,
    kOutcomeCulturalVictory = 6,
};

// Messages the workers hand to the user-interface thread.
inline constexpr uint32_t kMessageAdvanceMonth = 0x400;
inline constexpr uint32_t kMessageWorkerDone = 0x401;

// One United Planets law slot, indexed by the kind of the issue that sets it.
struct UPResolution {
    int32_t inForce = 0;
    // One flag for each major empire, 0..5: whom the law names.
    int32_t empireFlag[6] = {};
    int32_t expiryYear = 0;
    int32_t parameter = 0;
};

class classGalaxy {
public:
    classGalaxy();
    classGalaxy(const classGalaxy&) = delete;
    classGalaxy& operator=(const classGalaxy&) = delete;
    // Stops and joins every worker thread before anything else goes.
    ~classGalaxy();

    // --- Slots -----------------------------------------------------------------------------
    // Each gives null for an empty slot and for any index outside its table.
    classStar* QueryStar(int32_t slot) const;
    classPlanet* QueryPlanet(int32_t slot) const;
    classColony* QueryColony(int32_t slot) const;
    classAnomaly* QueryAnomaly(int32_t slot) const;
    classResource* QueryResource(int32_t slot) const;
    classCivilization* QueryCivilizationSlot(int32_t slot) const;
    // The civilization whose index is i, eliminated or not, or null.
    classCivilization* FindCivilization(int32_t index) const;

    // Each refuses (1, logged) an index outside its table; the galaxy owns planets and colonies
    // put here and deletes what a slot held before. Stars, anomalies and resources belong to the
    // game map: the slots only point at them.
    int SetStar(int32_t slot, classStar* star);
    int SetPlanet(int32_t slot, classPlanet* planet);
    int SetColony(int32_t slot, classColony* colony);
    int SetAnomaly(int32_t slot, classAnomaly* anomaly);
    int SetResource(int32_t slot, classResource* resource);
    // Deletes every planet and colony, empties the map's slots and the researched-tech list.
    void ClearWorld();
    // The technologies announced to the player, in the order they were shown.
    const std::vector<uint32_t>& QueryResearchedTechs() const { return researchedTechs_; }
    void AppendResearchedTech(uint32_t tech) { researchedTechs_.push_back(tech); }

    // --- Save record ("game.galaxy") ---------------------------------------------------------
    static constexpr uint32_t kRecordSize = 27433;
    // Bytes an older version's record lacks at its end.
    static int32_t QueryRecordSizeDelta(int32_t saveVersion);
    int SaveToRecord(uint8_t* record) const;
    // 1 for a record of the version's size whose sizes, counts and month are in range; else 0
    // (logged).
    static int CheckRecord(const uint8_t* record, size_t size, int32_t saveVersion);
    // Checks the record, then sets the size (building the map) and every restored field, with
    // the defaults of older versions. 0 leaves the galaxy untouched.
    int LoadFromRecord(const uint8_t* record, size_t size, int32_t saveVersion);
    // The reset before a new map is built or the galaxy goes: the world, the sector grids and the
    // map layers (with the stars, anomalies and resources on them).
    void ClearMap();
    // Deletes every civilization, for a new game in this galaxy.
    void ClearCivilizations();

    // --- Civilizations -------------------------------------------------------------------
    // In the first free of the 36 slots, the class of the race code (a computer player from the
    // registered factory, else the plain civilization), named, described, with its technology
    // states reset and its default colours; null when every slot is taken.
    classCivilization* CreateCivilization(const char* name, int32_t index, int32_t raceCode, const char* description);
    classCivilization* CreatePlainCivilization(const char* name, int32_t index, const char* description);
    int32_t QueryCivilizationCount() const { return civilizationCount_; }
    static void SetComputerPlayerFactory(ComputerPlayerFactory factory);
    static ComputerPlayerFactory QueryComputerPlayerFactory();
    // Adds to a battle tally of civilization c's records: codes 10 and 11 technologies researched
    // and acquired, 20 alien ships destroyed, 21 own ships lost, 23 soldiers killed; other codes
    // and unknown civilizations are ignored.
    void AddToTally(int32_t civilization, int32_t code, int32_t amount);
    // The trade income of every civilization in the slots, each recomputed.
    int32_t SumTradeIncome();
    // The five default colours of an index (and the sixth for 0..5) into a civilization.
    static void ApplyDefaultColours(classCivilization* civilization, int32_t index);

    // --- Rules ---------------------------------------------------------------------------
    TypeDatabase& QueryTypes() { return *types_; }
    const TypeDatabase& QueryTypes() const { return *types_; }
    // The highest technology id (indexes 0 up to it are valid).
    int32_t QueryHighestTechID() const;
    classTechType* QueryTech(int32_t id) const;
    classImprovementType* QueryImprovement(int32_t id) const;
    int32_t QueryImprovementTypeCount() const;
    classPoliticalPartyType* FindPoliticalParty(int32_t id) const;
    // Head of the ship type list (walked with each type's next link).
    classShipType* QueryFirstShipType() const;
    // By record name or display name; null for none or a null name.
    classShipType* FindShipTypeByName(const char* name) const;
    classTechType* FindTechByName(const char* name) const;

    // --- Size ----------------------------------------------------------------------------
    // Sets the sectors a side (4, 5, 8, 12, 16 or 24; any other value is refused, 1) and the
    // values that follow from it.
    int SetGalaxySize(int32_t sectorsPerSide);
    int32_t QuerySectorsPerSide() const { return sectorsPerSide_; }
    int32_t QueryNumSectors() const { return sectorsPerSide_ * sectorsPerSide_; }
    int32_t QueryMapPixelWidth() const { return mapPixelWidth_; }
    int32_t QueryMapSquareWidth() const { return mapSquareWidth_; }
    int32_t CalcStarCount();
    int32_t CalcPlanetCount();
    int32_t CalcAnomalyCount() const;
    // The resource slots in use: the size's count from SetGalaxySize, 0 once the generator finds
    // no resource types, and the saved count on a load (at most the 50 slots).
    int32_t CalcResourceCount() const;
    int32_t QueryResourceCount() const { return resourceCount_; }
    void SetResourceCount(int32_t count);
    int32_t QueryStarCount() const { return starCount_; }
    int32_t QueryPlanetCount() const { return planetCount_; }
    int32_t QueryAnomalyCount() const { return anomalyCount_; }
    void SetAnomalyCount(int32_t count);

    // --- Calendar ------------------------------------------------------------------------
    int32_t QueryYear() const { return year_; }
    int32_t QueryMonth() const { return month_; }
    // Sets the calendar; a month outside 1..12 is refused (1).
    int SetDate(int32_t year, int32_t month);
    int32_t QueryElapsedMonths() const { return (year_ - kFirstYear) * 12 + month_ - 1; }
    // "Jan" .. "Dec" for 1..12, the current month for 0, "" otherwise.
    const char* QueryMonthName(int32_t month) const;
    // The government type's name from the string table, "" for types outside 0..3.
    const char* QueryGovernmentName(int32_t type);

    // --- Sector grids --------------------------------------------------------------------
    // Sectors outside the grid read -1 (owner), 0 (the others) and are not written.
    int32_t QuerySectorOwner(int32_t x, int32_t y) const;
    void SetSectorOwner(int32_t x, int32_t y, int32_t owner);
    int32_t QuerySectorExploration(int32_t x, int32_t y) const;
    void SetSectorExploration(int32_t x, int32_t y, int32_t state);
    uint32_t QuerySectorInfluence(int32_t x, int32_t y, int32_t civilization) const;
    void SetSectorInfluence(int32_t x, int32_t y, int32_t civilization, uint32_t influence);
    int32_t QueryRangeDistance(int32_t civilization, int32_t x, int32_t y) const;
    void SetRangeDistance(int32_t civilization, int32_t x, int32_t y, int32_t distance);
    int32_t QueryStarRangeDistance(int32_t civilization, int32_t x, int32_t y) const;
    void SetStarRangeDistance(int32_t civilization, int32_t x, int32_t y, int32_t distance);
    // 1 where the selected ship reaches, else 0.
    int32_t QueryShipRange(int32_t x, int32_t y) const;
    void SetShipRange(int32_t x, int32_t y, int32_t inRange);
    // Owner -1, exploration, influence, sector values and ship range cleared for every sector.
    void ClearSectorGrids();

    // --- Plain tables ----------------------------------------------------------------------
    // Game settings 0..999 (others read 0 and are not written).
    int32_t QueryGameSetting(int32_t index) const;
    void SetGameSetting(int32_t index, int32_t value);
    // Law slot by issue kind 0..109, null outside.
    UPResolution* QueryLaw(int32_t kind);
    const UPResolution* QueryLaw(int32_t kind) const;
    // The game's difficulty value (financing terms grow with it).
    int32_t QueryDifficulty() const { return difficulty_; }
    void SetDifficulty(int32_t difficulty) { difficulty_ = difficulty; }
    // Set once the human player was warned of the first debt.
    int32_t QueryFirstDebtShown() const { return firstDebtShown_; }
    void SetFirstDebtShown(int32_t shown) { firstDebtShown_ = shown; }
    int32_t QueryFirstTimeFlag(int32_t index) const;
    void SetFirstTimeFlag(int32_t index, int32_t value);
    // Entry of an improvement list, kFreeImprovementEntry outside the lists.
    uint16_t QueryImprovementListEntry(int32_t list, int32_t entry) const;
    void SetImprovementListEntry(int32_t list, int32_t entry, uint16_t type);
    const char* QueryGovernorName(int32_t governor) const;
    // Built flags of the unique improvements by wonder index (0 outside the tables).
    int32_t QueryWonderFlag(int32_t index) const;
    void SetWonderFlag(int32_t index, int32_t built);
    int32_t QueryTradeGoodFlag(int32_t index) const;
    void SetTradeGoodFlag(int32_t index, int32_t built);
    int32_t QueryVictorySwitch(int32_t index) const;
    void SetVictorySwitch(int32_t index, int32_t value);

    int32_t QueryGameId() const { return gameId_; }
    int32_t QueryWinner() const { return winner_; }
    void SetWinner(int32_t winner) { winner_ = winner; }
    int32_t QueryGameOutcome() const { return gameOutcome_; }
    void SetGameOutcome(int32_t outcome) { gameOutcome_ = outcome; }
    int32_t QueryAdvantageLevel() const { return advantageLevel_; }
    void SetAdvantageLevel(int32_t level) { advantageLevel_ = level; }
    int32_t QueryTradeRouteAllowance() const { return tradeRouteAllowance_; }
    // At most 9.
    void SetTradeRouteAllowance(int32_t allowance);
    // The player's "AutoBuild" option: his colonies repeat a finished design.
    int32_t QueryAutoBuild() const { return autoBuild_; }
    void SetAutoBuild(int32_t on) { autoBuild_ = on; }
    // Set once the player was warned of a computer empire's cultural lead.
    int32_t QueryCulturalDefeatWarned() const { return culturalDefeatWarned_; }
    void SetCulturalDefeatWarned(int32_t warned) { culturalDefeatWarned_ = warned; }
    int32_t QueryCulturalVictoryMonths() const { return culturalVictoryMonths_; }
    void SetCulturalVictoryMonths(int32_t months) { culturalVictoryMonths_ = months; }
    int32_t QueryOwnershipChanged() const { return ownershipChanged_.load(); }
    void SetOwnershipChanged(int32_t changed) { ownershipChanged_.store(changed); }
    int32_t QueryTutorialMode() const { return tutorialMode_; }
    void SetTutorialMode(int32_t mode) { tutorialMode_ = mode; }
    int32_t QueryNextShipSerial() { return nextShipSerial_++; }
    int32_t QueryNextObjectIndex() { return nextObjectIndex_++; }
    uint16_t QueryAnomalyPictureCount(int32_t anomalyClass) const;
    void SetAnomalyPictureCount(int32_t anomalyClass, uint16_t count);
    int32_t QueryCivilizationRank(int32_t index) const;
    void SetCivilizationRank(int32_t index, int32_t rank);

    // --- Rankings (rank 1 is the best; equal values share a rank) ---------------------------
    // Every living civilization by its final score; missing and eliminated ones rank 0.
    void CalcRankings();
    // The rank value of every colony of slots 0..999.
    void UpdateColonyRankValues();
    // Colonies of slots 0..999 among themselves; empty slots rank 0.
    void RankAllColonies();
    // A living civilization's colonies of slots 0..999 among themselves, into its colony ratings.
    void RankColoniesOf(int32_t civilization);
    // The rank of the colony in a slot 0..999, 0 outside.
    int32_t QueryColonyRank(int32_t slot) const;

    // --- Turn state ------------------------------------------------------------------------
    int32_t QueryTurnMode() const { return turnMode_.load(); }
    void SetTurnMode(int32_t mode) { turnMode_.store(mode); }
    int32_t QueryShipUpdateMode() const { return shipUpdateMode_.load(); }
    void SetShipUpdateMode(int32_t mode) { shipUpdateMode_.store(mode); }
    classStarship* QueryCurrentShip() const { return currentShip_; }
    void SetCurrentShip(classStarship* ship) { currentShip_ = ship; }
    // The busy flag of ship movement: whichever of the ship-mover thread and the frame step wins
    // it moves the ships until it gives it back, so the two never move ships at once.
    int TryBeginShipMoves() {
        int32_t expected = 0;
        return shipMoveBusy_.compare_exchange_strong(expected, 1) ? 1 : 0;
    }
    void EndShipMoves() { shipMoveBusy_.store(0); }
    int32_t QueryShipMoveBusy() const { return shipMoveBusy_.load(); }
    int QueryShipMoverEnabled() const { return shipMoverEnabled_; }
    int32_t QueryShipsMoving() const { return shipsMoving_.load(); }
    void SetShipsMoving(int32_t moving) { shipsMoving_.store(moving); }
    int32_t QueryFirstMonth() const { return firstMonth_; }
    void SetFirstMonth(int32_t flag) { firstMonth_ = flag; }
    // 1 while the turn under way still waits for the workers' month: in a new game until its first
    // turn begins, and from the start of each player's turn until the workers are woken. A save
    // keeps it, so a loaded game computes that month, or goes on without computing it again.
    int32_t QueryMonthDue() const { return monthDue_; }
    void SetMonthDue(int32_t due) { monthDue_ = due; }
    // Clears civilization c's bonus research and runs the month of each of its colonies, in slot
    // order.
    void UpdateColoniesOf(int32_t civilization);

    // --- Month, influence and standings ---------------------------------------------------
    // The calendar step of the user-interface thread: fog, finished military projects, ability
    // totals, then the month (unless this is the first step after a new game or a load) and the
    // United Planets cycle.
    void AdvanceMonth();
    // 1 when the United Planets vote is due (the between-turns sequence clears it).
    int32_t QueryUPVoteDue() const { return upVoteDue_; }
    void SetUPVoteDue(int32_t due) { upVoteDue_ = due; }
    // The answer each major empire gave at the last United Planets meeting (-1: none yet): a member
    // whose rule gives no new answer stands by it, so it belongs to the saved game.
    static constexpr int32_t kUPVoters = 6;
    int32_t QueryUPVote(int32_t civ) const { return civ >= 0 && civ < kUPVoters ? upVotes_[civ] : -1; }
    void SetUPVote(int32_t civ, int32_t vote) {
        if (civ >= 0 && civ < kUPVoters)
            upVotes_[civ] = vote;
    }
    // 1 when a living major empire 1..5 is in contact with the player.
    int32_t PlayerKnowsMajorEmpire() const;
    int32_t QueryGameEra() const;
    // Influence of every empire on a sector (its own sector six times over, plus its eight
    // neighbours inside the galaxy), and the sector's influence leader.
    void CalcSectorInfluence(int32_t x, int32_t y);
    int32_t QuerySectorInfluenceLeader(int32_t x, int32_t y) const;
    // The civilization with the strictly largest influence of 30 or more (the lower slot on a
    // tie), -1 for none.
    int32_t FindSectorOwner(int32_t x, int32_t y) const;
    // 1 when any of the sector's squares was ever seen by the player, else 0.
    void UpdateSectorExploration(int32_t x, int32_t y);
    // Unexplored sectors next to an explored one (not diagonally) become 3.
    void MarkExplorationFrontier();
    // "1st", "2nd", "3rd", "4th" .. "11th" .. "21st", "112th" into text (16 bytes suffice).
    static void FormatOrdinal(uint32_t n, char* text, size_t size);
    void UpdateCivRankings();
    void UpdateEconomicStandings(int32_t count);
    void UpdateMilitaryStandings(int32_t count);
    int32_t FindLeadingCivilization() const;
    // 1 + the number of living civilizations stronger than c; count gets the living ones.
    int32_t QueryMilitaryRank(int32_t civilization, uint32_t* count) const;
    // Millions living at every star.
    uint32_t SumStarPopulation() const;

    // The advisor's yearly report, composed; ShowYearlyStatus hands it to the player.
    YearlyStatusReport ComposeYearlyStatus();
    void ShowYearlyStatus();

    // --- Scripted events --------------------------------------------------------------------
    // The random-event window with a text, picture and sound (queued for the user-interface
    // thread; `force` shows it whatever the player's filters say).
    void ShowRandomEventMessage(const std::string& text, const char* picture, const char* sound, int32_t force);
    // Allies of the player at war may draw him into their wars; allies fighting each other are
    // reported once per civilization and game.
    void RunAllianceWarEvents(const RandomDraw& draw = GameRandom());
    int32_t QueryAlliesWarShown(int32_t civilization) const;

    // --- Victory ---------------------------------------------------------------------------
    // Decides, when the player ends his part of a turn, whether the game is over; stores and
    // gives the outcome (kOutcome...) and the winner (-1 unless a cultural or alliance result).
    int32_t CheckVictory();
    // Tells the player that civilization c is close to winning by its culture.
    void WarnCulturalDefeat(int32_t civilization);
    // The victory-conditions panel's progress texts, into a buffer of `size` bytes.
    void FormatStarShare(char* buffer, uint32_t size) const;
    void FormatCulturalProgress(char* buffer, uint32_t size) const;
    void FormatAllianceProgress(char* buffer, uint32_t size) const;
    void FormatTechnologyProgress(char* buffer, uint32_t size) const;

    // --- Score -----------------------------------------------------------------------------
    // Integer mean intelligence of those of civilizations 1 to 6 that exist; 0 when none does.
    uint32_t QueryAverageIntelligence() const;
    // Ranking points of civilization c; with a report, its figures are appended ("%lu&" each).
    uint32_t CalcFinalScore(int32_t civilization, int32_t outcome, std::string* report) const;

    // --- The monthly update of the planning thread ---------------------------------------
    // Sectors, laws, autosave and favoured-civilization bookkeeping, the event logs and every
    // colony; 1.
    int UpdateGalaxyBeforeAdvance();
    // Asks the user-interface thread for the month advance; the planning worker waits for it
    // before its next step. Without a registered report nothing is asked and nothing waits.
    void RequestMonthAdvance();
    // Every living civilization's monthly steps, once the calendar has moved.
    void UpdateGalaxyAfterAdvance();
    int32_t QueryPendingAutosave() const { return pendingAutosave_; }
    void SetPendingAutosave(int32_t pending) { pendingAutosave_ = pending; }
    int32_t QueryAnomalousScore() const { return anomalousScore_; }
    // The "TurnsBeforeAutoSaving" option (0 counts as 1).
    void SetTurnsBeforeAutoSaving(int32_t turns) { turnsBeforeAutoSaving_ = turns; }
    int32_t QueryTurnsBeforeAutoSaving() const { return turnsBeforeAutoSaving_; }

    // --- Threads ---------------------------------------------------------------------------
    MutexSem& QueryLock() { return lock_; }
    // Debug builds: while the workers may run, reports a caller that does not hold the lock.
    void CheckLockHeld(const char* what) const;
    // Takes the lock. A thread kept waiting is counted, and the workers let it in before their
    // next step, so the user-interface thread is not starved by steps that follow each other.
    void RequestLock();
    // Takes the lock as RequestLock does, for a worker: its stop request ends the wait (0, the
    // lock not held), so a thread that holds the lock can stop the workers and join them.
    int RequestLockUnlessStopped();
    // Starts the AI-planning and AI threads (and the ship mover when enabled); nothing when they
    // run already. 1 when a thread could not be started (the others are stopped again).
    int StartThreads();
    // Asks every worker to stop and joins it (a step under way ends first). Safe at any time.
    void StopThreads();
    int QueryThreadsRunning() const { return aiPlanningThread_ != nullptr ? 1 : 0; }
    // Clears both done flags and wakes both workers for the next turn.
    void WakeWorkers();
    int32_t QueryAIPlanningDone() const { return aiPlanningDone_.load(); }
    int32_t QueryAIThreadDone() const { return aiThreadDone_.load(); }
    // Both workers counted as done, for a loaded game whose month was computed before its save.
    void MarkWorkersDone();
    void SetShipMoverEnabled(int enabled) { shipMoverEnabled_ = enabled; }
    static void SetWorkerSteps(const GalaxyWorkerSteps& steps);
    static const GalaxyWorkerSteps& QueryWorkerSteps();

    // --- Links -----------------------------------------------------------------------------
    static void SetMapLinks(GalaxyMapLinks* links);
    static GalaxyMapLinks& QueryMapLinks();
    static void SetStringTable(BookStringTable* strings);
    static BookStringTable* QueryStringTable();

    // Counts per anomaly class 0..9 the pictures "Anomaly<class><n>" that exist as models, up to
    // the first missing one (at most 10); without models every count is 0.
    void CountAnomalyPictures(const Model2DManager* models);
    static void SetModelManager(const Model2DManager* models);
    static const Model2DManager* QueryModelManager();
    // Fills the governor names from the string table ("DefaultGovernor0".."4").
    void LoadGovernorNames();
    void ResetImprovementLists();
    // Appends to improvement list 0 every ordinary improvement type the player can build (only
    // those that technology `tech` allows, unless kNoTech); the next free position of the list.
    static constexpr int32_t kNoTech = -1;
    static constexpr int32_t kColonyImprovementTypes = 200;
    int32_t BuildNewImprovementList(int32_t tech);
    void ResetLawsAndNotices();

    // --- Star names and texts ------------------------------------------------------------------
    // Reads "Data\stars.lst": one name a line, blanks around it and "//" comments dropped, at most
    // 1000 names of at most 254 characters. 1 (logged) when the file cannot be read; the names
    // read before stay then.
    int ReadStarNames(const char* path);
    int32_t QueryStarNameCount() const { return int32_t(starNames_.size()); }
    // Name i in file order, null outside the list.
    const char* QueryStarName(int32_t i) const;
    // "%lu Mil" up to 999 millions, "%.2f Bil" of the billions above.
    static void FormatPopulation(uint32_t millions, char* text, size_t size);

private:
    // Puts or gets every field of the save record in its order (galaxy_record.cpp).
    template <typename Access> void WalkRecord(Access& access);
    static uint32_t AIPlanningRoutine(void* galaxy);
    static uint32_t AIThreadRoutine(void* galaxy);
    static uint32_t ShipMoverRoutine(void* galaxy);
    void RunWorker(EventSem& wake, std::atomic<int32_t>& done, int (*step)(classGalaxy*, int32_t), int isPlanning);
    // Between two steps: a while for the threads waiting for the lock to get it first.
    void YieldToLockWaiters() const;
    // Ends a pending month-advance request and wakes the planning worker.
    void SignalMonthAdvanced();
    int InGrid(int32_t x, int32_t y) const;
    // Monsters and pirates (class 5) read range 0 everywhere.
    int IsAlwaysInRange(int32_t civilization) const;
    classCivilization* PlaceCivilization(classCivilization* civilization, int32_t slot, const char* name, int32_t index,
                                         const char* description, int descriptionFirst);

    // The rules.
    std::unique_ptr<TypeDatabase> types_;

    // Size.
    int32_t sectorsPerSide_ = 5;
    int32_t mapPixelWidth_ = 5 * kSquaresPerSector * kPixelsPerSquare;
    int32_t mapSquareWidth_ = 5 * kSquaresPerSector;
    int32_t starCount_ = 0;
    int32_t planetCount_ = 0;
    int32_t anomalyCount_ = 0;
    int32_t resourceCount_ = 0;

    // Tables.
    uint16_t improvementLists_[kImprovementListCount][kImprovementListLength];
    char governorNames_[kGovernorCount][kGovernorNameSize] = {};
    int32_t gameSettings_[kGameSettingCount] = {};
    int32_t winner_ = -1;
    int32_t culturalVictoryMonths_ = 0;
    int32_t gameOutcome_ = 0;
    int32_t year_ = kFirstYear;
    int32_t month_ = 1;
    std::atomic<int32_t> ownershipChanged_{0};
    int32_t advantageLevel_ = 0;
    int32_t tradeRouteAllowance_ = 1;
    int32_t gameId_ = 0;
    uint16_t anomalyPictureCounts_[10] = {};
    UPResolution laws_[kLawSlotCount];
    int32_t firstTimeFlags_[kFirstTimeFlagCount] = {};
    int32_t difficulty_ = 0;
    int32_t firstDebtShown_ = 0;
    int32_t victorySwitches_[4] = {};
    int32_t wonderFlags_[kWonderFlagCount] = {};
    int32_t tradeGoodFlags_[kTradeGoodFlagCount] = {};
    int32_t tutorialMode_ = 0;
    int32_t autoBuild_ = 1;
    int32_t culturalDefeatWarned_ = 0;
    // Two values the save carries unchanged.
    int32_t reservedValues_[2] = {};
    int32_t nextShipSerial_ = 1;
    int32_t nextObjectIndex_ = 1;
    int32_t firstMonth_ = 1;
    int32_t monthDue_ = 1;
    // What the month being computed was: the first one of a game or a normal one.
    int32_t updatingFirstMonth_ = 0;
    int32_t pendingAutosave_ = 0;
    int32_t anomalousScore_ = 0;
    int32_t turnsBeforeAutoSaving_ = 12;
    int32_t upVoteDue_ = 0;
    int32_t upVotes_[kUPVoters] = {-1, -1, -1, -1, -1, -1};
    int32_t civilizationRanks_[kMaxCivilizations] = {};
    int32_t colonyRanks_[kRankedColonies] = {};
    // 37 once "Allies_2" was shown for a civilization; cleared with the civilizations.
    int32_t alliesWarShown_[kMaxCivilizations] = {};
    char governmentName_[100] = {};
    std::vector<std::string> starNames_;
    std::vector<uint32_t> researchedTechs_;

    // Sector grids, [x][y].
    uint32_t sectorInfluence_[kMaxSectorsPerSide][kMaxSectorsPerSide][kMaxCivilizations] = {};
    int32_t sectorInfluenceLeader_[kMaxSectorsPerSide][kMaxSectorsPerSide] = {};
    int32_t rangeGrid_[kMaxCivilizations][kMaxSectorsPerSide][kMaxSectorsPerSide] = {};
    int32_t starRangeGrid_[kMaxCivilizations][kMaxSectorsPerSide][kMaxSectorsPerSide] = {};
    int32_t sectorOwner_[kMaxSectorsPerSide][kMaxSectorsPerSide] = {};
    int32_t sectorExploration_[kMaxSectorsPerSide][kMaxSectorsPerSide] = {};
    int32_t sectorValues_[kMaxSectorsPerSide][kMaxSectorsPerSide][5] = {};
    int32_t shipRangeGrid_[kMaxSectorsPerSide][kMaxSectorsPerSide] = {};

    // Slots.
    classStar* stars_[kMaxStars] = {};
    classColony* colonies_[kMaxColonies] = {};
    classPlanet* planets_[kMaxPlanets] = {};
    classAnomaly* anomalies_[kMaxAnomalies] = {};
    classResource* resources_[kMaxResources] = {};
    classCivilization* civilizations_[kMaxCivilizations] = {};
    int32_t civilizationCount_ = 0;

    // Turn state.
    std::atomic<int32_t> turnMode_{0};
    std::atomic<int32_t> shipUpdateMode_{0};
    std::atomic<int32_t> shipsMoving_{0};
    std::atomic<int32_t> shipMoveBusy_{0};
    classStarship* currentShip_ = nullptr;
    std::vector<classStarship*> waitingShips_;

    // Workers.
    MutexSem lock_;
    EventSem aiPlanningEvent_;
    EventSem aiThreadEvent_;
    // Set while the planning worker waits for the user-interface thread's month advance.
    std::atomic<int32_t> advancePending_{0};
    EventSem monthAdvanced_;
    // Posted when the AI thread's pass is over; the planning pass starts after it.
    EventSem aiDoneEvent_;
    std::unique_ptr<Thread> aiPlanningThread_;
    std::unique_ptr<Thread> aiThread_;
    std::unique_ptr<Thread> shipMoverThread_;
    std::atomic<int32_t> aiPlanningDone_{1};
    std::atomic<int32_t> aiThreadDone_{1};
    int shipMoverEnabled_ = 0;
    // Set from the workers' start to their join: game state checks the caller holds the lock.
    std::atomic<int32_t> lockChecked_{0};
    // Threads waiting in RequestLock.
    std::atomic<int32_t> lockWaiters_{0};
};

#if ORVANE_GALAXY_LOCK_CHECK
inline void classGalaxy::CheckLockHeld(const char* what) const {
    if (lockChecked_.load(std::memory_order_relaxed) && !lock_.IsHeldByCaller())
        ReportUnlockedGalaxyAccess(what);
}
#else
inline void classGalaxy::CheckLockHeld(const char*) const {}
#endif

// Holds the galaxy lock for a scope.
class GalaxyLock {
public:
    explicit GalaxyLock(classGalaxy& galaxy) : lock_(galaxy.QueryLock()) { galaxy.RequestLock(); }
    ~GalaxyLock() { lock_.Release(); }
    GalaxyLock(const GalaxyLock&) = delete;
    GalaxyLock& operator=(const GalaxyLock&) = delete;

private:
    MutexSem& lock_;
};

// Holds the galaxy lock for a scope on a worker thread, unless the thread is asked to stop while
// it waits for it (IsHeld is 0 then, and the worker ends its work).
class GalaxyWorkerLock {
public:
    explicit GalaxyWorkerLock(classGalaxy& galaxy)
        : lock_(galaxy.QueryLock()), held_(galaxy.RequestLockUnlessStopped()) {}
    ~GalaxyWorkerLock() {
        if (held_)
            lock_.Release();
    }
    GalaxyWorkerLock(const GalaxyWorkerLock&) = delete;
    GalaxyWorkerLock& operator=(const GalaxyWorkerLock&) = delete;
    int IsHeld() const { return held_; }

private:
    MutexSem& lock_;
    int held_;
};

// Takes the galaxy lock only when it is free, as the frame loop does: while a worker holds it,
// the frame keeps its last picture.
class GalaxyTryLock {
public:
    explicit GalaxyTryLock(classGalaxy& galaxy) : lock_(galaxy.QueryLock()), held_(lock_.RequestIfFree()) {}
    ~GalaxyTryLock() {
        if (held_)
            lock_.Release();
    }
    GalaxyTryLock(const GalaxyTryLock&) = delete;
    GalaxyTryLock& operator=(const GalaxyTryLock&) = delete;
    int IsHeld() const { return held_; }

private:
    MutexSem& lock_;
    int held_;
};

// The one galaxy (null before GalaxyInitialize and after GalaxyUninitialize).
classGalaxy* QueryGalaxy();
// The one galaxy's law of this kind when it is in force, else null (also without a galaxy).
const UPResolution* LawInForce(int32_t kind);
// 1 when civilization a exists and is at war with b (relation 1).
int AtWar(int32_t a, int32_t b);
// Makes the galaxy with its rules loaded, the path-step pool, the direction vectors and the
// default tables; nothing when it exists already. 1 when it could not be made.
int GalaxyInitialize();
// Deletes the galaxy (stopping its threads) and the path-step pool.
void GalaxyUninitialize();
// The pool of the ships' path steps and the trade routes' waypoint steps (kPathStepSize bytes).
ElementPool* QueryPathStepPool();
// Heading 0..7 (S, SW, W, NW, N, NE, E, SE) as a unit step; any other heading gives no step.
const Vector3& QueryDirectionVector(int32_t heading);
