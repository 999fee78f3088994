// SPDX-License-Identifier: GPL-3.0-or-later
// A finished picture handed to the backend for presentation: the back buffer's
// pixels in any of the four pixel modes the display supports.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

struct PixelFormat {
    int bitsPerPixel = 16;  // 8, 16, 24 or 32
    uint32_t redMask = 0xF800;
    uint32_t greenMask = 0x07E0;
    uint32_t blueMask = 0x001F;
    const uint32_t* palette = nullptr;  // 256 entries 0x00RRGGBB, 8-bit only
};

struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct FrameView {
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelFormat format;
    // Where it differs from the frame presented before it, when that is known (set by
    // PresentFrame for the backend and the observer); null: anywhere.
    const FrameRect* changed = nullptr;
    int changedCount = 0;
};

// What the display knows of a frame it hands over: it is a whole-surface copy of the
// picture `base` names, with drawing since only inside `rects`. Never `known` for
// frames whose colours live in a palette, which may change under the same pixels.
struct FrameDamage {
    static constexpr int kMaxRects = 16;
    bool known = false;
    uint64_t base = 0;
    int count = 0;
    FrameRect rects[kMaxRects];
    // Rectangles past the last merge into one that bounds them all.
    void Add(int x, int y, int w, int h);
};

// Converts to tightly packed 8-bit RGB (3 bytes a pixel). Channels of any width are
// scaled to the full 0 to 255 range.
// Empty when there is no memory for the copy.
std::vector<uint8_t> FrameToRgb24(const FrameView& frame);

// Writes an 8-bit RGB PNG; false with nothing left behind on failure.
bool WritePngRgb24(const char* hostPath, const uint8_t* rgb, int width, int height);

}  // namespace plat
