/*
 * Stores the galaxy's objects and tables and gives checked access to them by index. Lookups
 * outside a table return a neutral value such as null, 0 or -1, while setters refuse or ignore the
 * call, so callers need no range tests of their own. Planets, colonies and civilizations are
 * deleted here; the other slots only point at objects of the map. Work on the map goes through
 * replaceable links and texts come from a replaceable string table, both held in file-level
 * pointers that every galaxy object shares. Teardown runs from the worker threads to the
 * civilizations and then to the map.
 */
#include "game/empire/galaxy.h"

#include <cmath>
#include <cstring>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/pending_talks.h"
#include "game/empire/planet.h"
#include "game/rules/type_database.h"

namespace {

GalaxyMapLinks g_noMapLinks;
// Starting at the do-nothing links keeps this pointer from ever being null, so QueryMapLinks can
// dereference it without a test.
GalaxyMapLinks* g_mapLinks = &g_noMapLinks;
// While this is null, the lookup keys themselves serve as the texts.
BookStringTable* g_strings = nullptr;

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kGovernmentKeys[4] = {"Imperial", "Republic", "Democracy", "StarFed"};

// The table size N is deduced from the array, so the bound follows a changed table constant. The
// sign is tested before the cast, because a negative slot would become a huge size_t.
template <class T, size_t N> T* SlotOf(T* const (&table)[N], int32_t slot) {
    return slot >= 0 && static_cast<size_t>(slot) < N ? table[slot] : nullptr;
}

// Returns the setters' failure code, so they can log and leave in one statement.
int RefuseSlot(const char* table, int32_t slot) {
    DebugMessageF("Galaxy: %s slot %d is out of range; refused", table, slot);
    return 1;
}

} // namespace

classGalaxy::classGalaxy() : types_(std::make_unique<TypeDatabase>()) {
    // The improvement lists have no initializer in the class, so their entries are indeterminate
    // until this call.
    ResetImprovementLists();
    // The members start zeroed, but 0 is a valid civilization index; this sets owners and
    // influence leaders to -1.
    ClearSectorGrids();
    SetResourceCount(CalcResourceCount());
    gameId_ = Random() % 999999999;
}

classGalaxy::~classGalaxy() {
    DebugMessage("Killing Galaxy");
    // The workers use the objects deleted below, so they must be joined before the first delete.
    StopThreads();
    // Talks the computer players left are about this galaxy's empires.
    ClearAllPendingTalks();
    // Iterating by reference lets the slot itself be nulled, so a later FindCivilization during
    // teardown skips it instead of reading freed memory.
    for (classCivilization*& civilization : civilizations_) {
        delete civilization;
        civilization = nullptr;
    }
    ClearMap();
    DebugMessage("Killing Galaxy: Completed");
}

// The lock check only reports a caller without the lock; the lookup goes on either way. The
// pointer stays usable only as long as the map keeps the star.
classStar* classGalaxy::QueryStar(int32_t slot) const {
    CheckLockHeld("classGalaxy::QueryStar");
    return SlotOf(stars_, slot);
}

classPlanet* classGalaxy::QueryPlanet(int32_t slot) const {
    CheckLockHeld("classGalaxy::QueryPlanet");
    return SlotOf(planets_, slot);
}

classColony* classGalaxy::QueryColony(int32_t slot) const {
    CheckLockHeld("classGalaxy::QueryColony");
    return SlotOf(colonies_, slot);
}

classAnomaly* classGalaxy::QueryAnomaly(int32_t slot) const {
    CheckLockHeld("classGalaxy::QueryAnomaly");
    return SlotOf(anomalies_, slot);
}

classResource* classGalaxy::QueryResource(int32_t slot) const {
    CheckLockHeld("classGalaxy::QueryResource");
    return SlotOf(resources_, slot);
}

classCivilization* classGalaxy::QueryCivilizationSlot(int32_t slot) const {
    CheckLockHeld("classGalaxy::QueryCivilizationSlot");
    return SlotOf(civilizations_, slot);
}

// Searches by the civilization's own index, which need not equal its slot. If two shared an index,
// the lower slot would win.
classCivilization* classGalaxy::FindCivilization(int32_t index) const {
    CheckLockHeld("classGalaxy::FindCivilization");
    for (classCivilization* civilization : civilizations_) {
        if (civilization && civilization->QueryIndex() == index)
            return civilization;
    }
    return nullptr;
}

