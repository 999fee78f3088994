// SPDX-License-Identifier: GPL-3.0-or-later
// The port's pause and options overlay, over the dimmed last frame. Both run inside
// the window procedure, as a modal dialog would: the screen that pumped the key stands
// still until they close, and its pacer starts afresh (no burst of ticks, the level's
// clock untouched). A held key's repeats (WM_KEYDOWN with kKeyWasDown: the keyboard's,
// recorded in a recording, or the pad's, counted in frames) step the rows and the
// numbers. What is changed is saved when it closes, unless a script is replayed.
#pragma once

#include <cstdint>

#include "platform/Win32Types.h"

// The window procedure's first stop: true when the overlay took the message.
bool PortOverlayMessage(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);

// The overlay's texts in each language (Latin-1), for tests.
int OverlayTextCount();
const char* OverlayText(int32_t language, int text);
