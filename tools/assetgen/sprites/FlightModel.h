// SPDX-License-Identifier: GPL-3.0-or-later
// How each aircraft kind moves in the game, so that its frames show it the way it flies:
// frame k is on screen while the aircraft is at the state FrameState(kind, k) gives. The
// motion and the frame timing are the game's own (StartAircraft, FlyAttacker,
// FlyFriendly and StepFrame in src/game), so the frames cannot drift from the flight.
#pragma once

#include <vector>

namespace spritegen {

enum class Kind { kZag, kZbg, kZcg, kZdg, kZeg, kWg, kTg };
inline constexpr Kind kAllKinds[] = {Kind::kZag, Kind::kZbg, Kind::kZcg, Kind::kZdg,
                                     Kind::kZeg, Kind::kWg,  Kind::kTg};

struct KindMotion {
    const char* name;  // file stem: zag -> zag.spr, ZAGS.SPR, ...
    bool friendly;
    float vx, vy;  // start velocity when not mirrored (direction bit 0)
    float ax, ay;  // attackers only
    int ticksPerFrame;
};

const KindMotion& Motion(Kind kind);

// The attacker's speed draw (rand() % 201) whose flight the frames are drawn from.
inline constexpr int kDrawnFlightDraw = 100;

struct FlightState {
    float x = 0, y = -10.0f, vx = 0, vy = 0;
};

// States after each update, from the one at creation (index 0) to the last update before
// the aircraft leaves, unmirrored; `draw` is the game's rand() % 201 for attackers.
std::vector<FlightState> Flight(Kind kind, int draw);

// The update at which frame `frame` comes up (0 at creation).
int FrameStartUpdate(Kind kind, int frame);

// Frames the anim needs so that no flight outlasts its frames.
int FrameCount(Kind kind);

// The state shown by `frame` on the middle flight (draw 100); a flight that ended
// earlier is extended with its last velocity.
FlightState FrameState(Kind kind, int frame);

// The state `ticks` updates before the one `frame` starts at (for trails).
FlightState StateBefore(Kind kind, int frame, int ticks);

// The lowest point (greatest y) of the middle flight.
float LowestY(Kind kind);

}  // namespace spritegen
