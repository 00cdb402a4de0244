/*
 * Reads a game folder's string table and fonts, then answers text and size queries from them. The
 * constructor switches the root of platform::GameFiles() to the folder once the table has been
 * read, and the destructor switches it back. Failures end up in error_, so callers check Loaded()
 * before querying.
 */
#include "tools/forge/game_texts.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/book_string_table.h"
#include "engine/core/library.h"
#include "engine/render/font.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/files.h"

namespace forge {

namespace {

constexpr const char* kFontMask = "Fonts\\*.fnt";

} // namespace

// Declaration order matters: sprites is given library's address and font that of sprites, so each
// is built after, and destroyed before, what it points to.
struct GameTexts::Parts {
    std::filesystem::path previousRoot;
    Library library;
    SpriteManager sprites{&library, nullptr};
    FTDataManager fonts;
    mutable Font font{&sprites};
    mutable BookStringTable strings;
};

GameTexts::GameTexts(const std::string& gameFolder) : parts_(std::make_unique<Parts>()) {
    const std::filesystem::path folder = std::filesystem::absolute(gameFolder);
    std::ifstream table(folder / "Data" / "English.str", std::ios::binary);
    if (!table) {
        error_ = (folder / "Data" / "English.str").string() + ": cannot be read";
        return;
    }
    std::stringstream text;
    text << table.rdbuf();
    const std::string bytes = text.str();
    parts_->strings.ParseText(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The font libraries stay open while the fonts are measured: the folder stays the root until then.
    parts_->previousRoot = platform::GameFiles().Root();
    platform::GameFiles().SetRoot(folder);
    parts_->fonts.SetSpriteManager(&parts_->sprites);
    parts_->library.RegisterBlocks(kFontMask, SpriteManager::kBlockType);
    FTDataManagerLoadFonts(&parts_->fonts, kFontMask);
    if (!parts_->fonts.QueryFirstFont())
        error_ = (folder / "Fonts").string() + ": no fonts";
}

GameTexts::~GameTexts() {
    // previousRoot is still empty if the table could not be read; no fonts were loaded then and
    // the root was not changed.
    if (!parts_->previousRoot.empty()) {
        FTDataManagerUnloadFonts(&parts_->fonts);
        platform::GameFiles().SetRoot(parts_->previousRoot);
    }
}

// An unknown font returns false and leaves size untouched. The height comes from one fixed glyph,
// so it does not depend on the text.
bool GameTexts::Measure(const std::string& font, const std::string& text, TextSize* size) const {
    if (!parts_->fonts.FindFontEntry(font.c_str(), FTFont::kNameSize))
        return false;
    _FontDef def;
    parts_->fonts.FindFont(font.c_str(), &def);
    parts_->font.ActivateFont(&def, 1);
    size->width = parts_->font.QueryStringWidth(text.c_str(), static_cast<uint32_t>(text.size()));
    size->height = parts_->font.QueryCharHeight(Font::kMetricsGlyph);
    return true;
}

bool GameTexts::LookUp(const std::string& book, const std::string& key, std::string* text) const {
    const char* found = parts_->strings.QueryString(book.c_str(), key.c_str(), 1, 0);
    if (!found)
        return false;
    *text = found;
    return true;
}

} // namespace forge
