/*
 * Wraps a multimap whose one stored cursor carries the iteration: First rewinds it to the smallest
 * key, and Next reads the node under it before advancing.
 */
#include "engine/core/red_black_tree.h"

#include "engine/core/debug_log.h"

int RedBlackTree::Find(uint32_t key, uint32_t* value) const {
    auto it = nodes_.find(key);
    if (it == nodes_.end())
        return 0;
    if (value)
        *value = it->second;
    return 1;
}

void RedBlackTree::Remove(uint32_t key) {
    auto it = nodes_.find(key);
    if (it == nodes_.end())
        DebugMessage("Could not find requested object in list");
    else
        nodes_.erase(it);
    // Erasing could leave the cursor on a dead node, so Next gives 0 until First is called again.
    cursor_ = nodes_.end();
}

int RedBlackTree::First(uint32_t* key, uint32_t* value) {
    cursor_ = nodes_.begin();
    return Next(key, value);
}

int RedBlackTree::Next(uint32_t* key, uint32_t* value) {
    if (cursor_ == nodes_.end())
        return 0;
    if (key)
        *key = cursor_->first;
    if (value)
        *value = cursor_->second;
    ++cursor_;
    return 1;
}
