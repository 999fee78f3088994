// The stock aircraft frames against the game's own flights: the level's spawn and
// update functions over the sprite files the build wrote, in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "app/Services.h"
#include "game/Battle.h"
#include "game/GameObject.h"
#include "platform/Files.h"
#include "sprites/Aircraft.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

using namespace spritegen;

namespace {

class GameFlight : public ::testing::Test {
  protected:
    GameFlight() {
        plat::SetFolders(TALDRIN_SPRITES_DATA_DIR, user.path());
        services = std::make_unique<ServiceObjects>();
        opened = gGraphics->InitDisplay(800, 600, 16, reinterpret_cast<plat::HWND>(1), nullptr);
        // Each kind's own anim and trails where the level loads them, as it loads them.
        for (Kind kind : kAllKinds) {
            const AircraftType& t = TypeOf(kind);
            const std::string stem = KindName(kind);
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

    // An aircraft as the level creates it at x 0, with `hitPoints` and, for attackers,
    // the first vertical speed of `draw`.
    GameObject* Spawn(Kind kind, uint32_t dir, int draw, int32_t hitPoints) {
        const AircraftType& t = TypeOf(kind);
        if (t.friendly)
            SpawnFriendly(kind, 0, 2400, dir, &battle);
        else
            SpawnAttacker(kind, 0, 2400, dir, &battle);
        GameObject* o = gGraphics->displayHead.next;
        if (o == &gGraphics->displayTail) return nullptr;
        o->hitPoints = hitPoints;
        if (!t.friendly) o->vy = AttackerStartVy(t, draw);
        return o;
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

// Whenever a frame comes up in the game, the aircraft is where that frame was drawn for,
// flying the way its nose points and at the height its size was drawn for; flying right
// or left (the mirrored frames) alike.
TEST_F(GameFlight, EveryFrameComesUpAtTheStateItWasDrawnFor) {
    ASSERT_TRUE(opened);
    ASSERT_TRUE(loaded);
    for (Kind kind : kAllKinds)
        for (uint32_t dir : {0u, 1u}) {
            SCOPED_TRACE(std::string(KindName(kind)) + (dir ? " mirrored" : ""));
            EXPECT_EQ(gGraphics->anims[TypeOf(kind).anim].frameCount, FrameCount(kind));
            GameObject* o = Spawn(kind, dir, kDrawnFlightDraw, 6);
            ASSERT_NE(o, nullptr);
            const float side = dir ? -1.0f : 1.0f;
            int frames = 0;
            for (int n = 0; o->prev && n < 2000; ++n) {
                if (n == 0 || o->frame != frames - 1) {
                    SCOPED_TRACE(o->frame);
                    ASSERT_EQ(o->frame, frames);
                    EXPECT_EQ(n, FrameStartUpdate(kind, o->frame));
                    const FlightState s = FrameState(kind, o->frame);
                    EXPECT_EQ(o->x, side * s.x);
                    EXPECT_EQ(o->y, s.y);
                    EXPECT_EQ(o->vx, side * s.vx);
                    EXPECT_EQ(o->vy, s.vy);
                    const double drawn = (o->flags & OBJ_MIRRORED)
                                             ? M_PI - FrameHeading(kind, o->frame)
                                             : FrameHeading(kind, o->frame);
                    EXPECT_LT(AngleBetween(drawn, std::atan2(o->vy, o->vx)), 1e-6);
                    ++frames;
                }
                gGraphics->RunObjectUpdates();
            }
            EXPECT_EQ(o->prev, nullptr) << "still flying";
            // The drawn flight shows all frames but the few kept for the longest flights.
            EXPECT_GT(frames, FrameCount(kind) * 3 / 4);
        }
}

// Whatever its draw, an aircraft leaves before its anim runs out (the game would hold
// the last frame on it), shows every frame from the update the frames were drawn for,
// and its trail shows the same frame at its side; the longest flight needs every frame.
TEST_F(GameFlight, NoFlightOutlastsItsFramesAndTrailsKeepStep) {
    ASSERT_TRUE(opened);
    ASSERT_TRUE(loaded);
    for (Kind kind : kAllKinds)
        for (uint32_t dir : {0u, 1u}) {
            int longest = 0;
            for (int draw : {0, 37, kDrawnFlightDraw, 163, kLastDraw}) {
                SCOPED_TRACE(std::string(KindName(kind)) + (dir ? " mirrored, draw " : ", draw ") +
                             std::to_string(draw));
                GameObject* o = Spawn(kind, dir, draw, 3);
                ASSERT_NE(o, nullptr);
                int shown = 0;
                int n = 0;
                for (; o->prev && n < 2000; ++n) {
                    while (FrameStartUpdate(kind, shown + 1) <= n)
                        ++shown;
                    ASSERT_EQ(o->frame, shown) << "update " << n;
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
                EXPECT_EQ(static_cast<int>(Flight(kind, draw).size()), n);
                longest = std::max(longest, shown);
            }
            EXPECT_EQ(longest, FrameCount(kind) - 1) << KindName(kind);
        }
}

}  // namespace
