// The processor's pixel loops: sprite frames from the file image, pictures into
// surfaces, and tinting.
#include <algorithm>
#include <cstring>

#include "gfx/GraphicsSystem.h"
#include "gfx/SpriteFormat.h"
#include "res/EngineObject.h"

using namespace plat;
using namespace sprite;

namespace {

template <int Mode>
struct Pixel;
template <>
struct Pixel<1> {
    using Entry = uint8_t;
    static void Put(uint8_t* d, const void*, uint8_t i) { *d = i; }
};
template <>
struct Pixel<2> {
    static void Put(uint8_t* d, const void* pal, uint8_t i) {
        std::memcpy(d, static_cast<const uint16_t*>(pal) + i, 2);
    }
};
template <>
struct Pixel<3> {
    static void Put(uint8_t* d, const void* pal, uint8_t i) {
        // Little-endian: the entry's low three bytes are the pixel.
        std::memcpy(d, static_cast<const uint32_t*>(pal) + i, 3);
    }
};
template <>
struct Pixel<4> {
    static void Put(uint8_t* d, const void* pal, uint8_t i) {
        std::memcpy(d, static_cast<const uint32_t*>(pal) + i, 4);
    }
};

// n pixels from src; d is the first destination pixel, step +Mode or -Mode bytes.
template <int Mode, bool Mirror, bool Test>
void Span(uint8_t* d, const uint8_t* src, int n, const void* pal) {
    constexpr int step = Mirror ? -Mode : Mode;
    if constexpr (!Test && Mode == 1 && !Mirror) {
        std::memcpy(d, src, static_cast<size_t>(n));
        return;
    }
    int i = 0;
    if constexpr (Test) {
        for (; i + 16 <= n; i += 16) {
            for (int g = 0; g < 16; g += 4) {
                uint32_t four;
                std::memcpy(&four, src + i + g, 4);
                if (four == 0) continue;
                if (((four - 0x01010101u) & ~four & 0x80808080u) == 0) {
                    // No index 0 among the four: no test per pixel.
                    for (int k = 0; k < 4; ++k)
                        Pixel<Mode>::Put(d + (i + g + k) * step, pal, src[i + g + k]);
                    continue;
                }
                for (int k = 0; k < 4; ++k) {
                    const uint8_t c = src[i + g + k];
                    if (c) Pixel<Mode>::Put(d + (i + g + k) * step, pal, c);
                }
            }
        }
        for (; i + 4 <= n; i += 4) {
            uint32_t four;
            std::memcpy(&four, src + i, 4);
            if (four == 0) continue;
            if (((four - 0x01010101u) & ~four & 0x80808080u) == 0) {
                for (int k = 0; k < 4; ++k)
                    Pixel<Mode>::Put(d + (i + k) * step, pal, src[i + k]);
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                const uint8_t c = src[i + k];
                if (c) Pixel<Mode>::Put(d + (i + k) * step, pal, c);
            }
        }
        for (; i < n; ++i) {
            const uint8_t c = src[i];
            if (c) Pixel<Mode>::Put(d + i * step, pal, c);
        }
    } else {
        for (; i < n; ++i)
            Pixel<Mode>::Put(d + i * step, pal, src[i]);
    }
}

using SpanFn = void (*)(uint8_t*, const uint8_t*, int, const void*);

template <int Mode>
SpanFn Pick(bool mirror, bool test) {
    if (mirror) return test ? Span<Mode, true, true> : Span<Mode, true, false>;
    return test ? Span<Mode, false, true> : Span<Mode, false, false>;
}

SpanFn PickSpan(int mode, bool mirror, bool test) {
    switch (mode) {
        case 1:
            return Pick<1>(mirror, test);
        case 2:
            return Pick<2>(mirror, test);
        case 3:
            return Pick<3>(mirror, test);
        default:
            return Pick<4>(mirror, test);
    }
}

}  // namespace

