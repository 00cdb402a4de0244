/*
 * Hands out malloc blocks with a guard of fill bytes on both sides and keeps a record of each in
 * its pool's list, newest first. Lookups walk that list, and Free checks both guards before it
 * unlinks and releases anything. Pools also register in one process-wide list, which the usage
 * report walks. Where both locks are held, the list's lock is taken first and the pool's second;
 * taking them the other way round could deadlock against the report.
 */
#include "engine/core/mem_manager.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/list_node.h"
#include "engine/core/string_utils.h"

namespace {

// One entry of the global list of memory systems.
class MemorySystemNode : public ListNode {
public:
    explicit MemorySystemNode(MemManager* pool) : pool(pool) {}
    MemManager* pool;
};

// The list outlives every pool: file-level pools register during static construction and
// unregister during static destruction, in any order.
struct MemorySystems {
    // Guards both the list of pools and the abandoned records.
    std::mutex mutex;
    ListNode* head = nullptr;
    // Records of blocks that a pool still held when it died. They are never freed (the blocks
    // may still be in use during shutdown) but stay reachable here.
    MemManager::AllocationRecord* abandoned = nullptr;
};

MemorySystems& Systems() {
    // Allocated on first use and not deleted, so a pool destroyed late in static destruction still
    // finds the list and its mutex.
    static MemorySystems* systems = new MemorySystems;
    return *systems;
}

std::atomic<int> g_allocationTrace{0};

// Steps back from the caller's block to the start of the malloc area, which is the address that
// has to go to free.
uint8_t* AreaOf(const MemManager::AllocationRecord* record) {
    return static_cast<uint8_t*>(record->block) - MemManager::kGuardSize;
}

bool GuardIntact(const uint8_t* guard) {
    for (size_t i = 0; i < MemManager::kGuardSize; ++i) {
        if (guard[i] != MemManager::kFillByte)
            return false;
    }
    return true;
}

std::string GuardBytes(const uint8_t* guard) {
    std::string text;
    char piece[8];
    for (size_t i = 0; i < MemManager::kGuardSize; ++i) {
        // There is no zero padding, so a guard byte of 0 prints as "0" and an untouched one as
        // "cc".
        std::snprintf(piece, sizeof(piece), "%x ", guard[i]);
        text += piece;
    }
    return text;
}

} // namespace

MemManager::MemManager() : MemManager(nullptr) {}

MemManager::MemManager(const char* name) {
    SafeStrNCpy(name_, name ? name : "Unknown", sizeof(name_));
    MemorySystems& systems = Systems();
    std::lock_guard lock(systems.mutex);
    (new MemorySystemNode(this))->AddToList(&systems.head);
}

MemManager::~MemManager() {
    {
        // The inner scope drops the pool's lock before the list's lock is taken below, since
        // ReportMemoryUsage takes them in the opposite order.
        std::lock_guard lock(mutex_);
        if (!CheckIntegrityLocked())
            DebugErrorF("Memory integrity lost on memory system %s", name_);
        if (records_) {
            int64_t total = 0;
            for (AllocationRecord* record = records_; record; record = record->next) {
                total += record->size;
                if (record->size != 0 && record->line != 0)
                    DebugMessageF("Unallocated Mem: %d bytes of memory from line %d of %s", record->size, record->line,
                                  record->sourceFile ? record->sourceFile : "");
            }
            DebugMessageF("Not all memory has been freed from memory system %s.", name_);
            DebugMessageF("   %d bytes of memory still allocated.", static_cast<int>(total));
        }
    }
    MemorySystems& systems = Systems();
    std::lock_guard lock(systems.mutex);
    // The whole chain is put in front of the abandoned records by joining its last record to the
    // old head. This happens under the list's lock, so a running usage report cannot be reading
    // records_ meanwhile.
    if (records_) {
        AllocationRecord* last = records_;
        while (last->next)
            last = last->next;
        last->next = systems.abandoned;
        systems.abandoned = records_;
        records_ = nullptr;
    }
    for (ListNode* node = systems.head; node; node = node->QueryNext()) {
        if (static_cast<MemorySystemNode*>(node)->pool == this) {
            node->RemoveFromList(&systems.head);
            delete node;
            // The loop must end here, because its step would read the node just deleted.
            break;
        }
    }
}

