// Full-screen 16-bit fills and copies of the canvas, against memset and memcpy of the same bytes.
// The ratio that matters is each canvas time over the plain memory time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// 1024 × 768 pixels of two bytes, 1,572,864 in all; every benchmark here reports this amount per
// pass, which makes their rates comparable.
constexpr size_t kBytes = size_t(kWidth) * kHeight * 2;

// The masks describe 16-bit pixels with 5 bits of red, 6 of green and 5 of blue; they are set
// before the canvas is made.
std::unique_ptr<Canvas> Screen() {
    SetupPixelFormat(0xF800, 0x07E0, 0x001F);
    return std::make_unique<Canvas>(kWidth, kHeight, 0, Canvas::kOwnBuffer | Canvas::kDepth16);
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(kBytes, 1), to(kBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBytes);
        // These two calls make the compiler treat the copied bytes as used; without them it could
        // drop the copy.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_Memcpy);

void BM_Memset(benchmark::State& state) {
    std::vector<uint8_t> to(kBytes, 0);
    for (auto _ : state) {
        std::memset(to.data(), 0x5A, kBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_Memset);

void BM_FillRect16(benchmark::State& state) {
    auto screen = Screen();
    // The colour is set once outside the timed loop, while Clear below is given its colour on
    // every pass.
    screen->SetRGBColor(0x336699);
    for (auto _ : state) {
        // The last two arguments are the far corner, 1023 and 767, unlike Blit, which takes a
        // width and height.
        screen->FillRect(0, 0, kWidth - 1, kHeight - 1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_FillRect16);

void BM_Clear16(benchmark::State& state) {
    auto screen = Screen();
    for (auto _ : state) {
        screen->Clear(0x336699);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_Clear16);

void BM_Blit16(benchmark::State& state) {
    auto from = Screen();
    auto to = Screen();
    from->Clear(0x336699);
    for (auto _ : state) {
        // Both clip flags are on, so the time includes the clipping as well as the copy.
        from->Blit(0, 0, 0, 0, kWidth, kHeight, to.get(), Canvas::kClipSource | Canvas::kClipDestination);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_Blit16);

} // namespace
