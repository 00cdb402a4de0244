// Sensor circles on the largest galaxy's fog (288 × 288 squares): 1,000 sensors of radius 1 to 4
// at random squares added, then removed, with the edges redrawn around each. Reported per
// operation (one add or one remove).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/random.h"
#include "game/map/fog_test_maps.h"

namespace {

constexpr int32_t kSize = 288;
constexpr int kSensors = 1000;

void BM_AddAndRemoveSensors(benchmark::State& state) {
    map_test::FogMaps maps(kSize, kSize);
    SeedRandom(4321);
    std::vector<FogSensor> sensors;
    for (int i = 0; i < kSensors; ++i)
        sensors.push_back({int32_t(Random()) % kSize, int32_t(Random()) % kSize, 1 + int32_t(Random()) % 4});
    for (auto _ : state) {
        for (const FogSensor& s : sensors)
            maps.fog.AddSensor(0, s.radius, s.x, s.y, -1, -1);
        for (const FogSensor& s : sensors)
            maps.fog.RemoveSensor(0, s.radius, s.x, s.y);
    }
    benchmark::DoNotOptimize(maps.Byte(0, 0));
    state.SetItemsProcessed(state.iterations() * 2 * kSensors);
    state.counters["per_op_ns"] = benchmark::Counter(double(state.iterations()) * 2 * kSensors,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddAndRemoveSensors)->Unit(benchmark::kMillisecond);

} // namespace
