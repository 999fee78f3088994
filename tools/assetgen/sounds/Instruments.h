// SPDX-License-Identifier: GPL-3.0-or-later
// The band: each instrument renders one note, mono, from its start to the end of
// its release.
#pragma once

#include <cstdint>
#include <vector>

namespace snd {

enum class Instrument {
    kTrumpet,  // bright brass lead
    kHorn,     // mellow brass for chords and counter-lines
    kTuba,     // the march's bass
    kClarinet,
    kFlute,
    kStrings,  // a soft section pad
    kHarp,     // plucked string
    kGlock,    // glockenspiel
    kSnare,
    kBassDrum,
    kCymbal,
    kTimpani,
};

struct NoteEvent {
    double midi;
    double seconds;   // how long the note is held
    double velocity;  // 0 to 1
};

std::vector<float> RenderNote(Instrument instrument, const NoteEvent& note, int rate,
                              uint64_t seed);

}  // namespace snd
