#pragma once
// The nodes of the path search: an open list sorted by estimated total cost and a free list,
// both threaded through nodes that come from blocks of 50. Blocks stay allocated until the pool
// is freed, so a search allocates nothing once the pool has grown to its working size.
#include <cstdint>

class MemManager;

// One open square of a search; the caller's result record has the same layout.
struct AStarNode {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t* square = nullptr; // cell 0 of the square
    uint32_t f = 0;             // g plus the estimate, capped at the cost field's maximum
    uint32_t g = 0;             // cost from the start
    int32_t steps = 0;          // steps from the start
    AStarNode* next = nullptr;  // open or free list
};

class AStarNodePool {
public:
    static constexpr uint32_t kNodesPerBlock = 50;
    static constexpr uint32_t kDefaultLimit = 1200;

    // Estimate weights.
    int32_t descent = 1;
    int32_t climb = 3;
    int32_t vertical = 2;
    int32_t horizontal = 2;
    int32_t diagonal = 3;

    explicit AStarNodePool(MemManager* pool);
    AStarNodePool(const AStarNodePool&) = delete;
    AStarNodePool& operator=(const AStarNodePool&) = delete;
    ~AStarNodePool();

    // A fresh node, or null when `limit` nodes are in use (or no memory is left for a block).
    AStarNode* AllocNode();
    // The same without the limit, for work that must finish whatever the search left behind.
    AStarNode* AllocNodeUnlimited();
    // Before the first open node whose f is not smaller, so the newest of equal nodes comes first.
    void InsertOpen(AStarNode* node);
    void PushOpen(AStarNode* node);
    AStarNode* PopOpen();
    void ReleaseNode(AStarNode* node);
    // Every open node back to the free list, and nothing in use.
    void ResetPool();
    void FreePool();

    void SetNodeLimit(uint32_t limit) { limit_ = limit; }
    uint32_t QueryNodeLimit() const { return limit_; }
    uint32_t QueryNodesInUse() const { return inUse_; }
    uint32_t QueryBlockCount() const;
    const AStarNode* QueryOpenList() const { return open_; }

private:
    struct Block;
    bool AddBlock();

    MemManager* pool_;
    AStarNode* free_ = nullptr;
    AStarNode* open_ = nullptr;
    Block* blocks_ = nullptr;
    uint32_t limit_ = kDefaultLimit;
    uint32_t inUse_ = 0;
};
