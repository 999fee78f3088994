// SPDX-License-Identifier: GPL-3.0-or-later
#include "assetgen/sprites/SpriteReader.h"

namespace {

// Parses a sprite file held in memory into a ReadSprite, checking each bound before the bytes
// behind it are read. The layout it walks is a 16-byte header, then for each frame a 16-byte
// header with a table of row entries, and a 768-byte palette at the very end. Row entries come in
// five encodings, all reduced to the same four values: where the bytes lie, where the span starts,
// how long it is and a test flag. The first broken rule ends the read with a message.
uint32_t U16(const std::vector<uint8_t>& f, size_t at) {
    return f[at] | f[at + 1] << 8;
}
uint32_t U32(const std::vector<uint8_t>& f, size_t at) {
    return U16(f, at) | U16(f, at + 2) << 16;
}
// Goes through int16_t so the sign survives: 0xFFFE reads as -2, not 65534.
int S16(const std::vector<uint8_t>& f, size_t at) {
    return static_cast<int16_t>(U16(f, at));
}

}  // namespace

std::string ReadSpriteFile(const std::vector<uint8_t>& file, ReadSprite* out) {
    // Also keeps the subtraction for pixelEnd below from wrapping round.
    if (file.size() < 16 + 768) return "shorter than a header and a palette";
    if (file[0] != 'Q' || file[1] != 'X') return "no QX magic";
    out->format = static_cast<uint16_t>(U16(file, 2));
    if ((out->format & 0xF) != 4) return "not a frame list";
    if (!(out->format & 0x10)) return "no palette bit";
    const size_t pixelEnd = file.size() - 768;
    for (size_t i = 0; i < 768; ++i)
        out->palette[i] = file[pixelEnd + i];
    size_t header = 16;
    const uint32_t count = U16(file, 4);
    for (uint32_t n = 0; n < count; ++n) {
        if (header + 16 > pixelEnd) return "frame header past the end";
        ReadFrame fr;
        if (U16(file, header) == 0) return "frame marked as a plain image";
        uint32_t type = U16(file, header + 2);
        if (type > 4) return "row type above 4";
        fr.rowType = static_cast<int>(type);
        fr.width = static_cast<int>(U16(file, header + 4));
        fr.height = static_cast<int>(U16(file, header + 6));
        fr.ox = S16(file, header + 8);
        fr.oy = S16(file, header + 10);
        fr.fx = S16(file, header + 12);
        fr.fy = S16(file, header + 14);
        static constexpr int kEntry[] = {4, 8, 4, 6, 8};
        size_t table = header + 16;
        // Must come before the row loop, which reads its entries without further checks.
        if (table + static_cast<size_t>(fr.height) * kEntry[type] > pixelEnd)
            return "row table past the end";
        fr.pixels.assign(static_cast<size_t>(fr.width) * fr.height, 0);
        for (int y = 0; y < fr.height; ++y) {
            size_t e = table + static_cast<size_t>(y) * kEntry[type];
            size_t bytes;
            uint32_t x, c;
            bool test;
            switch (type) {
                case 0:
                    bytes = e + (U16(file, e) & 0x7FFF);
                    test = U16(file, e) >> 15;
                    x = file[e + 2];
                    c = file[e + 3];
                    break;
                case 1:
                    bytes = e + (U32(file, e) & 0x7FFFFFFF);
                    test = U32(file, e) >> 31;
                    x = U16(file, e + 4);
                    c = U16(file, e + 6);
                    break;
                case 2: {
                    // One word holds everything: 17 bits of offset, 8 of count, 6 of start, 1 of
                    // flag. 0x86140064 gives offset 100, count 10, start 3, flag set.
                    uint32_t w = U32(file, e);
                    bytes = e + (w & 0x1FFFF);
                    c = (w >> 17) & 0xFF;
                    x = (w >> 25) & 0x3F;
                    test = w >> 31;
                    break;
                }
                case 3: {
                    uint32_t w = U32(file, e + 2);
                    x = U16(file, e) & 0xFFF;
                    test = U16(file, e) >> 15;
                    // The offset counts from its own field, two bytes into the entry, not from the
                    // entry's start.
                    bytes = e + 2 + (w & 0xFFFFF);
                    c = w >> 20;
                    break;
                }
                default:
                    x = U16(file, e) & 0x7FFF;
                    test = U16(file, e) >> 15;
                    c = U16(file, e + 2);
                    bytes = e + 4 + U32(file, e + 4);
                    break;
            }
            if (x + c > static_cast<uint32_t>(fr.width)) return "span wider than the frame";
            // An empty row reads no bytes, so its offset may be anything.
            if (c && bytes + c > pixelEnd) return "row bytes outside the pixel data";
            bool zero = false;
            for (uint32_t i = 0; i < c; ++i) {
                uint8_t v = file[bytes + i];
                zero = zero || v == 0;
                fr.pixels[static_cast<size_t>(y) * fr.width + x + i] = v;
            }
            // The flag must be set exactly when the span holds a 0: 5, 0, 9 needs it, while 5, 9
            // or an empty span must not have it.
            if (zero != test)
                return "test flag does not match the span (row " + std::to_string(y) + ")";
            fr.testFlags.push_back(test);
            fr.spanX.push_back(static_cast<int>(x));
            fr.spanCount.push_back(static_cast<int>(c));
        }
        header = table + static_cast<size_t>(fr.height) * kEntry[type];
        // Frames are appended and never cleared, so pass a fresh ReadSprite; after an error the
        // earlier frames remain in it.
        out->frames.push_back(std::move(fr));
    }
    return "";
}
