/*
 * Hands out path-search nodes from a free list and keeps open ones in a second list. Both lists
 * use the node's one next pointer, so a node may be in only one of them at a time. When the free
 * list runs dry, a whole block is added to it. PopOpen only unlinks a node, which stays counted as
 * in use until ReleaseNode or ResetPool.
 */
#include "engine/graphics/a_star_node_pool.h"

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"

struct AStarNodePool::Block {
    Block* next;
    AStarNode nodes[kNodesPerBlock];
};

AStarNodePool::AStarNodePool(MemManager* pool) : pool_(pool) {
    AddBlock();
}

AStarNodePool::~AStarNodePool() {
    FreePool();
}

bool AStarNodePool::AddBlock() {
    Block* block = nullptr;
    if (pool_->Allocate(&block, uint32_t(sizeof(Block)), __FILE__, __LINE__) != ERRORSTATUS_OK || !block)
        return false;
    block->next = blocks_;
    blocks_ = block;
    for (uint32_t i = 0; i < kNodesPerBlock; ++i) {
        block->nodes[i] = AStarNode{};
        block->nodes[i].next = free_;
        free_ = &block->nodes[i];
    }
    return true;
}

AStarNode* AStarNodePool::AllocNodeUnlimited() {
    if (!free_ && !AddBlock()) {
        ENGINE_ASSERT();
        return nullptr;
    }
    AStarNode* node = free_;
    free_ = node->next;
    node->next = nullptr;
    ++inUse_;
    return node;
}

AStarNode* AStarNodePool::AllocNode() {
    // Nodes from AllocNodeUnlimited are counted too, so the count can already be above the limit.
    if (inUse_ >= limit_)
        return nullptr;
    return AllocNodeUnlimited();
}

void AStarNodePool::InsertOpen(AStarNode* node) {
    AStarNode** link = &open_;
    // Walking the links themselves lets an insert at the head or the end need no special case.
    while (*link && (*link)->f < node->f)
        link = &(*link)->next;
    node->next = *link;
    *link = node;
}

void AStarNodePool::PushOpen(AStarNode* node) {
    node->next = open_;
    open_ = node;
}

AStarNode* AStarNodePool::PopOpen() {
    AStarNode* node = open_;
    if (node) {
        open_ = node->next;
        node->next = nullptr;
    }
    return node;
}

void AStarNodePool::ReleaseNode(AStarNode* node) {
    if (!node)
        return;
    // Stops at zero, since a wrapped unsigned count would make AllocNode refuse every request.
    if (inUse_ > 0)
        --inUse_;
    node->next = free_;
    free_ = node;
}

void AStarNodePool::ResetPool() {
    while (AStarNode* node = PopOpen()) {
        node->next = free_;
        free_ = node;
    }
    inUse_ = 0;
}

void AStarNodePool::FreePool() {
    while (blocks_) {
        // The link lives inside the block, so it is read before the block is freed.
        Block* next = blocks_->next;
        pool_->Free(&blocks_);
        blocks_ = next;
    }
    free_ = nullptr;
    open_ = nullptr;
    inUse_ = 0;
}

uint32_t AStarNodePool::QueryBlockCount() const {
    uint32_t count = 0;
    for (const Block* block = blocks_; block; block = block->next)
        ++count;
    return count;
}
