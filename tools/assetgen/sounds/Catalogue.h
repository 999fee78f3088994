// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the generator writes, with how it is made and levelled.
#pragma once

#include <string>
#include <vector>

#include "Loudness.h"
#include "Sound.h"

namespace snd {

// What the voices need from outside: the speech synthesiser and our scripts.
struct Context {
    std::string espeak = "espeak-ng";
    std::string textFolder;
};

// The level every file is written at, and the ceiling no peak may pass.
inline constexpr double kPeakCeilingDb = -1.0;

struct Entry {
    const char* file;  // name under sfx/, spelt as the game spells it
    // Loudness as written, in LUFS; the game plays some slots quieter still (playDb).
    double lufs;
    Measure measure;
    bool loops;
    double playDb;  // the volume the game plays it at, dB (0 for full)
    // Returns false (after a message on stderr) when the sound cannot be made.
    bool (*render)(const Context&, Sound&);
};

const std::vector<Entry>& Catalogue();

}  // namespace snd
