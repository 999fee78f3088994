// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FramePacer.h"

#include <cstdio>

#include "platform/Browser.h"
#include "platform/Clock.h"

namespace {

// Turns clock readings into the number of game ticks due in a frame, and measures the frame rate.
// FrameStart resets the timing when `restartPacing` is set, TicksDue replays or computes the
// ticks, WaitMinGap holds a minimum gap after the last FrameEnd, and FrameEnd updates the rate.
// Each first calls FollowClock, which discards times from an earlier clock. Time and recording go
// through PacerClock, here passed on to the platform.
class PlatformClock : public PacerClock {
  public:
    bool Frequency(int64_t* frequency) override {
        return plat::QueryPerformanceFrequency(frequency);
    }
    int64_t Counter() override {
        int64_t now = 0;
        plat::QueryPerformanceCounter(&now);
        return now;
    }
    void Sleep(uint32_t microseconds) override { plat::SleepMicroseconds(microseconds); }
    uint64_t Epoch() override { return plat::ClockStarts(); }
    void Record(uint32_t ticks, float rate) override { plat::RecordPacing(ticks, rate); }
    void Dropped(uint64_t ticks) override {
        std::fprintf(stderr, "taldrin: the game stalled; %llu ticks of it were dropped\n",
                     static_cast<unsigned long long>(ticks));
    }
    bool Replayed(uint32_t* ticks, float* rate) override {
        return plat::ReplayedPacing(ticks, rate);
    }
};

}  // namespace

// Created on first use, so it exists when gPacer's initialiser asks for it.
PacerClock& PlatformPacerClock() {
    static PlatformClock clock;
    return clock;
}

FramePacer gPacer(PlatformPacerClock());

// Times kept from an earlier clock would make the first wait on the new one cover all
// the earlier runs' time (the headless clock starts at 0 each run).
void FramePacer::FollowClock() {
    const uint64_t epoch = clock_->Epoch();
    if (epoch == epoch_) return;
    PacerClock* clock = clock_;
    *this = FramePacer(*clock);
    // Set after the assignment, which replaces the stored epoch as well.
    epoch_ = epoch;
}

void FramePacer::FrameStart() {
    FollowClock();
    if (!restartPacing) return;
    frameRate = 60.0f;
    restartPacing = 0;
    if (!clock_->Frequency(&frequency_)) {
        // Without a frequency TicksByClock gives one tick a frame, and the waiting and measuring
        // are skipped.
        clockAvailable_ = false;
        return;
    }
    clockAvailable_ = true;
    lastFrameEnd_ = clock_->Counter();
    nextTickTime_ = clock_->Counter();
    framesMeasured_ = 0;
    timeAccumulated_ = 0;
    stableCountdown = 4;
}

uint32_t FramePacer::TicksDue() {
    FollowClock();
    uint32_t ticks;
    float rate;
    if (clock_->Replayed(&ticks, &rate)) {
        replaying_ = true;
        frameRate = rate;
        if (ticks > plat::kMaxTicksPerFrame) {
            clock_->Dropped(ticks - plat::kMaxTicksPerFrame);
            ticks = plat::kMaxTicksPerFrame;
        }
        return ticks;
    }
    ticks = TicksByClock();
    clock_->Record(ticks, frameRate);
    return ticks;
}

uint32_t FramePacer::TicksByClock() {
    // At a countdown of 0 the display has proved steady near 60 Hz, and one tick a frame runs
    // smoother than counting.
    if (!clockAvailable_ || stableCountdown == 0) return 1;
    const int64_t tick = frequency_ * 16 / 1000;
    const int64_t delta = clock_->Counter() - nextTickTime_;
    if (delta < tick) return 0;
    const int64_t due = delta / tick;
    // Advances by whole ticks and keeps the remainder. At 1,000,000 counts a second a tick is
    // 16000: a delta of 40000 gives 2 ticks and leaves 8000 for later. Dropped ticks are passed
    // over too, so they do not come due again.
    nextTickTime_ += due * tick;
    if (due <= plat::kMaxTicksPerFrame) return static_cast<uint32_t>(due);
    clock_->Dropped(static_cast<uint64_t>(due) - plat::kMaxTicksPerFrame);
    return plat::kMaxTicksPerFrame;
}

void FramePacer::WaitMinGap() {
    FollowClock();
    if (!clockAvailable_) return;
    const int64_t gap = frequency_ * 3 / 1000;
    // Sleeps may run a little long: sleep up to the last 50 us (about the kernel's
    // timer slack), then watch the counter for the rest. In the browser a watching main
    // thread would hold up the page: the sleep (whole milliseconds) covers it all.
    const int64_t margin = plat::browser::kInBrowser ? 0 : frequency_ / 20000;
    // No frame has ended yet, so there is no time to measure the gap from.
    if (!framed_) return;
    const int64_t left = gap - (clock_->Counter() - gapFrom_);
    if (left > margin)
        clock_->Sleep(static_cast<uint32_t>((left - margin) * 1'000'000 / frequency_));
    while (clock_->Counter() - gapFrom_ < gap) {
    }
}

void FramePacer::FrameEnd() {
    FollowClock();
    if (!clockAvailable_) return;
    timeAccumulated_ += clock_->Counter() - lastFrameEnd_;
    lastFrameEnd_ = clock_->Counter();
    gapFrom_ = lastFrameEnd_;
    framed_ = true;
    if (replaying_) return;  // the recorded rates stand
    if (++framesMeasured_ < 10) return;

    // Ten frames' total times 0.1 is the mean frame time: 166667 counts at 1,000,000 a second give
    // about 60.
    frameRate = static_cast<float>(static_cast<double>(frequency_) /
                                   (static_cast<double>(timeAccumulated_) * double{0.1f}));
    if (frameRate < plat::kMinFrameRate) {
        frameRate = plat::kMinFrameRate;
    } else if (frameRate > plat::kMaxFrameRate) {
        frameRate = plat::kMaxFrameRate;
    }
    framesMeasured_ = 0;
    timeAccumulated_ = 0;

    // Four measurements in a row within this range bring the countdown to 0; one outside starts it
    // again at 4. Once 0, it stays there until the pacing is reset.
    if (frameRate >= 59.0f && frameRate <= 61.0f) {
        if (stableCountdown == 0 || --stableCountdown == 0) frameRate = 60.0f;
    } else if (stableCountdown == 0) {
        frameRate = 60.0f;
    } else {
        stableCountdown = 4;
    }
}
