// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dsp.h"

#include <algorithm>

namespace snd {

// Dividing by a0 here lets Run skip that term.
Biquad Biquad::Make(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0_ = b0 / a0;
    f.b1_ = b1 / a0;
    f.b2_ = b2 / a0;
    f.a1_ = a1 / a0;
    f.a2_ = a2 / a0;
    return f;
}

Biquad Biquad::LowPass(double rate, double freq, double q) {
    // Capping at 0.49 of the rate keeps w below pi, so sin(w), and with it alpha, stays positive
    // for high cutoffs.
    double w = kTwoPi * std::min(freq, rate * 0.49) / rate, c = std::cos(w);
    double alpha = std::sin(w) / (2 * q);
    return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double rate, double freq, double q) {
    double w = kTwoPi * std::min(freq, rate * 0.49) / rate, c = std::cos(w);
    double alpha = std::sin(w) / (2 * q);
    return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(double rate, double freq, double q) {
    double w = kTwoPi * std::min(freq, rate * 0.49) / rate, c = std::cos(w);
    double alpha = std::sin(w) / (2 * q);
    return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::Peak(double rate, double freq, double q, double gainDb) {
    // The centre gain is a squared, hence 40 rather than 20: 6 dB gives a = 1.41 and a gain of
    // about 2.
    double a = std::pow(10.0, gainDb / 40.0);
    double w = kTwoPi * std::min(freq, rate * 0.49) / rate, c = std::cos(w);
    double alpha = std::sin(w) / (2 * q);
    return Make(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

// Replaces only the coefficients; ic1_ and ic2_ carry on, so the cutoff can move between samples.
void Svf::Set(double rate, double freq, double q) {
    g_ = std::tan(kPi * std::clamp(freq, 10.0, rate * 0.45) / rate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

Svf::Out Svf::Run(double x) {
    double v3 = x - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

// Smooths a step over one sample either side of the wrap: with dt = 0.1, t = 0.05 gives -0.25 and
// t = 0.95 gives 0.25.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator::Saw(double freq, double rate) {
    // At most half a cycle, so the two PolyBlep windows cannot overlap.
    double dt = std::min(freq / rate, 0.5);
    double y = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
    Advance(dt);
    return y;
}

double Oscillator::Pulse(double freq, double rate, double duty) {
    double dt = std::min(freq / rate, 0.5);
    double y = phase_ < duty ? 1.0 : -1.0;
    y += PolyBlep(phase_, dt);
    double t2 = phase_ - duty;
    // Wraps the distance from the falling edge into a cycle: phase 0.1 with duty 0.3 gives -0.2,
    // then 0.8.
    t2 -= std::floor(t2);
    y -= PolyBlep(t2, dt);
    Advance(dt);
    return y;
}

double Oscillator::Sine(double freq, double rate) {
    double y = std::sin(kTwoPi * phase_);
    Advance(freq / rate);
    return y;
}

double Oscillator::Triangle(double freq, double rate) {
    double y = phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_;
    Advance(freq / rate);
    return y;
}

double Adsr(double t, double hold, double attack, double decay, double sustain, double release) {
    if (t < 0) return 0.0;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < hold) return held(t);
    double r = t - hold;
    if (r >= release) return 0.0;
    // Release starts from the level reached, even mid-attack: attack 0.1, hold 0.05 and release
    // 0.2 give 0.25 at t = 0.15.
    return held(hold) * (1.0 - r / release);
}

Reverb::Reverb(double rate, double roomSize, double damping)
    : feedback_(0.7 + 0.28 * roomSize), damp_(damping * 0.4) {
    static const int kComb[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAll[4] = {556, 441, 341, 225};
    // The delays are sample counts at 44100 Hz; at 22050 the first comb pair gets 558 and 569.
    double scale = rate / 44100.0;
    for (int i = 0; i < 8; ++i) {
        combL_[i].buffer.assign(static_cast<size_t>(kComb[i] * scale), 0.0);
        combR_[i].buffer.assign(static_cast<size_t>((kComb[i] + 23) * scale), 0.0);
    }
    for (int i = 0; i < 4; ++i) {
        allL_[i].buffer.assign(static_cast<size_t>(kAll[i] * scale), 0.0);
        allR_[i].buffer.assign(static_cast<size_t>((kAll[i] + 23) * scale), 0.0);
    }
}

double Reverb::RunComb(Comb& c, double x, double feedback, double damp) {
    double y = c.buffer[c.pos];
    // Low-passes the recirculated signal, so highs fade faster than lows.
    c.store = y * (1.0 - damp) + c.store * damp;
    c.buffer[c.pos] = x + c.store * feedback;
    if (++c.pos == c.buffer.size()) c.pos = 0;
    return y;
}

// An impulse of 1 comes out as -1 at once, then 1, 0.5, 0.25 at each buffer length.
double Reverb::RunAllPass(AllPass& a, double x) {
    double b = a.buffer[a.pos];
    a.buffer[a.pos] = x + b * 0.5;
    if (++a.pos == a.buffer.size()) a.pos = 0;
    return b - x;
}

void Reverb::Run(double inL, double inR, double& outL, double& outR) {
    // Both sides share one mono input; width comes from the differing delays, and the output holds
    // no dry signal.
    double in = (inL + inR) * 0.015;
    double l = 0, r = 0;
    for (int i = 0; i < 8; ++i) {
        l += RunComb(combL_[i], in, feedback_, damp_);
        r += RunComb(combR_[i], in, feedback_, damp_);
    }
    for (int i = 0; i < 4; ++i) {
        l = RunAllPass(allL_[i], l);
        r = RunAllPass(allR_[i], r);
    }
    outL = l;
    outR = r;
}

}  // namespace snd
