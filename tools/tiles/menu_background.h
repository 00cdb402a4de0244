#pragma once
// The opening menu's background: a deep navy gradient from top to bottom, a soft violet-blue
// nebula and a field of stars, as 8-bit indexes over its own palette.
#include <cstdint>
#include <vector>

namespace tile_art {

inline constexpr int kMenuWidth = 1024, kMenuHeight = 768;

// 256 colours as 0xBBGGRR.
std::vector<uint32_t> MenuPalette();
// kMenuWidth × kMenuHeight indexes, top row first.
std::vector<uint8_t> DrawMenuBackground();

} // namespace tile_art
