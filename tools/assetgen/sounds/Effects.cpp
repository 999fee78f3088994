// SPDX-License-Identifier: GPL-3.0-or-later
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Dsp.h"

namespace snd {

namespace {

constexpr int kRate = kEffectRate;

size_t Samples(double seconds, int rate = kRate) {
    return static_cast<size_t>(std::lround(seconds * rate));
}

std::vector<float> Generate(size_t n, const std::function<double(size_t)>& f) {
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<float>(f(i));
    return out;
}

// Saturates the sound's peaks for punch; `drive` is how hard its highest peak is
// pushed, whatever the level it was rendered at.
void SoftClip(std::vector<float>& v, double drive) {
    double peak = 0;
    for (float x : v)
        peak = std::max(peak, static_cast<double>(std::fabs(x)));
    if (peak == 0) return;
    double norm = 1.0 / std::tanh(drive);
    for (float& x : v)
        x = static_cast<float>(std::tanh(drive * x / peak) * norm);
}

// Delayed, darkened copies of a loop, wrapped round: the slap of the sound off the
// quay walls and the far shore.
void AddLoopEchoes(std::vector<float>& loop, const std::vector<std::pair<double, double>>& taps,
                   double cutoffHz) {
    std::vector<float> dark(loop.size());
    OnePole lp;
    lp.SetLowPass(kRate, cutoffHz);
    for (int pass = 0; pass < 2; ++pass)  // the second pass starts from the settled state
        for (size_t i = 0; i < loop.size(); ++i)
            dark[i] = static_cast<float>(lp.Run(loop[i]));
    for (auto [delay, gain] : taps)
        AddWrapped(loop, dark, static_cast<long>(Samples(delay)), gain);
}

struct ShotShape {
    double crackHz, bodyHz, thumpHz, thumpGain, tailTau, tailCutoff, seconds;
    bool boltClick;
};

// One report of a gun: a noise crack, the band-passed body, a falling low thump and
// a rumbling tail.
std::vector<float> GunShot(const ShotShape& s, Rng& rng) {
    double vary = rng.Range(0.94, 1.06);
    double level = rng.Range(0.85, 1.0);
    Rng noise(rng.Next());
    BrownNoise brown(rng.Next());
    Biquad crack = Biquad::BandPass(kRate, s.crackHz * vary, 0.9);
    Biquad body = Biquad::BandPass(kRate, s.bodyHz * vary, 1.3);
    Biquad click = Biquad::BandPass(kRate, 5200, 4.0);
    Svf tail;
    tail.Set(kRate, s.tailCutoff, 0.7);
    Oscillator thump;
    return Generate(Samples(s.seconds), [&](size_t i) {
        double t = static_cast<double>(i) / kRate;
        double w = noise.Bipolar();
        double attack = Ramp(t, 0.0006);
        double y = 1.4 * crack.Run(w) * attack * ExpDecay(t, 0.004);
        y += 1.1 * body.Run(w) * attack * ExpDecay(t, 0.02);
        double f = s.thumpHz * (1.0 + 1.2 * ExpDecay(t, 0.012));
        y += s.thumpGain * thump.Sine(f, kRate) * Ramp(t, 0.0015) * ExpDecay(t, 0.035);
        y += 0.45 * tail.Run(brown.Next()).low * Ramp(t, 0.004) * ExpDecay(t, s.tailTau);
        if (s.boltClick)
            y += 0.5 * click.Run(w) * Ramp(t - 0.014, 0.0004) * ExpDecay(t - 0.014, 0.002);
        return y * level;
    });
}

}  // namespace

void AddAt(std::vector<float>& dst, const std::vector<float>& src, long start, double gain) {
    for (size_t i = 0; i < src.size(); ++i) {
        long j = start + static_cast<long>(i);
        if (j < 0) continue;
        if (j >= static_cast<long>(dst.size())) break;
        dst[static_cast<size_t>(j)] += static_cast<float>(src[i] * gain);
    }
}

std::vector<float> Metal(int rate, double baseHz, const std::vector<double>& ratios,
                         const std::vector<double>& decays, double seconds, uint64_t seed) {
    Rng rng(seed);
    std::vector<double> phase(ratios.size()), amp(ratios.size());
    for (size_t k = 0; k < ratios.size(); ++k) {
        phase[k] = rng.Uniform();
        amp[k] = rng.Range(0.5, 1.0) / (1.0 + 0.3 * k);
    }
    Rng noise(rng.Next());
    Biquad hit = Biquad::HighPass(rate, 2000);
    return Generate(Samples(seconds, rate), [&](size_t i) {
        double t = static_cast<double>(i) / rate;
        double y = 0;
        for (size_t k = 0; k < ratios.size(); ++k)
            y += amp[k] * std::sin(kTwoPi * (baseHz * ratios[k] * t + phase[k])) *
                 ExpDecay(t, decays[k]);
        y += 0.6 * hit.Run(noise.Bipolar()) * ExpDecay(t, 0.003);
        // Whatever still rings when the sound is cut fades out rather than stops.
        return y * Ramp(t, 0.0008) * Ramp(seconds - t, std::min(0.1, seconds / 4));
    });
}

Sound MachineGunLoop() {
    // Fifteen rounds a second, one every four frames of the game; eight make the loop.
    const long period = kRate / 15;
    const int rounds = 8;
    Sound s = Sound::Mono(kRate, static_cast<size_t>(period * rounds));
    Rng rng(0x6D67);
    ShotShape shape{2600, 1150, 85, 0.9, 0.045, 1400, 0.35, true};
    for (int k = 0; k < rounds; ++k)
        AddWrapped(s.left, GunShot(shape, rng), k * period);
    AddLoopEchoes(s.left, {{0.105, 0.22}, {0.23, 0.1}}, 1800);
    SoftClip(s.left, 1.5);
    return s;
}

Sound FlakLoop() {
    // The machine gun's rate, one report for every shot the game fires, each deeper with a
    // rolling tail and the ring of an ejected case; twelve make the loop.
    const long period = kRate / 15;
    const int rounds = 12;
    Sound s = Sound::Mono(kRate, static_cast<size_t>(period * rounds));
    Rng rng(0xF1A4);
    ShotShape shape{1500, 430, 52, 1.6, 0.09, 600, 1.0, false};
    for (int k = 0; k < rounds; ++k) {
        AddWrapped(s.left, GunShot(shape, rng), k * period);
        double ringHz = rng.Range(2900, 3300);
        auto ring = Metal(kRate, ringHz, {1.0, 2.32}, {0.06, 0.03}, 0.25, rng.Next());
        AddWrapped(s.left, ring, k * period + static_cast<long>(Samples(rng.Range(0.08, 0.1))),
                   0.035);
    }
    AddLoopEchoes(s.left, {{0.19, 0.22}, {0.42, 0.1}}, 700);
    SoftClip(s.left, 1.8);
    return s;
}

Sound ReloadClank() {
    // The other gun is ready at once: the sound is over in about half a second, so a
    // second switch soon after does not cut a long tail.
    Sound s = Sound::Mono(kRate, Samples(0.6));
    // Bolt back: a light clack, the slide scraping, then the heavy clank of the breech.
    AddAt(s.left, Metal(kRate, 2100, {1, 2.41, 3.93, 5.8}, {0.05, 0.03, 0.02, 0.015}, 0.16, 11), 0,
          0.6);
    Rng noise(12);
    Svf slide;
    double slideStart = 0.06, slideLen = 0.12;
    auto scrape = Generate(Samples(slideLen), [&](size_t i) {
        double t = static_cast<double>(i) / kRate;
        slide.Set(kRate, 1800 + 1500 * t / slideLen, 3.0);
        double rattle = 0.6 + 0.4 * std::sin(kTwoPi * 43 * t) * noise.Uniform();
        return slide.Run(noise.Bipolar()).band * std::sin(kPi * t / slideLen) * rattle;
    });
    AddAt(s.left, scrape, static_cast<long>(Samples(slideStart)), 0.35);
    long clank = static_cast<long>(Samples(0.19));
    AddAt(s.left,
          Metal(kRate, 780, {1, 2.13, 3.47, 5.02, 6.7}, {0.1, 0.07, 0.05, 0.04, 0.03}, 0.36, 13),
          clank, 1.0);
    Oscillator low;
    auto thump = Generate(Samples(0.12), [&](size_t i) {
        double t = static_cast<double>(i) / kRate;
        return low.Sine(110 * (1 + ExpDecay(t, 0.01)), kRate) * Ramp(t, 0.001) * ExpDecay(t, 0.03);
    });
    AddAt(s.left, thump, clank, 0.8);
    AddAt(s.left, Metal(kRate, 3300, {1, 2.7, 4.1}, {0.05, 0.035, 0.02}, 0.18, 14),
          static_cast<long>(Samples(0.33)), 0.18);
    // The gun pit's walls.
    std::vector<float> dry = s.left;
    OnePole lp;
    lp.SetLowPass(kRate, 2500);
    for (float& v : dry)
        v = static_cast<float>(lp.Run(v));
    AddAt(s.left, dry, static_cast<long>(Samples(0.031)), 0.22);
    return s;
}

namespace {

// An engine as heard from the ground: the source is rendered in its own time and
// read back delayed by its distance, which gives the Doppler glide for free; level,
// air absorption and (for stereo) pan follow the distance and direction.
struct FlightPath {
    double speed;     // m/s along x
    double closest;   // m, the distance at the pass
    double passTime;  // s after the start
    double height;    // m, part of `closest` that is vertical
};

Sound Flight(const FlightPath& path, double seconds, double fadeOut, bool stereo, double baseHz,
             uint64_t seed) {
    const double c = 343.0;
    auto position = [&](double t, double& x, double& r) {
        x = path.speed * (t - path.passTime);
        r = std::sqrt(x * x + path.closest * path.closest);
    };
    // Source time runs from the earliest emission the listener hears.
    double x0, r0;
    position(0, x0, r0);
    double sourceStart = -r0 / c - 0.1;
    size_t sourceLen = Samples(seconds - sourceStart + 0.2);
    Rng rng(seed);
    Oscillator a, b, exhaust, whine;
    double beatHz = rng.Range(4.5, 6.0), throbHz = rng.Range(10.5, 12.5);
    auto source = Generate(sourceLen, [&](size_t i) {
        double tau = sourceStart + static_cast<double>(i) / kRate;
        double f = baseHz * (1.0 + 0.015 * std::sin(0.9 * tau));
        double y = 0.6 * a.Saw(f, kRate) + 0.5 * b.Saw(f * (1.0 + beatHz / (f * 2)), kRate);
        y += 0.5 * exhaust.Pulse(f * 0.5, kRate, 0.3);
        y *= 0.75 + 0.25 * std::sin(kTwoPi * throbHz * tau);
        y += 0.05 * whine.Sine(f * 9.0, kRate);
        return y;
    });
    Sound s =
        stereo ? Sound::Stereo(kRate, Samples(seconds)) : Sound::Mono(kRate, Samples(seconds));
    Svf air;
    Rng noise(rng.Next());
    Biquad rush = Biquad::BandPass(kRate, 1400, 0.6);
    for (size_t i = 0; i < s.frames(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double x, r;
        position(t, x, r);
        double at = (t - r / c - sourceStart) * kRate;
        size_t k = static_cast<size_t>(at);
        double frac = at - k;
        double v = k + 1 < source.size() ? source[k] * (1 - frac) + source[k + 1] * frac : 0.0;
        double nearness = path.closest / r;
        air.Set(kRate, 500 + 4500 * nearness, 0.8);
        double y = air.Run(v).low + 0.3 * rush.Run(noise.Bipolar()) * nearness * nearness;
        y *= nearness * Ramp(t, 0.05) * Ramp(seconds - t, fadeOut);
        if (stereo) {
            double pan = 0.5 + 0.45 * x / r;  // 0 left, 1 right
            s.left[i] = static_cast<float>(y * std::cos(0.5 * kPi * pan));
            s.right[i] = static_cast<float>(y * std::sin(0.5 * kPi * pan));
        } else {
            s.left[i] = static_cast<float>(y);
        }
    }
    return s;
}

}  // namespace

Sound Approach() {
    // Played as an aircraft appears above the view. An attacker bottoms out of its dive
    // about a second later, nearest the guns, and is gone above the view a little over
    // two seconds in; a friendly crosses in about two and a half. So the engine swells
    // to its loudest at a second and is faded out, climbing away, by two and a half.
    return Flight({120, 36, 0.92, 36}, 2.5, 1.1, false, 96, 0x9A4E);
}

Sound FlyOver() {
    // Left to right across the harbour, low and fast.
    return Flight({115, 60, 3.2, 60}, 6.5, 0.4, true, 108, 0xF17);
}

namespace {

struct BlastShape {
    double seconds, crackGain, thumpHz, thumpTau, bodyStartHz, bodyEndHz, bodyTau, rumbleTau;
};

std::vector<float> Blast(const BlastShape& b, uint64_t seed) {
    Rng rng(seed);
    Rng white(rng.Next());
    BrownNoise brown(rng.Next()), rumbleNoise(rng.Next());
    Biquad crackHp = Biquad::HighPass(kRate, 900);
    Svf body;
    Biquad rumble = Biquad::LowPass(kRate, 95, 0.9);
    Oscillator thump;
    return Generate(Samples(b.seconds), [&](size_t i) {
        double t = static_cast<double>(i) / kRate;
        double y =
            b.crackGain * crackHp.Run(white.Bipolar()) * Ramp(t, 0.0005) * ExpDecay(t, 0.009);
        double f = b.thumpHz * (1.0 + 1.3 * ExpDecay(t, 0.06));
        y += 1.1 * thump.Sine(f, kRate) * Ramp(t, 0.002) * ExpDecay(t, b.thumpTau);
        double cut = b.bodyEndHz + (b.bodyStartHz - b.bodyEndHz) * ExpDecay(t, b.bodyTau * 0.5);
        body.Set(kRate, cut, 0.8);
        y += 1.0 * body.Run(brown.Next() + 0.6 * white.Bipolar()).low * Ramp(t, 0.008) *
             ExpDecay(t, b.bodyTau);
        y += 0.6 * rumble.Run(rumbleNoise.Next()) * Ramp(t, 0.03) * ExpDecay(t, b.rumbleTau);
        return y * Ramp(b.seconds - t, 0.25);
    });
}

// Small bursts scattered over [from, to], thinning out: crackling fire or falling
// debris.
void Scatter(std::vector<float>& dst, int count, double from, double to, double loHz, double hiHz,
             double gain, uint64_t seed) {
    Rng rng(seed);
    for (int k = 0; k < count; ++k) {
        double u = rng.Uniform();
        double at = from + (to - from) * u * u;
        double len = rng.Range(0.003, 0.025);
        Biquad bp = Biquad::BandPass(kRate, rng.Range(loHz, hiHz), 1.5);
        Rng n(rng.Next());
        auto burst = Generate(Samples(len), [&](size_t i) {
            double t = static_cast<double>(i) / kRate;
            return bp.Run(n.Bipolar()) * ExpDecay(t, len / 3);
        });
        AddAt(dst, burst, static_cast<long>(Samples(at)),
              gain * rng.Range(0.3, 1.0) * (1.0 - 0.7 * u));
    }
}

void AddEchoes(std::vector<float>& v, const std::vector<std::pair<double, double>>& taps,
               double cutoffHz) {
    std::vector<float> dark = v;
    OnePole lp;
    lp.SetLowPass(kRate, cutoffHz);
    for (float& x : dark)
        x = static_cast<float>(lp.Run(x));
    for (auto [delay, gain] : taps)
        AddAt(v, dark, static_cast<long>(Samples(delay)), gain);
}

}  // namespace

Sound AircraftCrash() {
    // The wreck burns out in under a second on screen; the debris is heard falling a
    // little longer, and the crash stays shorter and brighter than a ground blast.
    const double seconds = 1.7;
    Sound s = Sound::Mono(kRate, Samples(seconds));
    AddAt(s.left, Blast({1.6, 1.0, 62, 0.14, 4500, 260, 0.3, 0.35}, 0xE1), 0);
    AddAt(s.left, Blast({1.1, 0.6, 80, 0.1, 5000, 400, 0.25, 0.25}, 0xE2),
          static_cast<long>(Samples(0.22)), 0.5);  // the fuel tank goes up
    Scatter(s.left, 60, 0.08, 1.35, 1800, 5200, 0.35, 0xE3);
    AddEchoes(s.left, {{0.3, 0.18}}, 1200);
    for (size_t i = 0; i < s.frames(); ++i)
        s.left[i] *= static_cast<float>(Ramp(seconds - static_cast<double>(i) / kRate, 0.3));
    SoftClip(s.left, 1.6);
    return s;
}

Sound GroundBlast() {
    // At the lowest health a blast goes off every 20 ticks on average, so the six slots
    // come round about every two seconds: the rumble has died away by then.
    const double seconds = 2.3;
    Sound s = Sound::Mono(kRate, Samples(seconds));
    AddAt(s.left, Blast({2.2, 0.7, 40, 0.4, 1700, 110, 0.62, 0.8}, 0xB1), 0);
    Scatter(s.left, 40, 0.4, 1.6, 900, 3000, 0.25, 0xB2);
    Rng rng(0xB3);
    for (int k = 0; k < 4; ++k) {
        double hz = rng.Range(1200, 2200), at = rng.Range(0.6, 1.4);
        AddAt(s.left, Metal(kRate, hz, {1, 2.6, 4.3}, {0.05, 0.03, 0.02}, 0.15, rng.Next()),
              static_cast<long>(Samples(at)), 0.07);
    }
    AddEchoes(s.left, {{0.42, 0.28}, {0.85, 0.12}}, 700);
    for (size_t i = 0; i < s.frames(); ++i)
        s.left[i] *= static_cast<float>(Ramp(seconds - static_cast<double>(i) / kRate, 0.5));
    SoftClip(s.left, 1.8);
    return s;
}

Sound SirenLoop() {
    // Two rotors a minor third apart wail up, hold and die away; each one's frequency
    // is scaled so that it runs a whole number of cycles per loop, which makes the
    // loop exactly periodic.
    const double loopSeconds = 6.0, rise = 2.4, hold = 3.0;
    const double fMin = 175, fMax = 590;
    const size_t n = Samples(loopSeconds);
    auto curve = [&](double t) {
        if (t < rise)
            return fMin + (fMax - fMin) * (1 - std::exp(-t / 0.7)) / (1 - std::exp(-rise / 0.7));
        if (t < hold) return fMax;
        double end = std::exp(-(loopSeconds - hold) / 1.1);
        return fMin + (fMax - fMin) * (std::exp(-(t - hold) / 1.1) - end) / (1 - end);
    };
    const double ratios[2] = {1.0, 1.19};
    std::vector<float> loop(n, 0.0f);
    for (double ratio : ratios) {
        double cycles = 0;
        for (size_t i = 0; i < n; ++i)
            cycles += curve(static_cast<double>(i) / kRate) * ratio / kRate;
        double scale = std::round(cycles) / cycles;
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            double f = curve(static_cast<double>(i) / kRate) * ratio * scale;
            double loud = 0.35 + 0.65 * (f / ratio - fMin) / (fMax - fMin);
            double p = kTwoPi * phase;
            loop[i] +=
                static_cast<float>(loud * (std::tanh(2.2 * std::sin(p)) + 0.25 * std::sin(2 * p)));
            phase += f / kRate;
            phase -= std::floor(phase);
        }
    }
    // The rush of air through the rotor's ports. The noise is one loop long and the
    // filter runs round it twice, so it repeats with the loop.
    Rng rng(0xA1A2);
    std::vector<double> white(n);
    for (double& w : white)
        w = rng.Bipolar();
    Svf port;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            double f = curve(static_cast<double>(i) / kRate);
            port.Set(kRate, 2 * f, 2.5);
            double air = port.Run(white[i]).band * 0.25 * (f - fMin * 0.6) / (fMax - fMin);
            if (pass == 1) loop[i] += static_cast<float>(air);
        }
    // The horn's throat, settled over a first pass so the second one is periodic.
    Biquad throat = Biquad::Peak(kRate, 950, 0.8, 6);
    Biquad top = Biquad::LowPass(kRate, 3600);
    std::vector<float> shaped(n);
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < n; ++i)
            shaped[i] = static_cast<float>(top.Run(throat.Run(loop[i])));
    AddLoopEchoes(shaped, {{0.36, 0.3}, {0.81, 0.15}}, 1500);
    Sound s = Sound::Mono(kRate, n);
    s.left = shaped;
    return s;
}

