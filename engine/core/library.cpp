/*
 * Keeps a directory of named blocks, found inside library files or standing for whole files, and
 * reads their bytes on request. Registration lists the files that fit a mask, walks them and adds
 * an entry for each wanted block to a linked list, where a later entry replaces an earlier one of
 * the same name. A read finds the entry by hash and name, opens its file again, loads the stored
 * bytes and expands them if they are compressed. The shared mutex covers only the file listing
 * service, not the directory list.
 */
#include "engine/core/library.h"

#include <cctype>
#include <cstring>
#include <mutex>

#include "engine/core/debug_log.h"
#include "engine/core/disk_data.h"
#include "engine/core/file_names.h"
#include "engine/core/lzss_coder.h"
#include "engine/core/mem_manager.h"
#include "engine/core/name_hash.h"
#include "engine/core/string_utils.h"
#include "platform/files.h"

namespace {

// The listing service is shared by every Library, possibly on the loader and interface threads.
struct SharedFiles {
    std::mutex mutex;
    DiskData disk{&Library::Pool()};
};

SharedFiles& Shared() {
    // Never deleted, so no destructor running at exit can find it gone.
    static SharedFiles* shared = new SharedFiles;
    return *shared;
}

// kTypeAll is a wildcard only on the wanted side.
bool TypeMatches(uint32_t wanted, uint32_t type) {
    return wanted == kTypeAll || wanted == type;
}

// Leaves the stream at its end, so a caller must seek before reading. A failure yields 0, the same
// as an empty file.
uint64_t LengthOf(std::FILE* stream) {
    if (::fseeko(stream, 0, SEEK_END) != 0)
        return 0;
    off_t end = ::ftello(stream);
    return end < 0 ? 0 : uint64_t(end);
}

} // namespace

MemManager& Library::Pool() {
    static MemManager pool("Library");
    return pool;
}

void MakeLibData(_LIBDATA* entry, const char* name, const char* path, uint32_t dataOffset, uint32_t storedSize,
                 uint32_t type, uint8_t compressed) {
    std::memset(entry, 0, sizeof(*entry));
    SetBlockName(entry->name, name);
    SafeStrNCpy(entry->path, path ? path : "", sizeof(entry->path));
    // Hashed from the name as stored in the entry, not as passed in. FindLibrary prepares its key
    // the same way, so the two hashes agree.
    entry->hash = NameHash(entry->name);
    entry->dataOffset = dataOffset;
    entry->storedSize = storedSize;
    entry->type = type;
    entry->compressed = compressed;
}

Library::Library() = default;

Library::~Library() {
    UnregisterBlocks("*.*", kTypeAll);
    ReleaseContents(&directory_);
}

// ---- list primitives

ERRORSTATUS Library::AddLibData(_LIBDATA** list, const _LIBDATA* entry) {
    _LIBDATA* copy = nullptr;
    if (!list || !entry || Pool().Allocate(&copy, sizeof(_LIBDATA), __FILE__, __LINE__) != ERRORSTATUS_OK)
        return Fail(kErrorNoEntryMemory);
    std::memcpy(copy, entry, sizeof(_LIBDATA));
    // Overwrites the link copied from the source entry, which may belong to another list. New
    // entries go to the head.
    copy->next = *list;
    *list = copy;
    return ERRORSTATUS_OK;
}

ERRORSTATUS Library::AddLibDataNoDup(_LIBDATA** list, const _LIBDATA* entry) {
    _LIBDATA* found = nullptr;
    _LIBDATA* previous = nullptr;
    // Dropping the old entry first keeps one entry per name in a list filled through here, and the
    // latest registration wins.
    if (FindLibData(list, entry, &found, &previous) == ERRORSTATUS_OK)
        RemoveLibData(list, &found, previous);
    return AddLibData(list, entry);
}

// On success a null previous means that the entry is the list head, which is what RemoveLibData
// expects.
ERRORSTATUS Library::FindLibData(_LIBDATA** list, const _LIBDATA* entry, _LIBDATA** found, _LIBDATA** previous) {
    *found = nullptr;
    *previous = nullptr;
    if (!list || !entry)
        return ERRORSTATUS_FAILED;
    _LIBDATA* before = nullptr;
    for (_LIBDATA* e = *list; e; before = e, e = e->next) {
        // The hash rejects most entries cheaply; the name comparison settles collisions.
        if (e->hash == entry->hash && std::strncmp(e->name, entry->name, kBlockNameSize) == 0) {
            *found = e;
            *previous = before;
            return ERRORSTATUS_OK;
        }
    }
    return ERRORSTATUS_FAILED;
}

