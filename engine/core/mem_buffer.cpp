/*
 * Holds a growable block of bytes that is written and read through one shared position_. Writing
 * grows the block from the pool as needed, reading is checked against size_, and Rewind takes
 * position_ back to the start between the two. The kBorrowed flag marks a block that the buffer
 * must not free; growing replaces such a block with a copy of its own. Failures are kept in
 * error_, which Reset leaves standing and Rewind clears.
 */
#include "engine/core/mem_buffer.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"

namespace {
constexpr uint32_t kBorrowed = 1;
}

MemBuffer::MemBuffer(MemManager* pool) : pool_(pool) {}

MemBuffer::~MemBuffer() {
    Reset();
}

void MemBuffer::Reset() {
    if (data_ && !(flags_ & kBorrowed) && pool_)
        pool_->Free(&data_);
    data_ = nullptr;
    flags_ = 0;
    size_ = position_ = bytesRead_ = 0;
}

int MemBuffer::Reserve(uint32_t count) {
    uint64_t needed = uint64_t(position_) + count;
    if (needed > UINT32_MAX) {
        error_ = kErrorNoMemory;
        return 0;
    }
    if (size_ >= needed)
        return 1;
    uint64_t capacity = size_;
    while (capacity < needed) {
        // With a first growth of 100 and a step of 50, an empty buffer asked for 120 bytes gets
        // 150. A step of 0 goes straight to the size needed.
        uint64_t step = capacity == 0 ? firstGrowth_ : growthStep_;
        capacity += step ? step : needed - capacity;
    }
    if (capacity > UINT32_MAX)
        capacity = needed;
    return Grow(static_cast<uint32_t>(capacity - size_)) == ERRORSTATUS_OK ? 1 : 0;
}

ERRORSTATUS MemBuffer::Grow(uint32_t count) {
    uint8_t* fresh = nullptr;
    if (!pool_ || pool_->Allocate(&fresh, size_ + count, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        error_ = kErrorNoMemory;
        return ERRORSTATUS_FAILED;
    }
    // Only the bytes before position_ move to the new block, so growing after a step back drops
    // what followed.
    if (data_ && position_)
        std::memcpy(fresh, data_, position_ < size_ ? position_ : size_); // a failed read may leave it past the end
    if (data_ && !(flags_ & kBorrowed))
        pool_->Free(&data_);
    data_ = fresh;
    size_ += count;
    flags_ &= ~kBorrowed;
    return ERRORSTATUS_OK;
}

uint32_t MemBuffer::Write(const void* source, uint32_t count) {
    if (!Reserve(count)) {
        ENGINE_ASSERT();
        return 0;
    }
    // Callers get an offset because growth can move the block. A null source still advances
    // position_, leaving room that WriteAt can fill later.
    uint32_t offset = position_;
    if (source && count)
        std::memcpy(data_ + offset, source, count);
    position_ += count;
    return offset;
}

uint32_t MemBuffer::WriteAt(const void* source, uint32_t count, uint32_t offset) {
    // Only bytes that position_ has already passed can be overwritten, so WriteAt never grows the
    // block.
    if (offset >= position_ || uint64_t(offset) + count > position_) {
        ENGINE_ASSERT();
        return offset;
    }
    if (source && count)
        std::memcpy(data_ + offset, source, count);
    return offset;
}

void MemBuffer::SetGrowth(uint32_t first, uint32_t step) {
    firstGrowth_ = first;
    growthStep_ = step;
}

void MemBuffer::Attach(void* data, uint32_t length, int owned) {
    Reset();
    data_ = static_cast<uint8_t*>(data);
    size_ = length;
    // An owned block is later freed through pool_, so it must come from this buffer's pool.
    flags_ = owned ? 0 : kBorrowed;
}

void MemBuffer::Detach() {
    // Clearing data_ first keeps Reset from freeing the block, which is now the caller's to
    // release.
    data_ = nullptr;
    flags_ = 0;
    Reset();
}

const uint8_t* MemBuffer::Read(uint32_t count) {
    if (position_ >= size_) {
        DebugMessageF("Trying to read position %d from a %d sized buffer", position_, size_);
        ENGINE_ASSERT();
        error_ = kErrorPastEnd;
        return nullptr;
    }
    const uint8_t* bytes = data_ + position_;
    uint64_t end = uint64_t(position_) + count;
    // The position and the count of bytes read advance even past the end, so a further read
    // reports the position it stands at.
    uint32_t step = static_cast<uint32_t>((end > UINT32_MAX ? UINT32_MAX : end) - position_);
    position_ += step;
    bytesRead_ += step;
    // Reading 4 bytes at position 8 of a 10-byte buffer returns null and leaves position_ at 12.
    if (end > size_) {
        DebugMessage("Overran end of MemBuffer.");
        ENGINE_ASSERT();
        error_ = kErrorPastEnd;
        return nullptr;
    }
    return bytes;
}

int MemBuffer::ReadInto(void* destination, uint32_t count) {
    const uint8_t* bytes = Read(count);
    if (!bytes)
        return 0;
    if (count)
        std::memcpy(destination, bytes, count);
    return 1;
}

const char* MemBuffer::ReadString(char* destination, uint32_t size) {
    uint32_t end = position_;
    while (end < size_ && data_[end] != 0)
        ++end;
    // The terminator must lie in the buffer and fit the destination too: abc needs a size of 4.
    // Unlike in Read, a failure does not move position_.
    if (end >= size_ || !destination || size == 0 || end - position_ + 1 > size) {
        DebugMessage("Overran end of MemBuffer.");
        error_ = kErrorPastEnd;
        return nullptr;
    }
    uint32_t length = end - position_ + 1;
    std::memcpy(destination, data_ + position_, length);
    position_ += length;
    bytesRead_ += length;
    return destination;
}

ERRORSTATUS MemBuffer::SetPosition(uint32_t position) {
    if (position > size_) {
        DebugMessageF("Trying to set position %d in a %d sized buffer.", position, size_);
        error_ = kErrorPastEnd;
        return ERRORSTATUS_FAILED;
    }
    position_ = position;
    return ERRORSTATUS_OK;
}

void MemBuffer::Rewind() {
    position_ = 0;
    bytesRead_ = 0;
    error_ = 0;
}

void MemBuffer::TrimToSize() {
    if (position_ == 0 || !data_) {
        Reset();
        return;
    }
    uint8_t* exact = nullptr;
    // The old block is released only after the copy, so a failed allocation leaves the contents in
    // place.
    if (pool_->Allocate(&exact, position_, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        error_ = kErrorNoMemory;
        return;
    }
    std::memcpy(exact, data_, position_);
    uint32_t length = position_;
    if (!(flags_ & kBorrowed))
        pool_->Free(&data_);
    data_ = exact;
    size_ = length;
    position_ = length;
    flags_ = kBorrowed; // the caller takes the block with QueryData and Detach
}

void MemBuffer::QueryData(void** data, uint32_t* length) const {
    if (data)
        *data = data_;
    // The length is position_, not the allocated size, so it is 0 after Rewind.
    if (length)
        *length = position_;
}
