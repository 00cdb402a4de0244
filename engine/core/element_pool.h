#pragma once
// An allocator of fixed-size elements carved from blocks of the "Helper" pool. A new block's
// elements are handed out from its last to its first; released elements are reused first.
#include <cstdint>

#include "engine/core/error_status.h"

class ElementPool {
public:
    ElementPool() = default;
    explicit ElementPool(uint32_t elementSize) : elementSize_(elementSize) {}
    ElementPool(const ElementPool&) = delete;
    ElementPool& operator=(const ElementPool&) = delete;
    ~ElementPool() { Clear(); }

    void SetElementSize(uint32_t size);
    void SetBlockSize(uint32_t elementsPerBlock) { elementsPerBlock_ = elementsPerBlock; }
    void SetPrototype(const void* element);
    ERRORSTATUS AddBlock();
    void* RequestElement();
    void* RequestInitialisedElement();
    void ReleaseElement(void* element);
    void Clear();

    uint32_t QueryElementSize() const { return elementSize_; }
    uint32_t QueryBlockCount() const;

private:
    struct Block {
        Block* next;
        void* memory;
    };
    // Each element is preceded by the link of the free list.
    struct Link {
        Link* next;
    };
    static constexpr uint32_t kLinkSize = sizeof(Link);

    uint32_t elementSize_ = 0;
    void* prototype_ = nullptr;
    Block* blocks_ = nullptr;
    uint32_t elementsPerBlock_ = 50;
    Link* free_ = nullptr;
};
