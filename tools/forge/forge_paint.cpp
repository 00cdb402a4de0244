/*
 * Draws the faces, edges, lamps and texts of controls onto the caller's Cairo context from
 * 0xRRGGBB colours. Panel, ButtonFace and Well lay a path, fill it while preserving it, and leave
 * it to Edge, which strokes and so consumes it. Text and MeasureCaption both go through
 * SelectFont, so a measured caption matches the drawn one. Nothing here saves or restores the
 * context: source, line width and font stay changed afterwards, and a path the caller left open
 * would be painted too.
 */
#include "tools/forge/forge_paint.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace forge::paint {

namespace {

// A shift of 16 picks red, 8 green and 0 blue; the top byte is ignored. For 0xCEC619, shift 16
// gives 206 / 255, about 0.81.
double Channel(uint32_t c, int shift) {
    return ((c >> shift) & 0xFF) / 255.0;
}

void Source(cairo_t* cr, uint32_t c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, Channel(c, 16), Channel(c, 8), Channel(c, 0), alpha);
}

void Stop(cairo_pattern_t* pattern, double at, uint32_t c, double alpha = 1.0) {
    cairo_pattern_add_color_stop_rgba(pattern, at, Channel(c, 16), Channel(c, 8), Channel(c, 0), alpha);
}

// Factors above 1 brighten. Each channel is clamped before it is shifted back, so it cannot spill
// into its neighbour: 0xC0 at 1.9 would be 364.8 and becomes 255, while 0x80 gives 243. Black
// stays black at any factor.
uint32_t Shade(uint32_t c, double f) {
    auto ch = [&](int shift) {
        const double v = ((c >> shift) & 0xFF) * f;
        return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Half the shorter side is the largest radius at which the corner arcs do not overlap.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, the first arc would be joined by a line to whatever point was
    // current. The later arcs rely on that joining for the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Chamfered(cairo_t* cr, double x, double y, double w, double h, double c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + c, y);
    cairo_line_to(cr, x + w - c, y);
    cairo_line_to(cr, x + w, y + c);
    cairo_line_to(cr, x + w, y + h - c);
    cairo_line_to(cr, x + w - c, y + h);
    cairo_line_to(cr, x + c, y + h);
    cairo_line_to(cr, x, y + h - c);
    cairo_line_to(cr, x, y + c);
    cairo_close_path(cr);
}

// An edge lit from above: light at the top, shadow at the bottom (or the reverse when sunk).
void Edge(cairo_t* cr, int h, uint32_t light, uint32_t shadow, bool sunk) {
    // The gradient spans the surface's height h, not the path's own bounds, and the path to stroke
    // must already be current.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    Stop(g, 0, sunk ? shadow : light);
    Stop(g, 0.5, Shade(sunk ? shadow : light, 0.6), 0.8);
    Stop(g, 1, sunk ? light : shadow);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

// The font a name asks for: the last number in it is the size in points at 96 dots per inch,
// a trailing "B" makes it bold. Without a name, the controls' usual 10-point bold.
void SelectFont(cairo_t* cr, const std::string& font) {
    int points = 10;
    bool bold = font.empty();
    size_t end = font.size();
    // Scans backwards, so digits earlier in the name do not count. "Arial12B" stops with end = 7
    // and begin = 5, giving 12 points, and the character at end is the B. The cast is needed
    // because isdigit is undefined for negative char values.
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(font[end - 1])))
        --end;
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(font[begin - 1])))
        --begin;
    if (begin < end)
        points = std::clamp(std::stoi(font.substr(begin, end - begin)), 6, 48);
    if (end < font.size() && font[end] == 'B')
        bold = true;
    // The family in the name has no effect on the face; size and weight are all that is taken from
    // it.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // Cairo wants pixels here: 12 points become 16.
    cairo_set_font_size(cr, points * 96.0 / 72.0);
}

void Text(cairo_t* cr, double left, double width, double top, double height, const std::string& text,
          const std::string& font, uint32_t colour, bool centred) {
    SelectFont(cr, font);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Flooring the offset keeps the text on whole pixels. A centred text wider than its room
    // starts left of `left`, as nothing is clipped; left-aligned text ignores width.
    const double x = centred ? left + std::floor((width - te.x_advance) / 2) : left;
    // Centres the font's ascent-to-descent box, not the ink, so captions of one font share a
    // baseline. Height 20, ascent 12 and descent 4 give 14, with the box from 2 to 18.
    const double baseline = top + std::floor((height + fe.ascent - fe.descent) / 2);
    // A dark drop shadow keeps light text legible on light faces.
    Source(cr, kEdgeShadow, 0.7);
    cairo_move_to(cr, x + 1, baseline + 1);
    cairo_show_text(cr, text.c_str());
    Source(cr, colour);
    // Showing the shadow advanced the current point, so the second pass has to move back.
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
}

} // namespace

