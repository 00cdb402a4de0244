/*
 * Shows a text broken into lines that fit the window. SetText and SetFont store what to draw; on
 * each paint BreakLines works out the pieces anew from the current width, and Paint draws them one
 * below the other. BreakLines knows nothing of windows or fonts: it measures through a callback,
 * which FontWidth provides for the active font.
 */
#include "game/screens/widgets/wrap_text_win.h"

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"

namespace {

uint32_t WrapMessages(void*, uint32_t, MWinValue, uint32_t) {
    return 0;
}

// The byte 1 breaks a line just as a blank does; it is dropped at the break too.
bool BreakPoint(char c) {
    return c == ' ' || c == '\x01' || c == '\n';
}

int FontWidth(const void* context, unsigned char c) {
    return static_cast<const Font*>(context)->QueryCharWidth(c);
}

} // namespace

classWrapTextWin::classWrapTextWin(MWin* parent, MemManager* pool, SpriteManager* sprites, uint16_t id, uint32_t style)
    : MWin(parent), pool_(pool), font_(sprites), style_(style) {
    if (!pool || !sprites)
        DebugMessage("classWrapTextWin - made without a memory manager or a sprite manager");
    SetSpriteManager(sprites);
    SetMessageCallback(WrapMessages);
    SetPaintCallback(Paint);
    SetID(id);
    SetForeColour(15);
    SetDrawStyle(kStyleFill);
    SetBackColour(2);
    text_.reserve(39);
}

void classWrapTextWin::SetText(const char* text) {
    text_ = text ? text : "";
    Invalidate();
}

// The font is activated from the window's own copy, so the caller's definition may go away
// afterwards. A null pointer leaves the present font in place.
void classWrapTextWin::SetFont(const _FontDef* font) {
    if (!font)
        return;
    active_ = *font;
    font_.ActivateFont(&active_, 1);
}

// With characters 10 wide and a width of 50, "one two three" gives the pieces {0, 3}, {4, 3} and
// {8, 5}: five characters are counted first, then the end moves back to the blank.
std::vector<classWrapTextWin::Piece> classWrapTextWin::BreakLines(const std::string& text, int32_t width,
                                                                  CharWidth measure, const void* context) {
    std::vector<Piece> pieces;
    size_t offset = 0;
    while (offset < text.size()) {
        const size_t rest = text.size() - offset;
        const char* s = text.data() + offset;
        // The character whose width reaches the window's is still counted.
        int64_t sum = 0;
        size_t n = 0;
        while (sum < width && n < rest)
            sum += measure(context, static_cast<unsigned char>(s[n++]));
        // The test looks at the character after the piece, so a word that ends exactly there stays
        // whole. When the rest of the text fits, nothing is moved back.
        if (n < rest)
            while (n > 0 && !BreakPoint(s[n]))
                --n;
        for (size_t p = 1; p < n; ++p)
            if (s[p] == '\n') {
                n = p;
                break;
            }
        // Without this stop, empty pieces would use up the text one character at a time.
        if (n == 0)
            break;
        pieces.push_back({offset, n});
        // Skips the character at the break. After the last piece the offset may lie one past the
        // end, which the loop's condition allows for.
        offset += n + 1;
    }
    return pieces;
}

void classWrapTextWin::Paint(MWin* window) {
    auto* win = static_cast<classWrapTextWin*>(window);
    DefaultPaint(window);
    Canvas* canvas = win->QueryCanvas();
    if (!canvas || !win->font_.IsActive())
        return;
    int16_t x = 0, y = 0;
    win->QueryScreenPosition(win->QueryX(), win->QueryY(), &x, &y);
    win->font_.AssociateCanvas(canvas);
    const auto pieces = BreakLines(win->text_, win->QueryWidth(), FontWidth, &win->font_);
    int line = 0;
    for (const Piece& piece : pieces) {
        const std::string text = win->text_.substr(piece.offset, piece.length);
        const int32_t ty = y + win->spacing_ * line++;
        // The shadow goes down first, one pixel right and below, so that the text covers it; the
        // text colour is therefore set again for each line.
        if (win->style_ & kShadowText) {
            win->SetDrawColour(win->shadow_);
            win->font_.PutString(x + 1, ty + 1, text.c_str(), 130);
        }
        win->SetDrawColour(win->QueryForeColour());
        win->font_.PutString(x, ty, text.c_str(), 1);
    }
}
