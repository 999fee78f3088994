// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Aircraft.h"

#include <algorithm>
#include <cstring>

#include "core/Services.h"
#include "game/Battle.h"
#include "game/Level.h"
#include "platform/Random.h"

// Runs a level's aircraft from random arrival to escape or wreck, along with the base's blasts and
// the warning and fly-over sounds. ArrivalTick spawns an aircraft, AnimateObject links it into the
// display list, and the list's update pass then calls its update function, which flies it, tests
// the pending shot and removes it at the end. The aircraft share score, base health and the shot
// through BattleState. gGraphics and gSound must be set before aircraft are spawned or sounds
// played.
SoundChannels gSoundChannels;

namespace {

// clang-format off
constexpr AircraftType kTypes[kAircraftKinds] = {
    // anim friendly depth  vx     vy     ax      ay     trail heavy destroyed wreck
    {19, false, 500, -3.0f, 12.0f, 0.1f,  -0.2f,  43, 42, 41, 0.02f},  // zag
    {20, false, 500, 0.3f,  10.0f, 0.03f, -0.15f, 46, 45, 44, 0.03f},  // zbg
    {21, false, 500, -2.0f, 11.0f, 0.0f,  -0.2f,  49, 48, 47, 0.03f},  // zcg
    {22, false, 500, -2.0f, 11.0f, 0.0f,  -0.2f,  52, 51, 50, 0.02f},  // zdg
    {23, false, 500, -2.0f, 11.0f, 0.0f,  -0.2f,  55, 54, 53, 0.02f},  // zeg
    {28, true,  600, 5.0f,  6.0f,  0.0f,  0.0f,   61, 60, 59, 0.02f},  // wg
    {25, true,  600, -7.0f, 6.0f,  0.0f,  0.0f,   58, 57, 56, 0.02f},  // tg
};
// clang-format on

constexpr float kStartY = -10.0f;
constexpr int32_t kEngineVolume = -500;

// The table holds the values of direction bit 1; bit 0 flies the other way.
float WithDirection(float v, uint32_t dir) {
    return dir != 0 ? v : -v;
}

int32_t FrameCount(int32_t anim) {
    // The cast turns a negative anim into a huge number, so one comparison rejects both ends of
    // the range.
    return static_cast<unsigned>(anim) < kAnimSlots ? gGraphics->anims[anim].frameCount : 0;
}

void LowerHealth(BattleState* battle, int32_t amount) {
    battle->baseHealth = std::max(battle->baseHealth - amount, 0);
}

// The companion goes first: it is often the next object in the list, and unlinking it moves
// o->next past it. In the other order the running update pass would step from o onto the removed
// companion.
void RemoveWithCompanion(GameObject* o) {
    if (o->companion) gGraphics->RemoveObject(o->companion);
    gGraphics->RemoveObject(o);
}

// The wreck keeps the aircraft's motion and slows to a standstill in both directions.
void SpawnWreck(const GameObject* o, const AircraftType& type) {
    GameObject* w = SpawnEffect(type.destroyedAnim, static_cast<int32_t>(o->x),
                                static_cast<int32_t>(o->y), static_cast<uint16_t>(o->depth + 1));
    if (!w) return;
    w->vx = o->vx;
    w->flags = o->flags;
    // Each acceleration opposes the speed, and the limit of 0 keeps it from turning round. A vx of
    // -3.0 gaining 0.03 a tick needs about 100 ticks to stop.
    if (o->vx < 0) {
        w->ax = 0.03f;
        w->maxVx = 0;
    } else {
        w->ax = -0.03f;
        w->minVx = 0;
    }
    w->vy = o->vy;
    if (o->vy > 0) {
        w->ay = -type.wreckSlowing;
        w->minVy = 0;
    } else {
        w->ay = type.wreckSlowing;
        w->maxVy = 0;
    }
}

// A trail once the aircraft is damaged, and the heavy one once it is badly damaged.
// Returns the trail made in this tick; when the pool is full it is tried again next tick.
GameObject* StartTrail(GameObject* o, const AircraftType& type) {
    // Hit points start at 1 to 6, so an aircraft that starts with 3 or fewer trails from its first
    // update. One with 1 or 2 still gets the light trail first and the heavy one a tick later.
    if (!o->companion && o->hitPoints < 4) {
        GameObject* c =
            SpawnEffect(type.trailAnim, static_cast<int32_t>(o->x), static_cast<int32_t>(o->y),
                        static_cast<uint16_t>(o->depth - 1));
        if (c) {
            c->update = UpdateCompanion;
            c->flags = o->flags;
            c->frame = o->frame;
            c->frameTimer = o->frameTimer;
            c->frameDelay = o->frameDelay;
            o->companion = c;
        }
        return c;
    }
    if (o->companion && o->hitPoints <= 2) o->companion->anim = type.heavyTrailAnim;
    return nullptr;
}

// The shot, tested where the aircraft is now: true when it hit.
bool TakesShot(GameObject* o) {
    BattleState* b = o->battle;
    if (!b->shotPending) return false;
    // The crosshair is repeated every hitWrap pixels, so an aircraft across the world's seam can
    // be hit. In a world 2400 wide, aimX 10 also tests 2410, which lies inside an object spanning
    // 2380 to 2420.
    if (!gGraphics->ObjectHitTest(o, 1, b->aimX, b->aimY, o->hitWrap, 10000)) return false;
    // Cleared at the first hit, so one shot damages one aircraft. The pass runs from high depth to
    // low, so friendlies at 600 are tested before attackers at 500, just as they are drawn over
    // them.
    b->shotPending = 0;
    o->hitPoints -= 1;
    return true;
}

// Ties go to the lowest index, so from cleared counters the slots are taken in turn, 0 to 5 and
// then 0 again.
uint32_t LeastUsed(uint32_t* counters) {
    uint32_t k = 0;
    for (uint32_t i = 1; i < 6; ++i)
        if (counters[i] < counters[k]) k = i;
    counters[k] += 1;
    return k;
}

}  // namespace

