// SPDX-License-Identifier: GPL-3.0-or-later
// Small in-code fixtures for the graphics tests: sprite files, a display in any pixel
// mode, and reading pixels back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/GraphicsSystem.h"

namespace fixture {

// A frame as indices, full rows; 0 is transparent.
struct Frame {
    int width = 0, height = 0;
    // ox and oy are added to the painting position; mirrored, the left edge is x - (ox + width +
    // fx). With ox -4, width 20 and fx 2, painting at x 30 starts at column 26, or at 12 when
    // mirrored.
    int ox = 0, oy = 0, fx = 0, fy = 0;
    std::vector<std::vector<uint8_t>> rows;
    uint8_t At(int x, int y) const { return rows[y][x]; }
};

// Low byte first, overwriting bytes that must already exist. Higher bits are dropped, so a
// negative offset keeps its two's complement: -4 is stored as FC FF.
inline void Put16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, size_t at, uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

// Non-black colours whose channels all differ, so every conversion is visible.
inline std::string TestPalette() {
    std::string p(768, '\0');
    // Channels run from 16 to 255, so none becomes zero when scaled to five bits: 16 * 31 / 255 is
    // 1. Index 1 is (23, 29, 45).
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<char>(16 + (i * 7) % 240);
        p[3 * i + 1] = static_cast<char>(16 + (i * 13) % 240);
        p[3 * i + 2] = static_cast<char>(16 + (i * 29) % 240);
    }
    return p;
}

// A frame with a pattern of indices and holes: transparent corners, a hole in the
// middle of some rows, fully opaque others.
inline Frame PatternFrame(int width, int height, int seed) {
    Frame f;
    f.width = width;
    f.height = height;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row(width);
        for (int x = 0; x < width; ++x) {
            uint8_t v = static_cast<uint8_t>(1 + (x * 3 + y * 5 + seed) % 250);
            // Cuts y % 3 pixels from the left and y % 4 from the right: row 2 loses two on each
            // side, row 0 none.
            if (x < y % 3 || x >= width - (y % 4)) v = 0;
            if (y % 5 == 2 && x == width / 2) v = 0;
            row[x] = v;
        }
        f.rows.push_back(row);
    }
    return f;
}

// The stretch of a row from its first to its last visible pixel; test is set if a transparent one
// lies between. An all-transparent row has count 0.
struct Span {
    int x = 0, count = 0;
    bool test = false;
};

// Finds the two ends first, then looks for zeros only between them: {0, 5, 0, 6, 0} gives x 1,
// count 3 and test set.
inline Span SpanOf(const std::vector<uint8_t>& row) {
    int first = -1, last = -1;
    for (int x = 0; x < static_cast<int>(row.size()); ++x)
        if (row[x]) {
            if (first < 0) first = x;
            last = x;
        }
    Span s;
    if (first < 0) return s;
    s.x = first;
    s.count = last - first + 1;
    for (int x = first; x <= last; ++x)
        if (!row[x]) s.test = true;
    return s;
}

// The 16 bytes from `at` must already be there. word0 is the QX mark in a single-frame file with a
// row table, 0 in a plain one and 1 for a frame in a list.
inline void FrameHeader(std::string& s, size_t at, int word0, int rowType, const Frame& f) {
    Put16(s, at, word0);
    Put16(s, at + 2, rowType);
    Put16(s, at + 4, f.width);
    Put16(s, at + 6, f.height);
    Put16(s, at + 8, static_cast<uint32_t>(f.ox));
    Put16(s, at + 10, static_cast<uint32_t>(f.oy));
    Put16(s, at + 12, static_cast<uint32_t>(f.fx));
    Put16(s, at + 14, static_cast<uint32_t>(f.fy));
}

inline int EntrySize(int type) {
    const int sizes[] = {4, 8, 4, 6, 8};
    return sizes[type];
}

