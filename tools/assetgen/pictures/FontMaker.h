// SPDX-License-Identifier: GPL-3.0-or-later
// The game's two bitmap fonts, rasterised from our font files with FreeType.
#pragma once

#include <string>

#include "FontWriter.h"

namespace art {

// Glyphs for the printable ASCII and Latin-1 codes the face has, one bit per pixel.
fnt::FontSpec RasteriseFont(const std::string& file, int pixelSize, bool& ok);

}  // namespace art
