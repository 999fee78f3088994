// SPDX-License-Identifier: GPL-3.0-or-later
// The two guns: where each aim index points them, their frames, and the tables that put
// the ejected shells at the breech and the flashes at the muzzle of the frame shown.
#pragma once

#include "sprites/Paint.h"
#include "sprites/Raster.h"

namespace spritegen {

inline constexpr int kMachineGunIndices = 41;  // aim index 0 (highest) to 40
inline constexpr int kFlakIndices = 40;        // 0 to 39
inline constexpr int kWorldHeight = 768;

// Positions relative to the gun's paint point, in world pixels.
struct GunPose {
    Pt crosshair;  // middle of the band of crosshair heights this index covers
    Pt base[2];    // where each barrel leaves the mount (the machine gun has one)
    Pt muzzle[2];
    Pt flash[2];  // where the muzzle flash is centred
    Pt eject[2];  // where the spent case leaves the breech
    double length;
};

// The crosshair's world y bands: index i covers [BandTop(i), BandTop(i + 1)).
double MachineGunBandTop(int index);
double FlakBandTop(int index);

GunPose MachineGunPose(int index);
GunPose FlakPose(int index);

// The aim index shown by frame `frame` of the "up" or "down" anim.
int MachineGunIndex(bool up, int frame);
int FlakIndex(bool up, int frame);

std::vector<RgbaFrame> MachineGunFrames(bool up);
std::vector<RgbaFrame> FlakFrames(bool up);

}  // namespace spritegen
