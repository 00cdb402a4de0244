#include "tools/forge/forge_layout.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "engine/core/book_tag.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"

namespace forge {

namespace {

const std::set<std::string> kKinds = {"panel",  "button",    "toggle", "entry", "list",
                                      "slider", "scrollbar", "label",  "gauge"};

// Splits a line into words; a double-quoted part stays one word (without its quotes).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
            continue;
        }
        if (!quoted && c == '#' && !any)
            break; // a comment starts a word; colours carry '#' inside theirs
        if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
            continue;
        }
        word += c;
        any = true;
    }
    if (any)
        words.push_back(word);
    return words;
}

bool Number(const std::string& s, int* value) {
    if (s.empty())
        return false;
    size_t used = 0;
    try {
        *value = std::stoi(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size();
}

bool Colour(const std::string& s, uint32_t* value) {
    if (s.size() != 7 || s[0] != '#')
        return false;
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    *value = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    return true;
}

} // namespace

bool ParseLayout(const std::string& text, const std::string& file, const std::vector<std::string>& fonts,
                 Layout* layout, std::vector<std::string>* errors) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool haveLayout = false;
    std::set<std::string> names;
    const size_t before = errors->size();
    auto fail = [&](const std::string& reason) {
        errors->push_back(file + ":" + std::to_string(number) + ": " + reason);
    };
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        if (words[0] == "layout") {
            if (haveLayout) {
                fail("a second layout line");
                continue;
            }
            if (words.size() != 4 || !Number(words[2], &layout->width) || !Number(words[3], &layout->height) ||
                layout->width <= 0 || layout->height <= 0) {
                fail("expected: layout <BookName> <width> <height>");
                continue;
            }
            layout->book = words[1];
            haveLayout = true;
            continue;
        }
        if (!haveLayout) {
            fail("a control before the layout line");
            continue;
        }
        if (!kKinds.count(words[0])) {
            fail("unknown kind '" + words[0] + "'");
            continue;
        }
        Control c;
        c.kind = words[0];
        c.lineNumber = number;
        if (words.size() < 6 || !Number(words[2], &c.x) || !Number(words[3], &c.y) || !Number(words[4], &c.width) ||
            !Number(words[5], &c.height)) {
            fail("expected: <kind> <name> <x> <y> <width> <height> [options]");
            continue;
        }
        c.name = words[1];
        bool good = true;
        for (size_t i = 6; i < words.size(); ++i) {
            const size_t eq = words[i].find('=');
            const std::string key = words[i].substr(0, eq),
                              value = eq == std::string::npos ? "" : words[i].substr(eq + 1);
            if (key == "face" && Colour(value, &c.face)) {
            } else if (key == "text" && Colour(value, &c.text)) {
            } else if (key == "caption") {
                c.caption = value;
            } else if (key == "font" && !value.empty()) {
                c.font = value;
            } else if (key == "line" && Number(value, &c.line) && c.line > 0) {
            } else if (key == "bar" && Number(value, &c.bar) && c.bar > 0) {
            } else {
                fail("bad option '" + words[i] + "'");
                good = false;
            }
        }
        if (!good)
            continue;
        if (c.width <= 0 || c.height <= 0 || c.x < 0 || c.y < 0 || c.x + c.width > layout->width ||
            c.y + c.height > layout->height) {
            fail("rectangle of " + c.name + " lies outside its parent");
            continue;
        }
        if (!c.font.empty() && std::find(fonts.begin(), fonts.end(), c.font) == fonts.end()) {
            fail("font '" + c.font + "' is not registered");
            continue;
        }
        if (!names.insert(c.name).second) {
            fail("duplicate name '" + c.name + "'");
            continue;
        }
        if (c.kind == "list" && c.bar >= c.width) {
            fail("the scroll bar of " + c.name + " is as wide as the list");
            continue;
        }
        layout->controls.push_back(c);
    }
    if (!haveLayout && errors->size() == before) {
        number = 0;
        fail("no layout line");
    }
    return errors->size() == before;
}

