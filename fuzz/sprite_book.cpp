// Loads a sprite book from arbitrary bytes through the sprite manager and draws every sprite of
// it, in every way the manager offers, onto small 8- and 16-bit canvases at positions inside and
// across each edge; then saves the book and loads the saved block again. A palette manager gives
// the books their palette sets.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette_manager.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"

using namespace sprite_format;

// Loads the input as a sprite book and, if that succeeds, draws each slot through the manager's
// blitters, once per position, on an 8-bit and then a 16-bit sub-canvas. Every canvas must be
// locked and associated before drawing, and the manager keeps that association until it is changed
// or dropped. Afterwards the book goes through a save and reload, and the raw input is read once
// more as a source of tags.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SetDebugLogPath("/dev/null");
        return true;
    }();
    (void)once;
    if (size > (1u << 20))
        return 0;
    PaletteManager palettes; // outlives the books holding its sets
    SpriteManager manager(nullptr, &palettes);
    uint16_t book = kNone;
    if (manager.LoadBook("Fuzz", data, static_cast<uint32_t>(size), &book) != 0)
        return 0;
    uint16_t count = manager.QueryItemCount(book);
    manager.QueryBookPalette32(book);
    manager.QueryBookPaletteSet32(book);
    Canvas parent8(28, 24, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    Canvas parent16(28, 24, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Canvas depth(28, 24, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    // Each sub-canvas starts at 2, 3 and ends short of its parent's 28 by 24 edges, so it shares
    // rows with pixels that are not its own. The parents are declared first and therefore outlive
    // these views.
    std::unique_ptr<Canvas> subs[2] = {Canvas::CreateSubCanvas(2, 3, 20, 17, &parent8, 0),
                                       Canvas::CreateSubCanvas(2, 3, 20, 17, &parent16, 0)};
    const int32_t rect[4] = {3, 2, 17, 15};
    // In order: inside, then over the left, right, top and bottom edges. The last lies wholly
    // outside unless the sprite is more than 30 pixels wide and high.
    const int32_t positions[][2] = {{2, 2}, {-5, 3}, {18, 4}, {1, -6}, {4, 15}, {-30, -30}};
    manager.SetDrawColor(0xFFFFFF);
    manager.AssociateDepthCanvas(&depth);
    for (auto& canvas : subs) {
        if (canvas->Lock(nullptr) != 0)
            continue;
        manager.AssociateCanvas(canvas.get());
        for (uint16_t slot = 0; slot < count; ++slot) {
            for (const auto& p : positions) {
                manager.DrawSprite(p[0], p[1], book, slot, kDrawHighlight | kDrawAtHotSpot);
                manager.DrawSprite(p[0], p[1], book, slot, kDrawAddHotSpot, 0, rect);
                manager.DrawSpriteColored(p[0], p[1], book, slot,
                                          kDrawHighlight | kDrawColorRamp | kDrawColorRampThirds);
                manager.DrawSpriteColored(p[0], p[1], book, slot, kDrawColorRamp, 0, rect);
                manager.DrawSpriteMirrored(p[0], p[1], book, slot, kDrawHighlight);
                manager.DrawSpriteDepthTested(p[0], p[1], book, slot, kDrawDepthRampThirds, 9);
                manager.DrawSpriteIndexPair(p[0], p[1], book, slot, kDrawAtHotSpot, 2, rect);
                manager.DrawSpriteByteCopy(p[0], p[1], book, slot, 0, 0);
                manager.DrawSpriteIndexMax(p[0], p[1], book, slot, kDrawAddHotSpot, 0, rect);
                manager.HalveLevel8NTo16(p[0], p[1], book, slot, 0, 1);
                manager.CopyLowByte8NTo16Clipped(p[0], p[1], book, slot, 0, -1, rect);
                manager.IsSpriteOnCanvas(p[0], p[1], book, slot, kDrawAtHotSpot);
            }
            // The tiled area begins at negative coordinates and runs past the far edges too, so
            // tiles are cut on all four sides.
            manager.TileSprite(-3, -2, 25, 21, book, slot, 0);
            for (int32_t y = -1; y < 5; ++y)
                for (int32_t x = -1; x < 5; ++x)
                    manager.IsPixelSet(x, y, book, slot, kDrawAtHotSpot);
        }
        canvas->Unlock();
    }
    // The manager is declared before the canvases and so is destroyed after them; this drops its
    // hold on the last sub-canvas first.
    manager.DissociateCanvas();
    uint8_t* saved = nullptr;
    uint32_t savedSize = 0;
    if (manager.RequestSaveBlock(book, &saved, &savedSize) == 0) {
        uint16_t again = kNone;
        // Loading has to happen before the release below, as it reads from the saved block.
        manager.LoadBook("Again", saved, savedSize, &again);
        manager.ReleaseSaveBlock(&saved);
    }
    uint8_t* tags = nullptr;
    uint32_t tagSize = 0;
    if (manager.RequestTagBlock(data, static_cast<uint32_t>(size), &tags, &tagSize) == 0)
        manager.ReleaseTagBlock(&tags);
    return 0;
}
