#pragma once
// The pictures of the default tile sets, drawn by code: the "Space" palette, the seamless
// starfield of "Space01", the sparse bright stars of "StarLayer01" and the 48 fog-edge frames of
// "FOWEdges". Pictures are 8-bit palette indexes (tile sets) or 0xBBGGRR colours with an alpha
// mask (the star layer's and the fog's frames), top row first.
#include <cstdint>
#include <vector>

namespace tile_art {

inline constexpr int kTile = 64;   // one galaxy square
inline constexpr int kPattern = 4; // tiles per side of a tile set's pattern
inline constexpr int kSide = kTile * kPattern;

// 256 colours as 0xBBGGRR.
std::vector<uint32_t> SpacePalette();
// kSide × kSide indexes that tile seamlessly.
std::vector<uint8_t> DrawSpace01();
std::vector<uint8_t> DrawStarLayer01();

// A square of colours that lets what lies beneath show through.
struct AlphaFrame {
    std::vector<uint32_t> colors; // kTile × kTile
    std::vector<uint8_t> alpha;   // 0 clear .. 255 solid
};
using FogFrame = AlphaFrame;

// Tile t (pattern row t / 4, column t % 4) of "StarLayer01" as the game draws it: the stars and
// their halos, clear everywhere else so the starfield beneath shows.
AlphaFrame DrawStarLayerTile(int tile);
// Frame f of three runs of 16 corner masks (1 top-left, 2 top-right, 4 bottom-left, 8
// bottom-right): unexplored on unseen, unseen on seen, unexplored on seen.
FogFrame DrawFogEdge(int frame);

} // namespace tile_art
