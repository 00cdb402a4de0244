/*
 * Hands out fixed-size elements from blocks that never move, threading unused ones on a free list
 * through a link stored in front of each element. Requests pop that list and add a block when it
 * is empty; releases push back onto it. Set the element size before the prototype, because
 * changing the size clears the whole pool, prototype included.
 */
#include "engine/core/element_pool.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/helper_pool.h"
#include "engine/core/mem_manager.h"

namespace {
// Element slots stay pointer-aligned whatever the element size.
uint32_t SlotSize(uint32_t elementSize, uint32_t linkSize) {
    uint32_t slot = elementSize + linkSize;
    // Rounds up to a multiple of the pointer size: with 8-byte pointers, a 20-byte element plus
    // its 8-byte link makes 28, rounded to 32.
    return (slot + alignof(void*) - 1) & ~uint32_t(alignof(void*) - 1);
}
} // namespace

void ElementPool::SetElementSize(uint32_t size) {
    Clear();
    elementSize_ = size;
}

void ElementPool::SetPrototype(const void* element) {
    if (prototype_)
        HelperPool().Free(&prototype_);
    if (!element || elementSize_ == 0)
        return;
    if (HelperPool().Allocate(&prototype_, elementSize_, __FILE__, __LINE__) == ERRORSTATUS_OK)
        std::memcpy(prototype_, element, elementSize_);
}

ERRORSTATUS ElementPool::AddBlock() {
    if (elementSize_ == 0 || elementsPerBlock_ == 0) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    const uint32_t slot = SlotSize(elementSize_, kLinkSize);
    // Multiplied in 64 bits so that an oversized block is refused below instead of wrapping to a
    // small allocation.
    uint64_t bytes = uint64_t(slot) * elementsPerBlock_;
    Block* block = nullptr;
    uint8_t* memory = nullptr;
    if (bytes > UINT32_MAX || HelperPool().Allocate(&block, sizeof(Block), __FILE__, __LINE__) != ERRORSTATUS_OK) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    if (HelperPool().Allocate(&memory, static_cast<uint32_t>(bytes), __FILE__, __LINE__) != ERRORSTATUS_OK) {
        HelperPool().Free(&block);
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    block->memory = memory;
    block->next = blocks_;
    blocks_ = block;
    for (uint32_t i = 0; i < elementsPerBlock_; ++i) {
        uint8_t* slotStart = memory + size_t(i) * slot;
        uint8_t* element = slotStart + kLinkSize;
        if (prototype_)
            std::memcpy(element, prototype_, elementSize_);
        else
            std::memset(element, 0, elementSize_);
        auto* link = reinterpret_cast<Link*>(slotStart);
        link->next = free_;
        free_ = link;
    }
    return ERRORSTATUS_OK;
}

void* ElementPool::RequestElement() {
    // A recycled element keeps its old contents; RequestInitialisedElement is the call that
    // rewrites them.
    if (!free_ && AddBlock() != ERRORSTATUS_OK)
        return nullptr;
    Link* link = free_;
    free_ = link->next;
    return reinterpret_cast<uint8_t*>(link) + kLinkSize;
}

void* ElementPool::RequestInitialisedElement() {
    void* element = RequestElement();
    if (!element)
        return nullptr;
    if (prototype_)
        std::memcpy(element, prototype_, elementSize_);
    else
        std::memset(element, 0, elementSize_);
    return element;
}

void ElementPool::ReleaseElement(void* element) {
    if (!element)
        return;
    // The pointer must come from this pool and not be on the free list already, since the link is
    // found by stepping back kLinkSize bytes.
    auto* link = reinterpret_cast<Link*>(static_cast<uint8_t*>(element) - kLinkSize);
    link->next = free_;
    free_ = link;
}

void ElementPool::Clear() {
    if (prototype_)
        HelperPool().Free(&prototype_);
    while (blocks_) {
        // Read before the block that holds it is freed. Elements still in use become invalid here
        // too.
        Block* next = blocks_->next;
        HelperPool().Free(&blocks_->memory);
        HelperPool().Free(&blocks_);
        blocks_ = next;
    }
    free_ = nullptr;
}

uint32_t ElementPool::QueryBlockCount() const {
    uint32_t count = 0;
    for (Block* block = blocks_; block; block = block->next)
        ++count;
    return count;
}
