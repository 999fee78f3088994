// SPDX-License-Identifier: GPL-3.0-or-later
// info and png for pictures (PCX, HSI/RAW, PIC), sprite files and fonts, through the
// game's own loaders on a display of our own layer (nothing is shown).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datatool/DataTool.h"
#include "gfx/GraphicsSystem.h"
#include "gfx/SpriteFormat.h"
#include "platform/Files.h"
#include "platform/Frame.h"
#include "res/EngineObject.h"

namespace {

// Describes a picture, sprite or font file as text, or draws it into a PNG, loading it through
// GraphicsSystem. InfoGraphics and PngCommand ask KindOf what the file is and hand it to the
// function for that kind. Drawing loads the file twice: a probe GraphicsSystem gives the size,
// SheetFits checks it, and a second one opens a display of that size, on which the file is loaded
// again and drawn before WriteSurface saves it. Details of pictures are printed from the raw
// header bytes, once the loader has accepted the file.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The dot is part of the result and capitals are folded, so "A.PCX" gives ".pcx"; a name without a
// dot gives an empty string.
std::string Extension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : Lower(name.substr(dot));
}

// Reads up to `count` bytes from the start of the file. The result is only as long as what was
// read, and empty when the file cannot be opened, so its size tells which header fields are there.
std::vector<uint8_t> Head(const std::string& name, size_t count) {
    std::vector<uint8_t> out(count);
    int fd = plat::Open(name.c_str(), plat::kOpenRead);
    if (fd < 0) return {};
    int n = plat::Read(fd, out.data(), static_cast<uint32_t>(count));
    plat::Close(fd);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The PCX and PIC fields are read low byte first, the HSI ones high byte first: the bytes 40 01
// (hex) are 320 here and 16385 in Be16.
uint32_t Le16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
uint32_t Be16(const uint8_t* p) {
    return (p[0] << 8) | p[1];
}

// Sides are raised to at least 1, since a sprite file without frames gives a sheet of width 0. The
// window handle is merely a non-null value; no window is created for it here.
bool OpenDisplay(GraphicsSystem& g, int width, int height, int depth) {
    return g.InitDisplay(std::max(width, 1), std::max(height, 1), depth,
                         reinterpret_cast<plat::HWND>(1), nullptr) == 1;
}

// A sheet the tool draws is a display of its size: as large as a surface may be, and
// no more memory than a picture takes.
bool SheetFits(const char* what, int64_t width, int64_t height, int depth) {
    // Worked out in 64 bits, because the summed width of many frames can make a product too big
    // for 32. A sheet of 640 x 480 at depth 24 takes 640 * 480 * 3 = 921600 bytes.
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(depth / 8);
    if (width <= kMaxSurfaceSide && height <= kMaxSurfaceSide && bytes <= kMaxPictureBytes)
        return true;
    std::fprintf(stderr,
                 "taldrin-data: the %s would be %lld x %lld pixels; at most %u on a side and "
                 "%llu MB are drawn\n",
                 what, static_cast<long long>(width), static_cast<long long>(height),
                 kMaxSurfaceSide, static_cast<unsigned long long>(kMaxPictureBytes >> 20));
    return false;
}

// Gives an exit status, 0 or 1, that callers return as it is. The palette matters to 8-bit
// surfaces; callers pass null for the other depths. The message names the path as the user typed
// it, not the form OutputPath makes.
int WriteSurface(IDirectDrawSurface7* s, const plat::PALETTEENTRY* palette,
                 const std::string& out) {
    if (!s->SaveAsPng(OutputPath(out).c_str(), palette)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

enum class Kind { Pcx, Hsi, Pic, Sprite, Font, Unknown };

// The order of the tests matters. The extensions .spr, .fnt and .pic win over the content; then
// the "mhwanh" signature wins over a .pcx extension; a first byte of 10 is tried last, so it makes
// a PCX of a file whose extension says nothing.
Kind KindOf(const std::string& name) {
    const std::string ext = Extension(name);
    const std::vector<uint8_t> head = Head(name, 8);
    if (ext == ".spr") return Kind::Sprite;
    if (ext == ".fnt") return Kind::Font;
    if (ext == ".pic") return Kind::Pic;
    if (head.size() >= 6 && std::memcmp(head.data(), "mhwanh", 6) == 0) return Kind::Hsi;
    if (ext == ".hsi" || ext == ".raw") return Kind::Hsi;
    if (ext == ".pcx" || (!head.empty() && head[0] == 10)) return Kind::Pcx;
    return Kind::Unknown;
}

// OpenPicture, saying why when the loader refuses a picture without a message of its
// own (a size below one pixel).
IMG* OpenPictureSaying(GraphicsSystem& g, const std::string& name, Kind kind, int depth) {
    // An unchanged count after a failed load means that the loader reported nothing, and only then
    // is a message added here.
    const int before = ErrorCount();
    IMG* img = g.OpenPicture(name.c_str(), depth);
    if (img || ErrorCount() != before) return img;
    const std::vector<uint8_t> h = Head(name, 128);
    // Both stay 0 when the header is too short to hold a size, and the message then says 0 x 0.
    int width = 0, height = 0;
    if (kind == Kind::Pcx && h.size() >= 12) {
        // The corners are inclusive: 0 to 319 is 320 pixels. The casts come before the subtraction
        // so that a right edge left of the left one gives zero or less, where unsigned values
        // would wrap to a huge width.
        width = int(Le16(&h[8])) - int(Le16(&h[4])) + 1;
        height = int(Le16(&h[10])) - int(Le16(&h[6])) + 1;
    } else if (kind == Kind::Hsi && h.size() >= 12) {
        width = int(Be16(&h[8]));
        height = int(Be16(&h[10]));
    } else if (kind == Kind::Pic && h.size() >= 8) {
        width = int(Le16(&h[4]));
        height = int(Le16(&h[6]));
    }
    std::fprintf(stderr, "%s: the picture is %d x %d pixels; the game loads nothing from it\n",
                 name.c_str(), width, height);
    return nullptr;
}

int PictureInfo(const std::string& name, Kind kind) {
    GraphicsSystem g;
    IMG* img = OpenPictureSaying(g, name, kind, kDepth16);  // the loader decides validity
    if (!img) return 1;
    // Only the loader's verdict was wanted; the figures printed below come from the file's own
    // header.
    g.PoolFree(img);
    const std::vector<uint8_t> h = Head(name, 128);
    if (kind == Kind::Pcx) {
        std::printf("manufacturer: %u\nversion: %u\nencoding: %u\nbits_per_pixel: %u\n", h[0], h[1],
                    h[2], h[3]);
        std::printf("xmin: %u\nymin: %u\nxmax: %u\nymax: %u\nplanes: %u\nbytes_per_line: %u\n",
                    Le16(&h[4]), Le16(&h[6]), Le16(&h[8]), Le16(&h[10]), h[65], Le16(&h[66]));
        std::printf("width: %d\nheight: %d\n", int(Le16(&h[8])) - int(Le16(&h[4])) + 1,
                    int(Le16(&h[10])) - int(Le16(&h[6])) + 1);
    } else if (kind == Kind::Hsi) {
        std::printf("version: %u\nwidth: %u\nheight: %u\npalette_entries: %u\ncompression: %u\n",
                    Be16(&h[6]), Be16(&h[8]), Be16(&h[10]), Be16(&h[12]), Be16(&h[20]));
    } else {
        std::printf("width: %u\nheight: %u\n", Le16(&h[4]), Le16(&h[6]));
    }
    return 0;
}

int SpriteInfo(const std::string& name) {
    GraphicsSystem g;
    if (!OpenDisplay(g, 16, 16, 8)) return 1;  // 8-bit: files without a palette load too
    int status = 1;
    // Zero is success for this loader, unlike InitDisplay, where it is 1. The animation goes into
    // slot 0, which is read back below.
    if (g.qx_LoadAnim(name.c_str(), 0, 0) == 0) {
        const AnimSlot& a = g.anims[0];
        std::printf("frame_count: %d\n", a.frameCount);
        for (int k = 0; k < a.frameCount; ++k) {
            const FrameInfo& f = a.frameInfos[k];
            // A header that starts with a zero word has no row type and prints as "plain";
            // otherwise the type is the low four bits of the third byte, so 0x23 gives 3.
            const int rowType = sprite::U16(f.header) == 0 ? -1 : (f.header[2] & 0x0F);
            std::printf(
                "frame_%d_width: %u\nframe_%d_height: %u\nframe_%d_ox: %d\nframe_%d_oy: %d\n"
                "frame_%d_fx: %d\nframe_%d_fy: %d\nframe_%d_row_type: %s\n",
                k, f.width, k, f.height, k, f.ox, k, f.oy, k, f.fx, k, f.fy, k,
                rowType < 0 ? "plain" : std::to_string(rowType).c_str());
        }
        status = 0;
    }
    g.ReleaseDisplay();
    return status;
}

int FontInfo(const std::string& name) {
    GraphicsSystem g;
    Font* f = g.LoadFont(name.c_str());
    if (!f) return 1;
    std::printf("type: %d\nfirst: %d\nheight: %d\nbaseline: %d\npitch: %d\n", f->type, f->first,
                f->height, f->baseline, f->pitch);
    g.PoolFree(f);
    return 0;
}

int PicturePng(const std::string& name, Kind kind, const std::string& out, int depth) {
    GraphicsSystem probe;
    IMG* img = OpenPictureSaying(probe, name, kind, depth == 8 ? kDepthIndexed : kDepth24);
    if (!img) return 1;
    // Copied out because the image goes back to the pool before the size is used.
    const int w = img->width, h = img->height;
    probe.PoolFree(img);
    if (!SheetFits("picture", w, h, depth)) return 1;
    GraphicsSystem g;
    if (!OpenDisplay(g, w, h, depth)) return 1;
    img = g.LoadPicture(name.c_str());
    if (img && img->format == IMG_INDEXED) {
        // On a 16-bit or true-colour display the game takes only the indices of an
        // HSI/RAW or PIC picture; the picture is shown through the file's palette.
        IMG* withPalette = g.OpenPicture(name.c_str(), kDepthIndexed);
        g.PoolFree(img);
        // This may be null if the second load fails, which is why each step below tests `img`
        // again.
        img = withPalette;
    }
    // The HSI/RAW loader keeps 6 bits a channel; the picture shows them as 8.
    if (img && img->format == IMG_INDEXED_PAL && kind == Kind::Hsi) {
        // The palette follows the pixels, one byte for each of the w * h, as 256 triples, 768
        // bytes in all. Scaling by 255 / 63 with the product first takes 63 to 255 and 32 to 129.
        uint8_t* p = img->Pixels() + static_cast<size_t>(w) * h;
        for (int i = 0; i < 768; ++i)
            p[i] = static_cast<uint8_t>(p[i] * 255 / 63);
    }
    int status = 1;
    IDirectDrawSurface7* s = nullptr;
    if (img && g.CreateOffscreenSurface(w, h, &s) == plat::DD_OK) {
        g.qx_CopyDataToSurface(img, 0, 0, w, h, 0, 0, s);
        plat::PALETTEENTRY pal[256];
        // Without a palette in the picture, an 8-bit PNG shows each index as the gray of the same
        // value.
        if (depth == 8 && img->format == IMG_INDEXED_PAL) {
            const uint8_t* p = img->Pixels() + static_cast<size_t>(w) * h;
            for (int i = 0; i < 256; ++i)
                pal[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2], 0};
        } else {
            for (int i = 0; i < 256; ++i)
                pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                          0};
        }
        // Must come before the surface is released.
        status = WriteSurface(s, depth == 8 ? pal : nullptr, out);
        s->Release();
    } else if (img) {
        // Reached only when the picture loaded but its surface could not be made.
        std::fprintf(stderr, "taldrin-data: no memory for a surface of %d x %d pixels\n", w, h);
    }
    if (img) g.PoolFree(img);
    g.ReleaseDisplay();
    return status;
}

int SpritePng(const std::string& name, const std::string& out, int depth) {
    GraphicsSystem probe;
    if (!OpenDisplay(probe, 16, 16, 8)) return 1;
    if (probe.qx_LoadAnim(name.c_str(), 0, 0) != 0) {
        probe.ReleaseDisplay();
        return 1;
    }
    // The frames stand side by side, so widths add up and the tallest sets the height: frames of
    // 10 x 20 and 30 x 15 need a sheet of 40 x 20. Height starts at 1 so that a file without
    // frames still has a row.
    int64_t width = 0, height = 1;
    for (int k = 0; k < probe.anims[0].frameCount; ++k) {
        width += probe.anims[0].frameInfos[k].width;
        height = std::max<int64_t>(height, probe.anims[0].frameInfos[k].height);
    }
    probe.ReleaseDisplay();
    if (!SheetFits("sheet of the frames", width, height, depth)) return 1;
    GraphicsSystem g;
    // The animation is loaded only if the display opened, as the && stops at the first failure.
    const bool ready = OpenDisplay(g, static_cast<int>(width), static_cast<int>(height), depth) &&
                       g.qx_LoadAnim(name.c_str(), 0, 0) == 0;
    if (!ready) {
        g.ReleaseDisplay();
        return 1;
    }
    g.ClearScreen();
    g.ClearScreen();
    const AnimSlot& a = g.anims[0];
    // Each frame at its place in the strip, unmoved by its offsets.
    int x = 0;
    for (int k = 0; k < a.frameCount; ++k) {
        const FrameInfo& f = a.frameInfos[k];
        // Taking the offsets away here cancels them in the painting: a frame due at 40 with an ox
        // of 5 is painted at 35 and lands at 40.
        g.qx_PaintAnim(0, static_cast<uint32_t>(k), x - f.ox, -f.oy, 0);
        x += static_cast<int>(f.width);
    }
    plat::PALETTEENTRY pal[256];
    // For a file without a palette `pal` stays unfilled, and the call below then passes null
    // instead.
    if (a.palette) {
        for (int i = 0; i < 256; ++i)
            pal[i] = {a.palette[3 * i], a.palette[3 * i + 1], a.palette[3 * i + 2], 0};
    }
    int status = WriteSurface(g.backBuffer, depth == 8 && a.palette ? pal : nullptr, out);
    g.ReleaseDisplay();
    return status;
}

int FontPng(const std::string& name, const std::string& out, int depth) {
    GraphicsSystem probe;
    Font* f = probe.LoadFont(name.c_str());
    if (!f) return 1;
    // A cell holds the widest glyph; the loader keeps glyphs and rows small.
    int64_t cell = 1;
    for (int c = f->first; c < 256; ++c)
        cell = std::max<int64_t>(cell, (f->glyphs[c - f->first] & 0xFFFF) + 2);
    const int64_t rowHeight = int64_t{f->height} + 2;
    const int chars = 256 - f->first;
    // Rounds up, so that a last row that is not full still counts: with `first` at 33 there are
    // 223 characters, and (223 + 15) / 16 is 14 rows.
    const int columns = 16, rows = (chars + columns - 1) / columns;
    probe.PoolFree(f);
    if (!SheetFits("sheet of the glyphs", columns * cell, rows * rowHeight, depth)) return 1;
    GraphicsSystem g;
    if (!OpenDisplay(g, static_cast<int>(columns * cell), static_cast<int>(rows * rowHeight),
                     depth)) {
        return 1;
    }
    // The probe's font has been freed, so the one to draw with is loaded anew from `g`, which also
    // has to free it.
    f = g.LoadFont(name.c_str());
    if (!f) {
        g.ReleaseDisplay();
        return 1;
    }
    g.ClearScreen();
    g.ClearScreen();
    if (depth == 8) {
        for (int i = 0; i < 256; ++i)
            g.paletteEntries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                   static_cast<uint8_t>(i), 0};
        g.paletteEntries[255] = {63, 63, 63, 0};
    }
    for (int i = 0; i < chars; ++i) {
        char text[2] = {static_cast<char>(f->first + i), 0};
        // A zero entry has no glyph; its cell stays empty and the later characters keep their
        // places.
        if (!f->glyphs[i]) continue;
        // Cells fill row by row: character 35 is in column 3 of row 2, and with cells of 9 its
        // left edge is 3 * 9 + 1 = 28. The glyph's own offset is subtracted so that it starts
        // there.
        g.DrawText(static_cast<int>((i % columns) * cell + 1 - f->offset[i]),
                   static_cast<int>((i / columns) * rowHeight + 1 + f->baseline), text, f,
                   0xFFFFFF);
    }
    // The PNG gets this plain ramp and not the display's palette, whose entry 255 differs.
    plat::PALETTEENTRY gray[256];
    for (int i = 0; i < 256; ++i)
        gray[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    int status = WriteSurface(g.backBuffer, depth == 8 ? gray : nullptr, out);
    g.PoolFree(f);
    g.ReleaseDisplay();
    return status;
}

}  // namespace

