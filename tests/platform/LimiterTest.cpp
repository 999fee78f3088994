// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Mixer.h"

namespace {

using namespace plat;

// A looping 16-bit stereo sine of `level`, or a constant level with hz 0.
Voice* Tone(Mixer& m, double level, double hz) {
    const uint32_t frames = 44100;
    Voice* v = m.AddVoice(VoiceFormat{44100, 2, 16}, frames * 4);
    auto* d = reinterpret_cast<int16_t*>(m.Data(v));
    for (uint32_t i = 0; i < frames; ++i) {
        double s = hz > 0 ? std::sin(2 * M_PI * hz * i / 44100) : 1.0;
        d[i * 2] = d[i * 2 + 1] = static_cast<int16_t>(std::lrint(level * s));
    }
    m.Play(v, true);
    return v;
}

std::vector<int16_t> Render(Mixer& m, uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    m.Render(out.data(), frames);
    return out;
}

// Below the knee the sum is heard as it was mixed, only later by the look-ahead.
TEST(Limiter, LeavesAQuietSumAlone) {
    Mixer m;
    Tone(m, 20000, 440);
    std::vector<int16_t> out = Render(m, 8192);
    const uint32_t late = m.LatencyFrames();
    EXPECT_GT(late, 0u);
    EXPECT_LE(late, 44100u / 200);  // a few ms
    for (uint32_t i = 0; i < late; ++i)
        ASSERT_EQ(out[i * 2], 0);
    for (uint32_t i = late; i < 8192; ++i)
        ASSERT_EQ(out[i * 2], std::lrint(20000 * std::sin(2 * M_PI * 440 * (i - late) / 44100)))
            << i;
    EXPECT_EQ(m.Limiting().reducedFrames, 0u);
}

// Sums over full scale, sudden and steady: never at full scale, no step in the gain
// (a constant level comes out without a jump), and louder stays at least as loud.
TEST(Limiter, TurnsLoudSumsDownWithoutClipping) {
    const struct {
        double level, hz;
        int voices;
    } cases[] = {{30000, 0, 2}, {32000, 60, 3}, {25000, 1000, 6}, {32767, 5000, 8}};
    for (const auto& c : cases) {
        Mixer m;
        Render(m, 4410);  // silence, then everything at once
        const size_t onset = m.LatencyFrames();
        for (int k = 0; k < c.voices; ++k)
            Tone(m, c.level, c.hz);
        std::vector<int16_t> out = Render(m, 44100);
        int peak = 0, steepest = 0;
        for (size_t i = 0; i < out.size() / 2; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(out[i * 2])));
            // A constant level after its onset: any change is the gain's.
            if (c.hz == 0 && i > onset)
                steepest = std::max(steepest, std::abs(out[i * 2] - out[i * 2 - 2]));
        }
        EXPECT_LT(peak, 32767) << c.level << " x " << c.voices;
        EXPECT_GT(peak, 29000) << c.level << " x " << c.voices;
        if (c.hz == 0) {
            EXPECT_LT(steepest, 2) << "a step in the gain";
        }
        LimiterReport r = m.Limiting();
        EXPECT_GT(r.worstDb, 1.0);
        EXPECT_GT(r.reducedFrames, 40000u);
    }
}

}  // namespace