ERRORSTATUS MemManager::Allocate(void** address, uint32_t size, const char* sourceFile, int32_t line) {
    if (!address) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    // A size of 0 is reported but not refused: the result is a block with no usable bytes between
    // its two guards.
    if (size == 0) {
        DebugMessage("Trying to allocate memory of size 0");
        ENGINE_ASSERT();
    }
    if (g_allocationTrace.load())
        DebugMessageF("Runtime allocate size %d in %s", size, name_);

    // The size is widened before the guards are added, so with a 64-bit size_t a size near the
    // 32-bit limit does not wrap. A request for 10 bytes takes 26.
    auto* area = static_cast<uint8_t*>(std::malloc(size_t(size) + 2 * kGuardSize));
    auto* record = static_cast<AllocationRecord*>(std::malloc(sizeof(AllocationRecord)));
    // Either allocation may have failed alone; freeing a null pointer does nothing, so both can be
    // passed on.
    if (!area || !record) {
        std::free(area);
        std::free(record);
        std::lock_guard lock(mutex_);
        error_ = kErrorNoMemory;
        return ERRORSTATUS_FAILED;
    }
    // Filling the whole area sets both guards and also gives the caller's bytes a recognisable
    // value. No lock is needed yet, as no other thread can reach the area.
    std::memset(area, kFillByte, size_t(size) + 2 * kGuardSize);
    record->block = area + kGuardSize;
    record->size = size;
    record->line = line;
    // Only the pointer is kept, so the text must live as long as the record; the leak report still
    // reads it. String literals such as __FILE__ do.
    record->sourceFile = sourceFile;

    std::lock_guard lock(mutex_);
    record->next = records_;
    records_ = record;
    *address = record->block;
    return ERRORSTATUS_OK;
}

// The caller must hold mutex_. The range is half open: a 16-byte block matches offsets 0 to 15.
// The separate test for equality lets a block of size 0 be found by its own address.
const MemManager::AllocationRecord* MemManager::FindRecordLocked(const void* address) const {
    auto* target = static_cast<const uint8_t*>(address);
    for (AllocationRecord* record = records_; record; record = record->next) {
        auto* start = static_cast<const uint8_t*>(record->block);
        if (target == start || (target > start && target < start + record->size))
            return record;
    }
    return nullptr;
}

const MemManager::AllocationRecord* MemManager::GetBlockInfoLocked(const void* address) const {
    const AllocationRecord* record = address ? FindRecordLocked(address) : nullptr;
    if (!record) {
        DebugMessageF("MemMan: Unable to find pointer in GetBlockInfo.  Memory system: %s", name_);
        ENGINE_ASSERT();
    }
    return record;
}

// The lock is gone on return, so the record may be used only while no thread frees that block.
const MemManager::AllocationRecord* MemManager::GetBlockInfo(const void* address) {
    std::lock_guard lock(mutex_);
    return GetBlockInfoLocked(address);
}

void MemManager::Free(void** address) {
    if (!address)
        return;
    std::lock_guard lock(mutex_);
    const AllocationRecord* found = GetBlockInfoLocked(*address);
    if (!found) {
        DebugMessageF("MemMan:  Trying to free memory that has not been allocated.  Memory System %s", name_);
        ENGINE_ASSERT();
        return;
    }
    // An address inside a block finds its record but is refused; only the start of the block may
    // be freed.
    if (found->block != *address) {
        ENGINE_ASSERT();
        return;
    }
    uint8_t* area = AreaOf(found);
    bool intact = true;
    if (!GuardIntact(area)) {
        DebugMessageF("Memory underflow detected in memory system %s", name_);
        intact = false;
    }
    if (!GuardIntact(area + kGuardSize + found->size)) {
        DebugMessageF("Memory overflow detected in memory system %s", name_);
        intact = false;
    }
    // A damaged block stays allocated and listed, and the caller's pointer is unchanged, so it
    // still appears in the leak report.
    if (!intact)
        return;

    // Walking the links rather than the records lets the head be removed like any other entry.
    for (AllocationRecord** link = &records_; *link; link = &(*link)->next) {
        if (*link == found) {
            AllocationRecord* record = *link;
            *link = record->next;
            // The area goes first, because its length is read from the record that the next line
            // overwrites.
            std::memset(area, kFillByte, size_t(record->size) + 2 * kGuardSize);
            std::memset(record, kFillByte, sizeof(*record));
            std::free(record);
            break;
        }
    }
    std::free(area);
    *address = nullptr;
}

