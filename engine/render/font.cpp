// Font: metrics from the glyph book, characters and strings drawn through the sprite manager.
#include "engine/render/font.h"

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"

namespace {

// Reports the line where it is used and does not replace error handling: each use decides for
// itself whether to return or carry on.
#define FONT_ASSERT() _AssertMsg("FONT", __LINE__)

// Every code indexes the 256-entry tables by its low byte: codes with bit 15 set are taken
// modulo 256, and no other code may reach past the tables either.
uint8_t Glyph(uint16_t code) {
    return static_cast<uint8_t>(code & 0xFF);
}

// Code 0 counts as blank for measuring only; PutCharacter still draws slot 0.
bool IsBlank(uint8_t code) {
    return code == ' ' || code == 0;
}

} // namespace

Font::Font() = default;

Font::Font(SpriteManager* spriteManager) : spriteManager_(spriteManager) {
    if (!spriteManager)
        FONT_ASSERT();
}

void Font::AssociateSpriteManager(SpriteManager* spriteManager) {
    if (!spriteManager) {
        FONT_ASSERT();
        return;
    }
    spriteManager_ = spriteManager;
}

void Font::AssociateCanvas(Canvas* canvas) {
    if (!canvas) {
        FONT_ASSERT();
        return;
    }
    // Drawing goes to the sprite manager's canvas, so the manager has to be set first. One
    // associated later is not told about this canvas.
    if (spriteManager_)
        spriteManager_->AssociateCanvas(canvas);
    canvas_ = canvas;
}

void Font::ActivateFont(const _FontDef* def, int loadMetrics) {
    if (!spriteManager_ || !def)
        return;
    // Neither baseline nor loadMetrics takes part in the comparison. A font activated without
    // metrics therefore does not get them by activating the same definition again with loadMetrics
    // set.
    if (IsActive() && book_ == def->book && fixedWidth_ == def->fixedWidth && height_ == def->height &&
        spacing_ == def->spacing && offsetY_ == def->offsetY && (flags_ & ~kActive) == def->flags)
        return;
    book_ = def->book;
    fixedWidth_ = def->fixedWidth;
    height_ = def->height;
    spacing_ = def->spacing;
    offsetY_ = def->offsetY;
    baseline_ = def->baseline;
    flags_ = def->flags | kActive;
    // Without this the width and height tables keep whatever they held before, even when the book
    // has changed.
    if (loadMetrics)
        LoadMetrics();
}

void Font::LoadMetrics() {
    for (int code = 0; code < 256; ++code) {
        // Cleared first, so a slot missing from the new book measures 0 instead of keeping the old
        // book's size.
        widths_[code] = 0;
        heights_[code] = 0;
        uint16_t width = 0, height = 0;
        if (spriteManager_->QuerySpriteInfo(book_, static_cast<uint16_t>(code), &width, &height, nullptr, nullptr) ==
            ERRORSTATUS_OK) {
            widths_[code] = static_cast<int16_t>(width);
            heights_[code] = static_cast<int16_t>(height);
        }
    }
}

void Font::QueryFont(_FontDef* def) const {
    if (!def)
        return;
    def->book = book_;
    def->fixedWidth = fixedWidth_;
    def->height = height_;
    def->spacing = spacing_;
    def->offsetY = offsetY_;
    // The active bit is internal. Leaving it out lets the record be handed back to ActivateFont
    // and compare equal.
    def->flags = flags_ & ~kActive;
}

int16_t Font::QueryCharWidth(uint16_t code) const {
    const uint8_t glyph = Glyph(code);
    // Fixed width wins if both mode flags are set. With neither flag, only blanks advance the pen.
    if (IsBlank(glyph) || (flags_ & kFixedWidth))
        return fixedWidth_;
    if (flags_ & kProportional)
        return widths_[glyph];
    return 0;
}

int16_t Font::QueryCharHeight(uint16_t code) const {
    const uint8_t glyph = Glyph(code);
    return heights_[IsBlank(glyph) ? kMetricsGlyph : glyph];
}

// Asks the book directly, so unlike QueryCharHeight it works when the metrics were not loaded.
int16_t Font::QueryCharHeightCalc(uint16_t code) const {
    if (!spriteManager_)
        return 0;
    const uint8_t glyph = Glyph(code);
    uint16_t width = 0, height = 0;
    if (spriteManager_->QuerySpriteInfo(book_, IsBlank(glyph) ? kMetricsGlyph : glyph, &width, &height, nullptr,
                                        nullptr) != ERRORSTATUS_OK)
        return 0;
    return static_cast<int16_t>(height);
}

