#pragma once
// One line of text in a bitmap font, left-aligned, right-aligned or centred between two margins,
// optionally shadowed and outlined. A click reports 0x8036 to the owner; a focusable label takes
// the focus and passes arrow keys on as focus moves.
#include <cstdint>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class MemManager;

class MWinTextLabel : public MWin {
public:
    static constexpr uint32_t kRightAligned = 0x40000, kCentred = 0x100000, kOutlined = 0x200000, kShadowed = 0x400000;

    MWinTextLabel(MWin* parent, MemManager* pool, SpriteManager* sprites, uint16_t id, uint32_t flags);
    ~MWinTextLabel() override;

    void SetSize(int16_t width, int16_t height) override;
    void SetFont(const _FontDef* font) override;

    void SetText(const char* text);
    // The text, or null after it was cleared with a null text.
    const char* QueryText() const { return text_; }
    uint32_t QueryCapacity() const { return capacity_; }
    void SetTextOffsets(int16_t margin, int16_t baselineOffset) {
        margin_ = margin;
        baselineOffset_ = baselineOffset;
    }
    int16_t QueryBaselineOffset() const { return baselineOffset_; }
    void SetFrameColour(uint32_t colour, int on);
    void SetShadowColour(uint8_t index) { shadowColour_ = index; }
    Font* QueryFont() { return &font_; }

    void Paint();
    uint32_t HandleMessage(uint32_t message, MWinValue p1, uint32_t p2);

private:
    char* text_ = nullptr;
    uint32_t capacity_ = 39;
    MemManager* pool_ = nullptr;
    _FontDef fontDef_;
    bool hasFont_ = false;
    Font font_;
    int16_t margin_ = 4;
    int16_t baselineOffset_ = 4;
    uint32_t frameColour_ = 0;
    uint8_t shadowColour_ = 16;
};

uint32_t MWinTextLabelCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
void MWinTextLabelPaint(MWin* window);