// Overwrites the pointer without deleting the old star, unlike SetPlanet and SetColony. Null
// empties the slot.
int classGalaxy::SetStar(int32_t slot, classStar* star) {
    CheckLockHeld("classGalaxy::SetStar");
    if (slot < 0 || slot >= kMaxStars)
        return RefuseSlot("star", slot);
    stars_[slot] = star;
    return 0;
}

int classGalaxy::SetPlanet(int32_t slot, classPlanet* planet) {
    if (slot < 0 || slot >= kMaxPlanets)
        return RefuseSlot("planet", slot);
    // Storing the same planet again must not delete it, or the slot would keep a dangling pointer.
    // Storing null deletes the planet and empties the slot.
    if (planets_[slot] != planet)
        delete planets_[slot];
    planets_[slot] = planet;
    return 0;
}

// The slot takes ownership, so a colony may stand in one slot only: ClearWorld deletes what it
// finds in each slot and would delete a shared one twice. Replacing a colony invalidates every
// other pointer to the old one.
int classGalaxy::SetColony(int32_t slot, classColony* colony) {
    CheckLockHeld("classGalaxy::SetColony");
    if (slot < 0 || slot >= kMaxColonies)
        return RefuseSlot("colony", slot);
    if (colonies_[slot] != colony)
        delete colonies_[slot];
    colonies_[slot] = colony;
    return 0;
}

int classGalaxy::SetAnomaly(int32_t slot, classAnomaly* anomaly) {
    if (slot < 0 || slot >= kMaxAnomalies)
        return RefuseSlot("anomaly", slot);
    anomalies_[slot] = anomaly;
    return 0;
}

int classGalaxy::SetResource(int32_t slot, classResource* resource) {
    if (slot < 0 || slot >= kMaxResources)
        return RefuseSlot("resource", slot);
    resources_[slot] = resource;
    return 0;
}

// The count and the record of alliance war notices are reset along with the slots, so
// civilizations created next in the same galaxy do not inherit them.
void classGalaxy::ClearCivilizations() {
    for (classCivilization*& civilization : civilizations_) {
        delete civilization;
        civilization = nullptr;
    }
    civilizationCount_ = 0;
    std::memset(alliesWarShown_, 0, sizeof alliesWarShown_);
    // The talks they asked for go with them: a new or loaded game has its own.
    ClearAllPendingTalks();
}

void classGalaxy::ClearWorld() {
    for (classColony*& colony : colonies_) {
        delete colony;
        colony = nullptr;
    }
    for (classPlanet*& planet : planets_) {
        delete planet;
        planet = nullptr;
    }
    // These three tables do not own their objects, so the pointers are only forgotten.
    std::memset(stars_, 0, sizeof stars_);
    std::memset(anomalies_, 0, sizeof anomalies_);
    std::memset(resources_, 0, sizeof resources_);
    // The selected ship and the waiting list are plain pointers too; dropping them here keeps them
    // from outlasting the world they belong to.
    currentShip_ = nullptr;
    waitingShips_.clear();
    researchedTechs_.clear();
}

// The slots forget their stars, anomalies and resources before the links clear the map that holds
// those objects, so no slot points at a freed one in between.
void classGalaxy::ClearMap() {
    ClearWorld();
    ClearSectorGrids();
    QueryMapLinks().ClearMap();
}

int32_t classGalaxy::QueryHighestTechID() const {
    const int32_t highest = types_->QueryHighestTechID();
    // A negative highest id is reported as 0.
    return highest > 0 ? highest : 0;
}

classTechType* classGalaxy::QueryTech(int32_t id) const {
    return types_->QueryTech(id);
}

classImprovementType* classGalaxy::QueryImprovement(int32_t id) const {
    return types_->QueryImprovement(id);
}

int32_t classGalaxy::QueryImprovementTypeCount() const {
    return types_->QueryImprovementCount();
}

classPoliticalPartyType* classGalaxy::FindPoliticalParty(int32_t id) const {
    return types_->FindPoliticalParty(id);
}

classShipType* classGalaxy::QueryFirstShipType() const {
    return types_->QueryFirstShipType();
}

classShipType* classGalaxy::FindShipTypeByName(const char* name) const {
    return name ? types_->FindShipTypeByName(name) : nullptr;
}

