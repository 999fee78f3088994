// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/MemoryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// These tests allocate and free blocks through a fixture-owned pool and compare the return codes,
// recorded sizes and live counters with worked-out values. The block list is shared by the whole
// program, so a block made through one instance can be freed through another. For the same reason
// the counter checks compare with values read at the start of the test rather than with zero. The
// fixture's destructor frees everything, so a test may leave blocks behind without the next one
// seeing them.
class MemoryPoolTest : public ::testing::Test {
  protected:
    ~MemoryPoolTest() override { pool.PoolFreeAll(); }
    MemoryPool pool;
};

TEST_F(MemoryPoolTest, FreeingNullTwiceAndForeignPointers) {
    EXPECT_EQ(pool.PoolFree(nullptr), 1);
    int local = 0;
    EXPECT_EQ(pool.PoolFree(&local), 0);  // empty pool
    void* a = pool.PoolAlloc(16);
    EXPECT_EQ(pool.PoolFree(&local), 0);  // never allocated
    EXPECT_EQ(pool.PoolFree(a), 1);
    EXPECT_EQ(pool.PoolFree(a), 0);  // already freed
    EXPECT_EQ(pool.PoolSize(nullptr), 0u);
}

TEST_F(MemoryPoolTest, ZeroByteAllocationsAreDistinct) {
    void* a = pool.PoolAlloc(0);
    void* b = pool.PoolAlloc(0);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.PoolSize(a), 0u);
}

TEST_F(MemoryPoolTest, FreeInAnyOrderLeavesTheOthersIntact) {
    const uint32_t blocksBefore = MemoryPool::PoolLiveBlocks();
    const uint64_t bytesBefore = MemoryPool::PoolLiveBytes();
    std::vector<uint8_t*> blocks;
    for (uint32_t i = 0; i < 8; ++i) {
        auto* p = static_cast<uint8_t*>(pool.PoolAlloc(i * 10 + 1));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
        std::memset(p, static_cast<int>(i), i * 10 + 1);
        blocks.push_back(p);
    }
    EXPECT_EQ(MemoryPool::PoolLiveBlocks(), blocksBefore + 8);
    // The counter adds up the requested sizes: eight blocks of i * 10 + 1 bytes make 8 + 10 * (0 +
    // ... + 7) = 288.
    EXPECT_EQ(MemoryPool::PoolLiveBytes(), bytesBefore + 8 + 10 * 28);
    // Oldest, newest, then one from the middle.
    for (size_t i : {size_t{0}, size_t{7}, size_t{3}}) {
        EXPECT_EQ(pool.PoolFree(blocks[i]), 1);
        blocks[i] = nullptr;
    }
    EXPECT_EQ(MemoryPool::PoolLiveBlocks(), blocksBefore + 5);
    // Blocks 0, 7 and 3 held 1, 71 and 31 bytes, so 185 of the 288 remain.
    EXPECT_EQ(MemoryPool::PoolLiveBytes(), bytesBefore + 8 + 10 * 28 - (1 + 71 + 31));
    for (uint32_t i = 0; i < 8; ++i) {
        if (!blocks[i]) continue;
        EXPECT_EQ(pool.PoolSize(blocks[i]), i * 10 + 1);
        // The last byte of block i must still hold the fill value i.
        EXPECT_EQ(blocks[i][i * 10], i);
    }
    for (uint8_t* p : blocks) {
        if (p) {
            EXPECT_EQ(pool.PoolFree(p), 1);
        }
    }
    EXPECT_EQ(MemoryPool::PoolLiveBlocks(), blocksBefore);
}

TEST_F(MemoryPoolTest, FreeAllEmptiesThePoolForAnyInstance) {
    pool.PoolFreeAll();  // empty: nothing happens
    MemoryPool other;
    void* a = pool.PoolAlloc(4);
    void* b = other.PoolAlloc(4);
    other.PoolFreeAll();  // one list for the whole program
    EXPECT_EQ(pool.PoolFree(a), 0);
    EXPECT_EQ(pool.PoolFree(b), 0);
    void* c = pool.PoolAlloc(8);
    EXPECT_EQ(pool.PoolSize(c), 8u);
    EXPECT_EQ(pool.PoolFree(c), 1);
}

}  // namespace
