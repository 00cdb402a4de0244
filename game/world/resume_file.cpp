#include "game/world/resume_file.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"

namespace {

constexpr uint32_t kResumeFormat = 1;
constexpr size_t kHeadValues = 6;
// Above every race code the game makes civilizations with.
constexpr uint32_t kMostRaceCode = 100;

} // namespace

ResumeState CaptureResumeState(const classGalaxy& galaxy, const OVTileMap* map) {
    ResumeState state;
    state.randomSeed = QueryRandomSeed();
    state.monthDue = galaxy.QueryMonthDue() ? 1 : 0;
    state.firstMonth = galaxy.QueryFirstMonth() ? 1 : 0;
    state.nextFleet = map ? map->QueryHighestFleet() + 1 : 0;
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot)
        if (const classCivilization* civilization = galaxy.QueryCivilizationSlot(slot))
            state.civilizations.push_back({civilization->QueryIndex(), civilization->QueryRaceCode()});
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
    }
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
    if (values.size() < kHeadValues || values[0] != kResumeFormat)
        fault = "is not of format 1";
    else if (values[2] > 1 || values[3] > 1)
        fault = "holds a flag other than 0 or 1";
    else if (values[4] > uint32_t(OVTileMap::kMostFleets))
        fault = "names more fleets than any game forms";
    else if (values[5] > uint32_t(kMaxCivilizations) || values.size() != kHeadValues + 2 * values[5])
        fault = "does not hold the civilizations it counts";
    std::vector<ResumeState::Civilization> civilizations;
    for (size_t i = kHeadValues; !fault && i < values.size(); i += 2) {
        const int32_t index = int32_t(values[i]);
        const bool twice = std::any_of(civilizations.begin(), civilizations.end(),
                                       [index](const ResumeState::Civilization& c) { return c.index == index; });
        if (values[i] >= uint32_t(kMaxCivilizations) || twice)
            fault = "names a civilization twice or outside the 36";
        else if (values[i + 1] > kMostRaceCode)
            fault = "names a race code no game has";
        civilizations.push_back({index, int32_t(values[i + 1])});
    }
    if (fault) {
        DebugMessageF("%s %s; the save is not loaded.", kResumeFileName, fault);
        return false;
    }
    state->randomSeed = values[1];
    state->monthDue = int32_t(values[2]);
    state->firstMonth = int32_t(values[3]);
    state->nextFleet = int32_t(values[4]);
    state->civilizations = std::move(civilizations);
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
            ordered.push_back({index, defaultRace(index)});
    return ordered;
}
