// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ToneAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "platform/Mixer.h"

namespace tonespectrum {

namespace {

// In-place radix-2 transform, forward and unscaled. The size must be a power of two, because both
// loops below work by halving and doubling it.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order: j counts up with its carry running from the top bit
    // down. For n = 8 it takes the values 4, 2, 6, 1, 5, 3, 7. Swapping only when i < j keeps a
    // pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of len / 2 into one of len, so the last pass, at len = n,
    // yields the whole spectrum.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> t = 1;
            for (size_t k = 0; k < len / 2; ++k, t *= w) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * t;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

}  // namespace

std::vector<double> PowerSpectrum(const std::vector<float>& samples) {
    const size_t n = samples.size();
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        double x = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        // Dividing by n, not n - 1, makes the window periodic over the block. It starts at
        // 0.00006, which hides the jump where the block's ends meet.
        double w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        a[i] = samples[i] * w;
    }
    Fft(a);
    // The input is real, so the upper half would mirror the lower one and is left out.
    std::vector<double> power(n / 2);
    for (size_t k = 0; k < n / 2; ++k)
        power[k] = std::norm(a[k]);
    return power;
}

double SpuriousDb(uint32_t sourceRate, uint32_t mixRate, double hz) {
    constexpr size_t kFrames = 16384;
    plat::Mixer mixer(mixRate);
    // Two seconds looped: the loop point lies outside the measured stretch.
    const uint32_t frames = sourceRate * 2;
    // The size is in bytes, two for each 16-bit mono frame.
    plat::Voice* v = mixer.AddVoice(plat::VoiceFormat{sourceRate, 1, 16}, frames * 2);
    auto* d = reinterpret_cast<int16_t*>(mixer.Data(v));
    for (uint32_t i = 0; i < frames; ++i)
        d[i] = static_cast<int16_t>(std::lrint(16000 * std::sin(2 * M_PI * hz * i / sourceRate)));
    mixer.SetVolume(v, -600);  // the sum stays below the limiter
    mixer.Play(v, false);
    std::vector<int16_t> out((kFrames + 4096) * 2);
    mixer.Render(out.data(), static_cast<uint32_t>(out.size() / 2));
    std::vector<float> left(kFrames);
    for (size_t i = 0; i < kFrames; ++i)
        left[i] = out[(i + 4096) * 2];  // past the start, where the filter fills
    std::vector<double> power = PowerSpectrum(left);
    const double binHz = static_cast<double>(mixRate) / kFrames;
    // The peak bin of the same tone written at the mixer's rate, as a clean mixer plays it.
    std::vector<float> clean(kFrames);
    // Volume is in hundredths of a decibel: -600 gives a factor of about 0.501, so 16000 becomes
    // about 8019.
    const double level = 16000 * std::pow(10.0, -600 / 2000.0);
    // Capped at 1000 Hz so that a tone above the mixer's Nyquist frequency still gets a full-level
    // reference.
    const double at = std::min(hz, 1000.0);
    for (size_t i = 0; i < kFrames; ++i)
        clean[i] = static_cast<float>(level * std::sin(2 * M_PI * at * i / mixRate));
    std::vector<double> reference = PowerSpectrum(clean);
    const double tone = *std::max_element(reference.begin(), reference.end());
    double worst = 0;
    for (size_t k = 1; k < power.size(); ++k) {
        double f = static_cast<double>(k) * binHz;
        // At 44100 Hz a bin is about 2.69 Hz wide, so some 37 bins on either side of the tone are
        // skipped. A tone at or above Nyquist has no such gap: whatever is left of it counts.
        if (hz < mixRate / 2.0 && std::fabs(f - hz) < 100) continue;
        worst = std::max(worst, power[k]);
    }
    // The floor keeps a silent output from reaching log10(0).
    return 10 * std::log10(std::max(worst, 1e-30) / tone);
}

}  // namespace tonespectrum
