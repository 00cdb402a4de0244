/*
 * Maps game names onto paths under a root folder and runs the file operations on them. Resolve
 * comes first in these operations: it refuses unsuitable names, then looks for the on-disk
 * spelling with the help of folder listings cached in listings_. Operations that change a folder
 * drop the listings concerned. mutex_ covers root_ and listings_; Listing, FindInListing and
 * ForgetDirectory take no lock and expect it held. ReplacementFile uses Resolve to place a
 * temporary file beside its target.
 */
#include "platform/files.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// When each cached listing was read, and the folder's own time then. A refresh reads a folder
// again only when its entries may have changed since: its time moved, or the listing was read
// too soon after the folder last changed to tell (file times advance in coarse ticks of a few
// milliseconds). Keyed by the Files object too, whose own listing each stamp describes.
struct ListingStamp {
    fs::file_time_type folderTime;
    fs::file_time_type readAt;
};
constexpr auto kSettled = std::chrono::milliseconds(100);

std::map<std::pair<const void*, std::string>, ListingStamp>& Stamps() {
    static std::map<std::pair<const void*, std::string>, ListingStamp> stamps;
    return stamps;
}

} // namespace

Files::Files(fs::path root) : root_(std::move(root)) {}

void Files::SetRoot(fs::path root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
    listings_.clear();
}

fs::path Files::Root() const {
    std::lock_guard lock(mutex_);
    return root_;
}

// "Data\.\x" gives "Data" and "x". A ".." is kept as a component, which lets IsSafeName see and
// refuse it.
std::vector<std::string> Files::SplitName(std::string_view name) {
    std::vector<std::string> parts;
    std::string current;
    auto flush = [&] {
        if (!current.empty() && current != ".")
            parts.push_back(current);
        current.clear();
    };
    for (char c : name) {
        if (c == '\\' || c == '/')
            flush();
        else
            current.push_back(c);
    }
    flush();
    return parts;
}

// A ".." is refused wherever it stands, even in "a/../b", and so is ".", which has no component
// left after splitting.
bool Files::IsSafeName(std::string_view name) {
    // A zero byte would end the path early once it is passed on as a C string.
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return false;
    if (name.front() == '\\' || name.front() == '/')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false; // a drive letter
    auto parts = SplitName(name);
    if (parts.empty())
        return false;
    for (const auto& part : parts) {
        if (part == "..")
            return false;
    }
    return true;
}

// The result points into listings_ and holds only until that entry is replaced or erased, so
// mutex_ must stay held while it is read. Null means the folder could not be read.
const std::vector<std::string>* Files::Listing(const fs::path& directory, bool refresh) const {
    const std::string key = directory.string();
    auto found = listings_.find(key);
    if (found != listings_.end() && !refresh)
        return &found->second;
    // The time is taken before the entries are read, so a change during the read leaves the stamp
    // older than the folder and a later refresh reads again.
    std::error_code timeError;
    const fs::file_time_type folderTime = fs::last_write_time(directory, timeError);
    if (found != listings_.end() && !timeError) {
        const auto stamp = Stamps().find({this, key});
        // With the folder changed at 10.000 s, a listing read at 10.050 s is only 50 ms younger
        // and is read again; one read at 10.150 s is kept while the folder's time stays the same.
        if (stamp != Stamps().end() && stamp->second.folderTime == folderTime &&
            stamp->second.readAt - folderTime > kSettled)
            return &found->second; // nothing was added, removed or renamed since
    }
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec) {
        listings_.erase(key);
        return nullptr;
    }
    std::vector<std::string> names;
    for (const auto& entry : it)
        names.push_back(entry.path().filename().string());
    if (!timeError)
        Stamps()[{this, key}] = ListingStamp{folderTime, fs::file_time_type::clock::now()};
    else
        Stamps().erase({this, key});
    return &(listings_[key] = std::move(names));
}

// Among entries that differ only in case the first one listed wins; Resolve has tried the exact
// spelling before it comes here.
bool Files::FindInListing(const fs::path& directory, const std::string& component, std::string& match) const {
    // A cached listing may predate files made since, so a miss reads the folder once more.
    for (bool refresh : {false, true}) {
        const auto* names = Listing(directory, refresh);
        if (!names)
            return false;
        for (const auto& name : *names) {
            if (EqualsIgnoringCase(name, component)) {
                match = name;
                return true;
            }
        }
    }
    return false;
}

bool Files::Resolve(std::string_view name, fs::path& out) const {
    if (!IsSafeName(name))
        return false;
    std::lock_guard lock(mutex_);
    fs::path current = root_;
    bool missing = false;
    for (const auto& part : SplitName(name)) {
        fs::path exact = current / part;
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // present. Below a missing component nothing can exist, so the disk is not asked again.
        if (missing || fs::exists(fs::symlink_status(exact, ec))) {
            current = std::move(exact);
            continue;
        }
        std::string match;
        if (FindInListing(current, part, match)) {
            current /= match;
        } else {
            current = std::move(exact);
            missing = true;
        }
    }
    out = std::move(current);
    return true;
}

bool Files::Exists(std::string_view name) const {
    fs::path path;
    std::error_code ec;
    return Resolve(name, path) && fs::exists(path, ec);
}

bool Files::IsDirectory(std::string_view name) const {
    fs::path path;
    std::error_code ec;
    return Resolve(name, path) && fs::is_directory(path, ec);
}

