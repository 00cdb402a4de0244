/*
 * Stores the pixel counts of a brush's tiles as text and later turns them into marks on a map's
 * squares. WriteTileMapInfo leaves an existing file as it is, so changed artwork is not counted
 * again while that file is there. ReadTileMapInfo compares the counts with the map's present
 * square size, which must match the size the counter drew at.
 */
#include "game/map/tile_map_info.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/render/tile_map.h"
#include "platform/files.h"

namespace {

std::string InfoName(const char* brushName) {
    return std::string("Gfx\\") + (brushName ? brushName : "") + ".ptb";
}

} // namespace

int WriteTileMapInfo(const char* brushName, int32_t patternWidth, int32_t patternHeight, const TileCounter& count) {
    const std::string name = InfoName(brushName);
    if (std::FILE* existing = platform::GameFiles().Open(name, "rb")) {
        std::fclose(existing);
        return 0;
    }
    std::FILE* file = platform::GameFiles().Open(name, "wb");
    if (!file)
        return 1;
    for (int32_t x = 0; x < patternWidth; ++x)
        for (int32_t y = 0; y < patternHeight; ++y) {
            uint32_t other = 0, white = 0, black = 0;
            // A tile that cannot be counted still gets its line, with three zeros.
            if (count && !count(x, y, &other, &white, &black))
                other = white = black = 0;
            std::fprintf(file, "%ld,%ld,%ld,%ld,%ld\n", long(x), long(y), long(other), long(white), long(black));
        }
    std::fclose(file);
    return 0;
}

void ReadTileMapInfo(TileMap* map, const char* brushName) {
    if (!map)
        return;
    const long total = long(map->QuerySquarePixelWidth()) * map->QuerySquarePixelHeight();
    std::FILE* file = platform::GameFiles().Open(InfoName(brushName), "rb");
    if (!file) {
        DebugTrace("tile map info file did not open\n");
        return;
    }
    long x, y, other, white, black;
    char line[128];
    while (std::fgets(line, sizeof(line), file)) {
        if (std::sscanf(line, "%ld,%ld,%ld,%ld,%ld", &x, &y, &other, &white, &black) != 5)
            continue; // a damaged line names no square
        // The upper bounds are tested before the casts, so a huge number cannot wrap round to a
        // valid square.
        if (x < 0 || y < 0 || x > INT32_MAX || y > INT32_MAX || !map->IsInside(int32_t(x), int32_t(y)))
            continue;
        uint32_t* square = map->QuerySquare(int32_t(x), int32_t(y));
        // For squares of 64 by 64 total is 4096, so 1024 covered and 3072 empty pixels match
        // neither test and the square keeps its code.
        if (black == total)
            square[0] = (square[0] & ~TileMap::kKindMask) | 4u << TileMap::kKindShift;
        else if (white == total)
            square[0] |= TileMap::kOpaque;
    }
    std::fclose(file);
}
