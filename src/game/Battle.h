// SPDX-License-Identifier: GPL-3.0-or-later
// The state the level shares with every aircraft.
#pragma once

#include <cstdint>

struct BattleState {
    int32_t aimX;  // world x of the crosshair, 0 <= aimX < world width
    int32_t aimY;
    uint32_t shotPending;  // fired and not yet used up; the first aircraft hit clears it
    int32_t score;
    int32_t baseHealth;  // 0 to 100
    int32_t level;
};
