// What a ship holds between turns besides its record: the computer player's goals for it and
// what its last move left (a relocation still to bring its fleet along, the leg it plans to). A save
// keeps them in its resume file, so a loaded game plays on as the saved one would have.
//
// The list only grows at its end: a new value is appended to QueryRunningValues, read back in the
// same place of RestoreRunningValues with its range, and counted in kRunningValueCount. A save of
// the earlier layout then loads with the value as the ship's record left it.
#include <algorithm>
#include <limits>

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/empire/running_values.h"
#include "game/map/anomaly.h"
#include "game/map/resource.h"
#include "game/map/ship_path.h"
#include "game/map/starship.h"

namespace {

constexpr int32_t kMostInt = std::numeric_limits<int32_t>::max();

int32_t AnomalySlot(const classGalaxy& galaxy, const classAnomaly* anomaly) {
    for (int32_t slot = 0; anomaly && slot < galaxy.QueryAnomalyCount(); ++slot)
        if (galaxy.QueryAnomaly(slot) == anomaly)
            return slot;
    return -1;
}

int32_t ResourceSlot(const classGalaxy& galaxy, const OVObject* target) {
    for (int32_t slot = 0; target && slot < kMaxResources; ++slot)
        if (galaxy.QueryResource(slot) == target)
            return slot;
    return -1;
}

} // namespace

std::vector<int32_t> classStarship::QueryRunningValues() const {
    const classGalaxy* galaxy = QueryGalaxy();
    return {galaxy ? AnomalySlot(*galaxy, targetAnomaly_) : -1,
            galaxy ? ResourceSlot(*galaxy, aiTarget_) : -1,
            goalX_,
            goalY_,
            starbaseRole_,
            relocated_,
            moving_,
            int32_t(encounterFlags_ & kEncounterBlocked),
            legGoalX_,
            legGoalY_};
}

void classStarship::RestoreRunningValues(const std::vector<int32_t>& values) {
    const classGalaxy* galaxy = QueryGalaxy();
    if (values.size() > kRunningValueCount || !galaxy)
        return;
    RunningValueReader v(values);
    if (v.HasNext())
        targetAnomaly_ = galaxy->QueryAnomaly(v.Next(-1, -1, kMaxAnomalies - 1));
    if (v.HasNext())
        aiTarget_ = galaxy->QueryResource(v.Next(-1, -1, kMaxResources - 1));
    // A goal square off the map is one the ship never reaches; -1 is none.
    v.Read(&goalX_, -1, kMostInt);
    v.Read(&goalY_, -1, kMostInt);
    v.Read(&starbaseRole_, -1, 4);
    // An anomaly's relocation waits for the ship's next step to bring its fleet along.
    v.Read(&relocated_, 0, 1);
    v.Read(&moving_, 0, 1);
    encounterFlags_ =
        (encounterFlags_ & ~kEncounterBlocked) | uint32_t(v.Next(int32_t(encounterFlags_ & kEncounterBlocked), 0, 1));
    v.Read(&legGoalX_, -1, kMostInt);
    v.Read(&legGoalY_, -1, kMostInt);
    if (v.QueryCut() > 0)
        DebugMessageF("Resume: %d running values of %.50s lay outside their range and are cut to it", int(v.QueryCut()),
                      QueryName());
}

std::vector<int32_t> classStarship::QueryPathValues() const {
    std::vector<int32_t> values;
    for (const ShipPathStep* step = path_; step; step = step->next) {
        if (step->kind != ShipPathStep::kMove || (step->flags & ShipPathStep::kInFlight) || step->heading < 0 ||
            step->heading > 7)
            return {};
        values.push_back(step->heading + ((step->flags & ShipPathStep::kUsed) ? 8 : 0));
    }
    return values;
}

void classStarship::RestorePathValues(const std::vector<int32_t>& values) {
    if (path_ || values.size() > size_t(kMaxPathSteps))
        return;
    if (std::any_of(values.begin(), values.end(), [](int32_t value) { return value < 0 || value > 15; })) {
        DebugMessageF("Resume: the path of %.50s names a heading no path has; the ship plans its path anew",
                      QueryName());
        return;
    }
    for (int32_t value : values) {
        AppendPathStep(value % 8);
        ShipPathStep* last = path_;
        while (last && last->next)
            last = last->next;
        if (last && value >= 8)
            last->flags |= ShipPathStep::kUsed;
    }
}
