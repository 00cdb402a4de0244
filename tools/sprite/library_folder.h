#pragma once
// The engine opens libraries by game-folder names: while a command works on a library, the
// library's folder is made the root and the library is named by its file name alone.
#include <filesystem>
#include <string>

#include "platform/files.h"

namespace sprite_tool {

class LibraryFolder {
public:
    explicit LibraryFolder(const std::string& library)
        : previous_(platform::GameFiles().Root()), name_(std::filesystem::path(library).filename().string()) {
        platform::GameFiles().SetRoot(std::filesystem::absolute(library).parent_path());
    }
    LibraryFolder(const LibraryFolder&) = delete;
    LibraryFolder& operator=(const LibraryFolder&) = delete;
    ~LibraryFolder() { platform::GameFiles().SetRoot(previous_); }
    const char* Name() const { return name_.c_str(); }

private:
    std::filesystem::path previous_;
    std::string name_;
};

} // namespace sprite_tool
