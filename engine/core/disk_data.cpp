/*
 * Serves file contents, directory listings, tracked streams and range cuts on top of
 * platform::GameFiles, taking blocks and listing records from the MemManager pool, which must be
 * set first. Fail stores a code for QueryError; a later success does not clear it, so the code has
 * meaning only right after a failure. Streams from OpenDiskFile stay in a linked list until
 * CloseFile or CloseAllFiles takes them off, and the destructor asserts that the list is empty.
 * Blocks and listings go back through ReleaseBlock and ReleaseStatList.
 */
#include "engine/core/disk_data.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/file_names.h"
#include "engine/core/mem_manager.h"
#include "engine/core/string_utils.h"
#include "platform/files.h"

namespace {

// Files are read whole into 32-bit sized blocks; larger ones are refused.
constexpr uint64_t kLargestBlock = 0xFFFFFFF0u;

bool SeekTo(std::FILE* stream, uint64_t offset) {
    return ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// Moves to the end and back, so a caller can go on reading where it was. A failed tell counts as
// length 0, which makes a size 0 request in RequestBlock fail as past the end.
uint64_t LengthOf(std::FILE* stream) {
    off_t here = ::ftello(stream);
    ::fseeko(stream, 0, SEEK_END);
    off_t end = ::ftello(stream);
    ::fseeko(stream, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

} // namespace

DiskData::DiskData() = default;

DiskData::DiskData(MemManager* pool) : pool_(pool) {
    if (!pool)
        ENGINE_ASSERT();
}

DiskData::~DiskData() {
    // Streams still tracked here are reported, not closed; the owner closes them beforehand.
    if (openFiles_)
        ENGINE_ASSERT();
}

void DiskData::SetMemManager(MemManager* pool) {
    if (!pool)
        ENGINE_ASSERT();
    pool_ = pool;
}

ERRORSTATUS DiskData::Fail(uint16_t code) {
    error_ = code;
    return ERRORSTATUS_FAILED;
}

// The first failure is kept in a local code that makes the later steps skip themselves, so one
// place closes the stream and reports. The caller's size and data are written only on success.
ERRORSTATUS DiskData::RequestBlock(const char* path, uint32_t offset, uint32_t* size, void** data) {
    if (!path || !size || !data || !pool_) {
        ENGINE_ASSERT();
        return Fail(kErrorOpen);
    }
    std::FILE* stream = platform::GameFiles().Open(path, "rb");
    if (!stream) {
        DebugMessageF("Unable to open file %s", path);
        ENGINE_ASSERT();
        return Fail(kErrorOpen);
    }
    uint16_t failure = 0;
    void* block = nullptr;
    uint64_t length = LengthOf(stream);
    // Kept in 64 bits so that an oversized remainder is noticed before it is narrowed for the
    // pool. With size 0 and offset 3, a 10-byte file gives 7.
    uint64_t wanted = *size;
    if (wanted == 0) {
        // An offset exactly at the end fails too, as does an empty file, so no zero-byte block is
        // requested for the rest of a file.
        if (offset >= length) {
            failure = kErrorPastEnd;
        } else {
            wanted = length - offset;
        }
    }
    if (!failure && wanted > kLargestBlock) {
        DebugMessageF("File %s is too large to read (%llu bytes)", path, static_cast<unsigned long long>(wanted));
        failure = kErrorNoMemory;
    }
    if (!failure && !SeekTo(stream, offset))
        failure = kErrorSeek;
    if (!failure && pool_->Allocate(&block, static_cast<uint32_t>(wanted), __FILE__, __LINE__) != ERRORSTATUS_OK)
        failure = kErrorNoMemory;
    // An explicit size is not compared with the file length earlier: asking for 10 bytes of a
    // 5-byte file ends here, and the block goes back to the pool.
    if (!failure && std::fread(block, 1, wanted, stream) != wanted) {
        pool_->Free(&block);
        failure = kErrorRead;
    }
    std::fclose(stream);
    if (failure) {
        ENGINE_ASSERT();
        return Fail(failure);
    }
    if (*size == 0)
        *size = static_cast<uint32_t>(wanted);
    *data = block;
    return ERRORSTATUS_OK;
}

void DiskData::ReleaseBlock(void** data) {
    if (pool_ && data && *data)
        pool_->Free(data);
}

// Inserts each match at its sorted place in the caller's list, so *list must be null or a valid
// list on entry. Finding nothing is a success.
ERRORSTATUS DiskData::QueryStatList(const char* mask, _FILESTATS** list) {
    if (!mask || !list || !pool_)
        return Fail(kErrorNoMemory);
    const char* lastSeparator = nullptr;
    for (const char* p = mask; *p; ++p) {
        if (*p == '\\' || *p == '/')
            lastSeparator = p;
    }
    // Keeps the separator and the caller's spelling: "DATA\*.tech" splits into "DATA\" and
    // "*.tech".
    const std::string directory = lastSeparator ? std::string(mask, lastSeparator + 1) : std::string();
    const char* pattern = lastSeparator ? lastSeparator + 1 : mask;

    std::vector<platform::DirectoryEntry> entries;
    if (!platform::GameFiles().List(directory, entries))
        return ERRORSTATUS_OK; // a folder that is not there matches nothing
    // The order in which entries are found decides between names equal but for case.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });

    for (const auto& entry : entries) {
        if (!TestFilename(entry.name.c_str(), pattern))
            continue;
        // The path field holds 257 bytes with its terminator, so folder and name together may have
        // 256 characters at most.
        if (directory.size() + entry.name.size() >= _FILESTATS::kPathSize) {
            DebugMessageF("File name too long to list: %s%s", directory.c_str(), entry.name.c_str());
            continue;
        }
        _FILESTATS* record = nullptr;
        if (pool_->Allocate(&record, sizeof(_FILESTATS), __FILE__, __LINE__) != ERRORSTATUS_OK) {
            // Gives back the records linked by earlier turns as well, leaving *list null.
            ReleaseStatList(list);
            return Fail(kErrorNoMemory);
        }
        std::memset(record, 0, sizeof(*record));
        std::snprintf(record->path, sizeof(record->path), "%s%s", directory.c_str(), entry.name.c_str());
        // Points into this same record, so a bytewise copy of the record would still refer to the
        // first one's path.
        record->name = record->path + directory.size();
        record->size = static_cast<uint32_t>(entry.size);

        _FILESTATS** link = list;
        // Stops at the first name not less than the new one, which puts an equal name found later
        // in front: "A.tech" followed by "a.TECH" lists a.TECH first.
        while (*link && StrICmp((*link)->name, record->name) < 0)
            link = &(*link)->next;
        record->next = *link;
        *link = record;
    }
    return ERRORSTATUS_OK;
}

void DiskData::ReleaseStatList(_FILESTATS** list) {
    if (!list)
        return;
    while (*list) {
        // Read before the record goes back to the pool, since it is out of reach afterwards.
        _FILESTATS* next = (*list)->next;
        pool_->Free(list);
        *list = next;
    }
}

ERRORSTATUS DiskData::OpenDiskFile(const char* path, const char* mode, std::FILE** stream) {
    if (!stream)
        return Fail(kErrorOpen);
    *stream = path && mode ? platform::GameFiles().Open(path, mode) : nullptr;
    if (!*stream)
        return Fail(kErrorOpen);
    // A stream is handed out only once it is on the open list; otherwise it is closed again and
    // the caller gets null.
    if (CreateOpenFileInfo(*stream) != ERRORSTATUS_OK) {
        std::fclose(*stream);
        *stream = nullptr;
        return Fail(kErrorNoMemory);
    }
    return ERRORSTATUS_OK;
}

ERRORSTATUS DiskData::CreateOpenFileInfo(std::FILE* stream) {
    // Comes from the heap, not the pool, so tracking works without a MemManager. The newest stream
    // stands first.
    auto* record = new (std::nothrow) _OPENFILES{openFiles_, stream};
    if (!record)
        return Fail(kErrorNoMemory);
    openFiles_ = record;
    return ERRORSTATUS_OK;
}

void DiskData::FreeOpenFileInfo(std::FILE* stream) {
    // link is the address of the pointer that leads to the record, so unlinking the first one
    // needs no special case.
    for (_OPENFILES** link = &openFiles_; *link; link = &(*link)->next) {
        if ((*link)->stream == stream) {
            _OPENFILES* record = *link;
            *link = record->next;
            delete record;
            return;
        }
    }
    ENGINE_ASSERT();
}

void DiskData::CloseFile(std::FILE** stream) {
    if (!stream || !*stream)
        return;
    FreeOpenFileInfo(*stream);
    std::fclose(*stream);
    *stream = nullptr;
}

void DiskData::CloseAllFiles() {
    while (openFiles_) {
        // CloseFile deletes the front record and clears the pointer it is given, so the stream is
        // copied out first. The list gets one shorter each turn.
        std::FILE* stream = openFiles_->stream;
        CloseFile(&stream);
    }
}

int DiskData::FileExist(const char* path) {
    std::FILE* stream = path ? platform::GameFiles().Open(path, "rb") : nullptr;
    if (!stream)
        return 0;
    std::fclose(stream);
    return 1;
}

ERRORSTATUS DiskData::GetCurrDirectory(char* buffer, uint32_t size) {
    std::error_code ec;
    std::string current = std::filesystem::current_path(ec).string();
    // The terminator needs room too: a 10-character path takes a size of 11. This failure stores
    // no error code.
    if (ec || !buffer || current.size() + 1 > size)
        return ERRORSTATUS_FAILED;
    std::memcpy(buffer, current.c_str(), current.size() + 1);
    return ERRORSTATUS_OK;
}

// Copies from the current position of both streams; buffer must hold kCopyChunk bytes. A count of
// 20000 goes as 8192, 8192 and 3616, and 0 succeeds at once.
ERRORSTATUS DiskData::CopyFileBlocks(std::FILE* from, std::FILE* to, void* buffer, uint32_t count) {
    while (count > 0) {
        uint32_t chunk = count < kCopyChunk ? count : kCopyChunk;
        if (std::fread(buffer, 1, chunk, from) != chunk)
            return Fail(kErrorRead);
        if (std::fwrite(buffer, 1, chunk, to) != chunk)
            return Fail(kErrorWrite);
        count -= chunk;
    }
    return ERRORSTATUS_OK;
}

// Copies the parts before and after the range into a replacement file. Cutting 5 bytes at 10 from
// 100 copies 10 bytes, seeks to 15 and copies the last 85.
ERRORSTATUS DiskData::RemoveDataBlock(const char* path, uint32_t offset, uint32_t length) {
    if (!path || !pool_)
        return Fail(kErrorOpen);
    void* buffer = nullptr;
    if (pool_->Allocate(&buffer, kCopyChunk, __FILE__, __LINE__) != ERRORSTATUS_OK)
        return Fail(kErrorNoMemory);
    std::FILE* source = platform::GameFiles().Open(path, "rb");
    platform::ReplacementFile replacement;
    ERRORSTATUS result = ERRORSTATUS_OK;
    if (!source || !replacement.Open(path)) {
        result = Fail(kErrorOpen);
    } else {
        uint64_t total = LengthOf(source);
        // The 64-bit sum cannot wrap. An end equal to the total is allowed and cuts the tail,
        // leaving nothing for the second copy.
        uint64_t end = uint64_t(offset) + length;
        if (end > total) {
            result = Fail(kErrorSeek);
        } else if (CopyFileBlocks(source, replacement.Stream(), buffer, offset) != ERRORSTATUS_OK) {
            result = ERRORSTATUS_FAILED;
        } else if (!SeekTo(source, end)) {
            result = Fail(kErrorSeek);
        } else if (CopyFileBlocks(source, replacement.Stream(), buffer, static_cast<uint32_t>(total - end)) !=
                   ERRORSTATUS_OK) {
            result = ERRORSTATUS_FAILED;
        }
    }
    // Closed before Commit, so this function no longer holds the old file open while it is being
    // replaced.
    if (source)
        std::fclose(source);
    if (result == ERRORSTATUS_OK && !replacement.Commit())
        result = Fail(kErrorWrite);
    pool_->Free(&buffer);
    return result;
}

long QueryStreamLength(std::FILE* stream) {
    return stream ? static_cast<long>(LengthOf(stream)) : 0;
}
