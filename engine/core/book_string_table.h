#pragma once
// String tables: books whose items are named strings, looked up by book and key. Tables come
// from "STRT" library blocks or from text files ("Data\English.str") with bracketed book names
// and keys. A book's strings are one run of NUL-terminated texts; each key's tag holds its
// string's offset in that run, so a book keeps its keyed strings within its first 64 KB.
// A missing book or key never fails the caller: it gets "String Not Found" (or null on request).
#include <cstdint>
#include <vector>

#include "engine/core/data_manager.h"
#include "engine/core/disk_data.h"
#include "engine/core/library_format.h"
#include "engine/core/mem_buffer.h"
#include "engine/core/parse_buffer.h"

inline constexpr uint32_t kTypeStringTable = MakeTypeId('S', 'T', 'R', 'T');

class BookStringTable : public DataManager {
public:
    static constexpr uint32_t kInitialBooks = 256;
    static constexpr uint32_t kBlockVersion = 1;
    static constexpr uint32_t kBlockHeaderSize = 12;
    // Offsets of keyed strings are 16-bit; 0xFFFF is no item.
    static constexpr uint32_t kLargestOffset = 0xFFFE;
    static constexpr uint32_t kKeySize = 100;
    static constexpr uint16_t kErrorTagMemory = 1276;
    static constexpr uint16_t kErrorStringMemory = 1381;
    static constexpr uint16_t kErrorBadBlock = 1382;

    static constexpr const char* kNotFound = "String Not Found";

    BookStringTable();
    explicit BookStringTable(Library* library);
    ~BookStringTable() override;

    void LoadTextFiles(const char* mask);
    ERRORSTATUS ParseText(const char* text, uint32_t size);
    const char* QueryString(const char* book, const char* key, int nullIfMissing = 0, int logMissing = 1);
    const char* QueryString(uint16_t slot, const char* key, int nullIfMissing = 0, int logMissing = 1);
    ERRORSTATUS CreateTable(const char* name, uint16_t* slot);
    void CloseTable(uint16_t* slot);
    ERRORSTATUS AddString(uint16_t slot, const char* key, const char* text);
    int IsTextTable(uint16_t slot);
    void ReportParseError(const char* message, int line, int column);

    void SetNumBooks(uint32_t count) override;
    ERRORSTATUS LoadBook(const char* name, const uint8_t* data, uint32_t size, uint16_t* slot) override;
    ERRORSTATUS RequestTagBlock(const uint8_t* data, uint32_t size, uint8_t** block, uint32_t* blockSize) override;
    void ReleaseTagBlock(uint8_t** block) override;
    void FreeBook(uint16_t slot) override;
    ERRORSTATUS RequestSaveBlock(uint16_t slot, uint8_t** block, uint32_t* size) override;
    void ReleaseSaveBlock(uint8_t** block) override;

    uint32_t QueryDataSize(uint16_t slot) const { return slot < dataSizes_.size() ? dataSizes_[slot] : 0; }

private:
    void Init();
    // The state of one ParseText run.
    struct ParseState;
    void EndString(ParseState& state);
    void EndTable(ParseState& state);
    void TagKey(ParseState& state, const char* key, uint32_t length);
    void AppendTextLine(ParseState& state, const char* text, uint32_t length);
    // Checks a "STRT" block; gives its data size and its tag block's place.
    bool ReadBlockLayout(const uint8_t* data, uint32_t size, uint32_t* dataSize, uint32_t* tagOffset,
                         uint32_t* tagSize);

    ParseBuffer parser_;
    MemBuffer collector_;
    DiskData disk_;
    std::vector<char*> stringData_;
    std::vector<uint32_t> dataSizes_;
};
