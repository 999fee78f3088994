// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "Sound.h"

namespace {

// Largest step between neighbours inside the loop, and the step across its join.
double LargestStep(const std::vector<float>& v) {
    double m = 0;
    for (size_t i = 1; i < v.size(); ++i)
        m = std::max(m, static_cast<double>(std::fabs(v[i] - v[i - 1])));
    return m;
}
// The vector must not be empty, as front and back need an element.
double JoinStep(const std::vector<float>& v) {
    return std::fabs(v.front() - v.back());
}

TEST(Loop, AddWrappedCarriesAnEventPastTheEndToTheBeginning) {
    struct Case {
        long start;
        std::vector<float> expected;
    } cases[] = {
        {0, {1, 2, 3, 0, 0}},
        {3, {3, 0, 0, 1, 2}},
        {-1, {2, 3, 0, 0, 1}},
        {12, {0, 0, 1, 2, 3}},
    };
    // Starts outside the loop count round it: -1 is index 4, so the event lands on 4, 0 and 1, and
    // 12 is index 2.
    for (const Case& c : cases) {
        std::vector<float> loop(5, 0.0f);
        snd::AddWrapped(loop, {1, 2, 3}, c.start);
        EXPECT_EQ(loop, c.expected) << "start " << c.start;
    }
    std::vector<float> shortLoop(2, 0.0f);
    // At a gain of 2 the event is 2, 4, 6; the third value wraps onto the first, giving 2 + 6 = 8
    // beside 4.
    snd::AddWrapped(shortLoop, {1, 2, 3}, 0, 2.0);  // longer than the loop: it laps itself
    EXPECT_EQ(shortLoop, (std::vector<float>{8, 4}));
}

TEST(Loop, CrossfadeJoinsAContinuingSoundWithoutAStep) {
    // A tone whose period does not divide the loop: cut plainly, it jumps at the join.
    const size_t length = 1000, fade = 200;
    // The extra samples past the loop's length are the sound's continuation, which the crossfade
    // needs.
    std::vector<float> tone(length + fade);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(std::sin(0.0731 * i));
    std::vector<float> cut(tone.begin(), tone.begin() + length);
    // Proves that a plain cut really jumps; otherwise the check on the crossfaded loop would pass
    // for nothing.
    ASSERT_GT(JoinStep(cut), 2 * LargestStep(cut));

    std::vector<float> looped = tone;
    snd::CrossfadeLoop(looped, length, false);
    ASSERT_EQ(looped.size(), length);
    EXPECT_LE(JoinStep(looped), 1.05 * LargestStep(looped));

    // The fixed seed gives the same noise on every run.
    snd::Rng rng(3);
    std::vector<float> noise(length + fade);
    for (float& x : noise)
        x = static_cast<float>(rng.Bipolar());
    // Copied first, because CrossfadeLoop works in place. The tail's first sample is the one that
    // followed the loop's last, so a loop that starts near it carries on smoothly.
    std::vector<float> tail(noise.begin() + length, noise.end());
    snd::CrossfadeLoop(noise, length, true);
    EXPECT_NEAR(noise[0], tail[0], 0.02);  // the first sample continues from the last
}

TEST(Loop, ReverbRingsFromTheEndIntoTheBeginning) {
    snd::Sound s = snd::Sound::Stereo(22050, 22050);
    // A single click 50 samples before the end, in the left channel only.
    s.left[22000] = 1.0f;
    snd::AddLoopReverb(s, 0.7, 0.3, 1.0);
    double early = 0;
    // The right channel was silent, so whatever is found in its first 4000 samples came from the
    // reverb, carried round the end of the loop.
    for (size_t i = 0; i < 4000; ++i)
        early = std::max(early, static_cast<double>(std::fabs(s.right[i])));
    EXPECT_GT(early, 1e-4);
    EXPECT_LE(JoinStep(s.left), LargestStep(s.left));
    EXPECT_LE(JoinStep(s.right), LargestStep(s.right));
}

}  // namespace
