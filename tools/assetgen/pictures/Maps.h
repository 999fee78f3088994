// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of the base: the plain map and its damage states for each group of levels.
#pragma once

#include <memory>

#include "Canvas.h"

namespace art {

// group 0: the plain chart with its back button; 1 to 3 the level groups, with the damage of
// a base at `health` percent (0, 25, 50, 75 or 100).
std::unique_ptr<Canvas> PaintMap(int group, int health);

}  // namespace art
