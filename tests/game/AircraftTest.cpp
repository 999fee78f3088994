// SPDX-License-Identifier: GPL-3.0-or-later
// The aircraft: trails as they are damaged, shoot-downs and wrecks, escapes and what they
// cost the base, arrivals, blasts on the visible base, and the sound timers and slots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "game/Aircraft.h"
#include "game/GameFixtures.h"
#include "game/Level.h"
#include "platform/Random.h"

namespace {

using fixture::ObjectWorld;

// Every anim an aircraft uses: 12 frames of 20 x 10, opaque, centred.
struct AirWorld : ObjectWorld {
    AirWorld() {
        // SolidAnim is called for four anims of each kind. After the first failure the && skips
        // the remaining loads and leaves loaded false, which the tests assert together with ok().
        for (int k = 0; k < kAircraftKinds; ++k) {
            const AircraftType& t = TypeOf(static_cast<AircraftKind>(k));
            for (int nr : {t.anim, t.trailAnim, t.heavyTrailAnim, t.destroyedAnim})
                loaded = loaded && SolidAnim(nr, 12, 20, 10);
        }
        // The two anims SpawnBaseBlast picks from; the blast tests need them as much as the
        // aircraft's own.
        for (int nr : {14, 15})
            loaded = loaded && SolidAnim(nr, 6, 30, 30);
        std::memset(&battle, 0, sizeof battle);
        battle.baseHealth = 100;
        // The play counts are global, so without this the slots used by an earlier test would
        // shift the ones expected here.
        ClearSoundChannels();
    }
    // The aircraft just made: AllocObject hands out the highest free slot.
    GameObject* Spawn(AircraftKind kind, int x, uint32_t dir, int hitPoints) {
        const AircraftType& t = TypeOf(kind);
        if (t.friendly) {
            SpawnFriendly(kind, x, 2400, dir, &battle);
        } else {
            SpawnAttacker(kind, x, 2400, dir, &battle);
        }
        // A fresh aircraft is known by its anim, its start height of -10 and its x. Scanning from
        // the top, two of one kind at one x would both match until a tick moves them, and the
        // older one would come back, so give each its own x or kind.
        for (int i = kObjectPoolSize - 1; i >= 0; --i)
            if (ObjectPool[i].prev && ObjectPool[i].anim == t.anim && ObjectPool[i].y == -10.0f &&
                ObjectPool[i].hitPoints != -1) {
                GameObject* o = &ObjectPool[i];
                if (o->x != static_cast<float>(x)) continue;
                // Overrides the hit points the spawn gave, so that a test can count its hits
                // exactly.
                o->hitPoints = hitPoints;
                return o;
            }
        return nullptr;
    }
    // A shot at the paint point the aircraft will move to in this tick.
    void ShootAt(const GameObject* o) {
        // The position is truncated to whole pixels: from x 500 at -3 a tick the aim is 497.
        // Acceleration is left out, because a tenth of a pixel does not matter against a 20 x 10
        // frame.
        battle.shotPending = 1;
        battle.aimX = static_cast<int>(o->x + o->vx);
        battle.aimY = static_cast<int>(o->y + o->vy);
    }
    bool loaded = true;
    BattleState battle;
};

TEST(Aircraft, AFragileAttackerTrailsAtOnceAndFallsToOneHit) {
    AirWorld w;
    ASSERT_TRUE(w.ok() && w.loaded);
    w.battle.score = 100;
    GameObject* o = w.Spawn(AircraftKind::kZcg, 500, 1, 1);
    ASSERT_NE(o, nullptr);
    // With 1 hit point the trail still builds up in two steps: the first tick makes the companion
    // with anim 49, the second changes it to 48.
    gGraphics->RunObjectUpdates();
    ASSERT_NE(o->companion, nullptr);
    GameObject* trail = o->companion;
    EXPECT_EQ(trail->anim, 49);
    EXPECT_EQ(trail->depth, 499);
    EXPECT_EQ(trail->update, UpdateCompanion);
    gGraphics->RunObjectUpdates();
    EXPECT_EQ(trail->anim, 48);
    // The trail flies along with its aircraft.
    EXPECT_NEAR(trail->x, o->x, 1.0f);
    EXPECT_NEAR(trail->y, o->y, 1.0f);

    // The wreck must inherit the speed after one more step of acceleration. It is worked out
    // before the tick, because the aircraft is taken out of the list during it.
    const float vx = o->vx + o->ax, vy = o->vy + o->ay;
    w.ShootAt(o);
    gGraphics->RunObjectUpdates();
    // A hit uses up the shot, so every further shot needs ShootAt or shotPending set again.
    EXPECT_EQ(w.battle.shotPending, 0u);
    EXPECT_EQ(w.battle.score, 150);
    // A null prev marks an object that is out of the display list; the tests use it throughout to
    // tell that an aircraft or trail is gone.
    EXPECT_EQ(o->prev, nullptr);
    EXPECT_EQ(trail->prev, nullptr);
    EXPECT_EQ(gSoundChannels.crash[0], 1u);
    // The aircraft and its trail have left the list, so the first entry is the wreck.
    const GameObject* wreck = gGraphics->displayHead.next;
    ASSERT_NE(wreck, &gGraphics->displayTail);
    EXPECT_EQ(wreck->anim, 47);
    EXPECT_EQ(wreck->depth, 501);
    EXPECT_EQ(wreck->vx, vx);
    EXPECT_EQ(wreck->vy, vy);
    // Flying left and down: it slows in both directions to a standstill.
    EXPECT_EQ(wreck->ax, 0.03f);
    EXPECT_EQ(wreck->maxVx, 0.0f);
    // vy counts downwards, so a falling wreck is braked by a negative ay and held at 0 by minVy. A
    // climbing one gets the opposite sign and maxVy instead.
    EXPECT_EQ(wreck->ay, -0.03f);
    EXPECT_EQ(wreck->minVy, 0.0f);
}

TEST(Aircraft, TrailsFollowTheHitsOfASturdyAttacker) {
    AirWorld w;
    ASSERT_TRUE(w.ok() && w.loaded);
    GameObject* o = w.Spawn(AircraftKind::kZag, 800, 0, 6);
    ASSERT_NE(o, nullptr);
    std::vector<int> trailAfterHit;
    // Two ticks to a hit: the first takes the hit point, the second lets the trail catch up with
    // it. Five hits leave 1 hit point, and the sixth, after the loop, brings the aircraft down.
    for (int hit = 1; hit <= 5; ++hit) {
        w.ShootAt(o);
        gGraphics->RunObjectUpdates();
        EXPECT_EQ(o->hitPoints, 6 - hit);
        gGraphics->RunObjectUpdates();  // the tick after the hit
        trailAfterHit.push_back(o->companion ? o->companion->anim : 0);
    }
    // The entries belong to 5, 4, 3, 2 and 1 hit points: no trail down to 4, anim 43 at 3, and 42
    // from 2 on.
    EXPECT_EQ(trailAfterHit, (std::vector<int>{0, 0, 43, 42, 42}));
    w.ShootAt(o);
    gGraphics->RunObjectUpdates();
    EXPECT_EQ(o->prev, nullptr);
    // The battle started at 0, so the five hits that did not bring it down earned nothing and the
    // shoot-down alone gave 50.
    EXPECT_EQ(w.battle.score, 50);
}

TEST(Aircraft, AZagTurnsAroundAndFriendliesClimbAtTheirTopSpeed) {
    AirWorld w;
    ASSERT_TRUE(w.ok() && w.loaded);
    GameObject* zag = w.Spawn(AircraftKind::kZag, 800, 1, 6);
    ASSERT_NE(zag, nullptr);
    EXPECT_EQ(zag->vx, -3.0f);
    EXPECT_EQ(zag->ax, 0.1f);
    EXPECT_EQ(zag->flags, OBJ_MIRRORED);
    EXPECT_LE(zag->vy, 12.0f);
    EXPECT_GE(zag->vy, 10.0f);
    GameObject* wg = w.Spawn(AircraftKind::kWg, 300, 1, 6);
    GameObject* tg = w.Spawn(AircraftKind::kTg, 300, 0, 6);
    ASSERT_TRUE(wg && tg);
    // Both friendlies fly right although one was given direction 1 and the other 0.
    EXPECT_EQ(wg->vx, 5.0f);
    EXPECT_EQ(tg->vx, 7.0f);
    for (int i = 0; i < 30; ++i)
        gGraphics->RunObjectUpdates();
    // From -3 at +0.1 a tick, 30 ticks bring it to 0, only nearly so because 0.1 has no exact
    // float. The next tick turns it to the right.
    EXPECT_NEAR(zag->vx, 0.0f, 0.01f);
    gGraphics->RunObjectUpdates();
    EXPECT_GT(zag->vx, 0.0f);
    // 6.0 less 0.09 a tick, in double and stored as single.
    float vy = 6.0f;
    // 31 steps for the 30 ticks of the loop and the one after it. Rounding to single at each step,
    // as the game does, is what allows an exact comparison.
    for (int i = 0; i < 31; ++i)
        vy = static_cast<float>(static_cast<double>(vy) - 0.09);
    EXPECT_EQ(wg->vy, vy);
    // 111 ticks in all. Without a limit vy would be 6 - 9.99 = -3.99, but it reaches -3 after
    // about 100 ticks and stays there.
    for (int i = 0; i < 80; ++i)
        gGraphics->RunObjectUpdates();
    EXPECT_EQ(wg->vy, -3.0f);
    // Its own frames stop on the last one.
    EXPECT_EQ(wg->frame, 11);
}

TEST(Aircraft, EscapesCostTheBaseByLevelAndNeverBelowZero) {
    struct Case {
        int level, health, after;
    };
    // From 50, an escape takes 2 at level 1 and 1 at level 4. The last case starts with 1 health
    // to check that the loss ends at 0.
    for (const Case& c : {Case{1, 50, 48}, Case{4, 50, 49}, Case{0, 1, 0}}) {
        SCOPED_TRACE(c.level);
        AirWorld w;
        ASSERT_TRUE(w.ok() && w.loaded);
        // The level has to be set before Spawn, since the aircraft carries its escapeDamage from
        // the moment it is made.
        w.battle.level = c.level;
        w.battle.baseHealth = c.health;
        GameObject* o = w.Spawn(AircraftKind::kZdg, 900, 0, 2);
        ASSERT_NE(o, nullptr);
        // With 2 hit points this tick gives it a trail, so the test can see the trail leave
        // together with its aircraft.
        gGraphics->RunObjectUpdates();
        GameObject* trail = o->companion;
        ASSERT_NE(trail, nullptr);
        // Placed just short of the edge: the first tick leaves it flying and the base unharmed,
        // the second takes it away.
        o->y = -135.0f;
        o->vy = -4.0f;
        gGraphics->RunObjectUpdates();
        EXPECT_NE(o->prev, nullptr);
        EXPECT_EQ(w.battle.baseHealth, c.health);
        gGraphics->RunObjectUpdates();
        EXPECT_EQ(o->prev, nullptr);
        EXPECT_EQ(trail->prev, nullptr);
        EXPECT_EQ(w.battle.baseHealth, c.after);
        EXPECT_EQ(w.battle.score, 0);
    }
}

TEST(Aircraft, FriendliesLeaveFreelyButCostTenWhenShotDown) {
    AirWorld w;
    ASSERT_TRUE(w.ok() && w.loaded);
    // Less than the 10 a lost friendly costs, so the shoot-down below also shows health stopping
    // at 0.
    w.battle.baseHealth = 8;
    GameObject* leaving = w.Spawn(AircraftKind::kTg, 600, 0, 3);
    GameObject* target = w.Spawn(AircraftKind::kWg, 1200, 1, 1);
    ASSERT_TRUE(leaving && target);
    target->y = 200.0f;
    gGraphics->RunObjectUpdates();
    // A friendly is gone much sooner than an attacker: one tick from -9 is enough, while the
    // attacker in the escape test still flies after a tick from -135.
    leaving->y = -9.0f;
    leaving->vy = -3.0f;
    gGraphics->RunObjectUpdates();
    EXPECT_EQ(leaving->prev, nullptr);
    EXPECT_EQ(w.battle.baseHealth, 8);
    // Makes it climb when hit, so that the wreck is braked from a negative vy, the case the
    // falling attacker's wreck does not cover.
    target->vy = -2.0f;
    w.ShootAt(target);
    gGraphics->RunObjectUpdates();
    EXPECT_EQ(target->prev, nullptr);
    EXPECT_EQ(w.battle.baseHealth, 0);
    EXPECT_EQ(w.battle.score, 0);
    const GameObject* wreck = gGraphics->displayHead.next;
    ASSERT_NE(wreck, &gGraphics->displayTail);
    EXPECT_EQ(wreck->anim, 59);
    // Flying right and climbing: it slows to a stop from both sides of zero.
    EXPECT_EQ(wreck->ax, -0.03f);
    EXPECT_EQ(wreck->minVx, 0.0f);
    EXPECT_EQ(wreck->ay, 0.02f);
    EXPECT_EQ(wreck->maxVy, 0.0f);
    GameObject* w2 = const_cast<GameObject*>(wreck);
    w2->frameDelay = -1;  // keep it for the motion
    // Ample time to stop: vx of about 5 at 0.03 a tick needs some 167 ticks, vy of about -2 at
    // 0.02 some 100. The remaining ticks show that the limits at 0 keep it from drifting back.
    for (int i = 0; i < 400; ++i)
        gGraphics->RunObjectUpdates();
    EXPECT_EQ(w2->vx, 0.0f);
    EXPECT_EQ(w2->vy, 0.0f);
}

TEST(Aircraft, OneShotHitsOnlyTheFirstAircraftUpdated) {
    AirWorld w;
    ASSERT_TRUE(w.ok() && w.loaded);
    GameObject* older = w.Spawn(AircraftKind::kZeg, 700, 0, 5);
    GameObject* friendly = w.Spawn(AircraftKind::kWg, 700, 0, 5);
    GameObject* newer = w.Spawn(AircraftKind::kZbg, 700, 0, 5);
    ASSERT_TRUE(older && friendly && newer);
    // All three stand still on one point, so a single aim covers them in every tick and only the
    // update order decides who is hit.
    for (GameObject* o : {older, friendly, newer}) {
        o->vx = 0;
        o->vy = 0;
        o->ax = 0;
        o->ay = 0;
        o->y = 300.0f;
    }
    w.battle.shotPending = 1;
    w.battle.aimX = 700;
    w.battle.aimY = 300;
    gGraphics->RunObjectUpdates();
    // The friendly is updated before both attackers although it was made between them. Once it is
    // removed, the newer attacker comes before the older.
    EXPECT_EQ(friendly->hitPoints, 4);
    EXPECT_EQ(newer->hitPoints, 5);
    EXPECT_EQ(older->hitPoints, 5);
    gGraphics->RemoveObject(friendly);
    w.battle.shotPending = 1;
    gGraphics->RunObjectUpdates();
    EXPECT_EQ(newer->hitPoints, 4);
    EXPECT_EQ(older->hitPoints, 5);
}

TEST(Aircraft, ArrivalsComeFromAroundTheViewInEveryKind) {
    AirWorld w;
    ASSERT_TRUE(w.ok() && w.loaded);
    static LevelState level;
    std::memset(&level, 0, sizeof level);
    level.worldWidth = 2400;
    level.battle.baseHealth = 100;
    level.battle.level = 5;
    level.scrollXInt = 900;
    plat::srand(11);
    std::set<int> anims;
    int arrivals = 0;
    // No object updates run here, so an arrival stays at y -10 and can be recognised. About 120
    // are expected in 3000 ticks, and the limits of 90 and 150 leave room for chance.
    for (int tick = 0; tick < 3000; ++tick) {
        ArrivalTick(level);
        for (GameObject& o : ObjectPool) {
            if (!o.prev) continue;
            if (o.y == -10.0f && (o.update == UpdateAttacker || o.update == UpdateFriendly)) {
                ++arrivals;
                anims.insert(o.anim);
                // The view spans 800 pixels from 900, and arrivals may lie up to 400 beyond either
                // side: 900 - 400 = 500 and 1700 + 400 = 2100.
                EXPECT_GE(o.x, 500.0f);
                EXPECT_LT(o.x, 2100.0f);
                EXPECT_GE(o.hitPoints, 1);
                EXPECT_LE(o.hitPoints, 6);
                EXPECT_EQ(o.hitWrap, 2400);
                if (o.update == UpdateAttacker) {
                    const float top = TypeOfAnim(o.anim)->vy;
                    EXPECT_LE(o.vy, top);
                    EXPECT_GE(o.vy, top - 2.0f);
                    EXPECT_EQ(o.escapeDamage, 1);
                }
            }
            // Emptying the pool after every tick keeps an arrival from being counted twice.
            gGraphics->RemoveObject(&o);
        }
    }
    // 4 in 100 ticks.
    EXPECT_GT(arrivals, 90);
    EXPECT_LT(arrivals, 150);
    EXPECT_EQ(anims, (std::set<int>{19, 20, 21, 22, 23, 25, 28}));
    // Each arrival started its engine sound.
    uint32_t engines = 0;
    // The plays are spread over the slots, so only their sum can be compared with the arrivals.
    for (uint32_t n : gSoundChannels.engine)
        engines += n;
    EXPECT_EQ(engines, static_cast<uint32_t>(arrivals));
}

TEST(Aircraft, BlastsGoOffOnlyOnTheVisibleBase) {
    struct Case {
        int level, viewX;
        std::vector<std::pair<int, int>> ranges14;  // x ranges of anim 14 at y 768
        bool area15;                                // anim 15 from 1391 to 1700 at y 438
    };
    // The view is 800 wide in a world of 2400. From 2000 it would reach 2800, so it wraps into
    // 2000 to 2400 and 0 to 400; from 1600 it ends exactly at the world's edge and stays in one
    // piece.
    const Case cases[] = {
        {0, 1000, {{1000, 1800}}, true},
        {1, 0, {{0, 800}}, false},
        {2, 2000, {{2000, 2400}, {0, 400}}, false},
        {5, 1600, {{1600, 2400}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.viewX);
        AirWorld w;
        ASSERT_TRUE(w.ok() && w.loaded);
        plat::srand(5);
        int seen14 = 0, seen15 = 0;
        std::vector<bool> pieceSeen(c.ranges14.size(), false);
        for (int i = 0; i < 300; ++i) {
            SpawnBaseBlast(c.level, c.viewX, 2400);
            // Each blast is removed at the end of its turn, so the first entry is the one just
            // made.
            GameObject* b = gGraphics->displayHead.next;
            ASSERT_NE(b, &gGraphics->displayTail);
            if (b->anim == 14) {
                ++seen14;
                EXPECT_EQ(b->y, 768.0f);
                EXPECT_EQ(b->depth, 1000);
                bool inside = false;
                // Notes which piece of the view was hit as well: a wrapped view passes only if
                // blasts land on both sides of the seam.
                for (size_t k = 0; k < c.ranges14.size(); ++k)
                    if (b->x >= c.ranges14[k].first && b->x < c.ranges14[k].second)
                        inside = true, pieceSeen[k] = true;
                EXPECT_TRUE(inside) << b->x;
            } else {
                ++seen15;
                EXPECT_EQ(b->anim, 15);
                EXPECT_EQ(b->y, 438.0f);
                EXPECT_EQ(b->depth, 87);
                EXPECT_GE(b->x, 1391.0f);
                EXPECT_LT(b->x, 1700.0f);
            }
            gGraphics->RemoveObject(b);
        }
        EXPECT_GT(seen14, 0);
        EXPECT_EQ(seen15 > 0, c.area15);
        for (bool seen : pieceSeen)
            EXPECT_TRUE(seen);
        // Every blast took the next slot of its group.
        EXPECT_EQ(gSoundChannels.blast[0], 50u);
    }
}

TEST(Aircraft, BlastsComeMoreOftenAsTheBaseWeakens) {
    struct Case {
        int health;
        int ticks;  // 100 expected blasts
    };
    // Ticks divided by 100 give the odds tested: 1 in 240 at health 95, 120 at 80, 80 at 60, 40 at
    // 35 and 20 at 25.
    for (const Case& c :
         {Case{95, 24000}, Case{80, 12000}, Case{60, 8000}, Case{35, 4000}, Case{25, 2000}}) {
        SCOPED_TRACE(c.health);
        AirWorld w;
        ASSERT_TRUE(w.ok() && w.loaded);
        static LevelState level;
        // The level is static and keeps its contents between cases, so it is cleared each time.
        std::memset(&level, 0, sizeof level);
        level.worldWidth = 2400;
        level.battle.baseHealth = c.health;
        level.scrollXInt = 800;
        plat::srand(3);
        int blasts = 0;
        for (int t = 0; t < c.ticks; ++t) {
            BaseBlastTick(level);
            if (gGraphics->displayHead.next != &gGraphics->displayTail) {
                ++blasts;
                gGraphics->RemoveObject(gGraphics->displayHead.next);
            }
        }
        EXPECT_GT(blasts, 70);
        EXPECT_LT(blasts, 130);
    }
}

TEST(Aircraft, SoundTimersAndLeastUsedSlots) {
    AirWorld w;
    static LevelState level;
    std::memset(&level, 0, sizeof level);
    level.battle.baseHealth = 35;
    std::vector<int> plays;
    for (int tick = 1; tick <= 2000; ++tick) {
        const int32_t before = level.warningTimer;
        WarningTick(level);
        // The timer rises only when a warning plays and reloads it. Starting at 0, it falls to -1
        // in the first tick and plays in the second. A reload of 900 fits the period: 900 ticks to
        // 0, one to -1 and one to play make 902.
        if (level.warningTimer > before) plays.push_back(tick);
    }
    // The first at the second tick below 40, then every 902 ticks at this health.
    EXPECT_EQ(plays, (std::vector<int>{2, 904, 1806}));
    level.battle.baseHealth = 19;
    // At -1 the next tick plays at once, which shows the shorter reload of a weaker base.
    level.warningTimer = -1;
    WarningTick(level);
    EXPECT_EQ(level.warningTimer, 420);

    plat::srand(9);
    level.flyoverTimer = 0;
    FlyoverTick(level);
    EXPECT_EQ(level.flyoverTimer, -1);
    FlyoverTick(level);
    // The wait is random in whole steps of 60, which leaves ten values from 600 to 1140.
    EXPECT_GE(level.flyoverTimer, 600);
    EXPECT_LE(level.flyoverTimer, 1140);
    EXPECT_EQ(level.flyoverTimer % 60, 0);

    ClearSoundChannels();
    std::vector<int> slots;
    // Eight plays over six slots: each goes to the slot used least, the lowest index on a tie, so
    // after 5 the turn comes back to 0 and 1.
    for (int i = 0; i < 8; ++i) {
        uint32_t before[6];
        // A copy from before the play, since the slot chosen shows only as the one count that
        // changed.
        std::memcpy(before, gSoundChannels.engine, sizeof before);
        PlayEngineSound();
        for (int k = 0; k < 6; ++k)
            if (gSoundChannels.engine[k] != before[k]) slots.push_back(k);
    }
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1}));
}

}  // namespace
