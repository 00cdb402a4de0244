#pragma once
// A bitmap font: the glyph of character code c is slot c of a sprite book, drawn through a
// SpriteManager onto its target canvas. A _FontDef selects the book, spacing, vertical offset and
// drawing mode; the font manager (ft_data_manager.h) keeps one per named font, and every window
// owns a Font that it activates with one. Glyph widths and heights are read once per activation
// from the book's sprites. The caller keeps the target canvas locked while it draws.
#include <cstdint>

class Canvas;
class SpriteManager;

// The font selection record, copied whole by its users.
struct _FontDef {
    uint16_t book = 0xFFFF; // sprite book of the glyphs
    int16_t fixedWidth = 0; // advance of a space and of every character of a fixed-width font
    uint16_t height = 0;    // line height; carried along and compared, not used for drawing
    int16_t spacing = 0;    // pixels added after every character
    int16_t offsetY = 0;    // added to y when a glyph is drawn
    uint32_t flags = 0;
    int16_t baseline = 0; // the baseline word, carried into the font but not compared
};

class Font {
public:
    static constexpr uint32_t kProportional = 0x1;
    static constexpr uint32_t kFixedWidth = 0x2;
    static constexpr uint32_t kColored = 0x4;  // glyphs in the canvas colour
    static constexpr uint32_t kOverlay = 0x10; // slot c + 256 drawn over glyph c
    static constexpr uint32_t kHasGlyph0 = 0x20;
    static constexpr uint32_t kActive = 0x8000;

    static constexpr uint8_t kTab = 1;
    static constexpr uint16_t kMetricsGlyph = 127;

    Font();
    explicit Font(SpriteManager* spriteManager);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() = default;

    void AssociateSpriteManager(SpriteManager* spriteManager);
    SpriteManager* QuerySpriteManager() const { return spriteManager_; }
    void AssociateCanvas(Canvas* canvas);
    void DissociateCanvas() { canvas_ = nullptr; }
    Canvas* QueryCanvas() const { return canvas_; }

    void ActivateFont(const _FontDef* def, int loadMetrics);
    void QueryFont(_FontDef* def) const;

    int16_t QueryCharWidth(uint16_t code) const;
    int16_t QueryCharHeight(uint16_t code) const;
    int16_t QueryCharHeightCalc(uint16_t code) const;
    uint16_t QueryStringWidth(const char* text, uint32_t count) const;

    void PutCharacter(int32_t x, int32_t y, uint16_t code, int32_t* advance);
    void PutString(int32_t x, int32_t y, const char* text, int32_t tabWidth);
    int32_t PutClippedString(int32_t x, int32_t y, int32_t maxWidth, const char* text);
    void PutShadowString(int32_t x, int32_t y, const char* text, uint32_t colour, uint32_t shadowColour, Canvas* canvas,
                         int32_t tabWidth);
    void PutClippedShadowString(int32_t x, int32_t y, int32_t maxWidth, const char* text, uint32_t colour,
                                uint32_t shadowColour, Canvas* canvas);

    int16_t QuerySpacing() const { return spacing_; }
    int16_t QueryExtra() const { return baseline_; }
    int16_t QueryBaseline() const { return baseline_; }
    int16_t QueryOffsetY() const { return offsetY_; }
    uint16_t QueryBook() const { return book_; }
    uint32_t QueryFlags() const { return flags_; }
    int IsActive() const { return (flags_ & kActive) ? 1 : 0; }

private:
    void LoadMetrics();

    Canvas* canvas_ = nullptr;
    SpriteManager* spriteManager_ = nullptr;
    uint16_t book_ = 0;
    int16_t fixedWidth_ = 0;
    uint16_t height_ = 0;
    int16_t spacing_ = 0;
    int16_t offsetY_ = 0;
    uint32_t flags_ = 0;
    int16_t baseline_ = 0;
    int16_t widths_[256] = {};
    int16_t heights_[256] = {};
};

// The text pre-pass of the formatted-text windows: nothing to do for any string.
int FontPrepareText(const char* text);
