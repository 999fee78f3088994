// SPDX-License-Identifier: GPL-3.0-or-later
// The sound effects that are loaded whole into wave slots.
#pragma once

#include <cstdint>
#include <vector>

#include "Sound.h"

namespace snd {

inline constexpr int kEffectRate = 22050;

Sound MachineGunLoop();  // sfx\mg1.wav
Sound FlakLoop();        // sfx\Flak2_1.wav
Sound ReloadClank();     // sfx\nachladen.wav
Sound Approach();        // sfx\plane4.wav
Sound FlyOver();         // sfx\Plane1.wav
Sound AircraftCrash();   // sfx\explos1.wav
Sound GroundBlast();     // sfx\explos3.wav
Sound SirenLoop();       // sfx\alarm2.wav
Sound LowBaseWarning();  // sfx\dead2.wav
Sound MenuClick();       // sfx\shot1.wav
Sound PageTurn();        // sfx\paper.wav

// Pieces the ambience and the broadcasts share.
// A struck metal part: inharmonic partials `ratios` of `baseHz`, each decaying with
// the matching time constant.
std::vector<float> Metal(int rate, double baseHz, const std::vector<double>& ratios,
                         const std::vector<double>& decays, double seconds, uint64_t seed);
// Adds `src` into `dst` at `start` (clipped to dst's end).
void AddAt(std::vector<float>& dst, const std::vector<float>& src, long start, double gain = 1.0);

}  // namespace snd