// The rows of kTypes must stay in the order of AircraftKind, because the kind is the index.
const AircraftType& TypeOf(AircraftKind kind) {
    return kTypes[static_cast<int>(kind)];
}

const AircraftType* TypeOfAnim(int32_t anim) {
    for (const AircraftType& t : kTypes)
        if (t.anim == anim) return &t;
    return nullptr;
}

void StartAircraft(GameObject* o, AircraftKind kind, int32_t x, int32_t worldWidth, uint32_t dir,
                   BattleState* battle, int32_t hitPoints, int32_t speedDraw) {
    const AircraftType& type = TypeOf(kind);
    o->x = static_cast<float>(x);
    o->y = kStartY;
    o->frame = 0;
    o->loopPause = 0;
    o->flags = dir;
    o->anim = type.anim;
    o->hitWrap = worldWidth;
    o->hitPoints = hitPoints;
    o->depth = type.depth;
    o->battle = battle;
    o->vx = WithDirection(type.vx, dir);
    if (type.friendly) {
        o->frameTimer = 2;
        o->frameDelay = 2;
        o->update = UpdateFriendly;
        o->vy = type.vy;
    } else {
        o->frameTimer = 1;
        o->frameDelay = 1;
        o->update = UpdateAttacker;
        // An escape costs 2 health on levels 0 and 1, otherwise 1. The battle may be null here,
        // which also gives 1.
        o->escapeDamage = (battle && (battle->level == 0 || battle->level == 1)) ? 2 : 1;
        o->ax = WithDirection(type.ax, dir);
        o->ay = type.ay;
        // A draw of 0 to 200 takes up to 2.0 off, so a kZag starts at 10.0 to 12.0.
        o->vy = type.vy - static_cast<float>(speedDraw) * 0.01f;
    }
}

// Positive vy moves down the screen and the negative ay turns it back. A kZag with draw 0 sinks
// for 60 ticks to y 356, then climbs until it passes -140. On false, x and the speeds are left as
// they were.
bool FlyAttacker(GameObject* o) {
    o->y += o->vy;
    if (o->y < kAttackerEscapeY) return false;
    o->x += o->vx;
    o->vy += o->ay;
    o->vx += o->ax;
    return true;
}

bool FlyFriendly(GameObject* o) {
    o->y += o->vy;
    // The start height equals this limit, so the downward start speed has to be applied first: the
    // first tick ends at -4 and passes.
    if (o->y < kFriendlyLeaveY) return false;
    o->x += o->vx;
    o->vy = static_cast<float>(static_cast<double>(o->vy) - kFriendlyClimb);
    if (o->vy < kFriendlyTopSpeed) o->vy = kFriendlyTopSpeed;
    return true;
}

