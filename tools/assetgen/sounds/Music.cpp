// SPDX-License-Identifier: GPL-3.0-or-later
#include "Music.h"

#include <map>
#include <sstream>

namespace snd {

namespace {

// Writes four pieces of music as scores: tempo, length in beats, room settings and a list of
// instrument parts. Each public function clears the caller's score, then adds parts through a
// Writer, which parses note text and places it from a given beat. Melodies are written out, while
// accompaniment is built from lists of chord names looked up in one shared table. The parts are
// lined up only by their lengths, so the beats in a text must add up to the span it covers. The
// functions return false if a text failed to parse, with the first error in the caller's string.
struct Harmony {
    const char* voicing;  // the chord in the middle register
    const char* root;     // bass
    const char* fifth;    // bass, second beat of an oom-pah
};

// Built on the first call and kept, so references to its entries stay valid. Callers look chords
// up with at(), which throws for a name that is not in the table; add a chord here before using it
// in a piece.
const std::map<std::string, Harmony>& Chords() {
    static const std::map<std::string, Harmony> kChords = {
        {"C", {"E4+G4+C5", "C3", "G2"}},      {"Cm", {"C4+Eb4+G4", "C3", "G2"}},
        {"Dm", {"D4+F4+A4", "D3", "A2"}},     {"Eb", {"Bb3+Eb4+G4", "Eb2", "Bb2"}},
        {"F", {"A3+C4+F4", "F2", "C3"}},      {"F7", {"A3+Eb4+F4", "F2", "C3"}},
        {"Fm", {"C4+F4+Ab4", "F2", "C3"}},    {"G", {"B3+D4+G4", "G2", "D3"}},
        {"Gm", {"D4+G4+Bb4", "G2", "D3"}},    {"A", {"C#4+E4+A4", "A2", "E2"}},
        {"Ab", {"C4+Eb4+Ab4", "Ab2", "Eb2"}}, {"Bb", {"Bb3+D4+F4", "Bb2", "F2"}},
    };
    return kChords;
}

// Builds parts from text, keeping the first error.
class Writer {
  public:
    // Keeps references, so the score and the string must outlive it. The string must come in
    // empty: ok() tests nothing else, and old text would count as a failure and hide the new
    // error.
    Writer(Score& score, std::string& error) : score_(score), error_(error) {}
    // Finish with the returned reference before asking for another part, because adding to a
    // vector can move the parts already in it.
    Part& NewPart(Instrument instrument, double pan, double gain) {
        score_.parts.push_back({instrument, pan, gain, {}});
        return score_.parts.back();
    }
    // The text is parsed into a local list first, so a bad one leaves the part without new notes
    // rather than with half of them. Later texts are still parsed, but only the first error is
    // kept. `transpose` is in semitones.
    void Notes(Part& part, double beat, const std::string& text, int transpose = 0) {
        std::vector<ScoreNote> notes;
        std::string error;
        if (!ParseNotes(text, beat, notes, error)) {
            if (error_.empty()) error_ = error;
            return;
        }
        for (ScoreNote& n : notes)
            n.midi += transpose;
        part.notes.insert(part.notes.end(), notes.begin(), notes.end());
    }
    bool ok() const { return error_.empty(); }

  private:
    Score& score_;
    std::string& error_;
};

// Per half bar (two beats) a chord name; `pattern` turns one into text, given its
// harmony and whether it repeats the previous half.
template <typename F>
std::string OverChords(const std::vector<std::string>& halves, F pattern) {
    std::ostringstream text;
    for (size_t i = 0; i < halves.size(); ++i) {
        const Harmony& h = Chords().at(halves[i]);
        // The first half never counts as a repeat. The space keeps the last token of one pattern
        // apart from the first of the next.
        text << pattern(h, i > 0 && halves[i] == halves[i - 1]) << ' ';
    }
    return text.str();
}

// Each copy ends in a space, so callers can append more text directly.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text + ' ';
    return out;
}

// One bar: the lengths add up to 4 beats, as do those of the roll, whose second half is 16 strokes
// of 0.125. Keep both at 4 or the drums drift from the other parts.
const char* kMarchSnare =
    "x!:0.5 x:0.25 x:0.25 x!:0.5 x:0.5 x!:0.5 x:0.25 x:0.25 x!:0.5 x?:0.25 x?:0.25";
const char* kMarchSnareRoll =
    "x!:0.5 x:0.25 x:0.25 x!:0.5 x:0.5 x?:0.125 x?:0.125 x?:0.125 x?:0.125 "
    "x?:0.125 x?:0.125 x:0.125 x:0.125 x:0.125 x:0.125 x:0.125 x:0.125 "
    "x!:0.125 x!:0.125 x!:0.125 x!:0.125";

}  // namespace

