#pragma once
// Fonts and colours for the text tests: tiny glyph books (every printable glyph a solid block
// drawn in the canvas colour) registered in a font manager, and a picture of the canvas as
// characters, one per pixel, so layouts can be compared with goldens.
#include <map>
#include <string>
#include <vector>

#include "engine/render/font_test_books.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/control_test_fixture.h"

namespace control_test {

class TextTest : public ControlTest {
protected:
    // Colours: "WHITE" '#', "OV_GOLD" 'g', "RED" 'r', "BLUE" 'b'.
    TextTest() {
        fonts_.SetSpriteManager(&sprites_);
        AddFont("Tiny10", 2, 3, 4);  // glyphs 2 wide, 3 high; line height 4
        AddFont("Tiny10B", 3, 3, 4); // bold: 3 wide
        AddFont("Tiny12", 2, 5, 6);  // a taller size
        fonts_.AddColor(0xFFFFFF, "WHITE", 1);
        fonts_.AddColor(0x19C6CE, "OV_GOLD", 1);
        fonts_.AddColor(0x0000FF, "RED", 1);
        fonts_.AddColor(0xFF0000, "BLUE", 1);
        MWinSetDataManager(&fonts_);
    }
    ~TextTest() override { MWinSetDataManager(nullptr); }

    // Glyph c of 0x21-0x7E is width x height ('W' twice as wide) with its hot spot at the top
    // left; glyph 127, which carries the metrics, is 2 x metricsHeight with hot spot (1, 3):
    // letter spacing 1, baseline 3, a blank 2 wide.
    void AddFont(const char* name, uint16_t width, uint16_t height, uint16_t metricsHeight) {
        std::map<uint16_t, font_test::Glyph> glyphs;
        for (uint16_t c = 0x21; c < 0x7F; ++c)
            glyphs[c] = {static_cast<uint16_t>(c == 'W' ? 2 * width : width), height, 0, 0, 0xFFFF};
        glyphs[127] = {2, metricsHeight, 1, 3, 0xFFFF};
        const auto block = font_test::GlyphBlock(glyphs, false);
        uint16_t book = 0;
        ASSERT_EQ(sprites_.LoadBook(name, block.data(), static_cast<uint32_t>(block.size()), &book), 0);
        Font scratch(&sprites_);
        fonts_.AddFont(&scratch, name, book, 2, metricsHeight, 1, 3, Font::kProportional | Font::kColored);
    }
    const _FontDef* Def(const char* name) {
        static _FontDef def;
        fonts_.FindFont(name, &def);
        return &def;
    }
    // The rectangle of the canvas as text: '.' for black, the colour letters above, '?' else.
    std::vector<std::string> Picture(int x, int y, int width, int height) {
        std::map<uint16_t, char> letters = {{0, '.'}};
        const std::pair<const char*, char> named[] = {{"WHITE", '#'}, {"OV_GOLD", 'g'}, {"RED", 'r'}, {"BLUE", 'b'}};
        for (const auto& [name, letter] : named) {
            fonts_.FindColor(name, 40)->Select(&canvas_);
            letters[canvas_.QueryPixelColor()] = letter;
        }
        std::vector<std::string> rows;
        for (int r = 0; r < height; ++r) {
            std::string row;
            for (int c = 0; c < width; ++c) {
                const auto found = letters.find(Pixel(x + c, y + r));
                row += found == letters.end() ? '?' : found->second;
            }
            rows.push_back(row);
        }
        return rows;
    }

    FTDataManager fonts_;
};

} // namespace control_test
