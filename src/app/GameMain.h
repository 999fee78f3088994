// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry function, its window and the order devices open and close in.
#pragma once

#include <cstdint>

#include "core/WindowState.h"
#include "platform/Win32Types.h"

struct ScreenTable;

plat::LRESULT MainWndProc(plat::HWND window, uint32_t message, plat::WPARAM wParam,
                          plat::LPARAM lParam);
int InitWindowAndDevices(int showState);
void ShutdownApp();

enum GameResult : int {
    kGameEnded = 0,          // the player quit or closed the window
    kGameCouldNotStart = 1,  // the window or a device needed to play did not open
    kGameFailed = 2,         // a screen gave up (returned 0 or an unknown id)
};
// Runs the whole game; the reasons for a failure are in "ERROR.TXT".
int GameMain();
// The same over another table of screens (tests wrap the game's own to watch each one).
int GameMain(const ScreenTable& screens);

// The videos played at start-up for a language index, in order.
struct StartupVideos {
    const char* names[3];
    int count;
};
StartupVideos StartupVideosFor(int32_t language);
