// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen or a level left behind in the engine's services once it returned: pool
// blocks, video memory, wave slots, the stream and anim slots.
#pragma once

#include <string>
#include <vector>

// One line per kind of leftover; empty when the screen released everything.
std::vector<std::string> Leftovers();
