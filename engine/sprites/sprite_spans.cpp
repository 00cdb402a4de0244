/*
 * Lists the painted runs of 16-bit sprites and draws sprites from those lists. A list takes two
 * walks over the record: CountSpans gives the size of each length group, then FillSpans places the
 * runs by those counts, so both need the same record and book flags. BuildTable does this for a
 * whole book in one pool block, QuerySpans hands out a view into that block, and DrawSpans paints
 * from it. Lists hold positions and no pixels, so the sprite record must still be readable when it
 * is drawn.
 */
#include "engine/sprites/sprite_spans.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>
#include <new>
#include <utility>

#include "engine/core/mem_manager.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_runs.h"

namespace sprite_spans {

namespace {

using namespace sprite_format;

// Calls visit(row, column, run) for every run of the sprite that paints a pixel.
template <class Format, class Visit> void ForEachPaintedRun(const uint8_t* sprite, uint32_t bookFlags, Visit&& visit) {
    const SpriteHeader header = QuerySpriteHeader(sprite);
    const uint8_t* row = sprite + header.headerSize;
    for (uint32_t r = 0; r < header.height; ++r) {
        uint32_t column = 0;
        // Rows are found only by walking: ForEachRun returns where the next one starts.
        row = ForEachRun<Format>(row, bookFlags, [&](const SpriteRun& run) {
            // Runs of no pixels must be dropped too, since LengthGroup(0) is -1 and would index in
            // front of the counters.
            if (run.kind != RunKind::kSkip && run.kind != RunKind::kTag && run.pixels)
                visit(r, column, run);
            // Runs that are not visited still move the column, so a literal after a skip gets its
            // true place.
            column += run.pixels;
        });
    }
}

// Any type other than kType16Uncompressed is read as Format9, so callers rule out the remaining
// types with HasSpans first.
template <class Visit> void ForEachPaintedRun(const uint8_t* sprite, uint32_t bookFlags, Visit&& visit) {
    if (QuerySpriteHeader(sprite).type == kType16Uncompressed)
        ForEachPaintedRun<Format8>(sprite, bookFlags, visit);
    else
        ForEachPaintedRun<Format9>(sprite, bookFlags, visit);
}

template <class Format>
void DrawOthers(const uint8_t* sprite, const Span* s, const Span* end, uint32_t bookFlags, int32_t x, int32_t y,
                const PixelView& view, sprite_paint::Direct16& painter) {
    for (; s != end; ++s) {
        const uint8_t* code = sprite + s->at;
        // A span keeps only the code's offset, so kind, length and data are decoded again here,
        // under the flags the list was built with.
        const SpriteRun run = DecodeRun<Format>(*code, code + 1, bookFlags);
        uint8_t* row = view.Row(y + s->row);
        const int32_t col = x + s->col;
        switch (run.kind) {
        case RunKind::kFill:
            painter.Fill(row, col, run.pixels, run.data);
            break;
        case RunKind::kHighlight:
            painter.Highlight(row, col, run.pixels);
            break;
        case RunKind::kAlpha:
            painter.Alpha<1>(row, col, run.pixels, run.data);
            break;
        // Literals have their own groups and are copied by CopyLiterals, so none turns up here.
        default:
            break;
        }
    }
}

} // namespace

bool HasSpans(uint16_t type, uint32_t bookFlags) {
    return (bookFlags & kBook16Bit) && (type == kType16Uncompressed || type == kType16Compressed);
}

namespace {

// Rounds the base-2 logarithm down: 1 gives 0, 3 gives 1, 40 and 63 both give 5. The count must
// not be zero.
int LengthGroup(uint32_t pixels) {
    return std::bit_width(pixels) - 1;
}

// Where the sprite's rows start on the canvas, from a row table or evenly spaced.
struct TableRows {
    uint8_t* corner; // the sprite's top-left pixel
    const int32_t* offsets;
    uint8_t* Row(uint32_t r) const { return corner + offsets[r]; }
};
struct EvenRows {
    uint8_t* corner;
    ptrdiff_t pitch;
    // The cast keeps the product signed where ptrdiff_t is 32 bits wide; there an unsigned row
    // number would turn a negative pitch into a large positive one.
    uint8_t* Row(uint32_t r) const { return corner + static_cast<ptrdiff_t>(r) * pitch; }
};

// Copies the literal runs of group kGroup, 2^(kGroup + 1) to 2^(kGroup + 2) - 2 bytes each.
template <int kGroup, class Rows> void CopyGroup(const uint8_t* sprite, const Span* s, const Span* end, Rows rows) {
    // The group fixes the template argument and the code gives the exact size: in group 5 the
    // bound is 64 bytes, and a run of 40 pixels copies 80.
    for (; s != end; ++s) {
        // A literal's code is its pixel count and its pixels follow it.
        const uint8_t* code = sprite + s->at;
        sprite_paint::CopyBetween<(2u << kGroup)>(rows.Row(s->row) + 2 * s->col, code + 1, 2u * *code);
    }
}

template <class Rows, int... kGroups>
void CopyLiterals(const uint8_t* sprite, const SpanList& list, Rows rows, std::integer_sequence<int, kGroups...>) {
    // The comma fold below runs from left to right, and each step moves s past its group, so the
    // groups must be stored in ascending order as FillSpans leaves them.
    const Span* s = list.spans;
    ((CopyGroup<kGroups>(sprite, s, s + list.literals[kGroups], rows), s += list.literals[kGroups]), ...);
}

} // namespace

SpanList CountSpans(const uint8_t* sprite, uint32_t bookFlags) {
    SpanList list;
    ForEachPaintedRun(sprite, bookFlags, [&](uint32_t, uint32_t, const SpriteRun& run) {
        // The conditional yields the chosen counter itself, so the increment lands in the list.
        ++(run.kind == RunKind::kLiteral ? list.literals[LengthGroup(run.pixels)] : list.others);
    });
    return list;
}

// Works like a counting sort. With literal counts {0, 1, 0, 0, 0, 1} and two others, group 1
// starts at 0, group 5 at 1 and the others at 2. Runs within a group stay in walk order. Counts
// from another record or other flags would make the groups overwrite each other or run past `out`.
void FillSpans(const uint8_t* sprite, uint32_t bookFlags, Span* out, SpanList* list) {
    // Where the next span of each group, and of the other runs, goes.
    Span* next[kLengthGroups + 1];
    Span* at = out;
    for (int k = 0; k < kLengthGroups; ++k) {
        next[k] = at;
        at += list->literals[k];
    }
    next[kLengthGroups] = at;
    // A run's data starts right after its code byte, so one step back from run.data gives the
    // offset to store.
    ForEachPaintedRun(sprite, bookFlags, [&](uint32_t row, uint32_t column, const SpriteRun& run) {
        // Sprite sizes are 16-bit, so row and column fit.
        const Span span{static_cast<uint16_t>(row), static_cast<uint16_t>(column),
                        static_cast<uint32_t>(run.data - 1 - sprite)};
        *next[run.kind == RunKind::kLiteral ? LengthGroup(run.pixels) : kLengthGroups]++ = span;
    });
    list->spans = out;
}

void DrawSpans(const uint8_t* sprite, const SpanList& list, uint32_t bookFlags, int32_t x, int32_t y,
               const PixelView& view, sprite_paint::Direct16& painter) {
    // The row addresses are worked out from copies: the canvas stores could alias the view.
    constexpr auto kGroups = std::make_integer_sequence<int, kLengthGroups>();
    // The table is entered at y, so that sprite row 0 reads entry y, and x is doubled because a
    // pixel takes two bytes.
    if (view.rowTable)
        CopyLiterals(sprite, list, TableRows{view.pixels + 2 * x, view.rowTable + y}, kGroups);
    else
        CopyLiterals(sprite, list, EvenRows{view.Row(y) + 2 * x, view.pitch}, kGroups);
    if (!list.others)
        return;
    // The other runs close the list, so they start at the sum of the literal counts.
    const Span* const others = list.spans + (list.Count() - list.others);
    const Span* const end = others + list.others;
    if (QuerySpriteHeader(sprite).type == kType16Uncompressed)
        DrawOthers<Format8>(sprite, others, end, bookFlags, x, y, view, painter);
    else
        DrawOthers<Format9>(sprite, others, end, bookFlags, x, y, view, painter);
}

// ---- the book's table

namespace {

struct SlotSpans {
    const uint8_t* sprite; // the record the list was built from, null for none
    // Index into the table's spans of this slot's first one.
    uint32_t first;
    uint32_t literals[kLengthGroups];
    uint32_t others;
};

} // namespace

struct SpanTable {
    uint32_t bytes;
    // Kept for QuerySpans to compare, because the flags affect how run codes are decoded.
    uint32_t bookFlags;
    uint16_t count;
    SlotSpans* slots; // `count` of them, then the spans, in the same allocation
    Span* spans;
};

// Goes over the book twice, first to size the single block and then to fill it. Both passes must
// skip the same slots, or the spans would not fit the space counted for them.
SpanTable* BuildTable(const SpriteBook& book, MemManager* pool) {
    if (!(book.flags & kBook16Bit) || !book.count)
        return nullptr;
    // Summed in 64 bits so that the size cannot wrap before it is compared with UINT32_MAX.
    uint64_t total = 0;
    bool any = false;
    for (uint16_t slot = 0; slot < book.count; ++slot) {
        const uint8_t* sprite = book.sprites[slot];
        if (!sprite || !HasSpans(QuerySpriteHeader(sprite).type, book.flags))
            continue;
        total += CountSpans(sprite, book.flags).Count();
        any = true;
    }
    const uint64_t bytes = sizeof(SpanTable) + uint64_t(sizeof(SlotSpans)) * book.count + sizeof(Span) * total;
    // A book whose 16-bit sprites paint nothing still gets a table: their lists are empty, but
    // QuerySpans finds them.
    if (!any || bytes > UINT32_MAX)
        return nullptr;
    uint8_t* block = nullptr;
    if (pool->Allocate(&block, static_cast<uint32_t>(bytes), __FILE__, __LINE__) != 0)
        return nullptr;
    auto* table = new (block) SpanTable{static_cast<uint32_t>(bytes), book.flags, book.count, nullptr, nullptr};
    // Slots go before spans because they hold a pointer and need the stricter alignment, which the
    // end of the header already meets.
    table->slots = new (block + sizeof(SpanTable)) SlotSpans[book.count];
    table->spans = new (block + sizeof(SpanTable) + sizeof(SlotSpans) * book.count) Span[total];
    uint32_t first = 0;
    for (uint16_t slot = 0; slot < book.count; ++slot) {
        const uint8_t* sprite = book.sprites[slot];
        SlotSpans& entry = table->slots[slot];
        // Set even for slots without a list: the array starts uninitialised, and the null record
        // is what makes QuerySpans refuse the slot.
        entry = {nullptr, first, {}, 0};
        if (!sprite || !HasSpans(QuerySpriteHeader(sprite).type, book.flags))
            continue;
        SpanList list = CountSpans(sprite, book.flags);
        FillSpans(sprite, book.flags, table->spans + first, &list);
        entry.sprite = sprite;
        std::copy(std::begin(list.literals), std::end(list.literals), entry.literals);
        entry.others = list.others;
        first += list.Count();
    }
    return table;
}

void FreeTable(SpanTable** table, MemManager* pool) {
    // The table sits at the start of its block, so this one call releases the slots and spans as
    // well. Lists obtained from QuerySpans dangle afterwards.
    if (*table)
        pool->Free(table);
}

bool QuerySpans(const SpanTable* table, uint16_t slot, const uint8_t* sprite, uint32_t bookFlags, SpanList* list) {
    if (!table || slot >= table->count || table->bookFlags != bookFlags)
        return false;
    const SlotSpans& entry = table->slots[slot];
    // The null test is needed on its own: a null `sprite` would otherwise match the null record of
    // a slot without a list. On any refusal `list` is left as it was.
    if (!entry.sprite || entry.sprite != sprite)
        return false;
    list->spans = table->spans + entry.first;
    std::copy(std::begin(entry.literals), std::end(entry.literals), list->literals);
    list->others = entry.others;
    return true;
}

uint32_t QueryTableBytes(const SpanTable* table) {
    return table ? table->bytes : 0;
}

} // namespace sprite_spans
