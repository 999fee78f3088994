// SPDX-License-Identifier: GPL-3.0-or-later
// The painted dawn views of the naval base: the three level backgrounds and the
// smaller scenes the menu screens are built on.
#pragma once

#include <memory>

#include "Canvas.h"

namespace art {

inline constexpr int kLevelWidth = 2400;
inline constexpr int kLevelHeight = 768;
inline constexpr int kHorizon = 430;

// kind 0: fleet anchorage and piers; 1: airfield; 2: dry docks, fuel tanks and town.
std::unique_ptr<Canvas> PaintLevel(int kind);

// Smoke and fire over a picture, for the damaged and lost views; amount 0 to 1.
void PaintSmoke(Canvas& c, int x0, int x1, int groundY, float amount, uint32_t seed);
// One fire burning on the ground at (cx, ground), with the light it throws; `size` 1
// is about 50 pixels of flame.
void PaintFire(Canvas& c, float cx, int ground, float size, uint32_t seed);

}  // namespace art