classTechType* classGalaxy::FindTechByName(const char* name) const {
    return name ? types_->FindTechByName(name) : nullptr;
}

// The month is tested before anything is written, so a refused call leaves both year and month as
// they were. The year is stored unchecked.
int classGalaxy::SetDate(int32_t year, int32_t month) {
    if (month < 1 || month > 12)
        return 1;
    year_ = year;
    month_ = month;
    return 0;
}

// Month 5 reads entry 4, "May". The 0 case is replaced first, since it would otherwise fail the
// range test.
const char* classGalaxy::QueryMonthName(int32_t month) const {
    if (month == 0)
        month = month_;
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
}

// The text is copied into one buffer of the galaxy, so the next valid call overwrites the result
// of this one. A caller that needs two names at once must copy the first.
const char* classGalaxy::QueryGovernmentName(int32_t type) {
    if (type < 0 || type > 3)
        return "";
    const char* text =
        g_strings ? g_strings->QueryString("DomGovernmentScreen", kGovernmentKeys[type]) : kGovernmentKeys[type];
    SafeStrNCpy(governmentName_, text, sizeof governmentName_);
    return governmentName_;
}

// Tests against the fixed 24 sectors a side, not the size of the current galaxy. With 5 sectors a
// side, sector 10,10 still passes and reads whatever its cell holds.
int classGalaxy::InGrid(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < kMaxSectorsPerSide && y < kMaxSectorsPerSide;
}

int32_t classGalaxy::QuerySectorOwner(int32_t x, int32_t y) const {
    return InGrid(x, y) ? sectorOwner_[x][y] : -1;
}

void classGalaxy::SetSectorOwner(int32_t x, int32_t y, int32_t owner) {
    if (InGrid(x, y))
        sectorOwner_[x][y] = owner;
}

int32_t classGalaxy::QuerySectorExploration(int32_t x, int32_t y) const {
    return InGrid(x, y) ? sectorExploration_[x][y] : 0;
}

void classGalaxy::SetSectorExploration(int32_t x, int32_t y, int32_t state) {
    if (InGrid(x, y))
        sectorExploration_[x][y] = state;
}

uint32_t classGalaxy::QuerySectorInfluence(int32_t x, int32_t y, int32_t civilization) const {
    if (!InGrid(x, y) || civilization < 0 || civilization >= kMaxCivilizations)
        return 0;
    // The civilization is the last index here but the first one in the two range grids below.
    return sectorInfluence_[x][y][civilization];
}

void classGalaxy::SetSectorInfluence(int32_t x, int32_t y, int32_t civilization, uint32_t influence) {
    if (InGrid(x, y) && civilization >= 0 && civilization < kMaxCivilizations)
        sectorInfluence_[x][y][civilization] = influence;
}

// An unknown civilization gives 0 and so goes on to the stored grid.
int classGalaxy::IsAlwaysInRange(int32_t civilization) const {
    const classCivilization* c = FindCivilization(civilization);
    return c && c->QueryClass() == kCivMonster ? 1 : 0;
}

// A 0 can mean a bad argument, an always-in-range civilization or a stored distance of 0.
// Distances set for an always-in-range civilization are kept in the grid but not returned.
int32_t classGalaxy::QueryRangeDistance(int32_t civilization, int32_t x, int32_t y) const {
    if (!InGrid(x, y) || civilization < 0 || civilization >= kMaxCivilizations || IsAlwaysInRange(civilization))
        return 0;
    return rangeGrid_[civilization][x][y];
}

void classGalaxy::SetRangeDistance(int32_t civilization, int32_t x, int32_t y, int32_t distance) {
    if (InGrid(x, y) && civilization >= 0 && civilization < kMaxCivilizations)
        rangeGrid_[civilization][x][y] = distance;
}

int32_t classGalaxy::QueryStarRangeDistance(int32_t civilization, int32_t x, int32_t y) const {
    if (!InGrid(x, y) || civilization < 0 || civilization >= kMaxCivilizations || IsAlwaysInRange(civilization))
        return 0;
    return starRangeGrid_[civilization][x][y];
}

void classGalaxy::SetStarRangeDistance(int32_t civilization, int32_t x, int32_t y, int32_t distance) {
    if (InGrid(x, y) && civilization >= 0 && civilization < kMaxCivilizations)
        starRangeGrid_[civilization][x][y] = distance;
}

