// SPDX-License-Identifier: GPL-3.0-or-later
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Dsp.h"

namespace snd {

namespace {

// Turns a single note into mono samples by synthesis. RenderNote seeds one random generator and
// hands it, with the note, to the function for the chosen instrument. That function sets up its
// oscillators, filters or delay line as locals, and a lambda that borrows them by reference
// computes one sample from the time in seconds. Generate calls the lambda once per sample, in
// rising order from zero; the order matters because phases, filters and the delay line carry over
// from one sample to the next.
std::vector<float> Generate(size_t n, const std::function<double(double)>& f, int rate) {
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<float>(f(static_cast<double>(i) / rate));
    return out;
}

// Rounds up so that a fraction of a sample is not dropped: 0.5001 s at a rate of 1000 gives 501
// samples. The length must not be negative, since the cast to size_t would then be undefined.
size_t Length(double seconds, int rate) {
    return static_cast<size_t>(std::ceil(seconds * rate));
}

// RenderNote fills this by position, so the order of the fields matters. Attack and release are in
// seconds, legato is the share of the note's length that is held, and brightness scales how far
// the filter opens.
struct BrassShape {
    double attack, release, brightness, legato;
};

// Two slightly detuned saws through a low-pass whose cutoff follows the loudness:
// louder is brighter, which is most of what makes brass sound like brass. The pitch
// scoops up into the note and vibrato comes in late.
std::vector<float> Brass(const NoteEvent& n, int rate, const BrassShape& b, Rng& rng) {
    double f = MidiToHz(n.midi);
    // The tuba's 0.7 turns a 1 s note into 0.7 s held and 0.07 s of release, which leaves a gap
    // before the next note; the trumpet's 0.92 s and 0.09 s make 1.01 s, so its notes join.
    double hold = n.seconds * b.legato;
    Oscillator o1(rng.Uniform()), o2(rng.Uniform());
    Svf filter;
    double vibratoHz = rng.Range(5.0, 5.8);
    return Generate(
        Length(hold + b.release, rate),
        [&](double t) {
            double vib = 0.0045 * Ramp(t - 0.18, 0.3) * std::sin(kTwoPi * vibratoHz * t);
            // The sine in the vibrato is zero at t = 0, so a 440 Hz note starts 2.5% flat, at 429
            // Hz, and has closed the gap after a few time constants of 0.03 s.
            double fi = f * (1.0 - 0.025 * ExpDecay(t, 0.03)) * (1.0 + vib);
            double y = 0.5 * (o1.Saw(fi * 1.0025, rate) + o2.Saw(fi * 0.9975, rate));
            double env = Adsr(t, hold, b.attack, 0.15, 0.72, b.release);
            double bright = Adsr(t, hold, b.attack * 1.4, 0.25, 0.55, b.release);
            // Set again for each sample because the cutoff moves. With a trumpet at velocity 1 and
            // `bright` at 0.55 it is 1.2 + 7 * 1.5 * 0.55 = 6.975 times the pitch, about 3070 Hz
            // for a 440 Hz note. The cap of 9000 Hz matters only for loud, high notes.
            filter.Set(rate,
                       std::min(f * (1.2 + b.brightness * (0.5 + n.velocity) * bright), 9000.0),
                       0.8);
            return filter.Run(y).low * env * n.velocity;
        },
        rate);
}

// A pulse of half width is a square wave, whose odd harmonics give the hollow sound of a clarinet.
// The fixed cutoff of 3.2 times the pitch sits just above the third harmonic, so the fifth and
// those above it are weakened.
std::vector<float> Reed(const NoteEvent& n, int rate, Rng& rng) {
    double f = MidiToHz(n.midi);
    double hold = n.seconds * 0.95;
    Oscillator o(rng.Uniform());
    Svf filter;
    filter.Set(rate, f * 3.2, 0.7);
    Rng breath(rng.Next());
    Biquad air = Biquad::BandPass(rate, f * 2, 2.0);
    return Generate(
        Length(hold + 0.15, rate),
        [&](double t) {
            double vib = 0.003 * Ramp(t - 0.25, 0.4) * std::sin(kTwoPi * 4.8 * t);
            double y = filter.Run(o.Pulse(f * (1 + vib), rate, 0.5)).low +
                       0.04 * air.Run(breath.Bipolar());
            return y * Adsr(t, hold, 0.05, 0.2, 0.85, 0.15) * n.velocity;
        },
        rate);
}

std::vector<float> Flute(const NoteEvent& n, int rate, Rng& rng) {
    double f = MidiToHz(n.midi);
    double hold = n.seconds * 0.95;
    Oscillator o(rng.Uniform());
    Rng breath(rng.Next());
    Biquad air = Biquad::BandPass(rate, f * 2, 3.0);
    return Generate(
        Length(hold + 0.2, rate),
        [&](double t) {
            double vib = 0.006 * Ramp(t - 0.15, 0.3) * std::sin(kTwoPi * 5.0 * t);
            // The phase is read before Sine moves it on; Sine is called only for that step and its
            // result is dropped. Both overtones are whole multiples of this one phase, so they
            // stay locked to the fundamental through the vibrato.
            double p = kTwoPi * o.phase();
            o.Sine(f * (1 + vib), rate);
            double y = std::sin(p) + 0.18 * std::sin(2 * p) + 0.06 * std::sin(3 * p);
            y += 0.12 * air.Run(breath.Bipolar());
            return y * Adsr(t, hold, 0.08, 0.2, 0.85, 0.2) * n.velocity;
        },
        rate);
}

// Three saws, the outer two 0.5% sharp and flat, beat slowly against each other like several
// players: 442.2 and 437.8 Hz around 440. The note is held for its full length and the 0.6 s
// release runs into the next one, so a pad has no gaps.
std::vector<float> Strings(const NoteEvent& n, int rate, Rng& rng) {
    double f = MidiToHz(n.midi);
    double hold = n.seconds;
    Oscillator a(rng.Uniform()), b(rng.Uniform()), c(rng.Uniform());
    Biquad lp = Biquad::LowPass(rate, std::min(f * 6, 3000.0), 0.6);
    double vibHz = rng.Range(5.2, 6.0);
    return Generate(
        Length(hold + 0.6, rate),
        [&](double t) {
            double vib = 1 + 0.003 * std::sin(kTwoPi * vibHz * t);
            double y =
                a.Saw(f * vib, rate) + b.Saw(f * 1.005 * vib, rate) + c.Saw(f * 0.995 * vib, rate);
            return lp.Run(y / 3) * Adsr(t, hold, 0.3, 0.3, 0.9, 0.6) * n.velocity;
        },
        rate);
}

// Karplus-Strong: a burst of noise circulating in a delay line as long as one
// period, softened a little on every trip.
std::vector<float> Harp(const NoteEvent& n, int rate, Rng& rng) {
    double f = MidiToHz(n.midi);
    double delay = rate / f;
    size_t len = static_cast<size_t>(delay);
    double frac = delay - len;
    std::vector<double> line(len + 2);
    OnePole soft;
    // The noise is filtered before it fills the line, with a cutoff that follows the pitch, so low
    // strings start darker than high ones.
    soft.SetLowPass(rate, f * 4);
    for (double& v : line)
        v = soft.Run(rng.Bipolar());
    size_t pos = 0;
    double last = 0;
    // The string rings on for 1.5 s after the note, up to 3 s in all: a 0.4 s note lasts 1.9 s.
    // The closing ramp in the lambda fades the last 0.05 s so that the cut does not click.
    double seconds = std::min(n.seconds + 1.5, 3.0);
    return Generate(
        Length(seconds, rate),
        [&](double t) {
            size_t next = (pos + 1) % line.size();
            double y = line[pos] * (1 - frac) + line[next] * frac;
            // Averaging two successive outputs takes off the high partials first, and the factor
            // 0.996 makes the rest die away too. At 1 or above the string could ring without
            // decaying.
            double fed = 0.996 * 0.5 * (y + last);
            last = y;
            line[pos] = fed;
            pos = next;
            return y * n.velocity * Ramp(t, 0.001) * Ramp(seconds - t, 0.05);
        },
        rate);
}

// The partials are not whole multiples of the pitch, which makes the tone ring like a metal bar,
// and the higher ones die sooner. The held length is ignored: each note lasts 1.4 s, with a fade
// over the last 0.1 s because the fundamental is still sounding there.
std::vector<float> Glock(const NoteEvent& n, int rate, Rng& rng) {
    double f = MidiToHz(n.midi);
    const double ratios[] = {1.0, 2.76, 5.4, 8.93};
    const double decays[] = {1.0, 0.35, 0.15, 0.07};
    double phase[4];
    for (double& p : phase)
        p = rng.Uniform();
    return Generate(
        Length(1.4, rate),
        [&](double t) {
            double y = 0;
            for (int k = 0; k < 4; ++k)
                y += std::sin(kTwoPi * (f * ratios[k] * t + phase[k])) * ExpDecay(t, decays[k]) /
                     (1 + k);
            return y * Ramp(t, 0.001) * n.velocity * Ramp(1.4 - t, 0.1);
        },
        rate);
}

std::vector<float> Snare(const NoteEvent& n, int rate, Rng& rng) {
    Rng noise(rng.Next());
    Biquad bp = Biquad::BandPass(rate, 3800, 0.6);
    Biquad hp = Biquad::HighPass(rate, 1500);
    Oscillator a, b;
    // A harder stroke rattles longer: 0.14 s at velocity 1, 0.068 s at 0.2.
    double tau = 0.05 + 0.09 * n.velocity;
    return Generate(
        Length(0.6, rate),
        [&](double t) {
            double w = noise.Bipolar();
            double y = (0.8 * bp.Run(w) + 0.5 * hp.Run(w)) * ExpDecay(t, tau);
            y += (0.6 * a.Sine(185, rate) * ExpDecay(t, 0.045) +
                  0.3 * b.Sine(330, rate) * ExpDecay(t, 0.03));
            return y * Ramp(t, 0.0008) * n.velocity * Ramp(0.6 - t, 0.1);
        },
        rate);
}

std::vector<float> BassDrum(const NoteEvent& n, int rate, Rng& rng) {
    Oscillator o;
    Rng noise(rng.Next());
    Biquad felt = Biquad::LowPass(rate, 600);
    return Generate(
        Length(1.4, rate),
        [&](double t) {
            // The pitch drops from 52 * 2.2 = 114.4 Hz to 52 Hz, which gives the thump. The
            // oscillator adds up its own phase, so the sweep has no jumps.
            double f = 52 * (1 + 1.2 * ExpDecay(t, 0.03));
            double y = o.Sine(f, rate) * ExpDecay(t, 0.32) +
                       0.3 * felt.Run(noise.Bipolar()) * ExpDecay(t, 0.02);
            return y * Ramp(t, 0.003) * n.velocity * Ramp(1.4 - t, 0.2);
        },
        rate);
}

// Six square waves at unrelated pitches, band-passed high: a plate of brass.
std::vector<float> Cymbal(const NoteEvent& n, int rate, Rng& rng) {
    const double freqs[] = {411.0, 608.8, 739.2, 1045.4, 1080.0, 1600.0};
    Oscillator o[6];
    Rng noise(rng.Next());
    Biquad bp = Biquad::BandPass(rate, 7500, 0.5);
    Biquad hp = Biquad::HighPass(rate, 4000);
    double tau = 0.25 + 1.1 * n.velocity;
    // Five time constants let a soft crash die out: velocity 0.2 gives 0.47 s and a length of 2.35
    // s. Velocity 1 would need 6.75 s, so it is cut at 3 s and relies on the final fade.
    double seconds = std::min(5 * tau, 3.0);
    return Generate(
        Length(seconds, rate),
        [&](double t) {
            double metal = 0;
            for (int k = 0; k < 6; ++k)
                metal += o[k].Pulse(freqs[k], rate, 0.5);
            double y = bp.Run(metal / 6) + 0.6 * hp.Run(noise.Bipolar());
            return y * Ramp(t, 0.002) * ExpDecay(t, tau) * n.velocity * Ramp(seconds - t, 0.1);
        },
        rate);
}

std::vector<float> Timpani(const NoteEvent& n, int rate, Rng& rng) {
    double f = MidiToHz(n.midi);
    const double ratios[] = {1.0, 1.5, 1.99, 2.44};
    const double decays[] = {0.9, 0.5, 0.35, 0.25};
    Rng noise(rng.Next());
    Biquad skin = Biquad::LowPass(rate, 900);
    return Generate(
        Length(1.6, rate),
        [&](double t) {
            double y = 0;
            // The strike starts up to 2% sharp and settles within a few 0.05 s time constants, as
            // all four partials share the glide.
            double glide = 1 + 0.02 * ExpDecay(t, 0.05);
            for (int k = 0; k < 4; ++k)
                y += std::sin(kTwoPi * f * ratios[k] * glide * t) * ExpDecay(t, decays[k]) /
                     (1 + 0.6 * k);
            y += 0.5 * skin.Run(noise.Bipolar()) * ExpDecay(t, 0.015);
            return y * Ramp(t, 0.002) * n.velocity * Ramp(1.6 - t, 0.1);
        },
        rate);
}

}  // namespace

// The generator is made afresh from `seed` for each call, so a note does not depend on those
// rendered before it. Its draws are taken in a fixed order; adding or moving one inside an
// instrument changes how that instrument sounds for a given seed.
std::vector<float> RenderNote(Instrument instrument, const NoteEvent& note, int rate,
                              uint64_t seed) {
    Rng rng(seed);
    switch (instrument) {
        case Instrument::kTrumpet:
            return Brass(note, rate, {0.03, 0.09, 7.0, 0.92}, rng);
        case Instrument::kHorn:
            return Brass(note, rate, {0.06, 0.14, 2.6, 0.95}, rng);
        case Instrument::kTuba:
            return Brass(note, rate, {0.02, 0.07, 3.5, 0.7}, rng);
        case Instrument::kClarinet:
            return Reed(note, rate, rng);
        case Instrument::kFlute:
            return Flute(note, rate, rng);
        case Instrument::kStrings:
            return Strings(note, rate, rng);
        case Instrument::kHarp:
            return Harp(note, rate, rng);
        case Instrument::kGlock:
            return Glock(note, rate, rng);
        case Instrument::kSnare:
            return Snare(note, rate, rng);
        case Instrument::kBassDrum:
            return BassDrum(note, rate, rng);
        case Instrument::kCymbal:
            return Cymbal(note, rate, rng);
        case Instrument::kTimpani:
            return Timpani(note, rate, rng);
    }
    // Reached only by a value outside the enum, which renders as no samples.
    return {};
}

}  // namespace snd
