#pragma once
// One terrain of a tile map, built from a tag of a tile or sprite book: the tag's name gives
// the terrain's group, name and options, its item the first tile or sprite. A map hands a
// brush its square-code index (0 to 0x7FE) when the brush is first used and keeps a table from
// index to brush. Edgers (<a>_to_<b>) also learn the indexes of the two terrains they join.
//
// Tag names: <group>_<name>_<options> or <group>_<a>_to_<b>[_<options>] in tile books,
// <group>_<name>[_<options>] in sprite books. Options, either case: C staggered pattern,
// S stamp (the whole pattern at once), B set the four mark bits, V<n> a number, <w>x<h> the
// pattern size in squares.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/core/list_node.h"

class BookTag;
class SpriteManager;
class TileManager;
class TileMap;

class TileBrush : public ListNode {
public:
    static constexpr uint16_t kEdger = 0x01;
    static constexpr uint16_t kStaggered = 0x02;
    static constexpr uint16_t kStamp = 0x04;
    static constexpr uint16_t kSetMarks = 0x08;
    static constexpr uint16_t kVariantNumber = 0x10;
    static constexpr uint16_t kSprite = 0x20;
    static constexpr uint16_t kDoubleSprite = 0x40;

    static constexpr uint16_t kNoIndex = 0xFFFF;
    // Square codes hold 11 bits of index and 0x7FF means none.
    static constexpr uint16_t kLargestIndex = 0x7FE;
    static constexpr uint32_t kMarkBits = 0x07800000;

    int16_t book = -1;
    uint16_t index = kNoIndex;
    uint16_t firstSlot = 0xFFFF;
    uint16_t flags = 0;
    int16_t fromTerrain = -1;
    int16_t toTerrain = -1;
    uint16_t patternWidth = 1;
    uint16_t patternHeight = 1;
    uint32_t groupHash = 0;
    uint32_t nameHash = 0;
    char group[20] = {};
    char name[30] = {};
    char bookName[20] = {};
    uint16_t variantOption = 0;

    TileBrush* QueryNext() const { return static_cast<TileBrush*>(next_); }
    const char* QueryName() const { return name; }
    const char* QueryGroup() const { return group; }
    uint16_t QueryIndex() const { return index; }
    uint16_t QueryPatternWidth() const { return patternWidth; }
    uint16_t QueryPatternHeight() const { return patternHeight; }
    bool IsSpriteBrush() const { return (flags & (kSprite | kDoubleSprite)) != 0; }

    // Brushes of every tile (or sprite) book in the library files matching the mask.
    static void AddTileBrushes(TileBrush** list, const char* bookMask, TileManager* tiles);
    static void AddSpriteBrushes(TileBrush** list, const char* bookMask, SpriteManager* sprites);
    static void ParseTileBrushes(TileBrush** list, const BookTag* tags, const char* blockName);
    static void ParseSpriteBrushes(TileBrush** list, const BookTag* tags, const char* blockName);
    void ParseOptions(const char* options);
    static void ResolveEdgers(TileBrush* list);
    static TileBrush* FindBrushByName(TileBrush* list, const char* name);
    void RequestBrushBook(TileManager* tiles, SpriteManager* sprites);

    // The table from index to brush, null-filled, rebuilt from the brushes that have an index.
    static ERRORSTATUS GenerateLookupTable(TileBrush* list, TileBrush*** table, uint16_t* size);
    static void FreeLookupTable(TileBrush*** table, uint16_t* size);
    // This brush's index, given now if it has none; kNoIndex when no index is left.
    uint16_t UseBrush(TileBrush*** table, uint16_t* size, TileBrush* list, TileManager* tiles, SpriteManager* sprites);
    static void ResetIndexes(TileBrush* list);

    // u16 count of the brushes with an index, then per brush u16 index and the NUL-ended name.
    static ERRORSTATUS ActiveeeListToBlock(TileBrush* list, uint8_t** block, uint32_t* size);
    // Reads such a list and gives each named brush its index; 1 when the list runs past `size`.
    static ERRORSTATUS ReadActiveList(TileBrush* list, const uint8_t* data, uint32_t size, uint32_t* consumed,
                                      TileManager* tiles, SpriteManager* sprites);

    void Paint(TileMap* map, int32_t x, int32_t y, int skipSame);
    void PaintSquare(TileMap* map, int32_t x, int32_t y, int skipSame, uint32_t variant);
    uint32_t PatternVariant(int32_t x, int32_t y) const;

private:
    static TileBrush* MakeBrush(const char* group, uint32_t groupLength, const char* terrain, uint32_t terrainLength,
                                const char* blockName, uint16_t firstSlot);
};
