/*
 * Turns pictures into sprite records and packs records into blocks. EncodeSprite writes the header
 * and asks RowCoder for one row at a time; RowCoder::Row picks a run kind for the cell it stands
 * on, takes as many cells as fit and moves on until the row is done. BuildBlock and BuildOldBlock
 * know nothing of run codes: they join finished records and note where each begins, counted from
 * the start of the sprite data.
 */
#include "engine/sprites/sprite_builder.h"

#include "engine/sprites/sprite_block.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"

namespace sprite_builder {

namespace {

using namespace sprite_format;

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

struct RowCoder {
    const Picture& picture;
    uint16_t type;
    uint32_t bookFlags;
    bool sized; // types 9 and 10
    bool wide;  // 16-bit pixels

    void PutValue(std::vector<uint8_t>& out, uint16_t v) const {
        if (wide)
            Put16(out, v);
        else
            out.push_back(static_cast<uint8_t>(v));
    }

    // The tag list counts as a sub-row of its own, so a tagged literal adds two. Its codes, from
    // 0x81 up, are the ones unsized types use for one-colour runs, which is why only sized types
    // may carry tags.
    void PutTags(std::vector<uint8_t>& out, int y, int x0, int n, uint32_t& subRows) const {
        if (!sized || !(bookFlags & kBookDepthTags))
            return;
        out.push_back(static_cast<uint8_t>(0x80 + n));
        for (int i = 0; i < n; ++i) {
            const int16_t d = picture.At(x0 + i, y).depth;
            if (bookFlags & kBookByteTags)
                out.push_back(static_cast<uint8_t>(d));
            else
                Put16(out, static_cast<uint16_t>(d));
        }
        ++subRows;
    }

    // Cells of row y from x while the test holds, at most `limit`.
    template <class Test> int Count(int y, int x, int limit, Test test) const {
        int n = 0;
        // The bound on x + n must be tested first, as At does not check its column.
        while (x + n < picture.width && n < limit && test(picture.At(x + n, y)))
            ++n;
        return n;
    }

