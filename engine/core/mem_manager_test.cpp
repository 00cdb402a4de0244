/*
 * Exercises the pool through its public calls and reads the captured log for what they report.
 * Several tests write outside a block or pass addresses the pool does not know, then check that
 * nothing was freed. Where the destructor's report matters, the pool sits in an inner scope so
 * that it dies before the log is examined. One test runs several threads against a single pool.
 */
#include "engine/core/mem_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;

TEST(MemManager, BlocksAndTheirGuardsReadAsFillBytes) {
    MemManager pool("Test");
    uint8_t* block = nullptr;
    ASSERT_EQ(pool.Allocate(&block, 10, "mod.cpp", 1), ERRORSTATUS_OK);
    // Covers the 8 guard bytes in front, the 10 of the block and the 8 behind, 26 in all.
    for (int i = -8; i < 18; ++i)
        EXPECT_EQ(block[i], 0xCC) << i;
    EXPECT_EQ(pool.QueryBlockSize(block), 10u);
    EXPECT_EQ(pool.ValidPointer(block), 1);
    // One byte in is no valid pointer, while GetBlockInfo below accepts any address inside the
    // block.
    EXPECT_EQ(pool.ValidPointer(block + 1), 0);
    EXPECT_EQ(pool.GetBlockInfo(block + 5)->block, block);
    pool.Free(&block);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(pool.QueryBytesAllocated(), 0u);
}

TEST(MemManager, OverwrittenGuardIsReportedAndTheBlockKept) {
    ScopedLog log;
    uint8_t* block = nullptr;
    {
        MemManager pool("Guarded");
        ASSERT_EQ(pool.Allocate(&block, 10, "mod.cpp", 7), ERRORSTATUS_OK);
        // Offset 10 is the first byte of the back guard, hence the leading 0 in the expected
        // overflow text.
        block[10] = 0; // one byte past the end
        EXPECT_EQ(pool.CheckMemoryIntegrity(), 0);
        uint8_t* kept = block;
        pool.Free(&block);
        EXPECT_EQ(block, kept) << "a block with broken guards is not freed";
        // With the front guard broken too, the destructor's check takes the underflow branch; the
        // overflow lines expected below come from the two calls above.
        block[-1] = 1;
    }
    EXPECT_TRUE(log.Contains("Debug Message:  Memory overflow: 0 cc cc cc cc cc cc cc "));
    EXPECT_TRUE(log.Contains("Memory overflow detected in memory system Guarded"));
    EXPECT_TRUE(log.Contains("Memory integrity lost on memory system Guarded"));
    // This form comes from the destructor alone; the plain message before it is also logged by
    // CheckMemoryIntegrity.
    EXPECT_TRUE(log.Contains("*DEBUG ERROR: *** Memory integrity lost on memory system Guarded ***"));
    EXPECT_TRUE(log.Contains("Unallocated Mem: 10 bytes of memory from line 7 of mod.cpp"));
}

TEST(MemManager, FreeingForeignOrInnerAddressesFreesNothing) {
    ScopedLog log;
    MemManager pool("Twice");
    uint8_t* block = nullptr;
    pool.Allocate(&block, 16, __FILE__, __LINE__);
    uint8_t* inner = block + 4;
    pool.Free(&inner);
    EXPECT_EQ(inner, block + 4);
    EXPECT_EQ(pool.ValidPointer(block), 1);
    EXPECT_TRUE(log.Contains("ASSERT ERROR in file"));
    // Free sets block to null, so a second pointer is needed to try the same address again.
    uint8_t* copy = block;
    pool.Free(&block);
    log.Clear();
    pool.Free(&copy);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_GE(lines.size(), 3u);
    // The lookup logs and asserts first, and only then does Free add its own message.
    EXPECT_NE(lines[0].find("MemMan: Unable to find pointer in GetBlockInfo.  Memory system: Twice"),
              std::string::npos);
    EXPECT_NE(lines[1].find("ASSERT ERROR in file"), std::string::npos);
    EXPECT_TRUE(log.Contains("MemMan:  Trying to free memory that has not been allocated.  Memory System Twice"));
    uint8_t outside = 0;
    log.Clear();
    EXPECT_EQ(pool.QueryBlockSize(&outside), 0u);
    EXPECT_TRUE(log.Contains("MemMan: Unable to find pointer in GetBlockInfo.  Memory system: Twice"));
}