void classGalaxy::ClearSectorGrids() {
    std::memset(sectorInfluence_, 0, sizeof sectorInfluence_);
    // An all-zero fill would name civilization 0 as the leader everywhere, hence the loop with -1.
    for (auto& column : sectorInfluenceLeader_)
        for (int32_t& leader : column)
            leader = -1;
    for (auto& column : sectorOwner_)
        for (int32_t& owner : column)
            owner = -1;
    std::memset(sectorExploration_, 0, sizeof sectorExploration_);
    std::memset(sectorValues_, 0, sizeof sectorValues_);
    std::memset(shipRangeGrid_, 0, sizeof shipRangeGrid_);
}

int32_t classGalaxy::QueryGameSetting(int32_t index) const {
    return index >= 0 && index < kGameSettingCount ? gameSettings_[index] : 0;
}

void classGalaxy::SetGameSetting(int32_t index, int32_t value) {
    if (index >= 0 && index < kGameSettingCount)
        gameSettings_[index] = value;
}

// Gives the live slot, not a copy, so writing through the pointer changes the law. The slot exists
// even when no such law is in force; LawInForce tests that too.
UPResolution* classGalaxy::QueryLaw(int32_t kind) {
    return kind >= 0 && kind < kLawSlotCount ? &laws_[kind] : nullptr;
}

const UPResolution* classGalaxy::QueryLaw(int32_t kind) const {
    return kind >= 0 && kind < kLawSlotCount ? &laws_[kind] : nullptr;
}

// No galaxy, a kind outside the table and a law not in force all end as null, so callers need a
// single test before reading the law's parameter.
const UPResolution* LawInForce(int32_t kind) {
    const classGalaxy* galaxy = QueryGalaxy();
    const UPResolution* law = galaxy ? galaxy->QueryLaw(kind) : nullptr;
    return law && law->inForce ? law : nullptr;
}

// Looks only at the relation that a holds towards b. A missing a, or no galaxy at all, counts as
// peace.
int AtWar(int32_t a, int32_t b) {
    const classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* civilization = galaxy ? galaxy->FindCivilization(a) : nullptr;
    return civilization && civilization->IsAtWarWith(b) ? 1 : 0;
}

int32_t classGalaxy::QueryFirstTimeFlag(int32_t index) const {
    return index >= 0 && index < kFirstTimeFlagCount ? firstTimeFlags_[index] : 0;
}

void classGalaxy::SetFirstTimeFlag(int32_t index, int32_t value) {
    if (index >= 0 && index < kFirstTimeFlagCount)
        firstTimeFlags_[index] = value;
}

// Outside the lists the result is the same marker that ResetImprovementLists writes, so a caller
// cannot tell a bad position from a free entry.
uint16_t classGalaxy::QueryImprovementListEntry(int32_t list, int32_t entry) const {
    if (list < 0 || list >= kImprovementListCount || entry < 0 || entry >= kImprovementListLength)
        return kFreeImprovementEntry;
    return improvementLists_[list][entry];
}

void classGalaxy::SetImprovementListEntry(int32_t list, int32_t entry, uint16_t type) {
    if (list >= 0 && list < kImprovementListCount && entry >= 0 && entry < kImprovementListLength)
        improvementLists_[list][entry] = type;
}

const char* classGalaxy::QueryGovernorName(int32_t governor) const {
    return governor >= 0 && governor < kGovernorCount ? governorNames_[governor] : "";
}

int32_t classGalaxy::QueryWonderFlag(int32_t index) const {
    return index >= 0 && index < kWonderFlagCount ? wonderFlags_[index] : 0;
}

void classGalaxy::SetWonderFlag(int32_t index, int32_t built) {
    if (index >= 0 && index < kWonderFlagCount)
        wonderFlags_[index] = built;
}

int32_t classGalaxy::QueryTradeGoodFlag(int32_t index) const {
    return index >= 0 && index < kTradeGoodFlagCount ? tradeGoodFlags_[index] : 0;
}

void classGalaxy::SetTradeGoodFlag(int32_t index, int32_t built) {
    if (index >= 0 && index < kTradeGoodFlagCount)
        tradeGoodFlags_[index] = built;
}

