/*
 * Measures how loud a sound is heard and scales it to a target. Loudness streams the samples
 * through a libebur128 state in blocks, by way of Feed, and reads back either the integrated value
 * or the highest momentary one. LevelTo calls Loudness in a loop: it measures, applies a gain,
 * bends peaks that would pass the ceiling, and corrects the gain by what is still lacking.
 * kSilence is both the result for sounds that cannot be measured and the sign for LevelTo to leave
 * the samples alone.
 */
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

// Each round starts again from the dry copy, so the bending is applied once and does not build up.
// It stops within 0.05 of the target or after six rounds, and returns what was last measured,
// which may still miss the target.
double LevelTo(Sound& sound, double lufs, Measure measure, bool loops, double ceilingDb) {
    const Sound dry = sound;
    const double ceiling = std::pow(10.0, ceilingDb / 20.0);
    const double knee = ceiling * 0.5;
    const double peak = Peak(dry);
    auto bend = [&](float x, double gain) {
        double v = x * gain, a = std::fabs(v);
        // Levels under the knee, half the ceiling, pass unchanged, and the curve leaves the knee
        // with slope 1, so there is no corner. With a ceiling of 1, a level of 1.5 becomes 0.5 +
        // 0.5 * tanh(2), about 0.98. If the whole sound fits under the ceiling, nothing is bent.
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
        // The shortfall in decibels becomes a factor on the gain: 1 dB too quiet multiplies it by
        // about 1.12.
        gain *= std::pow(10.0, (lufs - reached) / 20.0);
    }
    return reached;
}

}  // namespace snd
