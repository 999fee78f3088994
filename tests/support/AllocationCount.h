// SPDX-License-Identifier: GPL-3.0-or-later
// Counting heap allocations made through operator new (the test binary replaces it), so
// that a test can show a stretch of code allocates nothing.
#pragma once

#include <cstdint>

// operator new calls since the program started, not counting paused stretches.
uint64_t NewCount();

// Allocations made while one of these lives are not counted (a test's own helpers).
class PauseNewCount {
  public:
    PauseNewCount();
    ~PauseNewCount();
};
