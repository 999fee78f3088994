// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/FramePacer.h"
#include "core/Services.h"
#include "game/Aircraft.h"
#include "game/GameObject.h"
#include "game/Level.h"

using plat::ScriptEvent;
using plat::ScriptEventType;

namespace {

// Turns the object pool and the running level into mouse events, at most once per frame number.
// Outside a level Feed clicks in a fixed rhythm; inside one, Observe compares each pool slot with
// its record from the previous frame to tally losses and escapes, and then Play aims and shoots.
// Observe runs even with options_.act off, so a run that only watches still fills most of seen_.
// Move and Button also keep cursorX_, cursorY_, leftDown_ and rightDown_ in step with the events
// sent; later frames decide from these what to send, so events must go through them.
bool IsAircraft(const GameObject& o) {
    return o.prev && (o.update == UpdateAttacker || o.update == UpdateFriendly);
}

bool IsWreckOf(const GameObject& o, const AircraftType& type) {
    return o.prev && o.anim == type.destroyedAnim;
}

// Where an aircraft stands when it tests this frame's shot: it moves before the test.
GameObject Predicted(const GameObject& o) {
    GameObject p = o;
    p.y += p.vy;
    p.x += p.vx;
    return p;
}

// The remainder of a negative x is negative in C++, hence the second step: with w 800, -5 becomes
// 795. w must not be 0, which Play checks first.
int Wrap(int x, int w) {
    return ((x % w) + w) % w;
}

// The later test of each pair overrides the earlier one: at 60 frames a second row 95 gives -4 and
// row 85 gives -8.
float ScrollSpeed(int mouseY, float frameRate) {
    float speed = 0.0f;
    if (mouseY < 100) speed = -240.0f / frameRate;
    if (mouseY < 90) speed = -480.0f / frameRate;
    if (mouseY >= 500) speed = 240.0f / frameRate;
    if (mouseY >= 510) speed = 480.0f / frameRate;
    return speed;
}

// An opaque pixel of the object near the middle of its frame, or false.
bool SolidPoint(const GameObject& p, int* px, int* py) {
    const ObjectRect r = gGraphics->ObjectBounds(&p);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Searches square rings outwards from the centre, two pixels apart. Bounds of 40 by 20 give a
    // reach of 21, so the last ring is at 20. An object whose sampled points all miss gives false,
    // and px and py stay unset.
    const int reach = std::max(r.right - r.left, r.bottom - r.top) / 2 + 1;
    for (int d = 0; d <= reach; d += 2)
        for (int dy = -d; dy <= d; dy += 2)
            for (int dx = -d; dx <= d; dx += 2) {
                // Only the rim of the ring is tested; its inside was covered by smaller values of
                // d.
                if (std::max(std::abs(dx), std::abs(dy)) != d) continue;
                if (gGraphics->ObjectPixelHit(&p, r, cx + dx, cy + dy, 1)) {
                    *px = cx + dx;
                    *py = cy + dy;
                    return true;
                }
            }
    return false;
}

}  // namespace

Autopilot::Autopilot() : Autopilot(Options{}) {}

Autopilot::Autopilot(const Options& options) : options_(options) {
    plat::SetInputFeed(this);
}

Autopilot::~Autopilot() {
    plat::SetInputFeed(nullptr);
}

void Autopilot::Move(int x, int y, uint64_t frame, std::vector<ScriptEvent>* events) {
    ScriptEvent e;
    e.frame = frame;
    e.type = ScriptEventType::Move;
    e.x = x;
    e.y = y;
    events->push_back(e);
    cursorX_ = x;
    cursorY_ = y;
}

void Autopilot::Button(ScriptEventType type, uint64_t frame, std::vector<ScriptEvent>* events) {
    ScriptEvent e;
    e.frame = frame;
    e.type = type;
    events->push_back(e);
    if (type == ScriptEventType::LeftDown) leftDown_ = true;
    if (type == ScriptEventType::LeftUp) leftDown_ = false;
    if (type == ScriptEventType::RightDown) rightDown_ = true;
    if (type == ScriptEventType::RightUp) rightDown_ = false;
}

