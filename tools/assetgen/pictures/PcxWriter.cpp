// SPDX-License-Identifier: GPL-3.0-or-later
#include "PcxWriter.h"

#include <cstring>

namespace pcx {
namespace {

// Builds whole PCX files in memory, from either RGB pixels or palette indices. Both encoders start
// from the same header, then append the picture line by line, padded to the even length the header
// announces. RGB rows are split into three planes written one after another, while indexed
// pictures end with their palette. Run-length coding handles one padded line at a time, so a run
// never crosses into the next line or plane.
void Put16(std::vector<uint8_t>& out, int at, int value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Lines are padded to an even length, as PCX readers elsewhere expect.
int BytesPerLine(int width) {
    // Width 5 gives 6; width 6 stays 6.
    return (width + 1) & ~1;
}

std::vector<uint8_t> Header(int width, int height, int planes, Lines lines) {
    std::vector<uint8_t> out(kHeaderSize, 0);
    out[0] = 10;                                 // manufacturer
    out[1] = 5;                                  // version
    out[2] = lines == Lines::RunLength ? 1 : 0;  // encoding
    out[3] = 8;                                  // bits per pixel per plane
    // The header stores the last column and row, not the size: a width of 800 is written as 799.
    Put16(out, 8, width - 1);
    Put16(out, 10, height - 1);
    Put16(out, 12, 72);
    Put16(out, 14, 72);
    out[65] = static_cast<uint8_t>(planes);
    Put16(out, 66, BytesPerLine(width));
    Put16(out, 68, 1);  // colour palette
    return out;
}

}  // namespace

// The bytes 7, 7, 7, 0xC5 become 0xC3, 7, 0xC1, 0xC5.
void EncodeLine(const uint8_t* line, int length, std::vector<uint8_t>& out) {
    int x = 0;
    while (x < length) {
        uint8_t v = line[x];
        int run = 1;
        // The count has only the six low bits of the code, so 100 equal bytes split into runs of
        // 63 and 37.
        while (x + run < length && run < 63 && line[x + run] == v)
            ++run;
        // A single byte with both top bits set would read as a run code.
        if (run > 1 || v >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(v);
        x += run;
    }
}

std::vector<uint8_t> EncodeRgb(const uint8_t* rgb, int width, int height) {
    std::vector<uint8_t> out = Header(width, height, 3, Lines::RunLength);
    int bpl = BytesPerLine(width);
    // Only the first width bytes are overwritten per plane, so a padding byte stays zero.
    std::vector<uint8_t> plane(bpl, 0);
    out.reserve(out.size() + size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgb + size_t(y) * width * 3;
        for (int c = 0; c < 3; ++c) {
            for (int x = 0; x < width; ++x)
                plane[x] = row[x * 3 + c];
            EncodeLine(plane.data(), bpl, out);
        }
    }
    return out;
}

std::vector<uint8_t> EncodeIndexed(const uint8_t* indices, int width, int height,
                                   const uint8_t* palette, Lines lines) {
    std::vector<uint8_t> out = Header(width, height, 1, lines);
    int bpl = BytesPerLine(width);
    std::vector<uint8_t> line(bpl, 0);
    // 769 is the marker byte plus 256 colours of three bytes.
    if (lines == Lines::Plain) out.reserve(out.size() + size_t(bpl) * height + 769);
    for (int y = 0; y < height; ++y) {
        std::memcpy(line.data(), indices + size_t(y) * width, width);
        if (lines == Lines::Plain) {
            out.insert(out.end(), line.begin(), line.end());
        } else {
            EncodeLine(line.data(), bpl, out);
        }
    }
    // The value 12 marks the start of the palette in the file's last 769 bytes.
    out.push_back(12);
    out.insert(out.end(), palette, palette + 768);
    return out;
}

}  // namespace pcx
