// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics engine's hot paths beside what a user would otherwise pick: SDL's
// blitters and SDL_image's PCX loader, on the same pixels. bench/README.md has the
// figures and targets.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/Blitters.h"
#include "gfx/GraphicsSystem.h"
#include "platform/Files.h"
#include "platform/TempFolder.h"

namespace {

// A fresh folder as the game's data and user folder.
struct Folder : plat::ScopedTempFolder {
    // The data and user folder are one path here, so a file written through this object, such as
    // s.spr or p.pcx below, is then opened by its bare name.
    Folder() : plat::ScopedTempFolder("taldrin-bench") { plat::SetFolders(path(), path()); }
};

// Low byte first. It overwrites bytes in place, so the string must already reach at + 1; it does
// not grow.
void Put16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v);
    s[at + 1] = static_cast<char>(v >> 8);
}
// The low half goes first, so bit 31, the hole flag of a sprite row, lands in the top bit of the
// last byte.
void Put32(std::string& s, size_t at, uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

constexpr int kW = 64, kH = 48, kSprites = 150;

// A 64 x 48 sprite: an ellipse with a few holes, about 40 % transparent.
std::vector<uint8_t> SpriteIndices() {
    std::vector<uint8_t> px(kW * kH, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The half axes, 34 and 26, are a little longer than half the sprite, so the ellipse
            // is cut by the edges and each row keeps some opaque pixels. Row 0 is inside from x =
            // 17 to 46, while the corner (0, 0) gives about 1.67 and stays 0.
            const double dx = (x - 31.5) / 34.0, dy = (y - 23.5) / 26.0;
            if (dx * dx + dy * dy > 1.0) continue;
            // Cuts 6 x 6 blocks along diagonals; in row 0 that clears x = 42 to 47.
            if ((x / 6 + y / 6) % 7 == 0) continue;
            // The values run from 1 to 254, so an opaque pixel never takes index 0, which means
            // transparent.
            px[y * kW + x] = static_cast<uint8_t>(1 + (x * 3 + y * 7) % 254);
        }
    return px;
}

std::string Palette() {
    std::string p(768, '\0');
    for (int i = 0; i < 768; ++i)
        p[i] = static_cast<char>(20 + (i * 37) % 230);
    return p;
}

// The sprite as a single-frame file, row type 1, with its test flags.
std::string SpriteFile() {
    const std::vector<uint8_t> px = SpriteIndices();
    // The 16-byte header and the table of 8-byte row entries are reserved first; pixel bytes are
    // then appended behind them, so s.size() is the place of the next row's data.
    std::string s(16 + 8 * kH, '\0');
    Put16(s, 0, 'Q' | ('X' << 8));
    Put16(s, 2, 1 | 0x10);
    Put16(s, 4, kW);
    Put16(s, 6, kH);
    for (int y = 0; y < kH; ++y) {
        int first = -1, last = -1;
        bool hole = false;
        for (int x = 0; x < kW; ++x)
            if (px[y * kW + x]) {
                if (first < 0) first = x;
                last = x;
            }
        // An empty row becomes column 0, whose pixel is 0, so the next line gives it a count of 0
        // and no bytes are stored.
        if (first < 0) first = last = 0;
        int count = px[y * kW + first] ? last - first + 1 : 0;
        // Only zeros between the first and last opaque pixel count as holes; those outside the
        // span are not stored at all.
        for (int x = first; x < first + count; ++x)
            hole |= px[y * kW + x] == 0;
        const size_t entry = 16 + 8 * y;
        // The offset counts from the row's own entry, not from the file's start. Row 0 spans x =
        // 17 to 41 without a hole: its data is at 400, its entry at 16, so it stores 384. Its 25
        // bytes put row 1's data at 425, and with the entry at 24 that stores 401.
        Put32(s, entry, static_cast<uint32_t>(s.size() - entry) | (hole ? 0x80000000u : 0));
        Put16(s, entry + 4, first);
        Put16(s, entry + 6, count);
        for (int x = first; x < first + count; ++x)
            s.push_back(static_cast<char>(px[y * kW + x]));
    }
    // The palette must be the last 768 bytes.
    return s + Palette();
}

// Positions over the whole screen and past every edge, the same every run.
std::vector<SDL_Point> Positions() {
    std::vector<SDL_Point> out;
    uint32_t seed = 12345;
    for (int i = 0; i < kSprites; ++i) {
        // The generator is written out with a fixed seed, and unsigned overflow wraps by
        // definition, so each benchmark gets the same list. The upper bits are used because the
        // low bits of such a generator repeat quickly.
        seed = seed * 214013 + 2531011;
        // x runs from -40 to 839 and y from -40 to 639, so some sprites are clipped at an edge and
        // some lie wholly outside the 800 x 600 screen.
        int x = static_cast<int>((seed >> 16) % 880) - 40;
        seed = seed * 214013 + 2531011;
        int y = static_cast<int>((seed >> 16) % 680) - 40;
        out.push_back({x, y});
    }
    return out;
}

// The display is released in the destructor's body, before the member g is destroyed.
struct Screen {
    Screen() { g.InitDisplay(800, 600, 16, reinterpret_cast<plat::HWND>(1), nullptr); }
    ~Screen() { g.ReleaseDisplay(); }
    GraphicsSystem g;
};

// Writing the file, opening the display and loading happen before the timed loop, so only painting
// is measured. The folder is declared before the screen and therefore outlives it. The flags go
// straight to qx_LoadAnim and are the only difference between the sprite benchmarks that call
// this.
void SpriteRun(benchmark::State& state, int flags) {
    Folder folder;
    folder.Write("s.spr", SpriteFile());
    Screen screen;
    screen.g.qx_LoadAnim("s.spr", 0, flags);
    const auto positions = Positions();
    for (auto _ : state) {
        for (const SDL_Point& p : positions)
            screen.g.qx_PaintAnim(0, 0, p.x, p.y, 0);
        benchmark::ClobberMemory();
    }
    // Counts sprites asked for, including those clipped away, just as SdlRun does, so the two
    // rates compare directly.
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_SoftwareSprites(benchmark::State& state) {
    SpriteRun(state, 0);
}
// The same on the portable loops, as on a processor without AVX-512BW.
void BM_SoftwareSpritesPortable(benchmark::State& state) {
    // The switch outlives this benchmark, so it must be turned on again afterwards, or the later
    // ones would run the portable loops too.
    blit::AllowWideSpans(false);
    SpriteRun(state, 0);
    blit::AllowWideSpans(true);
}
void BM_SurfaceSprites(benchmark::State& state) {
    SpriteRun(state, 1);
}

SDL_Surface* Target565() {
    return SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
}

SDL_Surface* Sprite8() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 8, SDL_PIXELFORMAT_INDEX8);
    const std::string pal = Palette();
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<Uint8>(pal[3 * i]), static_cast<Uint8>(pal[3 * i + 1]),
                      static_cast<Uint8>(pal[3 * i + 2]), 255};
    SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
    const auto px = SpriteIndices();
    // Copied row by row because SDL may pad a surface's rows, making the pitch larger than the
    // width.
    for (int y = 0; y < kH; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, px.data() + y * kW, kW);
    return s;
}

