// Cost of a pool allocation and release, against the plain heap.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/mem_manager.h"

// Times one allocation and its release per pass, from a MemManager pool and from malloc, with
// blocks of 64 and 4096 bytes. Each block is released before the next is requested, so one at most
// is held.
static void BM_PoolAllocateFree(benchmark::State& state) {
    MemManager pool("Bench");
    const auto size = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        void* block = nullptr;
        pool.Allocate(&block, size, __FILE__, __LINE__);
        benchmark::DoNotOptimize(block);
        pool.Free(&block);
    }
}
BENCHMARK(BM_PoolAllocateFree)->Arg(64)->Arg(4096);

static void BM_HeapMallocFree(benchmark::State& state) {
    const auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* block = std::malloc(size);
        // Makes the pointer count as used, so the compiler can't drop the malloc and free pair.
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}
BENCHMARK(BM_HeapMallocFree)->Arg(64)->Arg(4096);
