#pragma once
// The commands of the font tool. `build` renders every font of a list with the font generator
// and cuts each into a sprite book of one library; `show` draws a line of text with a font of such
// a library into a binary PPM picture. Paths are ordinary file-system paths.
//
// A list line: NAME POINTS WEIGHT RRGGBB SHADOW FACE..., e.g.
//   VerdanaLtBlue11 11 400 0491BF - DejaVu Sans
// RRGGBB is the text colour, SHADOW "shadow" or "-"; '#' starts a comment line.
#include <iosfwd>
#include <string>
#include <vector>

class GlyphRasterizer;

namespace fontgen {

struct FontSpec {
    std::string name;
    unsigned points = 0;
    unsigned weight = 400;
    unsigned red = 0, green = 0, blue = 0;
    bool shadow = false;
    std::string face;
};

// False (with the reason in `error`) for a malformed line; comments and blank lines give true
// with an empty name.
bool ParseFontSpec(const std::string& line, FontSpec* spec, std::string* error);

// Each returns 0 on success, else prints the reason to `errors` and returns 1.
// The strips go to WORK/Font Gfx/... (removed once cut unless keepStrips); the library (replaced)
// holds one book per font.
int BuildFonts(GlyphRasterizer* rasterizer, const std::string& work, const std::string& library,
               const std::vector<FontSpec>& fonts, std::ostream& errors, bool keepStrips = false);
// Draws `text` with font `name` of `library` on a black 16-bit canvas just large enough.
int ShowText(const std::string& library, const std::string& name, const std::string& text, const std::string& ppm,
             std::ostream& errors);

int Main(int argc, char** argv);

} // namespace fontgen
