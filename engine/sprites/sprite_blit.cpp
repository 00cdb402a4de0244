/*
 * Draws run-coded sprites into a pixel view and answers whether a sprite covers a given pixel. The
 * drawing entry points read the type from the sprite's header, choose a row format by it and a
 * painter by the target's depth, fill the painter with colours and tables, and pass both to Walk.
 * Walk decides whether clipping is needed and runs the decoder. Combinations of type and depth
 * without a rule return kNotDrawn before a pixel is written, so a caller can tell them from a
 * sprite that was merely clipped away.
 */
#include "engine/sprites/sprite_blit.h"

#include <type_traits>

#include "engine/sprites/sprite_blit_effects.h"
#include "engine/sprites/sprite_fast_walk.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_painters.h"
#include "engine/sprites/sprite_runs.h"
#include "engine/sprites/sprite_spans.h"
#include "engine/sprites/sprite_walker.h"

namespace sprite_blit {

namespace {

using namespace sprite_format;
using namespace sprite_paint;

// Runs the walker without cuts when the sprite's columns [first, first + width) and its rows lie
// inside the box, else with them.
template <class Format, bool kMirrored, class Painter>
Result Walk(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, const ClipBox& box,
            const PixelView& view, Painter& painter, const sprite_spans::SpanList* spans = nullptr) {
    // An empty box counts as drawn: there is nothing to paint, which is not a refusal.
    if (box.IsEmpty())
        return kDrawn;
    const SpriteHeader header = QuerySpriteHeader(sprite);
    // A mirrored sprite covers the columns from x + 1 to x + width: at x = 10 with width 4,
    // columns 11 to 14.
    const int32_t first = kMirrored ? x + 1 : x;
    // Right and bottom are exclusive, so a sprite that ends exactly on the edge is still inside:
    // first 6 and width 4 fit a box whose right is 10.
    const bool inside =
        first >= box.left && first + header.width <= box.right && y >= box.top && y + header.height <= box.bottom;
    if (inside) {
        // The fast walk may decline by returning false; the sprite then falls through to the
        // general walker below.
        if constexpr (!kMirrored && std::is_same_v<Format, Format10> && std::is_same_v<Painter, IndexTo16>) {
            if (view.depth == 16 && sprite_fast_walk::Walk8NTo16(sprite, book.flags, x, y, view, painter))
                return kDrawn;
        }
        // A span list is used only for an uncut, unmirrored sprite with the Direct16 painter. In
        // other cases it is ignored and the rows are decoded as usual, so passing one never
        // changes which sprites can be drawn.
        if constexpr (!kMirrored && std::is_same_v<Painter, Direct16>) {
            if (spans) {
                sprite_spans::DrawSpans(sprite, *spans, book.flags, x, y, view, painter);
                return kDrawn;
            }
        }
        WalkSprite<Format, false, kMirrored>(sprite, book.flags, x, y, box, view, painter);
    } else {
        WalkSprite<Format, true, kMirrored>(sprite, book.flags, x, y, box, view, painter);
    }
    return kDrawn;
}

bool Is16BitBook(const BookView& book) {
    return (book.flags & kBook16Bit) != 0;
}

// The shared path for sprites of palette indices: 8N rows are read as Format10, any other type as
// Format6, so callers must pass only those two types. An 8-bit target takes the indices without a
// table; a 16-bit one needs the table, and only its painter receives the pairs.
Result BlitIndexed(const uint8_t* sprite, uint16_t type, const uint16_t* table, const BookView& book, int32_t x,
                   int32_t y, uint32_t flags, const ClipBox& box, const PixelView& view, const DrawColors& colors,
                   const uint32_t* pairs = nullptr) {
    const bool highlight = (flags & kDrawHighlight) != 0;
    if (view.depth == 8) {
        IndexTo8 painter{colors.drawIndex, highlight};
        return type == kType8N ? Walk<Format10, false>(sprite, book, x, y, box, view, painter)
                               : Walk<Format6, false>(sprite, book, x, y, box, view, painter);
    }
    if (view.depth != 16 || !table)
        return kNotDrawn;
    IndexTo16 painter{table, colors.format, colors.drawPixel, highlight, pairs};
    return type == kType8N ? Walk<Format10, false>(sprite, book, x, y, box, view, painter)
                           : Walk<Format6, false>(sprite, book, x, y, box, view, painter);
}

} // namespace

// The book's flags and format are tested first and the sprite's own type second, because a book
// may hold sprites of another type than its own.
Result Blit(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags, const ClipBox& box,
            const PixelView& view, const DrawColors& colors, const sprite_spans::SpanList* spans) {
    const uint16_t type = QuerySpriteHeader(sprite).type;
    // The two differ only in which palette they prefer; each falls back on the other, so they are
    // null together, when the book has neither.
    const uint16_t* ownFirst = book.palette16 ? book.palette16 : book.paletteSet16;
    const uint16_t* setFirst = book.paletteSet16 ? book.paletteSet16 : book.palette16;
    if (Is16BitBook(book)) {
        if (book.format == kType16Compressed) {
            // 8N sprites of such a book go to the 8N rule.
            if (type == kType8N && view.depth == 16)
                return BlitIndexed(sprite, type, setFirst, book, x, y, flags, box, view, colors, book.pairs16);
            if (type != kType16Compressed || view.depth != 16)
                return kNotDrawn;
            Direct16 painter{colors.drawPixel, (flags & kDrawHighlight) != 0, colors.format};
            return Walk<Format9, false>(sprite, book, x, y, box, view, painter, spans);
        }
        if (type == kType16Uncompressed) {
            if (view.depth != 16)
                return kNotDrawn;
            Direct16 painter{colors.drawPixel, (flags & kDrawHighlight) != 0, colors.format};
            return Walk<Format8, false>(sprite, book, x, y, box, view, painter, spans);
        }
        // Sprites of this type use the book's own palette alone, with no fallback to the set. If
        // it is null, BlitIndexed refuses a 16-bit target but still draws to an 8-bit one.
        if (type == kType256Uncompressed)
            return BlitIndexed(sprite, type, book.palette16, book, x, y, flags, box, view, colors);
        return kNotDrawn;
    }
    if (book.format == kType8N) {
        // Must stand before the general 8N rule, whose BlitIndexed refuses a depth of 32.
        if (type == kType8N && view.depth == 32)
            return Blit8NTo32(sprite, book, colors.palette32, x, y, flags, box, view,
                              {colors.drawPixel32, colors.canvasPixel32});
        if (type == kType8N) {
            // Only the null test matters here: an 8-bit target paints without a table, yet an 8N
            // sprite of a book with no palette is left undrawn.
            if (view.depth == 8 && !ownFirst)
                return kNotDrawn;
            return BlitIndexed(sprite, type, setFirst, book, x, y, flags, box, view, colors, book.pairs16);
        }
        // Inside an 8N book this type is drawn to 16-bit targets only; the rule at the end, for
        // other book formats, also admits 8-bit ones.
        if (type == kType256Uncompressed && view.depth == 16)
            return BlitIndexed(sprite, type, book.palette16, book, x, y, flags, box, view, colors);
        return kNotDrawn;
    }
    if (type == kType256Uncompressed)
        return BlitIndexed(sprite, type, book.palette16, book, x, y, flags, box, view, colors);
    return kNotDrawn;
}

// Takes the shape from the sprite and the colour from the canvas colour in colors, so no palette
// is needed and none is checked.
Result BlitColored(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags,
                   const ClipBox& box, const PixelView& view, const DrawColors& colors) {
    const SpriteHeader header = QuerySpriteHeader(sprite);
    const bool highlight = (flags & kDrawHighlight) != 0;
    // Type 9 in one colour is the depth map's (Blit16NColored); the one-colour draw leaves it.
    if (header.type == kType8N && view.depth == 32)
        return Blit8NTo32Colored(sprite, book, x, y, flags, box, view, {colors.drawPixel32, colors.canvasPixel32});
    if (header.type != kType16Uncompressed && header.type != kType256Uncompressed && header.type != kType8N)
        return kNotDrawn;
    if (view.depth == 8) {
        // Sprites that store 16-bit colours have no one-colour rule for an 8-bit target; the two
        // index types do.
        if (header.type == kType16Uncompressed)
            return kNotDrawn;
        ColoredTo8 painter{colors.canvasIndex, colors.drawIndex, highlight};
        return header.type == kType8N ? Walk<Format10, false>(sprite, book, x, y, box, view, painter)
                                      : Walk<Format6, false>(sprite, book, x, y, box, view, painter);
    }
    if (view.depth != 16)
        return kNotDrawn;
    ColoredTo16 painter;
    painter.format = colors.format;
    painter.highlightPixel = colors.drawPixel;
    painter.highlight = highlight;
    const uint16_t base = colors.canvasPixel;
    RowRamp& ramp = painter.color;
    ramp.value = base;
    // With base 100 and hotY 30 the ramp starts at 70. The cast keeps 16 bits, so a hotY above the
    // base wraps around.
    if (flags & kDrawColorRamp) {
        ramp.value = static_cast<uint16_t>(base - header.hotY);
        ramp.grows = true;
    }
    switch (header.type) {
    case kType16Uncompressed:
        return Walk<Format8, false>(sprite, book, x, y, box, view, painter);
    case kType256Uncompressed:
        return Walk<Format6, false>(sprite, book, x, y, box, view, painter);
    default:
        // Only 8N sprites reach this flag. It adds to the value set so far: base 100 and hotY 30
        // start at 110, or at 80 when kDrawColorRamp was given too, and the limit is 106 in both
        // cases. Growing is switched off again, so the thirds ramp replaces the plain one.
        if (flags & kDrawColorRampThirds) {
            ramp.value = static_cast<uint16_t>(ramp.value + header.hotY / 3);
            ramp.limit = static_cast<uint16_t>(base + 6);
            ramp.thirds = true;
            ramp.grows = false;
        }
        // Alpha blending is turned on for Format10 alone, with that format's own alpha size as the
        // stride; the two types above keep the painter's defaults.
        painter.blendAlpha = true;
        painter.alphaStride = Format10::kAlphaBytes;
        return Walk<Format10, false>(sprite, book, x, y, box, view, painter);
    }
}

// Mirrors the two uncompressed types only. The mirrored walk takes neither the fast walk nor a
// span list.
Result BlitMirrored(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags,
                    const ClipBox& box, const PixelView& view, const DrawColors& colors) {
    const uint16_t type = QuerySpriteHeader(sprite).type;
    if (type == kType16Uncompressed) {
        if (view.depth != 16)
            return kNotDrawn;
        Direct16 painter{colors.drawPixel, (flags & kDrawHighlight) != 0, colors.format};
        return Walk<Format8, true>(sprite, book, x, y, box, view, painter);
    }
    if (type != kType256Uncompressed)
        return kNotDrawn;
    if (view.depth == 8) {
        // Index sprites are mirrored without highlight at either depth; only the 16-bit colour
        // sprites above follow kDrawHighlight.
        IndexTo8 painter{0, false};
        return Walk<Format6, true>(sprite, book, x, y, box, view, painter);
    }
    if (view.depth != 16 || !book.palette16)
        return kNotDrawn;
    IndexTo16 painter{book.palette16, colors.format, 0, false};
    return Walk<Format6, true>(sprite, book, x, y, box, view, painter);
}

Result BlitDepthRamp(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags, uint16_t base,
                     const ClipBox& box, const PixelView& view, const PixelView& depth, const DrawColors& colors) {
    const SpriteHeader header = QuerySpriteHeader(sprite);
    // Colour and depth views must both be 16-bit, and the depth view needs pixels, since the
    // painter is given its address.
    if (header.type != kType16Uncompressed || view.depth != 16 || depth.depth != 16 || !depth.pixels)
        return kNotDrawn;
    // The depth view is addressed like the target: both must cover the box.
    ClipBox both = box;
    // Narrowing the box before Walk makes the inside test count the depth view too: with a target
    // 640 wide and a depth view 320 wide, a sprite crossing column 320 is cut there.
    both.right = std::min(both.right, depth.width);
    both.bottom = std::min(both.bottom, depth.height);
    DepthRamp16 painter;
    painter.depthView = &depth;
    painter.y = y;
    painter.highlightPixel = colors.drawPixel;
    painter.highlight = (flags & kDrawHighlight) != 0;
    RowRamp& ramp = painter.depth;
    ramp.value = base;
    // The thirds flag wins if both are set. With base 100 and hotY 30 it starts at 110 with limit
    // 106, the plain ramp starts at 70, and without either flag the value starts at the base.
    if (flags & kDrawDepthRampThirds) {
        ramp.value = static_cast<uint16_t>(base + header.hotY / 3);
        ramp.limit = static_cast<uint16_t>(base + 6);
        ramp.thirds = true;
        ramp.signedLimit = true;
    } else if (flags & kDrawDepthRamp) {
        ramp.value = static_cast<uint16_t>(base - header.hotY);
        ramp.grows = true;
    }
    return Walk<Format8, false>(sprite, book, x, y, both, view, painter);
}

Result BlitTextured(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags,
                    const ClipBox& box, const PixelView& view, const DrawColors& colors, const Pattern& pattern) {
    const uint16_t type = QuerySpriteHeader(sprite).type;
    // The pattern's rectangle must be non-empty and lie wholly within its view, as the painter
    // reads from there without going through the clip box.
    if (pattern.width <= 0 || pattern.height <= 0 || pattern.left < 0 || pattern.top < 0 ||
        pattern.left + pattern.width > pattern.view.width || pattern.top + pattern.height > pattern.view.height ||
        !pattern.view.pixels)
        return kNotDrawn;
    PatternFill painter;
    painter.pattern = &pattern.view;
    painter.left = pattern.left;
    painter.top = pattern.top;
    painter.width = pattern.width;
    painter.height = pattern.height;
    painter.colPhase = pattern.colPhase;
    // The painter's row starts at the pattern's row phase, so the painter holds state for one draw
    // and must be built anew for the next.
    painter.row = pattern.rowPhase;
    painter.x = x;
    painter.depth = view.depth;
    painter.table = book.palette16;
    painter.highlightPixel = colors.drawPixel;
    painter.highlightIndex = colors.drawIndex;
    painter.highlight = (flags & kDrawHighlight) != 0;
    if (type == kType8N) {
        // 8N sprites take a 16-bit pattern on a 16-bit target. The other type takes an 8-bit
        // pattern of indices, which needs the palette only when the target is 16-bit.
        if (view.depth != 16 || pattern.view.depth != 16)
            return kNotDrawn;
        return Walk<Format10, false>(sprite, book, x, y, box, view, painter);
    }
    if (type != kType256Uncompressed || pattern.view.depth != 8)
        return kNotDrawn;
    if (view.depth != 8 && (view.depth != 16 || !book.palette16))
        return kNotDrawn;
    return Walk<Format6, false>(sprite, book, x, y, box, view, painter);
}

namespace {

// Coordinates count from the sprite's top left corner, not from its hot spot; a point outside the
// sprite gives 0.
template <class Format> int PixelSetIn(const uint8_t* sprite, uint32_t bookFlags, int32_t px, int32_t py) {
    const SpriteHeader header = QuerySpriteHeader(sprite);
    if (px < 0 || py < 0 || px >= header.width || py >= header.height)
        return 0;
    const uint8_t* row = sprite + header.headerSize;
    // Rows are reached by skipping those above them one by one, so the cost grows with py.
    for (int32_t r = 0; r < py; ++r)
        row = SkipRow<Format>(row, bookFlags);
    int32_t column = 0;
    int result = 0;
    bool found = false;
    // Returning from the lambda ends only the current run's call, so found makes the runs after
    // the hit pass without effect.
    ForEachRun<Format>(row, bookFlags, [&](const SpriteRun& run) {
        if (found)
            return;
        const int32_t n = static_cast<int32_t>(run.pixels);
        // With a skipped run of 3 and then a literal run of 4, px 5 misses columns 0 to 2 and
        // falls in 3 to 6, giving 1.
        if (px >= column && px < column + n) {
            found = true;
            // Literal and fill runs count as set; any other kind gives 0.
            result = (run.kind == RunKind::kLiteral || run.kind == RunKind::kFill) ? 1 : 0;
        }
        column += n;
    });
    return result;
}

} // namespace

// The sprite's own type picks the row format, whatever the book's format says; an unknown type
// reads as not set.
int IsPixelSet(const uint8_t* sprite, const BookView& book, int32_t px, int32_t py) {
    switch (QuerySpriteHeader(sprite).type) {
    case kType256Uncompressed:
        return PixelSetIn<Format6>(sprite, book.flags, px, py);
    case kType16Uncompressed:
        return PixelSetIn<Format8>(sprite, book.flags, px, py);
    case kType16Compressed:
        return PixelSetIn<Format9>(sprite, book.flags, px, py);
    case kType8N:
        return PixelSetIn<Format10>(sprite, book.flags, px, py);
    default:
        return 0;
    }
}

} // namespace sprite_blit
