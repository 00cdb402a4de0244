#pragma once
// A saved game is the folder "Data\SaveGames\<name>". A save is written whole into a working
// folder beside it and only then renamed into place, so a crash or a full disk part-way through
// leaves the previous save as it was. Save names are plain names: no separators, no "." or "..",
// no device names, at most kMaxSaveNameLength characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

// The save format this program writes; older versions are read through their record deltas.
inline constexpr int32_t kSaveFormatVersion = 22;
inline constexpr int32_t kOldestSaveFormatVersion = 1;
inline constexpr size_t kMaxSaveNameLength = 64;

// 1 for a name a save may have.
int IsPlainSaveName(std::string_view name);
// "Data\SaveGames\<name>".
std::string SaveFolderName(std::string_view name);
// The folder a save is read from: the save's own, or, when a crash came between the two renames
// of a commit, the previous save still kept aside. Empty when there is neither.
std::string FindSaveFolder(std::string_view name, const platform::Files& files = platform::GameFiles());

// Tests stop a save between two files with this hook: called after each file is written, a 0
// ends the save there as a failed write would.
using SaveFileHook = int (*)(const char* fileName);
void SetSaveFileHook(SaveFileHook hook);
// 1 to go on; what the hook says when one is set.
int PassSaveFileHook(const char* fileName);

class SaveFolderWriter {
public:
    explicit SaveFolderWriter(std::string_view name, const platform::Files& files = platform::GameFiles());
    SaveFolderWriter(const SaveFolderWriter&) = delete;
    SaveFolderWriter& operator=(const SaveFolderWriter&) = delete;
    // A writer never committed leaves its working folder behind for nobody: it is removed.
    ~SaveFolderWriter();

    // Refuses a name that is not plain (logged); empties and creates the working folder. 1 when
    // files may be written into QueryFolder().
    int Begin();
    // The working folder's game name, where every file of the save goes.
    const std::string& QueryFolder() const { return working_; }
    // Puts the working folder in the save's place; the previous save is removed only once the
    // new one stands. 1 when done; 0 leaves the previous save in place (logged).
    int Commit();
    void Abandon();

private:
    const platform::Files& files_;
    std::string name_;
    std::string target_, working_, previous_;
    bool begun_ = false;
};
