// SPDX-License-Identifier: GPL-3.0-or-later
// A small sequencer: parts written as text, rendered by the band into a stereo loop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Instruments.h"
#include "Sound.h"

namespace snd {

struct ScoreNote {
    double beat;
    double beats;
    double midi;
    double velocity;
};

// Reads whitespace-separated notes, each `PITCH:BEATS` with an optional mark after
// either half:
//   PITCH  a letter A-G, then # or b, then the octave (C4 is middle C, 60);
//          "r" is a rest, "x" an unpitched hit; several pitches joined by '+' sound
//          together (a chord).
//   BEATS  a decimal length in beats.
//   mark   '!' accented, '?' soft; without one the note is played mezzo-forte.
// '|' may stand between notes as a bar line. Notes start at `beat` and follow one
// another; `beat` is left at the end of the last. Returns false on a malformed
// note, with `error` naming it.
bool ParseNotes(std::string_view text, double& beat, std::vector<ScoreNote>& out,
                std::string& error);

struct Part {
    Instrument instrument;
    double pan;  // 0 left, 1 right
    double gain;
    std::vector<ScoreNote> notes;
};

struct Score {
    double bpm = 120;
    double beats = 16;  // the length of the loop
    double roomSize = 0.6, damping = 0.4, wet = 0.5;
    std::vector<Part> parts;
};

// Renders the score as a seamless stereo loop: notes that ring past the end
// continue at its beginning, and so does the room.
Sound RenderScore(const Score& score, int rate, uint64_t seed);

}  // namespace snd