// Takes ownership of the sprite and frees it at the end; callers must not use it afterwards.
void SdlRun(benchmark::State& state, SDL_Surface* sprite) {
    SDL_Surface* target = Target565();
    const auto positions = Positions();
    for (auto _ : state) {
        for (const SDL_Point& p : positions) {
            // Built anew for each blit, because SDL_BlitSurface writes the clipped rectangle back
            // into it.
            SDL_Rect at{p.x, p.y, kW, kH};
            SDL_BlitSurface(sprite, nullptr, target, &at);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    SDL_FreeSurface(target);
    SDL_FreeSurface(sprite);
}

void BM_SdlKeyed8To565(benchmark::State& state) {
    SDL_Surface* sprite = Sprite8();
    // On an indexed surface the key is the palette index itself, so no colour has to be looked up.
    SDL_SetColorKey(sprite, SDL_TRUE, 0);
    SdlRun(state, sprite);
}

void BM_SdlRle565(benchmark::State& state) {
    SDL_Surface* s8 = Sprite8();
    SDL_Surface* sprite = SDL_ConvertSurfaceFormat(s8, SDL_PIXELFORMAT_RGB565, 0);
    SDL_FreeSurface(s8);
    // Index 0 became palette colour 0 in the conversion: that colour is the key.
    const std::string pal = Palette();
    SDL_SetColorKey(sprite, SDL_TRUE,
                    SDL_MapRGB(sprite->format, static_cast<Uint8>(pal[0]),
                               static_cast<Uint8>(pal[1]), static_cast<Uint8>(pal[2])));
    // SDL encodes the surface at a later blit, not here, so that one-time cost falls inside
    // SdlRun's loop.
    SDL_SetSurfaceRLE(sprite, 1);
    SdlRun(state, sprite);
}

// The level's view: four opaque pieces of 2 x 2 tiles of 800 x 600 make 800 x 440.
void BM_BackgroundPieces(benchmark::State& state) {
    Screen screen;
    IDirectDrawSurface7* tiles[4];
    for (auto& t : tiles)
        screen.g.CreateOffscreenSurface(800, 600, &t);
    for (auto _ : state) {
        // The pieces meet without overlap: two of 400 x 200 from row 80, then two of 400 x 240
        // from row 280, ending at row 520.
        plat::RECT a{400, 400, 800, 600}, b{0, 400, 400, 600}, c{400, 0, 800, 240},
            d{0, 0, 400, 240};
        screen.g.backBuffer->BltFast(0, 80, tiles[0], &a, plat::DDBLTFAST_WAIT);
        screen.g.backBuffer->BltFast(400, 80, tiles[1], &b, plat::DDBLTFAST_WAIT);
        screen.g.backBuffer->BltFast(0, 280, tiles[2], &c, plat::DDBLTFAST_WAIT);
        screen.g.backBuffer->BltFast(400, 280, tiles[3], &d, plat::DDBLTFAST_WAIT);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 800 * 440 * 2);
    // The tiles are released before the screen's destructor closes the display.
    for (auto& t : tiles)
        t->Release();
}

// The same rows of the same tiles into the same back buffer with memcpy alone: the
// layer's own cost is what BM_BackgroundPieces adds to this.
void BM_MemcpySameRows(benchmark::State& state) {
    Screen screen;
    IDirectDrawSurface7* tiles[4];
    uint8_t* from[4];
    int pitch = 0;
    for (int i = 0; i < 4; ++i) {
        screen.g.CreateOffscreenSurface(800, 600, &tiles[i]);
        plat::DDSURFACEDESC2 d;
        tiles[i]->Lock(nullptr, &d, 0, nullptr);
        from[i] = static_cast<uint8_t*>(d.lpSurface);
        // One pitch serves for all four tiles, since they are created with the same size.
        pitch = d.lPitch;
        tiles[i]->Unlock(nullptr);
    }
    plat::DDSURFACEDESC2 b;
    screen.g.backBuffer->Lock(nullptr, &b, 0, nullptr);
    uint8_t* to = static_cast<uint8_t*>(b.lpSurface);
    screen.g.backBuffer->Unlock(nullptr);
    struct Piece {
        int tile, sx, sy, h, dx, dy;
    };
    // The same rectangles as in BM_BackgroundPieces, as source corner, height and target corner;
    // the two lists must change together. The width is fixed at 400 pixels, the 800 bytes of each
    // memcpy.
    const Piece pieces[4] = {{0, 400, 400, 200, 0, 80},
                             {1, 0, 400, 200, 400, 80},
                             {2, 400, 0, 240, 0, 280},
                             {3, 0, 0, 240, 400, 280}};
    for (auto _ : state) {
        for (const Piece& p : pieces)
            for (int r = 0; r < p.h; ++r)
                std::memcpy(to + (p.dy + r) * b.lPitch + p.dx * 2,
                            from[p.tile] + (p.sy + r) * pitch + p.sx * 2, 800);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 800 * 440 * 2);
    for (auto& t : tiles)
        t->Release();
}

// One unbroken block of 704,000 bytes, with no rows or pitch to step over: what the view's size
// costs in copying alone.
void BM_MemcpyView(benchmark::State& state) {
    std::vector<uint8_t> from(800 * 440 * 2, 3), to(800 * 440 * 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 800 * 440 * 2);
}

void RleLine(std::string& out, const uint8_t* line, int n) {
    for (int i = 0; i < n;) {
        int run = 1;
        // A run stops at 63 because the count has only the six low bits of its byte.
        while (i + run < n && run < 63 && line[i + run] == line[i])
            ++run;
        // A byte of 0xC0 or more would be read as a count, so even a single one is written as a
        // run of 1. The bytes 5, 5, 5, 0xC8 become C3 05 C1 C8.
        if (run > 1 || line[i] >= 0xC0) {
            out.push_back(static_cast<char>(0xC0 | run));
            out.push_back(static_cast<char>(line[i]));
        } else {
            out.push_back(static_cast<char>(line[i]));
        }
        i += run;
    }
}

// A picture with flat areas and detail, as the level backgrounds have.
std::string PcxFile(int w, int h, int planes) {
    std::string s(128, '\0');
    s[0] = 10;
    s[1] = 5;
    s[2] = 1;
    s[3] = 8;
    // The header holds the last column and row, not the size, so 800 is stored as 799.
    Put16(s, 8, w - 1);
    Put16(s, 10, h - 1);
    s[65] = static_cast<char>(planes);
    // Lines have an even number of bytes: a width of 801 would give 802, while the widths used
    // here stay as they are.
    const int bpl = w + (w & 1);
    Put16(s, 66, bpl);
    std::vector<uint8_t> line(bpl);
    for (int y = 0; y < h; ++y)
        for (int p = 0; p < planes; ++p) {
            for (int x = 0; x < bpl; ++x) {
                // A checkerboard of 40 x 30 cells. A flat cell packs into two bytes, E8 3C at the
                // top of plane 0; in the others neighbouring bytes always differ, so the decoder
                // meets both long runs and single bytes.
                const bool flat = (x / 40 + y / 30) % 2 == 0;
                line[x] =
                    static_cast<uint8_t>(flat ? 60 + 40 * p + y / 64 : (x * (p + 1) + y * 3) % 256);
            }
            RleLine(s, line.data(), bpl);
        }
    // Only the one-plane picture carries a palette, after its marker byte; with three planes the
    // bytes are the colours.
    if (planes == 1) s += '\x0C' + Palette();
    return s;
}

void OurPcx(benchmark::State& state, int w, int h, int planes) {
    Folder folder;
    folder.Write("p.pcx", PcxFile(w, h, planes));
    GraphicsSystem g;
    // Each round opens, decodes and frees the picture, so the file access is part of the time,
    // whereas SdlPcx decodes from memory.
    for (auto _ : state) {
        IMG* img = g.OpenPicture("p.pcx", kDepth16);
        benchmark::DoNotOptimize(img);
        g.PoolFree(img);
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

void SdlPcx(benchmark::State& state, int w, int h, int planes) {
    const std::string file = PcxFile(w, h, planes);
    for (auto _ : state) {
        SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        // The 1 makes SDL_image close the stream, so it is not freed here.
        SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, "PCX");
        // Converting to RGB565 is timed as well, so that both sides end with 16-bit pixels.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB565, 0);
        benchmark::DoNotOptimize(c);
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_DecodePcx24(benchmark::State& state) {
    OurPcx(state, 2400, 768, 3);
}
void BM_SdlImagePcx24(benchmark::State& state) {
    SdlPcx(state, 2400, 768, 3);
}
void BM_DecodePcx8(benchmark::State& state) {
    OurPcx(state, 800, 600, 1);
}
void BM_SdlImagePcx8(benchmark::State& state) {
    SdlPcx(state, 800, 600, 1);
}

BENCHMARK(BM_SoftwareSprites);
BENCHMARK(BM_SoftwareSpritesPortable);
BENCHMARK(BM_SdlKeyed8To565);
BENCHMARK(BM_SurfaceSprites);
BENCHMARK(BM_SdlRle565);
BENCHMARK(BM_BackgroundPieces);
BENCHMARK(BM_MemcpySameRows);
BENCHMARK(BM_MemcpyView);
BENCHMARK(BM_DecodePcx24);
BENCHMARK(BM_SdlImagePcx24);
BENCHMARK(BM_DecodePcx8);
BENCHMARK(BM_SdlImagePcx8);

}  // namespace
