// SPDX-License-Identifier: GPL-3.0-or-later
// The aircraft: five kinds of attackers and two friendly kinds, their arrival, flight,
// trails, hits and wrecks; the damage to the base with its blasts, the warning and the
// fly-over sounds.
#pragma once

#include <cstdint>

#include "game/GameObject.h"

struct BattleState;
struct LevelState;

enum class AircraftKind : int32_t { kZag, kZbg, kZcg, kZdg, kZeg, kWg, kTg };
inline constexpr int kAircraftKinds = 7;

struct AircraftType {
    int32_t anim;
    bool friendly;
    uint16_t depth;
    float vx;  // start velocity with the direction bit set; negated when it is clear
    float vy;  // attackers: less rand() % 201 hundredths
    float ax;  // likewise negated with the direction bit clear
    float ay;
    int32_t trailAnim, heavyTrailAnim, destroyedAnim;
    float wreckSlowing;  // vertical deceleration of the wreck
};

const AircraftType& TypeOf(AircraftKind kind);
// The kind whose own anim `anim` is; null for any other anim.
const AircraftType* TypeOfAnim(int32_t anim);

// The friendly's vertical speed falls by this each tick (in double, stored as single),
// down to the climb speed.
inline constexpr double kFriendlyClimb = 0.09;
inline constexpr float kFriendlyTopSpeed = -3.0f;
inline constexpr float kAttackerEscapeY = -140.0f;
inline constexpr float kFriendlyLeaveY = -10.0f;
inline constexpr int32_t kShotDownScore = 50;
inline constexpr int32_t kFriendlyLoss = 10;

// The flight model, shared with the sprite generator so that the frames it draws show the
// aircraft the way it flies. StartAircraft fills a new aircraft as the spawn functions do,
// with the hit points and the attacker's speed draw (rand() % 201) given; it links nothing.
// The Fly functions are one tick of motion; false when the aircraft has left the sky.
void StartAircraft(GameObject* object, AircraftKind kind, int32_t x, int32_t worldWidth,
                   uint32_t dir, BattleState* battle, int32_t hitPoints, int32_t speedDraw);
bool FlyAttacker(GameObject* object);
bool FlyFriendly(GameObject* object);

void SpawnFriendly(AircraftKind kind, int32_t x, int32_t worldWidth, uint32_t dir,
                   BattleState* battle);
void SpawnAttacker(AircraftKind kind, int32_t x, int32_t worldWidth, uint32_t dir,
                   BattleState* battle);
void UpdateFriendly(GameObject* object);
void UpdateAttacker(GameObject* object);

// The three groups of six wave slots, each slot with a use counter.
struct SoundChannels {
    uint32_t engine[6];
    uint32_t crash[6];
    uint32_t blast[6];
};
extern SoundChannels gSoundChannels;
void ClearSoundChannels();
void PlayEngineSound();
void PlayCrashSound();
void PlayBlastSound(int32_t volume);

void ArrivalTick(LevelState& level);
void BaseBlastTick(LevelState& level);
void SpawnBaseBlast(int32_t level, int32_t viewX, int32_t worldWidth);
void WarningTick(LevelState& level);
void FlyoverTick(LevelState& level);
