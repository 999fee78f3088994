// SPDX-License-Identifier: GPL-3.0-or-later
// The player's folders on a freedesktop system: where the game keeps its scores and
// where screenshots go, and making folders on the way there. The user folder is beside
// a writable data folder that is not an installation's, else $XDG_STATE_HOME/taldrin:
// not $XDG_DATA_HOME/taldrin, which with the prefix ~/.local is the installed data
// folder itself (uninstalling it took the scores along). Screenshots go to the
// pictures folder of user-dirs.dirs, Taldrin inside it.
#pragma once

#include <string>

namespace plat {

// Makes `path` and every missing folder above it; true when it exists afterwards.
bool MakeFolders(const std::string& path);

// $XDG_DATA_HOME, else ~/.local/share; empty without either.
std::string XdgDataHome();
// $XDG_STATE_HOME, else ~/.local/state; empty without either.
std::string XdgStateHome();

enum class MoveResult { NothingToMove, Moved, Failed };
// Moves the regular file `from` to `to` unless `to` exists already: a new link, or
// across file systems a copy flushed to the disk before the original goes. On Failed
// the original is where it was.
MoveResult MoveFileOnce(const std::string& from, const std::string& to);

// $XDG_CONFIG_HOME, else ~/.config; empty without either.
std::string XdgConfigHome();

// The pictures folder the player's user-dirs.dirs names (XDG_PICTURES_DIR, "$HOME/..."
// or absolute), else ~/Pictures. `userDirs` is that file's text, empty when missing.
std::string PicturesFolderFrom(const std::string& userDirs, const std::string& home);
// The same for this process: $XDG_CONFIG_HOME/user-dirs.dirs or ~/.config/user-dirs.dirs.
std::string PicturesFolder();

// A file in `folder` named after the local time, that does not exist yet:
// taldrin-20260314-153012.png, then -2, -3 ... for several in one second.
std::string NewScreenshotPath(const std::string& folder);

}  // namespace plat
