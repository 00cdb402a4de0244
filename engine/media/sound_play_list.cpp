// The sound system's play lists: "PlayList\<name>.m3u", one MP3 path per line; a line counts as
// an entry only when it holds a '.'. Entries are game file names and untrusted: one that would
// leave the music folders is refused, and a list longer than any real one is not read.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/file_names.h"
#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "engine/media/sound_system.h"
#include "platform/files.h"

namespace {

// No play list of real music comes near this; a longer file is refused rather than read.
constexpr long kMaxPlayListSize = 256 * 1024;
// The root counts too: "Music\a\b\c" has four parts and passes, one more folder is refused.
constexpr size_t kMaxMusicFolderDepth = 4;

// Accepts 1 to 64 letters, digits, spaces, dashes and underscores. A dot is not among them, so a
// folder such as "Music.old" is refused. The loop variable is unsigned because isalnum is
// undefined for negative values.
bool IsFolderComponent(const std::string& name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != ' ' && c != '-' && c != '_')
            return false;
    return true;
}

// Compares the whole first folder without regard to case: "MUSIC" passes, "Event Music" does not.
bool IsMusicRoot(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "music" || lower == "playlist";
}

// Returns false only when the file cannot be opened. True with shortRead set means that it was
// opened but its text must not be used, so callers have to check both.
bool ReadWholeFile(const std::string& name, std::vector<char>& text, bool& shortRead) {
    shortRead = false;
    std::FILE* file = platform::GameFiles().Open(name, "rb");
    if (file == nullptr) {
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // Checked before the buffer is sized, so the file's length cannot force a large allocation. A
    // file of exactly 262144 bytes is still read.
    if (size > kMaxPlayListSize) {
        DebugErrorF("Play list %s is longer than any play list; it is not read.", name.c_str());
        std::fclose(file);
        shortRead = true;
        return true;
    }
    text.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    // ftell gives -1 on failure; the text is then empty and the result counts as a short read.
    if (size < 0 || std::fread(text.data(), 1, text.size(), file) != text.size()) {
        shortRead = true;
    }
    std::fclose(file);
    return true;
}

// The current line of the parser without its leading and trailing blanks.
std::string LineAt(ParseBuffer& parser) {
    // The parser stays on this line, so a caller can look at it, decide, and read it again; moving
    // on takes a separate NextLine.
    const uint32_t start = parser.QueryPosition();
    const uint32_t end = parser.FindLineEnd();
    parser.SetElementEnd(ParseBuffer::kUnset);
    const char* text = parser.QueryPointerAt(start);
    std::string line(text == nullptr ? "" : text, end > start ? end - start : 0);
    // A zero byte inside the line ends it, so the string and its c_str() form name the same file.
    line.erase(std::find(line.begin(), line.end(), '\0'), line.end());
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    // The limit is applied after trimming, so leading blanks do not use up the entry's length.
    if (line.size() > SoundSystem::kEntryLength) {
        line.resize(SoundSystem::kEntryLength);
    }
    return line;
}

} // namespace

// Every folder on the way is checked, not just the first: "Music\Battle" passes, "Sfx\Battle"
// fails at the root. Two dots in a row are refused anywhere in the name.
bool IsMusicFolderName(std::string_view name) {
    if (!platform::Files::IsSafeName(name) || name.find("..") != std::string_view::npos)
        return false;
    const std::vector<std::string> parts = platform::Files::SplitName(name);
    if (parts.empty() || parts.size() > kMaxMusicFolderDepth || !IsMusicRoot(parts.front()))
        return false;
    return std::all_of(parts.begin(), parts.end(), IsFolderComponent);
}

// An entry needs a folder, so a bare "Theme.mp3" is refused. In "Music\Theme.mp3" only "Music"
// goes to the folder check, which would reject the dot of the extension.
bool IsMusicEntryName(std::string_view entry) {
    if (!platform::Files::IsSafeName(entry) || entry.find("..") != std::string_view::npos)
        return false;
    const size_t slash = entry.find_last_of("\\/");
    return slash != std::string_view::npos && IsMusicFolderName(entry.substr(0, slash));
}

