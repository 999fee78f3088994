// SPDX-License-Identifier: GPL-3.0-or-later
// The crosshair, the instrument panels, the digit strip and the heat bar.
#pragma once

#include "sprites/Raster.h"

namespace spritegen {

std::vector<RgbaFrame> CursorFrames();
std::vector<RgbaFrame> PanelFrames();
std::vector<RgbaFrame> CounterFrames();
std::vector<RgbaFrame> HeatBarFrames();

// Where the level cuts glyphs out of the digit strip (source rectangles).
inline constexpr int kDigitStripX = 60, kDigitWidth = 30, kGlyphTop = 12, kGlyphHeight = 53;
inline constexpr int kColonX = 9, kColonWidth = 7, kPercentX = 28, kPercentWidth = 23;

}  // namespace spritegen
