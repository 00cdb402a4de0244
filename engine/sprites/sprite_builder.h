#pragma once
// Builds sprite records and SPR1 blocks from pictures held cell by cell: the run coder behind our
// own tools, benchmarks and test fixtures. It writes types 6, 8, 9 and 10: skips for transparent
// cells, one-colour runs (types 6 and 8) for three or more equal cells, highlight runs, alpha runs
// (types 9 and 10, books with flag 0x40), literals otherwise, each run at most 63 cells (31 for
// alpha), and for books with flag 0x10 a depth tag after each literal and alpha run.
#include <cstdint>
#include <string>
#include <vector>

namespace sprite_builder {

enum class Cell : uint8_t { kClear, kOpaque, kHighlight, kAlpha };

struct Pixel {
    Cell cell = Cell::kClear;
    uint16_t value = 0; // palette index or 16-bit pixel
    uint8_t factor = 0; // alpha cells: background factor
    int16_t depth = 0;  // tagged books: depth tag entry
};

struct Picture {
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t hotX = 0;
    int16_t hotY = 0;
    std::vector<Pixel> pixels; // width * height, top row first

    Picture() = default;
    Picture(uint16_t w, uint16_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    Pixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Pixel& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The record of a sprite of `type` (6, 8, 9 or 10) for a book with `bookFlags`.
std::vector<uint8_t> EncodeSprite(const Picture& picture, uint16_t type, uint32_t bookFlags, bool longHeader = false);

struct BookSource {
    uint32_t format = 0;
    uint32_t flags = 0;
    uint32_t keptValue = 0;
    std::vector<std::vector<uint8_t>> sprites; // an empty record is an empty slot
    std::vector<uint8_t> extra;
    std::vector<uint16_t> palette; // 256 colours in the file layout, or empty
    std::string paletteName;
    std::vector<uint8_t> tags; // a tag block, or empty
};

// A new-form SPR1 block.
std::vector<uint8_t> BuildBlock(const BookSource& source);
// An old-form block: the slot count, the offsets and the data.
std::vector<uint8_t> BuildOldBlock(const std::vector<std::vector<uint8_t>>& sprites);

} // namespace sprite_builder
