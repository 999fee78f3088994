// SPDX-License-Identifier: GPL-3.0-or-later
// High-resolution counter, sleeping and the calendar time.
#pragma once

#include <cstdint>

namespace plat {

bool QueryPerformanceFrequency(int64_t* frequency);
bool QueryPerformanceCounter(int64_t* counter);
// Counts the platform's starts: each start brings a new clock (the headless one starts
// at 0), so a counter reading from an earlier start means nothing now.
uint64_t ClockStarts();
void Sleep(uint32_t milliseconds);
// The port's finer sleep, for waits of less than a millisecond.
void SleepMicroseconds(uint32_t microseconds);

// The most ticks one frame runs, about a second of them: after a longer stall the rest
// are dropped, so a frame stays short enough to take a close or a signal. The frame
// rates a display can have; the pacer's measure is held to them.
constexpr uint32_t kMaxTicksPerFrame = 64;
constexpr float kMinFrameRate = 20.0f;
constexpr float kMaxFrameRate = 400.0f;

// A recorded game carries what the frame pacer gave every frame, since the real clock
// and the virtual one give different ticks and frame rates (and with them different
// random draws). Record writes it when --record is on; Replayed gives it back when the
// input script has it.
void RecordPacing(uint32_t ticks, float rate);
bool ReplayedPacing(uint32_t* ticks, float* rate);

// The value the game seeds its random generator with at start-up: the calendar
// time, or the seed the port was given (--seed, or the input script's seed line).
uint32_t RandomSeed();

}  // namespace plat
