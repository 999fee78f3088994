// SPDX-License-Identifier: GPL-3.0-or-later
// The stock aircraft files the build wrote against the game's own flights: the level's
// update functions over the files in the level's slots, in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/Services.h"
#include "game/Aircraft.h"
#include "game/Battle.h"
#include "game/GameObject.h"
#include "platform/Files.h"
#include "sprites/Aircraft.h"
#include "support/ErrorLog.h"
#include "support/StockData.h"
#include "support/TempFolder.h"

using namespace spritegen;

namespace {

AircraftKind GameKind(Kind kind) {
    return static_cast<AircraftKind>(static_cast<int>(kind));
}

class GameFlight : public ::testing::Test {
  protected:
    GameFlight() {
        plat::SetFolders(StockDataFolder(), user.path());
        services = std::make_unique<ServiceObjects>();
        opened = gGraphics->InitDisplay(800, 600, 16, reinterpret_cast<plat::HWND>(1), nullptr);
        // Each kind's own anim and damage trail where the level loads them, as it does.
        for (Kind kind : kAllKinds) {
            const AircraftType& t = TypeOf(GameKind(kind));
            const std::string stem = Motion(kind).name;
            std::string upper;
            for (char c : stem)
                upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            loaded &=
                gGraphics->qx_LoadAnim(("spr\\" + stem + ".spr").c_str(), t.anim, 5) == t.anim;
            loaded &= gGraphics->qx_LoadAnim(("spr\\" + upper + "S.SPR").c_str(), t.trailAnim, 5) ==
                      t.trailAnim;
        }
        std::memset(ObjectPool, 0, sizeof ObjectPool);
        battle.baseHealth = 100;
    }
    ~GameFlight() override {
        gGraphics->ClearDisplayList();
        gGraphics->ReleaseDisplay();
        gGraphics->PoolFreeAll();
        services.reset();
        TakeErrors();
    }

    TempFolder user;
    std::unique_ptr<ServiceObjects> services;
    bool opened = false;
    bool loaded = true;
    BattleState battle{};
};

double AngleBetween(double a, double b) {
    return std::fabs(std::remainder(a - b, 2 * M_PI));
}

// Whatever its draw, an aircraft flown by the game over the written files leaves before
// its anim runs out (the game would hold the last frame on it) and shows every frame from
// the update the frame was drawn for; on the drawn flight the frame's nose (mirrored for
// the mirrored frames) points the way the aircraft flies when the frame comes up; the
// trail shows the same frame, mirrored alike, at the aircraft's side; and the longest
// flight needs every frame the file holds.
TEST_F(GameFlight, TheStockFramesAndTrailsShowTheGamesFlight) {
    ASSERT_TRUE(opened);
    ASSERT_TRUE(loaded);
    for (Kind kind : kAllKinds)
        for (uint32_t dir : {0u, 1u}) {
            const AircraftKind game = GameKind(kind);
            EXPECT_EQ(gGraphics->anims[TypeOf(game).anim].frameCount, FrameCount(kind));
            int longest = 0;
            for (int draw : {0, 37, kDrawnFlightDraw, 163, 200}) {
                SCOPED_TRACE(std::string(Motion(kind).name) +
                             (dir ? " mirrored, draw " : ", draw ") + std::to_string(draw));
                GameObject* o = AllocObject();
                ASSERT_NE(o, nullptr);
                // Three hit points: the trail comes with the first update.
                StartAircraft(o, game, 0, 2400, dir, &battle, 3, draw);
                gGraphics->AnimateObject(o);
                int shown = 0;
                int n = 0;
                for (; o->prev && n < 2000; ++n) {
                    while (FrameStartUpdate(kind, shown + 1) <= n)
                        ++shown;
                    ASSERT_EQ(o->frame, shown) << "update " << n;
                    if (draw == kDrawnFlightDraw && FrameStartUpdate(kind, shown) == n) {
                        const double nose = (o->flags & OBJ_MIRRORED)
                                                ? M_PI - FrameHeading(kind, shown)
                                                : FrameHeading(kind, shown);
                        EXPECT_LT(AngleBetween(nose, std::atan2(o->vy, o->vx)), 1e-6)
                            << "frame " << shown;
                    }
                    if (n > 0) {
                        ASSERT_NE(o->companion, nullptr);
                        const GameObject* c = o->companion;
                        EXPECT_EQ(c->frame, o->frame) << "update " << n;
                        EXPECT_EQ(c->flags, o->flags);
                        EXPECT_LT(std::fabs(c->x - o->x), 1.0f) << "update " << n;
                        EXPECT_LT(std::fabs(c->y - o->y), 1.0f) << "update " << n;
                    }
                    gGraphics->RunObjectUpdates();
                }
                EXPECT_EQ(o->prev, nullptr) << "still flying";
                longest = std::max(longest, shown);
            }
            EXPECT_EQ(longest, FrameCount(kind) - 1) << Motion(kind).name;
        }
}

}  // namespace
