// SPDX-License-Identifier: GPL-3.0-or-later
// The building blocks of the sound generator: a seeded noise source, filters,
// band-limited oscillators, envelopes and a reverb. Everything is plain double
// arithmetic on one thread, so the same program renders the same samples every run.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace snd {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// xorshift64*: small, fast and the same on every platform.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (state_ == 0) state_ = 1;
    }
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Bipolar() { return 2.0 * Uniform() - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Below(int n) { return static_cast<int>(Uniform() * n); }

  private:
    uint64_t state_;
};

// Brown (integrated, leaky) noise: the rumble of explosions and surf.
class BrownNoise {
  public:
    explicit BrownNoise(uint64_t seed) : rng_(seed) {}
    double Next() {
        value_ = 0.995 * value_ + 0.1 * rng_.Bipolar();
        return value_ * 1.6;
    }

  private:
    Rng rng_;
    double value_ = 0.0;
};

// Pink-ish noise (Paul Kellet's economy filter): the hiss of wind and water.
class PinkNoise {
  public:
    explicit PinkNoise(uint64_t seed) : rng_(seed) {}
    double Next() {
        double w = rng_.Bipolar();
        b0_ = 0.99765 * b0_ + w * 0.0990460;
        b1_ = 0.96300 * b1_ + w * 0.2965164;
        b2_ = 0.57000 * b2_ + w * 1.0526913;
        return (b0_ + b1_ + b2_ + w * 0.1848) * 0.25;
    }

  private:
    Rng rng_;
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

// RBJ biquads, transposed direct form II.
class Biquad {
  public:
    static Biquad LowPass(double rate, double freq, double q = 0.7071);
    static Biquad HighPass(double rate, double freq, double q = 0.7071);
    static Biquad BandPass(double rate, double freq, double q);  // 0 dB at the centre
    static Biquad Peak(double rate, double freq, double q, double gainDb);
    double Run(double x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void Reset() { z1_ = z2_ = 0.0; }

  private:
    static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Topology-preserving state-variable filter: its cutoff may move every sample
// (brass swells, sweeping noise) without zipper noise or blow-ups.
class Svf {
  public:
    void Set(double rate, double freq, double q);
    struct Out {
        double low, band, high;
    };
    Out Run(double x);

  private:
    double g_ = 0, k_ = 1.4142, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

class OnePole {
  public:
    void SetLowPass(double rate, double freq) { a_ = std::exp(-kTwoPi * freq / rate); }
    double Run(double x) { return z_ = x + a_ * (z_ - x); }
    double value() const { return z_; }

  private:
    double a_ = 0, z_ = 0;
};

// Band-limited sawtooth and pulse by polyBLEP; phase in cycles.
double PolyBlep(double t, double dt);

class Oscillator {
  public:
    explicit Oscillator(double phase = 0.0) : phase_(phase) {}
    double Saw(double freq, double rate);
    double Pulse(double freq, double rate, double duty = 0.5);
    double Sine(double freq, double rate);
    double Triangle(double freq, double rate);
    double phase() const { return phase_; }

  private:
    void Advance(double dt) {
        phase_ += dt;
        phase_ -= std::floor(phase_);
    }
    double phase_;
};

// Level of an attack-decay-sustain-release envelope at time t for a note held `hold`
// seconds; 0 once the release is over.
double Adsr(double t, double hold, double attack, double decay, double sustain, double release);
inline double ExpDecay(double t, double tau) {
    return t < 0 ? 0.0 : std::exp(-t / tau);
}
// Raised-cosine ramp from 0 at t = 0 to 1 at t = width.
inline double Ramp(double t, double width) {
    if (t <= 0) return 0.0;
    if (t >= width) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / width);
}

// A stereo room after Jezar's Freeverb: eight damped combs and four all-passes per
// side, the right side's delays spread a little for width.
class Reverb {
  public:
    Reverb(double rate, double roomSize, double damping);
    void Run(double inL, double inR, double& outL, double& outR);

  private:
    struct Comb {
        std::vector<double> buffer;
        size_t pos = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> buffer;
        size_t pos = 0;
    };
    static double RunComb(Comb& c, double x, double feedback, double damp);
    static double RunAllPass(AllPass& a, double x);
    std::array<Comb, 8> combL_, combR_;
    std::array<AllPass, 4> allL_, allR_;
    double feedback_, damp_;
};

}  // namespace snd
