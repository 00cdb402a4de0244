/*
 * Resizes by allocating a fresh zeroed buffer, copying the surviving elements and freeing the old
 * one. Pointers obtained from QueryData or QueryElement therefore do not survive a successful
 * SetCount or Grow. The pool must outlive the array.
 */
#include "engine/core/growable_array.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"

GrowableArray::GrowableArray(MemManager* pool, uint32_t elementSize, uint32_t initialCount)
    : pool_(pool), elementSize_(elementSize) {
    if (initialCount)
        SetCount(initialCount);
}

GrowableArray::~GrowableArray() {
    SetCount(0);
}

ERRORSTATUS GrowableArray::SetCount(uint32_t count) {
    if (count == 0) {
        if (data_)
            pool_->Free(&data_);
        count_ = 0;
        return ERRORSTATUS_OK;
    }
    uint64_t bytes = uint64_t(count) * elementSize_;
    uint8_t* fresh = nullptr;
    // On failure the old data and count stay as they were. The product is taken in 64 bits, so a
    // huge count is refused rather than wrapped.
    if (bytes == 0 || bytes > UINT32_MAX ||
        pool_->Allocate(&fresh, static_cast<uint32_t>(bytes), __FILE__, __LINE__) != ERRORSTATUS_OK) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    std::memset(fresh, 0, bytes);
    if (data_) {
        // Going from 10 elements to 4 copies 4; going from 4 to 10 copies 4 and leaves 6 zeroed.
        std::memcpy(fresh, data_, size_t(count < count_ ? count : count_) * elementSize_);
        pool_->Free(&data_);
    }
    data_ = fresh;
    count_ = count;
    return ERRORSTATUS_OK;
}

void GrowableArray::Fill(uint32_t first, uint32_t last, const void* element) {
    if (last >= count_ || first > last || !element) {
        ENGINE_ASSERT();
        return;
    }
    for (uint32_t i = first; i <= last; ++i)
        std::memcpy(data_ + size_t(i) * elementSize_, element, elementSize_);
}

void* GrowableArray::QueryElement(uint32_t index) const {
    return index < count_ ? data_ + size_t(index) * elementSize_ : nullptr;
}
