#pragma once
// The pictures of the default tile sets, drawn by code: the "Space" palette, the seamless
// starfield of "Space01", the sparse bright stars of "StarLayer01" and the 48 fog-edge frames of
// "FOWEdges". Pictures are 8-bit palette indexes (tile sets) or 0xBBGGRR colours with an alpha
// mask (fog frames), top row first.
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

struct FogFrame {
    std::vector<uint32_t> colors; // kTile × kTile
    std::vector<uint8_t> alpha;   // 0 clear .. 255 solid
};
// Frame f of three runs of 16 corner masks (1 top-left, 2 top-right, 4 bottom-left, 8
// bottom-right): unexplored on unseen, unseen on seen, unexplored on seen.
FogFrame DrawFogEdge(int frame);

} // namespace tile_art
