// SPDX-License-Identifier: GPL-3.0-or-later
// Colour reduction of a finished screen to one 256-colour palette, dithered.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

struct IndexedPicture {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;  // 256 * red, green, blue
};

// The most used colours get the indices below 0xC0, which run-length encode in one byte.
bool Quantise(const std::vector<uint8_t>& rgb, int width, int height, IndexedPicture& out);

}  // namespace art
