/*
 * Turns a text description of a screen into the sprite book that shows it. ParseLayout reads the
 * lines into a Layout of checked controls and reports faults by line; DrawLayout paints the
 * controls with cairo into sprites whose tags start with the control's name; BuildLayoutBook
 * converts those pixels to a compressed 16-bit book. WriteTips takes the same layouts for the tip
 * texts. The drawing relies on the parser's checks, such as positive sizes and bars narrower than
 * their control, so a Layout should reach it after ParseLayout returned true. ReleaseDrawing
 * belongs after the last drawing.
 */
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
#include "tools/forge/forge_paint.h"

namespace forge {

namespace {

const std::set<std::string> kKinds = {"panel",  "button",    "toggle", "entry", "list",
                                      "slider", "scrollbar", "label",  "gauge", "text"};

// Splits a line into words; a double-quoted part stays one word (without its quotes).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // any records that a word has begun, even an empty one, so a lone pair of quotes still gives a
    // word. Quotes may open inside a word: caption="Two words" becomes the single word caption=Two
    // words.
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
    // stoi stops at the first character it cannot use, so the count of characters read must equal
    // the length: "12" passes and "12px" does not. A minus sign passes too; ParseLayout checks the
    // ranges.
    return used == s.size();
}

bool Colour(const std::string& s, uint32_t* value) {
    if (s.size() != 7 || s[0] != '#')
        return false;
    // stoul would accept a sign or a 0x prefix and throws on text that is no number, so the six
    // characters are proved hex digits before it runs. "#F0C040" gives 0xF0C040.
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    *value = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    return true;
}

// "<Book>/<Key>[,<Book>/<Key>]...", each part with a book and a key.
bool StringNames(const std::string& value, std::vector<Control::StringName>* names) {
    std::istringstream parts(value);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const size_t slash = part.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == part.size())
            return false;
        names->push_back({part.substr(0, slash), part.substr(slash + 1)});
    }
    // An empty value yields no parts, so the loop ends without a fault and this test is what
    // refuses it.
    return !names->empty();
}

} // namespace

