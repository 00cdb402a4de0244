#pragma once
// The data forge: reads a text description of one screen layout and draws the layout sprite book
// that a field table places its controls from. Each control gets the state sprites its kind needs
// ("<name>_BG", "<name>_BGUp", ...), each with its hot spot set so that a control sized by it lands
// on the described rectangle when its hot spot goes to the centre of the parent.
//
// Description, one item a line ('#' starts a comment):
//   layout <BookName> <width> <height>
//   <kind> <name> <x> <y> <width> <height> [face=#RRGGBB] [text=#RRGGBB] [caption="..."] [font=Name]
//          [line=<row height>] [bar=<scroll bar width>]
// kinds: panel button toggle entry list slider scrollbar label gauge.
#include <cstdint>
#include <string>
#include <vector>

namespace forge {

struct Control {
    std::string kind, name, caption, font;
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t face = 0x30507A, text = 0xF0F0F0;
    int line = 14, bar = 15;
    int lineNumber = 0;
};

struct Layout {
    std::string book;
    int width = 0, height = 0;
    std::vector<Control> controls;
};

// Parses a description; every fault goes to errors as "<file>:<line>: <reason>". fonts lists the
// font names a control may name. True without faults.
bool ParseLayout(const std::string& text, const std::string& file, const std::vector<std::string>& fonts,
                 Layout* layout, std::vector<std::string>* errors);

// One drawn state sprite: ARGB pixels (premultiplied as Cairo keeps them), its tag and hot spot.
struct StateSprite {
    std::string tag;
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<uint32_t> argb; // empty: a name tag without a picture
};

// The state sprites of every control of the layout, in order.
std::vector<StateSprite> DrawLayout(const Layout& layout);

// Gives back what the drawing library keeps for its text (once, after the last DrawLayout).
void ReleaseDrawing();

// The layout's sprite book as an SPR1 block with its tag block.
std::vector<uint8_t> BuildLayoutBook(const std::vector<StateSprite>& sprites);

} // namespace forge