// The previous pointer must be the direct predecessor, or null for the head. The caller's entry
// pointer moves on to the following entry, so a loop can continue from it.
void Library::RemoveLibData(_LIBDATA** list, _LIBDATA** entry, _LIBDATA* previous) {
    if (!list || !entry || !*entry)
        return;
    _LIBDATA* next = (*entry)->next;
    if (previous)
        previous->next = next;
    else
        *list = next;
    Pool().Free(entry);
    *entry = next;
}

void Library::ReleaseContents(_LIBDATA** list) {
    if (!list)
        return;
    while (*list) {
        _LIBDATA* next = (*list)->next;
        Pool().Free(list);
        *list = next;
    }
}

// ---- registration

ERRORSTATUS Library::RegisterBlocks(const char* mask, uint32_t type) {
    return RegisterBlocksInternal(mask, type, &directory_);
}

// Does the same walk as RegisterBlocks but fills the caller's list and leaves the directory alone.
// The entries come from Pool() and are freed with ReleaseContents.
ERRORSTATUS Library::RequestContents(const char* mask, _LIBDATA** list) {
    return RegisterBlocksInternal(mask, kTypeAll, list);
}

ERRORSTATUS Library::RequestSpecificContents(const char* mask, uint32_t type, _LIBDATA** list) {
    return RegisterBlocksInternal(mask, type, list);
}

ERRORSTATUS Library::RegisterBlocksInternal(const char* mask, uint32_t type, _LIBDATA** list) {
    if (!mask || !IsLegalDOSFn(mask, nullptr))
        return Fail(kErrorIllegalName);
    _FILESTATS* files = nullptr;
    {
        // The lock is held for the listing only, so other threads are not kept waiting while the
        // files are opened and walked.
        SharedFiles& shared = Shared();
        std::lock_guard lock(shared.mutex);
        if (shared.disk.QueryStatList(mask, &files) != ERRORSTATUS_OK)
            return Fail(kErrorFile);
    }
    if (!files)
        return Fail(kErrorNoMatch);
    ERRORSTATUS result = ERRORSTATUS_OK;
    // Stops at the first file that fails. Entries from the files before it stay in the list, and
    // the file list is released either way.
    for (_FILESTATS* file = files; file && result == ERRORSTATUS_OK; file = file->next)
        result = RegisterOneFile(file->path, type, list);
    std::lock_guard lock(Shared().mutex);
    Shared().disk.ReleaseStatList(&files);
    return result;
}

ERRORSTATUS Library::RegisterOneFile(const char* path, uint32_t type, _LIBDATA** list) {
    std::FILE* stream = platform::GameFiles().Open(path, "rb");
    if (!stream) {
        DebugErrorF("Library::RegisterBlocksInternal unable to request block from %s", path);
        return Fail(kErrorFile);
    }
    _LIBHEADER header;
    std::vector<LibraryBlockInfo> blocks;
    uint16_t code = WalkLibraryFile(stream, &header, &blocks, path);
    std::fclose(stream);
    // Nothing usable was read: no blocks and a header count of zero. Other faults fall through, so
    // that the blocks already found are added before the error is returned.
    if (code == kErrorHeader && blocks.empty() && header.count == 0) {
        DebugErrorF("Library::RegisterBlocksInternal unable to request block from %s", path);
        return Fail(kErrorFile);
    }
    // Blocks before a fault stay registered, as the walk found them.
    for (const LibraryBlockInfo& block : blocks) {
        if (!TypeMatches(type, block.header.type))
            continue;
        _LIBDATA entry;
        // The walk gives the offset of the block's header; adding the header size makes the entry
        // point straight at the stored bytes.
        MakeLibData(&entry, block.header.name, path, block.headerOffset + kBlockHeaderSize, block.header.storedSize,
                    block.header.type, block.header.compressed ? 1 : 0);
        if (AddLibDataNoDup(list, &entry) != ERRORSTATUS_OK)
            return ERRORSTATUS_FAILED;
    }
    // A header fault is reported as a file error; other codes pass through unchanged.
    if (code)
        return Fail(code == kErrorHeader ? kErrorFile : code);
    return ERRORSTATUS_OK;
}

