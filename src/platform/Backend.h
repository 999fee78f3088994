// SPDX-License-Identifier: GPL-3.0-or-later
// What a backend (sdl/, headless/) provides. Game code never sees this: it calls the
// Win32-named functions of Window.h, Clock.h and the display and sound layers, which
// forward here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Frame.h"
#include "platform/Options.h"
#include "platform/Win32Types.h"

namespace plat {

// The area the cursor may stand in, right and bottom outside: the 800 x 600 game
// screen, cut to the clip rectangle while one is set.
inline RECT CursorArea(bool clipped, const RECT& clip) {
    RECT a{0, 0, 800, 600};
    if (clipped) {
        a.left = std::max(a.left, clip.left);
        a.top = std::max(a.top, clip.top);
        a.right = std::min(a.right, clip.right);
        a.bottom = std::min(a.bottom, clip.bottom);
    }
    return a;
}

// `v` clamped to [low, high); an empty range keeps it at `low`.
template <typename T>
T ClampToRange(T v, int low, int high) {
    return std::clamp(v, static_cast<T>(low), static_cast<T>(std::max(low, high - 1)));
}

// Where a backend delivers the messages its native events turn into.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void Post(uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
};

class Mixer;

class Backend {
  public:
    virtual ~Backend() = default;

    virtual bool OpenWindow(const char* title, int iconResource) = 0;
    // Hides the native window; it stays until the backend is destroyed, so that
    // presenting after the game's window is gone is harmless.
    virtual void HideWindow() = 0;
    // Turns pending native events into messages. `presentedFrames` lets a scripted
    // backend play the events that are due.
    virtual void PumpEvents(MessageSink& sink, uint64_t presentedFrames) = 0;
    // The port closed the window itself (--frames) at that pump.
    virtual void WindowClosedByPort() {}

    // True when the clock is virtual and moves only as frames are presented (and the
    // sound is mixed at each present): waiting on it means presenting, not sleeping.
    virtual bool VirtualClock() const { return false; }
    virtual int64_t CounterFrequency() = 0;
    virtual int64_t Counter() = 0;
    virtual void SleepMicroseconds(uint32_t microseconds) = 0;

    // Cursor in game pixels. While a clip rectangle is set, the pointer drives the
    // cursor by relative motion inside it and never leaves the window.
    virtual POINT CursorPos() = 0;
    virtual void SetCursorPos(int x, int y) = 0;
    virtual void ClipCursor(const RECT* rect) = 0;

    // 256 bytes in DirectInput scan-code numbering, 0x80 for a held key.
    virtual const uint8_t* KeyState() = 0;
    // The keyboard device read the state (see KeyTracker.h).
    virtual void KeyStateRead() {}

    // The unshifted character of a key on the player's layout; -1 without one (the
    // scripted keyboard has the tables' own layout).
    virtual int32_t LayoutChar(uint8_t dik) {
        (void)dik;
        return -1;
    }

    // Keyboard focus, which the keyboard device needs to stay acquired; the count of
    // losses lets it notice a loss that was regained between two polls.
    virtual bool KeyboardFocused() { return true; }
    virtual uint32_t KeyboardFocusLosses() { return 0; }

    // Sound output: from OpenAudio to CloseAudio the backend renders `mixer` (an audio
    // device's thread, or the virtual clock). False when there is no sound device.
    virtual bool OpenAudio(Mixer* mixer) {
        (void)mixer;
        return false;
    }
    virtual void CloseAudio() {}
    // While paused the device renders nothing and the voices stand still.
    virtual void PauseAudio(bool paused) { (void)paused; }
    virtual void SetFullscreen(bool fullscreen) { (void)fullscreen; }

    // The frame pacer's answer for presented frame `frame`: written by a recording
    // backend, given back by a replaying one (false: pace by the clock).
    virtual void RecordPacing(uint64_t frame, uint32_t ticks, float rate) {
        (void)frame, (void)ticks, (void)rate;
    }
    virtual bool ReplayPacing(uint64_t frame, uint32_t* ticks, float* rate) {
        (void)frame, (void)ticks, (void)rate;
        return false;
    }

    virtual void Present(const FrameView& frame) = 0;
    // True once after the presentation device lost what it held (a renderer reset,
    // or an injected loss); the display then reports its surfaces lost.
    virtual bool TakeSurfaceLoss() = 0;
};

// Called by a backend whose input script carries a seed line; --seed still wins.
void SetScriptSeed(uint32_t seed);

std::unique_ptr<Backend> CreateSdlBackend(const PortOptions& options, std::string* error);
std::unique_ptr<Backend> CreateHeadlessBackend(const PortOptions& options, std::string* error);

}  // namespace plat
