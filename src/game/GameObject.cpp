// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameObject.h"

#include <cstring>

#include "core/Services.h"

// Keeps a fixed pool of records and the per-tick steps that move and animate them. AllocObject
// finds an unlinked slot, the caller fills it, and gGraphics links it; its update function then
// moves it before animating or removing it. The link pointer doubles as the in-use mark.
GameObject ObjectPool[kObjectPoolSize];

namespace {
constexpr float kNoBound = 10000.0f;
}

GameObject* AllocObject() {
    for (int i = kObjectPoolSize - 1; i >= 0; --i) {
        GameObject* o = &ObjectPool[i];
        if (o->prev) continue;
        std::memset(o, 0, sizeof *o);
        o->minVx = o->minVy = -kNoBound;
        o->maxVx = o->maxVy = kNoBound;
        return o;
    }
    return nullptr;
}

void StepFrame(GameObject* o, int32_t frameCount) {
    if (o->frameTimer != 0) {
        o->frameTimer -= 1;
    } else if (o->frameDelay >= 0) {
        // With a delay of 2 the timer runs 2, 1, 0, so a frame lasts three ticks; a negative delay
        // freezes the frame.
        o->frameTimer = o->frameDelay;
        o->frame += 1;
        // The unsigned compare also sends a negative frame, or any frame when frameCount is 0,
        // back to 0.
        if (static_cast<uint32_t>(o->frame) >= static_cast<uint32_t>(frameCount)) {
            o->frame = 0;
            o->frameTimer = o->loopPause + o->frameDelay;
        }
    }
}

void MoveObject(GameObject* o) {
    o->x += o->vx;
    o->y += o->vy;
    o->vx += o->ax;
    o->vy += o->ay;
    if (o->vx < o->minVx) o->vx = o->minVx;
    if (o->vy < o->minVy) o->vy = o->minVy;
    if (o->vx > o->maxVx) o->vx = o->maxVx;
    if (o->vy > o->maxVy) o->vy = o->maxVy;
}

void UpdateOneShot(GameObject* o) {
    MoveObject(o);
    const int32_t count =
        static_cast<unsigned>(o->anim) < kAnimSlots ? gGraphics->anims[o->anim].frameCount : 0;
    // Tested before animating, because the next step would wrap to frame 0 and start the effect
    // again.
    if (o->frame == count - 1 && o->frameTimer == 0) {
        gGraphics->RemoveObject(o);
    } else {
        gGraphics->AnimateObject(o);
    }
}

void UpdateCompanion(GameObject* o) {
    MoveObject(o);
    gGraphics->AnimateObject(o);
}

GameObject* SpawnEffect(int32_t anim, int32_t x, int32_t y, uint16_t depth) {
    GameObject* o = AllocObject();
    if (!o) return nullptr;
    o->anim = anim;
    o->x = static_cast<float>(x);
    o->y = static_cast<float>(y);
    o->frameTimer = 2;
    o->frameDelay = 2;
    o->update = UpdateOneShot;
    o->flags = 0;
    o->frame = 0;
    o->loopPause = 0;
    o->depth = depth;
    gGraphics->AnimateObject(o);
    return o;
}
