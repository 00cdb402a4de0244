#pragma once
// The game folder's fonts (Fonts/*.fnt) and string table (Data/English.str), loaded as the game
// loads them, for measuring the layouts' fixed texts the way the screens will draw them.
#include <memory>
#include <string>

#include "tools/forge/fixed_text_check.h"

namespace forge {

class GameTexts {
public:
    // Loads the folder's fonts and string table; `error` says what is missing when Loaded() is false.
    explicit GameTexts(const std::string& gameFolder);
    ~GameTexts();
    GameTexts(const GameTexts&) = delete;
    GameTexts& operator=(const GameTexts&) = delete;

    bool Loaded() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    bool Measure(const std::string& font, const std::string& text, TextSize* size) const;
    bool LookUp(const std::string& book, const std::string& key, std::string* text) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::string error_;
};

} // namespace forge
