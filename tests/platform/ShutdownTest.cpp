// SPDX-License-Identifier: GPL-3.0-or-later
// The close signals and the lost display, each in a child process of its own: the
// handlers are the whole process's.
#include "platform/Shutdown.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {

// A runner started in the background of a script, or under nohup, hands its children
// SIGINT or SIGHUP ignored; these cases are about signals that arrive.
void DefaultCloseSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
}

TEST(CloseSignals, EachSignalIsTakenOnce) {
    EXPECT_EXIT(
        {
            DefaultCloseSignals();
            plat::CatchCloseSignals();
            std::raise(SIGTERM);
            const bool first = plat::TakeCloseSignal();
            const bool again = plat::TakeCloseSignal();
            std::raise(SIGHUP);
            const bool later = plat::TakeCloseSignal();
            ::_exit(first && !again && later ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

// A game that no longer pumps never takes the first: the second one ends it.
TEST(CloseSignals, ASecondSignalBeforeThePumpTookTheFirstEndsTheProcess) {
    EXPECT_EXIT(
        {
            DefaultCloseSignals();
            plat::CatchCloseSignals();
            std::raise(SIGINT);
            std::raise(SIGINT);
            ::_exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

TEST(CloseSignals, OneIgnoredAtStartStaysIgnored) {
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            plat::CatchCloseSignals();
            std::raise(SIGHUP);
            struct sigaction now {};
            sigaction(SIGHUP, nullptr, &now);
            ::_exit(!plat::TakeCloseSignal() && now.sa_handler == SIG_IGN ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST(DisplayLost, ReportsThroughTheHandlerAndEndsWithStatusOne) {
    EXPECT_EXIT(
        {
            plat::SetDisplayLostHandler(
                [](const char* message) { std::fprintf(stderr, "reported: %s\n", message); });
            plat::DisplayLost("the display is gone");
        },
        testing::ExitedWithCode(1), "reported: the display is gone");
}

}  // namespace
