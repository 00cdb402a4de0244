// The palette-index compressor's entry point on SpriteManager: the 8-bit source canvas coded into
// a type-6 sprite (sprite_compressor8.h) and stored in the book slot, replacing the old sprite
// only once the new one is complete and stored.
#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_compressor8.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"

namespace {

using namespace sprite_format;
namespace sc = sprite_compressor;

#define SPRMAN_ASSERT() _AssertMsg("Sprman8", __LINE__)

} // namespace

// The checks and the encoding leave the book alone; it is first touched when the finished record
// is stored. Callers may come here directly, so the checks are made here even though
// CompressSprite16 has made some of them.
ERRORSTATUS SpriteManager::CompressSprite8(uint16_t book, uint16_t slot, uint16_t x, uint16_t y, uint16_t width,
                                           uint16_t height, int16_t hotX, int16_t hotY, const uint8_t* transparent,
                                           uint32_t key, uint32_t /*unused*/, uint32_t flags) {
    if (!transparent)
        SPRMAN_ASSERT(); // every index is then opaque
    const Canvas* canvas = source_;
    if (!width || !height || !canvas || !canvas->QueryPixels() || !canvas->QueryRowTable()) {
        SPRMAN_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    // CompressSprite16 passes on only 8-bit sources, but a direct caller may have any canvas set.
    if (canvas->QueryDepth() != 8) {
        DebugMessage("SpriteError: Wrong Source Depth");
        return Fail(sc::kErrorBadSource);
    }
    if (!InUse(book)) {
        DebugMessage("SpriteError: Invalid Slot");
        return Fail(kErrorBadBook);
    }
    BookEntry& entry = entries_[book];
    // As int sums, x + width and y + height cannot wrap past 65535 and slip through the test.
    if (slot >= entry.book.count || x + width > canvas->QueryWidth() || y + height > canvas->QueryHeight()) {
        DebugMessage("SpriteError: Out Of Bounds");
        return Fail(kErrorBadSlot);
    }
    sc::Source8 source;
    source.pixels.pixels = canvas->QueryPixels();
    source.pixels.rowTable = canvas->QueryRowTable();
    source.pixels.pitch = canvas->QueryPitch();
    source.pixels.width = canvas->QueryWidth();
    source.pixels.height = canvas->QueryHeight();
    source.pixels.depth = 8;
    source.transparent = transparent;
    // Only the low byte counts: a key of 0x0105 selects index 5.
    source.key = static_cast<uint8_t>(key);
    sc::Request request;
    request.x = x;
    request.y = y;
    request.width = width;
    request.height = height;
    request.hotX = hotX;
    request.hotY = hotY;
    request.flags = flags;
    // Unlike CompressSprite16, which sets no limit, this encoder is held to the manager's limit,
    // 200000 by default.
    request.bufferLimit = compressorBufferLimit_;

    sc::Output out;
    const uint16_t code = sc::Compress8(source, request, &out);
    if (out.manySubRows)
        SPRMAN_ASSERT();
    if (code) {
        DebugMessage(out.message);
        return Fail(code);
    }

    const uint32_t oldFlags = entry.book.flags;
    // Set before the sprite is stored, because the sprite is checked against the book's flags. On
    // failure the saved flags return along with the old sprite.
    entry.book.flags |= kBook8Bit;
    if (ReplaceSprite(out.sprite.data(), static_cast<uint32_t>(out.sprite.size()), book, slot) != ERRORSTATUS_OK) {
        entry.book.flags = oldFlags;
        DebugMessage("SpriteError: Failure to set sprite");
        return ERRORSTATUS_FAILED;
    }
    // Copied only once the sprite is stored, so a failed call leaves the metrics of the previous
    // one.
    metrics_ = out.metrics;
    // The run lists were built from the old sprites, so they have to be dropped before the next
    // draw.
    MarkEdited(entry);
    return ERRORSTATUS_OK;
}
