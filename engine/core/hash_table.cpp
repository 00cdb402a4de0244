/*
 * Maps keys to values through bucket chains whose entries come from an ElementPool, while the
 * bucket array comes from the helper pool. The flags choose how keys are hashed and compared.
 * Until SetBucketCount succeeds, Add does nothing and Find returns 0.
 */
#include "engine/core/hash_table.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/helper_pool.h"
#include "engine/core/mem_manager.h"
#include "engine/core/name_hash.h"

HashTable::HashTable(uint32_t flags, uint32_t buckets) : flags_(flags) {
    if (buckets)
        SetBucketCount(buckets);
}

HashTable::~HashTable() {
    if (buckets_)
        HelperPool().Free(&buckets_);
}

void HashTable::SetBucketCount(uint32_t count) {
    // Must run while the old array and count are intact, since it walks them to give the entries
    // back.
    ClearAll();
    if (buckets_)
        HelperPool().Free(&buckets_);
    bucketCount_ = 0;
    if (count == 0 ||
        HelperPool().Allocate(&buckets_, count * uint32_t(sizeof(Entry*)), __FILE__, __LINE__) != ERRORSTATUS_OK)
        return;
    std::memset(buckets_, 0, count * sizeof(Entry*));
    bucketCount_ = count;
}

int HashTable::Hash(uintptr_t key, uint32_t& hash) const {
    // The string flag wins if both are set; with neither, no key can be hashed.
    if (flags_ & kStringKeys)
        hash = NameHash(reinterpret_cast<const char*>(key));
    else if (flags_ & kIntegerKeys)
        hash = static_cast<uint32_t>(key);
    else
        return 0;
    return 1;
}

bool HashTable::KeysEqual(uintptr_t a, uintptr_t b) const {
    if (flags_ & kStringKeys)
        return std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)) == 0;
    return a == b;
}

void HashTable::Add(uintptr_t key, uint32_t value) {
    if (bucketCount_ == 0)
        return;
    uint32_t hash;
    if (!Hash(key, hash)) {
        ENGINE_ASSERT();
        return;
    }
    auto* entry = static_cast<Entry*>(entries_.RequestElement());
    if (!entry)
        return;
    entry->key = key;
    entry->value = value;
    // A reference to the chain head, so the new entry goes in front. With 10 buckets, integer key
    // 23 lands in bucket 3. Duplicates are not replaced: Find returns the newest.
    Entry*& bucket = buckets_[hash % bucketCount_];
    entry->next = bucket;
    bucket = entry;
}

// A stored value of 0 cannot be told from a missing key.
uint32_t HashTable::Find(uintptr_t key) const {
    uint32_t hash;
    if (bucketCount_ == 0 || !Hash(key, hash))
        return 0;
    for (Entry* entry = buckets_[hash % bucketCount_]; entry; entry = entry->next) {
        if (KeysEqual(entry->key, key))
            return entry->value;
    }
    return 0;
}

void HashTable::ClearAll() {
    for (uint32_t i = 0; i < bucketCount_; ++i) {
        for (Entry* entry = buckets_[i]; entry;) {
            Entry* next = entry->next;
            entries_.ReleaseElement(entry);
            entry = next;
        }
        buckets_[i] = nullptr;
    }
}