bool StartMarch(Score& score, std::string& error) {
    score = Score{};
    score.bpm = 116;
    score.beats = 64;
    score.roomSize = 0.55;
    score.damping = 0.5;
    score.wet = 0.45;
    Writer w(score, error);
    const std::string tune =
        "F4:0.75 F4:0.25 Bb4:1! D5:1 F5:1 | Eb5:1.5! D5:0.5 C5:1 Bb4:1 | C5:0.75 C5:0.25 D5:1! "
        "Eb5:1 G5:1 | "
        "F5:3! r:1 | F5:0.75 Eb5:0.25 D5:1! Bb4:1 D5:1 | C5:1.5! Bb4:0.5 A4:1 G4:1 | A4:1 C5:1! "
        "F5:1 A4:1 | "
        "Bb4:3! r:1 | G5:1.5! F5:0.5 Eb5:1 D5:1 | C5:1 Eb5:1! G5:2 | F5:1.5! Eb5:0.5 D5:1 C5:1 | "
        "Bb4:1 D5:1! F5:2 | G5:0.75 G5:0.25 A5:1! Bb5:1 G5:1 | F5:1! D5:1 Bb4:1 D5:1 | "
        "C5:1! F5:1 A4:1 C5:1 | Bb4:2! F4:1 r:1";
    // Starting at beat -1 puts the two pickup notes (0.75 + 0.25) before the bar, so the accented
    // Bb4 falls on beat 0 together with the first Bb chord.
    w.Notes(w.NewPart(Instrument::kTrumpet, 0.42, 0.9), -1, tune);
    // The trombones and the glockenspiel join the tune in its second half.
    const std::string second = tune.substr(tune.find("G5:1.5!"));
    w.Notes(w.NewPart(Instrument::kHorn, 0.62, 0.55), 32, second, -12);
    w.Notes(w.NewPart(Instrument::kGlock, 0.55, 0.12), 32, second, 12);
    // 32 halves of two beats fill the 64 beats. The last one, F7, is the dominant of Bb and so
    // leads back to the opening chord.
    const std::vector<std::string> halves = {"Bb", "Bb", "Eb", "Bb", "Cm", "Cm", "F",  "F",
                                             "Bb", "Bb", "Eb", "F",  "F",  "F",  "Bb", "Bb",
                                             "Eb", "Eb", "Cm", "Cm", "F",  "F",  "Bb", "Bb",
                                             "Eb", "Eb", "Bb", "Bb", "F",  "F",  "Bb", "F7"};
    w.Notes(w.NewPart(Instrument::kTuba, 0.5, 0.8), 0,
            OverChords(halves, [](const Harmony& h, bool again) {
                // The bass alternates while a chord lasts: Bb, Bb gives Bb2 then F2. Only the half
                // just before is compared, so three halves of F give F2, C3, C3.
                return std::string(again ? h.fifth : h.root) + ":1! r:1";
            }));
    w.Notes(w.NewPart(Instrument::kHorn, 0.68, 0.32), 0,
            OverChords(halves, [](const Harmony& h, bool) {
                // The rest puts the chord on the second beat of each half, between the tuba's
                // notes. The pattern must add up to two beats: 1 + 0.5 + 0.5.
                return std::string("r:1 ") + h.voicing + ":0.5 r:0.5";
            }));
    // Seven plain bars and a roll make 8 bars, or 32 beats; twice that fills the march.
    std::string snare = Repeat(Repeat(kMarchSnare, 7) + kMarchSnareRoll, 2);
    w.Notes(w.NewPart(Instrument::kSnare, 0.58, 0.38), 0, snare);
    w.Notes(w.NewPart(Instrument::kBassDrum, 0.5, 0.7), 0, Repeat("x!:1 r:1 x:1 r:1", 16));
    w.Notes(w.NewPart(Instrument::kCymbal, 0.35, 0.12), 0, "x!:16 x?:16 x!:16 x?:16");
    return w.ok();
}

