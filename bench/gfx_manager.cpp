// The display list of a tile map, frame by frame: clearing it and adding the requests of a
// frame, in rising depth order (the map's objects) and in scattered order, and hit-testing a
// full list by boxes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/mem_manager.h"
#include "engine/render/gfx_manager.h"

namespace {

const uint16_t kBooks[4] = {0, 0xFFFF, 0xFFFF, 0xFFFF};
const uint16_t kSlots[4] = {0, 0xFFFF, 0xFFFF, 0xFFFF};

void Frame(benchmark::State& state, bool scattered) {
    MemManager pool("GfxBench");
    GfxManager gfx(&pool, nullptr);
    const int64_t count = state.range(0);
    for (auto _ : state) {
        gfx.Clear();
        for (int64_t i = 0; i < count; ++i) {
            const uint32_t depth = scattered ? uint32_t(i * 7919 % 1000) : uint32_t(i);
            gfx.AddDrawRequest(depth, int32_t(i % 64) * 16, int32_t(i / 64) * 16, kBooks, kSlots, 0x10000, nullptr, 0,
                               0, 0, nullptr, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(gfx.First());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_GfxFrameInDepthOrder(benchmark::State& state) {
    Frame(state, false);
}
void BM_GfxFrameScattered(benchmark::State& state) {
    Frame(state, true);
}

void BM_GfxHitTestByBox(benchmark::State& state) {
    MemManager pool("GfxBench");
    GfxManager gfx(&pool, nullptr);
    const uint32_t box[4] = {0x40000000, 0, 0, 0};
    for (int64_t i = 0; i < state.range(0); ++i)
        gfx.AddDrawRequest(uint32_t(i), int32_t(i % 64) * 16, int32_t(i / 64) * 16, kBooks, kSlots, 0x10000, nullptr, 0,
                           0, 0, nullptr, nullptr, box);
    int32_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gfx.FindRequestAt(x, 40, 0, 8, 8));
        x = (x + 37) % 1024;
    }
}

BENCHMARK(BM_GfxFrameInDepthOrder)->Arg(40)->Arg(1000);
BENCHMARK(BM_GfxFrameScattered)->Arg(1000);
BENCHMARK(BM_GfxHitTestByBox)->Arg(1000);

} // namespace
