/*
 * Turns the tags of books into a linked list of brushes and writes map squares with them. Parsing
 * fills in a brush's names, hashes and options; its first use or a stored list gives it an index
 * and asks for its book; painting then packs that index with a variant and a kind into a 32-bit
 * square. The index in a brush and the map's lookup table must agree, so after ReadActiveList sets
 * indexes, GenerateLookupTable has to rebuild the table. Edgers are resolved repeatedly, because
 * their terrains may get indexes after them.
 */
#include "engine/render/tile_brush.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "engine/core/book_tag.h"
#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/little_endian.h"
#include "engine/core/mem_manager.h"
#include "engine/core/name_hash.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/palette_manager.h"
#include "engine/graphics/tile_grid.h"
#include "engine/render/tagged_books.h"
#include "engine/render/tile_manager.h"
#include "engine/render/tile_map.h"
#include "engine/sprites/sprite_manager.h"

namespace {

// Upper-cases before hashing so that lookups ignore case. At most 63 characters count, which
// covers the 30-byte name and 20-byte group fields in full.
uint32_t UpperHash(const char* text) {
    char upper[64] = {};
    for (size_t i = 0; i < sizeof(upper) - 1 && text[i]; ++i)
        upper[i] = char(std::toupper(uint8_t(text[i])));
    return NameHash(upper);
}

} // namespace

// Copies the pieces by length because they point into the middle of a tag name, where no NUL ends
// them. Options and hashes are left to the caller, as both need the copied name. Gives null when
// memory runs out, and the parsers then skip that tag.
TileBrush* TileBrush::MakeBrush(const char* groupText, uint32_t groupLength, const char* terrain,
                                uint32_t terrainLength, const char* blockName, uint16_t first) {
    auto* brush = new (std::nothrow) TileBrush;
    if (!brush) {
        DebugError("Out of memory for a tile brush");
        return nullptr;
    }
    brush->firstSlot = first;
    SafeStrNCpy(brush->group, groupText, sizeof(brush->group), groupLength);
    SafeStrNCpy(brush->name, terrain, sizeof(brush->name), terrainLength);
    SafeStrNCpy(brush->bookName, blockName, sizeof(brush->bookName));
    return brush;
}

// The number of pieces picks the form: three are group, name and options; four are an edger; five
// are an edger with options. Other counts are passed over silently, so land_plain makes no tile
// brush.
void TileBrush::ParseTileBrushes(TileBrush** list, const BookTag* tags, const char* blockName) {
    for (const BookTag* tag = tags; tag; tag = tag->QueryNext()) {
        const char* pieces[6];
        uint32_t lengths[6];
        const uint32_t count = tag->SplitName(pieces, lengths, '_', 5);
        TileBrush* brush = nullptr;
        std::string options;
        if (count == 4 || count == 5) {
            // The length is checked too, since comparing two letters alone would accept a piece
            // such as "top". A tag like land_a_b_c ends here with a log line.
            if (lengths[2] != 2 || strncasecmp(pieces[2], "to", 2) != 0) {
                DebugErrorF("Don't know how to parse tile brush name: %s", tag->QueryName());
                continue;
            }
            // <a>_to_<b> runs from the second piece to the end of the fourth.
            const uint32_t terrainLength = uint32_t(pieces[3] + lengths[3] - pieces[1]);
            // For land_grass_to_sand_1x1 the length is 5 + 1 + 2 + 1 + 4 = 13, which gives the
            // name grass_to_sand.
            brush = MakeBrush(pieces[0], lengths[0], pieces[1], terrainLength, blockName, tag->QueryItem());
            if (count == 5)
                options.assign(pieces[4], lengths[4]);
        } else if (count == 3) {
            brush = MakeBrush(pieces[0], lengths[0], pieces[1], lengths[1], blockName, tag->QueryItem());
            options.assign(pieces[2], lengths[2]);
        } else {
            continue;
        }
        if (!brush)
            continue;
        // Runs even with empty options, because this call is also what marks a brush as an edger.
        brush->ParseOptions(options.c_str());
        brush->groupHash = UpperHash(brush->group);
        brush->nameHash = UpperHash(brush->name);
        brush->AddToList(list);
    }
}

