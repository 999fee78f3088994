// SPDX-License-Identifier: GPL-3.0-or-later
// Small independent readers for the PCX and font files, written from the format
// definitions, so that the writers are checked against the format and not against themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testread {

struct Pcx {
    int manufacturer = 0, version = 0, encoding = 0, bitsPerPixel = 0, planes = 0;
    int width = 0, height = 0, bytesPerLine = 0;
    std::vector<uint8_t> rgb;  // width * height * 3, palette applied for one plane
    std::vector<uint8_t> indices;
    std::vector<uint8_t> palette;
    bool runCrossedPlane = false;  // a run code spilled from one plane's line into the next
    std::string error;
};

Pcx ReadPcx(const std::vector<uint8_t>& file);

struct FontGlyph {
    int width = 0, advance = 0, offset = 0;
    std::vector<uint8_t> pixels;  // height * width, 1 = set
};

struct Font {
    uint32_t size = 0, type = 0, first = 0, height = 0, fixedAdvance = 0, baseline = 0, pitch = 0;
    std::vector<FontGlyph> glyphs;  // by code - first
    std::string error;
};

Font ReadFont(const std::vector<uint8_t>& file);

std::vector<uint8_t> ReadWholeFile(const std::string& path);

}  // namespace testread
