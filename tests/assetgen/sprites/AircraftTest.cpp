// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/Aircraft.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace spritegen;

namespace {

TEST(FlightModel, FramesOutlastEveryFlight) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(Motion(kind).name);
        int frames = FrameCount(kind);
        // The last frame comes up by the last update of the longest flight, and no sooner
        // than needed.
        int longest =
            static_cast<int>(std::max(Flight(kind, 0).size(), Flight(kind, 200).size())) - 1;
        EXPECT_GE(FrameStartUpdate(kind, frames), longest);
        EXPECT_LE(FrameStartUpdate(kind, frames - 1), longest);
    }
}

TEST(FlightModel, TimingAndMotionOfTheGame) {
    // Attackers step every 2 updates, friendlies every 3; frame 1 comes up one update early.
    EXPECT_EQ(FrameStartUpdate(Kind::kZag, 1), 1);
    EXPECT_EQ(FrameStartUpdate(Kind::kZag, 5), 9);
    EXPECT_EQ(FrameStartUpdate(Kind::kTg, 1), 2);
    EXPECT_EQ(FrameStartUpdate(Kind::kWg, 5), 14);
    // Unmirrored zag starts right at 3.0 and has turned round after 30 updates.
    std::vector<FlightState> zag = Flight(Kind::kZag, 100);
    EXPECT_FLOAT_EQ(zag[0].vx, 3.0f);
    EXPECT_NEAR(zag[30].vx, 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(zag[0].vy, 11.0f);
    // Friendlies level off at -3 and leave above y -10.
    std::vector<FlightState> wg = Flight(Kind::kWg, 0);
    EXPECT_FLOAT_EQ(wg.back().vy, -3.0f);
    EXPECT_GE(wg.back().y + wg.back().vy, -13.0f);
    EXPECT_LT(wg.back().y + wg.back().vy, -10.0f);
    // Attackers leave above y -140.
    std::vector<FlightState> zbg = Flight(Kind::kZbg, 0);
    EXPECT_LT(zbg.back().y + zbg.back().vy, -140.0f);
}

// The drawn frame's extent follows its heading: taller than wide in a steep dive or
// climb, wider than tall in level flight; and it is largest low in the dive.
TEST(AircraftFrames, ShapeAndSizeFollowTheFlight) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(Motion(kind).name);
        std::vector<RgbaFrame> frames = AircraftFrames(kind);
        ASSERT_EQ(static_cast<int>(frames.size()), FrameCount(kind));
        int largest = 0;
        for (int k = 0; k < static_cast<int>(frames.size()); ++k) {
            SCOPED_TRACE(k);
            const RgbaFrame& f = frames[static_cast<size_t>(k)];
            double a = std::fabs(std::sin(FrameHeading(kind, k)));
            if (a > 0.93) {
                EXPECT_GT(f.height, f.width);
            }
            if (a < 0.25) {
                EXPECT_GT(f.width, f.height);
            }
            // The paint point lies inside the frame, near its middle.
            EXPECT_LT(std::abs(f.ox + f.width / 2), f.width / 4 + 3);
            EXPECT_LT(std::abs(f.oy + f.height / 2), f.height / 4 + 3);
            if (f.width * f.height > frames[static_cast<size_t>(largest)].width *
                                         frames[static_cast<size_t>(largest)].height)
                largest = k;
        }
        EXPECT_GT(FrameState(kind, largest).y, 0.6 * LowestY(kind));
        EXPECT_GT(FrameScale(kind, largest), 2 * FrameScale(kind, 0));
    }
}

TEST(AircraftFrames, TrailsMatchTheirAircraftFrameForFrame) {
    for (Kind kind : {Kind::kZag, Kind::kTg}) {
        SCOPED_TRACE(Motion(kind).name);
        std::vector<RgbaFrame> trail = TrailFrames(kind, false), heavy = TrailFrames(kind, true);
        ASSERT_EQ(static_cast<int>(trail.size()), FrameCount(kind));
        ASSERT_EQ(static_cast<int>(heavy.size()), FrameCount(kind));
        for (int k = 1; k < FrameCount(kind); k += 7) {
            SCOPED_TRACE(k);
            // The smoke lies where the aircraft came from: behind it, against its velocity.
            FlightState s = FrameState(kind, k);
            const RgbaFrame& f = trail[static_cast<size_t>(k)];
            double cx = f.ox + f.width / 2.0, cy = f.oy + f.height / 2.0;
            EXPECT_LT(cx * s.vx + cy * s.vy, 0);
        }
    }
}

}  // namespace
