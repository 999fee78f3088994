// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/SpriteFile.h"

#include <algorithm>

namespace spritegen {

namespace {

// Packs palette frames into one byte image: a 16-byte file header, then each frame's 16-byte
// header and row table, then the pixel spans of the frames in order, and the 768-byte palette
// last. EncodeSprite first settles a row type for each frame together with the table and pixel
// positions, and only then allocates and writes. Measuring and writing both go through RowSpan, so
// the positions worked out in the first part match the bytes copied in the second.
struct Span {
    int x = 0;
    int count = 0;
    bool holdsZero = false;
};

// Cuts the zeros off both ends of a row: 0 0 5 0 7 0 gives x 2, count 3 and holdsZero true because
// of the inner zero. The backward scan needs no bound, since the forward one has already met a
// non-zero pixel.
Span RowSpan(const IndexedFrame& f, int row) {
    const uint8_t* p = f.pixels.data() + static_cast<size_t>(row) * f.width;
    int first = 0;
    while (first < f.width && p[first] == 0)
        ++first;
    if (first == f.width) return {};
    int last = f.width - 1;
    while (p[last] == 0)
        --last;
    Span s{first, last - first + 1, false};
    s.holdsZero = std::find(p + first, p + last + 1, 0) != p + last + 1;
    return s;
}

int EntrySize(int rowType) {
    return rowType == 3 ? 6 : rowType == 2 ? 4 : 8;
}

int64_t SpanBytes(const IndexedFrame& f) {
    int64_t n = 0;
    for (int y = 0; y < f.height; ++y)
        n += RowSpan(f, y).count;
    return n;
}

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

// The limits follow the bit fields written in EncodeSprite, so change both together. Type 2, for
// instance, packs 17 offset bits, 8 count bits, 6 x bits and the flag into 32.
bool Fits(int rowType, const IndexedFrame& f, int64_t entryOffset, int64_t pixelOffset) {
    // The farthest any row's bytes lie from its entry bounds every offset of the frame.
    int64_t farthest = pixelOffset + SpanBytes(f) - entryOffset;
    int maxX = 0, maxCount = 0;
    for (int y = 0; y < f.height; ++y) {
        Span s = RowSpan(f, y);
        maxX = std::max(maxX, s.x);
        maxCount = std::max(maxCount, s.count);
    }
    switch (rowType) {
        case 2:
            return farthest < (1 << 17) && maxCount < 256 && maxX < 64;
        case 3:
            return farthest < (1 << 20) && maxCount < 4096 && maxX < 4096;
        default:
            return farthest < (int64_t{1} << 32) && maxCount < 65536 && maxX < 32768;
    }
}

}  // namespace

int ChooseRowType(const IndexedFrame& frame, int64_t entryOffset, int64_t pixelOffset) {
    for (int type : {2, 3, 4})
        if (Fits(type, frame, entryOffset, pixelOffset)) return type;
    return -1;
}

std::vector<uint8_t> EncodeSprite(const IndexedSprite& sprite) {
    const size_t n = sprite.frames.size();
    if (n > 0xFFFF) return {};
    // The exact pixel count is what lets RowSpan and the row copy index pixels without checks of
    // their own. Frames of zero width or height pass.
    for (const IndexedFrame& f : sprite.frames)
        if (f.width < 0 || f.height < 0 || f.width > 0xFFFF || f.height > 0xFFFF ||
            f.pixels.size() != static_cast<size_t>(f.width) * f.height)
            return {};

    // Row types depend on where the tables end, and the tables' sizes on the row types:
    // start from the most compact choice and widen until every frame fits.
    std::vector<int> types(n, 2);
    std::vector<int64_t> tableAt(n), pixelsAt(n);
    // Types only go up and stop at 4, so the loop ends. The last pass changes no type, which
    // leaves tableAt and pixelsAt computed for the final types.
    for (bool settled = false; !settled;) {
        settled = true;
        int64_t at = 16;
        for (size_t i = 0; i < n; ++i) {
            // Points past the frame's own header: a single type 2 frame of 10 rows has its header
            // at 16, its table at 32 and its pixels at 72.
            tableAt[i] = at + 16;
            at += 16 + int64_t{sprite.frames[i].height} * EntrySize(types[i]);
        }
        for (size_t i = 0; i < n; ++i) {
            pixelsAt[i] = at;
            at += SpanBytes(sprite.frames[i]);
        }
        for (size_t i = 0; i < n; ++i) {
            int type = ChooseRowType(sprite.frames[i], tableAt[i], pixelsAt[i]);
            if (type < 0) return {};
            if (type > types[i]) {
                types[i] = type;
                settled = false;
            }
        }
    }

    int64_t pixelEnd = n ? pixelsAt[n - 1] + SpanBytes(sprite.frames[n - 1]) : 16;
    std::vector<uint8_t> out(static_cast<size_t>(pixelEnd) + 768, 0);
    out[0] = 'Q';
    out[1] = 'X';
    Put16(out, 2, kFrameListKind | kPaletteBit);
    Put16(out, 4, static_cast<uint32_t>(n));

    for (size_t i = 0; i < n; ++i) {
        const IndexedFrame& f = sprite.frames[i];
        size_t header = static_cast<size_t>(tableAt[i]) - 16;
        Put16(out, header, 1);  // non-zero: not a plain image
        Put16(out, header + 2, static_cast<uint32_t>(types[i]));
        Put16(out, header + 4, static_cast<uint32_t>(f.width));
        Put16(out, header + 6, static_cast<uint32_t>(f.height));
        // The cast keeps the low 16 bits, so a negative offset is stored in two's complement: -5
        // becomes 0xFFFB.
        Put16(out, header + 8, static_cast<uint16_t>(f.ox));
        Put16(out, header + 10, static_cast<uint16_t>(f.oy));
        Put16(out, header + 12, static_cast<uint16_t>(f.fx));
        Put16(out, header + 14, static_cast<uint16_t>(f.fy));

        size_t bytes = static_cast<size_t>(pixelsAt[i]);
        for (int y = 0; y < f.height; ++y) {
            Span s = RowSpan(f, y);
            size_t entry =
                static_cast<size_t>(tableAt[i]) + static_cast<size_t>(y) * EntrySize(types[i]);
            uint32_t test = s.holdsZero ? 1u : 0u;
            uint32_t x = static_cast<uint32_t>(s.x), count = static_cast<uint32_t>(s.count);
            switch (types[i]) {
                case 2: {
                    uint32_t offset = static_cast<uint32_t>(bytes - entry);
                    // With offset 40, count 3, x 2 and the flag set, the entry is 0x84060028.
                    Put32(out, entry, offset | count << 17 | x << 25 | test << 31);
                    break;
                }
                case 3: {
                    // The offset counts from the 32-bit word that holds it, not from the start of
                    // the entry: 2 bytes in here, 4 bytes in for type 4.
                    uint32_t offset = static_cast<uint32_t>(bytes - (entry + 2));
                    Put16(out, entry, x | test << 15);
                    Put32(out, entry + 2, offset | count << 20);
                    break;
                }
                default: {
                    uint32_t offset = static_cast<uint32_t>(bytes - (entry + 4));
                    Put16(out, entry, x | test << 15);
                    Put16(out, entry + 2, count);
                    Put32(out, entry + 4, offset);
                    break;
                }
            }
            const uint8_t* row = f.pixels.data() + static_cast<size_t>(y) * f.width;
            std::copy(row + s.x, row + s.x + s.count, out.begin() + static_cast<long>(bytes));
            bytes += static_cast<size_t>(s.count);
        }
    }
    std::copy(sprite.palette.begin(), sprite.palette.end(), out.end() - 768);
    return out;
}

}  // namespace spritegen
