#pragma once
// The small picture of the message that a trade route has opened: two stars on a navy field joined
// by a dashed gold lane with a freighter half-way, as 8-bit indexes over its own palette.
#include <cstdint>
#include <vector>

namespace tile_art {

inline constexpr int kTradePictureWidth = 200, kTradePictureHeight = 150;
// Palette ranges: the navy field, the gold lane and freighter, the stars' glow.
inline constexpr int kTradeNavy = 0, kTradeGold = 64, kTradeGlow = 128, kTradeRamp = 64;
// The two stars' centres.
inline constexpr int kTradeStarA[2] = {44, 104}, kTradeStarB[2] = {156, 46};

// 256 colours as 0xBBGGRR.
std::vector<uint32_t> TradePicturePalette();
// kTradePictureWidth × kTradePictureHeight indexes, top row first.
std::vector<uint8_t> DrawTradePicture();

} // namespace tile_art
