#pragma once
// A picture as the sprite tool handles it: colours 0xBBGGRR with a mask byte per pixel (0
// transparent, 255 opaque) and a hot spot. It comes from a binary PPM file with a colour key or
// is drawn by code (drawn_pictures.h), and goes back out as a PPM file.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace sprite_tool {

struct Picture {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> colors; // 0xBBGGRR, width * height, top row first
    std::vector<uint8_t> mask;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), colors(size_t(w) * h, 0), mask(size_t(w) * h, 0) {}
    size_t Index(int x, int y) const { return size_t(y) * width + x; }
};

// Reads a binary PPM (P6, maxval 255); pixels of colour `key` (0xBBGGRR, or -1 for none) become
// transparent. False with a reason for a file that is not one.
bool ReadPpm(const std::string& path, int64_t key, Picture* picture, std::string* reason);
// Writes the picture as a binary PPM, transparent pixels in `key`.
bool WritePpm(const std::string& path, const Picture& picture, uint32_t key);

} // namespace sprite_tool