// Writes the entry at `entry` whose row bytes start at `bytes` (file offsets).
inline void Entry(std::string& s, size_t entry, int type, const Span& sp, size_t bytes) {
    const uint32_t t = sp.test ? 1 : 0;
    switch (type) {
        case 0:
            // Fields are packed without masking, so an oversized value would spill into its
            // neighbours. Here the distance from the entry to the pixels has 15 bits, with the
            // test flag above it, and x and count have one byte each.
            Put16(s, entry, static_cast<uint32_t>(bytes - entry) | t << 15);
            s[entry + 2] = static_cast<char>(sp.x);
            s[entry + 3] = static_cast<char>(sp.count);
            break;
        case 1:
            Put32(s, entry, static_cast<uint32_t>(bytes - entry) | t << 31);
            Put16(s, entry + 4, sp.x);
            Put16(s, entry + 6, sp.count);
            break;
        case 2:
            // One word holds everything: 17 bits of distance, count in bits 17 to 24, x in bits 25
            // to 30 and the test flag on top. So x must stay below 64 and count below 256.
            Put32(s, entry,
                  static_cast<uint32_t>(bytes - entry) | sp.count << 17 | sp.x << 25 | t << 31);
            break;
        case 3:
            Put16(s, entry, sp.x | t << 15);
            // The distance is measured from this second field, not from the entry, hence the - 2.
            // It has 20 bits, and the count sits above it.
            Put32(s, entry + 2, static_cast<uint32_t>(bytes - entry - 2) | sp.count << 20);
            break;
        default:
            Put16(s, entry, sp.x | t << 15);
            Put16(s, entry + 2, sp.count);
            Put32(s, entry + 4, static_cast<uint32_t>(bytes - entry - 4));
            break;
    }
}

// A single-frame file of row type 0 or 1 (rows back to back after the table).
inline std::string SingleFile(const Frame& f, int rowType, bool withPalette = true) {
    const size_t table = 16, entry = EntrySize(rowType);
    // The string ends right after the table, so its size is where the next row's pixels will go.
    // Each entry is therefore written before its pixels are appended.
    std::string s(table + entry * f.height, '\0');
    FrameHeader(s, 0, 'Q' | ('X' << 8), rowType | (withPalette ? 0x10 : 0), f);
    for (int y = 0; y < f.height; ++y) {
        Span sp = SpanOf(f.rows[y]);
        Entry(s, table + entry * y, rowType, sp, s.size());
        for (int i = 0; i < sp.count; ++i)
            s.push_back(static_cast<char>(f.rows[y][sp.x + i]));
    }
    if (withPalette) s += TestPalette();
    return s;
}

// A plain-image file.
inline std::string PlainFile(const Frame& f) {
    std::string s(16, '\0');
    FrameHeader(s, 0, 0, 0x10, f);
    for (const auto& row : f.rows)
        s.append(row.begin(), row.end());
    return s + TestPalette();
}

// A frame list; rowTypes[k] (2 to 4) for frame k, the pixel bytes after the last frame.
inline std::string ListFile(const std::vector<Frame>& frames, const std::vector<int>& rowTypes) {
    std::string s(16, '\0');
    Put16(s, 0, 'Q' | ('X' << 8));
    Put16(s, 2, 4 | 0x10);
    Put16(s, 4, static_cast<uint32_t>(frames.size()));
    // Two passes, because the pixels of all frames come after the last table: header positions are
    // noted now and the entries filled in later. A first frame of 5 by 5 in type 2 takes 16 + 4 *
    // 5 bytes, which puts the next header at 52.
    std::vector<size_t> headers;
    for (size_t k = 0; k < frames.size(); ++k) {
        headers.push_back(s.size());
        s.resize(s.size() + 16 + EntrySize(rowTypes[k]) * frames[k].height, '\0');
        FrameHeader(s, headers[k], 1, rowTypes[k], frames[k]);
    }
    for (size_t k = 0; k < frames.size(); ++k) {
        const Frame& f = frames[k];
        for (int y = 0; y < f.height; ++y) {
            Span sp = SpanOf(f.rows[y]);
            Entry(s, headers[k] + 16 + EntrySize(rowTypes[k]) * y, rowTypes[k], sp, s.size());
            for (int i = 0; i < sp.count; ++i)
                s.push_back(static_cast<char>(f.rows[y][sp.x + i]));
        }
    }
    return s + TestPalette();
}

