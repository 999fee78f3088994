// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScriptedInput.h"

#include "platform/Settings.h"

namespace plat {

// Plays input script events by posting the window messages that real input would cause to the sink
// and by updating the shared ScriptedInput state. Mouse buttons are posted at the caller's cursor,
// pad buttons and unplugging go to the pad together with the key tracker, and Move, Clock and
// PadPlug do nothing here. PadFrame is called apart from the events and lets the pad move the
// pointer once for each new presented-frame count. It relies on the minimised flag that the
// Minimise and Restore events set.
void PlayScriptEvent(const ScriptEvent& e, POINT cursor, ScriptedInput& input, MessageSink& sink) {
    const LPARAM at = MakeLParam(cursor.x, cursor.y);
    switch (e.type) {
        case ScriptEventType::LeftDown:
            sink.Post(WM_LBUTTONDOWN, 1, at);
            break;
        case ScriptEventType::LeftUp:
            sink.Post(WM_LBUTTONUP, 0, at);
            break;
        case ScriptEventType::RightDown:
            sink.Post(WM_RBUTTONDOWN, 2, at);
            break;
        case ScriptEventType::RightUp:
            sink.Post(WM_RBUTTONUP, 0, at);
            break;
        case ScriptEventType::Key:
            if (e.down) {
                input.keys.Press(e.key);
                // The key code sits from bit 16 up, where WM_KEYDOWN carries the scan code: key 30
                // becomes 0x1E0000.
                sink.Post(WM_KEYDOWN, 0, static_cast<LPARAM>(e.key) << 16);
            } else {
                // A release posts no message here; the tracker is told instead, along with whether
                // the window is up.
                input.keys.Release(e.key, !input.minimised);
            }
            break;
        case ScriptEventType::KeyRepeat:
            // A repeat leaves the tracker alone, because the key is already held; kKeyWasDown sets
            // it apart from a first press.
            sink.Post(WM_KEYDOWN, 0, (static_cast<LPARAM>(e.key) << 16) | kKeyWasDown);
            break;
        case ScriptEventType::Minimise:
            input.minimised = true;
            ++input.focusLosses;
            // The high word 1 is WM_ACTIVATE's minimised flag; Restore below sends 0 there.
            sink.Post(WM_ACTIVATE, MakeWParam(WA_INACTIVE, 1), 0);
            break;
        case ScriptEventType::Restore:
            input.minimised = false;
            sink.Post(WM_ACTIVATE, MakeWParam(WA_ACTIVE, 0), 0);
            break;
        case ScriptEventType::LoseSurfaces:
            input.surfacesLost = true;
            break;
        case ScriptEventType::Quit:
            input.closed = true;
            sink.Post(WM_CLOSE, 0, 0);
            break;
        case ScriptEventType::PadButton:
            input.pad.Button(static_cast<PadButton>(e.key), e.down, cursor, input.keys, sink);
            break;
        case ScriptEventType::PadStick:
            input.pad.Stick(e.x, e.y);
            break;
        case ScriptEventType::PadUnplug:
            input.pad.Unplug(cursor, input.keys, sink);
            break;
        case ScriptEventType::PadPlug:
            break;
        case ScriptEventType::Move:
        case ScriptEventType::Clock:
            break;
    }
}

POINT PadFrame(ScriptedInput& input, uint64_t presentedFrames, MessageSink& sink) {
    // padFrame starts at 0, so there is no move before the first presented frame. Returning early
    // while minimised leaves padFrame as it was.
    if (input.minimised || presentedFrames == input.padFrame) return POINT{0, 0};
    input.padFrame = presentedFrames;
    return input.pad.Frame(RunSettings().gamepadSpeed, input.keys, sink);
}

}  // namespace plat
