// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Events.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace plat {

// Events built on a mutex and a condition variable: setting one stores a flag and wakes the
// waiters, and a wait goes by the flag, so a signal that comes before the wait is kept.
struct EventObject {
    std::mutex mutex;
    std::condition_variable changed;
    bool manualReset = false;
    bool signalled = false;
};

HANDLE CreateEventA(void*, bool manualReset, bool initialState, const char*) {
    auto* e = new EventObject;
    e->manualReset = manualReset;
    e->signalled = initialState;
    return e;
}

bool SetEvent(HANDLE event) {
    if (!event) return false;
    {
        std::lock_guard<std::mutex> lock(event->mutex);
        event->signalled = true;
    }
    // Every waiter wakes but rechecks the flag under the mutex: on an auto-reset event the first
    // clears it and the others go on waiting.
    event->changed.notify_all();
    return true;
}

bool ResetEvent(HANDLE event) {
    if (!event) return false;
    std::lock_guard<std::mutex> lock(event->mutex);
    event->signalled = false;
    return true;
}

bool CloseHandle(HANDLE event) {
    if (!event) return false;
    // No other thread may still be inside a call on this event.
    delete event;
    return true;
}

uint32_t WaitForSingleObject(HANDLE event, uint32_t milliseconds) {
    if (!event) return WAIT_FAILED;
    std::unique_lock<std::mutex> lock(event->mutex);
    auto ready = [event] { return event->signalled; };
    if (milliseconds == INFINITE) {
        event->changed.wait(lock, ready);
    } else if (milliseconds == 0) {
        // A poll, as every frame makes: a timed wait would enter the kernel even so.
        if (!ready()) return WAIT_TIMEOUT;
    } else if (!event->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready)) {
        return WAIT_TIMEOUT;
    }
    // The mutex is still held, so one signal ends one wait; two SetEvent calls before it count as
    // one.
    if (!event->manualReset) event->signalled = false;
    return WAIT_OBJECT_0;
}

}  // namespace plat