// Unlike the tile form, two pieces are enough here, and the brush then keeps its default pattern
// of one square.
void TileBrush::ParseSpriteBrushes(TileBrush** list, const BookTag* tags, const char* blockName) {
    for (const BookTag* tag = tags; tag; tag = tag->QueryNext()) {
        const char* pieces[4];
        uint32_t lengths[4];
        const uint32_t count = tag->SplitName(pieces, lengths, '_', 3);
        if (count != 2 && count != 3)
            continue;
        TileBrush* brush = MakeBrush(pieces[0], lengths[0], pieces[1], lengths[1], blockName, tag->QueryItem());
        if (!brush)
            continue;
        // Set before the options are parsed; ParseOptions adds its flags to those present, so B2x2
        // ends as kSprite with kSetMarks.
        brush->flags |= kSprite;
        if (count == 3)
            brush->ParseOptions(std::string(pieces[2], lengths[2]).c_str());
        brush->groupHash = UpperHash(brush->group);
        brush->nameHash = UpperHash(brush->name);
        brush->AddToList(list);
    }
}

// Gathers everything in locals and applies it after the whole text has been read, so a text that
// fails halfway changes no flag or size. B2x2 gives kSetMarks and a 2 by 2 pattern; V7S gives
// number 7 and kStamp.
void TileBrush::ParseOptions(const char* options) {
    variantOption = 0;
    // The name decides this, so it must be filled in before the call.
    if (std::strstr(name, "_to_")) {
        flags |= kEdger; // edgers take no options
        return;
    }
    uint16_t collected = 0;
    uint32_t w = 0, h = 0, number = 0;
    for (const char* p = options; *p;) {
        const char c = char(std::toupper(uint8_t(*p)));
        if (c == 'C' || c == 'S' || c == 'B') {
            collected |= c == 'C' ? kStaggered : c == 'S' ? kStamp : kSetMarks;
            ++p;
        } else if (c == 'V') {
            collected |= kVariantNumber;
            number = 0;
            // Capping at each digit keeps a long number from wrapping: the largest step is 65535 *
            // 10 + 9, well inside 32 bits.
            for (++p; std::isdigit(uint8_t(*p)); ++p)
                number = std::min<uint32_t>(number * 10 + uint32_t(*p - '0'), 0xFFFF);
        } else if (std::isdigit(uint8_t(c))) {
            w = 0;
            for (; std::isdigit(uint8_t(*p)); ++p)
                w = std::min<uint32_t>(w * 10 + uint32_t(*p - '0'), 0xFFFF);
            // Digits without an x after them drop the whole text, so B2 does not even set the
            // marks.
            if (std::toupper(uint8_t(*p)) != 'X')
                return;
            // No digits after the x leave the height at 0, which becomes 1 at the end.
            h = 0;
            for (++p; std::isdigit(uint8_t(*p)); ++p)
                h = std::min<uint32_t>(h * 10 + uint32_t(*p - '0'), 0xFFFF);
        } else {
            return; // an unknown letter ends the parse with nothing applied
        }
    }
    flags |= collected;
    if (collected & kVariantNumber)
        variantOption = uint16_t(number);
    // A brush without a size paints a pattern of one square.
    patternWidth = uint16_t(std::max<uint32_t>(w, 1));
    patternHeight = uint16_t(std::max<uint32_t>(h, 1));
}

// The hash rules out most brushes cheaply and the comparison settles collisions. With duplicate
// names the first in the list wins. A brush added by hand needs nameHash set from its upper-case
// name, or it is not found.
TileBrush* TileBrush::FindBrushByName(TileBrush* list, const char* wanted) {
    if (!wanted)
        return nullptr;
    const uint32_t hash = UpperHash(wanted);
    for (TileBrush* brush = list; brush; brush = brush->QueryNext()) {
        if (brush->nameHash == hash && strcasecmp(brush->name, wanted) == 0)
            return brush;
    }
    return nullptr;
}

// Fills in the terrain indexes an edger still lacks and skips edgers that have both. A terrain not
// yet in use has index 0xFFFF, which becomes -1 as int16_t, so the edger stays open and a later
// call tries again.
void TileBrush::ResolveEdgers(TileBrush* list) {
    for (TileBrush* edger = list; edger; edger = edger->QueryNext()) {
        if (!(edger->flags & kEdger) || (edger->fromTerrain != -1 && edger->toTerrain != -1))
            continue;
        const char* split = std::strstr(edger->name, "_to_");
        if (!split) {
            DebugMessageF("The terrain named %s was mistakenly parsed as an edger.", edger->name);
            continue;
        }
        // The four characters of "_to_" are left out: grass_to_sand splits at 5 into "grass" and
        // "sand".
        const std::string a(edger->name, size_t(split - edger->name));
        const std::string b(split + 4);
        TileBrush* from = FindBrushByName(list, a.c_str());
        TileBrush* to = FindBrushByName(list, b.c_str());
        if (from)
            edger->fromTerrain = int16_t(from->index);
        if (to)
            edger->toTerrain = int16_t(to->index);
    }
}

