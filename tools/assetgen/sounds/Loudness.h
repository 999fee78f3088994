// SPDX-License-Identifier: GPL-3.0-or-later
// Perceived loudness (ITU-R BS.1770, measured by libebur128) and levelling a sound to
// a loudness with its peaks held under a ceiling.
#pragma once

#include "Sound.h"

namespace snd {

enum class Measure {
    // The loudest 400 ms: what a short effect or a loop sounds like while it plays.
    kMomentaryMax,
    // Gated over the whole file: music, ambience and speech.
    kIntegrated,
};

// In LUFS; a mono sound counts as heard on both speakers. A loop is measured as it
// repeats. Returns a very low value for silence.
double Loudness(const Sound& sound, Measure measure, bool loops);

// The highest peak of the waveform between the samples too (4x oversampled, as
// BS.1770 measures it), as a linear level.
double TruePeak(const Sound& sound);

// Scales the sound to `lufs`; peaks that would pass `ceilingDb` (dBTP: between the
// samples too) are bent under it by a soft knee rather than cut, and the level is
// measured again after bending. Returns the loudness reached.
double LevelTo(Sound& sound, double lufs, Measure measure, bool loops, double ceilingDb);

}  // namespace snd
