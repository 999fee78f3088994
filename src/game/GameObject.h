// SPDX-License-Identifier: GPL-3.0-or-later
// The level's pool of 150 objects and the update functions they share.
#pragma once

#include <cstdint>

#include "gfx/ObjectRecord.h"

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
