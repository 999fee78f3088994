// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap font files (.fnt) of the FONT_1BIT kind: a header, per-character glyph,
// advance and offset tables from the first code to 255, then the glyph strip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fnt {

inline constexpr int kHeaderSize = 28;
inline constexpr uint32_t kFont1Bit = 0;

struct Glyph {
    int width = 0;                // 0: the font has no glyph for this code
    int advance = 0;              // pen movement in pixels
    int offset = 0;               // from the pen to the glyph's left edge
    std::vector<uint8_t> pixels;  // height rows of width bytes, nonzero = set
};

struct FontSpec {
    int first = 32;
    int height = 0;
    int fixedAdvance = 0;
    int baseline = 0;           // rows drawn above the y position
    std::vector<Glyph> glyphs;  // one per code from first to 255
};

// The whole file, or an empty vector when the glyphs do not fit the format.
std::vector<uint8_t> EncodeFont1Bit(const FontSpec& spec);

}  // namespace fnt
