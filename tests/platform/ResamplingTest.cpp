// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Mixer.h"
#include "support/ToneAnalysis.h"

namespace {

using namespace plat;

// Tones at the rates the stock files and players' own files use, through the mixer at
// both device rates: what the resampler leaves beside the tone (images, aliases) stays
// far down. A linear interpolator leaves 8 to 17 dB here.
TEST(Resampling, ImagesAndAliasesStayFarDown) {
    const struct {
        uint32_t from;
        double hz;
    } tones[] = {{11025, 3000},  {11025, 4000},  {22050, 5000}, {22050, 8000},
                 {44100, 15000}, {48000, 18000}, {48000, 23000}};
    for (uint32_t mix : {44100u, 48000u})
        for (const auto& t : tones) {
            if (t.from == mix) continue;
            EXPECT_LE(tonespectrum::SpuriousDb(t.from, mix, t.hz), -50.0)
                << t.hz << " Hz at " << t.from << " mixed at " << mix;
        }
}

// The same sound at either device rate: the same pitch, the same length.
TEST(Resampling, EitherDeviceRateKeepsPitchAndLength) {
    for (uint32_t mix : {44100u, 48000u}) {
        Mixer m(mix);
        EXPECT_EQ(m.Rate(), mix);
        // 0.5 s of 1 kHz at 22050 Hz, played once.
        Voice* v = m.AddVoice(VoiceFormat{22050, 1, 16}, 11025 * 2);
        auto* d = reinterpret_cast<int16_t*>(m.Data(v));
        for (int i = 0; i < 11025; ++i)
            d[i] = static_cast<int16_t>(std::lrint(8000 * std::sin(2 * M_PI * 1000 * i / 22050)));
        m.Play(v, false);
        std::vector<int16_t> out(mix * 2);
        m.Render(out.data(), mix);
        EXPECT_FALSE(m.Playing(v));
        size_t last = 0;
        int crossings = 0;
        for (size_t i = 1; i < mix; ++i) {
            if (out[i * 2] != 0) last = i;
            if (out[i * 2 - 2] < 0 && out[i * 2] >= 0) ++crossings;
        }
        EXPECT_NEAR(static_cast<double>(last - m.LatencyFrames()) / mix, 0.5, 0.001) << mix;
        EXPECT_NEAR(crossings, 500, 1) << mix;
    }
}

}  // namespace