void GraphicsSystem::qx_PutCutTransIMGNoTest(int nr, int frame, int dx, int dy, int sx, int sy,
                                             int w, int h, int flags) {
    DDSURFACEDESC2 desc;
    HRESULT hr = backBuffer->Lock(nullptr, &desc, DDLOCK_WRITEONLY | DDLOCK_WAIT, nullptr);
    if (hr != DD_OK) {
        LogError("qx_PutCutTransIMGNoTest : Can't lock Surface >>%s", DisplayErrorText(hr));
        return;
    }
    const AnimSlot& a = anims[nr];
    const FrameInfo& f = a.frameInfos[frame];
    const uint8_t* header = f.header;
    const int mode = PixelMode;
    const bool mirror = flags & 1;
    const int pitch = desc.lPitch;
    uint8_t* row =
        static_cast<uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(dy) * pitch + dx * mode;
    const int frameWidth = U16(header + 4);
    if (mirror) sx = frameWidth - sx - w;
    const void* pal = a.FastPal;
    const SpanFn tested = PickSpan(mode, mirror, true);
    const SpanFn plain = PickSpan(mode, mirror, false);
    // Mirrored spans start at the rectangle's right edge and run leftwards.
    const int mirrorBase = (w - 1) * mode;
    if (U16(header) == 0) {
        const uint8_t* src = header + kHeaderSize + static_cast<size_t>(sy) * frameWidth + sx;
        for (int r = 0; r < h; ++r, src += frameWidth, row += pitch)
            tested(mirror ? row + mirrorBase : row, src, w, pal);
    } else {
        const int rowType = header[2] & 0x0F;
        const int entry = EntrySize(rowType);
        const uint8_t* e = header + kHeaderSize + static_cast<size_t>(sy) * entry;
        for (int r = 0; r < h; ++r, e += entry, row += pitch) {
            const RowSpan span = ReadRow(e, rowType);
            const int off = sx - static_cast<int>(span.x);
            int count = static_cast<int>(span.count);
            const uint8_t* src = e + span.delta;
            int lead = 0, visible = w;
            if (off < 0) {
                lead = -off;
                visible = w + off;
            } else {
                src += off;
                count -= off;
            }
            const int n = std::min(visible, count);
            if (visible < 1 || count < 1) continue;
            uint8_t* d = mirror ? row + (w - 1 - lead) * mode : row + lead * mode;
            (span.test ? tested : plain)(d, src, n, pal);
        }
    }
    backBuffer->Unlock(nullptr);
}

int GraphicsSystem::qx_CopyDataToSurface(const IMG* img, int sx, int sy, int w, int h, int dx,
                                         int dy, IDirectDrawSurface7* surface) {
    if (!img || !surface) return 1;
    const int iw = img->width, ih = img->height;
    // Outside corners are cut conventionally: both rectangles move together.
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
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
    const uint8_t* pal = pixels + static_cast<size_t>(iw) * ih;
    uint8_t* drow = static_cast<uint8_t*>(desc.lpSurface) +
                    static_cast<ptrdiff_t>(dy) * desc.lPitch + dx * mode;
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
        uint32_t lut[256];
        for (int i = 0; i < 256; ++i)
            lut[i] = ConvertColour(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
        for (int r = 0; r < h; ++r, drow += desc.lPitch, srow += srcPitch)
            for (int x = 0; x < w; ++x)
                put(drow + x * mode, lut[srow[x]]);
    } else if (format == IMG_RGB565) {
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
                put(drow + x * mode, (red * ChannelMaxRed / 31) << ChannelShiftRed |
                                         (green * ChannelMaxGreen / 63) << ChannelShiftGreen |
                                         (blue * ChannelMaxBlue / 31) << ChannelShiftBlue);
            }
        }
    } else if (format == IMG_BGR24) {
        for (int r = 0; r < h; ++r, drow += desc.lPitch, srow += srcPitch) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = srow + 3 * x;
                put(drow + x * mode, ConvertColour(p[2], p[1], p[0]));
            }
        }
    }
    surface->Unlock(nullptr);
    return 1;
}

int GraphicsSystem::qx_MarkArea(IDirectDrawSurface7* surface, int x, int y, int w, int h,
                                uint32_t colour, int percent) {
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
    HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    if (hr != DD_OK) {
        LogError("qx_MarkArea : Can't lock Surface >>%s", DisplayErrorText(hr));
        return 0;
    }
    const int sw = static_cast<int>(desc.dwWidth), sh = static_cast<int>(desc.dwHeight);
    if (x >= sw || y >= sh || w < 1 || h < 1 || PixelMode < 2) {
        surface->Unlock(nullptr);
        return 1;
    }
    if (x + w > sw) w = sw - x;
    if (y + h > sh) h = sh - y;
    const uint32_t max[3] = {ChannelMaxRed, ChannelMaxGreen, ChannelMaxBlue};
    const uint32_t shift[3] = {ChannelShiftRed, ChannelShiftGreen, ChannelShiftBlue};
    int target[3];
    for (int c = 0; c < 3; ++c)
        target[c] = static_cast<int>(((colour >> (8 * c)) & 0xFF) * max[c] / 255);
    const int mode = PixelMode;
    for (int r = 0; r < h; ++r) {
        uint8_t* p = static_cast<uint8_t*>(desc.lpSurface) +
                     static_cast<ptrdiff_t>(y + r) * desc.lPitch + x * mode;
        for (int i = 0; i < w; ++i, p += mode) {
            uint32_t v = 0;
            std::memcpy(&v, p, static_cast<size_t>(mode));
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c) {
                int ch = static_cast<int>((v >> shift[c]) & max[c]);
                uint32_t next =
                    static_cast<uint32_t>(ch + ((target[c] - ch) * percent) / 100) & max[c];
                out |= next << shift[c];
            }
            std::memcpy(p, &out, static_cast<size_t>(mode));
        }
    }
    surface->Unlock(nullptr);
    return 1;
}
