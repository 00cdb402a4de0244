#pragma once
// A chained hash table of 32-bit values keyed by strings (the key pointer is stored, not the
// text) or by 32-bit integers.
#include <cstdint>

#include "engine/core/element_pool.h"

class HashTable {
public:
    static constexpr uint32_t kStringKeys = 1;
    static constexpr uint32_t kIntegerKeys = 2;

    explicit HashTable(uint32_t flags, uint32_t buckets = 0);
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;
    ~HashTable();

    void SetBucketCount(uint32_t count);
    void Add(uintptr_t key, uint32_t value);
    // The value stored under the key, or 0.
    uint32_t Find(uintptr_t key) const;
    void ClearAll();

private:
    struct Entry {
        uintptr_t key;
        uint32_t value;
        Entry* next;
    };
    int Hash(uintptr_t key, uint32_t& hash) const;
    bool KeysEqual(uintptr_t a, uintptr_t b) const;

    ElementPool entries_{sizeof(Entry)};
    uint32_t flags_;
    uint32_t bucketCount_ = 0;
    Entry** buckets_ = nullptr;
};
