/*
 * Keeps a settings file in memory as a list of raw lines and works on those directly, with no
 * parsed table beside them. Load fills the list, queries and SetString find their line through
 * FindKey, and Save writes the list back. Keys are parsed anew on each lookup, which is how
 * comments and unknown lines survive a round trip. Changes stay in memory until Save is called.
 */
#include "platform/profile.h"

#include <cctype>
#include <cstring>

namespace platform {

namespace {

// The result is a view into the argument, so it lives only as long as that text. A text of nothing
// but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

// The casts matter: std::tolower is undefined for negative values, which plain char can hold for
// bytes above 0x7F.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The section named by a header line, or false for any other line.
bool SectionName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    // Text after the bracket is ignored, and without a closing bracket the rest of the line is the
    // name: "[ Setup ] x" and "[Setup" both give "Setup".
    const size_t close = line.find(']');
    name = Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

// The first equals sign splits the line, so "a=b=c" is key "a" with value "b=c". A semicolon marks
// a comment only at the start of a line; later in the line it belongs to the value.
bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return false;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return true;
}

// A value never spans lines: whatever follows a line break would become a line of its own.
std::string_view OneLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace

// Only a pointer to files is kept, so that object must outlive the profile.
Profile::Profile(std::string fileName, const Files& files) : fileName_(std::move(fileName)), files_(&files) {}

bool Profile::Load() {
    // Cleared before anything can fail, so every false return leaves an empty profile and not the
    // lines of an earlier load.
    lines_.clear();
    std::FILE* file = files_->Open(fileName_, "rb");
    if (!file)
        return false;
    std::string text;
    char buffer[4096];
    size_t got = 0;
    bool damaged = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
        // Checked after each block, so an oversized file costs at most one buffer beyond the
        // limit.
        if (text.size() > kMaxFileSize) {
            damaged = true;
            break;
        }
    }
    damaged = damaged || std::ferror(file) != 0 || text.find('\0') != std::string::npos;
    std::fclose(file);
    if (damaged)
        return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break still counts, while a final line break adds no empty
        // line: "a\nb" and "a\nb\n" both give two lines.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Windows line ends are dropped here and Save writes a bare "\n", so a saved file has Unix
        // line ends throughout.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

bool Profile::Save() const {
    const std::vector<std::string> parts = Files::SplitName(fileName_);
    // All parts but the last form the folder: "Data\Prefs.ini" gives "Data", and a bare file name
    // skips this step.
    if (parts.size() > 1) {
        std::string folder;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            if (i)
                folder += '\\';
            folder += parts[i];
        }
        if (!files_->IsDirectory(folder))
            files_->CreateDirectories(folder);
    }
    ReplacementFile out;
    if (!out.Open(fileName_, *files_))
        return false;
    for (const std::string& line : lines_) {
        // A single failed write abandons the replacement, so Commit is reached only with every
        // line written.
        if (std::fputs(line.c_str(), out.Stream()) < 0 || std::fputc('\n', out.Stream()) == EOF) {
            out.Abandon();
            return false;
        }
    }
    return out.Commit();
}

// The first section of that name and the first matching key in it win; later duplicates are not
// seen. For the lines "[A]", "x=1", "", "[B]", looking up x in A returns 1 with header 0 and end
// 3. The end is exclusive, and both outputs are -1 when the section is absent.
long Profile::FindKey(std::string_view section, std::string_view key, long* sectionLine, long* sectionEnd) const {
    long header = -1;
    long found = -1;
    long end = static_cast<long>(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (SectionName(lines_[i], name)) {
            // Any header after the wanted one closes the section, even one of the same name. The
            // scan runs on to here after a key is found because the end is still needed.
            if (header >= 0) {
                end = static_cast<long>(i);
                break;
            }
            if (SameText(name, section))
                header = static_cast<long>(i);
            continue;
        }
        std::string_view lineKey, value;
        if (header >= 0 && found < 0 && KeyOf(lines_[i], lineKey, value) && SameText(lineKey, key))
            found = static_cast<long>(i);
    }
    if (sectionLine)
        *sectionLine = header;
    if (sectionEnd)
        *sectionEnd = header >= 0 ? end : -1;
    return found;
}

bool Profile::Find(std::string_view section, std::string_view key, std::string& value) const {
    const long line = FindKey(section, key, nullptr, nullptr);
    if (line < 0)
        return false;
    std::string_view lineKey, text;
    KeyOf(lines_[static_cast<size_t>(line)], lineKey, text);
    // The length check keeps a lone quote character from being taken as a pair. Blanks inside the
    // quotes survive, as trimming came before.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    value.assign(text);
    return true;
}

std::string Profile::QueryString(std::string_view section, std::string_view key, std::string_view fallback) const {
    std::string value;
    if (!Find(section, key, value))
        value.assign(fallback);
    return value;
}

size_t Profile::QueryString(std::string_view section, std::string_view key, std::string_view fallback, char* out,
                            size_t size) const {
    if (!out || size == 0)
        return 0;
    const std::string value = QueryString(section, key, fallback);
    // One byte is held back for the terminator, so a size of 1 gives an empty string.
    const size_t count = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(out, value.data(), count);
    out[count] = '\0';
    return count;
}

bool Profile::ParseLeadingInt(std::string_view text, int32_t& out) {
    text = Trim(text);
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return false;
    // Too many digits wrap like the 32-bit accumulation they stand for, never overflow.
    uint32_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = value * 10u + static_cast<uint32_t>(text[at] - '0');
    // Negating while still unsigned keeps the lowest value exact: "-2147483648" accumulates
    // 2147483648, and 0 minus that is the same bit pattern, which converts to the smallest
    // int32_t.
    out = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
}

int32_t Profile::QueryInt(std::string_view section, std::string_view key, int32_t fallback) const {
    std::string value;
    int32_t number = 0;
    if (!Find(section, key, value) || !ParseLeadingInt(value, number))
        return fallback;
    return number;
}

// Replaces the key's line, else adds one to the existing section, else appends a new section.
// Cutting all three texts at a line break keeps a value from smuggling in further keys or headers.
void Profile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    section = OneLine(section);
    key = OneLine(key);
    // Built piece by piece: GCC 12 warns wrongly on chains of string additions at -O3.
    std::string line(Trim(key));
    line += '=';
    line += OneLine(value);
    long header = -1, end = -1;
    const long found = FindKey(section, Trim(key), &header, &end);
    if (found >= 0) {
        // The whole line is replaced, so the key takes the caller's spelling and old indentation
        // or quotes go.
        lines_[static_cast<size_t>(found)] = std::move(line);
        return;
    }
    if (header >= 0) {
        // After the section's last line that is not blank, so blank separators stay between sections.
        long at = end;
        // With the header at 4, a key at 5, a blank at 6 and the next header at 7, this moves from
        // 7 to 6 and the new line goes in before the blank. It stops right after the header when
        // the section is empty.
        while (at - 1 > header && Trim(lines_[static_cast<size_t>(at - 1)]).empty())
            --at;
        lines_.insert(lines_.begin() + at, std::move(line));
        return;
    }
    // Sets the new section apart with one blank line, unless the file is empty or already ends in
    // one.
    if (!lines_.empty() && !Trim(lines_.back()).empty())
        lines_.emplace_back();
    std::string sectionLine = "[";
    sectionLine += section;
    sectionLine += ']';
    lines_.push_back(std::move(sectionLine));
    lines_.push_back(std::move(line));
}

} // namespace platform
