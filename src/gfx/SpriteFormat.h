// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the sprite file format: little-endian fields and the five row-table entry
// layouts.
#pragma once

#include <cstdint>
#include <cstring>

namespace sprite {

// Turns the bytes of a sprite file into numbers and decodes each row-table entry into where its
// pixels lie. The readers build values byte by byte, so they need neither alignment nor a
// little-endian host. A row walk steps through the table by EntrySize and hands each entry to
// ReadRow, which brings five layouts into one RowSpan.
inline uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t S16(const uint8_t* p) {
    return static_cast<int16_t>(U16(p));
}
inline uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline void PutU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline constexpr uint16_t kMagicQX = 'Q' | ('X' << 8);
inline constexpr uint16_t kPaletteBit = 0x10;
inline constexpr int kHeaderSize = 16;
inline constexpr int kPaletteSize = 768;
inline constexpr int kFrameList = 4;

inline int EntrySize(int rowType) {
    static constexpr int kSizes[5] = {4, 8, 4, 6, 8};
    return kSizes[rowType];
}

struct RowSpan {
    uint32_t x;
    uint32_t count;
    uint64_t delta;  // from the entry's first byte to the row's pixel bytes
    // True makes the span loop skip pixels of index 0 as transparent; false lets it store them
    // all.
    bool test;
};

// `entry` points at a row table entry of the given type (0 to 4).
inline RowSpan ReadRow(const uint8_t* entry, int rowType) {
    RowSpan r{};
    switch (rowType) {
        case 0: {
            uint16_t w = U16(entry);
            r.delta = w & 0x7FFF;
            r.test = (w & 0x8000) != 0;
            r.x = entry[2];
            r.count = entry[3];
            break;
        }
        case 1: {
            uint32_t w = U32(entry);
            r.delta = w & 0x7FFFFFFF;
            r.test = (w & 0x80000000u) != 0;
            r.x = U16(entry + 4);
            r.count = U16(entry + 6);
            break;
        }
        case 2: {
            uint32_t w = U32(entry);
            // All four fields share one word: 0x82060040 gives delta 0x40, count 3, x 1 and test
            // true.
            r.delta = w & 0x1FFFF;
            r.count = (w >> 17) & 0xFF;
            r.x = (w >> 25) & 0x3F;
            r.test = (w & 0x80000000u) != 0;
            break;
        }
        case 3: {
            uint16_t w = U16(entry);
            uint32_t d = U32(entry + 2);
            r.x = w & 0xFFF;
            r.test = (w & 0x8000) != 0;
            // The stored offset counts from the field at byte 2, so adding 2 rebases it to the
            // entry's start.
            r.delta = 2 + (d & 0xFFFFF);
            r.count = d >> 20;
            break;
        }
        default: {
            uint16_t w = U16(entry);
            r.x = w & 0x7FFF;
            r.test = (w & 0x8000) != 0;
            r.count = U16(entry + 2);
            // Widened before the addition, so that an offset near 2^32 cannot wrap round to a
            // small one.
            r.delta = 4 + uint64_t{U32(entry + 4)};
            break;
        }
    }
    return r;
}

}  // namespace sprite
