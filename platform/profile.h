#pragma once
// Private profile files ("Data\Prefs.ini"): [sections] of key=value lines. Sections and keys are
// matched without regard to case; a missing key gives the caller's default; integers are read
// from their leading digits with an optional sign; writes keep every other line (other sections,
// comments, unknown lines) as it was and replace the file safely. A file that cannot be read, is
// implausibly large or holds NUL bytes counts as damaged: it reads as empty, so every key gives its
// default, and the next save writes it afresh.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform {

class Profile {
public:
    // Larger files are not preferences.
    static constexpr size_t kMaxFileSize = 1 << 20;

    explicit Profile(std::string fileName, const Files& files = GameFiles());

    // Reads the file; false (and an empty profile) when it is missing or damaged.
    bool Load();
    // Writes the lines through a replacement file; false when that failed.
    bool Save() const;

    // The value of a key with surrounding blanks and one pair of enclosing quotes removed.
    bool Find(std::string_view section, std::string_view key, std::string& value) const;
    std::string QueryString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Copies at most size - 1 characters and a terminator; returns the characters copied.
    size_t QueryString(std::string_view section, std::string_view key, std::string_view fallback, char* out,
                       size_t size) const;
    // The fallback when the key is missing or its value does not start with a number.
    int32_t QueryInt(std::string_view section, std::string_view key, int32_t fallback) const;

    // Sets a key in memory (adding the section at the end when it is new); Save writes it.
    void SetString(std::string_view section, std::string_view key, std::string_view value);

    // The integer at the start of a text ("  -12abc" is -12); false when there is none.
    static bool ParseLeadingInt(std::string_view text, int32_t& out);

    const std::vector<std::string>& QueryLines() const { return lines_; }

private:
    // The line holding the key inside the section, or -1; the section's header line and its end.
    long FindKey(std::string_view section, std::string_view key, long* sectionLine, long* sectionEnd) const;

    std::string fileName_;
    const Files* files_;
    std::vector<std::string> lines_;
};

} // namespace platform
