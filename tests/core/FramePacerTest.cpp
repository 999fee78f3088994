// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FramePacer.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <utility>
#include <vector>

namespace {

// A counter that only moves when the test says so; every reading is counted.
class FakeClock : public PacerClock {
  public:
    bool Frequency(int64_t* f) override {
        *f = frequency;
        return available;
    }
    int64_t Counter() override {
        ++readings;
        return now;
    }
    uint64_t Epoch() override { return epoch; }
    int64_t frequency = 1'000'000;
    uint64_t epoch = 0;
    bool available = true;
    int64_t now = 0;
    int readings = 0;
};

class FramePacerTest : public ::testing::Test {
  protected:
    FramePacerTest() : pacer(clock) {}

    void Restart() {
        pacer.restartPacing = 1;
        pacer.FrameStart();
    }
    // One frame of `counts` counts, flipped at its end.
    void Frame(int64_t counts) {
        clock.now += counts;
        pacer.FrameEnd();
    }

    FakeClock clock;
    FramePacer pacer;
};

TEST_F(FramePacerTest, TickLengthAndBacklogCarry) {
    Restart();
    clock.now += 50'000;  // 50 ms since the next tick time
    EXPECT_EQ(pacer.TicksDue(), 3u);
    EXPECT_EQ(pacer.NextTickTime(), 48'000);  // 2 ms carry to the next frame
    clock.now += 13'999;                      // 15.999 ms of backlog: not a tick yet
    EXPECT_EQ(pacer.TicksDue(), 0u);
    clock.now += 1;
    EXPECT_EQ(pacer.TicksDue(), 1u);
}

// About a second of ticks at most in one frame, on the clock and on a recording alike:
// the rest are dropped (a huge count froze the game and wrapped the level's timer), and
// what was run is what gets recorded.
TEST_F(FramePacerTest, AStallRunsAtMost64TicksAndDropsTheRest) {
    class CountingClock : public FakeClock {
      public:
        void Record(uint32_t ticks, float) override { recorded.push_back(ticks); }
        void Dropped(uint64_t ticks) override { dropped += ticks; }
        bool Replayed(uint32_t* ticks, float* rate) override {
            if (!replay) return false;
            *ticks = replay;
            *rate = 60.0f;
            return true;
        }
        std::vector<uint32_t> recorded;
        uint64_t dropped = 0;
        uint32_t replay = 0;
    } counting;
    FramePacer p(counting);
    p.FrameStart();
    counting.now += 1'600'000;
    EXPECT_EQ(p.TicksDue(), 64u);
    EXPECT_EQ(counting.dropped, 36u);
    counting.now += 16'000;
    EXPECT_EQ(p.TicksDue(), 1u);  // the dropped backlog does not come back
    counting.now += 600'000'000;  // ten minutes
    EXPECT_EQ(p.TicksDue(), 64u);
    EXPECT_EQ(counting.recorded, (std::vector<uint32_t>{64, 1, 64}));
    counting.replay = 4'294'967'295u;
    EXPECT_EQ(p.TicksDue(), 64u);
}

TEST_F(FramePacerTest, FrameStartOnlyActsOnRestart) {
    Restart();
    clock.now = 5000;
    int before = clock.readings;
    pacer.FrameStart();  // no restart requested
    EXPECT_EQ(clock.readings, before);
    EXPECT_EQ(pacer.restartPacing, 0);
}

TEST_F(FramePacerTest, LocksAfterFourMeasurementsInTheBand) {
    Restart();
    for (int i = 0; i < 39; ++i)
        Frame(16'670);
    EXPECT_NE(pacer.stableCountdown, 0u);
    EXPECT_NE(pacer.frameRate, 60.0f);
    Frame(16'670);  // the 40th frame
    EXPECT_EQ(pacer.stableCountdown, 0u);
    EXPECT_EQ(pacer.frameRate, 60.0f);
    clock.now += 1'000'000;  // locked: one tick whatever the clock says
    EXPECT_EQ(pacer.TicksDue(), 1u);
    for (int i = 0; i < 10; ++i)
        Frame(50'000);  // a locked pacer stays locked
    EXPECT_EQ(pacer.frameRate, 60.0f);
    EXPECT_EQ(pacer.TicksDue(), 1u);
    Restart();  // only a restart leaves the lock
    EXPECT_EQ(pacer.stableCountdown, 4u);
}

TEST_F(FramePacerTest, OneMeasurementOutsideTheBandStartsTheCountAgain) {
    Restart();
    for (int i = 0; i < 30; ++i)
        Frame(16'670);
    EXPECT_EQ(pacer.stableCountdown, 1u);
    for (int i = 0; i < 10; ++i)
        Frame(16'989);  // 58.86 frames a second
    EXPECT_EQ(pacer.stableCountdown, 4u);
    EXPECT_NEAR(pacer.frameRate, 58.86f, 0.01f);
}

TEST_F(FramePacerTest, BandBoundsAndClamps) {
    struct Case {
        int64_t frequency;
        int64_t totalCounts;  // over ten frames
        float rate;
        bool inBand;
    };
    const Case cases[] = {
        {610, 100, 61.0f, true},      // exactly 61.0 counts as inside
        {6101, 1000, 61.01f, false},  // 61.01 does not
        {590, 100, 59.0f, true},
        {5889, 1000, 58.89f, false},
        {1'000'000, 1'000'000, 20.0f, false},  // 10 frames a second, clamped to 20
        {1'000'000, 10'000, 400.0f, false},    // 1000 a second, clamped to 400
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        clock.frequency = c.frequency;
        Restart();
        for (int i = 0; i < 9; ++i)
            Frame(c.totalCounts / 10);
        Frame(c.totalCounts - 9 * (c.totalCounts / 10));
        EXPECT_FLOAT_EQ(pacer.frameRate, c.rate);
        EXPECT_EQ(pacer.stableCountdown, c.inBand ? 3u : 4u);
    }
}

TEST_F(FramePacerTest, MinimumGapIsThreeMilliseconds) {
    // The wait spins on the clock; make each reading advance it by 1000 counts.
    class SteppingClock : public FakeClock {
      public:
        int64_t Counter() override {
            now += 1000;
            return FakeClock::Counter();
        }
    } stepping;
    FramePacer p(stepping);
    p.FrameStart();
    p.FrameEnd();
    int64_t frameEnd = stepping.now;
    p.WaitMinGap();
    EXPECT_GE(stepping.now - frameEnd, 3000);
    EXPECT_LT(stepping.now - frameEnd, 4000);
}

TEST_F(FramePacerTest, MinimumGapSleepsMostOfTheWayAndSpinsTheRest) {
    // One count a reading, and a sleep that moves the clock by its length.
    class SleepingClock : public FakeClock {
      public:
        int64_t Counter() override {
            now += 1;
            return FakeClock::Counter();
        }
        void Sleep(uint32_t microseconds) override {
            slept += microseconds;
            now += microseconds;
        }
        uint32_t slept = 0;
    } sleeping;
    FramePacer p(sleeping);
    p.FrameStart();
    p.FrameEnd();
    const int64_t frameEnd = sleeping.now;
    const int readingsBefore = sleeping.readings;
    p.WaitMinGap();
    EXPECT_GE(sleeping.now - frameEnd, 3000);
    EXPECT_LT(sleeping.now - frameEnd, 3010);  // the sleep never overshoots the gap
    EXPECT_EQ(sleeping.slept, 2949u);
    EXPECT_LT(sleeping.readings - readingsBefore, 100);  // not 3000 readings of spinning
}

TEST_F(FramePacerTest, MinimumGapIsFromTheLastPresentedFrameWhateverRestartedSince) {
    class SteppingClock : public FakeClock {
      public:
        int64_t Counter() override {
            now += 100;
            return FakeClock::Counter();
        }
    } stepping;
    FramePacer p(stepping);
    struct Case {
        const char* name;
        int64_t sinceFrame;  // counts from the last frame's end to the restart
        int64_t waitAtMost, waitAtLeast;
    };
    // The first frame of all has no frame to keep a gap from.
    p.FrameStart();
    int64_t before = stepping.now;
    p.WaitMinGap();
    EXPECT_LT(stepping.now - before, 1000);
    p.FrameEnd();
    const Case cases[] = {
        {"a restart long after the last frame", 50'000, 1000, 0},
        {"a restart right after it", 500, 3000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t frameEnd = stepping.now;
        stepping.now += c.sinceFrame;
        p.restartPacing = 1;
        p.FrameStart();
        before = stepping.now;
        p.WaitMinGap();
        EXPECT_LE(stepping.now - before, c.waitAtMost);
        EXPECT_GE(stepping.now - before, c.waitAtLeast);
        EXPECT_GE(stepping.now - frameEnd, 3000);
        p.FrameEnd();
    }
}

// A recorded game's pacing: every frame's ticks and rate are written, and a replay
// takes them instead of the clock's, whatever its own clock says.
TEST_F(FramePacerTest, RecordedPacingReplaysInsteadOfTheClock) {
    class RecordingClock : public FakeClock {
      public:
        void Record(uint32_t ticks, float rate) override { recorded.push_back({ticks, rate}); }
        bool Replayed(uint32_t* ticks, float* rate) override {
            if (replay.empty()) return false;
            *ticks = replay.front().first;
            *rate = replay.front().second;
            replay.erase(replay.begin());
            return true;
        }
        std::vector<std::pair<uint32_t, float>> recorded, replay;
    } recording;
    FramePacer live(recording);
    live.FrameStart();
    for (int64_t counts : {20'000, 16'000, 40'000}) {
        recording.now += counts;
        live.TicksDue();
        live.FrameEnd();
    }
    ASSERT_EQ(recording.recorded.size(), 3u);
    EXPECT_EQ(recording.recorded[0], (std::pair<uint32_t, float>{1, 60.0f}));

    recording.replay = {{3, 47.5f}, {0, 47.5f}, {1, 52.25f}};
    FramePacer replayed(recording);
    replayed.FrameStart();
    std::vector<uint32_t> ticks;
    std::vector<float> rates;
    for (int i = 0; i < 3; ++i) {
        recording.now += 1'000'000;  // the clock would say dozens of ticks
        ticks.push_back(replayed.TicksDue());
        rates.push_back(replayed.frameRate);
        for (int k = 0; k < 10; ++k)
            replayed.FrameEnd();  // and would measure a rate of its own
        EXPECT_EQ(replayed.frameRate, rates.back());
    }
    EXPECT_EQ(ticks, (std::vector<uint32_t>{3, 0, 1}));
    EXPECT_EQ(rates, (std::vector<float>{47.5f, 47.5f, 52.25f}));
    EXPECT_EQ(recording.recorded.size(), 3u);  // a replay records nothing
}

TEST_F(FramePacerTest, WithoutAClockEveryFrameIsOneTick) {
    clock.available = false;
    Restart();
    EXPECT_FALSE(pacer.ClockAvailable());
    clock.now += 1'000'000;
    EXPECT_EQ(pacer.TicksDue(), 1u);
    for (int i = 0; i < 20; ++i)
        Frame(100'000);
    pacer.WaitMinGap();
    EXPECT_EQ(pacer.frameRate, 60.0f);
}

// A clock that starts over (the platform started again, the headless clock at 0) leaves
// nothing of the old one: no gap kept from a frame of the earlier run, no lock, no tick
// time far in the future or the past.
TEST_F(FramePacerTest, AClockThatStartsOverIsMeasuredAfresh) {
    class SteppingClock : public FakeClock {
      public:
        int64_t Counter() override {
            now += 1;
            return FakeClock::Counter();
        }
        void Sleep(uint32_t microseconds) override { now += microseconds; }
    } stepping;
    FramePacer p(stepping);
    p.FrameStart();
    for (int i = 0; i < 60; ++i) {
        stepping.now += 16'667;
        p.TicksDue();
        p.WaitMinGap();
        p.FrameEnd();
    }
    stepping.now += 300'000'000;  // five minutes on
    p.FrameEnd();
    ASSERT_EQ(p.stableCountdown, 0u);
    stepping.epoch = 1;
    stepping.now = 0;
    p.FrameStart();  // no restart was asked for
    EXPECT_NE(p.stableCountdown, 0u);
    EXPECT_EQ(p.TicksDue(), 0u);
    p.WaitMinGap();  // the first frame of all: nothing to keep a gap from
    EXPECT_LT(stepping.now, 1000);
    p.FrameEnd();
    stepping.now += 20'000;
    EXPECT_EQ(p.TicksDue(), 1u);
}

// The program's pacer on the platform's clock, over two starts of the headless
// platform: the second run's frames take the second run's time.
TEST(FramePacerOnThePlatform, EachStartOfThePlatformIsPacedOnItsOwn) {
    auto run = [](int frames, int64_t* elapsed) {
        plat::PortOptions options;
        options.backend = "headless";
        std::string error;
        ASSERT_TRUE(plat::StartPlatform(options, &error)) << error;
        gPacer.restartPacing = 1;
        uint32_t ticks = 0;
        for (int i = 0; i < frames; ++i) {
            PacerFrameStart();
            ticks += PacerTicksDue();
            PacerWaitMinGap();
            plat::PresentFrame(plat::FrameView{});
            PacerFrameEnd();
        }
        int64_t now = 0;
        plat::QueryPerformanceCounter(&now);
        *elapsed = now;
        plat::StopPlatform();
        EXPECT_LE(ticks, static_cast<uint32_t>(frames) + 2);
    };
    int64_t first = 0, second = 0;
    run(3600, &first);  // a minute
    run(60, &second);
    EXPECT_GT(first, 59'000'000);
    EXPECT_LT(second, 1'100'000);  // a second, not the first run's minute as well
}

}  // namespace