void Autopilot::Feed(uint64_t frame, std::vector<ScriptEvent>* events) {
    // The backend pumps more than once a frame when the game drains its messages.
    if (frame == lastFrame_) return;
    // lastFrame_ starts at UINT64_MAX, so frame 0 is not taken for a repeat.
    lastFrame_ = frame;
    const LevelState* level = CurrentLevel();
    if (!level) {
        if (inLevel_) {
            inLevel_ = false;
            // A button still held from the level is released before any click outside it, and
            // clicking waits for a later frame.
            if (leftDown_) Button(ScriptEventType::LeftUp, frame, events);
            if (rightDown_) Button(ScriptEventType::RightUp, frame, events);
            return;
        }
        if (!options_.act || !options_.clickOutsideLevels) return;
        // A cycle of four frames: frame 8 presses, 9 releases, 10 and 11 send nothing.
        if (frame % 4 == 0) {
            Move(options_.clickX, options_.clickY, frame, events);
            Button(ScriptEventType::LeftDown, frame, events);
        } else if (frame % 4 == 1 && leftDown_) {
            Button(ScriptEventType::LeftUp, frame, events);
        }
        return;
    }
    if (!inLevel_) {
        inLevel_ = true;
        // Taking the timer here makes the first Observe see 0 ticks, and clearing the records
        // keeps aircraft of the previous level from being counted as lost or escaped in this one.
        lastTimer_ = level->levelTimer;
        for (Tracked& t : tracked_)
            t.live = false;
        if (leftDown_) Button(ScriptEventType::LeftUp, frame, events);
    }
    Observe(*level);
    if (options_.act) Play(*level, frame, events);
}

void Autopilot::Observe(const LevelState& level) {
    // The timer runs down, so 500 followed by 498 is 2 ticks; a timer that rose counts as 0.
    const int ticks = std::max(lastTimer_ - level.levelTimer, 0);
    lastTimer_ = level.levelTimer;
    ++seen_.levelFrames;
    for (int i = 0; i < kObjectPoolSize; ++i) {
        const GameObject& o = ObjectPool[i];
        // A slot may hold another aircraft by the next frame, so being occupied is not enough.
        // With y 100, vy 3 and 2 ticks, y must be within 3 of 106; the allowance grows with the
        // square of the ticks, as vy may change on the way.
        Tracked& t = tracked_[i];
        // The same aircraft: same kind, on its track, never more hit points.
        const bool continues = t.live && IsAircraft(o) && o.anim == t.anim &&
                               o.hitPoints <= t.hitPoints &&
                               std::fabs(o.y - (t.y + static_cast<float>(ticks) * t.vy)) <
                                   1.0f + 0.5f * static_cast<float>(ticks * ticks);
        if (t.live && !continues) {
            // Without a type the search below is skipped, and an attacker then counts as an
            // escape.
            const AircraftType* type = TypeOfAnim(t.anim);
            bool wreck = false;
            for (int k = 0; k < kObjectPoolSize && type; ++k) {
                const GameObject& w = ObjectPool[k];
                // Only a wreck in its first frames and near the last known place counts, so an
                // older one is not credited twice. With vy 3 and 1 tick it must be within 8 in y
                // and 24 in x.
                if (IsWreckOf(w, *type) && w.frame <= 1 &&
                    std::fabs(w.y - t.y) < std::fabs(t.vy) * static_cast<float>(ticks + 1) + 2.0f &&
                    std::fabs(w.x - t.x) < 12.0f * static_cast<float>(ticks + 1))
                    wreck = true;
            }
            if (wreck) {
                ++(t.friendly ? seen_.friendliesDown : seen_.attackersDown);
            } else if (!t.friendly) {
                // A friendly that goes without a wreck is not tallied at all.
                ++seen_.escapes;
                seen_.escapeDamage += t.escapeDamage;
            }
            t.live = false;
        }
        // Runs after the old record is closed, so a new aircraft in a reused slot is tracked from
        // this same frame.
        if (IsAircraft(o)) {
            t.live = true;
            t.anim = o.anim;
            t.friendly = o.update == UpdateFriendly;
            t.x = o.x;
            t.y = o.y;
            t.vy = o.vy;
            t.hitPoints = o.hitPoints;
            t.escapeDamage = o.escapeDamage;
        }
    }
}