namespace {

double R(uint32_t c) {
    return ((c >> 16) & 0xFF) / 255.0;
}
double G(uint32_t c) {
    return ((c >> 8) & 0xFF) / 255.0;
}
double B(uint32_t c) {
    return (c & 0xFF) / 255.0;
}
uint32_t Shade(uint32_t c, double f) {
    auto ch = [&](int shift) {
        const double v = ((c >> shift) & 0xFF) * f;
        return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A bevelled, rounded face with a vertical gradient; pressed faces are darker and lit from below.
void Face(cairo_t* cr, int w, int h, uint32_t colour, bool pressed, double radius) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const uint32_t top = Shade(colour, pressed ? 0.7 : 1.35), bottom = Shade(colour, pressed ? 1.0 : 0.75);
    cairo_pattern_add_color_stop_rgb(g, 0, R(top), G(top), B(top));
    cairo_pattern_add_color_stop_rgb(g, 1, R(bottom), G(bottom), B(bottom));
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    const uint32_t edge = Shade(colour, pressed ? 0.5 : 1.6);
    cairo_set_source_rgb(cr, R(edge), G(edge), B(edge));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

StateSprite Draw(const std::string& tag, int w, int h, int parentW, int parentH, int x, int y,
                 void (*paint)(cairo_t*, int, int, const Control&, bool), const Control& c, bool pressed) {
    StateSprite s;
    s.tag = tag;
    s.width = w;
    s.height = h;
    s.hotX = (parentW - 1) / 2 - x;
    s.hotY = (parentH - 1) / 2 - y;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    paint(cr, w, h, c, pressed);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    s.argb.resize(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            s.argb[static_cast<size_t>(j) * w + i] = reinterpret_cast<const uint32_t*>(data + j * stride)[i];
    cairo_surface_destroy(surface);
    return s;
}

void PaintPanel(cairo_t* cr, int w, int h, const Control& c, bool) {
    Face(cr, w, h, c.face, false, 8);
    if (!c.caption.empty()) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 14);
        cairo_set_source_rgb(cr, R(c.text), G(c.text), B(c.text));
        cairo_move_to(cr, 10, 18);
        cairo_show_text(cr, c.caption.c_str());
    }
}
void PaintButton(cairo_t* cr, int w, int h, const Control& c, bool pressed) {
    Face(cr, w, h, c.face, pressed, 5);
}
void PaintWell(cairo_t* cr, int w, int h, const Control& c, bool) {
    const uint32_t dark = Shade(c.face, 0.35);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    cairo_set_source_rgb(cr, R(dark), G(dark), B(dark));
    cairo_fill_preserve(cr);
    const uint32_t edge = Shade(c.face, 1.2);
    cairo_set_source_rgb(cr, R(edge), G(edge), B(edge));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}
void PaintClear(cairo_t*, int, int, const Control&, bool) {}
void PaintFill(cairo_t* cr, int w, int h, const Control& c, bool) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    const uint32_t glow = Shade(c.face, 1.8);
    cairo_pattern_add_color_stop_rgb(g, 0, R(c.face), G(c.face), B(c.face));
    cairo_pattern_add_color_stop_rgb(g, 1, R(glow), G(glow), B(glow));
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

} // namespace

std::vector<StateSprite> DrawLayout(const Layout& layout) {
    std::vector<StateSprite> out;
    const int W = layout.width, H = layout.height;
    for (const Control& c : layout.controls) {
        const std::string n = c.name + "_";
        auto add = [&](const std::string& state, int x, int y, int w, int h,
                       void (*paint)(cairo_t*, int, int, const Control&, bool),
                       bool pressed = false) { out.push_back(Draw(n + state, w, h, W, H, x, y, paint, c, pressed)); };
        if (c.kind == "panel") {
            add("BG", c.x, c.y, c.width, c.height, PaintPanel);
        } else if (c.kind == "button" || c.kind == "toggle") {
            add("BGUp", c.x, c.y, c.width, c.height, PaintButton);
            add("BGDown", c.x, c.y, c.width, c.height, PaintButton, true);
        } else if (c.kind == "entry") {
            add("SizePos", c.x, c.y, c.width, c.height, PaintClear);
            add("BG", c.x, c.y, c.width, c.height, PaintWell);
        } else if (c.kind == "label") {
            add("SizePos", c.x, c.y, c.width, c.height, PaintClear);
        } else if (c.kind == "list") {
            add("SizePos", c.x, c.y, c.width - c.bar, c.height, PaintClear);
            add("BG", c.x, c.y, c.width - c.bar, c.height, PaintWell);
            add("SBSizePos", c.x + c.width - c.bar, c.y, c.bar, c.height, PaintClear);
            add("LBLineSize", 0, 0, 1, c.line, PaintClear);
        } else if (c.kind == "slider" || c.kind == "gauge") {
            add("BG", c.x, c.y, c.width, c.height, PaintWell);
            add("FG", c.x, c.y, c.width, c.height, PaintFill);
            if (c.kind == "slider")
                add("Tab", 0, 0, std::min(12, c.width), c.height, PaintButton);
        } else if (c.kind == "scrollbar") {
            add("SizePos", c.x, c.y, c.width, c.height, PaintClear);
            add("SBBG", c.x, c.y, c.width, c.height, PaintWell);
            add("Tab", 0, 0, c.width, std::min(c.width, c.height), PaintButton);
        }
        if (!c.font.empty()) {
            StateSprite tag;
            tag.tag = n + "Font_" + c.font;
            out.push_back(tag);
        }
    }
    return out;
}

void ReleaseDrawing() {
    cairo_debug_reset_static_data();
    FcFini();
}

std::vector<uint8_t> BuildLayoutBook(const std::vector<StateSprite>& sprites) {
    sprite_builder::BookSource source;
    source.format = sprite_format::kType16Uncompressed;
    source.flags = sprite_format::kBook16Bit;
    BookTag* tags = nullptr;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const StateSprite& s = sprites[i];
        BookTag::SetTag(&tags, s.tag.c_str(), static_cast<uint16_t>(i));
        if (s.argb.empty()) {
            source.sprites.emplace_back();
            continue;
        }
        sprite_builder::Picture picture(static_cast<uint16_t>(s.width), static_cast<uint16_t>(s.height));
        picture.hotX = static_cast<int16_t>(s.hotX);
        picture.hotY = static_cast<int16_t>(s.hotY);
        for (size_t p = 0; p < s.argb.size(); ++p) {
            const uint32_t v = s.argb[p];
            const uint32_t a = v >> 24;
            if (a < 128)
                continue;
            // Premultiplied: undo it for the mostly opaque cells that are kept.
            auto ch = [&](int shift) { return std::min<uint32_t>(255, ((v >> shift) & 0xFF) * 255 / a); };
            const uint16_t rgb565 = static_cast<uint16_t>((ch(16) >> 3) << 11 | (ch(8) >> 2) << 5 | (ch(0) >> 3));
            picture.pixels[p] = {sprite_builder::Cell::kOpaque, PixelFormat16::Rgb565().DisplayToFile(rgb565), 0, 0};
        }
        source.sprites.push_back(
            sprite_builder::EncodeSprite(picture, sprite_format::kType16Uncompressed, sprite_format::kBook16Bit));
    }
    uint8_t* block = nullptr;
    uint32_t size = 0;
    if (BookTag::ListToBlock(tags, &block, &size) == 0) {
        source.tags.assign(block, block + size);
        BookTag::ReleaseBlock(&block);
    }
    while (tags) {
        BookTag* next = tags->QueryNext();
        delete tags;
        tags = next;
    }
    return sprite_builder::BuildBlock(source);
}

} // namespace forge
