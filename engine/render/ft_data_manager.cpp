// FTDataManager: the colour and font lists, font lookups and the splitting of font names.
#include "engine/render/ft_data_manager.h"

#include <cctype>
#include <cstring>
#include <new>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/canvas.h"

namespace {

// Walking a pointer to the link itself lets an empty list and a filled one take the same path. The
// entry's own next must already be null, as a fresh one's is.
template <class T> void Append(T** head, T* entry) {
    while (*head)
        head = &(*head)->next;
    *head = entry;
}

// The next link is read before its node is deleted. The head ends up null, so clearing twice, as
// Shutdown followed by the destructor does, is harmless.
template <class T> void FreeList(T** head) {
    while (*head) {
        T* next = (*head)->next;
        delete *head;
        *head = next;
    }
}

} // namespace

void FTColor::Select(Canvas* canvas) const {
    if (!canvas)
        return;
    if (flags & kRGB)
        canvas->SetRGBColor(value);
    else
        canvas->SetPaletteColor(value);
}

void FTFont::QueryFontDef(_FontDef* out) const {
    if (out)
        *out = def;
}

void FTFont::Activate(Font* font, int reload) const {
    if (font)
        font->ActivateFont(&def, reload);
}

// Changes the registered definition itself, so later FindFont copies carry the new setting.
void FTFont::SetStyleFlag(int on) {
    if (on)
        def.flags |= Font::kColored;
    else
        def.flags &= ~Font::kColored;
}

ERRORSTATUS FTDataManager::AddColor(uint32_t value, const char* name, int rgb) {
    auto* color = new (std::nothrow) FTColor;
    if (!color)
        return ERRORSTATUS_FAILED;
    color->value = value;
    color->flags = rgb ? FTColor::kRGB : 0;
    SafeStrNCpy(color->name, name, sizeof color->name);
    Append(&colors_, color);
    return ERRORSTATUS_OK;
}

// With n of at least the name's length plus one the terminator is compared too and the match is
// exact. A smaller n matches prefixes, and n of 0 matches the first entry. Case matters.
FTColor* FTDataManager::FindColor(const char* name, size_t n) const {
    if (!name)
        return nullptr;
    for (FTColor* color = colors_; color; color = color->next)
        if (std::strncmp(color->name, name, n) == 0)
            return color;
    return nullptr;
}

ERRORSTATUS FTDataManager::AddFont(Font* font, const char* name, uint16_t book, uint16_t glyphWidth,
                                   uint16_t /*glyphHeight*/, int16_t hotX, int16_t hotY, uint32_t flags) {
    auto* entry = new (std::nothrow) FTFont;
    if (!entry)
        return ERRORSTATUS_FAILED;
    SafeStrNCpy(entry->name, name, sizeof entry->name);
    entry->def.book = book;
    entry->def.fixedWidth = static_cast<int16_t>(glyphWidth);
    entry->def.spacing = hotX;
    entry->def.offsetY = 0;
    entry->def.baseline = hotY;
    entry->def.flags = flags;
    if (font) {
        // The line height is the height of glyph 127 as the font sees it with this definition.
        const bool wasActive = font->IsActive() != 0;
        // Measuring needs the new definition active on the caller's font, so the old one is saved
        // first. A font that was not active has nothing to put back and keeps the new definition.
        _FontDef previous;
        font->QueryFont(&previous);
        previous.baseline = font->QueryBaseline();
        font->ActivateFont(&entry->def, 0);
        entry->def.height = static_cast<uint16_t>(font->QueryCharHeightCalc(Font::kMetricsGlyph));
        if (wasActive)
            font->ActivateFont(&previous, 0);
    }
    Append(&fonts_, entry);
    return ERRORSTATUS_OK;
}

FTFont* FTDataManager::FindFontEntry(const char* name, size_t n) const {
    if (!name)
        return nullptr;
    for (FTFont* font = fonts_; font; font = font->next)
        if (std::strncmp(font->name, name, n) == 0)
            return font;
    return nullptr;
}

ERRORSTATUS FTDataManager::FindFont(const char* name, _FontDef* out, size_t n) const {
    const FTFont* font = FindFontEntry(name, n);
    if (!font) {
        DebugErrorF("Unable to locate font %s,  FTDataManager::FindFont", name ? name : "");
        if (out)
            *out = _FontDef{0, 0, 0, 0, 0, 0, 0};
        return ERRORSTATUS_FAILED;
    }
    // The overlay bit is cleared in the caller's copy alone; the registered entry keeps it.
    if (out) {
        *out = font->def;
        out->flags &= ~Font::kOverlay;
    }
    return ERRORSTATUS_OK;
}

void FTDataManager::SplitFontName(const char* name, char family[kFamilySize], char size[kSizeSize],
                                  char bold[kBoldSize], char italic[kItalicSize]) {
    family[0] = size[0] = bold[0] = italic[0] = 0;
    if (!name)
        return;
    size_t end = std::strlen(name);
    if (end >= kFamilySize)
        end = kFamilySize - 1;
    // The first character always stays in the family, so "B" or "7" alone are families.
    if (end > 1 && name[end - 1] == 'I') {
        std::strcpy(italic, "I");
        --end;
    }
    if (end > 1 && name[end - 1] == 'B') {
        std::strcpy(bold, "B");
        --end;
    }
    size_t digits = end;
    while (digits > 1 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    // A size has at most three digits; longer runs of digits stay in the family.
    if (end - digits < kSizeSize) {
        std::memcpy(size, name + digits, end - digits);
        size[end - digits] = 0;
        end = digits;
    }
    std::memcpy(family, name, end);
    family[end] = 0;
}

// Joins the parts in the order SplitFontName takes them apart, skipping null ones, and looks for
// the exact name. The joined name is cut at 49 characters so that its terminator fits.
FTFont* FTDataManager::FindFontByParts(const char* family, const char* size, const char* bold,
                                       const char* italic) const {
    char name[FTFont::kNameSize] = {};
    for (const char* part : {family, size, bold, italic}) {
        const size_t used = std::strlen(name);
        if (part)
            std::strncat(name, part, sizeof name - 1 - used);
    }
    return FindFontEntry(name, FTFont::kNameSize);
}

void FTDataManager::Clear() {
    ClearStrings();
    FreeList(&colors_);
    ClearFonts();
}

// Frees the entries without releasing their sprite books; FTDataManagerUnloadFonts does that
// first. Pointers returned by FindFontEntry dangle afterwards.
void FTDataManager::ClearFonts() {
    FreeList(&fonts_);
}
