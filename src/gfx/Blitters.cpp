// SPDX-License-Identifier: GPL-3.0-or-later
// The processor's pixel loops: sprite frames from the file image, pictures into
// surfaces, and tinting.
#include "gfx/Blitters.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/GraphicsSystem.h"
#include "gfx/SpanWalk.h"
#include "gfx/SpriteFormat.h"
#if TALDRIN_WIDE_LOOPS
#include "gfx/x86/WideRows.h"
#endif
#include "res/EngineObject.h"

using namespace plat;
using namespace sprite;

namespace {

// Draws with the processor into locked surfaces, with PixelMode as the number of bytes per pixel.
// For a sprite, qx_PutCutTransIMGNoTest locks the back buffer, PickRows chooses a row function by
// mode and direction, ForEachSpan hands it spans, and Span writes their pixels through the
// FastPal. qx_CopyDataToSurface and qx_MarkArea cut their rectangle to the surface themselves,
// then copy a picture or blend an area towards a colour. Surfaces are unlocked again on every path
// that locked them.
template <int Mode>
struct Pixel;
// The index is already the display value, so the palette argument is ignored and may be null.
template <>
struct Pixel<1> {
    using T = uint8_t;
    static T Entry(const void*, uint8_t i) { return i; }
};
template <>
struct Pixel<2> {
    using T = uint16_t;
    static T Entry(const void* pal, uint8_t i) { return static_cast<const uint16_t*>(pal)[i]; }
};
// Reads four-byte entries although a pixel has three bytes, which matches the table MakeFastPal
// builds for this mode.
template <>
struct Pixel<3> {
    using T = uint32_t;
    static T Entry(const void* pal, uint8_t i) { return static_cast<const uint32_t*>(pal)[i]; }
};
template <>
struct Pixel<4> {
    using T = uint32_t;
    static T Entry(const void* pal, uint8_t i) { return static_cast<const uint32_t*>(pal)[i]; }
};

template <int Mode>
inline void Store(uint8_t* d, typename Pixel<Mode>::T v) {
    std::memcpy(d, &v, Mode);  // little-endian: the low Mode bytes are the pixel
}
template <int Mode>
inline typename Pixel<Mode>::T Load(const uint8_t* d) {
    typename Pixel<Mode>::T v = 0;
    std::memcpy(&v, d, Mode);
    return v;
}

// Tests four bytes at once: subtracting 1 from a zero byte borrows and sets its top bit, while `&
// ~v` drops bytes whose top bit was set already. For 0x11002233 the difference is 0x0FFF2132 and
// the masked result 0x00800000, so a zero byte is present.
inline bool HasZeroByte(uint32_t v) {
    return ((v - 0x01010101u) & ~v & 0x80808080u) != 0;
}

// n pixels from src; d is the first destination pixel, step +Mode or -Mode bytes.
// Both pointers walk, so every access is a constant offset from them.
template <int Mode, bool Mirror, bool Test>
void Span(uint8_t* d, const uint8_t* src, int n, const void* pal) {
    constexpr ptrdiff_t step = Mirror ? -Mode : Mode;
    // Untested, unmirrored 8-bit pixels are the same bytes in source and destination, so the whole
    // span is a single copy.
    if constexpr (!Test && Mode == 1 && !Mirror) {
        std::memcpy(d, src, static_cast<size_t>(n));
        return;
    }
    // Captured as used: the 8-bit copy reads no palette.
    auto group = [=](uint8_t* to, const uint8_t* from) {
        uint32_t four;
        std::memcpy(&four, from, 4);
        if constexpr (Test) {
            // Four transparent pixels leave the destination as it is. A mixed group is written
            // pixel by pixel; a group without zeros falls through to the joined stores below.
            if (four == 0) return;
            if (HasZeroByte(four)) {
                for (int k = 0; k < 4; ++k)
                    if (from[k]) Store<Mode>(to + k * step, Pixel<Mode>::Entry(pal, from[k]));
                return;
            }
        }
        // When mirrored, `to` is the rightmost pixel of the group, so the store starts three
        // pixels to its left and the order is reversed. Source A B C D with `to` at column 10 puts
        // D at 7, C at 8, B at 9 and A at 10.
        if constexpr (Mode == 2) {
            // Four pixels, one store.
            const uint64_t p0 = Pixel<2>::Entry(pal, from[0]), p1 = Pixel<2>::Entry(pal, from[1]),
                           p2 = Pixel<2>::Entry(pal, from[2]), p3 = Pixel<2>::Entry(pal, from[3]);
            const uint64_t v =
                Mirror ? p3 | p2 << 16 | p1 << 32 | p0 << 48 : p0 | p1 << 16 | p2 << 32 | p3 << 48;
            std::memcpy(Mirror ? to - 3 * Mode : to, &v, 8);
        } else if constexpr (Mode == 1) {
            // Swapping the byte order of the word mirrors four 8-bit pixels in one step.
            const uint32_t v = Mirror ? __builtin_bswap32(four) : four;
            std::memcpy(Mirror ? to - 3 : to, &v, 4);
        } else if constexpr (Mode == 4) {
            const uint64_t p0 = Pixel<4>::Entry(pal, from[0]), p1 = Pixel<4>::Entry(pal, from[1]),
                           p2 = Pixel<4>::Entry(pal, from[2]), p3 = Pixel<4>::Entry(pal, from[3]);
            // `lo` holds the two pixels further left and `hi` the two further right, so a mirrored
            // group puts p3 and p2 into `lo`.
            const uint64_t lo = Mirror ? p3 | p2 << 32 : p0 | p1 << 32;
            const uint64_t hi = Mirror ? p1 | p0 << 32 : p2 | p3 << 32;
            uint8_t* at = Mirror ? to - 3 * Mode : to;
            std::memcpy(at, &lo, 8);
            std::memcpy(at + 8, &hi, 8);
        } else {
            // Three-byte pixels do not fill a whole word, so each is stored alone, and exactly
            // three bytes are written to spare the neighbouring pixel.
            for (int k = 0; k < 4; ++k)
                Store<Mode>(to + k * step, Pixel<Mode>::Entry(pal, from[k]));
        }
    };
    // Works in blocks of 16, then groups of 4, then single pixels: a span of 23 takes one block,
    // one group and three singles. No group reads past the end of the span.
    const uint8_t* const end = src + n;
    for (; end - src >= 16; src += 16, d += 16 * step) {
        group(d, src);
        group(d + 4 * step, src + 4);
        group(d + 8 * step, src + 8);
        group(d + 12 * step, src + 12);
    }
    for (; end - src >= 4; src += 4, d += 4 * step)
        group(d, src);
    for (; src < end; ++src, d += step) {
        const uint8_t c = *src;
        if (!Test || c) Store<Mode>(d, Pixel<Mode>::Entry(pal, c));
    }
}

// The rows of one call, for one pixel mode and direction: the row loop and both
// span loops are one function, so nothing per row goes through a pointer.
template <int Mode, bool Mirror>
void Rows(uint8_t* row, int pitch, const uint8_t* header, int sx, int sy, int w, int h,
          const void* pal) {
    blit::ForEachSpan<Mode, Mirror>(row, pitch, header, sx, sy, w, h,
                                    [pal](uint8_t* d, const uint8_t* src, int n, bool test) {
                                        // Turns the run-time flag into a template argument once
                                        // per span, so the loops inside Span carry no test they do
                                        // not need.
                                        if (test) {
                                            Span<Mode, Mirror, true>(d, src, n, pal);
                                        } else {
                                            Span<Mode, Mirror, false>(d, src, n, pal);
                                        }
                                    });
}

// Set by AllowWideSpans and read on each call of WideSpans, so a change takes effect with the next
// sprite drawn.
bool gWideAllowed = true;

template <int Mode>
blit::RowsFn PickMode(bool mirror) {
    return mirror ? Rows<Mode, true> : Rows<Mode, false>;
}

// Chooses the row function for one call. Only the 2-byte mode has a wide variant, and modes other
// than 1 to 3 are treated as four bytes per pixel.
blit::RowsFn PickRows(int mode, bool mirror) {
    switch (mode) {
        case 1:
            return PickMode<1>(mirror);
        case 2:
#if TALDRIN_WIDE_LOOPS
            if (blit::WideSpans()) return blit::x86::WideRows16(mirror);
#endif
            return PickMode<2>(mirror);
        case 3:
            return PickMode<3>(mirror);
        default:
            return PickMode<4>(mirror);
    }
}

}  // namespace

