// SPDX-License-Identifier: GPL-3.0-or-later
// Decides how many 16 ms ticks a frame simulates (at most plat::kMaxTicksPerFrame), keeps frames 3
// ms apart (sleeping through most of the wait) and measures the frame rate. Four measurements in a
// row between 59 and 61 frames a second lock it to the display: one tick a frame and a rate of
// exactly 60 from then on, until the next restart.
#pragma once

#include <cstdint>

class PacerClock {
  public:
    virtual ~PacerClock() = default;
    virtual bool Frequency(int64_t* frequency) = 0;
    virtual int64_t Counter() = 0;
    // Gives the processor away for at least about `microseconds`.
    virtual void Sleep(uint32_t microseconds) { (void)microseconds; }
    // Changes when the clock starts over (a new platform start): the pacer then forgets
    // everything it measured on the old one.
    virtual uint64_t Epoch() { return 0; }
    // A recorded game's pacing: Record keeps each frame's answer, Replayed gives a
    // recorded one back instead of the clock's.
    virtual void Record(uint32_t ticks, float rate) { (void)ticks, (void)rate; }
    // Ticks a frame could not run after a stall (over kMaxTicksPerFrame).
    virtual void Dropped(uint64_t ticks) { (void)ticks; }
    virtual bool Replayed(uint32_t* ticks, float* rate) {
        (void)ticks, (void)rate;
        return false;
    }
};

// The platform's high-resolution counter.
PacerClock& PlatformPacerClock();

class FramePacer {
  public:
    explicit FramePacer(PacerClock& clock) : clock_(&clock) {}

    void FrameStart();
    uint32_t TicksDue();
    void WaitMinGap();
    void FrameEnd();

    float frameRate = 60.0f;
    int32_t restartPacing = 1;
    uint32_t stableCountdown = 4;

    bool ClockAvailable() const { return clockAvailable_; }
    int64_t NextTickTime() const { return nextTickTime_; }

  private:
    uint32_t TicksByClock();
    void FollowClock();

    PacerClock* clock_;
    uint64_t epoch_ = 0;
    bool replaying_ = false;
    bool clockAvailable_ = false;
    int64_t frequency_ = 0;
    int64_t lastFrameEnd_ = 0;
    // The end of the last frame presented, whatever restarted since: frames keep the
    // minimum gap from it, and the first frame of all has none to keep.
    bool framed_ = false;
    int64_t gapFrom_ = 0;
    int64_t nextTickTime_ = 0;
    int32_t framesMeasured_ = 0;
    int64_t timeAccumulated_ = 0;
};

// The program's pacer, on the platform clock.
extern FramePacer gPacer;

inline void PacerFrameStart() {
    gPacer.FrameStart();
}
inline uint32_t PacerTicksDue() {
    return gPacer.TicksDue();
}
inline void PacerWaitMinGap() {
    gPacer.WaitMinGap();
}
inline void PacerFrameEnd() {
    gPacer.FrameEnd();
}
