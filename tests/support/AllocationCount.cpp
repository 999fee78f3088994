/*
 * Replaces the global operator new and delete, funnelling both new forms through one malloc-based
 * function that counts calls on threads not currently paused.
 */
#include "support/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> newCalls{0};
// A depth rather than a flag, so pauses can nest.
thread_local int paused = 0;

void* Allocate(std::size_t size) {
    if (paused == 0) newCalls.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for exhaustion here.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

uint64_t NewCount() {
    return newCalls.load();
}

PauseNewCount::PauseNewCount() {
    ++paused;
}
PauseNewCount::~PauseNewCount() {
    --paused;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