bool blit::WideSpans() {
#if TALDRIN_WIDE_LOOPS
    // The processor is asked once and the answer kept. The wide loops run only if it has them, the
    // program's own switch is on and the environment does not forbid them.
    static const bool present = blit::x86::HasWideRows16();
    return present && gWideAllowed && WideSpansAllowedByEnvironment();
#else
    return false;
#endif
}

// Wide loops are on unless the value says otherwise: null, meaning the variable is unset, gives
// true, and so does unknown text. Case does not matter, so "Off" turns them off.
bool blit::WideLoopsSetting(const char* value) {
    if (value == nullptr) return true;
    std::string v(value);
    // The unsigned char parameter matters because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    return v != "0" && v != "off" && v != "no" && v != "false";
}

bool blit::WideSpansAllowedByEnvironment() {
    // The variable is read on the first call only; changing it later in the same run has no
    // effect.
    static const bool allowed = WideLoopsSetting(std::getenv(kWideLoopsVariable));
    return allowed;
}

void blit::AllowWideSpans(bool allow) {
    gWideAllowed = allow;
}

// Draws part of a frame into the back buffer. The slot, the frame number and the destination
// rectangle are used as given, so the caller must have checked and cut them. Bit 0 of flags
// mirrors the frame.
void GraphicsSystem::qx_PutCutTransIMGNoTest(int nr, int frame, int dx, int dy, int sx, int sy,
                                             int w, int h, int flags) {
    DDSURFACEDESC2 desc;
    HRESULT hr = backBuffer->Lock(nullptr, &desc, DDLOCK_WRITEONLY | DDLOCK_WAIT, nullptr);
    if (hr != DD_OK) {
        LogError("qx_PutCutTransIMGNoTest : Can't lock Surface >>%s", DisplayErrorText(hr));
        return;
    }
    const AnimSlot& a = anims[nr];
    const uint8_t* header = a.frameInfos[frame].header;
    const bool mirror = flags & 1;
    uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) +
                   static_cast<ptrdiff_t>(dy) * desc.lPitch + dx * PixelMode;
    // Mirrored, the same rectangle seen in the mirrored frame.
    if (mirror) sx = U16(header + 4) - sx - w;
    // A mirrored draw of 30 columns from column 10 of a frame 100 wide arrives here with sx = 100
    // - 10 - 30 = 60. Above 8 bits the FastPal must exist, and qx_LoadAnim makes one only for
    // anims left without surfaces.
    PickRows(PixelMode, mirror)(row, desc.lPitch, header, sx, sy, w, h, a.FastPal);
    backBuffer->Unlock(nullptr);
}