ERRORSTATUS Library::UnregisterBlocks(const char* mask, uint32_t type) {
    if (!mask || !IsLegalDOSFn(mask, nullptr))
        return Fail(kErrorIllegalName);
    int removed = 0;
    _LIBDATA* previous = nullptr;
    _LIBDATA* entry = directory_;
    while (entry) {
        // The mask is tested against the path of the file, not the block name, so one call can
        // drop all blocks of a library.
        if (TestFilename(entry->path, mask) && TypeMatches(type, entry->type)) {
            // This advances entry itself, and previous stays put because it is still the
            // predecessor of the next entry.
            RemoveLibData(&directory_, &entry, previous);
            removed = 1;
        } else {
            previous = entry;
            entry = entry->next;
        }
    }
    // Finding nothing to remove returns failure without going through Fail.
    return removed ? ERRORSTATUS_OK : ERRORSTATUS_FAILED;
}

ERRORSTATUS Library::RegisterFile(const char* name, const char* path, uint32_t type) {
    std::FILE* stream = path ? platform::GameFiles().Open(path, "rb") : nullptr;
    if (!stream) {
        DebugMessageF("Unable to find file %s", path ? path : "");
        return Fail(kErrorFile);
    }
    // The file is opened only to prove that it exists and to measure it. A 1500-byte file becomes
    // an uncompressed block at offset 0 with a stored size of 1500, a field that holds 32 bits.
    uint64_t length = LengthOf(stream);
    std::fclose(stream);
    if (length > UINT32_MAX) {
        DebugMessageF("File %s is too large to register", path);
        return Fail(kErrorFile);
    }
    _LIBDATA entry;
    MakeLibData(&entry, name, path, 0, uint32_t(length), type == kTypeAll ? kTypeFile : type, 0);
    return AddLibDataNoDup(&directory_, &entry);
}

// Results for single files are ignored, so one that cannot be registered does not stop the rest.
// With both kAsFile and kAsLibrary set, a file is registered both ways.
void Library::RegisterDirectory(const char* mask, uint32_t flags, uint32_t type) {
    _FILESTATS* files = nullptr;
    {
        std::lock_guard lock(Shared().mutex);
        Shared().disk.QueryStatList(mask, &files);
    }
    if (!files) {
        DebugMessageF("No %s files in current directory.", mask ? mask : "");
        return;
    }
    for (_FILESTATS* file = files; file; file = file->next) {
        char path[_FILESTATS::kPathSize];
        SafeStrNCpy(path, file->path, sizeof(path));
        // Done before the name is split off, so it affects both path and name: "data/song.wav"
        // becomes "DATA/SONG.WAV", and with kCutExtension the name is "SONG".
        if (flags & kUpperCase) {
            for (char* p = path; *p; ++p)
                *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        }
        const char* base = path;
        for (const char* p = path; *p; ++p) {
            if (*p == '\\' || *p == '/')
                base = p + 1;
        }
        char name[_FILESTATS::kPathSize];
        SafeStrNCpy(name, base, sizeof(name));
        if (flags & kCutExtension) {
            // Cuts at the last dot, so "a.b.c" becomes "a.b". The directory part is already gone,
            // so a dot in a folder name cannot be hit.
            if (char* dot = std::strrchr(name, '.'))
                *dot = '\0';
        }
        if (flags & kAsFile)
            RegisterFile(name, path, type);
        if (flags & kAsLibrary)
            RegisterBlocks(path, type);
    }
    std::lock_guard lock(Shared().mutex);
    Shared().disk.ReleaseStatList(&files);
}

// ---- reading

_LIBDATA* Library::FindLibrary(const char* name) const {
    // Names are compared exactly: one longer than an entry can hold names no entry.
    if (!name || std::strlen(name) >= kBlockNameSize)
        return nullptr;
    char key[kBlockNameSize];
    SetBlockName(key, name);
    const uint32_t hash = NameHash(key);
    for (_LIBDATA* e = directory_; e; e = e->next) {
        if (e->hash == hash && std::strncmp(e->name, key, kBlockNameSize) == 0)
            return e;
    }
    return nullptr;
}

