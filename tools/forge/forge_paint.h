#pragma once
// The look of the forged controls, drawn with Cairo: dark navy surfaces, thin luminous edges,
// gold accents and cyan for focus. Each painter fills a w × h surface whose origin is the top-left
// of the sprite; anything left transparent shows what lies beneath.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace forge::paint {

// Named colours of the game's palette (0xRRGGBB).
inline constexpr uint32_t kGold = 0xCEC619, kCyan = 0x338AA5, kLightBlue = 0x0491BF, kEdgeLight = 0x466E96,
                          kEdgeShadow = 0x020408;

// A framed panel with chamfered corners; a caption becomes the title in a band along its top, in
// kPanelCaptionFont unless the panel names its own, with PanelCaptionRoom(w) for its words.
inline constexpr const char* kPanelCaptionFont = "Arial12B";
inline int PanelCaptionRoom(int w) { return w - 28; }
void Panel(cairo_t* cr, int w, int h, uint32_t face, uint32_t text, const std::string& caption,
           const std::string& font);
// A rounded button face: raised (light edge on top), or pressed (sunk, 10% darker).
void ButtonFace(cairo_t* cr, int w, int h, uint32_t face, bool pressed);
// Text centred in the space right of `left`, one pixel down and right when pressed.
void Caption(cairo_t* cr, int w, int h, int left, const std::string& text, const std::string& font, uint32_t colour,
             bool pressed);
// A soft glow along the inside of a button's edge; the middle stays clear.
void Glow(cairo_t* cr, int w, int h, uint32_t colour);
// A toggle's lamp at the left end of a face of height h: gold when lit. Returns the caption's left.
int Lamp(cairo_t* cr, int h, bool lit);
// The lamp's share of a face of height h: where a toggle's caption starts.
int LampWidth(int h);
// The width and height of a caption as the painters above draw it in the font.
void MeasureCaption(const std::string& text, const std::string& font, int* width, int* height);
// A sunk dark well (entries, lists, tracks); lines > 0 adds faint row separators that far apart.
void Well(cairo_t* cr, int w, int h, uint32_t face, int lines = 0);
// The focus frame of an entry or other focusable control: a thin cyan edge.
void FocusFrame(cairo_t* cr, int w, int h);
// A slider's or gauge's fill: a gradient that brightens towards its end.
void Fill(cairo_t* cr, int w, int h, uint32_t face);
// A raised thumb with three grip lines across its length.
void Thumb(cairo_t* cr, int w, int h, uint32_t face);
// An arrow glyph centred in w × h pointing up (0), down (1), left (2) or right (3).
void Arrow(cairo_t* cr, int w, int h, int direction, uint32_t colour);

} // namespace forge::paint
