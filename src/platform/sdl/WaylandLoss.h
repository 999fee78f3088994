// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland compositor going away under the game: SDL's wayland driver only sends a
// quit, which the game would take for the player closing the window (exit 0, no word).
// These tell the two apart and end the run as a lost X server does.
#pragma once

struct SDL_Window;

namespace plat {

// Remembers the window's Wayland connection when SDL's wayland driver made it.
void WatchWaylandConnection(SDL_Window* window);
// Ends the process through DisplayLost when that connection has failed.
void CheckWaylandConnection();

}  // namespace plat
