// The compressor's entry point on SpriteManager: the source canvases as views, the encoder
// (sprite_compressor.h), and the result stored in the book slot, replacing the old sprite only
// once the new one is complete and stored.
#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/display_format.h"
#include "engine/sprites/sprite_compressor.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/sprites/sprite_stream.h"

namespace {

using namespace sprite_format;
namespace sc = sprite_compressor;

// A macro and not a function, so that __LINE__ names the line of the check that failed. The code
// after each use does not count on it stopping the program: the argument checks return an error
// themselves, the later checks carry on.
#define SPRMAN_ASSERT() _AssertMsg("SPRMAN", __LINE__)

// The result doubles as the test whether a canvas is usable: a null canvas, one without pixels or
// row table, or one with a zero side gives false and leaves the view untouched. The view borrows
// the canvas's pixels and row table, so it must not outlive them.
bool ViewOf(const Canvas* canvas, PixelView* view) {
    if (!canvas || !canvas->QueryPixels() || !canvas->QueryRowTable() || !canvas->QueryWidth() ||
        !canvas->QueryHeight())
        return false;
    view->pixels = canvas->QueryPixels();
    view->rowTable = canvas->QueryRowTable();
    view->pitch = canvas->QueryPitch();
    view->width = canvas->QueryWidth();
    view->height = canvas->QueryHeight();
    view->depth = canvas->QueryDepth();
    return true;
}

} // namespace

ERRORSTATUS SpriteManager::CompressSprite16(uint16_t book, uint16_t slot, uint16_t x, uint16_t y, uint16_t width,
                                            uint16_t height, int16_t hotX, int16_t hotY, const uint8_t* mask,
                                            uint32_t key, uint32_t maskPitch, uint32_t flags, const uint8_t* maskTable,
                                            Canvas* keyCanvas, const uint16_t* colorTable) {
    sc::Source source;
    if (!width || !height || !ViewOf(source_, &source.pixels)) {
        SPRMAN_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    if ((flags & sc::kFlagMaskTable) && !maskTable) {
        SPRMAN_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    // Palette-index run rows (type 6) are made by the 8-bit compressor; the mask is its table.
    if (source.pixels.depth == 8 && (flags & sc::kFlagType8))
        return CompressSprite8(book, slot, x, y, width, height, hotX, hotY, mask, key, maskPitch, flags);
    // Has to come before the entry is taken, because it also checks the book number against the
    // size of entries_.
    if (!InUse(book)) {
        DebugMessage("SpriteError: Invalid Slot");
        return Fail(kErrorBadBook);
    }
    BookEntry& entry = entries_[book];
    // The sums are worked out as int, so x 65000 with width 1000 gives 66000 and cannot wrap round
    // to 464 and pass. The slot must already exist; the book is not enlarged here.
    if (slot >= entry.book.count || x + width > source.pixels.width || y + height > source.pixels.height) {
        DebugMessage("SpriteError: Out Of Bounds");
        return Fail(kErrorBadSlot);
    }
    // These flags only say what is asked for. The type actually produced comes back in out.type,
    // and the code below goes by that.
    if (!(flags & (sc::kFlagType8 | sc::kFlagType9 | sc::kFlagType10))) {
        DebugMessage("SpriteError: No Sprite Type");
        return Fail(sc::kErrorBadSource);
    }
    // Both views are declared at this level because source keeps only pointers to them, which must
    // stay good until Compress returns. An unusable tag or key canvas is no error: its pointer is
    // null and the sprite is coded without it.
    PixelView tags, keys;
    const bool tagged = !(flags & sc::kFlagType8) && ViewOf(tagSource_, &tags);
    source.tags = tagged ? &tags : nullptr;
    source.keys = ViewOf(keyCanvas, &keys) ? &keys : nullptr;
    source.mask = mask;
    source.maskPitch = maskPitch;
    source.maskTable = maskTable;
    source.key = key;
    source.colorTable = colorTable;
    source.format = CurrentDisplayFormat16();
    sc::Request request;
    request.x = x;
    request.y = y;
    request.width = width;
    request.height = height;
    request.hotX = hotX;
    request.hotY = hotY;
    request.flags = flags;
    request.bufferLimit = 0; // the record grows as it must: full-screen pictures are packed whole

    sc::Output out;
    const uint16_t code = sc::Compress(source, request, &out);
    if (out.manySubRows)
        SPRMAN_ASSERT();
    if (code) {
        DebugMessage(out.message);
        return Fail(code);
    }
    metrics_ = out.metrics;

    // Worked out in local copies, so that the depth-tag refusal below leaves the book's record as
    // it was.
    uint32_t bookFlags = entry.book.flags;
    uint32_t format = entry.book.format;
    switch (out.type) {
    case kType16Uncompressed:
        bookFlags |= kBook16Bit;
        break;
    case kType16Compressed:
        bookFlags |= kBook16Bit | kBookCompressed;
        break;
    default:
        bookFlags |= kBook8Bit | kBookCompressed;
        break;
    }
    format = out.type;
    if (out.alphaRuns)
        bookFlags |= kBookAlphaRuns;
    if (out.depthTags) {
        const uint32_t width16 = (flags & sc::kFlagByteTags) ? kBookByteTags : 0;
        // Every sprite of a book reads its tags with the book's one entry width.
        bool others = false;
        // The slot being filled is left out, since its old sprite is about to go. With sprites in
        // slots 0 and 3, a new tag width for slot 0 is refused because of slot 3; with slot 0
        // alone it is accepted.
        for (uint16_t i = 0; i < entry.book.count && !others; ++i)
            others = i != slot && entry.book.sprites[i] != nullptr;
        if (others && (entry.book.flags & kBookDepthTags) && (entry.book.flags & kBookByteTags) != width16) {
            DebugMessage("SpriteError: Depth tag width differs from the book's");
            return Fail(sc::kErrorBadSource);
        }
        // The old width bit is cleared first, or a book whose only sprite had byte tags would keep
        // the bit after that sprite is replaced by one with wide tags.
        bookFlags = (bookFlags & ~kBookByteTags) | kBookDepthTags | width16;
    }
    // Converted in place with the new flags, not those still in the entry, because they describe
    // the record just made. 8N records are stored as the encoder left them.
    if (out.type != kType8N)
        sprite_stream::ConvertSpriteToDisplay(out.sprite.data(), bookFlags, source.format);

    const uint32_t oldFlags = entry.book.flags;
    const uint32_t oldFormat = entry.book.format;
    // The new flags and format go in before the sprite, because a sprite is checked against its
    // book's flags when stored. If that fails the old sprite stays, so both values are put back to
    // match it.
    entry.book.flags = bookFlags;
    entry.book.format = format;
    if (ReplaceSprite(out.sprite.data(), static_cast<uint32_t>(out.sprite.size()), book, slot) != ERRORSTATUS_OK) {
        entry.book.flags = oldFlags;
        entry.book.format = oldFormat;
        DebugMessage("SpriteError: Failure to set sprite");
        return ERRORSTATUS_FAILED;
    }
    MarkEdited(entry);
    if (!Pool().CheckMemoryIntegrity())
        SPRMAN_ASSERT();
    return ERRORSTATUS_OK;
}
