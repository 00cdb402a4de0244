// Loads a sprite book from arbitrary bytes and draws every sprite of it, in every way the blitters
// offer, onto small 8- and 16-bit canvases at positions inside and across each edge.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/sprites/pixel_view.h"
#include "engine/sprites/sprite_blit.h"
#include "engine/sprites/sprite_book.h"
#include "engine/sprites/sprite_format.h"

namespace {

struct Canvas {
    std::vector<uint8_t> bytes;
    PixelView view;
    Canvas(int32_t width, int32_t height, int32_t depth) : bytes(static_cast<size_t>(width) * height * depth / 8) {
        view = {bytes.data(), width * depth / 8, width, height, depth};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SetDebugLogPath("/dev/null");
        return true;
    }();
    (void)once;
    if (size > (1u << 20))
        return 0;
    static MemManager pool("FuzzSprites");
    SpriteBook book;
    uint16_t code = 0;
    if (sprite_book::Load("fuzz", data, static_cast<uint32_t>(size), &pool, PixelFormat16::Rgb565(), &book, &code))
        return 0;
    std::vector<uint16_t> table(256, 0x7BEF);
    sprite_blit::BookView view{book.format, book.flags, book.palette16 ? book.palette16 : table.data(), table.data()};
    sprite_blit::DrawColors colors;
    colors.drawPixel = 0xFFFF;
    colors.drawIndex = 0xFF;
    colors.canvasPixel = 0x1234;
    colors.canvasIndex = 7;
    Canvas canvases[2] = {Canvas(24, 20, 8), Canvas(24, 20, 16)};
    Canvas depth(24, 20, 16);
    const int32_t rect[4] = {3, 2, 17, 15};
    const int32_t positions[][2] = {{2, 2}, {-5, 3}, {20, 4}, {1, -6}, {4, 17}, {-30, -30}};
    for (uint16_t slot = 0; slot < book.count; ++slot) {
        const uint8_t* sprite = sprite_book::QuerySprite(book, slot);
        if (!sprite)
            continue;
        for (Canvas& canvas : canvases) {
            for (const auto& p : positions) {
                for (const int32_t* clip : {static_cast<const int32_t*>(nullptr), rect}) {
                    const ClipBox box = ClipToView(canvas.view, clip);
                    sprite_blit::Blit(sprite, view, p[0], p[1], sprite_format::kDrawHighlight, box, canvas.view,
                                      colors);
                    sprite_blit::BlitColored(sprite, view, p[0], p[1],
                                             sprite_format::kDrawHighlight | sprite_format::kDrawColorRamp |
                                                 sprite_format::kDrawColorRampThirds,
                                             box, canvas.view, colors);
                    sprite_blit::BlitMirrored(sprite, view, p[0], p[1], sprite_format::kDrawHighlight, box, canvas.view,
                                              colors);
                    sprite_blit::BlitDepthRamp(sprite, view, p[0], p[1], sprite_format::kDrawDepthRampThirds, 5, box,
                                               canvas.view, depth.view, colors);
                }
            }
        }
        for (int32_t y = -1; y < 6; ++y)
            for (int32_t x = -1; x < 6; ++x)
                sprite_blit::IsPixelSet(sprite, view, x, y);
    }
    uint8_t* saved = nullptr;
    uint32_t savedSize = 0;
    if (sprite_book::BuildSaveBlock(book, nullptr, 0, &pool, PixelFormat16::Rgb565(), &saved, &savedSize, &code) == 0) {
        SpriteBook again;
        if (sprite_book::Load("fuzz", saved, savedSize, &pool, PixelFormat16::Rgb565(), &again, &code) == 0)
            sprite_book::Free(&again, &pool);
        pool.Free(&saved);
    }
    uint8_t* tags = nullptr;
    uint32_t tagSize = 0;
    if (sprite_book::CopyTagBlock(data, static_cast<uint32_t>(size), &pool, &tags, &tagSize, &code) == 0)
        pool.Free(&tags);
    sprite_book::Free(&book, &pool);
    return 0;
}
