#pragma once
// The registry through which windows name their fonts and colours. A font is a sprite book of
// glyphs registered under its book name ("Arial10", "VerdanaLtBlue11"), a colour a value under a
// name ("WHITE", "OV_GOLD"). Names also split into family, size, bold and italic parts so that
// formatted text can switch a font's weight, slant or size by name. Entries are never removed
// while windows hold pointers to them; the lists keep registration order and lookups take the
// first match.
#include <cstddef>
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/render/font.h"

class Canvas;
class SpriteManager;

struct FTColor {
    static constexpr size_t kNameSize = 40;
    static constexpr uint32_t kRGB = 0x1; // value is 0x00BBGGRR, else a palette index

    FTColor* next = nullptr;
    uint32_t value = 0;
    uint32_t flags = 0;
    char name[kNameSize] = {};

    void Select(Canvas* canvas) const;
};

struct FTFont {
    static constexpr size_t kNameSize = 50;

    FTFont* next = nullptr;
    char name[kNameSize] = {};
    _FontDef def;

    void QueryFontDef(_FontDef* out) const;
    void Activate(Font* font, int reload) const;
    int16_t QueryBaseline() const { return def.baseline; }
    void SetStyleFlag(int on);
};

class FTDataManager {
public:
    static constexpr size_t kFamilySize = 50;
    static constexpr size_t kSizeSize = 4;
    static constexpr size_t kBoldSize = 2;
    static constexpr size_t kItalicSize = 2;

    FTDataManager() = default;
    FTDataManager(const FTDataManager&) = delete;
    FTDataManager& operator=(const FTDataManager&) = delete;
    ~FTDataManager() { Clear(); }

    void SetSpriteManager(SpriteManager* spriteManager) { spriteManager_ = spriteManager; }
    SpriteManager* QuerySpriteManager() const { return spriteManager_; }

    ERRORSTATUS AddColor(uint32_t value, const char* name, int rgb);
    FTColor* FindColor(const char* name, size_t n) const;
    FTColor* QueryFirstColor() const { return colors_; }

    // Appends a font and measures its line height on `font` (whose definition is restored).
    ERRORSTATUS AddFont(Font* font, const char* name, uint16_t book, uint16_t glyphWidth, uint16_t glyphHeight,
                        int16_t hotX, int16_t hotY, uint32_t flags);
    FTFont* FindFontEntry(const char* name, size_t n) const;
    // 0 and the definition (overlay flag cleared); 1, a log line and a zeroed definition when unknown.
    ERRORSTATUS FindFont(const char* name, _FontDef* out, size_t n = FTFont::kNameSize) const;
    FTFont* QueryFirstFont() const { return fonts_; }

    static void SplitFontName(const char* name, char family[kFamilySize], char size[kSizeSize], char bold[kBoldSize],
                              char italic[kItalicSize]);
    FTFont* FindFontByParts(const char* family, const char* size, const char* bold, const char* italic) const;

    void Shutdown() { Clear(); }
    void Clear();
    void ClearFonts();
    void ClearStrings() {}

private:
    SpriteManager* spriteManager_ = nullptr;
    void* strings_ = nullptr; // named strings: never filled
    FTColor* colors_ = nullptr;
    FTFont* fonts_ = nullptr;
};

// Registers every SPR1 book of the libraries matching `mask` ("Fonts\*.fnt") as a font.
ERRORSTATUS FTDataManagerLoadFonts(FTDataManager* manager, const char* mask);
// Releases every font's sprite book and clears the font list.
void FTDataManagerUnloadFonts(FTDataManager* manager);
