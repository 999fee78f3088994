// SPDX-License-Identifier: GPL-3.0-or-later
// Every sprite file the game loads, with the painter that makes its frames.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sprites/Raster.h"

namespace spritegen {

struct SpriteJob {
    std::string file;  // as the game names it, under spr\ (case as the game spells it)
    std::function<std::vector<RgbaFrame>()> paint;
    bool drawnMirrored;  // the level can paint it mirrored (sheet shows both ways)
};

std::vector<SpriteJob> AllSprites();

// The finished file image of one job.
std::vector<uint8_t> BuildSprite(const SpriteJob& job, IndexedSprite* indexed = nullptr);

}  // namespace spritegen
