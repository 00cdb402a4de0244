#pragma once
// The game names its files the Windows way, relative to the game folder ("Data\Prefs.ini",
// "Gfx\%s.tiles"). Files maps such a name onto the real file system: backslashes become
// separators and every component is matched case-insensitively against what is on disk, so a
// data set copied from elsewhere works whatever the case of its names. Names that would leave
// the game folder (absolute paths, "..") are refused.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DirectoryEntry {
    std::string name;
    uint64_t size = 0;
    bool isDirectory = false;
};

class Files {
public:
    explicit Files(std::filesystem::path root = ".");

    void SetRoot(std::filesystem::path root);
    std::filesystem::path Root() const;

    // Maps a game name to a path under the root. Components that exist are matched in any case;
    // from the first one that does not exist on, the rest is kept as written (so a new file can be
    // created under it). False when the name is refused: absolute, climbing out, or empty.
    bool Resolve(std::string_view name, std::filesystem::path& out) const;

    bool Exists(std::string_view name) const;
    bool IsDirectory(std::string_view name) const;
    // fopen on the resolved name; null when refused or when fopen fails.
    std::FILE* Open(std::string_view name, const char* mode) const;
    // The entries of a directory (name as on disk); false when it cannot be listed.
    bool List(std::string_view directory, std::vector<DirectoryEntry>& out) const;
    bool Remove(std::string_view name) const;
    bool Rename(std::string_view from, std::string_view to) const;
    bool CreateDirectories(std::string_view name) const;

    // Drops every cached directory listing.
    void Forget() const;

    // True for names Files accepts: relative and never climbing above the root.
    static bool IsSafeName(std::string_view name);
    // Splits a game name at backslashes and slashes, dropping empty and "." components.
    static std::vector<std::string> SplitName(std::string_view name);

private:
    // Finds a directory entry whose name equals `component` ignoring ASCII case.
    bool FindInListing(const std::filesystem::path& directory, const std::string& component, std::string& match) const;
    const std::vector<std::string>* Listing(const std::filesystem::path& directory, bool refresh) const;
    void ForgetDirectory(const std::filesystem::path& directory) const;

    mutable std::mutex mutex_;
    std::filesystem::path root_;
    mutable std::map<std::string, std::vector<std::string>> listings_;
};

// The game folder's files: the folder the program runs in unless a caller moves the root.
Files& GameFiles();

// Replaces a file safely: writes go to a temporary file in the same folder, which Commit flushes
// to disk and renames over the target, so a crash never leaves a half-written file behind.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    bool Open(std::string_view name, const Files& files = GameFiles());
    std::FILE* Stream() const { return stream_; }
    // Flushes, syncs and renames over the target; with keepBackup the old file stays as name.bak.
    bool Commit(bool keepBackup = false);
    // Drops the temporary file; the target stays as it was.
    void Abandon();

private:
    std::FILE* stream_ = nullptr;
    const Files* files_ = nullptr;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
};

} // namespace platform