// Lists the MP3 files lying directly in the play list folder into Default.m3u, in listing order.
// With no such file it returns before opening the output, so a Default.m3u already there is left
// alone.
void SoundSystem::WriteDefaultPlayList() {
    if (!platform::GameFiles().IsDirectory(playListFolder_)) {
        platform::GameFiles().CreateDirectories(playListFolder_);
    }
    const std::string mask = std::string(playListFolder_) + "\\*.mp3";
    std::vector<platform::DirectoryEntry> entries;
    if (!platform::GameFiles().List(playListFolder_, entries)) {
        return;
    }
    std::vector<std::string> files;
    for (const platform::DirectoryEntry& entry : entries) {
        if (!entry.isDirectory && TestFilename(entry.name.c_str(), "*.mp3")) {
            files.push_back(entry.name);
        }
    }
    if (files.empty()) {
        return;
    }
    platform::ReplacementFile out;
    if (!out.Open(std::string(playListFolder_) + "\\Default.m3u")) {
        DebugErrorF("Unable to write %s\\Default.m3u", playListFolder_);
        return;
    }
    for (const std::string& file : files) {
        // The folder is written in front of the name because PlayEntryAtCursor refuses entries
        // without one.
        std::fprintf(out.Stream(), "%s\\%s\n", playListFolder_, file.c_str());
    }
    out.Commit();
}

void SoundSystem::SetPlayListFolder(const char* folder) {
    SafeStrNCpy(playListFolder_, folder != nullptr ? folder : "", sizeof playListFolder_);
}

void SoundSystem::SetPlayListName(const char* name) {
    SafeStrNCpy(playListName_, name != nullptr ? name : "", sizeof playListName_);
}

// Clearing the active flag keeps Update from asking for another track; clearing the name keeps a
// later LoadPlayList(nullptr) from restoring a position.
void SoundSystem::ForgetPlayList() {
    playListActive_ = 0;
    playList_.FreeBuffer();
    playListName_[0] = '\0';
}

// A name starts that list from its first entry. Null reloads the list whose name is remembered and
// takes up the saved position. An empty name switches the play list off. On success PlayNextTrack
// does the playing, so the result tells whether a track started.
int SoundSystem::LoadPlayList(const char* name) {
    playListActive_ = 1;
    bool restore = false;
    if (name != nullptr) {
        if (*name == '\0') {
            DebugMessage("No Playlist set.");
            playListActive_ = 0;
            return 0;
        }
        SafeStrNCpy(playListName_, name, sizeof playListName_);
    } else {
        restore = playListName_[0] != '\0';
    }
    playList_.FreeBuffer();
    const std::string file = std::string(playListFolder_) + "\\" + playListName_ + ".m3u";
    std::vector<char> text;
    bool shortRead = false;
    if (!ReadWholeFile(file, text, shortRead)) {
        return 0;
    }
    if (shortRead) {
        DebugErrorF("Error reading in file %s", file.c_str());
        playListActive_ = 0;
        return 0;
    }
    playList_.CopyBuffer(text.data(), static_cast<uint32_t>(text.size()));
    playList_.TrimBufferEnd();
    playList_.Rewind();
    // A position at or past the end, as after an edit that shortened the file, is ignored and the
    // list starts from the top.
    if (restore && playListPosition_ != 0 && playListPosition_ < playList_.QueryLength()) {
        // Step back as PlayPreviousTrack does, so the track that was current is played next.
        // Resume with the track that was current at the saved position.
        while (!playList_.IsEndOfBuffer() && playList_.QueryPosition() < playListPosition_) {
            playList_.NextLine();
        }
        // Example: three 12-byte lines start at 0, 12 and 24. After the second track the saved
        // position is 24; the last entry starting before it is at 12, so the second track plays
        // again.
        uint32_t current = 0;
        const uint32_t saved = playList_.QueryPosition();
        playList_.Rewind();
        while (!playList_.IsEndOfBuffer() && playList_.QueryPosition() < saved) {
            const uint32_t start = playList_.QueryPosition();
            if (LineAt(playList_).find('.') != std::string::npos) {
                current = start;
            }
            playList_.NextLine();
        }
        playList_.Rewind();
        while (playList_.QueryPosition() < current) {
            playList_.NextLine();
        }
    }
    return PlayNextTrack();
}

