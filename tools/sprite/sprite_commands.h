#pragma once
// The commands of the sprite tool: pack pictures (binary PPM files with a colour key, or pictures
// drawn by code) into a sprite book of a resource library, with hot spots and tags; dump a book's
// sprites back to PPM files. Paths are ordinary file-system paths.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace sprite_tool {

struct PackInput {
    std::string tag;    // item tag name, or empty
    std::string source; // a .ppm file, or "draw:NAME"
    bool hotSpotGiven = false;
    int hotX = 0, hotY = 0;
};

struct PackOptions {
    std::string library;
    std::string book;
    int format = 8;         // sprite type: 8 or 9 (16-bit), 10 (palette indices, 3-3-2 palette)
    int64_t key = 0xFF00FF; // 0xBBGGRR of transparent PPM pixels, -1 for none
};

// "[tag=]source[@x,y]"; false on a malformed hot spot.
bool ParsePackInput(const std::string& text, PackInput* input);

// Each returns 0 on success, else prints the reason to `errors` and returns 1. The book is added
// to the library (created when missing), replacing a book of the same name.
int PackBook(const PackOptions& options, const std::vector<PackInput>& inputs, std::ostream& errors);
// Writes FOLDER/BOOK_SLOT.ppm for each sprite (transparent pixels magenta) and lists them.
int DumpBook(const std::string& library, const std::string& book, const std::string& folder, std::ostream& out,
             std::ostream& errors);

int Main(int argc, char** argv);

} // namespace sprite_tool
