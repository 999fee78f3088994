// SPDX-License-Identifier: GPL-3.0-or-later
// PCX files as the game's picture loader reads them: version 5, 8 bits per plane, either
// one plane with a 256-colour palette or three RGB planes; lines run-length encoded or
// stored plain.
#pragma once

#include <cstdint>
#include <vector>

namespace pcx {

inline constexpr int kHeaderSize = 128;

// rgb: width * height pixels of red, green, blue, rows top to bottom.
std::vector<uint8_t> EncodeRgb(const uint8_t* rgb, int width, int height);
// indices: width * height bytes; palette: 256 * red, green, blue. Plain lines suit
// dithered pictures: their runs save a fifth of the bytes, and decoding them costs
// more than reading that fifth.
enum class Lines { RunLength, Plain };
std::vector<uint8_t> EncodeIndexed(const uint8_t* indices, int width, int height,
                                   const uint8_t* palette, Lines lines = Lines::RunLength);

// Run-length codes for one plane's scan line, appended to out.
void EncodeLine(const uint8_t* line, int length, std::vector<uint8_t>& out);

}  // namespace pcx
