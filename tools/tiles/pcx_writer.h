#pragma once
// Writes 8-bit PCX pictures: one plane, run-coded rows, the 256-colour palette at the end.
#include <cstdint>
#include <string>
#include <vector>

namespace tile_art {

// `pixels` are width × height palette indexes, top row first; `palette` holds 256 0xBBGGRR colours.
std::vector<uint8_t> EncodePcx(int width, int height, const std::vector<uint8_t>& pixels,
                               const std::vector<uint32_t>& palette);
bool WritePcxFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

} // namespace tile_art
