// SPDX-License-Identifier: GPL-3.0-or-later
// What a played input script drives in a backend, and the one way its events are
// played, on the headless backend and in the SDL window alike.
#pragma once

#include <cstdint>

#include "platform/Backend.h"
#include "platform/Gamepad.h"
#include "platform/InputScript.h"
#include "platform/KeyTracker.h"

namespace plat {

struct ScriptedInput {
    KeyTracker keys;
    PadInput pad;
    uint64_t padFrame = 0;  // the last presented frame the pad moved the pointer in
    uint32_t focusLosses = 0;
    bool minimised = false;     // by the script: no frame is presented meanwhile
    bool surfacesLost = false;  // until the display takes it
    bool closed = false;        // WM_CLOSE posted
};

// Posts the event's message and changes `input`; the buttons are pressed at `cursor`.
// Moves are left to the backend, whose cursor it is.
void PlayScriptEvent(const ScriptEvent& event, POINT cursor, ScriptedInput& input,
                     MessageSink& sink);
// The pad's pointer move once a presented frame (none while minimised), at the
// settings' gamepad speed; a held d-pad's repeats go to `sink`.
POINT PadFrame(ScriptedInput& input, uint64_t presentedFrames, MessageSink& sink);

}  // namespace plat
