// SPDX-License-Identifier: GPL-3.0-or-later
// Tracked allocations for file contents, pictures, sprites, fonts and work buffers.
// One list for the whole program, newest first, whichever instance is called.
#pragma once

#include <cstdint>

#include "res/EngineObject.h"

class MemoryPool : public EngineObject {
  public:
    // Uncleared; a request of 0 bytes gives a valid, distinct pointer. Null when the
    // heap is exhausted (the caller logs).
    void* PoolAlloc(uint32_t size);
    // 1 when freed or null; 0 when the pointer is not a live allocation of the pool.
    int PoolFree(void* pointer);
    // The size asked for; 0 for null.
    uint32_t PoolSize(const void* pointer);
    void PoolFreeAll();

    // For tests and the soak: how many allocations are live, and their bytes, so a
    // screen can be checked to leave nothing behind.
    static uint32_t PoolLiveBlocks();
    static uint64_t PoolLiveBytes();
};

// For tests: how many times PoolAlloc has been called since the program started.
uint64_t PoolAllocCount();
// For tests: the allocations alive now.
uint32_t PoolBlocksInUse();
