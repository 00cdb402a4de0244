/*
 * Draws type-9 and type-10 sprites with effects: one colour, table lookups, shading, shadows,
 * highlights and depth tests. Each entry point checks the sprite type and view depths, answering
 * kNotDrawn before a pixel is touched, then sets up a painter and hands it to Walk. The two that
 * read depth tags, BlitDepthTagged and WriteDepthN, go through WalkTagged instead, because a tag
 * run comes after the literal it belongs to and both are needed at once. Painters and lookup
 * copies live on the stack of a single call.
 */
#include "engine/sprites/sprite_blit_effects.h"

#include <algorithm>

#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_effect_painters.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_runs.h"
#include "engine/sprites/sprite_walker.h"

namespace sprite_blit {

namespace {

using namespace sprite_format;
using namespace sprite_paint;

// Chooses the walker once per draw: the cutting one is needed as soon as one edge of the width by
// height image crosses the box. The painter is taken by reference because it can carry state, such
// as a ramp, from row to row.
template <class Format, class Painter>
Result Walk(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, const ClipBox& box,
            const PixelView& view, Painter& painter) {
    if (box.IsEmpty())
        return kDrawn;
    const SpriteHeader header = QuerySpriteHeader(sprite);
    const bool inside =
        x >= box.left && x + header.width <= box.right && y >= box.top && y + header.height <= box.bottom;
    if (inside)
        WalkSprite<Format, false, false>(sprite, book.flags, x, y, box, view, painter);
    else
        WalkSprite<Format, true, false>(sprite, book.flags, x, y, box, view, painter);
    return kDrawn;
}

uint16_t TypeOf(const uint8_t* sprite) {
    return QuerySpriteHeader(sprite).type;
}

// The depth view is addressed like the target: the box shrinks to what both cover.
ClipBox BothViews(const ClipBox& box, const PixelView& depth) {
    // Left and top stay as they are because both views count from the same origin; a depth view
    // smaller than the canvas would otherwise be read past its right or bottom edge.
    ClipBox both = box;
    both.right = std::min(both.right, depth.width);
    both.bottom = std::min(both.bottom, depth.height);
    return both;
}

// Works out the depth of the sprite's first row and how it changes. Thirds win when both flags are
// set. With base 100 and hotY 30, thirds start at 110 with the limit at 106, and the plain ramp
// starts at 70. The casts wrap to 16 bits, so a plain ramp whose hotY exceeds base starts at a
// large unsigned depth.
RowRamp DepthRamp(uint16_t base, int16_t hotY, uint32_t flags) {
    RowRamp ramp;
    ramp.value = base;
    if (flags & kDrawDepthRampThirds) {
        ramp.value = static_cast<uint16_t>(base + hotY / 3);
        ramp.limit = static_cast<uint16_t>(base + 6);
        ramp.thirds = true;
        ramp.signedLimit = true;
    } else if (flags & kDrawDepthRamp) {
        ramp.value = static_cast<uint16_t>(base - hotY);
        ramp.grows = true;
    }
    return ramp;
}

// The pixel a literal entry of either format becomes on a 16-bit canvas.
struct LiteralPixels {
    bool wide = false;               // type 9: the entry is the pixel
    const uint16_t* table = nullptr; // type 10: the entry indexes the table
    uint16_t At(const uint8_t* data, uint32_t i) const {
        // Type-9 entries take two bytes each, hence 2 * i. The table is not touched for them and
        // may be null.
        return wide ? sprite_bytes::ReadU16(data + 2 * i) : table[data[i]];
    }
    // An alpha entry is a pixel or an index followed by one factor byte: 2 + 1 or 1 + 1 bytes.
    uint32_t AlphaStride() const { return wide ? 3 : 2; }
    uint16_t AlphaPixel(const uint8_t* entry) const { return wide ? sprite_bytes::ReadU16(entry) : table[entry[0]]; }
};

// Walks each row pairing literal runs with the depth tag after them; calls
// literal(row, canvasRow, col, n, data, tags, entryBytes) for the visible part of each tagged
// literal (tags point at the entry of the first visible pixel), and handles skips, alpha and
// highlight runs through the given painter-like callbacks.
template <class Format, class OnTagged, class OnHighlight>
void WalkTagged(const uint8_t* sprite, uint32_t bookFlags, int32_t x, int32_t y, const ClipBox& box,
                const PixelView& view, OnTagged&& tagged, OnHighlight&& highlight) {
    const SpriteHeader header = QuerySpriteHeader(sprite);
    const uint8_t* row = sprite + header.headerSize;
    // The book's flags, not the sprite, fix the size of a tag entry for the whole walk.
    const uint32_t entryBytes = (bookFlags & kBookByteTags) ? 1 : 2;
    for (int32_t r = 0; r < header.height; ++r) {
        const int32_t cy = y + r;
        if (cy >= box.bottom)
            break;
        if (cy < box.top) {
            // Rows differ in length, so one above the box must still be stepped over to find the
            // next.
            row = SkipRow<Format>(row, bookFlags);
            continue;
        }
        uint8_t* dst = view.Row(cy);
        int32_t c = x;
        // The literal waiting for its tag. Only the run directly after it can claim it, and none
        // is carried over from the row above.
        const uint8_t* literal = nullptr;
        int32_t literalCol = 0;
        uint32_t literalPixels = 0;
        row = ForEachRun<Format>(row, bookFlags, [&](const SpriteRun& run) {
            if (run.kind == RunKind::kTag) {
                if (literal) {
                    // A tag need not match its literal's length; taking the smaller count keeps
                    // both reads inside their runs. Six bytes of two-byte entries cover 3 pixels
                    // of a literal of 5.
                    const uint32_t n = std::min(literalPixels, run.bytes / entryBytes);
                    const int32_t a = std::max(literalCol, box.left);
                    const int32_t b = std::min(literalCol + static_cast<int32_t>(n), box.right);
                    if (a < b) {
                        // Pixel data and tags must advance by the same number of pixels: a literal
                        // at column 3 cut at column 5 skips two entries in both.
                        const auto skipped = static_cast<uint32_t>(a - literalCol);
                        tagged(dst, cy, a, static_cast<uint32_t>(b - a), literal + skipped * Format::kPixelBytes,
                               run.data + skipped * entryBytes, entryBytes);
                    }
                }
                literal = nullptr;
                // Leaving here keeps c unchanged, since a tag takes up no columns.
                return;
            }
            // Any other run breaks the pairing, so a literal not followed at once by a tag is
            // dropped unreported.
            literal = nullptr;
            const auto n = static_cast<int32_t>(run.pixels);
            if (run.kind == RunKind::kLiteral) {
                literal = run.data;
                literalCol = c;
                literalPixels = run.pixels;
            } else if (run.kind == RunKind::kHighlight) {
                const int32_t a = std::max(c, box.left), b = std::min(c + n, box.right);
                if (a < b)
                    highlight(dst, a, static_cast<uint32_t>(b - a));
            }
            c += n;
        });
    }
}

// Entries are signed in both sizes: the byte 0xFF and the word 0xFFFF both give -1, one step
// behind base.
int32_t TagEntry(const uint8_t* tags, uint32_t i, uint32_t entryBytes) {
    return entryBytes == 1 ? static_cast<int8_t>(tags[i]) : sprite_bytes::ReadI16(tags + 2 * i);
}

// Ramp-tested drawing of type 9 or 10: literals and alpha entries where the row depth passes.
struct DepthRampN {
    RowRamp depth;
    const PixelView* depthView = nullptr;
    int32_t y = 0;
    LiteralPixels pixels;
    const PixelFormat16* format = nullptr;
    uint16_t highlightPixel = 0;
    bool highlight = false;

