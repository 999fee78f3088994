#include "sprites/Aircraft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/Services.h"
#include "game/GameObject.h"
#include "platform/Random.h"

using namespace spritegen;

namespace {

TEST(FlightModel, FramesOutlastEveryFlight) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(KindName(kind));
        int frames = FrameCount(kind);
        // The last frame comes up by the last update of the longest flight, and no sooner
        // than needed.
        int longest = 0;
        for (int draw = 0; draw <= kLastDraw; ++draw)
            longest = std::max(longest, static_cast<int>(Flight(kind, draw).size()) - 1);
        EXPECT_GE(FrameStartUpdate(kind, frames), longest);
        EXPECT_LE(FrameStartUpdate(kind, frames - 1), longest);
    }
}

// The flights borrow the game's functions; the game's pool, sound counters, services and
// random sequence are as they were after (the flights are made at their first use).
TEST(FlightModel, LeavesTheGamesStateAlone) {
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    ObjectPool[20].x = 123.0f;
    ObjectPool[20].anim = 19;
    gSoundChannels.engine[2] = 7;
    plat::srand(4242);
    const uint32_t random = plat::RandState();
    std::vector<uint8_t> pool(sizeof ObjectPool);
    std::memcpy(pool.data(), ObjectPool, pool.size());
    const SoundChannels channels = gSoundChannels;
    GraphicsSystem* const graphics = gGraphics;
    for (Kind kind : kAllKinds)
        EXPECT_GT(FrameCount(kind), 10);
    EXPECT_EQ(plat::RandState(), random);
    EXPECT_EQ(std::memcmp(pool.data(), ObjectPool, pool.size()), 0);
    EXPECT_EQ(std::memcmp(&channels, &gSoundChannels, sizeof channels), 0);
    EXPECT_EQ(gGraphics, graphics);
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    ClearSoundChannels();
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
        SCOPED_TRACE(KindName(kind));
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
        SCOPED_TRACE(KindName(kind));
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