void SpawnFriendly(AircraftKind kind, int32_t x, int32_t worldWidth, uint32_t dir,
                   BattleState* battle) {
    GameObject* o = AllocObject();
    if (!o) return;
    const int32_t hitPoints = plat::rand() % 6 + 1;
    StartAircraft(o, kind, x, worldWidth, dir, battle, hitPoints, 0);
    // Links the new object by its depth, so StartAircraft must have filled it before.
    gGraphics->AnimateObject(o);
    PlayEngineSound();
}

void SpawnAttacker(AircraftKind kind, int32_t x, int32_t worldWidth, uint32_t dir,
                   BattleState* battle) {
    GameObject* o = AllocObject();
    if (!o) return;
    // Separate statements fix the order of the two draws; as arguments of one call their order
    // would be unspecified.
    const int32_t hitPoints = plat::rand() % 6 + 1;
    const int32_t speedDraw = plat::rand() % 201;
    StartAircraft(o, kind, x, worldWidth, dir, battle, hitPoints, speedDraw);
    gGraphics->AnimateObject(o);
    PlayEngineSound();
}

void UpdateAttacker(GameObject* o) {
    const AircraftType* type = TypeOfAnim(o->anim);
    if (!type) return;
    if (GameObject* c = StartTrail(o, *type)) {
        // The trail flies along: same velocity and acceleration, updated in this pass.
        c->vx = o->vx;
        c->vy = o->vy;
        c->ax = o->ax;
        c->ay = o->ay;
    }
    // Leaving is settled before the shot is tested, so an escaping attacker costs health and
    // leaves the shot pending for others.
    if (!FlyAttacker(o)) {
        LowerHealth(o->battle, o->escapeDamage);
        RemoveWithCompanion(o);
        return;
    }
    if (o->frame == FrameCount(o->anim) - 1) o->frameTimer = 1;
    if (TakesShot(o)) {
        if (o->hitPoints > 0) {
            gGraphics->AnimateObject(o);
            return;
        }
        // Only the hit that takes the last hit point scores.
        o->battle->score += kShotDownScore;
        SpawnWreck(o, *type);
        PlayCrashSound();
        RemoveWithCompanion(o);
        return;
    }
    gGraphics->AnimateObject(o);
}

void UpdateFriendly(GameObject* o) {
    const AircraftType* type = TypeOfAnim(o->anim);
    if (!type) return;
    StartTrail(o, *type);
    if (!FlyFriendly(o)) {
        RemoveWithCompanion(o);
        return;
    }
    // Friendly trails are placed anew after each move instead of flying by themselves, so they
    // also follow the speed limit in FlyFriendly.
    if (o->companion) {
        o->companion->x = o->x;
        o->companion->y = o->y;
    }
    if (o->frame == FrameCount(o->anim) - 1) o->frameTimer = 1;
    if (TakesShot(o)) {
        if (o->hitPoints > 0) {
            gGraphics->AnimateObject(o);
            return;
        }
        // Shooting down a friendly costs base health and scores nothing, while one that flies away
        // costs nothing.
        LowerHealth(o->battle, kFriendlyLoss);
        SpawnWreck(o, *type);
        PlayCrashSound();
        RemoveWithCompanion(o);
        return;
    }
    gGraphics->AnimateObject(o);
}

void ClearSoundChannels() {
    std::memset(&gSoundChannels, 0, sizeof gSoundChannels);
}

void PlayEngineSound() {
    const int k = static_cast<int>(LeastUsed(gSoundChannels.engine));
    gSound->qx_SetVolume(k, kEngineVolume);
    gSound->qx_PlayWav(k, 0, 0);
}

void PlayCrashSound() {
    const int k = static_cast<int>(LeastUsed(gSoundChannels.crash));
    // Engine sounds use waves 0 to 5, crashes 6 to 11 and blasts 18 to 23; 16 and 17 are the
    // fly-over and the warning.
    gSound->qx_PlayWav(6 + k, 0, 0);
}

void PlayBlastSound(int32_t volume) {
    const int k = static_cast<int>(LeastUsed(gSoundChannels.blast));
    gSound->qx_SetVolume(18 + k, volume);
    gSound->qx_PlayWav(18 + k, 0, 0);
}

