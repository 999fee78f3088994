// SPDX-License-Identifier: GPL-3.0-or-later
// How the port ends from outside the game: the signals that close the window as the
// player's close does, and the display lost under a running game.
#pragma once

namespace plat {

// SIGTERM, SIGINT and SIGHUP ask for the window to close; a signal the process was
// started with ignored (nohup) stays ignored. A second signal while the first is
// still untaken ends the process at once: a game that no longer pumps is hung.
void CatchCloseSignals();
// True once after a signal was caught; the backends' pumps turn it into the window's
// close.
bool TakeCloseSignal();

// Called when the display's connection is gone, with a message for the player; it
// may report it, the process then ends with status 1 without running destructors,
// which would call into the lost display and never return.
using DisplayLostHandler = void (*)(const char* message);
void SetDisplayLostHandler(DisplayLostHandler handler);
[[noreturn]] void DisplayLost(const char* message);

}  // namespace plat