    // Ties pass, so a row at exactly the stored depth is drawn.
    bool Passes(int32_t col) const { return depth.value >= Get16(depthView->Row(y), col); }
    // The ramp and y must step together, once for each sprite row: Passes compares the one with
    // the depth row found by the other, so a missed call would test the rows after it against the
    // wrong depths.
    void NextRow() {
        depth.Next();
        ++y;
    }
    void Fill(uint8_t*, int32_t, uint32_t, const uint8_t*) {}
    // Highlight pixels are laid without a depth test.
    void Highlight(uint8_t* row, int32_t col, uint32_t n) {
        if (highlight)
            Fill16(row, col, n, highlightPixel);
    }
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        for (uint32_t i = 0; i < n; ++i) {
            const int32_t at = col + static_cast<int32_t>(i);
            if (Passes(at))
                Put16(row, at, pixels.At(data, i));
        }
    }
    template <int kStep> void Alpha(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        // The canvas pixel is scaled by the entry's last byte and the entry's colour is added with
        // a cap. data moves on for hidden pixels too, or the entries after them would land on the
        // wrong columns.
        for (uint32_t i = 0; i < n; ++i, data += pixels.AlphaStride()) {
            const int32_t at = col + static_cast<int32_t>(i);
            if (Passes(at))
                Put16(row, at,
                      format->AddSaturated(format->Scale(Get16(row, at), data[pixels.AlphaStride() - 1]),
                                           pixels.AlphaPixel(data)));
        }
    }
};

} // namespace