bool ParseLayout(const std::string& text, const std::string& file, const std::vector<std::string>& fonts,
                 Layout* layout, std::vector<std::string>* errors) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool haveLayout = false;
    std::set<std::string> names;
    // errors may already hold faults from elsewhere, so success means that this call added none,
    // not that the list is empty.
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
            // Without '=' eq is npos: the key is the whole word and the value is empty. With
            // several, the first one splits, so caption=a=b gives the caption a=b.
            const size_t eq = words[i].find('=');
            const std::string key = words[i].substr(0, eq),
                              value = eq == std::string::npos ? "" : words[i].substr(eq + 1);
            // Apart from caption, which takes any value, the conditions test key and value
            // together, so a known key with a bad value falls through to the last branch and is
            // reported as a bad option. The branches of line, bar and string are empty because
            // Number and StringNames have already stored the value.
            if (key == "face" && Colour(value, &c.face)) {
                c.faceGiven = true;
            } else if (key == "text" && Colour(value, &c.text)) {
                c.textGiven = true;
            } else if (key == "glow" && Colour(value, &c.glow)) {
                c.glowGiven = true;
            } else if (key == "caption") {
                c.caption = value;
            } else if (key == "font" && !value.empty()) {
                c.font = value;
            } else if (key == "hlfont" && !value.empty()) {
                c.hlFont = value;
            } else if (key == "cursor" && (value == "yes" || value == "no")) {
                c.cursor = value == "yes" ? 1 : 0;
            } else if (key == "tip" && !value.empty() && value[0] != '[' && value.find("//") == std::string::npos) {
                // The tips are written as string-table text, where '[' opens a key and "//" a comment.
                c.tip = value;
            } else if (key == "line" && Number(value, &c.line) && c.line > 0) {
            } else if (key == "bar" && Number(value, &c.bar) && (c.bar > 0 || (c.bar == 0 && c.kind == "text"))) {
            } else if (key == "in" && !value.empty()) {
                c.in = value;
            } else if (key == "string" && StringNames(value, &c.strings)) {
            } else {
                fail("bad option '" + words[i] + "'");
                good = false;
            }
        }
        if (!good)
            continue;
        if (!c.strings.empty() && (c.font.empty() || (c.kind != "label" && c.kind != "button" && c.kind != "toggle"))) {
            fail("string= is for a label or a button with its font=");
            continue;
        }
        int parentWidth = layout->width, parentHeight = layout->height;
        if (!c.in.empty()) {
            // The parent is sought among the controls already accepted, so it must come earlier in
            // the text, and a control cannot be its own parent. The position is then relative to
            // that parent, whose size is kept for DrawLayout.
            auto outer = std::find_if(layout->controls.begin(), layout->controls.end(),
                                      [&](const Control& above) { return above.name == c.in; });
            if (outer == layout->controls.end()) {
                fail("'" + c.in + "' is no control above " + c.name);
                continue;
            }
            parentWidth = c.parentWidth = outer->width;
            parentHeight = c.parentHeight = outer->height;
        }
        if (c.width <= 0 || c.height <= 0 || c.x < 0 || c.y < 0 || c.x + c.width > parentWidth ||
            c.y + c.height > parentHeight) {
            fail("rectangle of " + c.name + " lies outside its parent");
            continue;
        }
        const std::string* unknown = nullptr;
        for (const std::string* font : {&c.font, &c.hlFont})
            if (!font->empty() && std::find(fonts.begin(), fonts.end(), *font) == fonts.end())
                unknown = font;
        if (unknown) {
            fail("font '" + *unknown + "' is not registered");
            continue;
        }
        // The name is claimed after the rectangle and fonts have passed, so a line dropped for
        // those leaves it free. It must be unique because it starts the sprite tags and is what
        // in= looks up.
        if (!names.insert(c.name).second) {
            fail("duplicate name '" + c.name + "'");
            continue;
        }
        if ((c.kind == "list" || c.kind == "text") && c.bar >= c.width) {
            fail("the scroll bar of " + c.name + " is as wide as the " + c.kind);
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

// A sprite drawn by `paint` on a w × h surface, with its hot spot.
template <typename Paint> StateSprite Draw(const std::string& tag, int w, int h, int hotX, int hotY, Paint paint) {
    StateSprite s;
    s.tag = tag;
    s.width = w;
    s.height = h;
    s.hotX = hotX;
    s.hotY = hotY;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // paint runs here and is not kept, so the callers' lambdas can capture their locals by
    // reference.
    paint(cr);
    cairo_destroy(cr);
    // cairo may hold back drawing until a flush, so the pixels are read after it. Its rows are
    // stride bytes apart, and the copy packs them to w pixels with no gap.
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

// A sprite without pixels, whose whole message is its tag; BuildLayoutBook sees the empty argb and
// stores an empty sprite.
StateSprite NameTag(const std::string& tag) {
    StateSprite s;
    s.tag = tag;
    return s;
}

// Leaves the new surface fully transparent, for sprites that carry a size and a hot spot but no
// picture.
void Nothing(cairo_t*) {}

// The sprites of a w × h scroll bar: the two arrows along its longer side,
// the track between them and the thumb. These are drawn at their controls' own origins (arrows,
// track) or centred on the thumb's box, so their hot spots are their own.
void ScrollBar(const Control& c, int w, int h, std::vector<StateSprite>* out) {
    const std::string n = c.name + "_";
    const bool vertical = h >= w;
    const int across = vertical ? w : h, along = vertical ? h : w;
    // An arrow is as long as the bar is wide, but no more than a third of the bar's length, so
    // that the two leave room for a track. A bar of 16 by 100 gets arrows of 16 and a track of 68;
    // one of 16 by 30 gets 10, 10 and 10.
    const int arrow = std::max(1, std::min(across, along / 3));
    const int aw = vertical ? across : arrow, ah = vertical ? arrow : across;
    const int track = std::max(1, along - 2 * arrow);
    const char* ends[2] = {"Top", "Bot"};
    for (int e = 0; e < 2; ++e) {
        const int direction = vertical ? e : 2 + e;
        for (int pressed = 0; pressed < 2; ++pressed)
            out->push_back(Draw(n + ends[e] + (pressed ? "BGDown" : "BGUp"), aw, ah, 0, 0,
                                [&](cairo_t* cr) { paint::ButtonFace(cr, aw, ah, c.face, pressed != 0); }));
        out->push_back(Draw(n + ends[e] + "FGUp", aw, ah, aw / 2, ah / 2,
                            [&](cairo_t* cr) { paint::Arrow(cr, aw, ah, direction, paint::kLightBlue); }));
        out->push_back(Draw(n + ends[e] + "HLUp", aw, ah, aw / 2, ah / 2, [&](cairo_t* cr) {
            paint::Glow(cr, aw, ah, c.glow);
            paint::Arrow(cr, aw, ah, direction, c.glow);
        }));
    }
    const int tw = vertical ? across : track, th = vertical ? track : across;
    out->push_back(Draw(n + "SBBG", tw, th, 0, 0, [&](cairo_t* cr) { paint::Well(cr, tw, th, c.face); }));
    // A quarter of the track, but at least an arrow's length and 8 pixels, and no longer than the
    // track itself. The track of 68 gives max(16, 17) = 17; a track of 5 gives 5.
    const int thumb = std::max(std::min(track, 8), std::min(track, std::max(arrow, track / 4)));
    const int mw = vertical ? across : thumb, mh = vertical ? thumb : across;
    out->push_back(Draw(n + "Tab", mw, mh, mw / 2, mh / 2, [&](cairo_t* cr) { paint::Thumb(cr, mw, mh, c.face); }));
}

} // namespace

std::vector<StateSprite> DrawLayout(const Layout& layout) {
    std::vector<StateSprite> out;
    for (const Control& c : layout.controls) {
        const int W = c.parentWidth ? c.parentWidth : layout.width, H = c.parentHeight ? c.parentHeight : layout.height;
        const std::string n = c.name + "_";
        // A sprite placed on (x, y): its hot spot goes to the centre of the parent.
        auto placed = [&](const std::string& state, int x, int y, int w, int h, auto paint) {
            // In a 400 by 300 parent the centre is (199, 149), so a control at (10, 20) gets the
            // hot spot (189, 129); drawn with that spot on the centre, the sprite's corner falls
            // on (10, 20).
            out.push_back(Draw(n + state, w, h, (W - 1) / 2 - x, (H - 1) / 2 - y, paint));
        };
        const uint32_t captionColour = c.textGiven ? c.text : 0xF0F0F0;
        if (c.kind == "panel") {
            placed("BG", c.x, c.y, c.width, c.height, [&](cairo_t* cr) {
                paint::Panel(cr, c.width, c.height, c.face, c.textGiven ? c.text : paint::kGold, c.caption, c.font);
            });
        } else if (c.kind == "button" || c.kind == "toggle") {
            const bool toggle = c.kind == "toggle";
            for (int pressed = 0; pressed < 2; ++pressed)
                placed(pressed ? "BGDown" : "BGUp", c.x, c.y, c.width, c.height, [&](cairo_t* cr) {
                    paint::ButtonFace(cr, c.width, c.height, c.face, pressed != 0);
                    const int left = toggle ? paint::Lamp(cr, c.height, pressed != 0) : 0;
                    paint::Caption(cr, c.width, c.height, left, c.caption, c.font, captionColour, pressed != 0);
                });
            // The hover glow: with it the button draws its own caption over the faces.
            if (c.glowGiven)
                placed("HLUp", c.x, c.y, c.width, c.height,
                       [&](cairo_t* cr) { paint::Glow(cr, c.width, c.height, c.glow); });
        } else if (c.kind == "entry") {
            placed("SizePos", c.x, c.y, c.width, c.height, Nothing);
            placed("BG", c.x, c.y, c.width, c.height, [&](cairo_t* cr) { paint::Well(cr, c.width, c.height, c.face); });
        } else if (c.kind == "label") {
            placed("SizePos", c.x, c.y, c.width, c.height, Nothing);
            if (c.faceGiven)
                placed("BG", c.x, c.y, c.width, c.height,
                       [&](cairo_t* cr) { paint::Well(cr, c.width, c.height, c.face); });
        } else if (c.kind == "list") {
            // The bar takes its columns from the right: a list 200 wide with bar=16 has a body of
            // 184, and the bar starts at x + 184.
            const int lw = c.width - c.bar;
            placed("SizePos", c.x, c.y, lw, c.height, Nothing);
            placed("BG", c.x, c.y, lw, c.height, [&](cairo_t* cr) { paint::Well(cr, lw, c.height, c.face, c.line); });
            placed("SBSizePos", c.x + lw, c.y, c.bar, c.height, Nothing);
            placed("LBLineSize", 0, 0, 1, c.line, Nothing);
            ScrollBar(c, c.bar, c.height, &out);
        } else if (c.kind == "text") {
            // A formatted-text window; with a bar its scroll bar takes the right edge.
            const int tw = c.width - c.bar;
            placed("SizePos", c.x, c.y, tw, c.height, Nothing);
            placed("BG", c.x, c.y, tw, c.height, [&](cairo_t* cr) { paint::Well(cr, tw, c.height, c.face); });
            if (c.bar > 0) {
                placed("SBSizePos", c.x + tw, c.y, c.bar, c.height, Nothing);
                ScrollBar(c, c.bar, c.height, &out);
            }
        } else if (c.kind == "slider" || c.kind == "gauge") {
            placed("BG", c.x, c.y, c.width, c.height, [&](cairo_t* cr) { paint::Well(cr, c.width, c.height, c.face); });
            placed("FG", c.x, c.y, c.width, c.height, [&](cairo_t* cr) { paint::Fill(cr, c.width, c.height, c.face); });
            if (c.kind == "slider") {
                // The thumb is drawn with its hot spot at the centre of its box.
                const bool horizontal = c.width >= c.height;
                const int tw = horizontal ? std::min(12, c.width) : c.width;
                const int th = horizontal ? c.height : std::min(12, c.height);
                out.push_back(
                    Draw(n + "Tab", tw, th, tw / 2, th / 2, [&](cairo_t* cr) { paint::Thumb(cr, tw, th, c.face); }));
            }
        } else if (c.kind == "scrollbar") {
            placed("SizePos", c.x, c.y, c.width, c.height, Nothing);
            ScrollBar(c, c.width, c.height, &out);
        }
        // The focus frame is drawn with its hot spot on the control's centre.
        if (c.cursor == 1 || (c.cursor == -1 && c.kind == "entry")) {
            // Reached for cursor=yes on a control of any kind, and for an entry whose cursor is
            // -1. The frame leaves out the scroll bar of a list or text window.
            int fw = (c.kind == "list" || c.kind == "text") ? c.width - c.bar : c.width, fh = c.height;
            out.push_back(Draw(n + "Focus", fw, fh, (fw - 1) / 2, (fh - 1) / 2,
                               [&](cairo_t* cr) { paint::FocusFrame(cr, fw, fh); }));
            // This tag names the frame's sprite inside itself: for a control Pin it reads
            // Pin_Cursor_Pin_Focus. The font tags below work the same way, as in Pin_Font_Tiny10.
            out.push_back(NameTag(n + "Cursor_" + n + "Focus"));
        }
        if (!c.font.empty())
            out.push_back(NameTag(n + "Font_" + c.font));
        if (!c.hlFont.empty())
            out.push_back(NameTag(n + "HLFont_" + c.hlFont));
    }
    return out;
}

void ReleaseDrawing() {
    // cairo holds on to fontconfig objects in its caches, so it must let go before FcFini tears
    // fontconfig down. cairo in turn asks that none of its own objects is still in use; Draw has
    // destroyed its surface and context by the time it returns.
    cairo_debug_reset_static_data();
    FcFini();
}

namespace {

// 4 × 4 ordered dither: keeps the 5-6-5 display from banding the gentle gradients.
constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b, int x, int y) {
    // d runs from 0 to 15, so d / 2 stays below the 8 levels one step of red or blue spans, and d
    // / 4 below the 4 of green. Red 100 lies halfway between two steps: with d from 8 up it
    // becomes 13, below that 12, so half the cells of a 4 by 4 tile take either.
    const uint32_t d = kBayer[y & 3][x & 3];
    r = std::min<uint32_t>(255, r + d / 2);
    g = std::min<uint32_t>(255, g + d / 4);
    b = std::min<uint32_t>(255, b + d / 2);
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

} // namespace

std::vector<uint8_t> BuildLayoutBook(const std::vector<StateSprite>& sprites) {
    using namespace sprite_format;
    sprite_builder::BookSource source;
    source.format = kType16Compressed;
    source.flags = kBook16Bit | kBookCompressed | kBookAlphaRuns;
    BookTag* tags = nullptr;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const StateSprite& s = sprites[i];
        // The index is the tag's value and the sprite's place in the book, so each round must add
        // exactly one sprite, an empty one where there are no pixels.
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
            // Leaves the cell as Picture made it, and keeps the division by a below from dividing
            // by zero.
            if (a == 0)
                continue;
            // Cairo keeps premultiplied colour: undo it, then let the book blend what is not opaque.
            auto ch = [&](int shift) { return std::min<uint32_t>(255, ((v >> shift) & 0xFF) * 255 / a); };
            // The position in the sprite picks the dither cell. The channels come from ch, which
            // divides by alpha: a stored 64 at alpha 128 gives 64 * 255 / 128 = 127.
            const int x = static_cast<int>(p % s.width), y = static_cast<int>(p / s.width);
            const uint16_t file = PixelFormat16::Rgb565().DisplayToFile(Rgb565(ch(16), ch(8), ch(0), x, y));
            // The book's alpha runs the other way from cairo's, so a pixel of alpha 192 is stored
            // as 63.
            if (a == 255)
                picture.pixels[p] = {sprite_builder::Cell::kOpaque, file, 0, 0};
            else
                picture.pixels[p] = {sprite_builder::Cell::kAlpha, file, static_cast<uint8_t>(255 - a), 0};
        }
        source.sprites.push_back(sprite_builder::EncodeSprite(picture, kType16Compressed, source.flags));
    }
    uint8_t* block = nullptr;
    uint32_t size = 0;
    if (BookTag::ListToBlock(tags, &block, &size) == 0) {
        source.tags.assign(block, block + size);
        BookTag::ReleaseBlock(&block);
    }
    // The list is freed here, and the next pointer is read before its node is deleted.
    while (tags) {
        BookTag* next = tags->QueryNext();
        delete tags;
        tags = next;
    }
    return sprite_builder::BuildBlock(source);
}

// A tip "Leave" on control Go of book Screen becomes the table ScreenTips with the key [Go] and
// the line Leave. Controls without a tip are passed over, and a layout with none writes no table
// at all.
std::string WriteTips(const std::vector<Layout>& layouts) {
    std::string out;
    for (const Layout& layout : layouts) {
        std::string book;
        for (const Control& c : layout.controls)
            if (!c.tip.empty())
                book += "[" + c.name + "]\n" + c.tip + "\n";
        if (!book.empty())
            out += "[TABLEALIAS " + layout.book + "Tips]\n" + book + "[TABLEEND]\n\n";
    }
    return out;
}

} // namespace forge