std::FILE* Files::Open(std::string_view name, const char* mode) const {
    fs::path path;
    if (!Resolve(name, path))
        return nullptr;
    std::FILE* stream = std::fopen(path.c_str(), mode);
    // Modes starting with 'r', "r+" included, create no file, so the listing stays valid. The lock
    // is taken only now because Resolve locks the same non-recursive mutex itself.
    if (stream && mode[0] != 'r') {
        std::lock_guard lock(mutex_);
        ForgetDirectory(path.parent_path());
    }
    return stream;
}

bool Files::List(std::string_view directory, std::vector<DirectoryEntry>& out) const {
    fs::path path;
    // The root needs its own case, since IsSafeName refuses a name without a real component.
    if (directory.empty() || directory == "." || directory == ".\\" || directory == "./") {
        path = Root();
    } else if (!Resolve(directory, path)) {
        return false;
    }
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec)
        return false;
    out.clear();
    for (const auto& entry : it) {
        DirectoryEntry item;
        item.name = entry.path().filename().string();
        item.isDirectory = entry.is_directory(ec);
        // On failure file_size returns the largest value; the check below makes it 0 and the entry
        // is still listed.
        item.size = item.isDirectory ? 0 : entry.file_size(ec);
        if (ec)
            item.size = 0;
        out.push_back(std::move(item));
    }
    return true;
}

void Files::ForgetDirectory(const fs::path& directory) const {
    listings_.erase(directory.string());
}

bool Files::Remove(std::string_view name) const {
    fs::path path;
    std::error_code ec;
    if (!Resolve(name, path) || !fs::remove(path, ec))
        return false;
    std::lock_guard lock(mutex_);
    ForgetDirectory(path.parent_path());
    return true;
}

bool Files::Rename(std::string_view from, std::string_view to) const {
    fs::path source, target;
    if (!Resolve(from, source) || !Resolve(to, target))
        return false;
    std::error_code ec;
    fs::rename(source, target, ec);
    std::lock_guard lock(mutex_);
    ForgetDirectory(source.parent_path());
    ForgetDirectory(target.parent_path());
    return !ec;
}

bool Files::CreateDirectories(std::string_view name) const {
    fs::path path;
    if (!Resolve(name, path))
        return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    std::lock_guard lock(mutex_);
    listings_.clear();
    // create_directories returns false for a folder that already existed, so the answer comes from
    // looking at the disk.
    return fs::is_directory(path, ec);
}

void Files::Forget() const {
    std::lock_guard lock(mutex_);
    listings_.clear();
}

Files& GameFiles() {
    static Files files;
    return files;
}

// ---- ReplacementFile

ReplacementFile::~ReplacementFile() {
    Abandon();
}

bool ReplacementFile::Open(std::string_view name, const Files& files) {
    Abandon();
    if (!files.Resolve(name, target_))
        return false;
    files_ = &files;
    // A new name in the same folder, made with the mode any new file gets (mkstemp would make it
    // private); when it replaces a file, it takes that file's mode.
    static std::atomic<unsigned> counter{0};
    std::string pattern;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Built piece by piece: GCC 12's -O3 reports a false overlap for "." + string (-Wrestrict).
        std::string temporary = ".";
        temporary += target_.filename().string();
        temporary += '.';
        temporary += std::to_string(::getpid());
        temporary += '.';
        temporary += std::to_string(counter++);
        temporary += ".tmp";
        pattern = (target_.parent_path() / temporary).string();
        // With process id 4321 and counter 0, "save.dat" gets ".save.dat.4321.0.tmp". O_EXCL
        // refuses a name already in use, the one failure for which the next number is tried.
        fd = ::open(pattern.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // The umask limits the mode given to open but not fchmod; the mask here strips the file type
    // bits from st_mode.
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    temporary_ = pattern;
    return true;
}

bool ReplacementFile::Commit(bool keepBackup) {
    if (!stream_)
        return false;
    // fflush hands the buffered bytes to the system and fsync sends them to disk. Both precede the
    // rename, or a crash could leave the target's name on incomplete contents.
    bool ok = std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
    ok = std::fclose(stream_) == 0 && ok;
    stream_ = nullptr;
    std::error_code ec;
    if (ok && keepBackup && fs::exists(target_, ec)) {
        fs::path backup = target_;
        backup += ".bak";
        // A hard link cannot be made over an existing name, so the previous backup has to go
        // first.
        fs::remove(backup, ec);
        // A hard link keeps the old file as the backup while the rename below replaces the name.
        fs::create_hard_link(target_, backup, ec);
        if (ec)
            fs::copy_file(target_, backup, fs::copy_options::overwrite_existing, ec);
        ec.clear();
    }
    if (ok) {
        // Both names lie in one folder, so the rename replaces the target in one step: a reader
        // opens either the old file or the new one.
        fs::rename(temporary_, target_, ec);
        ok = !ec;
    }
    if (!ok)
        fs::remove(temporary_, ec);
    if (files_)
        files_->Forget();
    temporary_.clear();
    return ok;
}

// Does nothing when repeated or called after Commit, because stream_ is then null and temporary_
// empty.
void ReplacementFile::Abandon() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::error_code ec;
        fs::remove(temporary_, ec);
        temporary_.clear();
    }
}

} // namespace platform
