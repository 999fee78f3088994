// How each aircraft kind moves in the game, so that its frames show it the way it flies:
// frame k is on screen while the aircraft is at the state FrameState(kind, k) gives.
// The flights are the game's own: its spawn and update functions run on a private
// display list, so the frames cannot drift from the flight.
#pragma once

#include <vector>

#include "game/Aircraft.h"

namespace spritegen {

using Kind = AircraftKind;
inline constexpr Kind kAllKinds[] = {Kind::kZag, Kind::kZbg, Kind::kZcg, Kind::kZdg,
                                     Kind::kZeg, Kind::kWg,  Kind::kTg};

// File stem: zag -> zag.spr, ZAGS.SPR, ...
const char* KindName(Kind kind);

// The attacker's draw (rand() % 201 at its creation) whose flight the frames are drawn
// from: the middle one. Friendlies have no draw.
inline constexpr int kDrawnFlightDraw = 100;
inline constexpr int kLastDraw = 200;

struct FlightState {
    float x = 0, y = 0, vx = 0, vy = 0;
    int frame = 0;  // the frame the game shows in this state, its anim never running out
};

// States after each update, from the one at creation (index 0) to the last update before
// the aircraft leaves, created at x 0 with the direction bit clear (drawn unmirrored).
const std::vector<FlightState>& Flight(Kind kind, int draw);

// The update at which frame `frame` comes up (0 at creation), for frames below
// FrameCount(kind).
int FrameStartUpdate(Kind kind, int frame);

// Frames the anim needs so that no flight, whatever its draw, outlasts its frames.
int FrameCount(Kind kind);

// The state shown by `frame` on the drawn flight; a flight that ended earlier is
// extended with its last velocity.
FlightState FrameState(Kind kind, int frame);

// The state `ticks` updates before the one `frame` starts at (for trails).
FlightState StateBefore(Kind kind, int frame, int ticks);

// The lowest point (greatest y) of the drawn flight.
float LowestY(Kind kind);

}  // namespace spritegen
