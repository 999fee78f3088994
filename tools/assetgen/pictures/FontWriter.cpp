// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontWriter.h"

#include <cstddef>

namespace fnt {
namespace {

// Packs a font into the bytes of a bitmap font file, all numbers little-endian. The encoder first
// checks every glyph and gives it a bit position in a shared strip, since the strip's width
// decides the file size. It then allocates the buffer once and fills in header, tables and pixels.
// The Put helpers overwrite bytes in place, so the buffer must already reach past the offset they
// are given.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

std::vector<uint8_t> EncodeFont1Bit(const FontSpec& spec) {
    const int count = 256 - spec.first;
    if (spec.first < 0 || spec.first > 255 || spec.height < 1 ||
        static_cast<int>(spec.glyphs.size()) != count)
        return {};

    // Glyphs sit side by side in the strip; each starts at the next free bit.
    std::vector<uint32_t> start(count, 0);
    uint32_t bits = 0;
    for (int i = 0; i < count; ++i) {
        const Glyph& g = spec.glyphs[i];
        if (g.width < 0 || g.width > 0xFFFF || g.advance < 0 || g.advance > 0xFFFF ||
            g.offset < 0 || g.offset > 0xFFFF)
            return {};
        if (g.width == 0) continue;
        // The pixel loop below indexes by height and width without checks and relies on this
        // match.
        if (g.pixels.size() != size_t(g.width) * spec.height) return {};
        // Widths 5, 0 and 7 give starts 0, unused and 5, with 12 bits in total.
        start[i] = bits;
        bits += g.width;
    }
    // 12 bits need one word, plus the spare: 2 words, a pitch of 4 bytes.
    const uint32_t words = (bits + 15) / 16 + 1;  // one spare word: the drawer reads whole words
    if (words > 4096) return {};                  // the word index has 12 bits
    const uint32_t pitch = words * 2;

    const size_t tables = kHeaderSize + size_t(8) * count;
    // Zero filling lets the pixel loop only OR in set bits, as neighbouring glyphs can share a
    // word.
    std::vector<uint8_t> out(tables + size_t(pitch) * spec.height, 0);
    Put32(out, 0, static_cast<uint32_t>(out.size()));
    Put32(out, 4, kFont1Bit);
    Put32(out, 8, spec.first);
    Put32(out, 12, spec.height);
    Put32(out, 16, spec.fixedAdvance);
    Put32(out, 20, spec.baseline);
    Put32(out, 24, pitch);
    for (int i = 0; i < count; ++i) {
        const Glyph& g = spec.glyphs[i];
        uint32_t entry = 0;
        // Width 5 at bit 37 is word 2, bit 5: 5 | 5 << 16 | 2 << 20 = 0x250005. An entry of zero
        // means no glyph.
        if (g.width > 0) entry = uint32_t(g.width) | (start[i] % 16) << 16 | (start[i] / 16) << 20;
        Put32(out, kHeaderSize + 4 * i, entry);
        Put16(out, kHeaderSize + 4 * count + 2 * i, g.advance);
        Put16(out, kHeaderSize + 6 * count + 2 * i, g.offset);
        for (int y = 0; y < spec.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                if (!g.pixels[size_t(y) * g.width + x]) continue;
                uint32_t p = start[i] + x;
                // Words are little-endian; bit number 0 is the word's most significant bit.
                size_t word = tables + size_t(y) * pitch + (p / 16) * 2;
                // Bit 18 is word 1, bit 2: mask 0x2000, so 0x20 goes into the word's second byte.
                uint16_t mask = static_cast<uint16_t>(0x8000u >> (p % 16));
                out[word] |= static_cast<uint8_t>(mask & 0xFF);
                out[word + 1] |= static_cast<uint8_t>(mask >> 8);
            }
        }
    }
    return out;
}

}  // namespace fnt
