/*
 * Checks that a sprite's rows stay within the bytes it may use and, in separate calls, converts
 * its 16-bit pixels in place. CheckSprite picks the format by type, CheckRows steps through the
 * rows and CheckSubRows through their runs; the first broken rule ends the check with its reason.
 * Conversion walks the rows without comparing against an end, so the sprite must have passed
 * CheckSprite under the same book flags. It rewrites pixel values and leaves codes and sizes
 * alone, so the record keeps its length.
 */
#include "engine/sprites/sprite_stream.h"

#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_runs.h"

namespace sprite_stream {

namespace {

using namespace sprite_format;

// Leaves ok false and length 0. Only the pointer is stored, so the reason must outlive the result,
// as string literals do.
Check Fail(const char* reason) {
    Check check;
    check.reason = reason;
    return check;
}

// Checks the sub-rows of one row lying in [p, end); true with p moved past them.
template <class Format>
bool CheckSubRows(const uint8_t*& p, const uint8_t* end, uint32_t width, uint32_t bookFlags, const char** reason) {
    if (p >= end) {
        *reason = "row past the end of the sprite";
        return false;
    }
    // A count of zero is accepted and makes a row of this single byte.
    uint32_t count = *p++;
    uint32_t column = 0;
    uint32_t lastRunPixels = 0; // pixels of the literal or alpha run just before, for its tag
    while (count--) {
        if (p >= end) {
            *reason = "sub-row past the end of its row";
            return false;
        }
        const SpriteRun run = DecodeRun<Format>(*p, p + 1, bookFlags);
        // Compares sizes instead of forming p + run.bytes, which could point far past the buffer.
        // The subtraction cannot go negative because p < end was just tested. A literal needing 4
        // bytes with 3 left is refused here.
        if (static_cast<uint32_t>(end - (p + 1)) < run.bytes) {
            *reason = "run data past the end of its row";
            return false;
        }
        if (run.kind == RunKind::kTag) {
            // A tag entry takes one byte in books with kBookByteTags and two in others. Two
            // entries after a literal of one pixel are refused.
            const uint32_t entries = run.bytes / ((bookFlags & kBookByteTags) ? 1 : 2);
            if (entries > lastRunPixels) {
                *reason = "depth tag without a run of as many pixels before it";
                return false;
            }
            // A run can carry one tag only: a second one in a row finds no pixels left to cover.
            lastRunPixels = 0;
        } else {
            lastRunPixels = (run.kind == RunKind::kLiteral || run.kind == RunKind::kAlpha) ? run.pixels : 0;
        }
        column += run.pixels;
        // Testing after each run keeps the sum from growing far enough to wrap. Reaching the width
        // exactly is fine, and so is a row that ends short of it.
        if (column > width) {
            *reason = "row wider than the sprite";
            return false;
        }
        // p is the caller's pointer, so after the last run it stands at the next row in formats
        // without row sizes.
        p += 1 + run.bytes;
    }
    return true;
}

template <class Format>
Check CheckRows(const uint8_t* sprite, uint32_t available, const SpriteHeader& header, uint32_t bookFlags) {
    const uint8_t* p = sprite + header.headerSize;
    const uint8_t* end = sprite + available;
    const char* reason = "";
    for (uint32_t row = 0; row < header.height; ++row) {
        if constexpr (Format::kRowSizes) {
            // The smallest sized row has three bytes: two for the size, which counts itself, and
            // one for the number of sub-rows.
            if (end - p < 3)
                return Fail("row header past the end of the sprite");
            const uint32_t size = sprite_bytes::ReadU16(p);
            if (size < 3 || size > static_cast<uint32_t>(end - p))
                return Fail("row size outside the sprite");
            const uint8_t* rowEnd = p + size;
            const uint8_t* runs = p + 2;
            // Bounded by the row's own end, so a run cannot borrow bytes from the next row even
            // where the sprite has them.
            if (!CheckSubRows<Format>(runs, rowEnd, header.width, bookFlags, &reason))
                return Fail(reason);
            // Continues from the stated size and not from where the runs ended, so spare bytes
            // after the last run are accepted.
            p = rowEnd;
        } else {
            if (!CheckSubRows<Format>(p, end, header.width, bookFlags, &reason))
                return Fail(reason);
        }
    }
    Check check;
    check.ok = true;
    // Measured from the rows walked, so it can be less than `available`.
    check.length = static_cast<uint32_t>(p - sprite);
    return check;
}

uint16_t ConvertPixel(uint16_t v, bool toDisplay, const PixelFormat16& format) {
    return toDisplay ? format.FileToDisplay(v) : format.DisplayToFile(v);
}

// Pixels follow one-byte codes and can lie at odd addresses, hence the access through
// sprite_bytes.
void ConvertAt(uint8_t* p, bool toDisplay, const PixelFormat16& format) {
    sprite_bytes::WriteU16(p, ConvertPixel(sprite_bytes::ReadU16(p), toDisplay, format));
}

template <class Format>
void ConvertRows(uint8_t* sprite, uint32_t bookFlags, bool toDisplay, const PixelFormat16& format) {
    const SpriteHeader header = QuerySpriteHeader(sprite);
    const uint8_t* row = sprite + header.headerSize;
    for (uint32_t r = 0; r < header.height; ++r) {
        row = ForEachRun<Format>(row, bookFlags, [&](const SpriteRun& run) {
            // The record is ours to change; the walk hands out read-only pointers into it.
            uint8_t* data = const_cast<uint8_t*>(run.data);
            switch (run.kind) {
            // A fill stores one pixel for the whole run, whatever its length.
            case RunKind::kFill:
                ConvertAt(data, toDisplay, format);
                break;
            case RunKind::kLiteral:
                for (uint32_t i = 0; i < run.pixels; ++i)
                    ConvertAt(data + 2 * i, toDisplay, format);
                break;
            // The pixel comes first in each entry of kAlphaBytes; the bytes after it are left
            // alone.
            case RunKind::kAlpha:
                for (uint32_t i = 0; i < run.pixels; ++i)
                    ConvertAt(data + Format::kAlphaBytes * i, toDisplay, format);
                break;
            // Skips, highlights and depth tags hold no pixel values. Converting tag entries would
            // corrupt them.
            default:
                break;
            }
        });
    }
}

void Convert(uint8_t* sprite, uint32_t bookFlags, bool toDisplay, const PixelFormat16& format) {
    const uint16_t type = QuerySpriteHeader(sprite).type;
    if (type == kType16Uncompressed)
        ConvertRows<Format8>(sprite, bookFlags, toDisplay, format);
    else if (type == kType16Compressed)
        ConvertRows<Format9>(sprite, bookFlags, toDisplay, format);
}

} // namespace

Check CheckSprite(const uint8_t* sprite, uint32_t available, uint32_t bookFlags) {
    SpriteHeader header;
    if (!ReadSpriteHeader(sprite, available, &header))
        return Fail("header past the end of the sprite data");
    switch (header.type) {
    case kType256Uncompressed:
        return CheckRows<Format6>(sprite, available, header, bookFlags);
    case kType16Uncompressed:
        return CheckRows<Format8>(sprite, available, header, bookFlags);
    case kType16Compressed:
        return CheckRows<Format9>(sprite, available, header, bookFlags);
    case kType8N:
        return CheckRows<Format10>(sprite, available, header, bookFlags);
    // Without rows to walk, the header alone is the record, and its size is the length reported.
    default: {
        Check check;
        check.ok = true;
        check.length = header.headerSize;
        return check;
    }
    }
}

// Nothing in the record tells which layout its pixels are in, so the caller must keep track: a
// second call would convert pixels that are already converted.
void ConvertSpriteToDisplay(uint8_t* sprite, uint32_t bookFlags, const PixelFormat16& format) {
    Convert(sprite, bookFlags, true, format);
}

void ConvertSpriteToFile(uint8_t* sprite, uint32_t bookFlags, const PixelFormat16& format) {
    Convert(sprite, bookFlags, false, format);
}

} // namespace sprite_stream
