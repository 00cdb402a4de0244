#pragma once
// A named memory pool. Every module allocates through a pool of its own; each block is wrapped
// in guard bytes and remembered with the source file and line that asked for it, so overruns
// are caught when the block is freed and leaks are reported, by line, when the pool dies.
// Pools are shared by the user-interface, loader and worker threads, so each has a lock.
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/core/error_status.h"

class MemManager {
public:
    static constexpr size_t kGuardSize = 8;
    static constexpr uint8_t kFillByte = 0xCC;
    static constexpr uint16_t kErrorNoMemory = 1201;

    // One live block.
    struct AllocationRecord {
        AllocationRecord* next;
        void* block;
        uint32_t size;
        int32_t line;
        const char* sourceFile;
    };

    MemManager();
    explicit MemManager(const char* name);
    MemManager(const MemManager&) = delete;
    MemManager& operator=(const MemManager&) = delete;
    ~MemManager();

    ERRORSTATUS Allocate(void** address, uint32_t size, const char* sourceFile, int32_t line);
    void Free(void** address);
    ERRORSTATUS Resize(void** address, uint32_t newSize);
    ERRORSTATUS Duplicate(const void* source, void** address);

    // Typed forms, so callers need no casts.
    template <class T> ERRORSTATUS Allocate(T** address, uint32_t size, const char* sourceFile, int32_t line) {
        return Allocate(reinterpret_cast<void**>(address), size, sourceFile, line);
    }
    template <class T> void Free(T** address) { Free(reinterpret_cast<void**>(address)); }
    template <class T> ERRORSTATUS Resize(T** address, uint32_t newSize) {
        return Resize(reinterpret_cast<void**>(address), newSize);
    }
    template <class T> ERRORSTATUS Duplicate(const void* source, T** address) {
        return Duplicate(source, reinterpret_cast<void**>(address));
    }

    // The record of the block containing the address (anywhere inside it), or null (logged).
    const AllocationRecord* GetBlockInfo(const void* address);
    uint32_t QueryBlockSize(const void* address);
    int ValidPointer(const void* address);
    // 1 when every block's guards are intact.
    int CheckMemoryIntegrity();
    uint32_t QueryBytesAllocated();
    const char* QueryName() const { return name_; }
    uint16_t QueryError() const { return error_; }

    // While on, every allocation of every pool is logged.
    static void SetAllocationTrace(int on);
    // Logs the bytes held by every pool and their total.
    static void ReportMemoryUsage();

private:
    const AllocationRecord* FindRecordLocked(const void* address) const;
    // FindRecordLocked, logging and asserting when no block holds the address.
    const AllocationRecord* GetBlockInfoLocked(const void* address) const;
    int CheckIntegrityLocked();

    char name_[30];
    uint16_t error_ = 0;
    AllocationRecord* records_ = nullptr;
    mutable std::recursive_mutex mutex_;
};