int32_t classGalaxy::QueryVictorySwitch(int32_t index) const {
    return index >= 0 && index < 4 ? victorySwitches_[index] : 0;
}

void classGalaxy::SetVictorySwitch(int32_t index, int32_t value) {
    if (index >= 0 && index < 4)
        victorySwitches_[index] = value;
}

// Only the upper limit is applied: 12 is stored as 9, while 7 stays 7.
void classGalaxy::SetTradeRouteAllowance(int32_t allowance) {
    tradeRouteAllowance_ = allowance > 9 ? 9 : allowance;
}

uint16_t classGalaxy::QueryAnomalyPictureCount(int32_t anomalyClass) const {
    return anomalyClass >= 0 && anomalyClass < 10 ? anomalyPictureCounts_[anomalyClass] : 0;
}

void classGalaxy::SetAnomalyPictureCount(int32_t anomalyClass, uint16_t count) {
    if (anomalyClass >= 0 && anomalyClass < 10)
        anomalyPictureCounts_[anomalyClass] = count;
}

int32_t classGalaxy::QueryCivilizationRank(int32_t index) const {
    return index >= 0 && index < kMaxCivilizations ? civilizationRanks_[index] : 0;
}

void classGalaxy::SetCivilizationRank(int32_t index, int32_t rank) {
    if (index >= 0 && index < kMaxCivilizations)
        civilizationRanks_[index] = rank;
}

// The longest key, such as DefaultGovernor4, takes 16 characters and a terminator, which fits the
// 20 bytes. The names are copies, so a string table set later changes them only when this runs
// again.
void classGalaxy::LoadGovernorNames() {
    for (int32_t i = 0; i < kGovernorCount; ++i) {
        char key[20];
        std::snprintf(key, sizeof key, "DefaultGovernor%d", i);
        const char* text = g_strings ? g_strings->QueryString("DomesticGovernors", key) : key;
        SafeStrNCpy(governorNames_[i], text, kGovernorNameSize);
    }
}

void classGalaxy::ResetImprovementLists() {
    for (auto& list : improvementLists_)
        for (uint16_t& entry : list)
            entry = kFreeImprovementEntry;
}

// Assigning a fresh UPResolution clears the flags, expiry and parameter as well as the in-force
// mark. With the notice flags back at 0, the one-time messages can appear again in the next game.
void classGalaxy::ResetLawsAndNotices() {
    for (UPResolution& law : laws_)
        law = UPResolution{};
    std::memset(firstTimeFlags_, 0, sizeof firstTimeFlags_);
    firstDebtShown_ = 0;
    culturalDefeatWarned_ = 0;
}

// The caller keeps ownership and must pass null, which restores the do-nothing links, before
// destroying its object.
void classGalaxy::SetMapLinks(GalaxyMapLinks* links) {
    g_mapLinks = links ? links : &g_noMapLinks;
}

GalaxyMapLinks& classGalaxy::QueryMapLinks() {
    return *g_mapLinks;
}

void classGalaxy::SetStringTable(BookStringTable* strings) {
    g_strings = strings;
}

BookStringTable* classGalaxy::QueryStringTable() {
    return g_strings;
}

int32_t GalaxyMapLinks::QueryStarOwner(const classStar*) {
    return -1;
}

int32_t GalaxyMapLinks::StarHasDefenders(const classStar*) {
    return 0;
}

// The default -1 fails InGrid, so a sector lookup made with it reads as unowned and unexplored
// instead of hitting a real sector.
int32_t GalaxyMapLinks::QueryStarSectorX(const classStar*) {
    return -1;
}

int32_t GalaxyMapLinks::QueryStarSectorY(const classStar*) {
    return -1;
}

uint32_t GalaxyMapLinks::QueryStarPopulation(const classStar*) {
    return 0;
}

// The argument is ignored here: without real links all civilizations come out equally strong.
int32_t GalaxyMapLinks::CalcMilitaryStrength(int32_t) {
    return 0;
}

int32_t GalaxyMapLinks::SumStarbaseAbility(int32_t, int32_t) {
    return 0;
}

void GalaxyMapLinks::BuildMap(int32_t) {}

// Being an empty call, this lets ClearMap and the destructor run when no map was ever attached.
void GalaxyMapLinks::ClearMap() {}

int32_t GalaxyMapLinks::CalcShipMaintenance(int32_t) {
    return 0;
}