void TileBrush::AddTileBrushes(TileBrush** list, const char* bookMask, TileManager* tiles) {
    ForEachTaggedBook(tiles, bookMask,
                      [list](const BookTag* tags, const char* blockName) { ParseTileBrushes(list, tags, blockName); });
    // Waits until the books are read, since an edger may come before the terrains it joins.
    ResolveEdgers(*list);
}

void TileBrush::AddSpriteBrushes(TileBrush** list, const char* bookMask, SpriteManager* sprites) {
    ForEachTaggedBook(sprites, bookMask, [list](const BookTag* tags, const char* blockName) {
        ParseSpriteBrushes(list, tags, blockName);
    });
}

// A failed request leaves book at -1, so the next call tries again.
void TileBrush::RequestBrushBook(TileManager* tiles, SpriteManager* sprites) {
    if (book >= 0)
        return; // requested once, kept while the brush lives
    DataManager* manager = IsSpriteBrush() ? static_cast<DataManager*>(sprites) : static_cast<DataManager*>(tiles);
    uint16_t slot = DataManager::kNoSlot;
    // The bound keeps the slot positive in the signed book field; from 0x8000 up it would turn
    // negative and look like no book.
    if (manager && manager->RequestBook(bookName, &slot, 0) == ERRORSTATUS_OK && slot < 0x7FFF)
        book = int16_t(slot);
}

// The size becomes 0 even when there was no table, so UseBrush has no slot to look at.
void TileBrush::FreeLookupTable(TileBrush*** table, uint16_t* size) {
    if (*table)
        TileGrid::Pool().Free(table);
    *size = 0;
}

// Sizes the table by the largest index in use and leaves gaps null for UseBrush to hand out later.
// Indexes 0 and 2 give three entries with a null in the middle; with no index in use the table
// still has one null entry.
ERRORSTATUS TileBrush::GenerateLookupTable(TileBrush* list, TileBrush*** table, uint16_t* size) {
    uint32_t largest = 0;
    bool any = false;
    for (TileBrush* brush = list; brush; brush = brush->QueryNext()) {
        if (brush->index != kNoIndex && brush->index <= kLargestIndex) {
            largest = std::max<uint32_t>(largest, brush->index);
            any = true;
        }
    }
    const uint32_t count = any ? largest + 1 : 1;
    TileBrush** fresh = nullptr;
    if (TileGrid::Pool().Allocate(&fresh, uint32_t(sizeof(TileBrush*)) * count, __FILE__, __LINE__) != ERRORSTATUS_OK ||
        !fresh) {
        DebugError("Memory allocation problem in TileBrush::GenerateLookupTable.");
        return ERRORSTATUS_FAILED;
    }
    std::fill_n(fresh, count, nullptr);
    // The old table goes only once the new one exists, so a failed allocation leaves table and
    // size as they were.
    FreeLookupTable(table, size);
    for (TileBrush* brush = list; brush; brush = brush->QueryNext()) {
        if (brush->index != kNoIndex && brush->index <= kLargestIndex)
            fresh[brush->index] = brush;
    }
    *table = fresh;
    *size = uint16_t(count);
    // Indexes may have been set since the edgers were last resolved, for example by
    // ReadActiveList.
    ResolveEdgers(list);
    return ERRORSTATUS_OK;
}

