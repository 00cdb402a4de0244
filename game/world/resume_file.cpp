#include "game/world/resume_file.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/yearly_status.h"
#include "game/empire/colony.h"
#include "game/map/ov_tile_map.h"

namespace {

constexpr uint32_t kResumeFormat = 2;
constexpr uint32_t kFormatWithoutRunningValues = 1;
constexpr size_t kHeadValues = 6;
// Above every race code the game makes civilizations with.
constexpr uint32_t kMostRaceCode = 100;

size_t CivilizationValues(uint32_t format) {
    return 2 + (format == kFormatWithoutRunningValues ? 0 : classCivilization::RunningValueCount());
}

// The file's numbers in order; every read past the end is a fault.
struct Cursor {
    const std::vector<uint32_t>& values;
    size_t at = 0;
    bool Has(size_t n) const { return values.size() - at >= n; }
    uint32_t Next() { return values[at++]; }
    std::vector<int32_t> Take(size_t n) {
        std::vector<int32_t> taken;
        for (size_t i = 0; i < n; ++i)
            taken.push_back(int32_t(Next()));
        return taken;
    }
};

} // namespace

size_t MostResumeValues() {
    return kHeadValues + CivilizationValues(kResumeFormat) * size_t(kMaxCivilizations) + 1 +
           (1 + classColony::kRunningValueCount) * size_t(kMaxColonies) + kYearlyStatusMemoryValues;
}

ResumeState CaptureResumeState(const classGalaxy& galaxy, const OVTileMap* map) {
    ResumeState state;
    state.randomSeed = QueryRandomSeed();
    state.monthDue = galaxy.QueryMonthDue() ? 1 : 0;
    state.firstMonth = galaxy.QueryFirstMonth() ? 1 : 0;
    state.nextFleet = map ? map->QueryHighestFleet() + 1 : 0;
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot)
        if (const classCivilization* civilization = galaxy.QueryCivilizationSlot(slot))
            state.civilizations.push_back(
                {civilization->QueryIndex(), civilization->QueryRaceCode(), civilization->QueryRunningValues()});
    for (int32_t slot = 0; slot < kMaxColonies; ++slot)
        if (const classColony* colony = galaxy.QueryColony(slot))
            state.colonies.push_back({slot, colony->QueryRunningValues()});
    state.yearlyMemory = QueryYearlyStatusMemory();
    return state;
}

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
        for (int32_t value : c.running)
            values.push_back(uint32_t(value));
    }
    values.push_back(uint32_t(state.colonies.size()));
    for (const ResumeState::Colony& c : state.colonies) {
        values.push_back(uint32_t(c.slot));
        for (int32_t value : c.running)
            values.push_back(uint32_t(value));
    }
    for (int32_t value : state.yearlyMemory)
        values.push_back(uint32_t(value));
    std::vector<uint8_t> text;
    char line[16];
    for (uint32_t value : values) {
        const int n = std::snprintf(line, sizeof line, "%lu\n", static_cast<unsigned long>(value));
        text.insert(text.end(), line, line + n);
    }
    return text;
}

bool ParseResumeState(const std::vector<uint32_t>& values, ResumeState* state) {
    const char* fault = nullptr;
    const uint32_t format = values.empty() ? 0 : values[0];
    const size_t running = CivilizationValues(format) - 2;
    if (values.size() < kHeadValues || (format != kResumeFormat && format != kFormatWithoutRunningValues))
        fault = "is not of format 1 or 2";
    else if (values[2] > 1 || values[3] > 1)
        fault = "holds a flag other than 0 or 1";
    else if (values[4] > uint32_t(OVTileMap::kMostFleets))
        fault = "names more fleets than any game forms";
    else if (values[5] > uint32_t(kMaxCivilizations))
        fault = "does not hold the civilizations it counts";
    Cursor cursor{values, kHeadValues};
    std::vector<ResumeState::Civilization> civilizations;
    for (uint32_t n = 0; !fault && n < values[5]; ++n) {
        if (!cursor.Has(2 + running)) {
            fault = "does not hold the civilizations it counts";
            break;
        }
        const uint32_t index = cursor.Next(), race = cursor.Next();
        const bool twice = std::any_of(civilizations.begin(), civilizations.end(),
                                       [index](const ResumeState::Civilization& c) { return c.index == int32_t(index); });
        if (index >= uint32_t(kMaxCivilizations) || twice)
            fault = "names a civilization twice or outside the 36";
        else if (race > kMostRaceCode)
            fault = "names a race code no game has";
        civilizations.push_back({int32_t(index), int32_t(race), cursor.Take(running)});
    }
    std::vector<ResumeState::Colony> colonies;
    if (!fault && format != kFormatWithoutRunningValues) {
        const uint32_t count = cursor.Has(1) ? cursor.Next() : uint32_t(kMaxColonies) + 1;
        std::vector<bool> seen(kMaxColonies, false);
        if (count > uint32_t(kMaxColonies))
            fault = "does not hold the colonies it counts";
        for (uint32_t n = 0; !fault && n < count; ++n) {
            if (!cursor.Has(1 + classColony::kRunningValueCount)) {
                fault = "does not hold the colonies it counts";
                break;
            }
            const uint32_t slot = cursor.Next();
            if (slot >= uint32_t(kMaxColonies) || seen[slot]) {
                fault = "names a colony twice or outside the colonies";
                break;
            }
            seen[slot] = true;
            colonies.push_back({int32_t(slot), cursor.Take(classColony::kRunningValueCount)});
        }
    }
    std::vector<int32_t> yearlyMemory;
    if (!fault && format != kFormatWithoutRunningValues) {
        if (cursor.Has(kYearlyStatusMemoryValues))
            yearlyMemory = cursor.Take(kYearlyStatusMemoryValues);
        else
            fault = "ends before the yearly report's memory";
    }
    if (!fault && cursor.at != values.size())
        fault = "holds more than it counts";
    if (fault) {
        DebugMessageF("%s %s; the save is not loaded.", kResumeFileName, fault);
        return false;
    }
    state->randomSeed = values[1];
    state->monthDue = int32_t(values[2]);
    state->firstMonth = int32_t(values[3]);
    state->nextFleet = int32_t(values[4]);
    state->civilizations = std::move(civilizations);
    state->colonies = std::move(colonies);
    state->yearlyMemory = std::move(yearlyMemory);
    return true;
}

std::vector<ResumeState::Civilization> OrderCivilizations(const std::vector<int32_t>& indexes, const ResumeState& state,
                                                          int32_t (*defaultRace)(int32_t index)) {
    std::vector<ResumeState::Civilization> ordered;
    for (const ResumeState::Civilization& c : state.civilizations)
        if (std::find(indexes.begin(), indexes.end(), c.index) != indexes.end())
            ordered.push_back(c);
    for (int32_t index : indexes)
        if (std::none_of(ordered.begin(), ordered.end(),
                         [index](const ResumeState::Civilization& c) { return c.index == index; }))
            ordered.push_back({index, defaultRace(index), {}});
    return ordered;
}
