// SPDX-License-Identifier: GPL-3.0-or-later
#include "Instruments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Effects.h"

namespace {

// Renders notes and struck metal and checks that they begin and end close to silence. PeakOf finds
// the largest absolute sample from a given index on, so one function measures both the whole sound
// and its tail. The limits are fractions of the sound's own peak, which lets loud and quiet
// instruments share them.
double PeakOf(const std::vector<float>& v, size_t from = 0) {
    double p = 0;
    for (size_t i = from; i < v.size(); ++i)
        p = std::max(p, static_cast<double>(std::fabs(v[i])));
    return p;
}

// A rendered note is added into the mix as it is: if it were cut while still
// sounding, every note would click where it ends.
TEST(Instruments, EveryNoteStartsAndEndsInSilence) {
    using snd::Instrument;
    const Instrument all[] = {Instrument::kTrumpet,  Instrument::kHorn,   Instrument::kTuba,
                              Instrument::kClarinet, Instrument::kFlute,  Instrument::kStrings,
                              Instrument::kHarp,     Instrument::kGlock,  Instrument::kSnare,
                              Instrument::kBassDrum, Instrument::kCymbal, Instrument::kTimpani};
    for (Instrument i : all) {
        for (double midi : {36.0, 60.0, 84.0}) {
            for (double seconds : {0.1, 1.5}) {
                auto v = snd::RenderNote(i, {midi, seconds, 1.0}, 22050, 1);
                SCOPED_TRACE(testing::Message() << "instrument " << static_cast<int>(i) << " midi "
                                                << midi << " held " << seconds);
                // Also protects the tail check below, where v.size() - 20 would wrap for a shorter
                // vector.
                ASSERT_GT(v.size(), 100u);
                double peak = PeakOf(v);
                ASSERT_GT(peak, 0.01);
                EXPECT_LT(std::fabs(v.front()), 0.05 * peak);
                // Twenty samples at 22050 Hz are about 0.9 ms, the very end of the note.
                EXPECT_LT(PeakOf(v, v.size() - 20), 0.01 * peak);
            }
        }
    }
}

TEST(Instruments, StruckMetalRingsOutWithinItsLength) {
    for (double seconds : {0.1, 0.5, 3.0}) {
        auto v = snd::Metal(22050, 620, {0.5, 1.0, 2.0}, {2.4, 1.8, 0.7}, seconds, 9);
        EXPECT_LT(PeakOf(v, v.size() - 20), 0.01 * PeakOf(v)) << seconds;
        // Exactly zero here, where the notes above may start at up to 5 percent of their peak.
        EXPECT_EQ(v.front(), 0.0f);
    }
}

}  // namespace
