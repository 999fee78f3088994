// SPDX-License-Identifier: GPL-3.0-or-later
// The two guns: the machine gun and the flak gun, their heat and overheat lock, the
// switch on the right button, aiming by elevation tables, shells and muzzle flashes.
#pragma once

#include <cstdint>

struct LevelState;

inline constexpr int kGunTableEntries = 41;
inline constexpr int32_t kMaxHeat = 270;
inline constexpr int32_t kOverheatTicks = 119;
inline constexpr int32_t kFireFrames = 4;

// a is an x and b a y; which fields a gun uses is told where they are read.
struct GunRecord {
    int32_t a, b, c, d;
};
static_assert(sizeof(GunRecord) == 16);

struct GunTables {
    int32_t mgThresholds[kGunTableEntries];
    GunRecord mgShells[kGunTableEntries];
    GunRecord mgFlashes[kGunTableEntries];
    int32_t flakThresholds[kGunTableEntries];
    GunRecord flakShells[kGunTableEntries];
    GunRecord flakFlashes[kGunTableEntries];
};

struct GunState {
    uint32_t gunSelect;  // 0 machine gun, 1 flak gun
    int32_t heat;
    int32_t overheatLock;  // ticks of forced cooling left
    int32_t fireCooldown;  // frames until the next shot may be requested
    uint32_t switchLatch;
    int32_t aimIndex;  // found by this tick's aim step, used by its shot step
};

// The defaults of the level's set and the six data files read over them; the gun and its
// two flashes in their pool slots, linked for the whole level, come later in the set-up.
void GunSetup(GunTables* tables, int32_t level);
void GunSetupObjects();

void GunFrameInput(LevelState& level);
void GunHeatTick(LevelState& level);
void GunSwitchTick(LevelState& level);
void GunAimTick(LevelState& level);
void GunShotTick(LevelState& level);
