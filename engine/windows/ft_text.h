#pragma once
// One text with inline markup, laid out and drawn glyph by glyph in a rectangle of the canvas of
// its sprite manager. Tags name fonts and colours from an FTDataManager ("<FONT Arial12B>",
// "<COLOR OV_GOLD>", "<BOLD>", "<SIZE 14>", "<SELECT value>" links ...); lines break at line
// ends, at the two-character escape backslash-n and, with a wrap option, at the width. The text
// is data: unknown tags, unknown names, unclosed tags and overlong words all lay out without
// reading past the text, and every walk over it moves forward.
#include <cstddef>
#include <cstdint>

#include "engine/render/font.h"

class FTDataManager;
class SpriteManager;
struct FTColor;
struct FTFont;

class FTText {
public:
    // Flags.
    static constexpr uint32_t kTags = 0x1, kRightAligned = 0x200, kCentred = 0x400, kCentredVertically = 0x800;
    // Draw options.
    static constexpr uint32_t kTallLines = 0x1, kShadow = 0x8, kKeepState = 0x10, kWrapAnywhere = 0x20,
                              kWordWrap = 0x40, kMeasureOnly = 0x80, kBlankWraps = 0x100;
    static constexpr uint32_t kInitialSize = 128;
    static constexpr size_t kColourNameSize = 40, kFontNameSize = 50;

    FTText();
    ~FTText();
    FTText(const FTText&) = delete;
    FTText& operator=(const FTText&) = delete;

    // Text.
    int SetText(const char* text, int32_t length);
    const char* QueryText() const { return buffer_; }
    uint32_t QueryBufferSize() const { return size_; }
    int ReserveBuffer(uint32_t size);
    void AppendLine(const char* text);
    void DropFirstLine();

    // Names.
    void SetDataManager(FTDataManager* data);
    FTDataManager* QueryDataManager() const { return data_; }
    int SetDefaultColour(const char* name);
    int SetSelectColour(const char* name);
    int SetShadowColour(const char* name);
    void SetDefaultFont(const char* name);
    const char* QueryDefaultFont() const { return defaultFont_; }
    void ResetColour();
    void ResetFont();
    const FTColor* ApplyColour(const char* name, size_t length);
    const FTFont* ApplyFont(const char* name, size_t length);
    void SetFlags(uint32_t flags) { flags_ |= flags; }
    void SetTagsEnabled(int on) { flags_ = on ? (flags_ | kTags) : (flags_ & ~kTags); }
    uint32_t QueryFlags() const { return flags_; }
    void SetMargins(uint16_t x, uint16_t y) {
        marginX_ = x;
        marginY_ = y;
    }
    void SetLineStep(int16_t step) { lineStep_ = step; }
    int16_t QueryLineStep() const { return lineStep_; }
    void SetShadowOffset(int16_t offset) { shadowOffset_ = offset; }
    const FTColor* QueryColour() const { return colour_; }
    const FTFont* QueryCurrentFont() const { return font_; }
    void EnsureColourAndFont();

    // Measuring, from the parse position; the state is restored afterwards.
    int32_t QueryLineHeight(size_t end, int wholeText, int16_t* baseline);
    int32_t QueryLineWidth(size_t end);
    int32_t CountLines(uint32_t options, int32_t width);
    int32_t CountRawLines() const;
    int32_t QueryMaxWrappedWidth(uint32_t options, int32_t width);
    int32_t QueryWidestUnwrapped();
    uint16_t QueryWidestWrapped() const { return widestWrapped_; }

    // Drawing; the results are text positions.
    size_t Draw(int32_t x, int32_t y, int32_t lines, int32_t skip, uint32_t options, int32_t width, int32_t height);
    size_t DrawLine(int32_t x, int32_t y, int32_t width, uint32_t options);
    void SkipLines(int32_t lines, uint32_t options, int32_t width);
    size_t QueryPosition() const { return position_; }
    void SetPosition(size_t position) { position_ = position; }
    // The text position under a point of a line, found by the character wrap scan.
    size_t FindCharacterAt(int32_t x);
    // 1 when `position` lies between an opening tag and its closing tag; `start` is the opening
    // tag's position.
    int FindEnclosingTag(const char* open, const char* close, size_t position, size_t* start);
    // The value of the tag that starts at `start` (text after the name and blanks, up to ">").
    size_t QueryTagValue(size_t start, const char** value);
    Font* QueryDrawFont() { return &font16_; }

private:
    struct State {
        size_t position;
        const FTColor* colour;
        const FTColor* shadow;
        const FTFont* font;
    };
    enum class Kind { kEnd, kChar, kLineEnd, kBreak, kTag };
    struct Token {
        Kind kind = Kind::kEnd;
        uint8_t ch = 0;
        int tag = -1;
        size_t start = 0, next = 0; // where the token starts and what follows it
        size_t valueStart = 0, valueLength = 0;
    };
    struct LineEnd {
        size_t end = 0;  // drawing stops before this position
        size_t next = 0; // the next line starts here
    };

    Token Scan(size_t position) const;
    void ApplyTag(const Token& token, bool drawing);
    void SelectFont(const FTFont* font);
    void SelectColourOnCanvas(const FTColor* colour) const;
    State Save() const { return {position_, colour_, shadow_, font_}; }
    void Restore(const State& state);
    LineEnd FindLineEnd(int32_t width, uint32_t options);
    int32_t Advance(uint8_t ch) const;
    void Report(const char* text);
    void ReportTag(const char* what);
    void FontByParts(const char* family, const char* size, const char* bold, const char* italic, bool boldTag);

    char* buffer_ = nullptr;
    uint32_t size_ = 0;
    size_t position_ = 0;
    uint32_t flags_ = kTags;
    int16_t shadowOffset_ = 1;
    int16_t lineStep_ = 0;
    int16_t baseline_ = 0;
    uint16_t widestUnwrapped_ = 0;
    uint16_t widestWrapped_ = 0;
    const FTColor* colour_ = nullptr;
    const FTColor* shadow_ = nullptr;
    const FTFont* font_ = nullptr;
    FTDataManager* data_ = nullptr;
    SpriteManager* sprites_ = nullptr;
    Font font16_;
    char defaultColour_[kColourNameSize] = {};
    char shadowColourName_[kColourNameSize] = {};
    char selectColour_[kColourNameSize] = {};
    char defaultFont_[kFontNameSize] = {};
    char family_[kFontNameSize] = {};
    char sizePart_[4] = {};
    char bold_[2] = {};
    char italic_[2] = {};
    uint16_t marginX_ = 0, marginY_ = 0;
    bool reported_ = false; // a text's problems are logged on its first walk only
};
