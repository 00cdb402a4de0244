// What the Debug builds' galaxy lock check costs per access to game state: one civilization slot
// read through the galaxy and one check of the map's lists, with the workers stopped (the check
// looks at one flag and passes) and with them running and the lock held (it also asks the lock
// for its holder). Run in the Debug build, where the check is compiled in; the Release build
// gives the accessor alone. The difference of the two figures is the check.
#include <benchmark/benchmark.h>

#include "game/empire/galaxy.h"
#include "game/empire/galaxy_lock_check.h"

namespace {

constexpr int kAccesses = 1000;

// The one galaxy, with its workers started (they wait for a turn) when the check should look.
class BenchGalaxy {
public:
    explicit BenchGalaxy(bool workersRunning) {
        GalaxyInitialize();
        if (workersRunning)
            QueryGalaxy()->StartThreads();
    }
    ~BenchGalaxy() { GalaxyUninitialize(); }
    classGalaxy& operator*() const { return *QueryGalaxy(); }
};

void ReadCivilizationSlots(benchmark::State& state) {
    BenchGalaxy galaxy(state.range(0) != 0);
    GalaxyLock hold(*galaxy);
    for (auto _ : state) {
        for (int i = 0; i < kAccesses; ++i)
            benchmark::DoNotOptimize((*galaxy).QueryCivilizationSlot(i & 7));
    }
    state.SetItemsProcessed(state.iterations() * kAccesses);
    state.SetLabel(ORVANE_GALAXY_LOCK_CHECK ? (state.range(0) ? "checked" : "workers stopped") : "no check built");
}
BENCHMARK(ReadCivilizationSlots)->Arg(0)->Arg(1);

void CheckTheMapsLists(benchmark::State& state) {
    BenchGalaxy galaxy(state.range(0) != 0);
    GalaxyLock hold(*galaxy);
    for (auto _ : state) {
        for (int i = 0; i < kAccesses; ++i)
            CheckGalaxyLockHeld("OVTileMap::QueryFirstShip");
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAccesses);
    state.SetLabel(ORVANE_GALAXY_LOCK_CHECK ? (state.range(0) ? "checked" : "workers stopped") : "no check built");
}
BENCHMARK(CheckTheMapsLists)->Arg(0)->Arg(1);

} // namespace