// The result points into the directory and is valid only until that entry is unregistered or
// replaced. The overload below gives a copy that outlives it.
_LIBDATA* Library::RequestLibData(const char* name) {
    _LIBDATA* entry = FindLibrary(name);
    if (!entry)
        Fail(kErrorNotRegistered);
    return entry;
}

ERRORSTATUS Library::RequestLibData(const char* name, _LIBDATA* copy) {
    _LIBDATA* entry = FindLibrary(name);
    if (!entry || !copy)
        return Fail(kErrorNotRegistered);
    std::memcpy(copy, entry, sizeof(_LIBDATA));
    // Cuts the copy off from the directory, so it cannot be followed into entries that may be
    // freed later.
    copy->next = nullptr;
    return ERRORSTATUS_OK;
}

ERRORSTATUS Library::RequestLibrary(const char* name, void** data, uint32_t* size) {
    _LIBDATA* entry = FindLibrary(name);
    if (!entry)
        return Fail(kErrorNotRegistered);
    return RequestLibrary(entry, data, size);
}

ERRORSTATUS Library::ReadStored(const char* path, uint32_t offset, uint32_t size, uint8_t** data) {
    *data = nullptr;
    std::FILE* stream = platform::GameFiles().Open(path, "rb");
    if (!stream)
        return Fail(kErrorFile);
    uint16_t failure = 0;
    // The range is checked before allocating, so a damaged size cannot ask for memory beyond the
    // file's length. The sum is 64-bit: offset 4294967000 plus size 1000 would wrap to 704 in 32
    // bits. LengthOf moves the position, so the seek has to follow it. An empty block still
    // allocates one byte.
    if (uint64_t(offset) + size > LengthOf(stream) || ::fseeko(stream, off_t(offset), SEEK_SET) != 0)
        failure = kErrorFile;
    else if (Pool().Allocate(data, size ? size : 1u, __FILE__, __LINE__) != ERRORSTATUS_OK)
        failure = kErrorNoMemory;
    else if (std::fread(*data, 1, size, stream) != size)
        failure = kErrorFile;
    std::fclose(stream);
    if (failure) {
        if (*data)
            Pool().Free(data);
        return Fail(failure);
    }
    return ERRORSTATUS_OK;
}

