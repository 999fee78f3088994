// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ambience.h"

#include <cmath>
#include <functional>

#include "Dsp.h"
#include "Effects.h"

namespace snd {

namespace {

// Builds two stereo background loops of 24 seconds from noise, oscillators and filters. Single
// events such as gulls, bells and hammers are collected in a buffer of their own, which gets the
// reverb, while water and wind go straight into the result and stay dry; the two are added at the
// end. The random generators start from fixed seeds and are drawn from in a fixed order, so
// moving, adding or removing a draw changes the events that come after it.
constexpr int kRate = 22050;
constexpr double kLoopSeconds = 24.0;
constexpr double kFadeSeconds = 3.0;

size_t Samples(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

// Calls f once per sample in rising order. The callers rely on that, since their filters, noise
// and phases carry state from one sample to the next.
std::vector<float> Generate(size_t n, const std::function<double(size_t)>& f) {
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<float>(f(i));
    return out;
}

// A slowly wandering level in [0, 1]: swells of water, gusts of wind.
class Swell {
  public:
    Swell(uint64_t seed, double minPeriod, double maxPeriod)
        : rng_(seed), minPeriod_(minPeriod), maxPeriod_(maxPeriod) {
        // Two picks are needed for a start and a target. The first target becomes the start level,
        // and the first length is thrown away.
        Pick();
        from_ = to_;
        Pick();
    }
    double Next() {
        t_ += 1.0 / kRate;
        if (t_ >= length_) {
            // Subtract the old length before Pick() replaces it. Keeping the remainder instead of
            // setting zero stops the timing from drifting.
            t_ -= length_;
            from_ = to_;
            Pick();
        }
        return from_ + (to_ - from_) * Ramp(t_, length_);
    }

  private:
    void Pick() {
        to_ = rng_.Range(0.15, 1.0);
        length_ = rng_.Range(minPeriod_, maxPeriod_);
    }
    Rng rng_;
    double minPeriod_, maxPeriod_, from_ = 0, to_ = 0, length_ = 1, t_ = 0;
};

// Water along the quay: a dark wash rising and falling with the swell, and the fizz
// of the small waves breaking. Rendered past the loop's end and crossfaded into it.
void AddWater(Sound& s, double level, double brightness, uint64_t seed) {
    size_t n = Samples(kLoopSeconds + kFadeSeconds);
    for (int side = 0; side < 2; ++side) {
        // Each side has its own noise and swells, so left and right differ and the water sounds
        // wide.
        PinkNoise noise(seed + side);
        Swell swell(seed + 10 + side, 2.5, 5.0), fizzLevel(seed + 20 + side, 1.5, 3.5);
        Biquad wash = Biquad::LowPass(kRate, 700 * brightness, 0.6);
        Biquad washLow = Biquad::HighPass(kRate, 140, 0.6);
        Biquad fizz = Biquad::BandPass(kRate, 3200 * brightness, 0.7);
        auto v = Generate(n, [&](size_t) {
            // One noise sample feeds both the wash and the fizz; a second Next() would advance the
            // noise twice per sample.
            double w = noise.Next();
            double sw = swell.Next();
            double f = fizzLevel.Next();
            // Squaring the swell widens its range: at 0.15 the wash gain is (0.08 + 0.027) * 1.6 =
            // 0.17, at 1.0 it is 2.05. The fizz is also scaled by sw, so it is heard mainly on a
            // high swell.
            return level * (washLow.Run(wash.Run(w)) * (0.08 + 1.2 * sw * sw) * 1.6 +
                            fizz.Run(w) * 0.25 * f * f * sw);
        });
        CrossfadeLoop(v, Samples(kLoopSeconds), true);
        auto& out = side == 0 ? s.left : s.right;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += v[i];
    }
}

void AddWind(Sound& s, double level, uint64_t seed) {
    size_t n = Samples(kLoopSeconds + kFadeSeconds);
    for (int side = 0; side < 2; ++side) {
        PinkNoise noise(seed + side);
        // The gust seed leaves out side, so both channels rise and fall together, while the tone
        // wanders separately in each.
        Swell gust(seed + 5, 3.0, 6.0), tone(seed + 7 + side, 2.0, 4.0);
        Svf band;
        auto v = Generate(n, [&](size_t) {
            double g = gust.Next();
            // Retuned on every sample: a tone of 0.15 puts the band at 355 Hz, 1.0 at 950 Hz.
            band.Set(kRate, 250 + 700 * tone.Next(), 1.2);
            return level * band.Run(noise.Next()).band * (0.2 + g * g);
        });
        CrossfadeLoop(v, Samples(kLoopSeconds), true);
        auto& out = side == 0 ? s.left : s.right;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += v[i];
    }
}

// Places a mono event in the loop at `at` seconds, panned (0 left, 1 right).
void Place(Sound& s, const std::vector<float>& v, double at, double pan, double gain) {
    long start = static_cast<long>(Samples(at));
    AddWrapped(s.left, v, start, gain * std::cos(0.5 * kPi * pan));
    AddWrapped(s.right, v, start, gain * std::sin(0.5 * kPi * pan));
}

// A herring gull's "kee-ow": a quick rise and a long fall, harsh with harmonics.
std::vector<float> GullCall(Rng& rng, int calls) {
    double base = rng.Range(1250, 1550);
    double len = rng.Range(0.22, 0.3), gap = rng.Range(0.08, 0.14);
    std::vector<float> out(Samples(calls * (len + gap)), 0.0f);
    Biquad tone = Biquad::BandPass(kRate, base * 1.5, 0.7);
    for (int c = 0; c < calls; ++c) {
        Oscillator o;
        double rough = rng.Range(55, 80);
        auto one = Generate(Samples(len), [&](size_t i) {
            double u = static_cast<double>(i) / kRate / len;
            // Pitch over the call, with u running from 0 to 1: for a base of 1400 Hz it climbs to
            // 2170 at u = 0.2, then falls to 1540 at the end.
            double f = base * (u < 0.2 ? 1.0 + 0.55 * u / 0.2 : 1.55 - 0.45 * (u - 0.2) / 0.8);
            double y = o.Saw(f, kRate) * (0.7 + 0.3 * std::sin(kTwoPi * rough * u * len));
            // The half sine starts and ends each call at zero, which avoids clicks. Later calls
            // are weaker: the third of three has a factor of 0.73.
            return tone.Run(y) * std::sin(kPi * u) * (1.0 - 0.4 * c / calls);
        });
        AddAt(out, one, static_cast<long>(Samples(c * (len + gap))));
    }
    return out;
}

std::vector<float> ShipBell(uint64_t seed) {
    return Metal(kRate, 620, {0.5, 1.0, 1.19, 1.56, 2.0, 2.66, 3.01},
                 {2.4, 1.8, 1.2, 0.9, 0.7, 0.5, 0.4}, 5.0, seed);
}

// A hull or a mooring rope creaking: a stick-slip pulse train through the wood.
std::vector<float> Creak(Rng& rng) {
    double len = rng.Range(0.5, 0.9);
    double rate = rng.Range(35, 55);
    Biquad wood = Biquad::BandPass(kRate, rng.Range(450, 750), 3.0);
    double phase = 0;
    return Generate(Samples(len), [&](size_t i) {
        double u = static_cast<double>(i) / kRate / len;
        // The pulse rate is half as high again in the middle: at 45 Hz the pulses are about 490
        // samples apart near the ends and 327 at the centre. Carrying over the remainder of phase
        // keeps that spacing true on average.
        phase += rate * (1.0 + 0.5 * std::sin(kPi * u)) / kRate;
        double pulse = 0;
        if (phase >= 1.0) {
            phase -= 1.0;
            pulse = 1.0;
        }
        return wood.Run(pulse) * std::sin(kPi * u);
    });
}

std::vector<float> Foghorn(double seconds) {
    Oscillator a, b;
    Biquad lp = Biquad::LowPass(kRate, 650, 0.8);
    return Generate(Samples(seconds + 0.5), [&](size_t i) {
        double t = static_cast<double>(i) / kRate;
        // The 0.6 Hz between the two saws makes them beat slowly, about once in 1.7 seconds.
        double y = a.Saw(98, kRate) + 0.7 * b.Saw(98.6, kRate);
        return lp.Run(y) * Ramp(t, 0.25) * Ramp(seconds - t, 0.4);
    });
}

// Small waves slapping against a hull or the quay wall.
void AddSlaps(Sound& s, int count, double gain, uint64_t seed) {
    Rng rng(seed);
    for (int k = 0; k < count; ++k) {
        Biquad bp = Biquad::BandPass(kRate, rng.Range(320, 900), 1.4);
        // The noise has its own generator, so changing the length of a slap does not shift the
        // draws for the slaps after it.
        Rng n(rng.Next());
        double decay = rng.Range(0.06, 0.16);
        auto slap = Generate(Samples(0.6), [&](size_t i) {
            double t = static_cast<double>(i) / kRate;
            return bp.Run(n.Bipolar()) * Ramp(t, 0.02) * ExpDecay(t - 0.02, decay) *
                   Ramp(0.6 - t, 0.1);
        });
        // Drawn into named variables because C++ does not fix the order in which function
        // arguments are evaluated; as arguments, the values could be swapped between compilers.
        double at = rng.Range(0, kLoopSeconds), pan = rng.Range(0.1, 0.9),
               level = rng.Range(0.4, 1.0);
        Place(s, slap, at, pan, gain * level);
    }
}

}  // namespace

Sound HarbourLoop() {
    Sound s = Sound::Stereo(kRate, Samples(kLoopSeconds));
    Sound events = Sound::Stereo(kRate, s.frames());
    // Shared by the gulls, bells and creaks in turn, so an extra gull also changes the bells and
    // creaks. The slaps and the water have seeds of their own.
    Rng rng(0xBEAC1);
    const double gulls[][2] = {{1.2, 0.2}, {6.5, 0.8}, {9.1, 0.7}, {15.3, 0.3}, {20.4, 0.6}};
    for (auto& g : gulls)
        Place(events, GullCall(rng, 2 + rng.Below(3)), g[0], g[1], 0.16);
    // Two double strokes of a ship's bell across the water.
    for (double at : {4.0, 4.45, 5.6, 6.05})
        Place(events, ShipBell(rng.Next()), at, 0.72, 0.1);
    for (int k = 0; k < 6; ++k) {
        auto creak = Creak(rng);
        double at = rng.Range(0, kLoopSeconds), pan = rng.Range(0.2, 0.8);
        Place(events, creak, at, pan, 0.3);
    }
    Place(events, Foghorn(2.6), 13.0, 0.35, 0.08);
    AddSlaps(events, 26, 0.5, 0x51A9);
    // Has to come after the last event is placed and before the mix, so that the whole event layer
    // gets the reverb and the water does not.
    AddLoopReverb(events, 0.75, 0.4, 1.6);
    AddWater(s, 1.0, 1.0, 0x5EA);
    for (size_t i = 0; i < s.frames(); ++i) {
        s.left[i] += events.left[i];
        s.right[i] += events.right[i];
    }
    return s;
}

Sound DocksideLoop() {
    Sound s = Sound::Stereo(kRate, Samples(kLoopSeconds));
    Sound events = Sound::Stereo(kRate, s.frames());
    Rng rng(0xBEAC2);
    // Riveters and hammers in the yard, a crane's chain, a gull now and then.
    for (int burst = 0; burst < 3; ++burst) {
        // The bursts begin within 2 to 4, 9.5 to 11.5 and 17 to 19 seconds. Each lasts about 2.8
        // seconds, so they do not overlap, and one pan per burst keeps its five blows in one
        // place.
        double at = 2.0 + burst * 7.5 + rng.Range(0, 2);
        double pan = rng.Range(0.2, 0.8);
        for (int k = 0; k < 5; ++k) {
            double hz = rng.Range(430, 470);
            Place(events,
                  Metal(kRate, hz, {1, 2.3, 3.6, 5.1}, {0.25, 0.15, 0.1, 0.06}, 0.6, rng.Next()),
                  at + 0.55 * k, pan, 0.09);
        }
    }
    for (int k = 0; k < 14; ++k) {
        // The delay of at most 0.03 seconds is less than the 0.09 step, so the links sound uneven
        // but stay in order.
        double hz = rng.Range(1500, 2600), late = rng.Range(0, 0.03);
        Place(events, Metal(kRate, hz, {1, 2.7, 4.4}, {0.05, 0.03, 0.02}, 0.12, rng.Next()),
              11.0 + 0.09 * k + late, 0.25, 0.05);
    }
    Place(events, GullCall(rng, 3), 5.5, 0.8, 0.1);
    Place(events, GullCall(rng, 2), 18.2, 0.3, 0.09);
    Place(events, Foghorn(1.8), 8.4, 0.7, 0.05);
    AddSlaps(events, 14, 0.35, 0x51AA);
    AddLoopReverb(events, 0.85, 0.3, 1.8);
    AddWater(s, 0.7, 0.8, 0xD0C);
    AddWind(s, 0.9, 0x3D);
    for (size_t i = 0; i < s.frames(); ++i) {
        s.left[i] += events.left[i];
        s.right[i] += events.right[i];
    }
    return s;
}

}  // namespace snd
