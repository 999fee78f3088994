// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite generator's flight model against the game: every kind, in both directions,
// flown by the game's update functions through the display list, is where the model says
// and shows the frame the model drew for that moment, until it leaves the sky.
#include <gtest/gtest.h>

#include <cstring>

#include "game/Aircraft.h"
#include "game/Battle.h"
#include "game/GameFixtures.h"
#include "sprites/FlightModel.h"

namespace {

TEST(FlightAgreement, TheGameFliesEveryKindAsItsFramesWereDrawn) {
    for (spritegen::Kind kind : spritegen::kAllKinds) {
        for (uint32_t dir : {0u, 1u}) {
            for (int draw : {0, 100, 200}) {
                SCOPED_TRACE(testing::Message()
                             << spritegen::Motion(kind).name << " dir " << dir << " draw " << draw);
                fixture::ObjectWorld world;
                ASSERT_TRUE(world.ok());
                const AircraftKind game = static_cast<AircraftKind>(static_cast<int>(kind));
                const int frames = spritegen::FrameCount(kind);
                ASSERT_TRUE(world.SolidAnim(TypeOf(game).anim, frames, 20, 10));
                BattleState battle{};
                battle.baseHealth = 100;
                GameObject* o = AllocObject();
                StartAircraft(o, game, 0, 2400, dir, &battle, 6, draw);
                gGraphics->AnimateObject(o);

                const std::vector<spritegen::FlightState> flight = spritegen::Flight(kind, draw);
                const float side = dir ? -1.0f : 1.0f;
                int update = 0, mismatches = 0, frame = 0;
                while (o->prev) {
                    const spritegen::FlightState& s = flight[static_cast<size_t>(update)];
                    while (frame + 1 < frames &&
                           spritegen::FrameStartUpdate(kind, frame + 1) <= update)
                        ++frame;
                    if (o->x != side * s.x || o->y != s.y || o->vx != side * s.vx ||
                        o->vy != s.vy || o->frame != frame)
                        ++mismatches;
                    gGraphics->RunObjectUpdates();
                    ++update;
                    if (update >= static_cast<int>(flight.size())) break;
                }
                EXPECT_EQ(mismatches, 0);
                // It leaves at the update after the model's last state, no sooner.
                EXPECT_EQ(update, static_cast<int>(flight.size()));
                EXPECT_EQ(o->prev, nullptr);
            }
        }
    }
}

}  // namespace
