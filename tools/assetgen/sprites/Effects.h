// SPDX-License-Identifier: GPL-3.0-or-later
// One-shot effects: ejected cases, the muzzle flash, ground blasts, and the small
// sprites the level loads but never shows.
#pragma once

#include "sprites/Raster.h"

namespace spritegen {

std::vector<RgbaFrame> MachineGunShellFrames();
// The flak gun's cases: the left breech throws its case left, the right one right.
std::vector<RgbaFrame> FlakShellFrames(bool right);
std::vector<RgbaFrame> MuzzleFlashFrames();
// far: the smaller blast behind the aircraft, on the far shore.
std::vector<RgbaFrame> GroundBlastFrames(bool far);
std::vector<RgbaFrame> SparkFrames(int variant);

}  // namespace spritegen
