#pragma once
// A plain text window that wraps its text at blanks to the window's width, one line every
// line-spacing pixels; a line feed breaks a line too. A line that starts with a word wider than
// the window has no place to break, and nothing from that line on is drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class MemManager;

class classWrapTextWin : public MWin {
public:
    // A style flag: the text is drawn with a shadow.
    static constexpr uint32_t kShadowText = 0x400000;
    using CharWidth = int (*)(const void* context, unsigned char c);
    struct Piece {
        size_t offset, length;
    };

    classWrapTextWin(MWin* parent, MemManager* pool, SpriteManager* sprites, uint16_t id, uint32_t style);

    void SetText(const char* text);
    const std::string& QueryText() const { return text_; }
    void SetLineSpacing(uint16_t pixels) { spacing_ = pixels; }
    // Kept for the screens that set it; the painter starts at the window's corner.
    void SetTextOffset(int16_t x, int16_t y) {
        offsetX_ = x;
        offsetY_ = y;
    }
    void SetShadowColour(uint32_t colour) { shadow_ = colour; }
    void SetFont(const _FontDef* font) override;

    // The pieces of text the painter draws, one per line, for a window `width` pixels wide.
    static std::vector<Piece> BreakLines(const std::string& text, int32_t width, CharWidth measure,
                                         const void* context);

private:
    static void Paint(MWin* window);

    std::string text_;
    MemManager* pool_ = nullptr;
    Font font_;
    _FontDef active_{}; // a copy of the definition last activated
    uint32_t style_ = 0;
    uint32_t shadow_ = 16;
    int16_t offsetX_ = 4, offsetY_ = 4;
    uint16_t spacing_ = 12;
};
