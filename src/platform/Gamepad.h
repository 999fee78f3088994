// SPDX-License-Identifier: GPL-3.0-or-later
// The game controller as the game sees it: mouse buttons, keys and pointer motion.
// Both backends play a pad's events through PadInput, the SDL backend from the
// player's pad, the headless one from an input script's `pad` and `stick` lines, so a
// recorded pad game replays exactly.
//   left stick: the pointer, with an acceleration curve for fine aiming
//   d-pad: the arrow keys (the options overlay's rows and values); held, it repeats
//     as a held key does, counted in presented frames
//   right trigger, A: the left button (fire, choose)
//   left trigger, X, Y, shoulders: the right button (switch guns)
//   B, Back: Escape          Start: the options overlay (F10)
//   name entry: up/down run through A-Z and 0-9, A takes the letter (A again ends the
//     name, Enter), B deletes
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/Backend.h"
#include "platform/KeyTracker.h"

namespace plat {

enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right,
    LeftTrigger,
    RightTrigger,
    Count
};

// The names scripts use ("a", "start", "lt", ...); Count for an unknown name.
PadButton PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);

// Stick values past which a trigger counts as pressed, and inside which the stick rests.
inline constexpr int kTriggerPressed = 16384;
inline constexpr int kStickDeadZone = 6000;

class PadInput {
  public:
    // A press or release: messages to `sink`, keys to `keys`, the buttons at `cursor`.
    void Button(PadButton button, bool down, POINT cursor, KeyTracker& keys, MessageSink& sink);
    // A pad unplugged lets go of everything it held.
    void Unplug(POINT cursor, KeyTracker& keys, MessageSink& sink);
    void Stick(int x, int y) {
        stickX_ = x;
        stickY_ = y;
    }
    // Once a presented frame: the pointer's move in whole pixels (the rest is kept) at
    // `speedPercent`, the name entry's next keystroke and a held d-pad's repeat.
    POINT Frame(int speedPercent, KeyTracker& keys, MessageSink& sink);

  private:
    void Keystroke(uint8_t key, KeyTracker& keys, MessageSink* sink);
    void Queue(uint8_t key) { typed_.push_back(key); }

    int stickX_ = 0, stickY_ = 0;
    bool held_[static_cast<int>(PadButton::Count)] = {};
    float restX_ = 0, restY_ = 0;
    int letter_ = -1;            // the name entry's letter not yet taken, into kLetters
    std::deque<uint8_t> typed_;  // name-entry keys, one every second frame
    bool gap_ = false;
    PadButton repeating_ = PadButton::Count;  // the d-pad direction held last
    int heldFrames_ = 0;
};

// A held d-pad direction repeats after this many frames, then every kPadRepeatEvery.
inline constexpr int kPadRepeatDelay = 24, kPadRepeatEvery = 4;

// The pointer's speed in pixels a frame for a stick value (-32768..32767) at 100 %.
float StickSpeed(int value);

}  // namespace plat
