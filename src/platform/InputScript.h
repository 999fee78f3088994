// SPDX-License-Identifier: GPL-3.0-or-later
// The input script: one event a line, `FRAME EVENT [ARGS]`, `#` starts a comment, and
// optional first lines `seed N`, `language NAME`, `sensitivity PERCENT`,
// `padspeed PERCENT`, `volume MASTER MUSIC EFFECTS`, `mute yes|no` and
// `fullscreen yes|no` (the settings the options show and step from, so that a replay
// shows, steps and sounds as the recorded game did). Written by --record, played by
// the headless backend and in the window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

enum class ScriptEventType {
    Move,
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    Key,
    KeyRepeat,  // a held key's repeat from the keyboard (key)
    Minimise,
    Restore,
    LoseSurfaces,
    Quit,
    Clock,      // what the frame pacer gave the frame: ticks due and frame rate
    PadUnplug,  // the pad goes away: whatever it held is let go
    PadPlug,    // a pad comes (SDL's virtual pad; nothing else needs it)
    PadButton,  // key: the PadButton, down
    PadStick,   // x, y: the left stick
};

struct ScriptEvent {
    uint64_t frame = 0;
    ScriptEventType type = ScriptEventType::Quit;
    int x = 0;
    int y = 0;
    uint8_t key = 0;
    bool down = false;
    uint32_t ticks = 0;  // Clock
    float rate = 0;      // Clock
};

struct InputScript {
    std::optional<uint32_t> seed;
    std::optional<int32_t> language;
    // The settings that turn the player's motion into the pointer's, as recorded.
    std::optional<int> mouseSensitivity;
    std::optional<int> gamepadSpeed;
    // The options' other settings, as recorded.
    std::optional<std::array<int, 3>> volumes;  // master, music, effects
    std::optional<bool> mute;
    std::optional<bool> fullscreen;
    std::vector<ScriptEvent> events;  // in frame order; equal frames keep file order
};

// A script's bounds: what a long recorded game needs (a frame of one takes some 25
// bytes), far below what reading it costs a machine.
constexpr size_t kMaxScriptLine = 1024;
constexpr uint64_t kMaxScriptBytes = 64u << 20;

// False with "line N: reason" on the first bad line.
bool ParseInputScript(const std::string& text, InputScript* script, std::string* error);
// Reads and parses a script file, a piece at a time; a seed line becomes the game's seed
// (unless --seed), a language line the game's language. False with "FILE: reason",
// "FILE: over 64 MB" or "cannot read the input script FILE".
bool LoadInputScript(const std::string& path, InputScript* script, std::string* error);

// The pacing lines of a recorded game, taken out of its events: the pacer asks for
// them frame by frame instead of the clock.
class ScriptPacing {
  public:
    ScriptPacing() = default;
    explicit ScriptPacing(InputScript* script);
    // The next recorded answer for presented frame `frame`; false when there is none.
    bool Take(uint64_t frame, uint32_t* ticks, float* rate);

  private:
    std::vector<ScriptEvent> lines_;
    size_t next_ = 0;
};
std::string FormatScriptEvent(const ScriptEvent& event);

}  // namespace plat
