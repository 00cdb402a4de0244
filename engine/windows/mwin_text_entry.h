#pragma once
// The one-line text field: an editable buffer drawn in a bitmap font with a horizontally
// scrolling view and an underline caret, edited from key messages (insert or overwrite,
// numeric-only and read-only modes, select-all-and-replace after a double click), with the caret
// placed by mouse. Every change reaches the owner as 0x802D, Enter as 0x802C.
#include <cstdint>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class MemManager;

class MWinTextEntry : public MWin {
public:
    static constexpr uint32_t kReadOnly = 0x40000, kNumericOnly = 0x80000, kFramed = 0x100000, kShadowed = 0x200000;

    MWinTextEntry(MWin* parent, MemManager* pool, SpriteManager* sprites, uint16_t id);
    ~MWinTextEntry() override;

    void SetFont(const _FontDef* font) override;

    void SetText(const char* text);
    const char* QueryText() const { return text_ ? text_ : ""; }
    void SetMaxLength(uint32_t length);
    uint32_t QueryMaxLength() const { return capacity_; }
    void SetCaretPos(uint32_t position);
    uint32_t QueryCaretPos() const { return caret_; }
    uint32_t QueryFirstVisible() const { return firstVisible_; }
    void SetMargins(int16_t x, int16_t y) {
        marginX_ = x;
        marginY_ = y;
    }
    void SetCaretColour(uint32_t colour) { caretColour_ = colour; }
    void SetCaretShape(uint16_t yOffset, uint16_t thickness) {
        caretOffset_ = yOffset;
        caretThickness_ = thickness;
    }
    void SetSelectionColour(uint32_t rgb) { selectionColour_ = rgb; }
    void SetFrameColour(uint32_t colour, int on);
    void SetReadOnly(int on);
    void SetNumericOnly(int on);
    void SetReplaceOnType(int on) { replace_ = on ? 1 : 0; }
    uint32_t QueryReplaceOnType() const { return replace_; }
    uint32_t QueryInsertMode() const { return insert_; }
    void SetShadowColour(uint8_t index) { shadowColour_ = index; }
    int HandleKey(uint16_t code);
    Font* QueryFont() { return &font_; }

    void Paint();
    uint32_t HandleMessage(uint32_t message, MWinValue p1, uint32_t p2);

private:
    uint32_t Length() const;
    bool Replace(uint32_t capacity, const char* text);
    void Changed();
    int32_t Width(uint32_t from, uint32_t count) const;

    char* text_ = nullptr;
    uint32_t capacity_ = 39;
    uint32_t replace_ = 0;
    uint32_t selectionColour_ = 0xFFFFFF;
    uint32_t firstVisible_ = 0;
    uint32_t caret_ = 0;
    MemManager* pool_ = nullptr;
    _FontDef fontDef_;
    Font font_;
    int16_t marginX_ = 0, marginY_ = 0;
    uint32_t insert_ = 1;
    uint32_t caretColour_ = 0;
    uint16_t caretOffset_ = 0;
    uint16_t caretThickness_ = 1;
    uint32_t frameColour_ = 0;
    uint8_t shadowColour_ = 0;
};

uint32_t MWinTextEntryCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
void MWinTextEntryPaint(MWin* window);
