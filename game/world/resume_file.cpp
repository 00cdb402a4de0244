/*
 * Turns the running state of a game into a text of 32-bit numbers and back. CaptureResumeState
 * copies the values out of the galaxy and map, ResumeFileText lays them out in the current format,
 * and ParseResumeState checks the numbers of formats 1 to 5 and fills a state; OrderCivilizations
 * matches a state with a list of civilization indexes. The text has no names or tags, so writer
 * and parser must agree on the order of the values, and MostResumeValues must count what the
 * writer can emit. The parser fills locals and touches the caller's state only once no fault
 * remains.
 */
#include "game/world/resume_file.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/yearly_status.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/world/anomalies_file.h"
#include "game/world/ships_file.h"

namespace {

// ResumeFileText writes this number and the parser refuses a higher one. Raising it needs a
// constant for the format before, so that older files skip the new section.
constexpr uint32_t kResumeFormat = 5;
// Format 3 ends with the range grids; format 4 adds the council's pending meeting, format 5 the
// stars' orbit strengths.
constexpr uint32_t kFormatBeforeCouncil = 3;
constexpr uint32_t kFormatBeforeStarDefences = 4;
constexpr uint32_t kFormatWithoutRunningValues = 1;
// Format 2 holds each block of running values without its length, in the layout of its day.
constexpr uint32_t kFormatOfFixedBlocks = 2;
// This length and the next describe old files, not the present layouts, so they stay as they are
// when the running values grow.
constexpr size_t kFormat2CivilizationValues = 54;
constexpr size_t kFormat2ColonyValues = 4;
// Format, seed, month flag, first-month flag, next fleet and civilization count: values 0 to 5,
// which the parser reads by position before its cursor starts at 6.
constexpr size_t kHeadValues = 6;
// Above every race code the game makes civilizations with.
constexpr uint32_t kMostRaceCode = 100;

// The file's numbers in order; every read past the end is a fault.
struct Cursor {
    const std::vector<uint32_t>& values;
    size_t at = 0;
    // The subtraction is unsigned and would wrap if `at` lay past the end, so the cursor may be
    // used only when the six head values are there; ParseResumeState skips its reads once a short
    // head has set a fault.
    bool Has(size_t n) const { return values.size() - at >= n; }
    // Does not check the end itself: callers ask Has first, often for the whole group they are
    // about to read.
    uint32_t Next() { return values[at++]; }
    std::vector<int32_t> Take(size_t n) {
        std::vector<int32_t> taken;
        for (size_t i = 0; i < n; ++i)
            taken.push_back(int32_t(Next()));
        return taken;
    }
    // A block of running values: in format 3 its length first, at most `most`; in format 2 the
    // length of its day. False when the file ends inside it or names a longer one.
    bool TakeBlock(uint32_t format, size_t format2Length, size_t most, std::vector<int32_t>* block) {
        // The length is checked against `most` before anything is taken, so a damaged length
        // cannot ask for a huge block. A shorter length passes: with `most` at 60, a block of 54
        // is accepted as it is.
        size_t length = format2Length;
        if (format != kFormatOfFixedBlocks) {
            if (!Has(1))
                return false;
            length = Next();
            if (length > most)
                return false;
        }
        if (!Has(length))
            return false;
        *block = Take(length);
        return true;
    }
};

void AppendBlock(std::vector<uint32_t>& values, const std::vector<int32_t>& block) {
    values.push_back(uint32_t(block.size()));
    for (int32_t value : block)
        values.push_back(uint32_t(value));
}

} // namespace

// Adds up the sections in the order ResumeFileText writes them, with the tables full. The small
// numbers are the fixed values around the blocks: 3 a civilization for index, race code and
// length, 2 a colony for slot and length, 3 a ship for serial and two lengths, 3 before the grids
// for flag, side and count. A section added to the writer needs its share here.
size_t MostResumeValues() {
    return kHeadValues + (3 + classCivilization::RunningValueCount()) * size_t(kMaxCivilizations) + 1 +
           (2 + classColony::kRunningValueCount) * size_t(kMaxColonies) + kYearlyStatusMemoryValues + 2 +
           size_t(kMaxAnomalies) + 2 +
           (3 + classStarship::kRunningValueCount + size_t(classStarship::kMaxPathSteps)) * size_t(kMostSavedShips) +
           3 + (1 + 2 * size_t(kMaxSectorsPerSide) * kMaxSectorsPerSide) * size_t(kMaxCivilizations) + 1 + 1 +
           2 * size_t(kMaxStars);
}