TEST(MemManager, LeakReportListsBlocksNewestFirstWithTotal) {
    ScopedLog log;
    {
        MemManager pool("Leaky");
        void* a = nullptr;
        void* b = nullptr;
        void* c = nullptr;
        pool.Allocate(&a, 10, "module.cpp", 5);
        pool.Allocate(&b, 20, "module.cpp", 6);
        pool.Duplicate(b, &c); // counted in the total, without a line of its own
    }
    std::vector<std::string> expected = {
        "Debug Message:  Unallocated Mem: 20 bytes of memory from line 6 of module.cpp",
        "Debug Message:  Unallocated Mem: 10 bytes of memory from line 5 of module.cpp",
        "Debug Message:  Not all memory has been freed from memory system Leaky.",
        "Debug Message:     50 bytes of memory still allocated.",
    };
    // Comparing the whole log also proves that nothing else was written, such as a broken guard.
    EXPECT_EQ(log.Lines(), expected);
}

TEST(MemManager, ResizeKeepsBytesAndZeroFillsTheRest) {
    MemManager pool("Resize");
    uint8_t* block = nullptr;
    // Starting from a null pointer, Resize acts as an allocation whose bytes are zero.
    ASSERT_EQ(pool.Resize(&block, 4), ERRORSTATUS_OK);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 4), std::vector<uint8_t>(4, 0));
    std::memcpy(block, "abcd", 4);
    ASSERT_EQ(pool.Resize(&block, 8), ERRORSTATUS_OK);
    EXPECT_EQ(std::memcmp(block, "abcd\0\0\0\0", 8), 0);
    ASSERT_EQ(pool.Resize(&block, 2), ERRORSTATUS_OK);
    EXPECT_EQ(pool.QueryBlockSize(block), 2u);
    EXPECT_EQ(std::memcmp(block, "ab", 2), 0);
    pool.Free(&block);
}

TEST(MemManager, NameIsCutAndDefaults) {
    MemManager unnamed;
    EXPECT_STREQ(unnamed.QueryName(), "Unknown");
    // The name field holds 30 characters including the terminator, which leaves 29.
    MemManager longName("A name that is much longer than twenty-nine characters");
    EXPECT_EQ(std::strlen(longName.QueryName()), 29u);
}

TEST(MemManager, ThreadsShareOnePool) {
    MemManager pool("Shared");
    std::vector<std::thread> threads;
    // 8000 pairs of calls change the same list; a link lost to a race would show up as bytes left
    // over or a failed check.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool] {
            for (int i = 0; i < 2000; ++i) {
                void* block = nullptr;
                pool.Allocate(&block, 32, __FILE__, __LINE__);
                pool.Free(&block);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(pool.QueryBytesAllocated(), 0u);
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 1);
}

TEST(MemManager, UsageReportCoversEveryPool) {
    ScopedLog log;
    MemManager pool("Reported");
    void* block = nullptr;
    pool.Allocate(&block, 100, __FILE__, __LINE__);
    MemManager::ReportMemoryUsage();
    // The name is padded to 20 characters and the number to 12, so 12 spaces come before
    // "Reported" and 9 before "100", besides the single spaces of the text.
    EXPECT_TRUE(log.Contains("Memory system             Reported is using          100 bytes of memory"));
    // The sum is left out because other pools alive in the process count towards it.
    EXPECT_TRUE(log.Contains("Total memory system allocations:"));
    pool.Free(&block);
}

} // namespace
