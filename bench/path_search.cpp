// A* across the largest galaxy's square map (24 sectors of 12 squares: 288 × 288) with 30% of
// the squares impassable, from one corner to the other. Reported as searches per second, with
// the squares expanded per search. "Unbounded" lifts the node and iteration limits so the search
// crosses the whole map; "ShipLimits" runs it as a ship order does (flags 0x89, 1000 iterations,
// the default 1200 nodes), which gives up part of the way and keeps the nearest approach.
#include <benchmark/benchmark.h>

#include "engine/core/random.h"
#include "engine/graphics/tile_grid.h"

namespace {

constexpr int32_t kSize = 288;
constexpr uint32_t kBlocked = 1;

class BenchGrid : public TileGrid {
public:
    BenchGrid() {
        cellsPerSquare_ = 2;
        AllocateSquares(kSize, kSize);
        SeedRandom(12345);
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
                QuerySquare(x, y)[0] = Random() % 100 < 30 ? kBlocked : 0;
        // The corners and their neighbours stay open so both ends have a way out.
        for (int32_t d = 0; d < 2; ++d)
            for (int32_t e = 0; e < 2; ++e) {
                QuerySquare(d, e)[0] = 0;
                QuerySquare(kSize - 1 - d, kSize - 1 - e)[0] = 0;
            }
        SetAStarFields(0, 0, 0, 1, 0xFFFF, 0);
        SetAStarWeights(1, 1, 2, 2, 3);
        ResetCostField();
    }
    ~BenchGrid() override { FreeSquares(); }
};

uint32_t StepCost(void*, TileGrid*, uint32_t*, uint32_t* to, int32_t, int32_t, int32_t direction, uint32_t) {
    if (to[0] & kBlocked)
        return TileGrid::kStepImpossible;
    return (direction / 45) % 2 ? 2 : 3; // odd neighbour indexes are the straight steps
}

void Run(benchmark::State& state, uint32_t flags, int32_t iterations, uint32_t nodeLimit) {
    BenchGrid grid;
    grid.QueryAStarPool().SetNodeLimit(nodeLimit);
    AStarNode result;
    uint64_t expanded = 0;
    int found = 0;
    for (auto _ : state) {
        found = grid.CalcAStarPath(nullptr, 0, 0, StepCost, kSize - 1, kSize - 1, flags, &result, 0, iterations) ==
                ERRORSTATUS_OK;
        expanded += grid.QueryNodesExpanded();
        grid.ClearAStarSearch(0, 0);
        grid.QuerySquare(kSize - 1, kSize - 1)[0] = 0;
    }
    state.counters["searches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["expanded"] = double(expanded) / double(state.iterations());
    state.counters["found"] = found;
}

void BM_AStarCornerToCornerUnbounded(benchmark::State& state) {
    Run(state, 0x89, 1 << 30, 1u << 30);
}
BENCHMARK(BM_AStarCornerToCornerUnbounded)->Unit(benchmark::kMillisecond);

void BM_AStarCornerToCornerShipLimits(benchmark::State& state) {
    Run(state, 0x89, 1000, AStarNodePool::kDefaultLimit);
}
BENCHMARK(BM_AStarCornerToCornerShipLimits)->Unit(benchmark::kMillisecond);

} // namespace
