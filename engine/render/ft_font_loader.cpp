// Loading the font libraries into an FTDataManager: every SPR1 book of the matching libraries is
// requested from the sprite manager and registered under its block name, with the metrics that
// its glyph 127 carries (width: fixed width, hot spot: spacing and baseline).
#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"

namespace {

// A macro rather than a function, so that __LINE__ is the line of the failing check.
#define FONTS_ASSERT() _AssertMsg("FTDATAMANAGER", __LINE__)

constexpr int kNamesPerLine = 5;

// Derives the flags from the book alone. Palette books take the text colour unless they have alpha
// runs, and a sprite in slot 0 is recorded as glyph 0. A 16-bit book with slot 0 empty ends up as
// kProportional only.
uint32_t FontFlags(SpriteManager* sprites, uint16_t book) {
    uint32_t flags = Font::kProportional;
    const uint32_t bookFlags = sprites->QueryBookFormat(book).flags;
    if ((bookFlags & sprite_format::kBook8Bit) && !(bookFlags & sprite_format::kBookAlphaRuns))
        flags |= Font::kColored;
    if (sprites->QuerySprite(book, 0))
        flags |= Font::kHasGlyph0;
    return flags;
}

} // namespace

// Each registered font holds one request on its book until FTDataManagerUnloadFonts. A book that
// cannot be used is skipped and the load still succeeds, even if no font was added.
ERRORSTATUS FTDataManagerLoadFonts(FTDataManager* manager, const char* mask) {
    SpriteManager* sprites = manager ? manager->QuerySpriteManager() : nullptr;
    Library* library = sprites ? sprites->QueryLibrary() : nullptr;
    if (!library) {
        FONTS_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    // Used by AddFont to measure line heights; it starts inactive, so there is no earlier
    // definition to preserve.
    Font scratch(sprites);
    _LIBDATA* listing = nullptr;
    if (library->RequestContents(mask, &listing) != ERRORSTATUS_OK || !listing) {
        DebugMessage("Error:  Unable to locate font files.");
        library->ReleaseContents(&listing);
        return ERRORSTATUS_FAILED;
    }
    std::string line = "Added fonts: ";
    int onLine = 0;
    for (const _LIBDATA* entry = listing; entry; entry = entry->next) {
        if (entry->type != SpriteManager::kBlockType)
            continue;
        uint16_t book = DataManager::kNoSlot;
        if (sprites->RequestBook(entry->name, &book, 0) != ERRORSTATUS_OK) {
            DebugMessageF("Unable to request sprite book %s", entry->name);
            FONTS_ASSERT();
            continue;
        }
        uint16_t width = 0, height = 0;
        int16_t hotX = 0, hotY = 0;
        if (sprites->QuerySpriteInfo(book, Font::kMetricsGlyph, &width, &height, &hotX, &hotY) != ERRORSTATUS_OK) {
            // Without glyph 127 the font has no metrics: skipped, and its book given back.
            FONTS_ASSERT();
            sprites->ReleaseBook(book, 0);
            continue;
        }
        // Once the font is listed its entry stands for the book request. If adding fails, no entry
        // would lead to a later release, so the book is given back here.
        if (manager->AddFont(&scratch, entry->name, book, width, height, hotX, hotY, FontFlags(sprites, book)) !=
            ERRORSTATUS_OK) {
            sprites->ReleaseBook(book, 0);
            continue;
        }
        line += entry->name;
        line += "  ";
        if (++onLine == kNamesPerLine) {
            DebugMessage(line.c_str());
            line = "Added fonts: ";
            onLine = 0;
        }
    }
    // Writes the incomplete last line. After exactly five or ten fonts onLine is 0 and no bare
    // header is logged.
    if (onLine)
        DebugMessage(line.c_str());
    // Released after the loop because the entries and their names are read from the listing.
    library->ReleaseContents(&listing);
    return ERRORSTATUS_OK;
}

// Books are released while the list still holds their numbers, one release per entry to match the
// one request made in loading. Without a sprite manager the list is still cleared.
void FTDataManagerUnloadFonts(FTDataManager* manager) {
    if (!manager)
        return;
    if (SpriteManager* sprites = manager->QuerySpriteManager())
        for (const FTFont* font = manager->QueryFirstFont(); font; font = font->next)
            sprites->ReleaseBook(font->def.book, 0);
    manager->ClearFonts();
}
