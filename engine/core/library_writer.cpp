// Writing blocks into library files. A file is never changed in place where a failure could lose
// data: adding, replacing and removing write a complete new file beside the old one and rename it
// over, so a failed write leaves the old file and the directory as they were.
#include <cstring>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/file_names.h"
#include "engine/core/library.h"
#include "engine/core/lzss_coder.h"
#include "engine/core/mem_manager.h"
#include "engine/core/name_hash.h"
#include "platform/files.h"

namespace {

constexpr uint32_t kCopyChunk = 65536;

// Copies through the buffer in pieces, so memory use does not grow with the block: with 65536
// bytes of buffer, 150000 bytes go as 65536, 65536 and 18928. The buffer must not be empty, or the
// count would never go down. The output is written at its current position.
bool CopyRange(std::FILE* from, std::FILE* to, uint64_t offset, uint64_t count, std::vector<uint8_t>& buffer) {
    if (::fseeko(from, off_t(offset), SEEK_SET) != 0)
        return false;
    while (count > 0) {
        size_t chunk = count < buffer.size() ? size_t(count) : buffer.size();
        if (std::fread(buffer.data(), 1, chunk, from) != chunk || std::fwrite(buffer.data(), 1, chunk, to) != chunk)
            return false;
        count -= chunk;
    }
    return true;
}

// The blocks of an existing library file and the stream they were read from.
struct OpenLibrary {
    std::FILE* stream = nullptr;
    _LIBHEADER header;
    std::vector<LibraryBlockInfo> blocks;
    // Closes the stream on each early return of the callers. Code that closes it sooner must set
    // it to null.
    ~OpenLibrary() {
        if (stream)
            std::fclose(stream);
    }
};

// Writes a new version of `path`: the kept blocks of `old` (all but `skip`, -1 for none) and,
// when `block` is given, that block at the end. Gives the new block's data offset.
uint16_t RewriteLibrary(const char* path, const OpenLibrary* old, int skip, uint16_t count, const _LIBBLOCKHDR* block,
                        const void* data, uint32_t* dataOffset) {
    platform::ReplacementFile out;
    if (!out.Open(path))
        return Library::kErrorWrite;
    uint8_t bytes[kBlockHeaderSize];
    _LIBHEADER header;
    // The caller works out the count, and it must equal the number of blocks written below, since
    // a reader walks exactly that many headers.
    header.count = count;
    EncodeLibraryHeader(header, bytes);
    if (std::fwrite(bytes, 1, kLibraryHeaderSize, out.Stream()) != kLibraryHeaderSize)
        return Library::kErrorWrite;
    uint64_t written = kLibraryHeaderSize;
    if (old) {
        std::vector<uint8_t> buffer(kCopyChunk);
        for (size_t i = 0; i < old->blocks.size(); ++i) {
            if (int(i) == skip)
                continue;
            const LibraryBlockInfo& info = old->blocks[i];
            // Header and data are copied as one range, so a kept block retains its type, name and
            // compressed flag without being decoded or packed again.
            uint64_t length = uint64_t(kBlockHeaderSize) + info.header.storedSize;
            if (!CopyRange(old->stream, out.Stream(), info.headerOffset, length, buffer))
                return Library::kErrorFile;
            written += length;
        }
    }
    if (block) {
        // Directory entries hold offsets in 32 bits, so the end of the new block must fit. The sum
        // is made in 64 bits and cannot wrap.
        if (written + kBlockHeaderSize + block->storedSize > UINT32_MAX) {
            DebugMessageF("Library %s would grow past 4 GB", path);
            return Library::kErrorWrite;
        }
        EncodeBlockHeader(*block, bytes);
        // An empty block may come with null data, so the second write is skipped when the size is
        // 0.
        if (std::fwrite(bytes, 1, kBlockHeaderSize, out.Stream()) != kBlockHeaderSize ||
            (block->storedSize && std::fwrite(data, 1, block->storedSize, out.Stream()) != block->storedSize))
            return Library::kErrorWrite;
        // For a block appended to a 57-byte library this gives 57 + 35 = 92, the position of its
        // data and not of its header.
        if (dataOffset)
            *dataOffset = uint32_t(written + kBlockHeaderSize);
    }
    return out.Commit() ? 0 : Library::kErrorWrite;
}

// The stream is stored before the walk, so it is closed by the OpenLibrary even when the walk
// fails.
uint16_t OpenExisting(const char* path, OpenLibrary* library) {
    library->stream = platform::GameFiles().Open(path, "rb");
    if (!library->stream)
        return Library::kErrorFile;
    return WalkLibraryFile(library->stream, &library->header, &library->blocks, path);
}

// A file to write or search is one file: a legal name without wildcards.
bool IsFileName(const char* path) {
    return path && IsLegalDOSFn(path, nullptr) && !std::strpbrk(path, "*?");
}

// The name is cut to 19 characters and padded with zeros as in the file, so a longer name finds
// the block it would have been stored as. Case matters, and the first of several equal names wins.
int FindByName(const OpenLibrary& library, const char* name) {
    char key[kBlockNameSize];
    SetBlockName(key, name);
    for (size_t i = 0; i < library.blocks.size(); ++i) {
        if (std::strncmp(library.blocks[i].header.name, key, kBlockNameSize) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

// Looks in the file itself and not in the directory. A missing block is not an error: the call
// succeeds with found at 0 and leaves offset and header untouched.
ERRORSTATUS Library::FindBlockInFile(const char* file, const char* name, uint32_t* offset, int* found,
                                     _LIBBLOCKHDR* header) {
    if (found)
        *found = 0;
    if (!IsFileName(file))
        return Fail(kErrorIllegalName);
    if (!platform::GameFiles().Exists(file))
        return Fail(kErrorNoFile);
    OpenLibrary library;
    if (uint16_t code = OpenExisting(file, &library))
        return Fail(code);
    int index = FindByName(library, name);
    if (index >= 0) {
        if (found)
            *found = 1;
        if (offset)
            *offset = library.blocks[index].headerOffset;
        if (header)
            *header = library.blocks[index].header;
    }
    return ERRORSTATUS_OK;
}

// Packs the data in memory, rewrites the file, and touches the directory last, so a refusal up to
// and including the rewrite leaves the entries unchanged.
ERRORSTATUS Library::AddLibrary(const char* file, const char* name, uint32_t type, const void* data, uint32_t size,
                                uint32_t* storedSize, uint32_t flags) {
    if (!name || (!data && size)) {
        ENGINE_ASSERT();
        return Fail(kErrorWrite);
    }
    _LIBBLOCKHDR block;
    SetBlockName(block.name, name);
    block.type = type;
    block.storedSize = size;
    const void* bytes = data;

    // Compression: the stream is kept only when it is smaller than the data; otherwise the block
    // is stored as it is, which the format allows for any block.
    uint8_t* packed = nullptr;
    if ((flags & kCompress) && size > 0) {
        LZSSCoder coder(&Pool());
        if (coder.QueryError())
            return Fail(coder.QueryError());
        // Data that does not compress can encode to more than its own size, so an eighth and 16
        // bytes are added: 100000 bytes get 112516, plus 4 for the size prefix.
        const uint64_t room = uint64_t(size) + size / 8 + 16;
        if (room + kCompressedPrefix > UINT32_MAX)
            return Fail(kErrorCompress);
        if (Pool().Allocate(&packed, uint32_t(room + kCompressedPrefix), __FILE__, __LINE__) != ERRORSTATUS_OK)
            return Fail(kErrorNoMemory);
        coder.SetInput(data, size);
        coder.SetOutput(packed + kCompressedPrefix, uint32_t(room));
        uint32_t encoded = 0;
        if (coder.Compress(&encoded) != ERRORSTATUS_OK) {
            Pool().Free(&packed);
            return Fail(kErrorCompress);
        }
        // The prefix counts towards the comparison. Data of 14 bytes that encodes to 10 comes to
        // 14 again, which is no gain, so it is stored plain.
        if (uint64_t(encoded) + kCompressedPrefix < size) {
            WriteLE32(packed, size);
            block.compressed = 1;
            block.storedSize = encoded + kCompressedPrefix;
            bytes = packed;
        }
    }
    // The packed buffer belongs to the pool and has no owner to free it, so returns from here on
    // must go through this.
    auto finish = [&](uint16_t code) {
        if (packed)
            Pool().Free(&packed);
        return code ? Fail(code) : ERRORSTATUS_OK;
    };

    if (!IsFileName(file))
        return finish(kErrorIllegalName);
    OpenLibrary old;
    const bool exists = platform::GameFiles().Exists(file);
    if (!exists && !(flags & kCreate))
        return finish(kErrorNoFile);
    int replaced = -1;
    if (exists) {
        if (uint16_t code = OpenExisting(file, &old))
            return finish(code);
        replaced = FindByName(old, name);
        if (replaced >= 0 && !(flags & kReplace))
            return finish(kErrorExists);
    }
    // A replaced block is dropped and appended again, so the number stays the same; a new name
    // adds one. For a file that does not exist yet the list is empty and the count is 1.
    const uint32_t count = uint32_t(old.blocks.size()) + (replaced >= 0 ? 0 : 1);
    if (count > 0xFFFF) {
        DebugMessageF("Library %s cannot hold more than 65535 blocks", file);
        return finish(kErrorWrite);
    }
    uint32_t dataOffset = 0;
    if (uint16_t code =
            RewriteLibrary(file, exists ? &old : nullptr, replaced, uint16_t(count), &block, bytes, &dataOffset))
        return finish(code);

    if (replaced >= 0) {
        const LibraryBlockInfo& gone = old.blocks[replaced];
        // The order matters. The old entry goes first, then the entries behind the cut are moved
        // down, and the new entry is added last because its offset already refers to the rewritten
        // file and must not be shifted again.
        RemoveEntryNamed(name);
        AdjustOffsets(&directory_, file, gone.headerOffset, kBlockHeaderSize + gone.header.storedSize);
    }
    _LIBDATA entry;
    MakeLibData(&entry, block.name, file, dataOffset, block.storedSize, type, block.compressed);
    if (storedSize)
        *storedSize = block.storedSize;
    if (AddLibDataNoDup(&directory_, &entry) != ERRORSTATUS_OK)
        return finish(kErrorNoEntryMemory);
    return finish(0);
}

// Rewrites the file without the block, then brings the directory into step. A block can be removed
// even if it was not registered here, since it is looked up in the file.
ERRORSTATUS Library::RemoveLibrary(const char* file, const char* name) {
    if (!IsFileName(file))
        return Fail(kErrorIllegalName);
    if (!platform::GameFiles().Exists(file))
        return Fail(kErrorNoFile);
    OpenLibrary old;
    if (uint16_t code = OpenExisting(file, &old))
        return Fail(code);
    int index = FindByName(old, name);
    if (index < 0)
        return Fail(kErrorNotRegistered);
    if (old.header.count == 0)
        return Fail(kErrorCountZero);
    if (uint16_t code = RewriteLibrary(file, &old, index, uint16_t(old.blocks.size() - 1), nullptr, nullptr, nullptr))
        return Fail(code);
    const LibraryBlockInfo& gone = old.blocks[index];
    RemoveEntryNamed(name);
    // Blocks behind the cut lose its whole length, header included: removing 5 bytes of data at
    // header offset 10 moves later data by 40, for example from 85 to 45.
    AdjustOffsets(&directory_, file, gone.headerOffset, kBlockHeaderSize + gone.header.storedSize);
    return ERRORSTATUS_OK;
}

// Overwrites just the block's header in place. The header has a fixed size of 35 bytes, so no data
// moves and no other entry's offset changes.
ERRORSTATUS Library::RenameLibrary(const char* oldName, const char* newName) {
    _LIBDATA* entry = FindLibrary(oldName);
    if (!entry || !newName)
        return Fail(kErrorNotRegistered);
    char key[kBlockNameSize];
    SetBlockName(key, newName);
    // Names are compared after shortening, so a new name that differs only past its 19th character
    // changes nothing and succeeds.
    if (std::strncmp(key, entry->name, kBlockNameSize) == 0)
        return ERRORSTATUS_OK;
    // One name, one block: a name already registered or present in the file is refused.
    if (FindLibrary(key))
        return Fail(kErrorExists);
    if (entry->dataOffset == 0) {
        // A plain file's entry has no header to rewrite.
        SetBlockName(entry->name, key);
        entry->hash = NameHash(entry->name);
        return ERRORSTATUS_OK;
    }
    OpenLibrary library;
    if (OpenExisting(entry->path, &library))
        return Fail(kErrorFile);
    if (FindByName(library, key) >= 0)
        return Fail(kErrorExists);
    int index = FindByName(library, entry->name);
    // The entry must point at the block just found. If the file changed since registration, or an
    // earlier block has the same name, the offsets differ and nothing is written.
    if (index < 0 || library.blocks[index].headerOffset + kBlockHeaderSize != entry->dataOffset)
        return Fail(kErrorFile);
    // The read stream is closed before the file is opened for writing, and cleared so that the
    // destructor does not close it twice.
    std::fclose(library.stream);
    library.stream = nullptr;

    std::FILE* stream = platform::GameFiles().Open(entry->path, "rb+");
    if (!stream)
        return Fail(kErrorFile);
    // Starting from the header that was read keeps the stored size, type and compressed flag; only
    // the name differs.
    _LIBBLOCKHDR header = library.blocks[index].header;
    SetBlockName(header.name, key);
    uint8_t bytes[kBlockHeaderSize];
    EncodeBlockHeader(header, bytes);
    bool ok = ::fseeko(stream, off_t(library.blocks[index].headerOffset), SEEK_SET) == 0 &&
              std::fwrite(bytes, 1, kBlockHeaderSize, stream) == kBlockHeaderSize;
    // Closing comes first in the expression so that it happens even after a failed write. Buffered
    // bytes may not reach the file until then, so its result counts too.
    ok = std::fclose(stream) == 0 && ok;
    if (!ok)
        return Fail(kErrorWrite);
    SetBlockName(entry->name, key);
    // The hash is derived from the name and must change with it. Both are updated only once the
    // file has been written.
    entry->hash = NameHash(entry->name);
    return ERRORSTATUS_OK;
}
