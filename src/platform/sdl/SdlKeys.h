// SPDX-License-Identifier: GPL-3.0-or-later
// SDL scancodes (USB usage by key position) to DirectInput scan codes, so that a key
// reads the same on every keyboard layout.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace plat {

uint8_t DikFromSdlScancode(SDL_Scancode scancode);
// The key at DirectInput number `dik`, SDL_SCANCODE_UNKNOWN for none.
SDL_Scancode SdlScancodeFromDik(uint8_t dik);
// The window-system key code WM_KEYDOWN carries in wParam: letters and digits as
// their capital ASCII, the common control keys by their codes, 0 for the rest.
uint32_t VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace plat