Sound LowBaseWarning() {
    // A ship's klaxon, two blasts.
    Sound s = Sound::Mono(kRate, Samples(1.45));
    for (int blast = 0; blast < 2; ++blast) {
        Oscillator a, b;
        Biquad horn = Biquad::Peak(kRate, 1250, 1.0, 8);
        Biquad top = Biquad::LowPass(kRate, 4800);
        const double len = 0.55;
        auto one = Generate(Samples(len + 0.05), [&](size_t i) {
            double t = static_cast<double>(i) / kRate;
            double f = 330 - 85 * ExpDecay(t, 0.03);
            double y = a.Pulse(f, kRate, 0.3) + 0.8 * b.Pulse(f * 1.012, kRate, 0.42);
            y = std::tanh(2.5 * y);
            y = top.Run(horn.Run(y));
            return y * Ramp(t, 0.012) * Ramp(len - t, 0.04);
        });
        AddAt(s.left, one, static_cast<long>(Samples(0.03 + blast * 0.75)));
    }
    AddEchoes(s.left, {{0.12, 0.2}}, 2500);
    return s;
}

Sound MenuClick() {
    Sound s = Sound::Mono(kRate, Samples(0.32));
    Rng rng(0x5107);
    ShotShape shape{3000, 1600, 140, 0.3, 0.03, 1800, 0.3, true};
    AddAt(s.left, GunShot(shape, rng), 0);
    for (size_t i = 0; i < s.frames(); ++i)
        s.left[i] *= static_cast<float>(Ramp(0.32 - static_cast<double>(i) / kRate, 0.05));
    SoftClip(s.left, 1.4);
    // The clipped crack rounded off under the top octave: its sharp corners put the
    // waveform's peaks between the samples, well over the samples themselves.
    Biquad top = Biquad::LowPass(kRate, 0.3 * kRate);
    for (float& v : s.left)
        v = static_cast<float>(top.Run(v));
    return s;
}