// Takes over the stored buffer and frees it on every path. The caller must have checked that
// storedSize covers the prefix, or the subtraction below would wrap.
ERRORSTATUS Library::Expand(uint8_t** stored, uint32_t storedSize, void** data, uint32_t* size) {
    const uint32_t expanded = ReadLE32(*stored);
    const uint32_t streamSize = storedSize - kCompressedPrefix;
    // The expanded size comes from the file, so it is held against the most that this many coded
    // bytes can produce before memory is requested for it.
    if (expanded > LargestExpansion(streamSize)) {
        DebugMessageF("Library block claims %u bytes from a %u byte stream", expanded, streamSize);
        Pool().Free(stored);
        return Fail(kErrorExpand);
    }
    uint8_t* out = nullptr;
    if (Pool().Allocate(&out, expanded ? expanded : 1u, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        Pool().Free(stored);
        return Fail(kErrorNoMemory);
    }
    LZSSCoder coder(&Pool());
    if (coder.QueryError()) {
        Pool().Free(&out);
        Pool().Free(stored);
        return Fail(coder.QueryError());
    }
    coder.SetInput(*stored + kCompressedPrefix, streamSize);
    coder.SetOutput(out, expanded);
    uint32_t decoded = 0;
    ERRORSTATUS result = coder.Decompress(&decoded);
    // These bytes are the coder's input, so they are freed only once decoding has ended.
    Pool().Free(stored);
    // Output shorter than the block claimed counts as failure, and the partial buffer is dropped.
    if (result != ERRORSTATUS_OK || decoded != expanded) {
        Pool().Free(&out);
        return Fail(kErrorExpand);
    }
    *data = out;
    *size = expanded;
    return ERRORSTATUS_OK;
}

ERRORSTATUS Library::RequestLibrary(const _LIBDATA* entry, void** data, uint32_t* size) {
    if (!entry || !data || !size)
        return Fail(kErrorNotRegistered);
    *data = nullptr;
    uint8_t* stored = nullptr;
    // Rejects a block too short to hold its size prefix, which Expand reads without checking.
    if (entry->compressed && entry->storedSize < kCompressedPrefix)
        return Fail(kErrorExpand);
    if (ReadStored(entry->path, entry->dataOffset, entry->storedSize, &stored) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    // Expand now owns the stored buffer. An uncompressed block hands that same buffer to the
    // caller, who returns it with ReleaseLibrary.
    if (entry->compressed)
        return Expand(&stored, entry->storedSize, data, size);
    *data = stored;
    *size = entry->storedSize;
    return ERRORSTATUS_OK;
}

ERRORSTATUS Library::RequestFile(const char* path, void** data, uint32_t* size) {
    if (!path || !data || !size)
        return Fail(kErrorFile);
    std::FILE* stream = platform::GameFiles().Open(path, "rb");
    if (!stream)
        return Fail(kErrorFile);
    // Only measures here; ReadStored opens the file again and repeats the range check, so a file
    // that has shrunk in between fails instead of giving short data.
    uint64_t length = LengthOf(stream);
    std::fclose(stream);
    if (length > UINT32_MAX)
        return Fail(kErrorFile);
    uint8_t* bytes = nullptr;
    if (ReadStored(path, 0, uint32_t(length), &bytes) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    *data = bytes;
    *size = uint32_t(length);
    return ERRORSTATUS_OK;
}

// Takes buffers from RequestLibrary and RequestFile alike, through any Library object, since they
// all share one pool.
void Library::ReleaseLibrary(void** data) {
    if (data && *data)
        Pool().Free(data);
}

ERRORSTATUS Library::OpenBlockStream(const char* name, std::FILE** stream, uint32_t* size) {
    if (!stream)
        return Fail(kErrorFile);
    *stream = nullptr;
    _LIBDATA* entry = FindLibrary(name);
    if (!entry)
        return Fail(kErrorNotRegistered);
    // A raw stream would deliver the coded bytes, so compressed blocks must go through
    // RequestLibrary.
    if (entry->compressed)
        return Fail(kErrorCompressedStream);
    std::FILE* file = platform::GameFiles().Open(entry->path, "rb");
    if (!file)
        return Fail(kErrorFile);
    // Leaves the stream at the block's first byte. Nothing marks the block's end, so the reader
    // must stop after size bytes.
    if (uint64_t(entry->dataOffset) + entry->storedSize > LengthOf(file) ||
        ::fseeko(file, off_t(entry->dataOffset), SEEK_SET) != 0) {
        std::fclose(file);
        return Fail(kErrorFile);
    }
    *stream = file;
    if (size)
        *size = entry->storedSize;
    return ERRORSTATUS_OK;
}

void Library::CloseBlockStream(std::FILE** stream) {
    if (stream && *stream) {
        std::fclose(*stream);
        *stream = nullptr;
    }
}

// Moves entries down after a stretch of their file has been cut out. Removing 40 bytes at offset
// 100 turns a data offset of 200 into 160 and leaves 60 alone. An entry whose data lay inside the
// cut would be shifted too, so it must leave the list first.
void Library::AdjustOffsets(_LIBDATA** list, const char* path, uint32_t removedOffset, uint32_t removedLength) {
    if (!list || !path)
        return;
    for (_LIBDATA* e = *list; e; e = e->next) {
        if (e->dataOffset > removedOffset && StrICmp(e->path, path) == 0)
            e->dataOffset -= removedLength;
    }
}

// The temporary entry serves only as a search key, for which its hash and name are enough. A name
// that is not registered changes nothing.
void Library::RemoveEntryNamed(const char* name) {
    _LIBDATA key;
    MakeLibData(&key, name, "", 0, 0, 0, 0);
    _LIBDATA* found = nullptr;
    _LIBDATA* previous = nullptr;
    if (FindLibData(&directory_, &key, &found, &previous) == ERRORSTATUS_OK)
        RemoveLibData(&directory_, &found, previous);
}
