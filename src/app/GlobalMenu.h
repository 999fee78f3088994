// SPDX-License-Identifier: GPL-3.0-or-later
// The loop that runs one screen after another by the codes they return.
#pragma once

#include <cstdint>

#include "core/MenuCodes.h"

using ScreenFunction = int32_t (*)(int32_t argument);

// The screen of each id 0 to 15; null where the id ends the program or is invalid.
struct ScreenTable {
    ScreenFunction screens[16] = {};
};

// The game's own screens.
const ScreenTable& GameScreens();

// Runs screens from `startCode` until one returns an id that ends the program, and
// returns that code. An id without a screen logs "Unknown Global Menu" and ends it too.
int32_t RunGlobalMenu(int32_t startCode, const ScreenTable& table);
