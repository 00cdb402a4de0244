// The font tool's commands over the font generator, the cutter and the font registry.
#include "tools/fontgen/fontgen_commands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/render/font.h"
#include "engine/render/ft_data_manager.h"
#include "engine/render/gdi_font_helper.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/files.h"
#include "tools/fontgen/font_cutter.h"
#include "tools/fontgen/freetype_rasterizer.h"

namespace fontgen {

namespace fs = std::filesystem;

namespace {

// Runs with the game files rooted at a folder, and restores the root after.
class Rooted {
public:
    // previous_ keeps a copy of the root before it is replaced. Guards nest: in BuildFonts `out`
    // goes first and gives back WORK, then `rooted` gives back the caller's root, on early returns
    // too.
    explicit Rooted(const fs::path& folder) : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(folder);
    }
    ~Rooted() { platform::GameFiles().SetRoot(previous_); }

private:
    fs::path previous_;
};

bool WritePpm(const std::string& path, const Canvas& canvas) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << canvas.QueryWidth() << " " << canvas.QueryHeight() << "\n255\n";
    for (int y = 0; y < canvas.QueryHeight(); ++y) {
        const uint8_t* row = canvas.QueryRowAddress(y);
        for (int x = 0; x < canvas.QueryWidth(); ++x) {
            const uint16_t pixel = static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
            // 5-6-5 widened by repeating the top bits, so white stays white.
            const int r = (pixel >> 11) & 31, g = (pixel >> 5) & 63, b = pixel & 31;
            // A red of 25 gives 25 << 3 | 25 >> 2 = 200 | 6 = 206, and 31 gives 255.
            out.put(static_cast<char>(r << 3 | r >> 2));
            out.put(static_cast<char>(g << 2 | g >> 4));
            out.put(static_cast<char>(b << 3 | b >> 2));
        }
    }
    return static_cast<bool>(out);
}

} // namespace

// Takes the first five fields by whitespace, then the rest of the line as the face, which may hold
// blanks. A false return can leave spec partly filled.
bool ParseFontSpec(const std::string& line, FontSpec* spec, std::string* error) {
    *spec = {};
    std::istringstream in(line);
    std::string colour, shadow;
    // A blank line fails this first read. A first word starting with # makes a comment, even with
    // no space after the sign.
    if (!(in >> spec->name) || spec->name[0] == '#') {
        spec->name.clear();
        return true;
    }
    if (!(in >> spec->points >> spec->weight >> colour >> shadow)) {
        *error = "expected NAME POINTS WEIGHT RRGGBB SHADOW FACE: " + line;
        return false;
    }
    // With nothing after SHADOW the face stays empty and is refused by the last check.
    std::getline(in >> std::ws, spec->face);
    unsigned value = 0;
    char rest = 0;
    // The %c catches what the hex digits leave: FFFFFG fills value from five digits and rest with
    // G, so sscanf returns 2 and the colour is refused. The size test is what stops shorter and
    // longer words.
    if (colour.size() != 6 || std::sscanf(colour.c_str(), "%6x%c", &value, &rest) != 1) {
        *error = "bad colour " + colour;
        return false;
    }
    spec->red = value >> 16;
    spec->green = (value >> 8) & 0xFF;
    spec->blue = value & 0xFF;
    if (shadow != "shadow" && shadow != "-") {
        *error = "SHADOW must be shadow or -: " + shadow;
        return false;
    }
    spec->shadow = shadow == "shadow";
    if (spec->face.empty() || spec->points == 0 || spec->points > 24 || spec->name.size() >= 20) {
        *error = "bad font " + line;
        return false;
    }
    return true;
}