void ArrivalTick(LevelState& level) {
    static constexpr int32_t kChance[kLevelCount] = {1, 2, 2, 3, 3, 4};
    // A percentage per tick: level 0 averages one arrival in 100 ticks, level 5 one in 25. The
    // level must be a valid index.
    if (plat::rand() % 100 >= kChance[level.battle.level]) return;
    // From 400 left of the view's edge to 1199 right of it.
    const int32_t x = plat::rand() % 1600 + level.scrollXInt - 400;
    const int32_t k = plat::rand() % 7;
    const uint32_t dir = static_cast<uint32_t>(plat::rand() % 2);
    switch (k) {
        case 0:
            SpawnFriendly(AircraftKind::kWg, x, level.worldWidth, dir, &level.battle);
            break;
        case 1:
            SpawnFriendly(AircraftKind::kTg, x, level.worldWidth, dir, &level.battle);
            break;
        default:
            // Draws 2 to 6 become kinds 0 to 4, so the attackers must stay first in AircraftKind.
            SpawnAttacker(static_cast<AircraftKind>(k - 2), x, level.worldWidth, dir,
                          &level.battle);
            break;
    }
}

void BaseBlastTick(LevelState& level) {
    const int32_t h = level.battle.baseHealth;
    // The weaker the base, the more frequent the blasts: at health 100 one tick in 240 on average,
    // at 50 one in 40, at 30 or less one in 20.
    const int32_t divisor = h > 90 ? 240 : h > 70 ? 120 : h > 50 ? 80 : h > 30 ? 40 : 20;
    if (plat::rand() % divisor == 0)
        SpawnBaseBlast(level.battle.level, level.scrollXInt, level.worldWidth);
}

namespace {

struct BlastArea {
    // The span includes from and excludes to.
    int32_t from, to, y, anim;
};
constexpr BlastArea kAreas[4] = {
    {0, 2400, 768, 14},
    {1391, 1700, 438, 15},
    {0, 2400, 768, 14},
    {0, 2400, 768, 14},
};

struct Segment {
    int32_t s, e, y, anim;
};

}  // namespace

void SpawnBaseBlast(int32_t level, int32_t viewX, int32_t worldWidth) {
    const BlastArea* areas[2];
    int areaCount;
    if (level <= 1) {
        areas[0] = &kAreas[0];
        areas[1] = &kAreas[1];
        areaCount = 2;
    } else {
        areas[0] = &kAreas[level <= 3 ? 2 : 3];
        areaCount = 1;
    }
    // The view is cut at the world's right end and goes on at 0, as in drawing; at most
    // two pieces of the view, each meeting every area once.
    Segment segments[8];
    int count = 0;
    int32_t left = viewX;
    int32_t remaining = kViewWidth;
    do {
        // With a world 2400 wide and a view starting at 2000, the first piece is at most 400 wide
        // and the rest starts at 0.
        const int32_t width = std::min(remaining, worldWidth - left);
        for (int a = 0; a < areaCount; ++a) {
            const int32_t s = std::max(left, areas[a]->from);
            const int32_t e = std::min(left + width, areas[a]->to);
            if (e - s > 0 && count < 8)
                segments[count++] = Segment{s, e, areas[a]->y, areas[a]->anim};
        }
        // A view that starts beyond the world would never shrink.
        if (width <= 0) break;
        remaining -= width;
        left = 0;
    } while (remaining > 0);
    // With no area in view there is nothing to draw from, and the remainder below would divide by
    // zero.
    if (count == 0) return;
    // Segments are equally likely whatever their width; each is at least one pixel wide, so the
    // next remainder is valid too.
    const Segment& seg = segments[plat::rand() % count];
    const int32_t x = seg.s + plat::rand() % (seg.e - seg.s);
    if (seg.anim == 14) {
        SpawnEffect(14, x, seg.y, 1000);
        PlayBlastSound(0);
    } else {
        // Depth 438 / 5 = 87 draws this blast behind the aircraft, while the other kind at 1000
        // covers them.
        SpawnEffect(15, x, seg.y, static_cast<uint16_t>(seg.y / 5));
        PlayBlastSound(-300);
    }
}

void WarningTick(LevelState& level) {
    if (level.warningTimer < 0) {
        gSound->qx_PlayWav(17, 0, 0);
        const int32_t h = level.battle.baseHealth;
        // The interval is chosen only when the sound plays, so a later loss of health counts from
        // the next one. A value of 900 repeats after 902 ticks, as the count runs down to -1
        // first.
        level.warningTimer = h >= 30 ? 900 : h >= 20 ? 660 : 420;
    } else {
        level.warningTimer -= 1;
    }
}

void FlyoverTick(LevelState& level) {
    if (level.flyoverTimer < 0) {
        gSound->qx_PlayWav(16, 0, 0);
        // Gives 600 to 1140 ticks in steps of 60.
        level.flyoverTimer = (plat::rand() % 10 + 10) * 60;
    } else {
        level.flyoverTimer -= 1;
    }
}
