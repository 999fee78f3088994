// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureReaders.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace testread {
namespace {

// Decodes PCX pictures and 1-bit font files from byte vectors into plain structs that tests can
// compare. Both readers check the header length first, then check the sizes it gives, and decode
// only after that. On failure they return early with error set and whatever was filled in so far.
// Numbers are little-endian, and the two helpers here do no bounds check, so callers must have
// proved the range. ReadWholeFile supplies the bytes; a file that cannot be opened gives an empty
// vector, which both readers report as a short header.
uint32_t U16(const std::vector<uint8_t>& f, size_t at) {
    return f[at] | f[at + 1] << 8;
}
uint32_t U32(const std::vector<uint8_t>& f, size_t at) {
    return U16(f, at) | U16(f, at + 2) << 16;
}

}  // namespace

Pcx ReadPcx(const std::vector<uint8_t>& f) {
    Pcx p;
    if (f.size() < 128) {
        p.error = "short header";
        return p;
    }
    p.manufacturer = f[0];
    p.version = f[1];
    p.encoding = f[2];
    p.bitsPerPixel = f[3];
    // The header stores inclusive corners, hence the + 1: columns 0 to 799 make a width of 800.
    p.width = int(U16(f, 8)) - int(U16(f, 4)) + 1;
    p.height = int(U16(f, 10)) - int(U16(f, 6)) + 1;
    p.planes = f[65];
    p.bytesPerLine = int(U16(f, 66));
    // A line at least as long as the width keeps the pixel reads at the end of the row loop inside
    // the line buffer.
    if (p.width < 1 || p.height < 1 || (p.planes != 1 && p.planes != 3) ||
        p.bytesPerLine < p.width) {
        p.error = "bad header";
        return p;
    }
    size_t end = f.size();
    if (p.planes == 1) {
        // The palette is the last 768 bytes, preceded by a marker byte of 12. Moving end in front
        // of the marker stops the line decoder from taking palette bytes as picture data.
        if (f.size() < 128 + 769 || f[f.size() - 769] != 12) {
            p.error = "no palette";
            return p;
        }
        p.palette.assign(f.end() - 768, f.end());
        end = f.size() - 769;
    }
    // One decoded line holds the planes one after another, each bytesPerLine long with its
    // padding.
    const int lineLength = p.bytesPerLine * p.planes;
    std::vector<uint8_t> line(lineLength);
    p.rgb.resize(size_t(p.width) * p.height * 3);
    if (p.planes == 1) p.indices.resize(size_t(p.width) * p.height);
    size_t at = 128;
    for (int y = 0; y < p.height; ++y) {
        int filled = 0;
        if (p.encoding != 1) {  // plain lines
            if (end - at < size_t(lineLength)) {
                p.error = "data ends early";
                return p;
            }
            std::copy(f.begin() + at, f.begin() + at + lineLength, line.begin());
            at += lineLength;
            filled = lineLength;
        }
        while (filled < lineLength) {
            if (at >= end) {
                p.error = "data ends early";
                return p;
            }
            uint8_t c = f[at++];
            int count = 1;
            uint8_t v = c;
            // Both top bits set means a run: the low six bits are the count and the next byte the
            // value, so 0xC5 0x07 gives five sevens. A count of zero consumes two bytes and writes
            // nothing.
            if (c >= 0xC0) {
                if (at >= end) {
                    p.error = "data ends early";
                    return p;
                }
                count = c & 0x3F;
                v = f[at++];
            }
            // With 10 bytes per line and 8 filled, the plane ends at 10, so a run of 3 sets the
            // flag. That is recorded but is no error; bytes past the whole line are dropped by the
            // loop below.
            int planeEnd = (filled / p.bytesPerLine + 1) * p.bytesPerLine;
            if (filled + count > planeEnd) p.runCrossedPlane = true;
            for (int i = 0; i < count && filled < lineLength; ++i)
                line[filled++] = v;
        }
        for (int x = 0; x < p.width; ++x) {
            uint8_t* out = &p.rgb[(size_t(y) * p.width + x) * 3];
            if (p.planes == 1) {
                uint8_t i = line[x];
                p.indices[size_t(y) * p.width + x] = i;
                for (int k = 0; k < 3; ++k)
                    out[k] = p.palette[i * 3 + k];
            } else {
                for (int k = 0; k < 3; ++k)
                    out[k] = line[k * p.bytesPerLine + x];
            }
        }
    }
    if (at != end) p.error = "bytes left after the last line";
    return p;
}

Font ReadFont(const std::vector<uint8_t>& f) {
    Font font;
    if (f.size() < 28) {
        font.error = "short header";
        return font;
    }
    font.size = U32(f, 0);
    font.type = U32(f, 4);
    font.first = U32(f, 8);
    font.height = U32(f, 12);
    font.fixedAdvance = U32(f, 16);
    font.baseline = U32(f, 20);
    font.pitch = U32(f, 24);
    // Keeps the unsigned subtraction below from wrapping and leaves at least one glyph.
    if (font.first > 255) {
        font.error = "first code";
        return font;
    }
    const size_t count = 256 - font.first;
    // Each code has a 4-byte entry, a 2-byte advance and a 2-byte offset, in three separate
    // tables. With first = 32 there are 224 codes and the strip starts at 28 + 1792 = 1820.
    const size_t strip = 28 + 8 * count;
    // The first test must come first: it keeps f.size() - strip from wrapping.
    if (f.size() < strip || font.size != f.size() ||
        f.size() - strip != size_t(font.pitch) * font.height) {
        font.error = "sizes do not match";
        return font;
    }
    font.glyphs.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t entry = U32(f, 28 + 4 * i);
        FontGlyph& g = font.glyphs[i];
        g.width = int(entry & 0xFFFF);
        g.advance = int(U16(f, 28 + 4 * count + 2 * i));
        g.offset = int(U16(f, 28 + 6 * count + 2 * i));
        // A code without a glyph keeps the advance and offset read above, as a space needs.
        if (entry == 0) continue;
        // Entry 0x00250003 is 3 pixels wide and starts at word 2, bit 5.
        uint32_t bit = (entry >> 16) & 15, word = entry >> 20;
        g.pixels.assign(size_t(font.height) * g.width, 0);
        for (uint32_t y = 0; y < font.height; ++y) {
            size_t rowWord = word + y * (font.pitch / 2);
            for (int x = 0; x < g.width; ++x) {
                // A glyph may cross words: from bit 14, pixel 3 falls in the next word at bit 1.
                // Bit 0 is the leftmost pixel and the highest bit of the word.
                size_t w = rowWord + (bit + x) / 16;
                uint32_t b = (bit + x) % 16;
                size_t at = strip + w * 2;
                if (at + 1 >= f.size()) {
                    font.error = "glyph outside the strip";
                    return font;
                }
                uint32_t value = U16(f, at);
                g.pixels[y * g.width + x] = (value >> (15 - b)) & 1;
            }
        }
    }
    return font;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

}  // namespace testread
