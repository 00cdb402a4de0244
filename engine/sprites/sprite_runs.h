#pragma once
// Decoding of the run-coded sprite rows. Four formats share one scheme: a row is a count of
// sub-rows (types 9 and 10 put the row's byte size before it), and each sub-row is a code byte
// whose top bits name the kind and whose low six bits count pixels:
//   0xC0-0xFF skip; 0x80-0xBF one-colour run (types 6, 8) or depth tag (types 9, 10);
//   0x40-0x7F highlight run, or with book flag 0x40 codes 0x60-0x7F alpha runs (types 9, 10);
//   0x00-0x3F literal pixels.
// The formats differ only in the bytes of a pixel, of an alpha entry and of a tag entry, which
// the policies below give. Streams are checked once when a book is loaded (sprite_stream.h), so
// the decoding here trusts them.
#include <cstdint>

#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"

enum class RunKind : uint8_t { kSkip, kFill, kHighlight, kLiteral, kAlpha, kTag };

struct SpriteRun {
    RunKind kind;
    uint32_t pixels;     // canvas columns the run covers (0 for tags)
    const uint8_t* data; // the bytes after the code
    uint32_t bytes;      // how many there are
};

// Type 6: one count byte per row, one-byte palette indices.
struct Format6 {
    static constexpr uint16_t kType = sprite_format::kType256Uncompressed;
    static constexpr uint32_t kPixelBytes = 1;
    static constexpr bool kRowSizes = false;
    static constexpr uint32_t kAlphaBytes = 0;
};
// Type 8: one count byte per row, 16-bit pixels.
struct Format8 {
    static constexpr uint16_t kType = sprite_format::kType16Uncompressed;
    static constexpr uint32_t kPixelBytes = 2;
    static constexpr bool kRowSizes = false;
    static constexpr uint32_t kAlphaBytes = 0;
};
// Type 9: sized rows, 16-bit pixels, alpha entries of a pixel and a factor.
struct Format9 {
    static constexpr uint16_t kType = sprite_format::kType16Compressed;
    static constexpr uint32_t kPixelBytes = 2;
    static constexpr bool kRowSizes = true;
    static constexpr uint32_t kAlphaBytes = 3;
};
// Type 10 ("8N"): sized rows, palette indices, alpha entries of an index and a factor.
struct Format10 {
    static constexpr uint16_t kType = sprite_format::kType8N;
    static constexpr uint32_t kPixelBytes = 1;
    static constexpr bool kRowSizes = true;
    static constexpr uint32_t kAlphaBytes = 2;
};

// The kind, pixel count and data length of the sub-row whose code is `code`.
template <class Format> inline SpriteRun DecodeRun(uint8_t code, const uint8_t* data, uint32_t bookFlags) {
    const uint32_t n = code & 0x3Fu;
    if (code >= 0xC0)
        return {RunKind::kSkip, n, data, 0};
    if (code >= 0x80) {
        if constexpr (Format::kRowSizes) {
            const uint32_t entry = (bookFlags & sprite_format::kBookByteTags) ? 1 : 2;
            return {RunKind::kTag, 0, data, n * entry};
        } else {
            return {RunKind::kFill, n, data, Format::kPixelBytes};
        }
    }
    if (code >= 0x40) {
        if constexpr (Format::kRowSizes) {
            if (code >= 0x60 && (bookFlags & sprite_format::kBookAlphaRuns)) {
                const uint32_t count = code & 0x1Fu;
                return {RunKind::kAlpha, count, data, count * Format::kAlphaBytes};
            }
        }
        return {RunKind::kHighlight, n, data, 0};
    }
    return {RunKind::kLiteral, n, data, n * Format::kPixelBytes};
}

// Calls visit(run) for each sub-row of the row at `row`; returns where the next row starts.
template <class Format, class Visit>
inline const uint8_t* ForEachRun(const uint8_t* row, uint32_t bookFlags, Visit&& visit) {
    const uint8_t* next = nullptr;
    const uint8_t* p = row;
    if constexpr (Format::kRowSizes) {
        next = row + sprite_bytes::ReadU16(row);
        p += 2;
    }
    uint32_t count = *p++;
    while (count--) {
        const SpriteRun run = DecodeRun<Format>(*p, p + 1, bookFlags);
        visit(run);
        p += 1 + run.bytes;
    }
    if constexpr (Format::kRowSizes)
        return next;
    else
        return p;
}

// Where the row after the one at `row` starts.
template <class Format> inline const uint8_t* SkipRow(const uint8_t* row, uint32_t bookFlags) {
    if constexpr (Format::kRowSizes) {
        (void)bookFlags;
        return row + sprite_bytes::ReadU16(row);
    } else {
        return ForEachRun<Format>(row, bookFlags, [](const SpriteRun&) {});
    }
}