ResumeState CaptureResumeState(const classGalaxy& galaxy, const OVTileMap* map) {
    ResumeState state;
    state.randomSeed = QueryRandomSeed();
    state.monthDue = galaxy.QueryMonthDue() ? 1 : 0;
    state.firstMonth = galaxy.QueryFirstMonth() ? 1 : 0;
    state.nextFleet = map ? map->QueryHighestFleet() + 1 : 0;
    // Walks the slots for their order but stores the civilization's own index, since the slot
    // order has to survive the load and cannot be told from the indexes.
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot)
        if (const classCivilization* civilization = galaxy.QueryCivilizationSlot(slot))
            state.civilizations.push_back(
                {civilization->QueryIndex(), civilization->QueryRaceCode(), civilization->QueryRunningValues()});
    for (int32_t slot = 0; slot < kMaxColonies; ++slot)
        if (const classColony* colony = galaxy.QueryColony(slot))
            state.colonies.push_back({slot, colony->QueryRunningValues()});
    state.yearlyMemory = QueryYearlyStatusMemory();
    state.anomalySlotCount = galaxy.QueryAnomalyCount();
    state.anomalySlots = SavedAnomalySlots(galaxy, map);
    state.nextShipSerial = map ? map->QueryNextShipSerial() : 0;
    // The ships the ships file holds.
    for (const classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext())
        if (!ship->IsDestroyed() && state.ships.size() < size_t(kMostSavedShips))
            state.ships.push_back({ship->QuerySerial(), ship->QueryRunningValues(), ship->QueryPathValues()});
    state.ownershipChanged = galaxy.QueryOwnershipChanged() ? 1 : 0;
    state.councilDue = galaxy.QueryUPVoteDue() ? 1 : 0;
    state.gridSide = std::clamp(galaxy.QuerySectorsPerSide(), 0, kMaxSectorsPerSide);
    for (const ResumeState::Civilization& c : state.civilizations) {
        ResumeState::RangeGrid grid{c.index, {}, {}};
        for (int32_t x = 0; x < state.gridSide; ++x)
            for (int32_t y = 0; y < state.gridSide; ++y) {
                // x runs outside and y inside, so sector (x, y) lands at x * side + y: with side
                // 12, sector (2, 5) is cell 29. Both grids grow together and end with side * side
                // cells.
                grid.range.push_back(galaxy.QueryRangeDistance(c.index, x, y));
                grid.starRange.push_back(galaxy.QueryStarRangeDistance(c.index, x, y));
            }
        state.rangeGrids.push_back(std::move(grid));
    }
    for (int32_t slot = 0; slot < kMaxStars; ++slot)
        if (const classStar* star = galaxy.QueryStar(slot))
            state.starDefences.push_back({slot, star->QueryOrbitDefense()});
    return state;
}

// The bytes carry no terminating zero. Negative values go through uint32_t, so -1 becomes
// 4294967295 and the parser's cast back to int32_t restores it.
std::vector<uint8_t> ResumeFileText(const ResumeState& state) {
    std::vector<uint32_t> values = {kResumeFormat,
                                    state.randomSeed,
                                    uint32_t(state.monthDue),
                                    uint32_t(state.firstMonth),
                                    uint32_t(state.nextFleet),
                                    uint32_t(state.civilizations.size())};
    for (const ResumeState::Civilization& c : state.civilizations) {
        values.push_back(uint32_t(c.index));
        values.push_back(uint32_t(c.raceCode));
        AppendBlock(values, c.running);
    }
    values.push_back(uint32_t(state.colonies.size()));
    for (const ResumeState::Colony& c : state.colonies) {
        values.push_back(uint32_t(c.slot));
        AppendBlock(values, c.running);
    }
    // No length is written, so the state must hold exactly kYearlyStatusMemoryValues here; the
    // parser takes that many and would otherwise read the later sections shifted.
    for (int32_t value : state.yearlyMemory)
        values.push_back(uint32_t(value));
    values.push_back(uint32_t(state.anomalySlotCount));
    values.push_back(uint32_t(state.anomalySlots.size()));
    for (int32_t slot : state.anomalySlots)
        values.push_back(uint32_t(slot));
    values.push_back(uint32_t(state.nextShipSerial));
    values.push_back(uint32_t(state.ships.size()));
    for (const ResumeState::Ship& s : state.ships) {
        values.push_back(uint32_t(s.serial));
        AppendBlock(values, s.running);
        AppendBlock(values, s.path);
    }
    values.push_back(uint32_t(state.ownershipChanged));
    values.push_back(uint32_t(state.gridSide));
    values.push_back(uint32_t(state.rangeGrids.size()));
    for (const ResumeState::RangeGrid& grid : state.rangeGrids) {
        values.push_back(uint32_t(grid.civilization));
        // The whole first grid goes before the second; their cell count is not written, as the
        // parser gets it from the grid side.
        for (const std::vector<int32_t>* cells : {&grid.range, &grid.starRange})
            for (int32_t cell : *cells)
                values.push_back(uint32_t(cell));
    }
    // Sections of later formats stand after those of earlier ones, so the parser can leave them
    // off the end for an older file.
    values.push_back(uint32_t(state.councilDue));
    values.push_back(uint32_t(state.starDefences.size()));
    for (const ResumeState::StarDefence& d : state.starDefences) {
        values.push_back(uint32_t(d.slot));
        values.push_back(uint32_t(d.strength));
    }
    std::vector<uint8_t> text;
    // The largest value, 4294967295, takes ten digits, a newline and the closing zero: 12 of the
    // 16 bytes.
    char line[16];
    for (uint32_t value : values) {
        const int n = std::snprintf(line, sizeof line, "%lu\n", static_cast<unsigned long>(value));
        text.insert(text.end(), line, line + n);
    }
    return text;
}

