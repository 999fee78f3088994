// SPDX-License-Identifier: GPL-3.0-or-later
// Full-screen video playback: the game's display is closed while a video runs in a
// window and on a display object of its own, and reopened in the same mode after.
#pragma once

#include <cstdint>

#include "platform/Win32Types.h"

class GraphicsSystem;

// Plays `fileName` to its end, or until a key or a mouse button is pressed. Returns 1
// when the file is missing or the display was not open, else InitDisplay's result.
// Closing the window during a video ends it and closes the game's window as well.
int PlayVideo(GraphicsSystem& graphics, const char* fileName);

plat::LRESULT VideoWindowProc(plat::HWND window, uint32_t message, plat::WPARAM wParam,
                              plat::LPARAM lParam);
