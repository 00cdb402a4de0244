#pragma once
// Map geometry of the galaxy and the four-character kinds of map objects (first letter in the low
// byte).
#include <cstdint>

namespace map_kind {

constexpr uint32_t Make(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

constexpr uint32_t kShip = Make('S', 'H', 'I', 'P');
constexpr uint32_t kStar = Make('S', 'T', 'A', 'R');
constexpr uint32_t kAnomaly = Make('A', 'N', 'L', 'Y');
constexpr uint32_t kResource = Make('R', 'S', 'R', 'C');
constexpr uint32_t kCursor = Make('C', 'R', 'S', 'R');
constexpr uint32_t kExplosion = Make('X', 'P', 'L', 'D');

} // namespace map_kind

namespace map_geometry {

constexpr int32_t kSquarePixels = 64;
constexpr int32_t kSectorSquares = 12;
constexpr float kSectorPixels = 768.0f;

} // namespace map_geometry
