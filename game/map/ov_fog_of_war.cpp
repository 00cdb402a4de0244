/*
 * Sensor circles change the count of each square, and the squares they alter are then repainted.
 * AddSensor and RemoveSensor let a FogShape update the fog bytes, then RedrawEdges repaints the
 * marked squares, and RedrawSquare picks a tile from the square's own byte and its eight
 * neighbours. Bytes must therefore be final before tiles are chosen. Init has to bind the maps
 * first; until then most calls return early or answer "fogged". Rebuild does the whole job again
 * from a sensor list.
 */
#include "game/map/ov_fog_of_war.h"

#include <algorithm>

#include "engine/graphics/pixel_format.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map.h"
#include "game/map/fog_bytes.h"

namespace {

// The neighbours with the corners each touches: NW, N, NE, W, E, SW, S, SE.
struct Neighbour {
    int32_t dx, dy;
    // Bits 1, 2, 4 and 8 as in QueryEdgeMask; a straight neighbour touches two corners, a diagonal
    // one only one.
    uint32_t corners;
};
constexpr Neighbour kNeighbours[8] = {{-1, -1, 1},   {0, -1, 1 | 2}, {1, -1, 2},    {-1, 0, 1 | 4},
                                      {1, 0, 2 | 8}, {-1, 1, 4},     {0, 1, 4 | 8}, {1, 1, 8}};

// Leaves the bits below the kind free, so callers can OR in a colour, or a pattern and a tile
// index.
uint32_t KindCode(uint32_t kind) {
    return kind << TileMap::kKindShift;
}

} // namespace

OVFogOfWar& FogOfWar() {
    static OVFogOfWar fog;
    return fog;
}

// Reads the active pixel format on each call, so the value follows a change of format. Where a
// mask covers five bits from its shift, only the low five bits of each constant survive: 0x2C1E2
// gives red 2, 0x2C1 gives green 1, and blue is 2.
uint16_t OVFogOfWar::FillColour() {
    const PixelFormat& f = ActivePixelFormat();
    const uint32_t value = ((0x2C1E2u << f.shift[PixelFormat::kRed]) & f.mask5[PixelFormat::kRed]) |
                           ((0x2C1u << f.shift[PixelFormat::kGreen]) & f.mask5[PixelFormat::kGreen]) |
                           ((2u << f.shift[PixelFormat::kBlue]) & f.mask5[PixelFormat::kBlue]);
    return uint16_t(value);
}

void OVFogOfWar::Init(TileMap* fogMap, TileMap* gameMap) {
    fogMap_ = fogMap;
    gameMap_ = gameMap;
    // Reset before the early return, so an index from an earlier map cannot outlive it.
    brushIndex_ = TileMap::kNoBrush;
    if (!fogMap_)
        return;
    fogMap_->AddTileBook("Gfx\\fowedges.tiles", 1);
    // The mask keeps the index clear of the pattern that RedrawSquare stores from bit 11 upwards.
    if (TileBrush* brush = fogMap_->SelectBrush("FOWEdges"))
        brushIndex_ = brush->QueryIndex() & TileMap::kNoBrush;
}

// Builds a shape on first use and keeps it for that radius. The vector holds pointers, so a
// returned shape stays valid while more are added, until Clear.
const FogShape* OVFogOfWar::FindShape(int32_t radius) {
    for (const auto& shape : shapes_)
        if (shape->QueryRadius() == radius)
            return shape.get();
    shapes_.push_back(std::make_unique<FogShape>(radius));
    return shapes_.back().get();
}

void OVFogOfWar::AddSensor(int32_t player, int32_t radius, int32_t x, int32_t y, int32_t oldX, int32_t oldY) {
    // Both circles are counted before any tile is chosen, because an edge depends on the
    // neighbours' final bytes.
    FindShape(radius)->Move(fogMap_, gameMap_, player, x, y, oldX, oldY, player == player_);
    RedrawEdges(player, radius, x, y, oldX, oldY);
}

void OVFogOfWar::RemoveSensor(int32_t player, int32_t radius, int32_t x, int32_t y) {
    FindShape(radius)->Remove(fogMap_, gameMap_, player, x, y, player == player_);
    RedrawEdges(player, radius, x, y, -1, -1);
}

uint32_t OVFogOfWar::QueryEdgeMask(int32_t x, int32_t y, uint8_t v) const {
    return QueryEdgeMask2(x, y, v, v);
}

// Ors the corners of the matching neighbours: north (3) and west (5) together give 7. A neighbour
// off the map adds nothing, so the map's border draws no edge of its own.
uint32_t OVFogOfWar::QueryEdgeMask2(int32_t x, int32_t y, uint8_t v1, uint8_t v2) const {
    uint32_t mask = 0;
    for (const Neighbour& n : kNeighbours) {
        const uint32_t* square = fogMap_ ? fogMap_->QuerySquare(x + n.dx, y + n.dy) : nullptr;
        if (!square)
            continue;
        const uint8_t f = fog::FogByteGet(square, player_);
        if (f == v1 || f == v2)
            mask |= n.corners;
    }
    return mask;
}

