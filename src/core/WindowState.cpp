// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WindowState.h"

// Defines the shared window state: no window yet, not active.
plat::HWND mainWindow = nullptr;
int32_t windowActive = 0;
