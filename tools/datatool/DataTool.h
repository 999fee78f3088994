// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of taldrin-data's commands.
#pragma once

#include <string>
#include <vector>

using Args = std::vector<std::string>;

// Prints what the game's loaders logged to standard error and empties the log.
void FlushLoaderMessages();
// A host path the game's file layer writes to as given, whatever the working folder.
std::string OutputPath(const std::string& path);

// Each command returns the process's exit status.
int InfoContainer(const std::string& file);
int InfoWave(const std::string& file);
int PackCommand(const Args& args);
int UnpackCommand(const Args& args);
// Pictures, sprite files and fonts; InfoGraphics gives -1 for a file of another kind.
int InfoGraphics(const std::string& file);
int PngCommand(const Args& args);
// Videos (AVI and whatever else the player decodes).
int InfoVideo(const std::string& file);
int FramesCommand(const Args& args);