// Moves to a new block even when shrinking, so other pointers into the old one become stale. If
// the new block cannot be had, the old one and the caller's pointer stay as they were.
ERRORSTATUS MemManager::Resize(void** address, uint32_t newSize) {
    if (!address) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    void* fresh = nullptr;
    if (!*address) {
        if (Allocate(&fresh, newSize, __FILE__, __LINE__) != ERRORSTATUS_OK) {
            ENGINE_ASSERT();
            return ERRORSTATUS_FAILED;
        }
        // Replaces the fill bytes: memory gained through Resize reads as zero, unlike that from
        // Allocate.
        std::memset(fresh, 0, newSize);
        *address = fresh;
        return ERRORSTATUS_OK;
    }
    uint32_t oldSize;
    {
        std::lock_guard lock(mutex_);
        const AllocationRecord* record = GetBlockInfoLocked(*address);
        if (!record || record->block != *address) {
            ENGINE_ASSERT();
            return ERRORSTATUS_FAILED;
        }
        // Copied out under the lock, since the record must not be read once the lock is released.
        oldSize = record->size;
    }
    if (Allocate(&fresh, newSize, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    // Taking the smaller size keeps newSize - kept from going below 0. From 4 to 8 bytes, 4 are
    // copied and 4 zeroed; from 8 to 2, 2 are copied and none zeroed.
    uint32_t kept = oldSize < newSize ? oldSize : newSize;
    std::memcpy(fresh, *address, kept);
    std::memset(static_cast<uint8_t*>(fresh) + kept, 0, newSize - kept);
    Free(address);
    *address = fresh;
    return ERRORSTATUS_OK;
}

// The source must be the start of a block of this same pool, as its length comes from the record.
// Once address is known to be non-null, a failure leaves null in it.
ERRORSTATUS MemManager::Duplicate(const void* source, void** address) {
    if (!address)
        return ERRORSTATUS_FAILED;
    *address = nullptr;
    uint32_t size;
    {
        std::lock_guard lock(mutex_);
        const AllocationRecord* record = GetBlockInfoLocked(source);
        if (!record || record->block != source) {
            ENGINE_ASSERT();
            error_ = kErrorNoMemory;
            return ERRORSTATUS_FAILED;
        }
        size = record->size;
    }
    void* copy = nullptr;
    if (Allocate(&copy, size, nullptr, 0) != ERRORSTATUS_OK) {
        error_ = kErrorNoMemory;
        return ERRORSTATUS_FAILED;
    }
    std::memcpy(copy, source, size);
    *address = copy;
    return ERRORSTATUS_OK;
}

uint32_t MemManager::QueryBlockSize(const void* address) {
    std::lock_guard lock(mutex_);
    const AllocationRecord* record = GetBlockInfoLocked(address);
    if (!record || record->block != address) {
        ENGINE_ASSERT();
        return 0;
    }
    return record->size;
}

// Calls FindRecordLocked directly, so asking about an unknown address neither logs nor asserts,
// unlike QueryBlockSize.
int MemManager::ValidPointer(const void* address) {
    std::lock_guard lock(mutex_);
    const AllocationRecord* record = address ? FindRecordLocked(address) : nullptr;
    return record && record->block == address ? 1 : 0;
}

// The caller must hold mutex_. Stops at the first damaged block, and reports only its front guard
// when both are broken.
int MemManager::CheckIntegrityLocked() {
    for (AllocationRecord* record = records_; record; record = record->next) {
        const uint8_t* front = AreaOf(record);
        const uint8_t* back = front + kGuardSize + record->size;
        if (!GuardIntact(front)) {
            ENGINE_ASSERT();
            DebugMessageF("Memory underflow: %s", GuardBytes(front).c_str());
        } else if (!GuardIntact(back)) {
            DebugMessageF("Memory overflow: %s", GuardBytes(back).c_str());
        } else {
            continue;
        }
        DebugMessageF("Memory integrity lost on memory system %s", name_);
        return 0;
    }
    return 1;
}

int MemManager::CheckMemoryIntegrity() {
    std::lock_guard lock(mutex_);
    return CheckIntegrityLocked();
}

// Counts the sizes asked for, without the 16 guard bytes around each block.
uint32_t MemManager::QueryBytesAllocated() {
    std::lock_guard lock(mutex_);
    uint32_t total = 0;
    for (AllocationRecord* record = records_; record; record = record->next)
        total += record->size;
    return total;
}

void MemManager::SetAllocationTrace(int on) {
    g_allocationTrace.store(on);
}

void MemManager::ReportMemoryUsage() {
    MemorySystems& systems = Systems();
    // Held for the whole walk: a pool being destroyed has to wait for this lock before it can
    // unregister, so the pools visited stay alive.
    std::lock_guard lock(systems.mutex);
    int64_t total = 0;
    for (ListNode* node = systems.head; node; node = node->QueryNext()) {
        MemManager* pool = static_cast<MemorySystemNode*>(node)->pool;
        uint32_t bytes = pool->QueryBytesAllocated();
        total += bytes;
        DebugMessageF("Memory system %20s is using %12d bytes of memory", pool->QueryName(), static_cast<int>(bytes));
        DebugTrace("Memory system %20s is using %12d bytes of memory\n", pool->QueryName(), static_cast<int>(bytes));
    }
    DebugMessageF("Total memory system allocations: %d bytes", static_cast<int>(total));
    DebugTrace("Total memory system allocations: %d bytes\n", static_cast<int>(total));
}
