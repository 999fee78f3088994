// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping the platform layer, and the services the display and the
// global menu loop use on top of the Win32-named calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Frame.h"
#include "platform/Options.h"

namespace plat {

class Backend;

// Creates the chosen backend. Before it, the game's calls into the window, clock and
// cursor functions fail softly. Returns false with a message.
bool StartPlatform(const PortOptions& options, std::string* error);
void StopPlatform();
bool PlatformStarted();
Backend* ActiveBackend();
const PortOptions& ActiveOptions();
// The running platform plays an input script (a replay, headless or in the window):
// what the script changes stays in the run and never reaches the player's settings.
bool ReplayingScript();

// Presents a finished frame: counts it, writes it when --capture lists it, and hands
// it to the backend (which waits for the display's retrace). With what the display
// knows of it, the backend is told where it differs from the frame presented before.
void PresentFrame(const FrameView& frame, const FrameDamage* damage = nullptr);
uint64_t PresentedFrames();
// True once an output of the run (a frame listed by --capture, --record,
// --audio-capture, --trace) could not be written; the ones of the backend are known
// once the platform stopped. Reset by StartPlatform.
bool OutputFailed();
// Says "cannot write PATH" on stderr and marks the run's outputs as failed.
void ReportOutputFailure(const std::string& path);
// Called after every presented frame with its pixels and the count of presented frames,
// for tests that read what was shown and benchmarks that time a screen to its first
// frame; null for none.
using PresentObserver = void (*)(const FrameView& frame, uint64_t presentedFrames);
void SetPresentObserver(PresentObserver observer);
bool TakeSurfaceLoss();

// The 256-byte keyboard state in DirectInput numbering; all zero before start-up.
const uint8_t* KeyboardState();
// The unshifted character (Latin-1) the player's keyboard layout gives the key with
// DirectInput number `code`, 0 for none, -1 when the backend knows no layout.
int32_t KeyboardLayoutChar(uint8_t code);

struct ScriptEvent;

// A test aid for the headless backend: asked at every pump, after the script's events of
// that frame, for events to play at once (an autopilot reading the game's state).
class InputFeed {
  public:
    virtual ~InputFeed() = default;
    virtual void Feed(uint64_t presentedFrames, std::vector<ScriptEvent>* events) = 0;
};
// Null removes it; the caller keeps the feed alive while it is set.
void SetInputFeed(InputFeed* feed);
InputFeed* ActiveInputFeed();

// Gives the heap's free pages back to the system. The allocator keeps what a screen
// freed resident for the next one, which may never need it: a level's surfaces and
// sprite files under a video's decoder.
void ReturnFreedMemory();

// Set by the game while a name is typed: P is a letter then, and the pad spells.
void SetNameEntry(bool active);
bool NameEntryActive();

// The port's pause: no sound is rendered meanwhile (the headless capture skips it).
void PauseSound(bool paused);
// Full screen or a window, as Alt+Enter switches.
void SetFullscreen(bool fullscreen);

// One line of the --trace file: the code a screen was entered with and the one it
// returned. Nothing when no trace was asked for.
void TraceScreen(int32_t enteredWith, int32_t returned);

}  // namespace plat
