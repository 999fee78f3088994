// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/FlightModel.h"

#include <algorithm>

#include "game/Aircraft.h"
#include "game/GameObject.h"

namespace spritegen {

namespace {

constexpr const char* kNames[kAircraftKinds] = {"zag", "zbg", "zcg", "zdg", "zeg", "wg", "tg"};
// More frames than any flight reaches: here the question is how many it needs.
constexpr int32_t kEndlessFrames = 1 << 20;

AircraftKind GameKind(Kind kind) {
    return static_cast<AircraftKind>(static_cast<int>(kind));
}

// A new aircraft of the kind, unmirrored, as the game starts it, with its first frame
// step (the one its creation makes) done.
GameObject Started(Kind kind, int draw) {
    GameObject o{};
    StartAircraft(&o, GameKind(kind), 0, 2400, 0, nullptr, 6, draw);
    StepFrame(&o, kEndlessFrames);
    return o;
}

KindMotion MotionOf(Kind kind) {
    const AircraftType& t = TypeOf(GameKind(kind));
    const GameObject o = Started(kind, 0);
    KindMotion m;
    m.name = kNames[static_cast<int>(kind)];
    m.friendly = t.friendly;
    m.vx = o.vx;
    m.vy = t.vy;
    m.ax = o.ax;
    m.ay = o.ay;
    m.ticksPerFrame = o.frameDelay + 1;
    return m;
}

}  // namespace

const KindMotion& Motion(Kind kind) {
    static const KindMotion motions[kAircraftKinds] = {
        MotionOf(Kind::kZag), MotionOf(Kind::kZbg), MotionOf(Kind::kZcg), MotionOf(Kind::kZdg),
        MotionOf(Kind::kZeg), MotionOf(Kind::kWg),  MotionOf(Kind::kTg),
    };
    return motions[static_cast<int>(kind)];
}

std::vector<FlightState> Flight(Kind kind, int draw) {
    // The game's own flight steps, tick by tick, until the aircraft leaves the sky.
    GameObject o = Started(kind, draw);
    const bool friendly = Motion(kind).friendly;
    std::vector<FlightState> states{FlightState{o.x, o.y, o.vx, o.vy}};
    for (int n = 0; n < 10000; ++n) {
        if (!(friendly ? FlyFriendly(&o) : FlyAttacker(&o))) break;
        states.push_back(FlightState{o.x, o.y, o.vx, o.vy});
    }
    return states;
}

int FrameStartUpdate(Kind kind, int frame) {
    // The game's own frame timing: the update after which `frame` is shown first.
    GameObject o = Started(kind, kDrawnFlightDraw);
    for (int update = 0; update < 100000; ++update) {
        if (o.frame >= frame) return update;
        StepFrame(&o, kEndlessFrames);
    }
    return 100000;
}

int FrameCount(Kind kind) {
    int longest = 0;
    for (int draw : {0, 200})
        longest = std::max(longest, static_cast<int>(Flight(kind, draw).size()) - 1);
    int frames = 1;
    while (FrameStartUpdate(kind, frames) <= longest)
        ++frames;
    return frames;
}

namespace {

FlightState StateAt(const std::vector<FlightState>& states, int update) {
    if (update < 0) {
        FlightState s = states.front();
        s.x -= s.vx * static_cast<float>(-update);
        s.y -= s.vy * static_cast<float>(-update);
        return s;
    }
    if (update < static_cast<int>(states.size())) return states[static_cast<size_t>(update)];
    FlightState s = states.back();
    int extra = update - static_cast<int>(states.size()) + 1;
    s.x += s.vx * static_cast<float>(extra);
    s.y += s.vy * static_cast<float>(extra);
    return s;
}

}  // namespace

FlightState FrameState(Kind kind, int frame) {
    return StateAt(Flight(kind, kDrawnFlightDraw), FrameStartUpdate(kind, frame));
}

FlightState StateBefore(Kind kind, int frame, int ticks) {
    return StateAt(Flight(kind, kDrawnFlightDraw), FrameStartUpdate(kind, frame) - ticks);
}

float LowestY(Kind kind) {
    float lowest = 0;
    for (const FlightState& s : Flight(kind, kDrawnFlightDraw))
        lowest = std::max(lowest, s.y);
    return lowest;
}

}  // namespace spritegen
