#pragma once
// A growable byte buffer over a pool, with a read and a write position: it builds and parses
// serialised blocks. It is either being written (capacity, bytes written) or read (attached data,
// read position).
#include <cstdint>

#include "engine/core/error_status.h"

class MemManager;

class MemBuffer {
public:
    static constexpr uint16_t kErrorNoMemory = 1201;
    static constexpr uint16_t kErrorPastEnd = 1202;

    explicit MemBuffer(MemManager* pool);
    MemBuffer(const MemBuffer&) = delete;
    MemBuffer& operator=(const MemBuffer&) = delete;
    ~MemBuffer();

    void Reset();
    // Appends count bytes (only reserves them when source is null); the offset written at.
    uint32_t Write(const void* source, uint32_t count);
    uint32_t WriteAt(const void* source, uint32_t count, uint32_t offset);
    int Reserve(uint32_t count);
    ERRORSTATUS Grow(uint32_t count);
    void SetGrowth(uint32_t first, uint32_t step);
    void Attach(void* data, uint32_t length, int owned);
    void Detach();
    // The next count bytes, or null past the end (the position then stays where it was).
    const uint8_t* Read(uint32_t count);
    int ReadInto(void* destination, uint32_t count);
    // Copies a NUL-terminated string, terminator included, into a buffer of `size` characters.
    const char* ReadString(char* destination, uint32_t size);
    ERRORSTATUS SetPosition(uint32_t position);
    void Rewind();
    void TrimToSize();
    void QueryData(void** data, uint32_t* length) const;

    uint16_t QueryError() const { return error_; }
    uint32_t QueryBytesRead() const { return bytesRead_; }
    uint32_t QueryBytesLeft() const { return size_ > position_ ? size_ - position_ : 0; }
    uint32_t QueryPosition() const { return position_; }
    uint32_t QuerySize() const { return size_; }

private:
    MemManager* pool_;
    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t position_ = 0;
    uint32_t firstGrowth_ = 1024;
    uint32_t growthStep_ = 1024;
    uint32_t bytesRead_ = 0;
    uint16_t error_ = 0;
    uint32_t flags_ = 0;
};