// Gives the lowest free slot on first use and the same index on later calls. The table grows by
// one entry when no slot is free.
uint16_t TileBrush::UseBrush(TileBrush*** table, uint16_t* size, TileBrush* list, TileManager* tiles,
                             SpriteManager* sprites) {
    if (index == kNoIndex) {
        uint32_t slot = 0;
        while (slot < *size && (*table)[slot])
            ++slot;
        if (slot == *size) {
            // Indexes above 0x7FE would alias others in the 11 bits of a square code.
            if (*size > kLargestIndex) {
                // The last growth allowed is from 2046 to 2047 entries, which gives out index
                // 2046, or 0x7FE.
                DebugMessage("Max number of terrains in map reached.");
                return kNoIndex;
            }
            // Resizing works on a copy of the pointer, so the caller's table and size change only
            // on success.
            TileBrush** grown = *table;
            if (TileGrid::Pool().Resize(&grown, uint32_t(sizeof(TileBrush*)) * (*size + 1u)) != ERRORSTATUS_OK ||
                !grown) {
                DebugMessage("Memory allocation problem in TileBrush::UseBrush.");
                return kNoIndex;
            }
            grown[*size] = nullptr;
            *table = grown;
            ++*size;
        }
        (*table)[slot] = this;
        index = uint16_t(slot);
        RequestBrushBook(tiles, sprites);
    }
    // Done on later uses as well as the first: an edger picked before its terrains learns their
    // indexes when picked again.
    if (flags & kEdger)
        ResolveEdgers(list);
    return index;
}

// Clears the brushes but not the lookup table, which must be rebuilt or freed before UseBrush runs
// again; otherwise the old slots still count as taken.
void TileBrush::ResetIndexes(TileBrush* list) {
    for (TileBrush* brush = list; brush; brush = brush->QueryNext())
        brush->index = kNoIndex;
}

// Measures first, then writes; both passes must skip the same brushes and measure names alike, or
// the block would not match its size. One used brush named sand takes 2 + 2 + 4 + 1 = 9 bytes. The
// block comes from TileGrid::Pool() and passes to the caller; on failure it is null with size 0.
ERRORSTATUS TileBrush::ActiveeeListToBlock(TileBrush* list, uint8_t** block, uint32_t* size) {
    *block = nullptr;
    *size = 0;
    uint32_t total = 2;
    uint16_t count = 0;
    for (TileBrush* brush = list; brush; brush = brush->QueryNext()) {
        if (brush->index != kNoIndex) {
            total += 2 + uint32_t(strnlen(brush->name, sizeof(brush->name) - 1)) + 1;
            ++count;
        }
    }
    uint8_t* out = nullptr;
    if (TileGrid::Pool().Allocate(&out, total, __FILE__, __LINE__) != ERRORSTATUS_OK || !out) {
        DebugMessage("Allocation error in TileBrush::ActiveeeListToBlock");
        return ERRORSTATUS_FAILED;
    }
    little_endian::Write16(out, count);
    uint32_t at = 2;
    for (TileBrush* brush = list; brush; brush = brush->QueryNext()) {
        if (brush->index == kNoIndex)
            continue;
        little_endian::Write16(out + at, brush->index);
        const size_t length = strnlen(brush->name, sizeof(brush->name) - 1);
        std::memcpy(out + at + 2, brush->name, length);
        out[at + 2 + length] = 0;
        at += 2 + uint32_t(length) + 1;
    }
    *block = out;
    *size = total;
    return ERRORSTATUS_OK;
}

// Matches by name, so stored indexes survive a change in the order of the brushes. On failure
// consumed stays 0, but brushes already read keep their new indexes.
ERRORSTATUS TileBrush::ReadActiveList(TileBrush* list, const uint8_t* data, uint32_t size, uint32_t* consumed,
                                      TileManager* tiles, SpriteManager* sprites) {
    *consumed = 0;
    if (size < 2)
        return ERRORSTATUS_FAILED;
    const uint32_t count = little_endian::Read16(data);
    uint32_t at = 2;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 2 > size)
            return ERRORSTATUS_FAILED;
        const uint16_t stored = little_endian::Read16(data + at);
        // The offset never passes size, so the length given to memchr cannot wrap; with nothing
        // left the search finds no NUL and the read fails.
        at += 2;
        // The name is read only as far as the block goes and must end inside it.
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + at, 0, size - at));
        if (!end)
            return ERRORSTATUS_FAILED;
        const std::string terrain(reinterpret_cast<const char*>(data + at), size_t(end - (data + at)));
        at = uint32_t(end - data) + 1;
        // The offset is already past this entry, so skipping it does not disturb the ones after
        // it.
        if (stored > kLargestIndex) {
            DebugErrorF("Terrain %.29s has index %u, beyond the square codes", terrain.c_str(), stored);
            continue;
        }
        TileBrush* brush = FindBrushByName(list, terrain.c_str());
        if (!brush) {
            DebugErrorF("Cannot locate terrain type: %.29s", terrain.c_str());
            continue;
        }
        brush->RequestBrushBook(tiles, sprites);
        brush->index = stored;
    }
    *consumed = at;
    return ERRORSTATUS_OK;
}