// Works in two passes: first each font is drawn to strips under WORK and cut into a block in
// memory, then the blocks are written to the library. A font that fails in the first pass stops
// the build before any book is written, though the old library is already gone.
int BuildFonts(GlyphRasterizer* rasterizer, const std::string& work, const std::string& library,
               const std::vector<FontSpec>& fonts, std::ostream& errors, bool keepStrips) {
    std::error_code code;
    fs::create_directories(work, code);
    // Made absolute because its folder becomes the root for the second pass, where AddLibrary gets
    // only the file name.
    const fs::path target = fs::absolute(library);
    // Removed so that books of an earlier build do not stay beside the new ones.
    fs::remove(target, code);
    fs::create_directories(target.parent_path(), code);
    const Rooted rooted(fs::absolute(work));
    GDIFontHelper helper(rasterizer);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> books;
    for (const FontSpec& font : fonts) {
        if (!helper.SetFont(font.face.c_str(), font.points, font.weight)) {
            errors << "fontgen: no face " << font.face << " for " << font.name << "\n";
            return 1;
        }
        helper.SetColour(static_cast<uint8_t>(font.red), static_cast<uint8_t>(font.green),
                         static_cast<uint8_t>(font.blue), font.name.c_str());
        helper.Generate();
        std::vector<uint8_t> block;
        // Reads back the strips of the Generate call above, so the root must still be WORK. On
        // failure they stay on disk, as the return comes before the removal.
        if (!CutFontBook(helper, font.shadow, &block)) {
            errors << "fontgen: cannot cut the strips of " << font.name << "\n";
            return 1;
        }
        books.emplace_back(font.name, std::move(block));
        if (!keepStrips) {
            platform::GameFiles().Remove(helper.ColourFile());
            platform::GameFiles().Remove(helper.AlphaFile());
        }
    }
    const Rooted out(target.parent_path());
    Library writer;
    for (const auto& [name, block] : books) {
        uint32_t stored = 0;
        if (writer.AddLibrary(target.filename().string().c_str(), name.c_str(), SpriteManager::kBlockType, block.data(),
                              static_cast<uint32_t>(block.size()), &stored,
                              Library::kCreate | Library::kCompress) != ERRORSTATUS_OK) {
            errors << "fontgen: cannot write " << name << " into " << library << "\n";
            return 1;
        }
    }
    return 0;
}

int ShowText(const std::string& library, const std::string& name, const std::string& text, const std::string& ppm,
             std::ostream& errors) {
    const fs::path path = fs::absolute(library);
    const Rooted rooted(path.parent_path());
    Library files;
    if (files.RegisterBlocks(path.filename().string().c_str(), SpriteManager::kBlockType) != ERRORSTATUS_OK) {
        errors << "fontgen: cannot read " << library << "\n";
        return 1;
    }
    // The sprite manager is given the registered blocks and the font manager is given the sprite
    // manager, so the three are set up in this order before fonts are loaded.
    SpriteManager sprites(&files, nullptr);
    FTDataManager fonts;
    fonts.SetSpriteManager(&sprites);
    FTDataManagerLoadFonts(&fonts, path.filename().string().c_str());
    const FTFont* entry = fonts.FindFontEntry(name.c_str(), FTFont::kNameSize);
    if (!entry) {
        errors << "fontgen: no font " << name << " in " << library << "\n";
        return 1;
    }
    Font font(&sprites);
    entry->Activate(&font, 1);
    // Leaves two pixels of border on each side, matching the (2, 2) start of the text: a 16-row
    // cell gives a 20-row picture.
    const int width = font.QueryStringWidth(text.c_str(), static_cast<uint32_t>(text.size())) + 4;
    const int height = entry->def.height + 4;
    Canvas canvas(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1,
                  Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.FillValue(0);
    font.AssociateCanvas(&canvas);
    font.PutString(2, 2, text.c_str(), 50);
    if (!WritePpm(ppm, canvas)) {
        errors << "fontgen: cannot write " << ppm << "\n";
        return 1;
    }
    return 0;
}

int Main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "build") {
        std::ifstream in(args[3]);
        if (!in) {
            std::cerr << "fontgen: cannot read " << args[3] << "\n";
            return 1;
        }
        std::vector<FontSpec> fonts;
        std::string line, error;
        // number counts comments and blank lines too, so a message names the line's true place in
        // the list. A bad line ends the run before the old library is removed.
        for (int number = 1; std::getline(in, line); ++number) {
            FontSpec spec;
            if (!ParseFontSpec(line, &spec, &error)) {
                std::cerr << args[3] << ":" << number << ": " << error << "\n";
                return 1;
            }
            if (!spec.name.empty())
                fonts.push_back(spec);
        }
        // The generator's log lines go beside its strips, not into the current folder.
        std::error_code code;
        // The folder is made before the log is pointed into it; BuildFonts asking for it again
        // does no harm.
        fs::create_directories(args[1], code);
        SetDebugLogPath((fs::path(args[1]) / "fontgen.log").string().c_str());
        FreeTypeRasterizer rasterizer;
        return BuildFonts(&rasterizer, args[1], args[2], fonts, std::cerr);
    }
    if (args.size() == 5 && args[0] == "show")
        return ShowText(args[1], args[2], args[3], args[4], std::cerr);
    // A wrong command or argument count gives 2, apart from the 1 of a command that failed.
    std::cerr << "usage: fontgen build WORK LIBRARY.fnt LIST\n"
                 "       fontgen show LIBRARY.fnt FONT TEXT OUT.ppm\n";
    return 2;
}

} // namespace fontgen
