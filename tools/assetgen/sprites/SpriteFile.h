// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the game's sprite files: a frame list with a palette, every frame stored with
// an offset-based row table so that frames can follow each other in the file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace spritegen {

// One frame of palette indices; index 0 is transparent.
struct IndexedFrame {
    int width = 0;
    int height = 0;
    int ox = 0;  // paint point to the frame's left edge
    int oy = 0;  // paint point to the frame's top edge
    int fx = 0;
    int fy = 0;
    std::vector<uint8_t> pixels;  // width * height, row by row
};

struct IndexedSprite {
    std::array<uint8_t, 768> palette{};
    std::vector<IndexedFrame> frames;
};

inline constexpr uint16_t kFrameListKind = 4;
inline constexpr uint16_t kPaletteBit = 0x10;

// The row type a frame is stored with: the most compact of 2, 3 and 4 whose fields
// hold its spans and offsets. `pixelOffset` is where the frame's pixel bytes begin,
// `entryOffset` where its row table begins, both from the start of the file.
int ChooseRowType(const IndexedFrame& frame, int64_t entryOffset, int64_t pixelOffset);

// The whole file image. Empty when a frame's sizes or offsets cannot be stored at all.
std::vector<uint8_t> EncodeSprite(const IndexedSprite& sprite);

}  // namespace spritegen