// Numbers the squares of the repeating pattern row by row, with x = 1 as its first column. In a 4
// by 2 pattern, (2, 1) is column 1 of row 1, so 1 + 4 * 1 = 5.
uint32_t TileBrush::PatternVariant(int32_t x, int32_t y) const {
    if (flags & kEdger)
        return 0;
    const int32_t pw = std::max<int32_t>(patternWidth, 1);
    const int32_t ph = std::max<int32_t>(patternHeight, 1);
    int32_t shifted = x - 1;
    if (flags & kStaggered) {
        // Rounds down for negative y, where plain division rounds toward zero: y = -1 with height
        // 2 gives band -1, not 0. Odd bands move by half a pattern.
        const int32_t band = y >= 0 ? y / ph : (y - ph + 1) / ph;
        if (band & 1)
            shifted += pw / 2;
    } else if (flags & kStamp) {
        return 0;
    }
    // The remainder of a negative number is negative or zero, so the width is added and the
    // remainder taken again: -1 in a width of 4 becomes 3.
    const int32_t column = ((shifted % pw) + pw) % pw;
    const int32_t row = ((y % ph) + ph) % ph;
    return uint32_t(column + pw * row);
}

// Packs the index into bits 0 to 10, the variant into 11 to 26 and the kind into 27 to 29, and
// keeps the top two bits of the old square. Index 1 with variant 3 and kind 2 gives 0x10001801 on
// an empty square. Without a square or an index nothing is written.
void TileBrush::PaintSquare(TileMap* map, int32_t x, int32_t y, int skipSame, uint32_t variant) {
    uint32_t* square = map ? map->QuerySquare(x, y) : nullptr;
    if (!square || index == kNoIndex)
        return;
    // Compares the index alone, so a square of this terrain keeps its old variant and marks.
    if (skipSame && (*square & 0x7FF) == index)
        return;
    uint32_t kind;
    uint32_t v;
    // A stamp uses the variant it is given, a sprite brush uses 0, and a tile brush works it out
    // from the position.
    if (flags & kStamp) {
        kind = (flags & kSprite) ? 3 : (flags & kDoubleSprite) ? 7 : 2;
        v = variant;
    } else if (IsSpriteBrush()) {
        kind = (flags & kSprite) ? 3 : 7;
        v = 0;
    } else {
        kind = 2;
        v = PatternVariant(x, y);
    }
    // The variant stays inside its bits: a large one must not reach the kind or the top bits.
    uint32_t code = (index & 0x7FFu) | ((v << 11) & 0x07FFF800u) | (*square & 0xC0000000u) | (kind << 27);
    // The marks share the top four bits of the variant field, so they cover the part of a variant
    // from 4096 up.
    if (flags & kSetMarks)
        code |= kMarkBits;
    *square = code;
}

// A brush that is no stamp writes one square; a stamp writes its whole pattern with (x, y) as the
// first corner.
void TileBrush::Paint(TileMap* map, int32_t x, int32_t y, int skipSame) {
    if (!map)
        return;
    if (!(flags & kStamp)) {
        PaintSquare(map, x, y, skipSame, 0);
        return;
    }
    // Sprite stamps step by the size of their first sprite in squares: 64 pixels on 32-pixel
    // squares step by 2. The step stays 1 when the size is unknown or the sprite is smaller than a
    // square.
    int32_t stepX = 1, stepY = 1;
    if (IsSpriteBrush() && book >= 0) {
        uint16_t w = 0, h = 0;
        SpriteManager* sprites = map->QuerySpriteManager();
        if (sprites && sprites->QuerySpriteSize(uint16_t(book), firstSlot, &w, &h) == ERRORSTATUS_OK) {
            if (map->QuerySquarePixelWidth() > 0)
                stepX = std::max<int32_t>(1, w / map->QuerySquarePixelWidth());
            if (map->QuerySquarePixelHeight() > 0)
                stepY = std::max<int32_t>(1, h / map->QuerySquarePixelHeight());
        }
    }
    // Variants count along the rows, so a 2 by 1 stamp writes 0 and then 1. PaintSquare drops the
    // squares that fall off the map.
    for (uint32_t i = 0; i < patternHeight; ++i)
        for (uint32_t j = 0; j < patternWidth; ++j)
            PaintSquare(map, x + int32_t(j) * stepX, y + int32_t(i) * stepY, skipSame, i * patternWidth + j);
}