// Only the plain ramp flag is read here; the thirds flag changes nothing for type 9.
Result Blit16NColored(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags,
                      const ClipBox& box, const PixelView& view, const DrawColors& colors) {
    const SpriteHeader header = QuerySpriteHeader(sprite);
    if (header.type != kType16Compressed || view.depth != 16)
        return kNotDrawn;
    Colored16N painter;
    painter.format = colors.format;
    painter.highlightPixel = colors.drawPixel;
    painter.highlight = (flags & kDrawHighlight) != 0;
    painter.color.value = colors.canvasPixel;
    if (flags & kDrawColorRamp) {
        // The start is set back by hotY within 16 bits: colour 0x4321 with hotY 3 begins at
        // 0x431E.
        painter.color.value = static_cast<uint16_t>(colors.canvasPixel - header.hotY);
        painter.color.grows = true;
    }
    return Walk<Format9>(sprite, book, x, y, box, view, painter);
}

Result Blit8NTo32(const uint8_t* sprite, const BookView& book, const uint32_t* table, int32_t x, int32_t y,
                  uint32_t flags, const ClipBox& box, const PixelView& view, const Colors32& colors) {
    // The table must hold 256 entries, since any index byte may look into it; a null one is
    // refused here.
    if (TypeOf(sprite) != kType8N || view.depth != 32 || !table)
        return kNotDrawn;
    IndexTo32 painter{table, colors.drawPixel, (flags & kDrawHighlight) != 0};
    return Walk<Format10>(sprite, book, x, y, box, view, painter);
}

Result Blit8NTo32Colored(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags,
                         const ClipBox& box, const PixelView& view, const Colors32& colors) {
    const SpriteHeader header = QuerySpriteHeader(sprite);
    if (header.type != kType8N || view.depth != 32)
        return kNotDrawn;
    ColoredTo32 painter;
    painter.highlightPixel = colors.drawPixel;
    painter.highlight = (flags & kDrawHighlight) != 0;
    painter.color = colors.canvasPixel;
    if (flags & kDrawColorRamp) {
        // hotY is signed: -2 becomes 0xFFFFFFFE, and the wrapping subtraction leaves the colour 2
        // higher.
        painter.color = colors.canvasPixel - static_cast<uint32_t>(static_cast<int32_t>(header.hotY));
        painter.grows = true;
    }
    if (flags & kDrawColorRampThirds) {
        // The division cuts toward zero. With this flag alone, colour 100 and hotY 30 start at 110
        // and the limit is 106.
        painter.color += static_cast<uint32_t>(static_cast<int32_t>(header.hotY / 3));
        painter.limit = colors.canvasPixel + 6;
        painter.thirds = true;
        // Thirds take the place of the growing ramp, which the plain flag may have switched on
        // just before.
        painter.grows = false;
    }
    return Walk<Format10>(sprite, book, x, y, box, view, painter);
}