    std::vector<uint8_t> Row(int y) const {
        std::vector<uint8_t> runs;
        uint32_t subRows = 0;
        const bool alphaRuns = sized && (bookFlags & kBookAlphaRuns);
        // Alpha cells outside alpha books are written as opaque ones.
        auto kindOf = [&](const Pixel& q) { return q.cell == Cell::kAlpha && !alphaRuns ? Cell::kOpaque : q.cell; };
        int x = 0;
        while (x < picture.width) {
            const Pixel& p = picture.At(x, y);
            const Cell kind = kindOf(p);
            auto same = [&](const Pixel& q) { return kindOf(q) == kind; };
            if (kind == Cell::kClear) {
                // Counts to the end of the row and not to 63, so that a long transparent tail is
                // recognised as a whole. A gap of 70 cells before an opaque one is written as 0xFF
                // (63) and 0xC7 (7).
                if (x + Count(y, x, picture.width, same) >= picture.width)
                    break; // the rest of the row is transparent
                const int n = Count(y, x, 63, same);
                runs.push_back(static_cast<uint8_t>(0xC0 + n));
                ++subRows;
                x += n;
            } else if (kind == Cell::kHighlight) {
                // In alpha books codes 0x60 and up are alpha runs.
                const int n = Count(y, x, alphaRuns ? 31 : 63, same);
                runs.push_back(static_cast<uint8_t>(0x40 + n));
                ++subRows;
                x += n;
            } else if (kind == Cell::kAlpha) {
                const int n = Count(y, x, 31, same);
                runs.push_back(static_cast<uint8_t>(0x60 + n));
                for (int i = 0; i < n; ++i) {
                    PutValue(runs, picture.At(x + i, y).value);
                    runs.push_back(picture.At(x + i, y).factor);
                }
                ++subRows;
                PutTags(runs, y, x, n, subRows);
                x += n;
            } else {
                // Looked for only where a run starts. In an unsized 8-bit type 5 5 5 7 gives 0x83
                // 5, 0x01 7, but 1 5 5 5 goes out as one literal, 0x04 1 5 5 5.
                const int equal =
                    Count(y, x, 63, [&](const Pixel& q) { return kindOf(q) == Cell::kOpaque && q.value == p.value; });
                if (!sized && equal >= 3) {
                    runs.push_back(static_cast<uint8_t>(0x80 + equal));
                    PutValue(runs, p.value);
                    ++subRows;
                    x += equal;
                    continue;
                }
                // The current cell passes its own test, so n is at least 1 and the loop moves on.
                const int n = Count(y, x, 63, same);
                runs.push_back(static_cast<uint8_t>(n));
                for (int i = 0; i < n; ++i)
                    PutValue(runs, picture.At(x + i, y).value);
                ++subRows;
                PutTags(runs, y, x, n, subRows);
                x += n;
            }
        }
        std::vector<uint8_t> row;
        // The length counts its own two bytes and the sub-row count, hence the 3. A fully
        // transparent row is 03 00 00 here and a single 00 in unsized types.
        if (sized)
            Put16(row, static_cast<uint16_t>(3 + runs.size()));
        row.push_back(static_cast<uint8_t>(subRows));
        row.insert(row.end(), runs.begin(), runs.end());
        return row;
    }
};

} // namespace

std::vector<uint8_t> EncodeSprite(const Picture& picture, uint16_t type, uint32_t bookFlags, bool longHeader) {
    std::vector<uint8_t> out;
    // The type word is at byte 0, the width at 2, the height at 4 and the hot spot at 6 and 8. A
    // long header adds 12 bytes, 22 in all, and is marked in the type word.
    Put16(out, static_cast<uint16_t>(type | (longHeader ? kLongHeaderBit : 0)));
    Put16(out, picture.width);
    Put16(out, picture.height);
    Put16(out, static_cast<uint16_t>(picture.hotX));
    Put16(out, static_cast<uint16_t>(picture.hotY));
    if (longHeader) {
        Put16(out, 1);
        Put16(out, 0);
        for (int i = 0; i < 8; ++i)
            out.push_back(0);
    }
    const bool sized = type == kType16Compressed || type == kType8N;
    const bool wide = type == kType16Uncompressed || type == kType16Compressed;
    const RowCoder coder{picture, type, bookFlags, sized, wide};
    for (int y = 0; y < picture.height; ++y) {
        const std::vector<uint8_t> row = coder.Row(y);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> BuildBlock(const BookSource& source) {
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> data;
    for (const auto& sprite : source.sprites) {
        // Records of 20, 0 and 30 bytes get the offsets 0, kEmptyOffset and 20; an empty one adds
        // no data.
        offsets.push_back(sprite.empty() ? sprite_block::kEmptyOffset : static_cast<uint32_t>(data.size()));
        data.insert(data.end(), sprite.begin(), sprite.end());
    }
    sprite_block::BlockContents contents;
    contents.count = static_cast<uint16_t>(source.sprites.size());
    contents.format = source.format;
    contents.flags = source.flags;
    contents.keptValue = source.keptValue;
    // `contents` takes pointers into the vectors here and in `source`, so these must stay alive
    // and unchanged until WriteBlock has run.
    contents.offsets = offsets.data();
    contents.data = data.data();
    contents.dataSize = static_cast<uint32_t>(data.size());
    contents.extra = source.extra.data();
    contents.extraSize = static_cast<uint32_t>(source.extra.size());
    // Any size other than 256 counts as no palette.
    contents.palette = source.palette.size() == 256 ? source.palette.data() : nullptr;
    contents.paletteName = source.paletteName.c_str();
    contents.tags = source.tags.data();
    contents.tagSize = static_cast<uint32_t>(source.tags.size());
    std::vector<uint8_t> block(sprite_block::QueryBlockSize(contents));
    sprite_block::WriteBlock(contents, block.data());
    return block;
}

std::vector<uint8_t> BuildOldBlock(const std::vector<std::vector<uint8_t>>& sprites) {
    std::vector<uint8_t> block;
    Put16(block, static_cast<uint16_t>(sprites.size()));
    uint32_t offset = 0;
    for (const auto& sprite : sprites) {
        // The offsets stand before the data they point into, so they are summed from the record
        // sizes in this first pass and the records follow in a second.
        const uint32_t at = sprite.empty() ? sprite_block::kEmptyOffset : offset;
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<uint8_t>(at >> (8 * i)));
        offset += static_cast<uint32_t>(sprite.size());
    }
    for (const auto& sprite : sprites)
        block.insert(block.end(), sprite.begin(), sprite.end());
    return block;
}

} // namespace sprite_builder
