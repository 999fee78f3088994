// SPDX-License-Identifier: GPL-3.0-or-later
// The harbour's ambient loops, streamed under the level.
#pragma once

#include "Sound.h"

namespace snd {

Sound HarbourLoop();   // sfx\Beach1.wav: the anchorage, water against hulls, gulls, bells
Sound DocksideLoop();  // sfx\Beach2.wav: the airfield and docks, wind, distant work

}  // namespace snd
