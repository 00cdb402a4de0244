// LZSS expansion of 1 MB of library-like data, beside memcpy of the same bytes for scale.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/lzss_coder.h"
#include "engine/core/mem_manager.h"
#include "engine/core/random.h"

namespace {

// Measures LZSS on one repeatable megabyte of made-up bytes, with a plain copy for scale. Plain()
// makes the bytes from a fixed seed and Encoded() packs them; both keep their result in a static,
// so later calls reuse it. Expansion reads Encoded(), while the copy and the compression read
// Plain(). All three count kSize plain bytes per pass, which makes their rates comparable.
constexpr uint32_t kSize = 1 << 20;

MemManager& Pool() {
    static MemManager pool("BenchLZSS");
    return pool;
}

// Sprite-like bytes: runs of a few colours and repeated rows, with some noise.
const std::vector<uint8_t>& Plain() {
    static std::vector<uint8_t> data = [] {
        std::vector<uint8_t> bytes(kSize);
        SeedRandom(5);
        for (uint32_t i = 0; i < kSize; ++i) {
            // From offset 640 on, about three bytes in four repeat the byte 640 places back. The
            // test on i comes first, so the first row never reads before the buffer. The other
            // bytes are mostly a colour that changes every 37 bytes: i = 100 gives 100 / 37 % 8 =
            // 2.
            if (i >= 640 && Random() % 4 != 0)
                bytes[i] = bytes[i - 640];
            else
                bytes[i] = static_cast<uint8_t>(Random() % 16 == 0 ? Random() : (i / 37) % 8);
        }
        return bytes;
    }();
    return data;
}

const std::vector<uint8_t>& Encoded() {
    static std::vector<uint8_t> data = [] {
        std::vector<uint8_t> out(kSize + kSize / 8 + 16);
        LZSSCoder coder(&Pool());
        coder.SetInput(Plain().data(), kSize);
        coder.SetOutput(out.data(), uint32_t(out.size()));
        uint32_t size = 0;
        coder.Compress(&size);
        // Trims the roomy buffer to the packed length, which the expansion takes as its input
        // size.
        out.resize(size);
        return out;
    }();
    return data;
}

void BM_LZSSExpand1MB(benchmark::State& state) {
    std::vector<uint8_t> out(kSize);
    LZSSCoder coder(&Pool());
    for (auto _ : state) {
        coder.SetInput(Encoded().data(), uint32_t(Encoded().size()));
        coder.SetOutput(out.data(), kSize);
        uint32_t size = 0;
        coder.Decompress(&size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
    // Packed size over plain size: 262,144 packed bytes would show as 0.25.
    state.counters["ratio"] = double(Encoded().size()) / kSize;
}
BENCHMARK(BM_LZSSExpand1MB)->Unit(benchmark::kMicrosecond);

void BM_Memcpy1MB(benchmark::State& state) {
    std::vector<uint8_t> out(kSize);
    for (auto _ : state) {
        std::memcpy(out.data(), Plain().data(), kSize);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}
BENCHMARK(BM_Memcpy1MB)->Unit(benchmark::kMicrosecond);

void BM_LZSSCompress1MB(benchmark::State& state) {
    std::vector<uint8_t> out(kSize + kSize / 8 + 16);
    LZSSCoder coder(&Pool());
    for (auto _ : state) {
        coder.SetInput(Plain().data(), kSize);
        coder.SetOutput(out.data(), uint32_t(out.size()));
        uint32_t size = 0;
        coder.Compress(&size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}
BENCHMARK(BM_LZSSCompress1MB)->Unit(benchmark::kMillisecond);

} // namespace
