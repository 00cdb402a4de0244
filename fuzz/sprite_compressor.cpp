// Compresses pictures made of arbitrary bytes (pixels, mask, depth tags, flags) into every sprite
// format the compressor makes, checks that each stored sprite reads back as a valid record, and
// draws it through the plain, one-colour, effect and depth blitters onto 16- and 32-bit canvases.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_compressor.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/sprites/sprite_stream.h"

using namespace sprite_format;
namespace sc = sprite_compressor;

// Turns the input into a source picture, a depth-tag canvas and a mask, then compresses them into
// slot 1 of a new book. A picture the compressor refuses ends the run quietly, but one it accepts
// must pass CheckSprite or the run traps. The stored sprite is then drawn on three canvases of
// different depth. The first five bytes choose size, flags and source kind; the rest is repeated
// as often as the picture needs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SetDebugLogPath("/dev/null");
        return true;
    }();
    (void)once;
    // Five header bytes plus at least three of payload keep both divisors, size - 5 and size - 6,
    // above zero.
    if (size < 8)
        return 0;
    const int width = 1 + data[0] % 70, height = 1 + data[1] % 12;
    const uint32_t flags = (data[2] | data[3] << 8) & 0x3FF & ~sc::kFlagMaskTable;
    // Uses only the low two bits of this byte; bit 8 separately decides whether depth tags are
    // passed.
    const int kind = data[4] % 4; // 3: an 8-bit source coded as palette-index run rows
    const size_t pixels = size_t(width) * height;
    auto byte = [&](size_t i) { return data[5 + i % (size - 5)]; };

    Canvas source(width, height, 1, Canvas::kOwnBuffer | (kind >= 2 ? Canvas::kDepth8 : Canvas::kDepth16));
    Canvas tags(width, height, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    std::vector<uint8_t> mask(pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * width + x;
            uint8_t* row = source.QueryRowAddress(y);
            // Two bytes are copied at once, hence size - 6: the highest start is 5 + (size - 7) =
            // size - 2, which still leaves room for both.
            if (kind >= 2)
                row[x] = byte(3 * i);
            else
                std::memcpy(row + 2 * x, &data[5 + (3 * i) % (size - 6)], 2);
            std::memcpy(tags.QueryRowAddress(y) + 2 * x, &data[5 + (3 * i + 1) % (size - 6)], 2);
            const uint8_t m = byte(3 * i + 2);
            // Pushes low and high values to the extremes, so fully clear and fully solid pixels
            // are common: 79 becomes 0, 100 stays 100 and 171 becomes 255.
            mask[i] = m < 80 ? 0 : m > 170 ? 255 : m;
        }
    const uint32_t type = kind == 0 || kind == 3 ? sc::kFlagType8 : kind == 1 ? sc::kFlagType9 : sc::kFlagType10;
    // The palette-index coder reads its mask as a table of 256 transparency entries.
    std::vector<uint8_t> table(256);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = byte(7 * i) < 60;
    SpriteManager manager;
    uint16_t book = kNone;
    if (manager.CreateBook("Fuzz", 2, &book) != 0)
        return 0;
    manager.SetSourceCanvas(&source, (data[4] & 8) ? &tags : nullptr);
    // The input may have set several type bits, so they are cleared first and exactly the one
    // matching the source kind is put back.
    const uint32_t all =
        (flags & ~(sc::kFlagType8 | sc::kFlagType9 | sc::kFlagType10)) | type | (kind == 2 ? sc::kFlagMaskImage : 0);
    if (manager.CompressSprite16(book, 1, 0, 0, uint16_t(width), uint16_t(height), 3, 4,
                                 kind == 3 ? table.data() : mask.data(), 0x00FF00, uint32_t(width), all) != 0)
        return 0;
    const uint8_t* sprite = nullptr;
    uint32_t bytes = 0;
    manager.QuerySpriteData(&sprite, &bytes, book, 1);
    const SpriteBookFormat format = manager.QueryBookFormat(book);
    if (!sprite || !sprite_stream::CheckSprite(sprite, bytes, format.flags).ok)
        __builtin_trap();

    Canvas c16(40, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Canvas c32(40, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    Canvas c8(40, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    Canvas depth(40, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    manager.AssociateDepthCanvas(&depth);
    // Sprites can be up to 70 pixels wide, more than the 40 of the canvas, so even the first
    // position may be clipped on the right.
    const int32_t positions[][2] = {{1, 1}, {-20, 3}, {30, -5}, {5, 15}};
    for (Canvas* canvas : {&c16, &c32, &c8}) {
        manager.AssociateCanvas(canvas);
        for (const auto& p : positions) {
            manager.DrawSprite(p[0], p[1], book, 1, kDrawAtHotSpot | kDrawHighlight);
            manager.DrawSpriteColored(p[0], p[1], book, 1, kDrawColorRamp);
            manager.DrawSpriteShadow(p[0], p[1], book, 1, 0);
            manager.DrawSpriteHighlighted(p[0], p[1], book, 1, 0);
            manager.DrawSpriteShaded(p[0], p[1], book, 1, 0, 20);
            manager.DrawSpriteDepthTested(p[0], p[1], book, 1, kDrawDepthRampThirds, 100);
            manager.DrawSpriteDepthMap(p[0], p[1], book, 1, 0, 50);
        }
    }
    manager.ClearSourceCanvas();
    return 0;
}
