#pragma once
// 16-bit sprites (types 8 and 9) as flat lists of the runs they paint, built once per book. A
// run-coded row is read one run after another: each run's code says where the next one starts,
// so drawing waits on a chain of dependent loads and branches on row lengths that are as good as
// random. A sprite drawn whole inside the clip box instead walks its list, one entry per painted
// run (row, column and where the run's code sits in the sprite record), which the processor can
// read ahead freely. Literal runs come first, grouped by length (1, 2-3, 4-7, ... 32-63 pixels) so
// that each group is copied with the same few moves and no branch on the length; the runs of a
// sprite cover columns of their own, so the order they are painted in does not matter. The few
// one-colour, highlight and alpha runs follow. Skips and depth tags paint nothing and have no entry.
//
// The book's data stays as it is (the lists point into it) and so does its file format. A list
// costs 8 bytes per painted run and each slot 40 bytes; a typical 64 x 64 sprite with
// transparent stretches has a list of about a fifth of its record's size, an opaque one an eighth.
#include <cstdint>

#include "engine/sprites/pixel_view.h"
#include "engine/sprites/sprite_book.h"
#include "engine/sprites/sprite_painters.h"

class MemManager;

namespace sprite_spans {

struct Span {
    uint16_t row;
    uint16_t col;
    uint32_t at; // offset of the run's code byte in the sprite record
};

// Literal runs of group k have 2^k to 2^(k+1) - 1 pixels; a run code holds at most 63.
inline constexpr int kLengthGroups = 6;

// The runs of one sprite: the literal runs of each length group in turn, then `others` runs of
// the other painted kinds.
struct SpanList {
    const Span* spans = nullptr;
    uint32_t literals[kLengthGroups] = {};
    uint32_t others = 0;

    uint32_t Count() const {
        uint32_t count = others;
        for (uint32_t n : literals)
            count += n;
        return count;
    }
};

// Whether sprites of `type` in a book with `bookFlags` have lists.
bool HasSpans(uint16_t type, uint32_t bookFlags);
// The counts of a checked sprite of such a type's list; `spans` is left null.
SpanList CountSpans(const uint8_t* sprite, uint32_t bookFlags);
// Writes the spans of the counted list to `out`, which has room for them, and points it there.
void FillSpans(const uint8_t* sprite, uint32_t bookFlags, Span* out, SpanList* list);

// Draws a sprite of type 8 or 9, whose columns [x, x + width) and rows lie inside the view,
// from its list: pixel for pixel what the row walker draws.
void DrawSpans(const uint8_t* sprite, const SpanList& list, uint32_t bookFlags, int32_t x, int32_t y,
               const PixelView& view, sprite_paint::Direct16& painter);

// The lists of every slot of a book, in one allocation from the pool.
struct SpanTable;

// The table of a loaded book; null when the book has no 16-bit sprites or the pool has no room
// (its sprites are then drawn by the row walker).
SpanTable* BuildTable(const SpriteBook& book, MemManager* pool);
void FreeTable(SpanTable** table, MemManager* pool);
// The list of a slot: false when the table has none for it, or was built for another sprite
// record or other book flags than the ones given.
bool QuerySpans(const SpanTable* table, uint16_t slot, const uint8_t* sprite, uint32_t bookFlags, SpanList* list);
// The bytes the table takes.
uint32_t QueryTableBytes(const SpanTable* table);

} // namespace sprite_spans