Result Shade8N(const uint8_t* sprite, const BookView& book, const uint16_t* shade, int32_t level, int32_t x, int32_t y,
               uint32_t flags, const ClipBox& box, const PixelView& view, const DrawColors& colors) {
    if (TypeOf(sprite) != kType8N || view.depth != 16 || !shade)
        return kNotDrawn;
    // Levels are pulled into range before they index the table: 99 reads level 15 and -4 reads
    // level 0.
    level = std::clamp(level, 0, 15);
    uint16_t table[256];
    // Gathers one level's column so that the painter can look up by index alone. shade must hold
    // 256 x 16 entries; index 9 at level 15 comes from shade[159].
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = shade[i * 16 + static_cast<uint32_t>(level)];
    IndexTo16 painter{table, colors.format, colors.drawPixel, (flags & kDrawHighlight) != 0};
    return Walk<Format10>(sprite, book, x, y, box, view, painter);
}

Result Shadow8N(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, const ClipBox& box,
                const PixelView& view, const DrawColors& colors) {
    // The tag is looked for before anything is painted, then the shadow goes down in at most two
    // passes: the full rows above the tagged one, and that row up to the tag. The two boxes share
    // no row, so no pixel is darkened twice. Without a tag, rows keeps the full height and the
    // first pass does it all.
    const SpriteHeader header = QuerySpriteHeader(sprite);
    if (header.type != kType8N || view.depth != 16)
        return kNotDrawn;
    // A depth tag has no place in a shadow: the draw ends at the first one, the runs before it
    // (rows above and its own row's left part) drawn.
    int32_t rows = header.height;
    int32_t tagColumn = 0;
    const uint8_t* row = sprite + header.headerSize;
    // The scan does not look at the box, so a tag in a clipped row still ends the draw and is
    // logged.
    for (int32_t r = 0; r < header.height && rows == header.height; ++r) {
        int32_t column = 0;
        row = ForEachRun<Format10>(row, book.flags, [&](const SpriteRun& run) {
            // The rest of the row is still decoded after the tag; the second condition keeps a
            // later tag in it from replacing the first one's column.
            if (run.kind == RunKind::kTag && rows == header.height) {
                rows = r;
                tagColumn = column;
            }
            column += static_cast<int32_t>(run.pixels);
        });
    }
    ClipBox cut = box;
    // For a 2 x 2 sprite at (0, 0) with a tag after the first pixel of row 1, this pass covers row
    // 0 and the second one only column 0 of row 1.
    cut.bottom = std::min(box.bottom, y + rows);
    Shadow16 painter{colors.format};
    Walk<Format10>(sprite, book, x, y, cut, view, painter);
    if (rows < header.height) {
        ClipBox part = box;
        part.top = std::max(box.top, y + rows);
        part.bottom = std::min(box.bottom, y + rows + 1);
        // A tag at the very start of its row gives tagColumn 0, which leaves nothing to its left
        // to paint.
        part.right = std::min(box.right, x + tagColumn);
        Shadow16 rest{colors.format};
        Walk<Format10>(sprite, book, x, y, part, view, rest);
    }
    if (rows < header.height)
        DebugError("Ran across z-buffer tag in double byte format.  Invalid.");
    return kDrawn;
}

Result Highlight8N(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, const ClipBox& box,
                   const PixelView& view, const DrawColors& colors) {
    if (TypeOf(sprite) != kType8N || view.depth != 16)
        return kNotDrawn;
    // Calling this function is itself the request for highlights, so no draw flag is asked for.
    HighlightOnly16 painter{colors.drawPixel};
    return Walk<Format10>(sprite, book, x, y, box, view, painter);
}