Sound PageTurn() {
    const double seconds = 0.62;
    Sound s = Sound::Mono(kRate, Samples(seconds));
    Rng rng(0xBA9E);
    // Crinkles, densest as the page lifts over.
    for (int k = 0; k < 140; ++k) {
        double at = 0.02 + 0.42 * std::pow(rng.Uniform(), 0.8);
        double bump = std::sin(kPi * (at - 0.02) / 0.42);
        Biquad hp = Biquad::HighPass(kRate, rng.Range(1800, 4000));
        Rng n(rng.Next());
        double len = rng.Range(0.001, 0.005);
        auto grain = Generate(Samples(len), [&](size_t i) {
            return hp.Run(n.Bipolar()) * ExpDecay(static_cast<double>(i) / kRate, len / 3);
        });
        AddAt(s.left, grain, static_cast<long>(Samples(at)), 0.9 * bump * rng.Range(0.2, 1.0));
    }
    Rng n(0xBA9F);
    Svf swish;
    auto air = Generate(Samples(0.46), [&](size_t i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / 0.46;
        swish.Set(kRate, 900 + 3600 * std::sin(kPi * u * 0.8), 1.4);
        return swish.Run(n.Bipolar()).band * std::pow(std::sin(kPi * u), 1.5);
    });
    AddAt(s.left, air, static_cast<long>(Samples(0.02)), 0.22);
    OnePole lp;
    lp.SetLowPass(kRate, 380);
    auto flap = Generate(Samples(0.12), [&](size_t i) {
        double t = static_cast<double>(i) / kRate;
        return lp.Run(n.Bipolar()) * Ramp(t, 0.003) * ExpDecay(t, 0.025);
    });
    AddAt(s.left, flap, static_cast<long>(Samples(0.43)), 2.2);
    return s;
}

}  // namespace snd
