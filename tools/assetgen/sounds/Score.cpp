// SPDX-License-Identifier: GPL-3.0-or-later
#include "Score.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "Dsp.h"

namespace snd {

namespace {

// Turns note text into timed notes and then into stereo sound. ParseNotes splits the text into
// tokens, has ParsePitch convert each pitch to a MIDI number, and advances a running beat.
// RenderScore places the rendered notes in a loop buffer and adds the room last, over the full
// mix.
bool ParsePitch(std::string_view p, double& midi) {
    if (p == "x") {
        midi = 60;
        return true;
    }
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (p.empty() || p[0] < 'A' || p[0] > 'G') return false;
    int note = kSemitone[p[0] - 'A'];
    size_t i = 1;
    if (i < p.size() && (p[i] == '#' || p[i] == 'b')) note += p[i++] == '#' ? 1 : -1;
    int octave = 0;
    auto [end, ec] = std::from_chars(p.data() + i, p.data() + p.size(), octave);
    // The octave is required and must use up the rest of the text, so "C" and "C4x" both fail.
    if (ec != std::errc() || end != p.data() + p.size() || i == p.size()) return false;
    // C4 gives 12 * 5 + 0 = 60 and F#5 gives 12 * 6 + 6 = 78.
    midi = 12 * (octave + 1) + note;
    return true;
}

}  // namespace

// On failure, out keeps the notes already read and beat stays where the bad token began.
bool ParseNotes(std::string_view text, double& beat, std::vector<ScoreNote>& out,
                std::string& error) {
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        std::string_view token = text.substr(pos, end - pos);
        pos = end;
        if (token.empty() || token == "|") continue;
        // Set in advance so that every failure below names this token; cleared on success.
        error = "bad note \"" + std::string(token) + "\"";
        double velocity = 0.75;
        size_t colon = token.find(':');
        if (colon == std::string_view::npos) return false;
        std::string_view pitches = token.substr(0, colon);
        std::string_view length = token.substr(colon + 1);
        // If both halves carry a mark, the one on the length wins because it is read last.
        for (std::string_view* part : {&pitches, &length}) {
            if (!part->empty() && (part->back() == '!' || part->back() == '?')) {
                velocity = part->back() == '!' ? 1.0 : 0.4;
                part->remove_suffix(1);
            }
        }
        double beats = 0;
        auto [lenEnd, ec] = std::from_chars(length.data(), length.data() + length.size(), beats);
        if (ec != std::errc() || lenEnd != length.data() + length.size() || !(beats > 0))
            return false;
        // A rest adds no note but still advances the beat.
        if (pitches != "r") {
            size_t start = 0;
            while (true) {
                size_t plus = pitches.find('+', start);
                double midi;
                // For the last pitch plus is npos, and substr cuts the oversized count to what
                // remains.
                if (!ParsePitch(pitches.substr(start, plus - start), midi)) return false;
                out.push_back({beat, beats, midi, velocity});
                if (plus == std::string_view::npos) break;
                start = plus + 1;
            }
        }
        beat += beats;
    }
    error.clear();
    return true;
}

Sound RenderScore(const Score& score, int rate, uint64_t seed) {
    double secondsPerBeat = 60.0 / score.bpm;
    Sound s =
        Sound::Stereo(rate, static_cast<size_t>(std::lround(score.beats * secondsPerBeat * rate)));
    // One generator serves all parts in order, so inserting a note changes the timing and seeds of
    // those after it.
    Rng rng(seed);
    for (const Part& part : score.parts) {
        // Equal-power panning: the middle, 0.5, gives each side about 0.707 of the gain.
        double left = part.gain * std::cos(0.5 * kPi * part.pan);
        double right = part.gain * std::sin(0.5 * kPi * part.pan);
        for (const ScoreNote& n : part.notes) {
            // Players are never quite exact: a few milliseconds early or late.
            double humanise = rng.Range(-0.004, 0.004);
            long start = std::lround((n.beat * secondsPerBeat + humanise) * rate);
            auto v = RenderNote(part.instrument, {n.midi, n.beats * secondsPerBeat, n.velocity},
                                rate, rng.Next());
            // A note pulled before beat 0 has a negative start and wraps to the loop's end.
            AddWrapped(s.left, v, start, left);
            AddWrapped(s.right, v, start, right);
        }
    }
    AddLoopReverb(s, score.roomSize, score.damping, score.wet);
    return s;
}

}  // namespace snd