void Panel(cairo_t* cr, int w, int h, uint32_t face, uint32_t text, const std::string& caption,
           const std::string& font) {
    // Panels with a side under 32 pixels get a smaller cut: a height of 20 gives 5.
    const double chamfer = std::min(8.0, std::min(w, h) / 4.0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    Stop(g, 0, face);
    Stop(g, 1, Shade(face, 0.45));
    // The half-pixel inset centres a one-pixel stroke on a pixel row, so it stays sharp instead of
    // blurring over two.
    Chamfered(cr, 0.5, 0.5, w - 1, h - 1, chamfer);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can go while it is still the
    // source.
    cairo_pattern_destroy(g);
    Edge(cr, h, kEdgeLight, kEdgeShadow, false);
    // The second pixel of the two-pixel frame, then the thin gold inner line.
    Chamfered(cr, 1.5, 1.5, w - 3, h - 3, chamfer - 0.5);
    Source(cr, Shade(face, 0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Chamfered(cr, 3.5, 3.5, w - 7, h - 7, std::max(1.0, chamfer - 2));
    Source(cr, kGold, 0.55);
    cairo_stroke(cr);
    if (caption.empty())
        return;
    // From a height of 34 on, the band is 26. Its fill then covers rows 5 to 29 and the gold rule
    // row 30, directly beneath.
    const double band = std::min<double>(h - 8, 26);
    cairo_pattern_t* b = cairo_pattern_create_linear(0, 4, 0, 4 + band);
    Stop(b, 0, 0x5A4614);
    Stop(b, 1, 0x2D220A);
    cairo_rectangle(cr, 5, 5, w - 10, band - 1);
    cairo_set_source(cr, b);
    cairo_fill(cr);
    cairo_pattern_destroy(b);
    cairo_move_to(cr, 5, 4 + band + 0.5);
    cairo_line_to(cr, w - 5, 4 + band + 0.5);
    Source(cr, kGold, 0.7);
    cairo_stroke(cr);
    // Starting at 14 leaves the same margin at the right, which is the 28 that PanelCaptionRoom
    // subtracts.
    Text(cr, 14, PanelCaptionRoom(w), 5, band - 1, caption, font.empty() ? kPanelCaptionFont : font, text, false);
}

// Pressing reverses the gradient as well as the edge: the top falls from 1.35 to 0.72 of the face
// (0.9 × 0.8), while the bottom rises from 0.7 to 0.99.
void ButtonFace(cairo_t* cr, int w, int h, uint32_t face, bool pressed) {
    const uint32_t base = pressed ? Shade(face, 0.9) : face;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    Stop(g, 0, Shade(base, pressed ? 0.8 : 1.35));
    Stop(g, 0.5, base);
    Stop(g, 1, Shade(base, pressed ? 1.1 : 0.7));
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Edge(cr, h, Shade(face, 1.9), kEdgeShadow, pressed);
}

void Caption(cairo_t* cr, int w, int h, int left, const std::string& text, const std::string& font, uint32_t colour,
             bool pressed) {
    if (text.empty())
        return;
    const double shift = pressed ? 1 : 0;
    Text(cr, left + shift, w - left, shift, h, text, font, colour, true);
}

void Glow(cairo_t* cr, int w, int h, uint32_t colour) {
    const double alphas[] = {0.95, 0.55, 0.3, 0.14};
    cairo_set_line_width(cr, 1);
    // Each ring lies one pixel further in and is fainter. The size condition keeps ring widths
    // positive: a face 6 pixels high gets two rings.
    for (int i = 0; i < 4 && 2 * i + 2 < std::min(w, h); ++i) {
        RoundedRect(cr, i + 0.5, i + 0.5, w - 1 - 2 * i, h - 1 - 2 * i, std::max(1, 4 - i));
        Source(cr, colour, alphas[i]);
        cairo_stroke(cr);
    }
}

namespace {

// A fifth of the height, held between 2.5 (below 12.5) and 6 (above 30).
double LampRadius(int h) {
    return std::clamp(h / 5.0, 2.5, 6.0);
}

} // namespace

// Left margin 6, the lamp's diameter, and one radius as a gap: height 20 has radius 4 and gives
// 18. Lamp returns this same value, so layout and drawing agree.
int LampWidth(int h) {
    return static_cast<int>(6 + LampRadius(h) * 3);
}

void MeasureCaption(const std::string& text, const std::string& font, int* width, int* height) {
    // The tiny surface is there just to give Cairo a context to measure in. Width is the advance
    // that Text centres by, rounded up; height comes from the font alone, so an empty text still
    // has one.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    SelectFont(cr, font);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    *width = static_cast<int>(std::ceil(te.x_advance));
    *height = static_cast<int>(std::ceil(fe.ascent + fe.descent));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

int Lamp(cairo_t* cr, int h, bool lit) {
    const double r = LampRadius(h);
    const double cx = 6 + r, cy = h / 2.0;
    if (lit) {
        cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 2.2);
        Stop(halo, 0, 0xFFF7B0);
        Stop(halo, 0.4, kGold);
        // Fading to zero alpha at the rim avoids a hard edge. The halo goes first so that the lamp
        // covers its centre.
        Stop(halo, 1, kGold, 0);
        cairo_arc(cr, cx, cy, r * 2.2, 0, 2 * M_PI);
        cairo_set_source(cr, halo);
        cairo_fill(cr);
        cairo_pattern_destroy(halo);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Source(cr, lit ? 0xFFF0A0 : 0x2A2610);
    cairo_fill_preserve(cr);
    Source(cr, lit ? kGold : 0x5A5020);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return LampWidth(h);
}

void Well(cairo_t* cr, int w, int h, uint32_t face, int lines) {
    const uint32_t dark = Shade(face, 0.3);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    Source(cr, dark);
    cairo_fill_preserve(cr);
    Edge(cr, h, Shade(face, 1.5), kEdgeShadow, true);
    // Also keeps the loop below from running with a step that does not advance.
    if (lines <= 0)
        return;
    Source(cr, Shade(dark, 1.6));
    // Each separator takes the last pixel row of its line: with lines = 16, rows 15, 31 and so on,
    // stopping short of the bottom edge.
    for (int y = lines; y < h - 2; y += lines) {
        cairo_move_to(cr, 3, y - 0.5);
        cairo_line_to(cr, w - 3, y - 0.5);
    }
    cairo_stroke(cr);
}

void FocusFrame(cairo_t* cr, int w, int h) {
    cairo_set_line_width(cr, 1);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    Source(cr, kCyan);
    cairo_stroke(cr);
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 2);
    Source(cr, kCyan, 0.35);
    cairo_stroke(cr);
}

void Fill(cairo_t* cr, int w, int h, uint32_t face) {
    const bool horizontal = w >= h;
    // Wide fills brighten to the right, tall ones upwards, because their gradient starts at the
    // bottom.
    cairo_pattern_t* g = horizontal ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, h, 0, 0);
    Stop(g, 0, face);
    Stop(g, 1, Shade(face, 1.8));
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Thumb(cairo_t* cr, int w, int h, uint32_t face) {
    ButtonFace(cr, w, h, face, false);
    const bool across = w < h; // grips run across the thumb's length
    cairo_set_line_width(cr, 1);
    for (int i = -1; i <= 1; ++i) {
        if (across) {
            // Grips sit three pixels apart around the middle: height 20 gives 7.5, 10.5 and 13.5.
            const double y = std::floor(h / 2.0) + 3 * i + 0.5;
            cairo_move_to(cr, 3, y);
            cairo_line_to(cr, w - 3, y);
        } else {
            const double x = std::floor(w / 2.0) + 3 * i + 0.5;
            cairo_move_to(cr, x, 3);
            cairo_line_to(cr, x, h - 3);
        }
    }
    Source(cr, Shade(face, 0.45));
    cairo_stroke(cr);
}

void Arrow(cairo_t* cr, int w, int h, int direction, uint32_t colour) {
    // s sets the glyph's depth and s / 1.2 half its base. A 20 × 12 box gives s = 4, so an upward
    // arrow is 4 high and about 6.7 wide. Any direction other than 0, 1 or 2 points right.
    const double s = std::max(2.0, std::min(w, h) / 2.0 - 2);
    const double cx = w / 2.0, cy = h / 2.0;
    const double d = s / 2;
    switch (direction) {
    case 0:
        cairo_move_to(cr, cx - s / 1.2, cy + d);
        cairo_line_to(cr, cx + s / 1.2, cy + d);
        cairo_line_to(cr, cx, cy - d);
        break;
    case 1:
        cairo_move_to(cr, cx - s / 1.2, cy - d);
        cairo_line_to(cr, cx + s / 1.2, cy - d);
        cairo_line_to(cr, cx, cy + d);
        break;
    case 2:
        cairo_move_to(cr, cx + d, cy - s / 1.2);
        cairo_line_to(cr, cx + d, cy + s / 1.2);
        cairo_line_to(cr, cx - d, cy);
        break;
    default:
        cairo_move_to(cr, cx - d, cy - s / 1.2);
        cairo_line_to(cr, cx - d, cy + s / 1.2);
        cairo_line_to(cr, cx + d, cy);
        break;
    }
    cairo_close_path(cr);
    Source(cr, colour);
    cairo_fill(cr);
}

} // namespace forge::paint
