/*
 * Turns each pixel into 0x00BBGGRR and writes it as three bytes, row by row from the top; an
 * invalid canvas or a file that cannot be opened gives false.
 */
#include "engine/graphics/canvas_screenshot.h"

#include <cstdio>
#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"

bool SaveCanvasPPM(const Canvas& canvas, const std::string& path) {
    const int width = canvas.QueryWidth(), height = canvas.QueryHeight();
    if (!canvas.IsValid() || !canvas.QueryRowTable())
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::vector<uint8_t> row(size_t(width) * 3);
    Palette* palette = canvas.QueryPalette();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = canvas.QueryPixel(x, y);
            // Without a palette, value 0x12 times 0x010101 gives 0x121212, the same level in each
            // channel.
            if (canvas.QueryDepth() == 8)
                rgb = palette ? palette->QueryEntryRGB(rgb, palette->QueryCurrentTable()) : rgb * 0x010101u;
            else if (canvas.QueryDepth() == 32)
                rgb = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; // 0x00RRGGBB
            // The low byte is red, so 0x563412 is written as 12 34 56.
            row[x * 3] = uint8_t(rgb);
            row[x * 3 + 1] = uint8_t(rgb >> 8);
            row[x * 3 + 2] = uint8_t(rgb >> 16);
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    // Closing writes out what is still buffered, so a failure there gives false too.
    return std::fclose(file) == 0;
}
