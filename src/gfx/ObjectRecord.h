// SPDX-License-Identifier: GPL-3.0-or-later
// Everything that moves or animates inside a level: one fixed-size record showing one
// frame of one anim, linked into the depth-sorted display list the GraphicsSystem holds,
// optionally with an update function called once per tick. The record is the engine's
// so that the graphics system can hold the list's two sentinels; the game fills it.
#pragma once

#include <cstdint>

struct BattleState;
struct GameObject;

using ObjectUpdate = void (*)(GameObject* object);

inline constexpr uint32_t OBJ_MIRRORED = 1;

// Plain bytes: the level clears the pool with memset, AllocObject a slot likewise.
struct GameObject {
    GameObject* prev;  // null while the object is not in the list: the slot is free
    GameObject* next;
    GameObject* companion;  // an aircraft's trail
    uint16_t depth;         // greater is drawn later, on top
    uint32_t flags;
    float x, y;
    float vx, vy;
    float ax, ay;
    float minVx, maxVx, minVy, maxVy;
    int32_t anim;
    int32_t frame;
    int32_t frameTimer;
    int32_t frameDelay;  // each frame shows for frameDelay + 1 ticks; negative: it never advances
    int32_t loopPause;
    ObjectUpdate update;
    int32_t hitWrap;  // horizontal period of the aiming point: the world's width
    int32_t hitPoints;
    int32_t escapeDamage;
    BattleState* battle;
};

// A rectangle in world pixels, right and bottom outside.
struct ObjectRect {
    int32_t left, top, right, bottom;
};
