// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Random.h"

namespace plat {
namespace {
// A linear congruential generator on one shared state; after seed 1 rand gives 41.
uint32_t state = 1;
}

void srand(uint32_t seed) {
    state = seed;
}

int rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace plat
