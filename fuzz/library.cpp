// Resource-library files from outside: registration walks the headers, reading expands blocks,
// and the block search of the writer walks them again. None may read or write out of bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "platform/files.h"

namespace {

// Writes the input to Fuzz.zkl in a scratch folder and drives the resource library over it. Folder
// is built once per process and makes its path the root of the game files, which the bare file
// name used later relies on. The entry point registers the file, asks for every directory entry
// both as a memory block and as a stream, and ends with a block search that goes by file name
// instead of the directory.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = "/dev/shm/fuzz-library-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            pattern = "/tmp";
        path = pattern;
        platform::GameFiles().SetRoot(path);
        SetDebugLogPath("/dev/null");
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    {
        std::FILE* file = std::fopen((folder.path / "Fuzz.zkl").c_str(), "wb");
        if (!file)
            return 0;
        std::fwrite(data, 1, size, file);
        // Closing flushes the buffered bytes, so it has to come before the library opens the file.
        std::fclose(file);
    }
    Library library;
    library.RegisterBlocks("Fuzz.zkl", kTypeAll);
    for (_LIBDATA* entry = library.QueryDirectory(); entry; entry = entry->next) {
        void* block = nullptr;
        uint32_t blockSize = 0;
        if (library.RequestLibrary(entry, &block, &blockSize) == ERRORSTATUS_OK)
            library.ReleaseLibrary(&block);
        std::FILE* stream = nullptr;
        if (library.OpenBlockStream(entry->name, &stream, &blockSize) == ERRORSTATUS_OK)
            library.CloseBlockStream(&stream);
    }
    int found = 0;
    uint32_t offset = 0;
    _LIBBLOCKHDR header;
    library.FindBlockInFile("Fuzz.zkl", "English", &offset, &found, &header);
    return 0;
}
