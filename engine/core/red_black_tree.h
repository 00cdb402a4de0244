#pragma once
// An ordered map from unsigned 32-bit keys to 32-bit values with first/next iteration. A key
// inserted again adds a node of its own after the earlier ones; Find and Remove take the earliest.
#include <cstdint>
#include <map>

class RedBlackTree {
public:
    RedBlackTree() : cursor_(nodes_.end()) {}
    void Insert(uint32_t key, uint32_t value) { nodes_.emplace(key, value); }
    // 1 and the value when the key is present.
    int Find(uint32_t key, uint32_t* value) const;
    // Logs when the key is absent.
    void Remove(uint32_t key);
    // Iteration in key order; 0 when there is no (further) node.
    int First(uint32_t* key, uint32_t* value);
    int Next(uint32_t* key, uint32_t* value);

private:
    std::multimap<uint32_t, uint32_t> nodes_;
    std::multimap<uint32_t, uint32_t>::const_iterator cursor_;
};
