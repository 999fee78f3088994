// SPDX-License-Identifier: GPL-3.0-or-later
// The full-screen pictures of the menus, one function per kind of screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

// The finished level paintings the screens borrow their views from.
struct LevelArt {
    Canvas* level[3];
};

// Every picture of one language folder, by file name ("start.pcx", ...).
std::vector<std::string> LanguagePictureNames();
std::unique_ptr<Canvas> PaintLanguagePicture(const std::string& name, int language, LevelArt& art);

// The shared pictures: "win.pcx", "lost.pcx", "highscore.pcx".
std::unique_ptr<Canvas> PaintSharedPicture(const std::string& name, LevelArt& art);

// Drawn aircraft for the illustrations: kinds 0 to 4 the raiders, 5 and 6 our own.
void DrawAircraft(cairo_t* cr, int kind, double x, double y, double scale, bool faceLeft);

}  // namespace art
