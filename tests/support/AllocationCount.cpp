// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AllocationCount.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Replaces the global new and delete operators so that tests can count allocations. The forms of
// new end in TryAllocate, which adds to one counter shared by all threads, and the forms of delete
// end in std::free. NewCount reads the counter, and a living PauseNewCount keeps its own thread
// out of the count.
std::atomic<uint64_t> newCalls{0};
// A depth rather than a flag, so nested pauses work. It belongs to the thread, so a PauseNewCount
// must be destroyed on the thread that created it.
thread_local int paused = 0;

void* TryAllocate(std::size_t size, std::size_t alignment = 0) {
    if (paused == 0) newCalls.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which Allocate would take for a lack of memory.
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at alignment 64 become 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (void* p = TryAllocate(size, alignment)) return p;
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

// Every form, so that whatever allocates is counted and every delete matches its new
// (the sanitizers check that).
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Goes past Allocate, since an exception leaving a noexcept function would end the program;
// failure is a null result.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return TryAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return TryAllocate(size, static_cast<std::size_t>(a));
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
// Memory from aligned_alloc is released by free as well, so the alignment is not needed.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
