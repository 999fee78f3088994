// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sound.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

namespace snd {

// Builds silent mono or stereo buffers and supplies the mixing steps that make a loop seamless:
// events laid in with wraparound, a continuation crossfaded into the start, and a room's echo
// carried round. An empty right channel is what marks a sound as mono, so a stereo sound of zero
// frames reads back as mono. Peak scans both channels and changes nothing.
Sound Sound::Mono(int rate, size_t frames) {
    Sound s;
    s.rate = rate;
    s.left.assign(frames, 0.0f);
    return s;
}

Sound Sound::Stereo(int rate, size_t frames) {
    Sound s = Mono(rate, frames);
    s.right.assign(frames, 0.0f);
    return s;
}

void AddWrapped(std::vector<float>& dst, const std::vector<float>& src, long start, double gain) {
    if (dst.empty()) return;
    long n = static_cast<long>(dst.size());
    // The second remainder brings a negative start into range: with n = 10, -3 stays -3, then
    // becomes 7.
    long pos = ((start % n) + n) % n;
    for (float v : src) {
        dst[static_cast<size_t>(pos)] += static_cast<float>(v * gain);
        if (++pos == n) pos = 0;
    }
}

void CrossfadeLoop(std::vector<float>& samples, size_t length, bool equalPower) {
    if (samples.size() <= length) return;
    size_t fade = std::min(samples.size() - length, length);
    for (size_t i = 0; i < fade; ++i) {
        // The half-sample offset keeps t strictly between 0 and 1: a fade of 4 gives 0.125, 0.375,
        // 0.625, 0.875.
        double t = (i + 0.5) / fade;
        double in = equalPower ? std::sin(0.5 * kPi * t) : t;
        double out = equalPower ? std::cos(0.5 * kPi * t) : 1.0 - t;
        samples[i] = static_cast<float>(samples[i] * in + samples[length + i] * out);
    }
    samples.resize(length);
}

void AddLoopReverb(Sound& loop, double roomSize, double damping, double wet) {
    Reverb room(loop.rate, roomSize, damping);
    std::vector<float> l(loop.frames()), r(loop.frames());
    for (int pass = 0; pass < 2; ++pass)  // the first pass only fills the room
        for (size_t i = 0; i < loop.frames(); ++i) {
            double ol, or_;
            room.Run(loop.left[i], loop.stereo() ? loop.right[i] : loop.left[i], ol, or_);
            l[i] = static_cast<float>(ol);
            r[i] = static_cast<float>(or_);
        }
    // Mixed in only now, so that both passes feed the room the dry loop.
    for (size_t i = 0; i < loop.frames(); ++i) {
        loop.left[i] += static_cast<float>(wet * l[i]);
        if (loop.stereo()) loop.right[i] += static_cast<float>(wet * r[i]);
    }
}

double Peak(const Sound& sound) {
    double peak = 0.0;
    for (float v : sound.left)
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
    for (float v : sound.right)
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
}

}  // namespace snd
