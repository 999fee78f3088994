// SPDX-License-Identifier: GPL-3.0-or-later
// The aircraft anims: each kind's flight frames, its damage and heavy-damage trails
// (frame for frame with the flight) and its destruction.
#pragma once

#include "sprites/FlightModel.h"
#include "sprites/Raster.h"

namespace spritegen {

std::vector<RgbaFrame> AircraftFrames(Kind kind);
// The trail drawn behind the aircraft's frame of the same number.
std::vector<RgbaFrame> TrailFrames(Kind kind, bool heavy);
std::vector<RgbaFrame> WreckFrames(Kind kind);

// Scale of the aircraft in `frame`, 1 at the lowest point of its dive.
double FrameScale(Kind kind, int frame);
// Nose direction in `frame` as an angle on screen (radians, y down), unmirrored.
double FrameHeading(Kind kind, int frame);

}  // namespace spritegen
