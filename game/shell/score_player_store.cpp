/*
 * Keeps a player's aliases and email in a small ini file, and only with consent: without it Load
 * takes nothing in and Save writes nothing. Text from callers and from the file passes through the
 * same cleaning, so a line break in it cannot add an entry. An empty folder path means there is
 * nowhere to store, and the details then live in memory only.
 */
#include "game/shell/score_player_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/profile.h"

namespace {

constexpr const char* kFileName = "ranking.ini";
constexpr const char* kSection = "Player";

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than offered, so the rest is sent again from done.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// Only absolute paths are accepted: HOME=/home/player gives /home/player/.config/orvane. With
// neither variable usable the path is empty.
std::filesystem::path ScorePlayerStore::DefaultFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::filesystem::path(config) / "orvane";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".config" / "orvane";
    return {};
}

ScorePlayerStore::ScorePlayerStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string ScorePlayerStore::CleanText(std::string_view text, size_t limit) {
    std::string out;
    for (const char c : text) {
        if (out.size() >= limit)
            break;
        // The cast keeps bytes from 0x80 up, as in UTF-8 text; as a signed char they would be
        // negative and be dropped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out += c;
    }
    return out;
}

void ScorePlayerStore::Load() {
    consent_ = false;
    aliases_.clear();
    email_.clear();
    if (folder_.empty())
        return;
    const platform::Files files(folder_);
    platform::Profile profile(kFileName, files);
    if (!profile.Load())
        return;
    consent_ = profile.QueryInt(kSection, "Consent", 0) == 1;
    if (!consent_)
        return;
    // A gap does not end the list: Alias1 and Alias3 are both loaded, and the next Save numbers
    // them 1 and 2.
    for (size_t i = 1; i <= kMaxAliases; ++i) {
        std::string alias;
        if (profile.Find(kSection, "Alias" + std::to_string(i), alias))
            AddAlias(alias);
    }
    SetEmail(profile.QueryString(kSection, "Email", ""));
}

bool ScorePlayerStore::Save() const {
    if (!consent_ || folder_.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        return false;
    std::string text = "[Player]\nConsent=1\n";
    for (size_t i = 0; i < aliases_.size(); ++i)
        text += "Alias" + std::to_string(i + 1) + "=" + aliases_[i] + "\n";
    text += "Email=" + email_ + "\n";

    // Made 0600 from the start, so the details are never readable by others, not even briefly.
    const std::filesystem::path target = FilePath();
    // In the same folder as the target, so that rename can replace the old file in one step.
    const std::filesystem::path temporary = folder_ / (std::string(kFileName) + ".new");
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode given to open counts only for a new file; fchmod covers a leftover one before any
    // text goes in.
    const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    close(fd);
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool ScorePlayerStore::Forget() {
    // Memory is cleared first, so consent is withdrawn even if the file cannot be removed.
    consent_ = false;
    aliases_.clear();
    email_.clear();
    if (folder_.empty())
        return true;
    std::error_code error;
    std::filesystem::remove(FilePath(), error);
    return !error;
}

bool ScorePlayerStore::AddAlias(std::string_view alias) {
    const std::string clean = CleanText(alias, kMaxAliasBytes);
    if (clean.empty() || aliases_.size() >= kMaxAliases)
        return false;
    // Compared after cleaning, so aliases that differ only in control characters count as one.
    for (const std::string& kept : aliases_)
        if (kept == clean)
            return false;
    aliases_.push_back(clean);
    return true;
}

void ScorePlayerStore::SetEmail(std::string_view email) {
    email_ = CleanText(email, kMaxEmailBytes);
}
