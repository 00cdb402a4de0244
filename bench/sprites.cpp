// Drawing a full 1024 x 768 screen of 64 x 64 run-coded sprites onto a 16-bit canvas, against a
// memcpy of the same number of pixel bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"

namespace {

using namespace sprite_format;
using sprite_builder::Cell;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kTile = 64;
constexpr size_t kScreenBytes = size_t(kScreenWidth) * kScreenHeight * 2;

// A 64 x 64 picture: every pixel opaque, or with transparent stretches (`holes` in 100).
sprite_builder::Picture Picture(int holes, bool indexed) {
    SeedRandom(7);
    sprite_builder::Picture picture(kTile, kTile);
    for (int y = 0; y < kTile; ++y) {
        int x = 0;
        while (x < kTile) {
            const int run = 1 + Random() % 16;
            const bool clear = Random() % 100 < holes;
            for (int i = 0; i < run && x < kTile; ++i, ++x)
                picture.At(x, y) = {clear ? Cell::kClear : Cell::kOpaque,
                                    static_cast<uint16_t>(indexed ? Random() % 256 : (Random() * 2) & 0xFFFE), 0, 0};
        }
    }
    return picture;
}

void DrawScreen(benchmark::State& state, uint32_t format, uint32_t flags, int holes) {
    const bool indexed = format != kType16Uncompressed;
    sprite_builder::BookSource source;
    source.format = format;
    source.flags = flags;
    source.sprites.push_back(
        sprite_builder::EncodeSprite(Picture(holes, indexed), static_cast<uint16_t>(format), flags));
    if (indexed)
        source.palette.assign(256, 0x4242);
    const std::vector<uint8_t> block = sprite_builder::BuildBlock(source);
    SpriteManager manager;
    uint16_t book = 0;
    manager.LoadBook("Bench", block.data(), static_cast<uint32_t>(block.size()), &book);
    Canvas canvas(kScreenWidth, kScreenHeight, 1, Canvas::kOwnBuffer | Canvas::kDepth16 | Canvas::kTopDown);
    manager.AssociateCanvas(&canvas);
    for (auto _ : state) {
        for (int y = 0; y < kScreenHeight; y += kTile)
            for (int x = 0; x < kScreenWidth; x += kTile)
                manager.DrawSprite(x, y, book, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kScreenBytes));
}

void BM_Screen16BitOpaque(benchmark::State& state) {
    DrawScreen(state, kType16Uncompressed, kBook16Bit, 0);
}
void BM_Screen16BitWithHoles(benchmark::State& state) {
    DrawScreen(state, kType16Uncompressed, kBook16Bit, 30);
}
void BM_Screen8NOpaque(benchmark::State& state) {
    DrawScreen(state, kType8N, 0, 0);
}

void BM_MemcpyScreen(benchmark::State& state) {
    std::vector<uint8_t> from(kScreenBytes, 1), to(kScreenBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kScreenBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kScreenBytes));
}

} // namespace

BENCHMARK(BM_MemcpyScreen);
BENCHMARK(BM_Screen16BitOpaque);
BENCHMARK(BM_Screen16BitWithHoles);
BENCHMARK(BM_Screen8NOpaque);
