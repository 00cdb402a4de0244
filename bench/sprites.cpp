// Drawing a full 1024 x 768 screen of 64 x 64 run-coded sprites onto a 16-bit canvas, against a
// memcpy of the screen. Each sprite benchmark reports the pixels it draws per second and
// x_memcpy: its processor time per pixel drawn over a screen memcpy's per pixel, the fastest
// screen of each, measured in the same run (transparent pixels are not drawn and do not count).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/core/random.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"

namespace {

using namespace sprite_format;
using sprite_builder::Cell;

// The thread's own processor time, so that time spent waiting for a busy machine is not counted.
double ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kTile = 64;
constexpr int kScreenPixels = kScreenWidth * kScreenHeight;
constexpr size_t kScreenBytes = size_t(kScreenPixels) * 2;
constexpr int kSpritesPerScreen = (kScreenWidth / kTile) * (kScreenHeight / kTile);

// Nanoseconds per pixel of a screen memcpy: the best of a few timed rounds.
double MemcpyNanosecondsPerPixel() {
    static const double best = [] {
        std::vector<uint8_t> from(kScreenBytes, 1), to(kScreenBytes, 0);
        double fastest = 1e30;
        for (int round = 0; round < 7; ++round) {
            constexpr int kCopies = 40;
            const double start = ThreadNanoseconds();
            for (int i = 0; i < kCopies; ++i) {
                std::memcpy(to.data(), from.data(), kScreenBytes);
                benchmark::ClobberMemory();
            }
            const double ns = ThreadNanoseconds() - start;
            fastest = std::min(fastest, ns / kCopies / kScreenPixels);
        }
        return fastest;
    }();
    return best;
}

// A 64 x 64 picture: every pixel opaque, or with transparent stretches (`holes` in 100).
sprite_builder::Picture Picture(int holes, bool indexed, int* opaque) {
    SeedRandom(7);
    sprite_builder::Picture picture(kTile, kTile);
    *opaque = 0;
    for (int y = 0; y < kTile; ++y) {
        int x = 0;
        while (x < kTile) {
            const int run = 1 + Random() % 16;
            const bool clear = Random() % 100 < holes;
            for (int i = 0; i < run && x < kTile; ++i, ++x) {
                picture.At(x, y) = {clear ? Cell::kClear : Cell::kOpaque,
                                    static_cast<uint16_t>(indexed ? Random() % 256 : (Random() * 2) & 0xFFFE), 0, 0};
                *opaque += clear ? 0 : 1;
            }
        }
    }
    return picture;
}

void DrawScreen(benchmark::State& state, uint32_t format, uint32_t flags, int holes) {
    const bool indexed = format == kType8N;
    int opaque = 0;
    sprite_builder::BookSource source;
    source.format = format;
    source.flags = flags;
    source.sprites.push_back(
        sprite_builder::EncodeSprite(Picture(holes, indexed, &opaque), static_cast<uint16_t>(format), flags));
    if (indexed)
        source.palette.assign(256, 0x4242);
    const std::vector<uint8_t> block = sprite_builder::BuildBlock(source);
    SpriteManager manager;
    uint16_t book = 0;
    manager.LoadBook("Bench", block.data(), static_cast<uint32_t>(block.size()), &book);
    Canvas canvas(kScreenWidth, kScreenHeight, 1, Canvas::kOwnBuffer | Canvas::kDepth16 | Canvas::kTopDown);
    manager.AssociateCanvas(&canvas);
    const double memcpyPerPixel = MemcpyNanosecondsPerPixel();
    const int64_t drawn = int64_t(opaque) * kSpritesPerScreen;
    double fastest = 1e30;
    for (auto _ : state) {
        const double start = ThreadNanoseconds();
        for (int y = 0; y < kScreenHeight; y += kTile)
            for (int x = 0; x < kScreenWidth; x += kTile)
                manager.DrawSprite(x, y, book, 0, 0);
        benchmark::ClobberMemory();
        fastest = std::min(fastest, ThreadNanoseconds() - start);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * drawn);
    state.counters["x_memcpy"] = fastest / double(drawn) / memcpyPerPixel;
    state.counters["drawn"] = double(drawn) / kScreenPixels;
}

void BM_Screen16BitOpaque(benchmark::State& state) {
    DrawScreen(state, kType16Uncompressed, kBook16Bit, 0);
}
void BM_Screen16BitWithHoles(benchmark::State& state) {
    DrawScreen(state, kType16Uncompressed, kBook16Bit, 30);
}
void BM_Screen16BitCompressedWithHoles(benchmark::State& state) {
    DrawScreen(state, kType16Compressed, kBook16Bit | kBookCompressed, 30);
}
void BM_Screen8NOpaque(benchmark::State& state) {
    DrawScreen(state, kType8N, 0, 0);
}
void BM_Screen8NWithHoles(benchmark::State& state) {
    DrawScreen(state, kType8N, 0, 30);
}

void BM_MemcpyScreen(benchmark::State& state) {
    std::vector<uint8_t> from(kScreenBytes, 1), to(kScreenBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kScreenBytes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kScreenPixels);
}

} // namespace

BENCHMARK(BM_MemcpyScreen);
BENCHMARK(BM_Screen16BitOpaque);
BENCHMARK(BM_Screen16BitWithHoles);
BENCHMARK(BM_Screen16BitCompressedWithHoles);
BENCHMARK(BM_Screen8NOpaque);
BENCHMARK(BM_Screen8NWithHoles);