bool HistoryTheme(Score& score, std::string& error) {
    score = Score{};
    score.bpm = 72;
    score.beats = 48;
    score.roomSize = 0.85;
    score.damping = 0.35;
    score.wet = 0.8;
    Writer w(score, error);
    const std::string tune =
        "D5:1.5 E5:0.5 F5:1 A5:1 | G5:2 F5:1 D5:1 | C5:1.5 D5:0.5 F5:1 A4:1 | G4:3 r:1 | "
        "A4:1.5 Bb4:0.5 D5:1 F5:1 | D5:2 Bb4:1 G4:1 | A4:1.5 C#5:0.5 E5:1 G5:1 | F5:3 r:1 | "
        "D5:1 F5:1 Bb5:1.5 A5:0.5 | A5:1 G5:0.5 F5:0.5 C5:2 | Bb4:1 D5:1 G5:1 F5:1 | E5:2 C#5:1 "
        "A4:1";
    w.Notes(w.NewPart(Instrument::kClarinet, 0.45, 0.5), 0, tune, -12);
    // The flute joins for the last four bars, from beat 32. The search text needs its third note,
    // because "D5:1 F5:1" already occurs in the fifth bar. If the tune changes and the text is not
    // found, substr throws.
    w.Notes(w.NewPart(Instrument::kFlute, 0.6, 0.3), 32, tune.substr(tune.find("D5:1 F5:1 Bb5")));
    const std::vector<std::string> bars = {"Dm", "Bb", "F",  "C", "Dm", "Gm",
                                           "A",  "Dm", "Bb", "F", "Gm", "A"};
    std::ostringstream pad, bass, harp;
    // The chord roots as MIDI numbers for the harp, which gets its notes without the parser. Each
    // name used in `bars` needs an entry, or at() throws.
    static const std::map<std::string, int> kRoot = {{"Dm", 50}, {"Bb", 46}, {"F", 53},
                                                     {"C", 48},  {"Gm", 43}, {"A", 45}};
    // This reference is used throughout the loop, so the string parts are created only after it.
    Part& harpPart = w.NewPart(Instrument::kHarp, 0.3, 0.35);
    double beat = 0;
    for (const std::string& c : bars) {
        const Harmony& h = Chords().at(c);
        pad << h.voicing << ":4 ";
        bass << h.root << ":4 ";
        // A name ending in 'm' gets the minor third. Dm has root 50 and third 3, so its bar runs
        // 50, 57, 62, 65, 69, 65, 62, 57: up to the high fifth and back in eight half beats.
        int root = kRoot.at(c), third = c.back() == 'm' ? 3 : 4;
        const int arpeggio[8] = {0, 7, 12, 12 + third, 19, 12 + third, 12, 7};
        for (int k = 0; k < 8; ++k)
            harpPart.notes.push_back({beat + 0.5 * k, 0.5, static_cast<double>(root + arpeggio[k]),
                                      k == 0 ? 0.8 : 0.55});
        beat += 4;
    }
    w.Notes(w.NewPart(Instrument::kStrings, 0.65, 0.22), 0, pad.str());
    w.Notes(w.NewPart(Instrument::kStrings, 0.5, 0.28), 0, bass.str(), -12);
    return w.ok();
}