// Copies a rectangle of a picture into a surface and converts its pixels to the display format.
// Having nothing to draw counts as success, including a null picture or surface; only a failed
// lock returns 0.
int GraphicsSystem::qx_CopyDataToSurface(const IMG* img, int sx, int sy, int w, int h, int dx,
                                         int dy, IDirectDrawSurface7* surface) {
    if (!img || !surface) return 1;
    const int iw = img->width, ih = img->height;
    // Outside corners are cut conventionally: both rectangles move together.
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    // With dx = -8, sx = 0 and w = 20 this gives dx = 0, sx = 8 and w = 12. It follows the source
    // cut because it can only raise sx and sy, so they cannot become negative again.
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    if (sx >= iw || sy >= ih || w < 1 || h < 1) return 1;
    if (sx + w > iw) w = iw - sx;
    if (sy + h > ih) h = ih - sy;
    DDSURFACEDESC2 desc;
    HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WRITEONLY | DDLOCK_WAIT, nullptr);
    if (hr != DD_OK) {
        LogError("qx_CopyDataToSurface : Can't lock Surface >>%s", DisplayErrorText(hr));
        return 0;
    }
    const int sw = static_cast<int>(desc.dwWidth), sh = static_cast<int>(desc.dwHeight);
    // The right and bottom edges of the surface are known only from the lock, so this part of the
    // cutting happens while it is held, and leaving early must unlock.
    if (dx >= sw || dy >= sh) {
        surface->Unlock(nullptr);
        return 1;
    }
    if (dx + w > sw) w = sw - dx;
    if (dy + h > sh) h = sh - dy;
    const int mode = PixelMode;
    const uint32_t format = img->format;
    const int bpp = format == IMG_RGB565 ? 2 : format == IMG_BGR24 ? 3 : 1;
    const uint8_t* pixels = img->Pixels();
    // The palette follows the iw * ih index bytes; the pointer is meaningful, and used, only for
    // IMG_INDEXED_PAL.
    const uint8_t* pal = pixels + static_cast<size_t>(iw) * ih;
    uint8_t* drow = static_cast<uint8_t*>(desc.lpSurface) +
                    static_cast<ptrdiff_t>(dy) * desc.lPitch + dx * mode;
    // The first source byte: with iw = 100, sy = 2, sx = 5 and 3 bytes a pixel it lies at (200 +
    // 5) * 3 = 615.
    const uint8_t* srow = pixels + (static_cast<size_t>(sy) * iw + sx) * bpp;
    const size_t srcPitch = static_cast<size_t>(iw) * bpp;

    auto put = [mode](uint8_t* d, uint32_t v) {
        if (mode == 2) {
            uint16_t s = static_cast<uint16_t>(v);
            std::memcpy(d, &s, 2);
        } else if (mode == 3) {
            d[0] = static_cast<uint8_t>(v);
            d[1] = static_cast<uint8_t>(v >> 8);
            d[2] = static_cast<uint8_t>(v >> 16);
        } else {
            std::memcpy(d, &v, 4);
        }
    };
    const bool indexed = format == IMG_INDEXED || format == IMG_INDEXED_PAL;
    if (mode == 1) {
        if (indexed) {
            for (int r = 0; r < h; ++r, drow += desc.lPitch, srow += srcPitch)
                std::memcpy(drow, srow, static_cast<size_t>(w));
        }
    } else if (format == IMG_INDEXED_PAL) {
        // Converts the 256 colours once up front, so each pixel costs a lookup instead of a
        // conversion.
        uint32_t lut[256];
        for (int i = 0; i < 256; ++i)
            lut[i] = ConvertColour(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
        for (int r = 0; r < h; ++r, drow += desc.lPitch, srow += srcPitch)
            for (int x = 0; x < w; ++x)
                put(drow + x * mode, lut[srow[x]]);
    } else if (format == IMG_RGB565) {
        // True when the display stores its channels exactly as the picture does, so that whole
        // rows can be copied unchanged.
        const bool same = mode == 2 && ChannelMaxRed == 31 && ChannelMaxGreen == 63 &&
                          ChannelMaxBlue == 31 && ChannelShiftRed == 11 && ChannelShiftGreen == 5 &&
                          ChannelShiftBlue == 0;
        for (int r = 0; r < h; ++r, drow += desc.lPitch, srow += srcPitch) {
            if (same) {
                std::memcpy(drow, srow, static_cast<size_t>(w) * 2);
                continue;
            }
            for (int x = 0; x < w; ++x) {
                uint16_t v;
                std::memcpy(&v, srow + 2 * x, 2);
                uint32_t red = (v >> 11) & 31, green = (v >> 5) & 63, blue = v & 31;
                // Scales each channel from its 5 or 6 bits to the display's range. Full values
                // stay full: green 63 becomes 31 on a display with 5 green bits, and 32 becomes 32
                // * 31 / 63 = 15.
                put(drow + x * mode, (red * ChannelMaxRed / 31) << ChannelShiftRed |
                                         (green * ChannelMaxGreen / 63) << ChannelShiftGreen |
                                         (blue * ChannelMaxBlue / 31) << ChannelShiftBlue);
            }
        }
    } else if (format == IMG_BGR24) {
        for (int r = 0; r < h; ++r, drow += desc.lPitch, srow += srcPitch) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = srow + 3 * x;
                // The picture stores blue first, while ConvertColour takes red first, hence the
                // reversed indices.
                put(drow + x * mode, ConvertColour(p[2], p[1], p[0]));
            }
        }
    }
    surface->Unlock(nullptr);
    return 1;
}

