// Everything that moves or animates inside a level: one fixed-size record from a pool
// of 150, showing one frame of one anim, linked into the depth-sorted display list the
// GraphicsSystem holds, optionally with an update function called once per tick.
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

inline constexpr int kObjectPoolSize = 150;
// The gun and its two muzzle flashes: filled by the level, never handed out.
inline constexpr int kGunSlot = 10;
inline constexpr int kFlashSlot1 = 11;
inline constexpr int kFlashSlot2 = 12;

extern GameObject ObjectPool[kObjectPoolSize];

// The frame step of one tick (the first half of AnimateObject): counts the frame timer
// down, or moves to the next frame and wraps after `frameCount`.
void StepFrame(GameObject* object, int32_t frameCount);

// A cleared record with no velocity bounds, not yet linked; null when every slot is.
GameObject* AllocObject();
// One tick of motion: the position moves with the velocity from before the
// acceleration, then the velocity is held inside its bounds.
void MoveObject(GameObject* object);
// Update function of effects that play their anim once and vanish.
void UpdateOneShot(GameObject* object);
// Update function of trails: they move and animate, and their aircraft removes them.
void UpdateCompanion(GameObject* object);
// A one-shot effect at (x, y), linked; null when the pool is full.
GameObject* SpawnEffect(int32_t anim, int32_t x, int32_t y, uint16_t depth);

// A rectangle in world pixels, right and bottom outside.
struct ObjectRect {
    int32_t left, top, right, bottom;
};