uint16_t Font::QueryStringWidth(const char* text, uint32_t count) const {
    if (!text)
        return 0;
    // The count is an upper bound: the width ends at the terminator, never reading past it.
    uint32_t width = 0;
    // Spacing is counted after the last character too: widths 5 and 7 with spacing 1 give 14. A
    // tab code is measured as an ordinary character, not as a tab stop.
    for (uint32_t i = 0; i < count && text[i]; ++i)
        width += static_cast<uint32_t>(QueryCharWidth(static_cast<uint8_t>(text[i])) + spacing_);
    return static_cast<uint16_t>(width);
}

void Font::PutCharacter(int32_t x, int32_t y, uint16_t code, int32_t* advance) {
    if (!IsActive())
        FONT_ASSERT();
    // A code with bit 15 set draws the slot of its low byte; any other code its own slot (only
    // the metrics tables are cut to the low byte).
    const uint16_t slot = (code & 0x8000) ? Glyph(code) : code;
    // The advance is set even when nothing is drawn, and it leaves out the spacing, which the
    // string methods add themselves.
    if (advance)
        *advance = QueryCharWidth(code);
    if (slot == ' ' || !spriteManager_)
        return;
    const int32_t top = y + offsetY_;
    if (flags_ & kColored)
        spriteManager_->DrawSpriteColored(x, top, book_, slot, sprite_format::kDrawAtHotSpot);
    else
        spriteManager_->DrawSprite(x, top, book_, slot, sprite_format::kDrawAtHotSpot);
    // The overlay gets no hot-spot flag, so its top left corner lands on the point itself.
    if (flags_ & kOverlay)
        spriteManager_->DrawSprite(x, top, book_, static_cast<uint16_t>(slot + 256), 0);
}

void Font::PutString(int32_t x, int32_t y, const char* text, int32_t tabWidth) {
    if (!IsActive() || !text)
        return;
    if (tabWidth == 0) {
        FONT_ASSERT();
        tabWidth = 1;
    }
    int32_t pen = x;
    for (const char* p = text; *p; ++p) {
        const auto code = static_cast<uint8_t>(*p);
        if (code == kTab) {
            // Moves to the next stop counted from x, always forward: with a width of 50, an offset
            // of 13 goes to 50 and an offset of exactly 50 goes to 100. A width of 0 was replaced
            // above because it would divide by zero.
            pen = x + tabWidth * ((pen - x) / tabWidth + 1);
            continue;
        }
        int32_t advance = 0;
        PutCharacter(pen, y, code, &advance);
        pen += advance + spacing_;
    }
}

int32_t Font::PutClippedString(int32_t x, int32_t y, int32_t maxWidth, const char* text) {
    if (!IsActive() || !text)
        return 0;
    int32_t drawn = 0;
    for (const char* p = text; *p; ++p) {
        const auto code = static_cast<uint8_t>(*p);
        // The glyph must end strictly below maxWidth, but its spacing is not tested. With widths 5
        // and 7 and spacing 1, a limit of 14 lets both through (6 + 7 = 13) and the result is 14,
        // while a limit of 13 stops after the first.
        if (drawn + QueryCharWidth(code) >= maxWidth)
            break;
        int32_t advance = 0;
        PutCharacter(x + drawn, y, code, &advance);
        drawn += advance + spacing_;
    }
    return drawn;
}

void Font::PutShadowString(int32_t x, int32_t y, const char* text, uint32_t colour, uint32_t shadowColour,
                           Canvas* canvas, int32_t tabWidth) {
    if (!canvas) {
        FONT_ASSERT();
        return;
    }
    // The shadow is drawn first so that the text covers it. The two colours show only in a font
    // with kColored, and the canvas must be the one the sprite manager draws on. It is left with
    // the text colour set.
    canvas->SetPaletteColor(shadowColour);
    PutString(x + 1, y + 1, text, tabWidth);
    canvas->SetPaletteColor(colour);
    PutString(x, y, text, tabWidth);
}

void Font::PutClippedShadowString(int32_t x, int32_t y, int32_t maxWidth, const char* text, uint32_t colour,
                                  uint32_t shadowColour, Canvas* canvas) {
    if (!canvas) {
        FONT_ASSERT();
        return;
    }
    canvas->SetPaletteColor(shadowColour);
    // Both passes use the same limit and so stop at the same character, which leaves no shadow
    // without its glyph.
    PutClippedString(x + 1, y + 1, maxWidth, text);
    canvas->SetPaletteColor(colour);
    PutClippedString(x, y, maxWidth, text);
}

int FontPrepareText(const char*) {
    return 0;
}