// Expects the cursor on an entry line. The cursor and the saved position move past the entry
// before it is checked, so a refused or unplayable entry is not tried again on the next call.
int SoundSystem::PlayEntryAtCursor() {
    const std::string entry = LineAt(playList_);
    playList_.NextLine();
    playListPosition_ = playList_.QueryPosition();
    // Stopping first also clears playing_, without which Play would ignore a list that names the
    // same file twice in a row.
    musicPlayer_->Stop();
    eventPlayer_->Stop();
    ExtractFileTitle(entry.c_str(), trackTitle_, sizeof trackTitle_);
    if (!platform::Files::IsSafeName(entry)) {
        DebugErrorF("Play list entry outside the game folder: %s", entry.c_str());
        return 0;
    }
    if (!IsMusicEntryName(entry)) {
        DebugErrorF("Play list entry outside the music folders: %s", entry.c_str());
        return 0;
    }
    // Loop is 0 so that the track ends and Update can move on to the next entry.
    return musicPlayer_->Play(entry.c_str(), 0);
}

// Searches from the cursor to the end of the list and, if nothing is found, once more from the
// top. start is 0 when the pass under way covers the whole list; if that pass finds no entry
// either, the list is forgotten instead of being searched forever.
int SoundSystem::PlayNextTrack() {
    if (!HasListText()) {
        return LoadPlayList(nullptr);
    }
    if (playList_.IsEndOfBuffer()) {
        playList_.Rewind();
    }
    uint32_t start = playList_.QueryPosition();
    while (true) {
        while (!playList_.IsEndOfBuffer()) {
            if (LineAt(playList_).find('.') != std::string::npos) {
                return PlayEntryAtCursor();
            }
            playList_.NextLine();
        }
        if (start == 0) {
            ForgetPlayList();
            return 0;
        }
        playList_.Rewind();
        start = 0;
    }
}

int SoundSystem::PlayPreviousTrack() {
    if (!HasListText()) {
        return LoadPlayList(nullptr);
    }
    // Step back over the entry just played to the one before it; before the first entry comes
    // the last. Comment and blank lines are passed over, never played.
    const uint32_t cursor = playList_.QueryPosition();
    std::vector<uint32_t> entries;
    playList_.Rewind();
    while (!playList_.IsEndOfBuffer()) {
        const uint32_t start = playList_.QueryPosition();
        if (LineAt(playList_).find('.') != std::string::npos) {
            entries.push_back(start);
        }
        playList_.NextLine();
    }
    if (entries.empty()) {
        ForgetPlayList();
        return 0;
    }
    // With entries at 0, 12 and 24 and the cursor at 24, the second entry was played last: current
    // is 1 and the target is 0. With the cursor at 12, current is 0 and the target wraps to 24.
    size_t current = 0;
    while (current + 1 < entries.size() && entries[current + 1] < cursor) {
        ++current;
    }
    const uint32_t target = entries[current == 0 ? entries.size() - 1 : current - 1];
    playList_.Rewind();
    while (playList_.QueryPosition() < target) {
        playList_.NextLine();
    }
    return PlayEntryAtCursor();
}

void SoundSystem::WriteRandomPlayList(const char* path) {
    std::vector<char> text;
    bool shortRead = false;
    if (path == nullptr || !ReadWholeFile(path, text, shortRead) || shortRead) {
        DebugError("Error creating random playlist. Could not read input file.");
        return;
    }
    ParseBuffer parser;
    parser.CopyBuffer(text.data(), static_cast<uint32_t>(text.size()));
    parser.TrimBufferEnd();
    parser.Rewind();
    std::vector<std::string> entries;
    while (!parser.IsEndOfBuffer()) {
        std::string line = LineAt(parser);
        if (line.find('.') != std::string::npos) {
            entries.push_back(line);
        }
        parser.NextLine();
    }
    if (entries.empty()) {
        DebugError("Error creating random playlist. No valid filenames were found.");
        return;
    }
    platform::ReplacementFile out;
    if (!out.Open(std::string(playListFolder_) + "\\Random.m3u")) {
        return;
    }
    // Marks go by index, not by text, so a track listed twice is also written twice. Draws that
    // hit a written entry are repeated; with even draws three entries take 3 * (1 + 1/2 + 1/3) =
    // 5.5 on average.
    std::vector<bool> written(entries.size(), false);
    size_t left = entries.size();
    while (left > 0) {
        const size_t pick = static_cast<size_t>(Random()) % entries.size();
        if (!written[pick]) {
            std::fprintf(out.Stream(), "%s\n", entries[pick].c_str());
            written[pick] = true;
            --left;
        }
    }
    out.Commit();
}
