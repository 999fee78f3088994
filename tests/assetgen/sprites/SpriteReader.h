// SPDX-License-Identifier: GPL-3.0-or-later
// An independent reader of frame-list sprite files, for checking what the generator
// writes: it follows the file layout itself rather than the writer's code.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ReadFrame {
    int rowType = -1;
    int width = 0, height = 0, ox = 0, oy = 0, fx = 0, fy = 0;
    std::vector<uint8_t> pixels;  // width * height, 0 where transparent
    std::vector<bool> testFlags;  // per row
    std::vector<int> spanX, spanCount;
};

struct ReadSprite {
    uint16_t format = 0;
    std::vector<ReadFrame> frames;
    std::array<uint8_t, 768> palette{};
};

// Empty string on success, else what is wrong with the file.
std::string ReadSpriteFile(const std::vector<uint8_t>& file, ReadSprite* out);
