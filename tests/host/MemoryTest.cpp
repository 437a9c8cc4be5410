/*
 * Exercises the host's memory suite and the bookkeeping behind it. Blocks are allocated and freed
 * through the suite, and the host's counters are then read directly. Outstanding counts fall when
 * a block is freed, while allocation and free totals keep growing.
 */
#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "SuiteAccess.h"

namespace vantrel::hosting {
namespace {

using testing::AcquireSuite;

class MemoryTest : public ::testing::Test {
protected:
    // Declared first because the suite reference below is acquired from it during construction.
    Host _host;
    const host_api::MemorySuite& _memory =
        AcquireSuite<host_api::MemorySuite>(_host, host_api::kMemorySuiteName, host_api::kMemorySuiteVersion);
};

TEST_F(MemoryTest, TracksOutstandingBlocksUntilFreed) {
    void* first = _memory.allocate(100);
    void* second = _memory.allocateCleared(28);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(_host.Memory().OutstandingBlocks(), 2U);
    // 100 and 28 bytes; cleared and plain blocks share one account.
    EXPECT_EQ(_host.Memory().OutstandingBytes(), 128);
    EXPECT_EQ(_host.Memory().BlockSize(first), 100);

    _memory.free(first);
    EXPECT_EQ(_host.Memory().OutstandingBlocks(), 1U);
    // The freed pointer serves only as a lookup key here, and -1 means that the host no longer
    // knows the block.
    EXPECT_EQ(_host.Memory().BlockSize(first), -1);
    _memory.free(second);
    EXPECT_EQ(_host.Memory().OutstandingBlocks(), 0U);
    EXPECT_EQ(_host.Memory().OutstandingBytes(), 0);
    EXPECT_EQ(_host.Memory().Allocations(), 2U);
    EXPECT_EQ(_host.Memory().Frees(), 2U);
}

TEST_F(MemoryTest, ClearedBlocksAreZeroFilled) {
    auto* block = static_cast<std::uint8_t*>(_memory.allocateCleared(4096));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::all_of(block, block + 4096, [](std::uint8_t byte) { return byte == 0; }));
    _memory.free(block);
}

// A size of 0 is a valid request with its own address that must still be freed, whereas a negative
// size yields null.
TEST_F(MemoryTest, ZeroSizedBlocksAreDistinctAndNegativeSizesRefused) {
    void* first = _memory.allocate(0);
    void* second = _memory.allocate(0);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(_memory.allocate(-1), nullptr);
    _memory.free(first);
    _memory.free(second);
    EXPECT_EQ(_host.Memory().OutstandingBlocks(), 0U);
}

TEST_F(MemoryTest, FailsAllocationsWhenTold) {
    // The switch affects both allocation functions until it is turned off again.
    _host.Memory().SetFailAllocations(true);
    EXPECT_EQ(_memory.allocate(16), nullptr);
    EXPECT_EQ(_memory.allocateCleared(16), nullptr);
    _host.Memory().SetFailAllocations(false);
    void* block = _memory.allocate(16);
    EXPECT_NE(block, nullptr);
    _memory.free(block);
}

TEST_F(MemoryTest, CountsFreesOfForeignPointersAndIgnoresNull) {
    int local = 0;
    void* block = _memory.allocate(8);
    _memory.free(&local);
    _memory.free(nullptr);
    _memory.free(block);
    _memory.free(block);
    // The address of the local and the second free of the block are the two invalid ones. Null
    // counts neither as invalid nor as a free.
    EXPECT_EQ(_host.Memory().InvalidFrees(), 2U);
    EXPECT_EQ(_host.Memory().Frees(), 1U);
}

}  // namespace
}  // namespace vantrel::hosting
