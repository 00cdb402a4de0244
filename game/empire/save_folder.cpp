/*
 * Writes a save as a folder that replaces the old one only when it is complete. Begin prepares a
 * working folder beside the target, the caller fills it, and Commit moves the old save aside,
 * renames the new one into place and then deletes the old. Abandon, also run by the destructor,
 * drops an uncommitted folder. If the process stops between the two renames, the former save
 * survives under its kept-aside name, where FindSaveFolder and the next Begin look for it.
 */
#include "game/empire/save_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/debug_log.h"

namespace {

constexpr const char* kSaveGamesFolder = "Data\\SaveGames\\";
// Beside the save: the folder being written and the previous save while the new one moves in.
constexpr const char* kWorkingSuffix = ".writing";
constexpr const char* kPreviousSuffix = ".previous";

SaveFileHook saveFileHook = nullptr;

// Windows reserves these names in any case and with any extension, so only the part before the
// first dot is compared: "con.txt" is refused, while "COM10" passes because its stem has five
// characters.
bool IsDeviceName(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == device)
            return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' && stem[3] <= '9';
}

// True also when nothing was there, since remove_all does not treat a missing path as an error;
// Begin relies on this for a first save.
bool RemoveTree(const platform::Files& files, const std::string& name) {
    std::filesystem::path path;
    if (!files.Resolve(name, path))
        return false;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    // Called after a failure too, because part of the tree may already be gone.
    files.Forget();
    return !ec;
}

} // namespace

int IsPlainSaveName(std::string_view name) {
    if (name.empty() || name.size() > kMaxSaveNameLength || name == "." || name == "..")
        return 0;
    // Read as unsigned, so bytes from 128 up pass; as signed characters they would be negative and
    // fall under the test for control characters.
    for (unsigned char c : name)
        if (c < 32 || c == 127 || std::string_view("\\/:*?\"<>|").find(char(c)) != std::string_view::npos)
            return 0;
    // Names ending in a dot or space, and the working and kept-aside folders, are not saves.
    if (name.back() == '.' || name.back() == ' ' || name.front() == ' ')
        return 0;
    if (name.ends_with(kWorkingSuffix) || name.ends_with(kPreviousSuffix))
        return 0;
    return IsDeviceName(name) ? 0 : 1;
}

std::string SaveFolderName(std::string_view name) {
    return std::string(kSaveGamesFolder) + std::string(name);
}

std::string FindSaveFolder(std::string_view name, const platform::Files& files) {
    if (!IsPlainSaveName(name))
        return {};
    const std::string folder = SaveFolderName(name);
    if (files.IsDirectory(folder))
        return folder;
    if (files.IsDirectory(folder + kPreviousSuffix))
        return folder + kPreviousSuffix;
    return {};
}

void SetSaveFileHook(SaveFileHook hook) {
    saveFileHook = hook;
}

int PassSaveFileHook(const char* fileName) {
    // Without a hook the answer is 1.
    return saveFileHook ? saveFileHook(fileName) : 1;
}

SaveFolderWriter::SaveFolderWriter(std::string_view name, const platform::Files& files) : files_(files), name_(name) {
    target_ = SaveFolderName(name_);
    working_ = target_ + kWorkingSuffix;
    previous_ = target_ + kPreviousSuffix;
}

SaveFolderWriter::~SaveFolderWriter() {
    Abandon();
}

int SaveFolderWriter::Begin() {
    if (!IsPlainSaveName(name_)) {
        DebugMessageF("Save name \"%.80s\" is not a plain name of at most %u characters; nothing is saved.",
                      name_.c_str(), unsigned(kMaxSaveNameLength));
        return 0;
    }
    // A crash between the renames of an earlier commit left the previous save aside: bring it back.
    if (!files_.IsDirectory(target_) && files_.IsDirectory(previous_))
        files_.Rename(previous_, target_);
    // Clearing the working folder keeps files of an interrupted save out of the new one.
    if (!RemoveTree(files_, working_) || !files_.CreateDirectories(working_)) {
        DebugMessageF("Save folder %s could not be made; nothing is saved.", working_.c_str());
        return 0;
    }
    begun_ = true;
    return 1;
}

int SaveFolderWriter::Commit() {
    if (!begun_)
        return 0;
    const bool hadPrevious = files_.IsDirectory(target_);
    // An old kept-aside folder has to go before the target can take its name; if that removal
    // fails, the rename is not tried.
    if (hadPrevious && (!RemoveTree(files_, previous_) || !files_.Rename(target_, previous_))) {
        DebugMessageF("Save %s could not be moved aside; the previous save is kept.", target_.c_str());
        Abandon();
        return 0;
    }
    if (!files_.Rename(working_, target_)) {
        DebugMessageF("Save %s could not be put in place; the previous save is kept.", target_.c_str());
        // Undoes the move aside, so the former save gets its own name back.
        if (hadPrevious)
            files_.Rename(previous_, target_);
        Abandon();
        return 0;
    }
    // From here on the destructor's Abandon does nothing.
    begun_ = false;
    // The result is not checked: a leftover is removed by the next commit, and FindSaveFolder
    // prefers the target anyway.
    if (hadPrevious)
        RemoveTree(files_, previous_);
    files_.Forget();
    return 1;
}

void SaveFolderWriter::Abandon() {
    if (!begun_)
        return;
    RemoveTree(files_, working_);
    begun_ = false;
}