int InfoGraphics(const std::string& file) {
    switch (KindOf(file)) {
        case Kind::Pcx:
            return PictureInfo(file, Kind::Pcx);
        case Kind::Hsi:
            return PictureInfo(file, Kind::Hsi);
        case Kind::Pic:
            return PictureInfo(file, Kind::Pic);
        case Kind::Sprite:
            return SpriteInfo(file);
        case Kind::Font:
            return FontInfo(file);
        default:
            // Nothing has been printed by now, so the caller is free to try the file as another
            // kind.
            return -1;
    }
}

int PngCommand(const Args& args) {
    int depth = 24;
    // The option is accepted only after both file names.
    if (args.size() == 4 && args[2] == "--depth") {
        // Text that is not a number becomes 0, which the check below refuses.
        depth = std::atoi(args[3].c_str());
    } else if (args.size() != 2) {
        std::fputs("usage: taldrin-data png FILE OUT.png [--depth 8|16|24|32]\n", stderr);
        return 2;
    }
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) {
        std::fputs("taldrin-data: --depth is 8, 16, 24 or 32\n", stderr);
        return 2;
    }
    const std::string& file = args[0];
    // Tested first because KindOf goes by the extension for several kinds and would name one even
    // for a file that does not exist.
    if (plat::GetFileAttributesA(file.c_str()) == plat::INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "Kann %s nicht oeffnen\n", file.c_str());
        return 1;
    }
    switch (KindOf(file)) {
        case Kind::Pcx:
        case Kind::Hsi:
        case Kind::Pic:
            return PicturePng(file, KindOf(file), args[1], depth);
        case Kind::Sprite:
            return SpritePng(file, args[1], depth);
        case Kind::Font:
            return FontPng(file, args[1], depth);
        default:
            std::fprintf(stderr, "%s: not a file kind taldrin-data can draw\n", file.c_str());
            return 1;
    }
}