// Moves each channel of an area `percent` of the way towards `colour`: 0 keeps the picture and 100
// gives the colour itself. The lowest byte of `colour` is red, then green, then blue. An area with
// nothing left to tint returns 1.
int GraphicsSystem::qx_MarkArea(IDirectDrawSurface7* surface, int x, int y, int w, int h,
                                uint32_t colour, int percent) {
    // An area from x = -4 with width 10 becomes x = 0 with width 6; if nothing is left, the
    // surface is not even locked.
    if (x < 0) {
        w += x;
        x = 0;
        if (w < 1) return 1;
    }
    if (y < 0) {
        h += y;
        y = 0;
        if (h < 1) return 1;
    }
    if (!surface) return 0;
    DDSURFACEDESC2 desc;
    // Locked without the write-only flag, because the old pixels are read for the blend.
    HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    if (hr != DD_OK) {
        LogError("qx_MarkArea : Can't lock Surface >>%s", DisplayErrorText(hr));
        return 0;
    }
    const int sw = static_cast<int>(desc.dwWidth), sh = static_cast<int>(desc.dwHeight);
    // An 8-bit pixel is a palette index with no channels to blend, so that mode changes nothing.
    if (x >= sw || y >= sh || w < 1 || h < 1 || PixelMode < 2) {
        surface->Unlock(nullptr);
        return 1;
    }
    if (x + w > sw) w = sw - x;
    if (y + h > sh) h = sh - y;
    const uint32_t max[3] = {ChannelMaxRed, ChannelMaxGreen, ChannelMaxBlue};
    const uint32_t shift[3] = {ChannelShiftRed, ChannelShiftGreen, ChannelShiftBlue};
    int target[3];
    // Brings each byte of the colour to the range of its display channel, rounding down: 128 with
    // a maximum of 31 gives 15.
    for (int c = 0; c < 3; ++c)
        target[c] = static_cast<int>(((colour >> (8 * c)) & 0xFF) * max[c] / 255);
    const int mode = PixelMode;
    for (int r = 0; r < h; ++r) {
        uint8_t* p = static_cast<uint8_t*>(desc.lpSurface) +
                     static_cast<ptrdiff_t>(y + r) * desc.lPitch + x * mode;
        for (int i = 0; i < w; ++i, p += mode) {
            // Must start at 0, because the copy fills only `mode` bytes and the rest would
            // otherwise be undefined.
            uint32_t v = 0;
            std::memcpy(&v, p, static_cast<size_t>(mode));
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c) {
                // Signed, because the target may be darker than the pixel: from 20 towards 10 at
                // 50 percent gives 20 - 5 = 15. The division drops fractions, so 10 towards 11 at
                // 50 percent stays at 10. The mask keeps the result from spilling into a
                // neighbouring channel.
                int ch = static_cast<int>((v >> shift[c]) & max[c]);
                uint32_t next =
                    static_cast<uint32_t>(ch + ((target[c] - ch) * percent) / 100) & max[c];
                out |= next << shift[c];
            }
            // Bits of the pixel that belong to none of the three channels are written back as 0.
            std::memcpy(p, &out, static_cast<size_t>(mode));
        }
    }
    surface->Unlock(nullptr);
    return 1;
}
