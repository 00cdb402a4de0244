/*
 * Checks the buffer over a real pool, once as a writer and then as a reader. The writing test goes
 * on until capacity has grown, then takes the finished block over from the buffer. The reading
 * tests attach bytes they do not hand over, run past the end and look at position, error and log.
 */
#include "engine/core/mem_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/mem_manager.h"
#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;

TEST(MemBuffer, GrowsInStepsAndTrimsToTheBytesWritten) {
    MemManager pool("Buffer");
    MemBuffer buffer(&pool);
    std::vector<uint8_t> bytes(1500, 7);
    // Growth comes in 1024-byte steps, so 1500 bytes need two of them, 2048. The 600 more reach
    // 2100 and call for a third, 3072.
    EXPECT_EQ(buffer.Write(bytes.data(), 1500), 0u);
    EXPECT_EQ(buffer.QuerySize(), 2048u);
    EXPECT_EQ(buffer.Write(nullptr, 600), 1500u);
    EXPECT_EQ(buffer.QuerySize(), 3072u);
    buffer.TrimToSize();
    void* data = nullptr;
    uint32_t length = 0;
    buffer.QueryData(&data, &length);
    EXPECT_EQ(length, 2100u);
    EXPECT_EQ(pool.QueryBlockSize(data), 2100u);
    // After Detach the test frees the block itself, through the pool it came from.
    buffer.Detach();
    pool.Free(&data);
}

TEST(MemBuffer, AnOverrunLeavesThePositionAdvanced) {
    ScopedLog log;
    MemManager pool("Reader");
    MemBuffer buffer(&pool);
    uint8_t data[3] = {1, 2, 3};
    buffer.Attach(data, 3, 0);
    // Four bytes are asked of three: the read fails, yet position and bytes read both become 4.
    EXPECT_EQ(buffer.Read(4), nullptr);
    EXPECT_EQ(buffer.QueryError(), MemBuffer::kErrorPastEnd);
    EXPECT_EQ(buffer.QueryPosition(), 4u);
    EXPECT_EQ(buffer.QueryBytesRead(), 4u);
    EXPECT_EQ(buffer.QueryBytesLeft(), 0u);
    EXPECT_TRUE(log.Contains("Overran end of MemBuffer."));
    EXPECT_EQ(buffer.Read(1), nullptr);
    EXPECT_TRUE(log.Contains("Trying to read position 4 from a 3 sized buffer"));
    ASSERT_EQ(buffer.SetPosition(0), ERRORSTATUS_OK);
    const uint8_t* all = buffer.Read(3);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all[2], 3);
    EXPECT_EQ(buffer.SetPosition(4), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log.Contains("Trying to set position 4 in a 3 sized buffer."));
    buffer.Rewind();
    EXPECT_EQ(buffer.QueryError(), 0);
    EXPECT_EQ(buffer.QueryBytesLeft(), 3u);
}

TEST(MemBuffer, StringsAndOverwrites) {
    MemManager pool("Strings");
    MemBuffer writer(&pool);
    writer.Write("ab", 3);
    writer.Write("xyz", 3); // no terminator
    // The bytes are now a, c, NUL, x, y, z, so the second string runs out of data.
    writer.WriteAt("c", 1, 1);
    void* data = nullptr;
    uint32_t length = 0;
    writer.QueryData(&data, &length);

    MemBuffer reader(&pool);
    reader.Attach(data, length, 0);
    char text[8];
    ASSERT_NE(reader.ReadString(text, sizeof(text)), nullptr);
    EXPECT_STREQ(text, "ac");
    EXPECT_EQ(reader.ReadString(text, sizeof(text)), nullptr) << "the data ends before a terminator";
    EXPECT_EQ(reader.QueryError(), MemBuffer::kErrorPastEnd);
}

} // namespace
