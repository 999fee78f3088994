// High-resolution counter, sleeping and the calendar time.
#pragma once

#include <cstdint>

namespace plat {

bool QueryPerformanceFrequency(int64_t* frequency);
bool QueryPerformanceCounter(int64_t* counter);
void Sleep(uint32_t milliseconds);
// The port's finer sleep, for waits of less than a millisecond.
void SleepMicroseconds(uint32_t microseconds);

// The value the game seeds its random generator with at start-up: the calendar
// time, or the seed the port was given (--seed, or the input script's seed line).
uint32_t RandomSeed();

}  // namespace plat