Result BlitDepthTagged(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags, uint16_t base,
                       const ClipBox& box, const PixelView& view, const PixelView& depth, const DrawColors& colors) {
    const uint16_t type = TypeOf(sprite);
    // The book's own palette comes before its set's. Type 9 can do without either, as its literals
    // are pixels already.
    const uint16_t* table = book.palette16 ? book.palette16 : book.paletteSet16;
    if ((type != kType16Compressed && type != kType8N) || view.depth != 16 || depth.depth != 16 || !depth.pixels ||
        (type == kType8N && !table))
        return kNotDrawn;
    const ClipBox both = BothViews(box, depth);
    if (both.IsEmpty())
        return kDrawn;
    const LiteralPixels pixels{type == kType16Compressed, table};
    const bool highlight = (flags & kDrawHighlight) != 0;
    auto tagged = [&](uint8_t* dst, int32_t cy, int32_t col, uint32_t n, const uint8_t* data, const uint8_t* tags,
                      uint32_t entryBytes) {
        // The depth view is only read: drawing here does not record the sprite's own depth.
        const uint8_t* d = depth.Row(cy);
        for (uint32_t i = 0; i < n; ++i) {
            const int32_t at = col + static_cast<int32_t>(i);
            // The sum wraps to 16 bits and is compared unsigned: base 0 with entry -1 becomes
            // 0xFFFF and passes against any stored depth.
            const auto value = static_cast<uint16_t>(base + TagEntry(tags, i, entryBytes));
            if (value >= Get16(d, at))
                Put16(dst, at, pixels.At(data, i));
        }
    };
    // Highlight runs carry no tag, so with the flag set they cover whatever depth is stored.
    auto lit = [&](uint8_t* dst, int32_t col, uint32_t n) {
        if (highlight)
            Fill16(dst, col, n, colors.drawPixel);
    };
    if (type == kType8N)
        WalkTagged<Format10>(sprite, book.flags, x, y, both, view, tagged, lit);
    else
        WalkTagged<Format9>(sprite, book.flags, x, y, both, view, tagged, lit);
    return kDrawn;
}

Result BlitDepthRampN(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags, uint16_t base,
                      const ClipBox& box, const PixelView& view, const PixelView& depth, const DrawColors& colors) {
    const SpriteHeader header = QuerySpriteHeader(sprite);
    const uint16_t* table = book.palette16 ? book.palette16 : book.paletteSet16;
    if ((header.type != kType16Compressed && header.type != kType8N) || view.depth != 16 || depth.depth != 16 ||
        !depth.pixels || (header.type == kType8N && !table))
        return kNotDrawn;
    DepthRampN painter;
    painter.depth = DepthRamp(base, header.hotY, flags);
    painter.depthView = &depth;
    // Counts from the sprite's own top row, as the ramp does, even when that row lies above the
    // box.
    painter.y = y;
    painter.pixels = {header.type == kType16Compressed, table};
    painter.format = colors.format;
    painter.highlightPixel = colors.drawPixel;
    painter.highlight = (flags & kDrawHighlight) != 0;
    // Walk gets the reduced box, so its choice of the uncut walker also holds for the depth view
    // that Passes reads.
    const ClipBox both = BothViews(box, depth);
    if (header.type == kType8N)
        return Walk<Format10>(sprite, book, x, y, both, view, painter);
    return Walk<Format9>(sprite, book, x, y, both, view, painter);
}

Result WriteDepthN(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags, uint16_t base,
                   const ClipBox& box, const PixelView& view, const DrawColors& colors) {
    // No palette is asked for, even for type 10, because the literal's indices are never looked
    // at; only its length and tag matter.
    const uint16_t type = TypeOf(sprite);
    if ((type != kType16Compressed && type != kType8N) || view.depth != 16)
        return kNotDrawn;
    if (box.IsEmpty())
        return kDrawn;
    const bool highlight = (flags & kDrawHighlight) != 0;
    auto tagged = [&](uint8_t* dst, int32_t, int32_t col, uint32_t n, const uint8_t*, const uint8_t* tags,
                      uint32_t entryBytes) {
        // Overwrites what is stored without comparing: base 300 with entries -1, 0, -1 leaves 299,
        // 300, 299.
        for (uint32_t i = 0; i < n; ++i)
            Put16(dst, col + static_cast<int32_t>(i), static_cast<uint16_t>(base + TagEntry(tags, i, entryBytes)));
    };
    auto lit = [&](uint8_t* dst, int32_t col, uint32_t n) {
        if (highlight)
            Fill16(dst, col, n, colors.drawPixel);
    };
    if (type == kType8N)
        WalkTagged<Format10>(sprite, book.flags, x, y, box, view, tagged, lit);
    else
        WalkTagged<Format9>(sprite, book.flags, x, y, box, view, tagged, lit);
    return kDrawn;
}

} // namespace sprite_blit
