// The effect passes of SpriteManager for 8N sprites: shaded at a light level, shadows and
// highlights, with the checks and placement every draw shares.
#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/sprites/sprite_blit.h"
#include "engine/sprites/sprite_blit_effects.h"
#include "engine/sprites/sprite_draw_setup.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"

namespace {

using namespace sprite_format;

// A macro and not a function, so that __LINE__ expands where the check stands and the log tells
// one failed check from another.
#define SPRMAN_ASSERT() _AssertMsg("SprMan8NShade", __LINE__)

} // namespace

// Stores the id without looking it up. DrawSpriteShaded checks it against the palette manager on
// each draw, so a set may be assigned before it is loaded.
void SpriteManager::SetBookPaletteSet(uint16_t book, uint16_t set) {
    if (!InUse(book)) {
        SPRMAN_ASSERT();
        return;
    }
    entries_[book].paletteSetId = set;
}

// Returns false and leaves the table untouched when the book is not in use or has no palette.
bool SpriteManager::QueryBookPalette32(uint16_t book, uint32_t table[256]) {
    if (book == kNone || !InUse(book))
        return false;
    const Palette* palette = QueryBookPalette(book);
    if (!palette)
        return false;
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t bgr = palette->QueryEntryRGB(i, palette->QueryCurrentTable());
        // Swaps the outer two bytes and keeps the middle one, so 0x332211 becomes 0x112233.
        table[i] = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    }
    return true;
}

int SpriteManager::DrawSpriteShaded(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t level,
                                    const int32_t* clip) {
    DrawSetup setup;
    // BeginDraw takes x, y and flags by address, so the values handed to the blitter below are the
    // ones it leaves behind.
    const uint8_t* sprite = BeginDraw(book, slot, &flags, 0, false, &x, &y, &setup);
    if (!sprite)
        return 0;
    if (!paletteManager_)
        return 1; // nothing to shade through
    // The set must be one the palette manager holds; the level is clamped by the blitter.
    const uint16_t set = entries_[book].paletteSetId;
    // The range test comes first, so the state is asked only for a set below the capacity.
    if (set >= paletteManager_->QueryCapacity() || paletteManager_->QueryBookState(set) != kStateInUse) {
        SPRMAN_ASSERT();
        return 0;
    }
    const uint16_t* shade = paletteManager_->QueryShadeTable(set);
    // A table with fewer than 256 items could not serve every 8-bit index. The call still returns
    // 1, whereas an invalid set returns 0.
    if (!shade || paletteManager_->QueryItemCount(set) < 256)
        return 1;
    sprite_blit::Shade8N(sprite, setup.book, shade, level, x, y, flags, ClipToView(setup.view, clip), setup.view,
                         setup.colors);
    return 1;
}

int SpriteManager::DrawSpriteShadow(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                    const int32_t* clip) {
    DrawSetup setup;
    const uint8_t* sprite = BeginDraw(book, slot, &flags, 0, false, &x, &y, &setup);
    if (!sprite)
        return 0;
    sprite_blit::Shadow8N(sprite, setup.book, x, y, ClipToView(setup.view, clip), setup.view, setup.colors);
    return 1;
}

int SpriteManager::DrawSpriteHighlighted(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                         const int32_t* clip) {
    DrawSetup setup;
    const uint8_t* sprite = BeginDraw(book, slot, &flags, 0, false, &x, &y, &setup);
    if (!sprite)
        return 0;
    // Without either 16-bit palette nothing is painted, yet the draw counts as done and returns 1.
    if (setup.book.palette16 || setup.book.paletteSet16)
        sprite_blit::Highlight8N(sprite, setup.book, x, y, ClipToView(setup.view, clip), setup.view, setup.colors);
    return 1;
}
