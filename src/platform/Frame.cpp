// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Frame.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

namespace plat {
namespace {

// Converts a presented frame to packed RGB bytes, writes such bytes as a PNG, and gathers the
// rectangles in which a frame has changed. FrameToRgb24 turns the colour masks into shifts and
// maxima once, then scales the pixels with them. Its result has the layout WritePngRgb24 takes,
// three bytes a pixel with no padding between rows. FrameDamage::Add works apart from these, on
// the rectangles of its own object.
struct Channel {
    int shift = 0;
    uint32_t max = 0;
};

// A zero mask returns early because countr_zero would give 32, and shifting a 32-bit value that
// far is undefined. For 0x07E0 the shift is 5 and the maximum 63.
Channel ChannelOf(uint32_t mask) {
    if (mask == 0) return {};
    Channel c;
    c.shift = std::countr_zero(mask);
    c.max = mask >> c.shift;
    return c;
}

uint8_t Scale(uint32_t pixel, const Channel& c) {
    if (c.max == 0) return 0;
    // Adding half the maximum rounds to the nearest value: 16 of 31 gives (4080 + 15) / 31 = 132.
    return static_cast<uint8_t>((((pixel >> c.shift) & c.max) * 255u + c.max / 2) / c.max);
}

}  // namespace

std::vector<uint8_t> FrameToRgb24(const FrameView& frame) {
    std::vector<uint8_t> out;
    try {
        out.resize(static_cast<size_t>(frame.width) * frame.height * 3);
    } catch (const std::bad_alloc&) {
        return {};  // no room for the copy: the caller's write then fails
    }
    const Channel r = ChannelOf(frame.format.redMask);
    const Channel g = ChannelOf(frame.format.greenMask);
    const Channel b = ChannelOf(frame.format.blueMask);
    const int bytes = frame.format.bitsPerPixel / 8;
    uint8_t* o = out.data();
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* row = frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch;
        for (int x = 0; x < frame.width; ++x, o += 3) {
            const uint8_t* p = row + x * bytes;
            if (bytes == 1) {
                uint32_t c = frame.format.palette ? frame.format.palette[*p] : *p * 0x010101u;
                o[0] = static_cast<uint8_t>(c >> 16);
                o[1] = static_cast<uint8_t>(c >> 8);
                o[2] = static_cast<uint8_t>(c);
                continue;
            }
            // The lowest byte comes first in memory, so bytes 00 F8 give 0xF800, which the masks
            // then apply to.
            uint32_t v = 0;
            for (int i = 0; i < bytes; ++i)
                v |= static_cast<uint32_t>(p[i]) << (8 * i);
            o[0] = Scale(v, r);
            o[1] = Scale(v, g);
            o[2] = Scale(v, b);
        }
    }
    return out;
}

bool WritePngRgb24(const char* hostPath, const uint8_t* rgb, int width, int height) {
    if (!rgb && width > 0 && height > 0) return false;
    FILE* f = std::fopen(hostPath, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports an error by jumping back here with a nonzero value, which skips the block and
    // leaves ok false.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a full disk may show only here.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(hostPath);
    return ok;
}

void FrameDamage::Add(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    for (int i = 0; i < count; ++i) {
        const FrameRect& r = rects[i];
        if (x >= r.x && y >= r.y && x + w <= r.x + r.w && y + h <= r.y + r.h) return;
    }
    if (count < kMaxRects) {
        rects[count++] = FrameRect{x, y, w, h};
        return;
    }
    // The list is full: the new rectangle and the stored ones become one bounding box, which
    // covers them but perhaps unchanged pixels too. That frees the other slots.
    int left = x, top = y, right = x + w, bottom = y + h;
    for (int i = 0; i < count; ++i) {
        left = std::min(left, rects[i].x);
        top = std::min(top, rects[i].y);
        right = std::max(right, rects[i].x + rects[i].w);
        bottom = std::max(bottom, rects[i].y + rects[i].h);
    }
    rects[0] = FrameRect{left, top, right - left, bottom - top};
    count = 1;
}

}  // namespace plat
