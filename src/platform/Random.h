// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own rand/srand: the classic run-time generator, so that a seed and an
// input script replay the same game on every machine.
#pragma once

#include <cstdint>

namespace plat {

inline constexpr int RAND_MAX_VALUE = 0x7FFF;

void srand(uint32_t seed);
int rand();  // 0 to 32767

}  // namespace plat