// On false the state is left as it was. The format decides which sections are read: 1 has the
// civilizations' indexes and race codes, 2 adds running values, colonies and the yearly memory, 3
// the anomalies, ships and range grids, 4 the council flag, 5 the star strengths. Once a fault is
// set, the sections after it are skipped.
bool ParseResumeState(const std::vector<uint32_t>& values, ResumeState* state) {
    const char* fault = nullptr;
    const uint32_t format = values.empty() ? 0 : values[0];
    const bool running = format != kFormatWithoutRunningValues;
    // The size test comes first in the chain, so the later tests do not index past the end of a
    // short vector. Values are compared unsigned, which refuses a negative fleet number as a huge
    // one.
    if (values.size() < kHeadValues || format < kFormatWithoutRunningValues || format > kResumeFormat)
        fault = "is not of format 1 to 5";
    else if (values[2] > 1 || values[3] > 1)
        fault = "holds a flag other than 0 or 1";
    else if (values[4] > uint32_t(OVTileMap::kMostFleets))
        fault = "names more fleets than any game forms";
    else if (values[5] > uint32_t(kMaxCivilizations))
        fault = "does not hold the civilizations it counts";
    Cursor cursor{values, kHeadValues};
    std::vector<ResumeState::Civilization> civilizations;
    for (uint32_t n = 0; !fault && n < values[5]; ++n) {
        ResumeState::Civilization c;
        if (!cursor.Has(2)) {
            fault = "does not hold the civilizations it counts";
            break;
        }
        const uint32_t index = cursor.Next(), race = cursor.Next();
        if (running &&
            !cursor.TakeBlock(format, kFormat2CivilizationValues, classCivilization::RunningValueCount(), &c.running)) {
            fault = "does not hold the civilizations' running values it counts";
            break;
        }
        const bool twice =
            std::any_of(civilizations.begin(), civilizations.end(),
                        [index](const ResumeState::Civilization& o) { return o.index == int32_t(index); });
        if (index >= uint32_t(kMaxCivilizations) || twice)
            fault = "names a civilization twice or outside the 36";
        else if (race > kMostRaceCode)
            fault = "names a race code no game has";
        c.index = int32_t(index);
        c.raceCode = int32_t(race);
        civilizations.push_back(std::move(c));
    }
    std::vector<ResumeState::Colony> colonies;
    if (!fault && running) {
        // A missing count is read as one above the limit, so a file that ends here fails the same
        // test as a count that is too big. Later sections use the same device for their counts and
        // flags.
        const uint32_t count = cursor.Has(1) ? cursor.Next() : uint32_t(kMaxColonies) + 1;
        std::vector<bool> seen(kMaxColonies, false);
        if (count > uint32_t(kMaxColonies))
            fault = "does not hold the colonies it counts";
        for (uint32_t n = 0; !fault && n < count; ++n) {
            ResumeState::Colony c;
            const uint32_t slot = cursor.Has(1) ? cursor.Next() : uint32_t(kMaxColonies);
            if (!cursor.TakeBlock(format, kFormat2ColonyValues, classColony::kRunningValueCount, &c.running)) {
                fault = "does not hold the colonies it counts";
                break;
            }
            if (slot >= uint32_t(kMaxColonies) || seen[slot]) {
                fault = "names a colony twice or outside the colonies";
                break;
            }
            seen[slot] = true;
            c.slot = int32_t(slot);
            colonies.push_back(std::move(c));
        }
    }
    std::vector<int32_t> yearlyMemory;
    if (!fault && running) {
        if (cursor.Has(kYearlyStatusMemoryValues))
            yearlyMemory = cursor.Take(kYearlyStatusMemoryValues);
        else
            fault = "ends before the yearly report's memory";
    }
    // -1 stays for formats 1 and 2 and tells their missing slot list apart from a galaxy with 0
    // anomaly slots.
    int32_t anomalySlotCount = -1;
    std::vector<int32_t> anomalySlots;
    if (!fault && format > kFormatOfFixedBlocks) {
        const uint32_t slotCount = cursor.Has(1) ? cursor.Next() : uint32_t(kMaxAnomalies) + 1;
        const uint32_t count = cursor.Has(1) ? cursor.Next() : uint32_t(kMaxAnomalies) + 1;
        if (slotCount > uint32_t(kMaxAnomalies) || count > slotCount || !cursor.Has(count))
            fault = "does not hold the anomaly slots it counts";
        std::vector<bool> seen(kMaxAnomalies, false);
        for (uint32_t n = 0; !fault && n < count; ++n) {
            const uint32_t slot = cursor.Next();
            if (slot >= slotCount || seen[slot])
                fault = "names an anomaly slot twice or outside the slots";
            else
                seen[slot] = true;
            anomalySlots.push_back(int32_t(slot));
        }
        anomalySlotCount = int32_t(slotCount);
    }
    std::vector<ResumeState::Ship> ships;
    uint32_t nextShipSerial = 0;
    if (!fault && format > kFormatOfFixedBlocks) {
        nextShipSerial = cursor.Has(1) ? cursor.Next() : 0;
        if (nextShipSerial > uint32_t(INT32_MAX))
            fault = "names a ship serial no game gives";
        const uint32_t count = cursor.Has(1) ? cursor.Next() : uint32_t(kMostSavedShips) + 1;
        // Serials can run up to INT32_MAX, unlike slots, so a set keeps them instead of a table of
        // flags.
        std::set<uint32_t> seen;
        if (!fault && count > uint32_t(kMostSavedShips))
            fault = "does not hold the ships it counts";
        for (uint32_t n = 0; !fault && n < count; ++n) {
            ResumeState::Ship s;
            const uint32_t serial = cursor.Has(1) ? cursor.Next() : 0;
            if (!cursor.TakeBlock(format, 0, classStarship::kRunningValueCount, &s.running) ||
                !cursor.TakeBlock(format, 0, size_t(classStarship::kMaxPathSteps), &s.path)) {
                fault = "does not hold the ships it counts";
                break;
            }
            if (!seen.insert(serial).second || serial > uint32_t(INT32_MAX)) {
                fault = "names a ship twice or by a serial no game gives";
                break;
            }
            s.serial = int32_t(serial);
            ships.push_back(std::move(s));
        }
    }
    int32_t ownershipChanged = 0, gridSide = 0;
    std::vector<ResumeState::RangeGrid> rangeGrids;
    if (!fault && format > kFormatOfFixedBlocks) {
        const uint32_t changed = cursor.Has(1) ? cursor.Next() : 2;
        const uint32_t side = cursor.Has(1) ? cursor.Next() : uint32_t(kMaxSectorsPerSide) + 1;
        const uint32_t count = cursor.Has(1) ? cursor.Next() : uint32_t(kMaxCivilizations) + 1;
        // Worked out before the side is checked, but used only after: a side above the limit sets
        // a fault and the loop does not start.
        const size_t cells = size_t(side) * side;
        if (changed > 1)
            fault = "holds a flag other than 0 or 1";
        else if (side > uint32_t(kMaxSectorsPerSide) || count > uint32_t(kMaxCivilizations))
            fault = "does not hold the range grids it counts";
        std::vector<bool> seen(kMaxCivilizations, false);
        for (uint32_t n = 0; !fault && n < count; ++n) {
            // One test covers the index and both grids: with side 12 that is 1 + 2 * 144 = 289
            // values.
            if (!cursor.Has(1 + 2 * cells)) {
                fault = "does not hold the range grids it counts";
                break;
            }
            const uint32_t index = cursor.Next();
            if (index >= uint32_t(kMaxCivilizations) || seen[index]) {
                fault = "names a civilization's range grids twice or outside the 36";
                break;
            }
            seen[index] = true;
            // Braces evaluate their items from left to right, so the first Take fills range and
            // the second starRange, in the writer's order; a call with parentheses would not
            // promise that.
            ResumeState::RangeGrid grid{int32_t(index), cursor.Take(cells), cursor.Take(cells)};
            for (const std::vector<int32_t>* cells : {&grid.range, &grid.starRange})
                if (std::any_of(cells->begin(), cells->end(),
                                [](int32_t d) { return d < -1 || d > kMaxSectorsPerSide; }))
                    fault = "holds a range farther than any galaxy's";
            rangeGrids.push_back(std::move(grid));
        }
        ownershipChanged = int32_t(changed);
        gridSide = int32_t(side);
    }
    int32_t councilDue = 0;
    if (!fault && format > kFormatBeforeCouncil) {
        const uint32_t due = cursor.Has(1) ? cursor.Next() : 2;
        if (due > 1)
            fault = "holds a flag other than 0 or 1";
        councilDue = int32_t(due);
    }
    std::vector<ResumeState::StarDefence> starDefences;
    if (!fault && format > kFormatBeforeStarDefences) {
        const uint32_t count = cursor.Has(1) ? cursor.Next() : uint32_t(kMaxStars) + 1;
        if (count > uint32_t(kMaxStars) || !cursor.Has(2 * size_t(count)))
            fault = "does not hold the stars' orbit strengths it counts";
        std::vector<bool> seen(kMaxStars, false);
        for (uint32_t n = 0; !fault && n < count; ++n) {
            const uint32_t slot = cursor.Next();
            const int32_t strength = int32_t(cursor.Next());
            if (slot >= uint32_t(kMaxStars) || seen[slot])
                fault = "names a star's orbit strength twice or outside the stars";
            else if (strength < 0)
                fault = "holds an orbit strength below 0";
            else
                seen[slot] = true;
            starDefences.push_back({int32_t(slot), strength});
        }
    }
    // The numbers must be used up exactly: leftovers mean that counts and content disagree, as
    // when a format 1 file carries more than its civilizations.
    if (!fault && cursor.at != values.size())
        fault = "holds more than it counts";
    if (fault) {
        DebugMessageF("%s %s; the save is not loaded.", kResumeFileName, fault);
        return false;
    }
    // No check follows, so the caller's state changes as a whole. Sections an older format lacks
    // overwrite it too, with empty lists, -1 or 0.
    state->randomSeed = values[1];
    state->monthDue = int32_t(values[2]);
    state->firstMonth = int32_t(values[3]);
    state->nextFleet = int32_t(values[4]);
    state->civilizations = std::move(civilizations);
    state->colonies = std::move(colonies);
    state->yearlyMemory = std::move(yearlyMemory);
    state->anomalySlotCount = anomalySlotCount;
    state->anomalySlots = std::move(anomalySlots);
    state->nextShipSerial = int32_t(nextShipSerial);
    state->ships = std::move(ships);
    state->ownershipChanged = ownershipChanged;
    state->gridSide = gridSide;
    state->rangeGrids = std::move(rangeGrids);
    state->councilDue = councilDue;
    state->starDefences = std::move(starDefences);
    return true;
}

// The first pass keeps the saved order and drops saved civilizations whose index is not in the
// list; the second appends the rest. With indexes 0, 1, 2 and saved 2, 7, 0 the result is 2, 0, 1:
// 7 is dropped, and 1 gets defaultRace(1) and no running values. An empty state gives the indexes
// in the order they came.
std::vector<ResumeState::Civilization> OrderCivilizations(const std::vector<int32_t>& indexes, const ResumeState& state,
                                                          int32_t (*defaultRace)(int32_t index)) {
    std::vector<ResumeState::Civilization> ordered;
    for (const ResumeState::Civilization& c : state.civilizations)
        if (std::find(indexes.begin(), indexes.end(), c.index) != indexes.end())
            ordered.push_back(c);
    // The search also sees entries this loop has appended, so an index listed twice is added once.
    for (int32_t index : indexes)
        if (std::none_of(ordered.begin(), ordered.end(),
                         [index](const ResumeState::Civilization& c) { return c.index == index; }))
            ordered.push_back({index, defaultRace(index), {}});
    return ordered;
}