void Autopilot::Play(const LevelState& level, uint64_t frame, std::vector<ScriptEvent>* events) {
    const int w = level.worldWidth;
    if (w < 1) return;
    ++framesSinceSwitch_;
    // The right button is released on the next call after its press, so each switch is one short
    // click.
    if (rightDown_) {
        Button(ScriptEventType::RightUp, frame, events);
    } else if (options_.switchEvery > 0 && framesSinceSwitch_ >= options_.switchEvery) {
        framesSinceSwitch_ = 0;
        ++seen_.switches;
        Button(ScriptEventType::RightDown, frame, events);
    }

    // The nearest attacker to the crosshair, and a solid point of it where it will be.
    const int aimWorldX = level.cursorX + level.scrollXInt;
    const int aimWorldY = level.mouseY + level.scrollYInt - kViewTop;
    const GameObject* best = nullptr;
    int bestX = 0, bestY = 0;
    long bestDistance = 0;
    for (const GameObject& o : ObjectPool) {
        if (!o.prev || o.update != UpdateAttacker) continue;
        const GameObject p = Predicted(o);
        int px, py;
        if (!SolidPoint(p, &px, &py)) continue;
        px = Wrap(px, w);
        const long dx = px - aimWorldX, dy = py - aimWorldY;
        const long distance = dx * dx + dy * dy;
        // At equal distance the earlier slot in the pool wins.
        if (!best || distance < bestDistance) {
            best = &o;
            bestX = px;
            bestY = py;
            bestDistance = distance;
        }
    }
    if (!best) {
        if (leftDown_) Button(ScriptEventType::LeftUp, frame, events);
        return;
    }

    // The cursor that brings the crosshair's world x there, as the view's scrolling
    // will place it, and the height whose scrolling lands the aim closest.
    const int x = std::clamp(
        static_cast<int>(std::lround(static_cast<float>(bestX) - level.scrollX)), 0, 799);
    int y = cursorY_, bestGap = INT32_MAX;
    // std::clamp needs this to be at least 0, so the world must be no lower than the view.
    const float lowest = static_cast<float>(level.worldHeight - kViewHeight);
    for (int my = kViewTop; my < kViewTop + kViewHeight; ++my) {
        const float scroll =
            std::clamp(level.scrollY + ScrollSpeed(my, gPacer.frameRate), 0.0f, lowest);
        // scroll is never negative here, so adding 0.5 and truncating rounds to the nearest: 100.6
        // gives 101.
        const int aim = my + static_cast<int>(scroll + 0.5f) - kViewTop;
        // Doubling the error leaves room for a tie-break of 1 against rows that scroll. An error
        // of 3 costs 6 on a still row and 7 on a scrolling one, but a scrolling row with an error
        // of 2 costs 5 and wins. The 60 only serves to ask whether the row scrolls.
        const int gap = std::abs(aim - bestY) * 2 + (ScrollSpeed(my, 60.0f) != 0.0f ? 1 : 0);
        if (gap < bestGap) {
            bestGap = gap;
            y = my;
        }
    }
    if (x != cursorX_ || y != cursorY_) Move(x, y, frame, events);

    // Would the shot hit it, and not a friendly first?
    int world = std::clamp(static_cast<int>(static_cast<float>(x) + level.scrollX), 0, w - 1);
    const float scroll = std::clamp(level.scrollY + ScrollSpeed(y, gPacer.frameRate), 0.0f, lowest);
    const int aimX = world % w;
    const int aimY = y + static_cast<int>(scroll + 0.5f) - kViewTop;
    const GameObject target = Predicted(*best);
    // The chosen cursor may miss the solid point found above, so the hit is tested at the aim it
    // really gives.
    bool fire = gGraphics->ObjectHitTest(&target, 1, aimX, aimY, w, 10000) != 0;
    for (const GameObject& o : ObjectPool) {
        if (!fire) break;
        if (!o.prev || o.update != UpdateFriendly) continue;
        const GameObject p = Predicted(o);
        // Depth is not compared: a friendly under the aim holds the fire even if it is behind the
        // target.
        if (gGraphics->ObjectHitTest(&p, 1, aimX, aimY, w, 10000)) fire = false;
    }
    const bool ready = level.gun.fireCooldown == 0 && level.gun.overheatLock == 0 &&
                       level.gun.heat < kMaxHeat - 20;
    if (options_.fire && fire && ready) {
        if (!leftDown_) {
            Button(ScriptEventType::LeftDown, frame, events);
            // Counts presses: a button kept down over several ready frames adds one.
            ++seen_.shots;
        }
    } else if (leftDown_) {
        Button(ScriptEventType::LeftUp, frame, events);
    }
}
