// SPDX-License-Identifier: GPL-3.0-or-later
// The one window and whether it is shown: the application sets them, every screen's
// frame reads windowActive to pause while the game is minimised.
#pragma once

#include <cstdint>

#include "platform/Win32Types.h"

// Null before the window is created and after it is destroyed.
extern plat::HWND mainWindow;
// 1 while the window is not minimised; every screen pauses while it is 0.
extern int32_t windowActive;
