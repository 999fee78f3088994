// The game's own rand/srand: the classic run-time generator, so that a seed and an
// input script replay the same game on every machine.
#pragma once

#include <cstdint>

namespace plat {

inline constexpr int RAND_MAX_VALUE = 0x7FFF;

void srand(uint32_t seed);
int rand();  // 0 to 32767
// The generator's state: srand with it goes on exactly from here (for code that borrows
// the game's functions and must leave its sequence alone).
uint32_t RandState();

}  // namespace plat
