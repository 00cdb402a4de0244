#pragma once
// A directory of named, typed blocks gathered from resource-library files ("ZKLLIB") and plain
// files. It hands out a block's bytes by name (expanding compressed blocks), streams stored
// blocks, and writes, replaces, removes and renames blocks in library files, keeping its
// directory in step. Every Library shares the module's "Library" pool, from which directory
// entries and the blocks handed out come; blocks stay valid until ReleaseLibrary.
// A Library object is used by one thread at a time; the shared pool and file listing are locked.
#include <cstdint>
#include <cstdio>

#include "engine/core/error_status.h"
#include "engine/core/library_format.h"

class MemManager;

struct _LIBDATA {
    static constexpr size_t kPathSize = 257;
    _LIBDATA* next;
    char name[kBlockNameSize];
    char path[kPathSize];
    uint32_t hash;
    uint32_t dataOffset; // 0 for a plain file
    uint32_t storedSize;
    uint32_t type;
    uint8_t compressed;
    uint8_t reserved;
};

class Library {
public:
    static constexpr uint16_t kErrorNoMemory = 1001;
    static constexpr uint16_t kErrorNoEntryMemory = 1221;
    static constexpr uint16_t kErrorIllegalName = 1222;
    static constexpr uint16_t kErrorNoMatch = 1223;
    static constexpr uint16_t kErrorNotLibrary = 1224;
    static constexpr uint16_t kErrorBlockTag = 1225;
    static constexpr uint16_t kErrorNoFile = 1226;
    static constexpr uint16_t kErrorFile = 1227;
    static constexpr uint16_t kErrorNotRegistered = 1228;
    static constexpr uint16_t kErrorHeader = 1229;
    static constexpr uint16_t kErrorWrite = 1230;
    static constexpr uint16_t kErrorExists = 1231;
    static constexpr uint16_t kErrorCountZero = 1232;
    static constexpr uint16_t kErrorExpand = 1233;
    static constexpr uint16_t kErrorCompress = 1234;
    static constexpr uint16_t kErrorCompressedStream = 1235;

    // AddLibrary flags.
    static constexpr uint32_t kCreate = 1;
    static constexpr uint32_t kReplace = 2;
    static constexpr uint32_t kCompress = 4;

    // RegisterDirectory flags.
    static constexpr uint32_t kCutExtension = 1;
    static constexpr uint32_t kUpperCase = 2;
    static constexpr uint32_t kAsFile = 4;
    static constexpr uint32_t kAsLibrary = 8;

    Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();

    uint16_t QueryError() const { return error_; }

    // Directory building.
    ERRORSTATUS RegisterBlocks(const char* mask, uint32_t type);
    ERRORSTATUS UnregisterBlocks(const char* mask, uint32_t type);
    ERRORSTATUS RegisterFile(const char* name, const char* path, uint32_t type);
    void RegisterDirectory(const char* mask, uint32_t flags, uint32_t type);
    ERRORSTATUS RequestContents(const char* mask, _LIBDATA** list);
    ERRORSTATUS RequestSpecificContents(const char* mask, uint32_t type, _LIBDATA** list);
    void ReleaseContents(_LIBDATA** list);
    void ReleaseSpecificContents(_LIBDATA** list) { ReleaseContents(list); }

    // List primitives, on any list head.
    ERRORSTATUS AddLibData(_LIBDATA** list, const _LIBDATA* entry);
    ERRORSTATUS AddLibDataNoDup(_LIBDATA** list, const _LIBDATA* entry);
    ERRORSTATUS FindLibData(_LIBDATA** list, const _LIBDATA* entry, _LIBDATA** found, _LIBDATA** previous);
    void RemoveLibData(_LIBDATA** list, _LIBDATA** entry, _LIBDATA* previous);
    _LIBDATA* QueryLibDataHead(_LIBDATA** list) const { return list ? *list : nullptr; }
    _LIBDATA* QueryDirectory() const { return directory_; }

    // Reading.
    ERRORSTATUS RequestLibData(const char* name, _LIBDATA* copy);
    _LIBDATA* RequestLibData(const char* name);
    _LIBDATA* FindLibrary(const char* name) const;
    ERRORSTATUS RequestLibrary(const char* name, void** data, uint32_t* size);
    ERRORSTATUS RequestLibrary(const _LIBDATA* entry, void** data, uint32_t* size);
    ERRORSTATUS RequestFile(const char* path, void** data, uint32_t* size);
    void ReleaseLibrary(void** data);
    ERRORSTATUS OpenBlockStream(const char* name, std::FILE** stream, uint32_t* size);
    void CloseBlockStream(std::FILE** stream);

    // Writing.
    ERRORSTATUS AddLibrary(const char* file, const char* name, uint32_t type, const void* data, uint32_t size,
                           uint32_t* storedSize, uint32_t flags);
    ERRORSTATUS RemoveLibrary(const char* file, const char* name);
    ERRORSTATUS RenameLibrary(const char* oldName, const char* newName);
    ERRORSTATUS FindBlockInFile(const char* file, const char* name, uint32_t* offset, int* found, _LIBBLOCKHDR* header);
    void AdjustOffsets(_LIBDATA** list, const char* path, uint32_t removedOffset, uint32_t removedLength);

    // The module's shared pool.
    static MemManager& Pool();

private:
    ERRORSTATUS Fail(uint16_t code) {
        error_ = code;
        return ERRORSTATUS_FAILED;
    }
    ERRORSTATUS RegisterBlocksInternal(const char* mask, uint32_t type, _LIBDATA** list);
    ERRORSTATUS RegisterOneFile(const char* path, uint32_t type, _LIBDATA** list);
    ERRORSTATUS ReadStored(const char* path, uint32_t offset, uint32_t size, uint8_t** data);
    ERRORSTATUS Expand(uint8_t** stored, uint32_t storedSize, void** data, uint32_t* size);
    void RemoveEntryNamed(const char* name);

    uint16_t error_ = 0;
    _LIBDATA* directory_ = nullptr;
};

void MakeLibData(_LIBDATA* entry, const char* name, const char* path, uint32_t dataOffset, uint32_t storedSize,
                 uint32_t type, uint8_t compressed);
