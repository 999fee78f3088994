// SPDX-License-Identifier: GPL-3.0-or-later
#include "Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace snd {

namespace {

constexpr double kSilence = -200.0;

// Feeds `frames` frames starting at `from`, wrapping round a loop.
void Feed(ebur128_state* st, const Sound& s, size_t from, size_t frames, std::vector<float>& buf) {
    const size_t ch = s.stereo() ? 2 : 1;
    buf.resize(frames * ch);
    for (size_t i = 0; i < frames; ++i) {
        // The remainder needs at least one frame, which holds because Loudness returns early on an
        // empty sound. For a sound played once the index does not pass the end, so nothing wraps.
        size_t k = (from + i) % s.frames();
        buf[i * ch] = s.left[k];
        if (ch == 2) buf[i * ch + 1] = s.right[k];
    }
    ebur128_add_frames_float(st, buf.data(), frames);
}

}  // namespace

double Loudness(const Sound& sound, Measure measure, bool loops) {
    if (sound.frames() == 0) return kSilence;
    const unsigned ch = sound.stereo() ? 2 : 1;
    int mode = measure == Measure::kIntegrated ? EBUR128_MODE_I : EBUR128_MODE_M;
    ebur128_state* st = ebur128_init(ch, static_cast<unsigned long>(sound.rate), mode);
    if (!st) return kSilence;
    if (ch == 1) ebur128_set_channel(st, 0, EBUR128_DUAL_MONO);
    std::vector<float> buf;
    // A loop is heard for as long as it is held: three seconds of it, at least twice round.
    size_t total = sound.frames();
    // At 22050 Hz, a loop of 1 s is measured over 66150 frames, the three seconds, and a loop of 2
    // s over 88200, twice its length.
    if (loops) total = std::max(2 * sound.frames(), static_cast<size_t>(3 * sound.rate));
    double result = kSilence;
    if (measure == Measure::kIntegrated) {
        for (size_t at = 0; at < total; at += 4096)
            Feed(st, sound, at, std::min<size_t>(4096, total - at), buf);
        double v;
        // A sound that is too short or too quiet to pass the gate gives minus infinity, which
        // isfinite turns away so that kSilence stands.
        if (ebur128_loudness_global(st, &v) == EBUR128_SUCCESS && std::isfinite(v)) result = v;
    } else {
        // The 400 ms window slides in 10 ms steps, on past the end of a sound played once.
        const size_t step = static_cast<size_t>(sound.rate / 100);
        Sound quiet =
            sound.stereo() ? Sound::Stereo(sound.rate, step) : Sound::Mono(sound.rate, step);
        // Silence of one window's length lets the end of the sound pass right through the window.
        // A loop needs none, since it has no end.
        size_t tail = loops ? 0 : static_cast<size_t>(0.4 * sound.rate);
        for (size_t at = 0; at < total + tail; at += step) {
            if (at < total)
                Feed(st, sound, at, std::min(step, total - at), buf);
            else
                Feed(st, quiet, 0, step, buf);
            double v;
            if (ebur128_loudness_momentary(st, &v) == EBUR128_SUCCESS && std::isfinite(v))
                result = std::max(result, v);
        }
    }
    ebur128_destroy(&st);
    return result;
}

namespace {

// Levels `sound` (a copy of `dry`) with its sample peaks bent under `ceiling`.
double LevelUnder(Sound& sound, const Sound& dry, double lufs, Measure measure, bool loops,
                  double ceiling) {
    const double knee = ceiling * 0.5;
    const double peak = Peak(dry);
    auto bend = [&](float x, double gain) {
        double v = x * gain, a = std::fabs(v);
        if (peak * gain > ceiling && a > knee)
            a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        return static_cast<float>(std::copysign(a, v));
    };
    double measured = Loudness(dry, measure, loops);
    if (measured <= kSilence) return measured;
    double gain = std::pow(10.0, (lufs - measured) / 20.0);
    double reached = measured;
    // Bending the peaks takes a little loudness away; a few rounds win it back.
    for (int round = 0; round < 6; ++round) {
        for (size_t i = 0; i < sound.frames(); ++i) {
            sound.left[i] = bend(dry.left[i], gain);
            if (sound.stereo()) sound.right[i] = bend(dry.right[i], gain);
        }
        reached = Loudness(sound, measure, loops);
        if (std::fabs(reached - lufs) < 0.05) break;
        gain *= std::pow(10.0, (lufs - reached) / 20.0);
    }
    return reached;
}

}  // namespace

double TruePeak(const Sound& sound) {
    // The waveform between the samples, rebuilt by band-limited (windowed sinc)
    // interpolation at 8 points per sample: finer than BS.1770's 4x, which misses some
    // of a click's peaks.
    constexpr int kSteps = 8, kTaps = 24;
    static const std::vector<double> kernel = [] {
        std::vector<double> k(static_cast<size_t>(kSteps) * 2 * kTaps);
        for (int p = 0; p < kSteps; ++p)
            for (int j = -kTaps + 1; j <= kTaps; ++j) {
                double x = j - static_cast<double>(p) / kSteps;
                double sinc = std::fabs(x) < 1e-9 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
                double w = 0.42 + 0.5 * std::cos(M_PI * x / kTaps) +
                           0.08 * std::cos(2 * M_PI * x / kTaps);  // Blackman
                k[static_cast<size_t>(p) * 2 * kTaps + static_cast<size_t>(j + kTaps - 1)] =
                    sinc * w;
            }
        return k;
    }();
    double peak = Peak(sound);
    for (const std::vector<float>* ch : {&sound.left, &sound.right}) {
        const std::vector<float>& v = *ch;
        const long n = static_cast<long>(v.size());
        for (long i = 0; i + 1 < n; ++i) {
            // Only where two neighbours are both high can a higher peak lie between.
            if (std::max(std::fabs(v[i]), std::fabs(v[i + 1])) < 0.5 * peak) continue;
            for (int p = 1; p < kSteps; ++p) {
                const double* k = kernel.data() + static_cast<size_t>(p) * 2 * kTaps;
                double sum = 0;
                for (int j = -kTaps + 1; j <= kTaps; ++j) {
                    long at = i + j;
                    if (at >= 0 && at < n) sum += v[at] * k[j + kTaps - 1];
                }
                peak = std::max(peak, std::fabs(sum));
            }
        }
    }
    return peak;
}

double LevelTo(Sound& sound, double lufs, Measure measure, bool loops, double ceilingDb) {
    const Sound dry = sound;
    const double target = std::pow(10.0, ceilingDb / 20.0);
    double reached = LevelUnder(sound, dry, lufs, measure, loops, target);
    // A peak between the samples passes what the samples show: bend under a lower
    // ceiling until the true peak, too, is under the one asked for.
    double ceiling = target;
    for (int round = 0; round < 6; ++round) {
        const double over = TruePeak(sound) / target;
        if (over <= 1.0) return reached;
        ceiling /= over * 1.005;
        sound = dry;
        reached = LevelUnder(sound, dry, lufs, measure, loops, ceiling);
    }
    // Still over: the whole sound a little quieter rather than a peak over the ceiling.
    const double over = TruePeak(sound) / target;
    if (over > 1.0) {
        const float k = static_cast<float>(1.0 / (over * 1.002));
        for (float& v : sound.left)
            v *= k;
        for (float& v : sound.right)
            v *= k;
        reached = Loudness(sound, measure, loops);
    }
    return reached;
}

}  // namespace snd
