// Reads arbitrary bytes as a "TILE" block: the book is loaded, its tags taken, saved again and
// reloaded, and each of its tiles drawn onto 16- and 32-bit canvases, whole and half off them.
#include <cstddef>
#include <cstdint>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/graphics/pixel_format.h"
#include "engine/render/tile_manager.h"

// Takes a tile manager from loading through tags, saving, drawing and moving tiles on one input.
// The palette manager is built once and shared by later runs, while the tile manager and both
// canvases are new each time. A block that fails to load ends the run; the tag and save steps may
// fail without stopping the drawing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The initialiser runs on the first call only, and the manager then lives as long as the
    // process.
    static PaletteManager* palettes = [] {
        SetDebugLogPath("/dev/null");
        SetupPixelFormat(0xF800, 0x07E0, 0x001F);
        auto* manager = new PaletteManager;
        uint16_t set = 0;
        manager->CreatePaletteSet("Space", 200, &set); // fewer colours than indexes
        Palette palette;
        manager->BuildShadeTables(&palette, set);
        return manager;
    }();
    if (size > (1u << 18))
        return 0;
    TileManager tiles(nullptr, palettes);
    uint16_t book = 0;
    if (tiles.LoadBook("Fuzz", data, uint32_t(size), &book) != 0)
        return 0;
    uint8_t* tags = nullptr;
    uint32_t tagSize = 0;
    if (tiles.RequestTagBlock(data, uint32_t(size), &tags, &tagSize) == 0) {
        tiles.AttachBookTags("Fuzz", tags, tagSize);
        tiles.ReleaseTagBlock(&tags);
    }
    uint8_t* saved = nullptr;
    uint32_t savedSize = 0;
    if (tiles.RequestSaveBlock(book, &saved, &savedSize) == 0) {
        uint16_t again = 0;
        tiles.LoadBook("Again", saved, savedSize, &again);
        tiles.ReleaseSaveBlock(&saved);
    }
    tiles.SetBookPaletteSet(book, "Space");
    Canvas c16(48, 40, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Canvas c32(48, 40, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    const uint16_t count = tiles.QueryItemCount(book);
    // At most 8 tiles on 2 canvases with 6 drawing calls each, so 96 calls however many tiles the
    // book holds.
    for (uint16_t t = 0; t < count && t < 8; ++t) {
        for (Canvas* canvas : {&c16, &c32}) {
            tiles.SetCanvas(canvas);
            tiles.DrawTile(-7, 30, book, t);
            tiles.DrawTile(40, -3, book, t);
            tiles.DrawTile16(1, 1, book, t, t, t, t, t);
            tiles.DrawTile32(2, 2, book, t, 1, 0, 3, 0);
            // On the first pass c16 is both the canvas drawn on and the last argument.
            tiles.DrawTileLit(-1, -1, book, t, &c16);
            tiles.FillStipple(30, 30, t, 1, 2, 3, 4);
        }
    }
    int32_t free = 0;
    tiles.FindFreeTile(book, &free);
    // The two parts add up to count even when it is odd: 5 gives 2 and 3.
    tiles.MoveTiles(book, 0, uint16_t(count / 2), uint16_t(count - count / 2));
    return 0;
}
