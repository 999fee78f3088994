// SPDX-License-Identifier: GPL-3.0-or-later
// The menu screens' shared frame style: riveted steel boards, brass button plates,
// parchment panels and framed photographs.
#pragma once

#include <string>

#include "Canvas.h"
#include "screens/HotAreas.h"

namespace art {

// A hot area as the screens test it: x0 <= x < x1, y0 <= y < y1.
using Area = HotArea;

void SteelBackground(Canvas& c, uint32_t seed);
void SteelPanel(Canvas& c, double x, double y, double w, double h, uint32_t seed);
void Paper(Canvas& c, double x, double y, double w, double h, uint32_t seed);
// A brass plate filling exactly the area, the label engraved inside it; a disabled plate is
// dull steel with no label.
void BrassButton(Canvas& c, Area a, const std::string& label, bool enabled = true);
// The same plate with a left-pointing arrow instead of words, for the shared pictures.
void BrassArrowButton(Canvas& c, Area a);
// A plate that runs in from the left edge, for the archive's entries.
void BrassTab(Canvas& c, Area a, const std::string& label, double maxSize = 19);
// One lettering size for a set of tabs: the largest at which every label fits its plate.
double TabFontSize(Canvas& c, const std::string* labels, const Area* areas, int n);
// Big brass lettering with a drop shadow.
void BrassTitle(Canvas& c, const std::string& text, double x, double baseline, double size,
                int align, Face face = Face::Title);
// A sepia print of part of a painting, in a white border, slightly turned.
void Photo(Canvas& c, Canvas& src, int sx, int sy, int sw, int sh, double x, double y, double w,
           double angle, const std::string& caption);
void Vignette(Canvas& c, float strength);
void Darken(Canvas& c, double x, double y, double w, double h, double alpha);

}  // namespace art
