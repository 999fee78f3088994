// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard and mouse, polled once per frame. The keyboard's whole state comes from the
// keyboard device; the mouse position from the cursor, its buttons from the two bytes
// the window procedure writes.
#pragma once

#include <cstdint>

#include "platform/DirectInput.h"
#include "platform/Win32Types.h"
#include "res/EngineObject.h"

inline constexpr uint32_t MOUSE_LEFT_HELD = 0x01;
inline constexpr uint32_t MOUSE_RIGHT_HELD = 0x02;
inline constexpr uint32_t MOUSE_CLICK = 0x40;

// Characters of the keys with scan codes 0 to 57 on a German keyboard (Latin-1), 0 for
// none; two more zero bytes for 58 and 59, never consulted.
extern const uint8_t KeyCharTable[60];
extern const uint8_t ShiftKeyCharTable[60];

// The character of key `code` (below 58) with or without Shift, taken from the
// player's keyboard layout where it differs from the tables: `layoutChar` is the
// layout's unshifted character for that key (Latin-1), or -1 when unknown. A letter
// gives its capital with Shift; another character has no shifted form known here.
uint8_t KeyCharWithLayout(int code, bool shift, int32_t layoutChar);

const char* InputErrorText(plat::HRESULT code);

class InputSystem : public EngineObject {
  public:
    int InitInput(void* instance, plat::HWND window, int width, int height);
    void ReleaseInput();
    void PollKeyboard();
    void PollMouse();
    // The character of the lowest held key that has one, or -1; letters follow the
    // player's keyboard layout.
    int32_t GetKeyChar() const;
    // Keys held now, or at the last poll, read as up until a poll sees them released:
    // a press meant for one screen or page does not act again on the next.
    void HoldOverKeys();

    plat::IDirectInputDevice7A* keyboardDevice = nullptr;
    bool initialised = false;
    uint8_t keyState[256] = {};
    uint8_t leftButton = 0;  // 0x80 while held, written by the window procedure
    uint8_t rightButton = 0;
    int32_t mouseX = 0, mouseY = 0;
    int32_t pressX = 0, pressY = 0;
    uint32_t mouseFlags = 0;

  private:
    void MaskHeldOverKeys();
    uint8_t heldOver_[256] = {};
};
