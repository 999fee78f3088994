// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Shutdown.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace plat {
namespace {

// Turns close signals into a count that the program polls, and ends the process when the display
// is gone. OnCloseSignal adds to pendingSignals and TakeCloseSignal reads and clears it, so the
// handler itself does no work on the window.
std::atomic<int> pendingSignals{0};
static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need a lock-free flag");
DisplayLostHandler displayLost = nullptr;

void OnCloseSignal(int signal) {
    // fetch_add returns the count before adding: the first signal sees 0 and returns, while a
    // second one before TakeCloseSignal sees 1 and goes on.
    if (pendingSignals.fetch_add(1) == 0) return;
    // Blocked while this handler runs, so it is delivered, default action, on return.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void CatchCloseSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART lets many interrupted system calls resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

bool TakeCloseSignal() {
    return pendingSignals.exchange(0) != 0;
}

void SetDisplayLostHandler(DisplayLostHandler handler) {
    displayLost = handler;
}

void DisplayLost(const char* message) {
    if (displayLost) {
        displayLost(message);
    } else {
        std::fprintf(stderr, "taldrin: %s\n", message);
    }
    // _exit does not flush stdio, so buffered output would be lost without this.
    std::fflush(nullptr);
    ::_exit(1);
}

}  // namespace plat
