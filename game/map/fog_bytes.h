#pragma once
// The per-player fog bytes of a fog-layer square: cells 1 and 2 after the square code, player p in
// byte p mod 4 of cell 1 + p / 4. 255 never explored, 0 explored but not seen now, 1-254 the
// number of sensor circles that cover the square.
#include <cstdint>

namespace fog {

constexpr uint8_t kUnexplored = 255;
constexpr uint8_t kUnseen = 0;
constexpr uint8_t kMaxCount = 254;
constexpr int32_t kPlayers = 8;

inline uint8_t FogByteGet(const uint32_t* square, int32_t player) {
    if (!square || player < 0 || player >= kPlayers)
        return kUnexplored;
    return uint8_t(square[1 + player / 4] >> (8 * (player % 4)));
}

inline void FogByteSet(uint32_t* square, int32_t player, uint8_t value) {
    if (!square || player < 0 || player >= kPlayers)
        return;
    const uint32_t shift = 8 * uint32_t(player % 4);
    uint32_t& cell = square[1 + player / 4];
    cell = (cell & ~(0xFFu << shift)) | (uint32_t(value) << shift);
}

} // namespace fog