struct Mode {
    int bits;
    uint32_t r, g, b;
};

// The display modes every per-mode test runs in.
inline const std::vector<Mode>& AllModes() {
    // Tests pick the 5-6-5 mode as AllModes()[1], so the order matters. The 32-bit entry has red
    // in the low byte, the reverse of the 24-bit one, so swapped channels show.
    static const std::vector<Mode> modes = {
        {8, 0, 0, 0},
        {16, 0xF800, 0x07E0, 0x001F},
        {16, 0x7C00, 0x03E0, 0x001F},
        {24, 0xFF0000, 0x00FF00, 0x0000FF},
        {32, 0x0000FF, 0x00FF00, 0xFF0000},
    };
    return modes;
}

inline std::string Name(const Mode& m) {
    char text[64];
    std::snprintf(text, sizeof text, "%d-bit %X/%X/%X", m.bits, m.r, m.g, m.b);
    return text;
}

// Opens the display of `g` in that mode.
inline bool Open(GraphicsSystem& g, const Mode& m, int width = 800, int height = 600) {
    // InitDisplay is given only the depth, so the masks are set beforehand. They are cleared even
    // after a failure, so that they do not carry over into later openings.
    plat::SetDisplayMasks(m.r, m.g, m.b);
    int ok = g.InitDisplay(width, height, m.bits, reinterpret_cast<plat::HWND>(1), nullptr);
    plat::SetDisplayMasks(0, 0, 0);
    return ok == 1;
}

inline uint32_t ReadPixel(IDirectDrawSurface7* s, int x, int y) {
    plat::DDSURFACEDESC2 d;
    if (s->Lock(nullptr, &d, plat::DDLOCK_READONLY, nullptr) != plat::DD_OK) return 0xDEADBEEF;
    const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
    const uint8_t* p = static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes;
    uint32_t v = 0;
    std::memcpy(&v, p, static_cast<size_t>(bytes));
    s->Unlock(nullptr);
    return v;
}

// The whole surface as one value a pixel, row after row.
inline std::vector<uint32_t> Pixels(IDirectDrawSurface7* s) {
    plat::DDSURFACEDESC2 d;
    std::vector<uint32_t> out;
    // On failure the result is empty, so a comparison with a full picture fails on its length.
    if (s->Lock(nullptr, &d, plat::DDLOCK_READONLY, nullptr) != plat::DD_OK) return out;
    const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
    for (uint32_t y = 0; y < d.dwHeight; ++y)
        for (uint32_t x = 0; x < d.dwWidth; ++x) {
            // Starts at zero because only the pixel's own bytes are copied over it, one to four
            // depending on the mode.
            uint32_t v = 0;
            std::memcpy(&v, static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes,
                        static_cast<size_t>(bytes));
            out.push_back(v);
        }
    s->Unlock(nullptr);
    return out;
}

inline void Fill(IDirectDrawSurface7* s, uint32_t value) {
    plat::DDBLTFX fx;
    fx.dwFillColor = value;
    s->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL, &fx);
}

// The display pixel a palette index paints as.
inline uint32_t Expected(const GraphicsSystem& g, uint8_t index) {
    if (g.PixelMode == 1) return index;
    static const std::string pal = TestPalette();
    uint32_t r = static_cast<uint8_t>(pal[3 * index]),
             gr = static_cast<uint8_t>(pal[3 * index + 1]),
             b = static_cast<uint8_t>(pal[3 * index + 2]);
    // Scales each channel down with truncation: index 1, (23, 29, 45), in 5-6-5 gives 2, 7 and 5,
    // which pack to 0x10E5.
    return (r * g.ChannelMaxRed / 255) << g.ChannelShiftRed |
           (gr * g.ChannelMaxGreen / 255) << g.ChannelShiftGreen |
           (b * g.ChannelMaxBlue / 255) << g.ChannelShiftBlue;
}

}  // namespace fixture