void OVFogOfWar::RedrawSquare(int32_t x, int32_t y, uint32_t* fogSquare) {
    const uint8_t f = fog::FogByteGet(fogSquare, player_);
    // Only the hidden bit survives; the rest of the word is written anew. The low bits hold the
    // fill colour for solid and dim squares and the brush index for the other kinds.
    const uint32_t keep = fogSquare[0] & TileMap::kHidden;
    uint32_t code;
    if (f == fog::kUnexplored) {
        code = KindCode(kKindSolid) | FillColour();
    } else if (f == fog::kUnseen) {
        const uint32_t t = QueryEdgeMask(x, y, fog::kUnexplored);
        // With the whole column to the west unexplored, t is 1 | 4 | 5 = 5, and 5 is the pattern.
        code = t ? KindCode(kKindEdge) | t << 11 | TileIndex() : KindCode(kKindDim) | FillColour();
    } else {
        const uint32_t t = QueryEdgeMask(x, y, fog::kUnexplored);
        // Matches both values, so o contains every corner of t. Single edges towards unseen
        // squares use patterns from 16 up. A double edge packs two patterns: 8208 is 32 * 256 +
        // 16, so t = 5 and o = 5 give 37 in the high byte and 21 in the low one.
        const uint32_t o = QueryEdgeMask2(x, y, fog::kUnseen, fog::kUnexplored);
        if (!t && !o)
            code = KindCode(kKindClear) | TileIndex();
        else if (!t)
            code = KindCode(kKindEdge) | (o + 16) << 11 | TileIndex();
        else
            code = KindCode(kKindDoubleEdge) | (t * 256 + o + 8208) << 11 | TileIndex();
    }
    fogSquare[0] = keep | code;
}

void OVFogOfWar::RedrawEdges(int32_t, int32_t radius, int32_t x, int32_t y, int32_t oldX, int32_t oldY) {
    if (!fogMap_ || !gameMap_)
        return;
    // A square is unset only at -1: column 0 and row 0 are squares like any other.
    const bool newSet = x >= 0 && y >= 0;
    const bool oldSet = oldX >= 0 && oldY >= 0;
    if (!newSet && !oldSet)
        return;
    // One square beyond the radius, since a changed square also alters its neighbours' edges:
    // radius 3 at column 5 covers columns 1 to 9.
    const int32_t reach = std::max(radius, 0) + 1;
    int32_t left = newSet ? x - reach : oldX - reach, right = newSet ? x + reach : oldX + reach;
    int32_t top = newSet ? y - reach : oldY - reach, bottom = newSet ? y + reach : oldY + reach;
    // One box spans both circles. After a long move it also covers the ground between, where
    // unmarked squares are skipped.
    if (newSet && oldSet) {
        left = std::min(left, oldX - reach);
        right = std::max(right, oldX + reach);
        top = std::min(top, oldY - reach);
        bottom = std::max(bottom, oldY + reach);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, std::min(fogMap_->QueryWidth(), gameMap_->QueryWidth()) - 1);
    bottom = std::min(bottom, std::min(fogMap_->QueryHeight(), gameMap_->QueryHeight()) - 1);
    for (int32_t row = top; row <= bottom; ++row)
        for (int32_t column = left; column <= right; ++column) {
            uint32_t* mark = gameMap_->QuerySquare(column, row);
            uint32_t* square = fogMap_->QuerySquare(column, row);
            if (!mark || !square || !(mark[0] & kRedrawMark))
                continue;
            RedrawSquare(column, row, square);
            // Cleared once drawn, or the next box over this square would draw it again.
            mark[0] &= ~kRedrawMark;
        }
}

void OVFogOfWar::Rebuild(const std::vector<FogSensor>& sensors) {
    if (!fogMap_)
        return;
    const int32_t w = fogMap_->QueryWidth(), h = fogMap_->QueryHeight();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t* square = fogMap_->QuerySquare(x, y);
            // Exploration is kept: unexplored squares stay at 255 and the others fall to 0 before
            // the sensors are counted again.
            if (fog::FogByteGet(square, player_) == fog::kUnexplored)
                continue;
            fog::FogByteSet(square, player_, fog::kUnseen);
            square[0] = (square[0] & TileMap::kHidden) | KindCode(kKindClear) | TileIndex();
        }
    // No game map is passed, as the full pass below redraws every square without needing marks.
    for (const FogSensor& s : sensors)
        FindShape(s.radius)->Add(fogMap_, nullptr, player_, s.x, s.y, 0);
    // Every square drawn again from its final state; no mark is left behind.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            RedrawSquare(x, y, fogMap_->QuerySquare(x, y));
            if (uint32_t* mark = gameMap_ ? gameMap_->QuerySquare(x, y) : nullptr)
                mark[0] &= ~kRedrawMark;
        }
}

void OVFogOfWar::RevealAll() {
    if (!fogMap_)
        return;
    for (int32_t y = 0; y < fogMap_->QueryHeight(); ++y)
        for (int32_t x = 0; x < fogMap_->QueryWidth(); ++x) {
            uint32_t* square = fogMap_->QuerySquare(x, y);
            // Counts as seen by one circle. With no fogged square left there are no edges, so the
            // clear tile is written directly. The real counts are lost until Rebuild.
            fog::FogByteSet(square, player_, 1);
            square[0] = (square[0] & TileMap::kHidden) | KindCode(kKindClear) | TileIndex();
        }
}

int OVFogOfWar::IsFoggedAt(int32_t x, int32_t y) const {
    const uint32_t* square = fogMap_ ? fogMap_->QuerySquare(x, y) : nullptr;
    if (!square)
        return 1;
    const uint8_t f = fog::FogByteGet(square, player_);
    return f == fog::kUnexplored || f == fog::kUnseen;
}

int OVFogOfWar::IsFoggedAtPixel(int32_t px, int32_t py) const {
    // Negative pixels are answered before the conversion, so none can be rounded into column 0 or
    // row 0.
    if (!fogMap_ || px < 0 || py < 0)
        return 1;
    return IsFoggedAt(fogMap_->PixelToColumn(px), fogMap_->PixelToRow(py));
}
