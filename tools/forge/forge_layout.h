#pragma once
// The data forge: reads a text description of one screen layout and draws the layout sprite book
// that a field table places its controls from. Each control gets the state sprites its kind needs
// ("<name>_BG", "<name>_BGUp", ...), each with its hot spot set so that a control sized by it lands
// on the described rectangle when its hot spot goes to the centre of the parent.
//
// Description, one item a line ('#' starts a comment):
//   layout <BookName> <width> <height>
//   <kind> <name> <x> <y> <width> <height> [face=#RRGGBB] [text=#RRGGBB] [glow=#RRGGBB]
//          [caption="..."] [font=Name] [hlfont=Name] [cursor=yes|no] [tip="..."]
//          [line=<row height>] [bar=<scroll bar width>] [in=<Control>] [string=<Book>/<Key>[,<Book>/<Key>]...]
// kinds: panel button toggle entry list slider scrollbar label gauge text.
//
// What each kind gets:
//   panel      BG; a caption becomes the title in a band along its top.
//   button     BGUp and BGDown; with glow= also the hover glow HLUp in that colour. With the glow
//              the button draws the caption its row gives over the faces, in the Font tag's font;
//              without it the faces carry no foreground sprite and the screen decides how the
//              caption shows (as a label, say). A caption in the description is drawn into the
//              faces instead, for buttons whose row has no text.
//   toggle     the button's faces with a lamp, lit on BGDown (the toggle's on state); the caption
//              is drawn into the faces beside the lamp; glow= as for buttons.
//   entry      SizePos, BG and a focus frame named by the Cursor tag (cursor=no leaves it out).
//   list       SizePos, BG, LBLineSize, and its scroll bar of width `bar` at its right edge:
//              SBSizePos with the scroll-bar sprites below.
//   slider     BG (track), FG (fill) and Tab (thumb); gauge: BG and FG.
//   scrollbar  SizePos with the scroll-bar sprites: SBBG (track), Tab (thumb) and the arrows
//              TopBGUp, TopBGDown, TopFGUp, TopHLUp and the same four of Bot.
//   label      SizePos; with face= also a BG strip under its text (else the label fills itself).
//   text       a formatted-text window: SizePos and BG, and unless bar=0 its scroll bar of width
//              `bar` at its right edge: SBSizePos with the scroll-bar sprites as for lists.
// in= places the control inside a control above it (its x and y count from that control's corner
// and its hot spots go to that control's centre), for books whose windows nest, such as the rows of
// a game list inside its "Entry" rectangle.
// font= writes the Font tag, hlfont= the HLFont tag (lists), cursor=yes a focus frame for kinds
// other than entries; tip= is the control's tool tip, written by WriteTips into the book
// "<BookName>Tips" under the control's name. string= names the string-table texts the screen shows
// in a label or a button as they stand (each of them, for a control whose words change with what it
// does), with font= the font they are shown in, so that the data build can measure them against the
// box (fixed_text_check.h).
#include <cstdint>
#include <string>
#include <vector>

namespace forge {

struct Control {
    std::string kind, name, caption, font, hlFont, tip, in;
    struct StringName {
        std::string book, key;
    };
    std::vector<StringName> strings; // string=
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t face = 0x30507A, text = 0xF0F0F0, glow = 0xCEC619;
    bool faceGiven = false, textGiven = false, glowGiven = false;
    int cursor = -1; // -1: the kind's default (entries only)
    int line = 14, bar = 15;
    int parentWidth = 0, parentHeight = 0; // of the control named by in=; 0: the layout's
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

// The tool-tip books of the layouts in string-table text: per layout with any tip, the book
// "<BookName>Tips" with one key per control that has a tip, named after the control.
std::string WriteTips(const std::vector<Layout>& layouts);

} // namespace forge
