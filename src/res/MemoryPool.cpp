// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/MemoryPool.h"

#include <cstddef>
#include <cstdlib>

namespace {

// Padded so that the caller's area keeps the heap's alignment.
struct alignas(std::max_align_t) PoolBlockHeader {
    uint32_t size;
    // Points at the next block's caller area, not at its header, just as poolHead does; null ends
    // the list.
    void* next;
};

void* poolHead = nullptr;
uint64_t allocations = 0;

// Steps back one header, so it holds only for pointers that PoolAlloc returned.
PoolBlockHeader* HeaderOf(const void* area) {
    return reinterpret_cast<PoolBlockHeader*>(
               const_cast<unsigned char*>(static_cast<const unsigned char*>(area))) -
           1;
}

}  // namespace

void* MemoryPool::PoolAlloc(uint32_t size) {
    // Counted before malloc, so failed requests are included.
    ++allocations;
    auto* header =
        static_cast<PoolBlockHeader*>(std::malloc(sizeof(PoolBlockHeader) + size_t{size}));
    if (!header) return nullptr;
    header->size = size;
    header->next = poolHead;
    // The caller's area starts right behind the header: with a 16-byte header, a block at 0x1000
    // gives 0x1010.
    poolHead = header + 1;
    return poolHead;
}

int MemoryPool::PoolFree(void* pointer) {
    if (!pointer) return 1;
    // Holds the address of the pointer that leads to the block, so the head and later blocks
    // unlink alike: in a list C, B, A, freeing B sets C's next to A. Only addresses are compared
    // until one matches, so an unknown pointer is not read through.
    void** link = &poolHead;
    while (*link && *link != pointer)
        link = &HeaderOf(*link)->next;
    if (!*link) return 0;
    PoolBlockHeader* header = HeaderOf(pointer);
    *link = header->next;
    std::free(header);
    return 1;
}

uint32_t MemoryPool::PoolSize(const void* pointer) {
    return pointer ? HeaderOf(pointer)->size : 0;
}

uint32_t MemoryPool::PoolLiveBlocks() {
    uint32_t count = 0;
    for (void* p = poolHead; p; p = HeaderOf(p)->next)
        ++count;
    return count;
}

uint64_t MemoryPool::PoolLiveBytes() {
    uint64_t bytes = 0;
    for (void* p = poolHead; p; p = HeaderOf(p)->next)
        bytes += HeaderOf(p)->size;
    return bytes;
}

void MemoryPool::PoolFreeAll() {
    while (poolHead)
        PoolFree(poolHead);
}

uint64_t PoolAllocCount() {
    return allocations;
}

uint32_t PoolBlocksInUse() {
    uint32_t blocks = 0;
    for (void* p = poolHead; p; p = HeaderOf(p)->next)
        ++blocks;
    return blocks;
}
