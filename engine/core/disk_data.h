#pragma once
// The engine's file service: whole-file and range reads into pool memory, sorted directory
// listings, streams that the object keeps track of, and cutting a range out of a file. Names are
// game names ("Data\Prefs.ini"), resolved through the platform's file layer.
#include <cstdint>
#include <cstdio>

#include "engine/core/error_status.h"

class MemManager;

struct _OPENFILES {
    _OPENFILES* next;
    std::FILE* stream;
};

struct _FILESTATS {
    static constexpr size_t kPathSize = 257;
    _FILESTATS* next;
    char path[kPathSize];
    char* name; // into path, at the file's name
    uint32_t size;
    uint16_t reserved1;
    uint16_t reserved2;
    uint8_t reserved3;
};

class DiskData {
public:
    static constexpr uint16_t kErrorOpen = 1206;
    static constexpr uint16_t kErrorRead = 1207;
    static constexpr uint16_t kErrorWrite = 1208;
    static constexpr uint16_t kErrorSeek = 1209;
    static constexpr uint16_t kErrorNoMemory = 1211;
    static constexpr uint16_t kErrorPastEnd = 1212;
    static constexpr uint16_t kErrorDirectory = 1213;
    static constexpr uint32_t kCopyChunk = 8192;

    DiskData();
    explicit DiskData(MemManager* pool);
    DiskData(const DiskData&) = delete;
    DiskData& operator=(const DiskData&) = delete;
    ~DiskData();

    void SetMemManager(MemManager* pool);
    // Reads `size` bytes at `offset` (size 0: the rest of the file, given back in size).
    ERRORSTATUS RequestBlock(const char* path, uint32_t offset, uint32_t* size, void** data);
    void ReleaseBlock(void** data);
    ERRORSTATUS QueryStatList(const char* mask, _FILESTATS** list);
    void ReleaseStatList(_FILESTATS** list);

    ERRORSTATUS OpenDiskFile(const char* path, const char* mode, std::FILE** stream);
    ERRORSTATUS OpenFileR(const char* path, std::FILE** stream) { return OpenDiskFile(path, "rb", stream); }
    ERRORSTATUS CreateFile(const char* path, std::FILE** stream) { return OpenDiskFile(path, "wb", stream); }
    ERRORSTATUS OpenFileRW(const char* path, std::FILE** stream) { return OpenDiskFile(path, "rb+", stream); }
    ERRORSTATUS CreateOpenFileInfo(std::FILE* stream);
    void FreeOpenFileInfo(std::FILE* stream);
    _OPENFILES* QueryOpenFileFirst() const { return openFiles_; }
    void CloseFile(std::FILE** stream);
    void CloseAllFiles();

    int FileExist(const char* path);
    ERRORSTATUS GetCurrDirectory(char* buffer, uint32_t size);
    // Removes `length` bytes at `offset`; the file is replaced whole, never left half-written.
    ERRORSTATUS RemoveDataBlock(const char* path, uint32_t offset, uint32_t length);
    ERRORSTATUS CopyFileBlocks(std::FILE* from, std::FILE* to, void* buffer, uint32_t count);

    uint16_t QueryError() const { return error_; }

private:
    ERRORSTATUS Fail(uint16_t code);

    uint16_t error_ = 0;
    MemManager* pool_ = nullptr;
    _OPENFILES* openFiles_ = nullptr;
};

// The stream's length; its position is left where it was.
long QueryStreamLength(std::FILE* stream);
