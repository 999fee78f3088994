// SPDX-License-Identifier: GPL-3.0-or-later
// How cleanly the mixer carries a tone: a sine written at one rate, played through a
// real Mixer at another, and the strongest component of the output that is not the tone
// (images and aliases of the resampling), in dB below the tone.
#pragma once

#include <cstdint>
#include <vector>

namespace tonespectrum {

// Power spectrum (Blackman-Harris window, its sidelobes below -90 dB) of `samples`,
// whose count must be a power of two; bin k is k * rate / count Hz.
std::vector<double> PowerSpectrum(const std::vector<float>& samples);

// A 16-bit mono sine of `hz` at `sourceRate`, mixed at `mixRate`: the strongest output
// component farther than 100 Hz from the tone, relative to the tone, in dB (negative).
// `hz` may lie above the mixer's Nyquist frequency: then the tone itself must go, and
// the figure is the strongest component relative to a full-level tone.
double SpuriousDb(uint32_t sourceRate, uint32_t mixRate, double hz);

}  // namespace tonespectrum
