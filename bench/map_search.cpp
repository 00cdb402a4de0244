// A neighbourhood search over the largest galaxy's map (24 × 24 sectors, 288 × 288 squares) with
// 1,000 stars at random squares: from a random square, the first star within 8 squares through
// the object's sector and its eight neighbours, then every star's mark cleared (both counted).
// Reported per search.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/random.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"

namespace {

constexpr int32_t kSize = 288;

void BM_FindStarInRange(benchmark::State& state) {
    OVTileMap map;
    map.SetSquarePixelSize(64, 64);
    map.SetSectorSize(12, 12);
    map.NewMap(kSize, kSize);
    SeedRandom(777);
    for (int i = 0; i < 1000; ++i) {
        OVObject* star = map.CreateStar(nullptr, i);
        star->SetPosition(float(Random() % kSize * 64 + 32), float(Random() % kSize * 64 + 32), 0);
        map.AddStar(star);
    }
    std::vector<OVObject> probes(256);
    for (OVObject& probe : probes)
        probe.SetPosition(float(Random() % kSize * 64 + 32), float(Random() % kSize * 64 + 32), 0);
    size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        const OVObject& probe = probes[next++ % probes.size()];
        found += map.FindStarInRange(&probe, 8, nullptr) != nullptr;
        map.ClearStarSearchMarks(nullptr);
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindStarInRange);

} // namespace