bool VictoryFanfare(Score& score, std::string& error) {
    score = Score{};
    score.bpm = 120;
    score.beats = 32;
    score.roomSize = 0.65;
    score.damping = 0.45;
    score.wet = 0.55;
    Writer w(score, error);
    // The triplet's last note is 0.334 rather than 0.333 so that the three add up to exactly one
    // beat and the bar to 4.
    const std::string tune =
        "G4:0.333 G4:0.333 G4:0.334 C5:1! E5:0.5 G5:1.5 | E5:0.667 G5:0.333 C6:3! | "
        "A5:0.75 G5:0.25 F5:1! E5:1 D5:1 | E5:1.5! C5:0.5 G4:2 | "
        "C5:0.333 C5:0.333 C5:0.334 F5:1! A5:1 C6:1 | B5:1.5! A5:0.5 G5:2 | "
        "F5:1! E5:1 D5:1 B4:1 | C5:3! r:1";
    w.Notes(w.NewPart(Instrument::kTrumpet, 0.45, 0.9), 0, tune);
    w.Notes(w.NewPart(Instrument::kTrumpet, 0.6, 0.4), 0, tune,
            -5);  // second trumpets a fourth below
    // The 64 characters cover exactly bars five and six, ending after "G5:2". Any edit to the text
    // of those bars moves the cut and can split a note, so count again after changing them.
    w.Notes(w.NewPart(Instrument::kGlock, 0.55, 0.12), 16, tune.substr(tune.find("C5:0.333"), 64),
            12);
    const std::vector<std::string> halves = {"C", "C", "C", "C", "F", "G", "C", "C",
                                             "F", "F", "G", "G", "F", "G", "C", "C"};
    w.Notes(
        w.NewPart(Instrument::kHorn, 0.7, 0.35), 0,
        OverChords(halves, [](const Harmony& h, bool) { return std::string(h.voicing) + ":2"; }));
    w.Notes(w.NewPart(Instrument::kTuba, 0.5, 0.7), 0,
            OverChords(halves, [](const Harmony& h, bool again) {
                return std::string(again ? h.fifth : h.root) + ":1.5! r:0.5";
            }));
    std::string roll;
    // 24 strokes of 0.0833 take 1.9992 beats. They follow 30 beats of written timpani, so the roll
    // ends just inside the 32 beats of the piece.
    for (int k = 0; k < 24; ++k)
        roll += k < 12 ? "G2:0.0833? " : "G2:0.0833 ";
    w.Notes(w.NewPart(Instrument::kTimpani, 0.4, 0.3), 0,
            "C3:1! r:3 | C3:1! r:3 | F2:2 G2:2 | C3:2 G2:2 | F2:2! r:2 | G2:2! r:2 | F2:1 r:1 G2:1 "
            "r:1 | C3:1! r:1 " +
                roll);
    w.Notes(w.NewPart(Instrument::kSnare, 0.58, 0.32), 0,
            "x!:1 r:3 | x!:1 r:3 | " + Repeat(kMarchSnare, 5) + kMarchSnareRoll);
    // Enters in the third bar, and its five bars end at beat 28, which leaves the last bar without
    // it.
    w.Notes(w.NewPart(Instrument::kBassDrum, 0.5, 0.6), 8, Repeat("x!:1 r:1 x:1 r:1", 5));
    w.Notes(w.NewPart(Instrument::kCymbal, 0.35, 0.12), 0, "x!:1 r:15 x!:1 r:15");
    return w.ok();
}

bool LostLament(Score& score, std::string& error) {
    score = Score{};
    score.bpm = 66;
    score.beats = 32;
    score.roomSize = 0.8;
    score.damping = 0.5;
    score.wet = 0.75;
    Writer w(score, error);
    w.Notes(
        w.NewPart(Instrument::kHorn, 0.45, 0.75), 0,
        "C5:1.5 Bb4:0.5 Ab4:1 G4:1 | F4:1.5 Eb4:0.5 D4:1 C4:1 | Eb4:1 F4:1 G4:1 Ab4:1 | G4:3 r:1 | "
        "Eb5:1.5 D5:0.5 C5:1 G4:1 | Ab4:1 G4:1 F4:1 D4:1 | C4:4 | r:4");
    // Doubles the horn an octave lower from the fifth bar, so this text must follow that part's
    // last phrase if it is changed.
    w.Notes(w.NewPart(Instrument::kClarinet, 0.6, 0.25), 16,
            "Eb5:1.5 D5:0.5 C5:1 G4:1 | Ab4:1 G4:1 F4:1 D4:1 | C4:4", -12);
    const std::vector<std::string> bars = {"Cm", "Fm", "Ab", "G", "Cm", "Fm", "Cm", "G"};
    std::ostringstream pad, bass;
    for (size_t i = 0; i < bars.size(); ++i) {
        const Harmony& h = Chords().at(bars[i]);
        if (i == 5) {  // the sixth bar turns to the dominant halfway
            // Two chords of 2 beats keep the bar at 4, so the bars after it stay in place in both
            // the pad and the bass.
            pad << h.voicing << ":2 " << Chords().at("G").voicing << ":2 ";
            bass << h.root << ":2 " << Chords().at("G").root << ":2 ";
        } else {
            pad << h.voicing << ":4 ";
            bass << h.root << ":4 ";
        }
    }
    w.Notes(w.NewPart(Instrument::kStrings, 0.62, 0.3), 0, pad.str());
    w.Notes(w.NewPart(Instrument::kStrings, 0.45, 0.35), 0, bass.str(), -12);
    w.Notes(w.NewPart(Instrument::kBassDrum, 0.5, 0.45), 0, Repeat("x:2 x?:2", 7) + "r:4");
    std::string roll;
    // 36 strokes of 0.111 take 3.996 beats. Started at beat 28, where the bass drum falls silent,
    // they fill the last bar without passing beat 32.
    for (int k = 0; k < 36; ++k)
        roll += k < 18 ? "G2:0.111? " : "G2:0.111 ";
    w.Notes(w.NewPart(Instrument::kTimpani, 0.4, 0.16), 28, roll);
    return w.ok();
}

}  // namespace snd
