#pragma once
// The player's details for the online ranking: the aliases used before and the e-mail address.
// They are kept only after the player agreed to it, in the player's own settings file
// ($XDG_CONFIG_HOME/orvane/ranking.ini, else ~/.config/orvane/ranking.ini) readable by that
// user alone (mode 0600), and Forget deletes them. Their values are never logged.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class ScorePlayerStore {
public:
    // Aliases kept at most, and the bytes of one alias; longer texts are cut.
    static constexpr size_t kMaxAliases = 99;
    static constexpr size_t kMaxAliasBytes = 49;
    static constexpr size_t kMaxEmailBytes = 49;

    // The user's own settings folder; empty when neither variable names one.
    static std::filesystem::path DefaultFolder();

    explicit ScorePlayerStore(std::filesystem::path folder = DefaultFolder());

    // Reads the file; a missing or damaged one gives no consent and no details.
    void Load();
    // Writes the file (mode 0600) when the player has agreed; false when that failed or without
    // consent (then nothing is written).
    bool Save() const;
    // Deletes the file and forgets the details and the consent.
    bool Forget();

    bool HasConsent() const { return consent_; }
    void SetConsent(bool consent) { consent_ = consent; }

    const std::vector<std::string>& QueryAliases() const { return aliases_; }
    // Adds an alias (control characters dropped, cut to its size); false when it is empty, already
    // kept, or the list is full.
    bool AddAlias(std::string_view alias);
    const std::string& QueryEmail() const { return email_; }
    void SetEmail(std::string_view email);

    std::filesystem::path FilePath() const { return folder_ / "ranking.ini"; }

    // The text with control characters dropped and cut to at most `limit` bytes.
    static std::string CleanText(std::string_view text, size_t limit);

private:
    std::filesystem::path folder_;
    bool consent_ = false;
    std::vector<std::string> aliases_;
    std::string email_;
};
