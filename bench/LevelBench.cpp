// SPDX-License-Identifier: GPL-3.0-or-later
// One level frame as the game draws it, its ticks, and the level's set-up, beside SDL
// doing the same work. bench/README.md has the figures and targets.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameMain.h"
#include "core/Services.h"
#include "game/Aircraft.h"
#include "game/GameObject.h"
#include "game/Guns.h"
#include "game/Level.h"
#include "gfx/Blitters.h"
#include "gfx/SpriteFormat.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/TempFolder.h"
#include "platform/Win32Types.h"
#include "support/StockData.h"

namespace {

// The game on the headless backend over the stock data, with level 0 set up; one for
// each run of a benchmark, since the other benchmarks start and stop the platform and
// the services of their own in between.
struct LevelWorld {
    LevelWorld() {
        plat::SetFolders(StockDataFolder(), user.path());
        plat::PortOptions options;
        options.backend = "headless";
        std::string error;
        plat::StartPlatform(options, &error);
        services = std::make_unique<ServiceObjects>();
        ok = InitWindowAndDevices(plat::SW_SHOWNORMAL) == 1 && SetUpLevel(level, 0, false) == 1;
    }
    ~LevelWorld() {
        ReleaseLevel(level);
        ShutdownApp();
        services.reset();
        plat::StopPlatform();
    }
    plat::ScopedTempFolder user{"taldrin-levelbench"};
    std::unique_ptr<ServiceObjects> services;
    LevelState level{};
    bool ok = false;
};

// A busy scene over a view with four background pieces: the gun and a flash, then
// aircraft of every kind with heavy trails, wrecks and blasts, up to `objects` in all.
void BuildScene(LevelState& l, int objects) {
    // The pool and the display list are cleared together, because the list links objects that lie
    // in the pool.
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    gGraphics->ClearDisplayList();
    GunSetupObjects();
    // The float and whole scroll values have to agree, and worldX is scrollXInt + cursorX, 1000 +
    // 400. SdlFrame's background pieces are worked out for exactly this scroll.
    l.scrollX = 1000.0f;
    l.scrollXInt = 1000;
    l.scrollY = 200.0f;
    l.scrollYInt = 200;
    l.cursorX = 400;
    l.mouseY = 300;
    l.worldX = 1400;
    l.levelTimer = 5000;
    l.battle.score = 1250;
    l.battle.baseHealth = 64;
    l.battle.shotPending = 0;
    l.gun.heat = 120;
    GunAimTick(l);
    ObjectPool[kFlashSlot1].x = 1390.0f;
    ObjectPool[kFlashSlot1].y = 460.0f;
    // Three places count as taken before the loop, so 10 objects leave room for seven more.
    int made = 3;
    for (int i = 0; made < objects; ++i) {
        // x runs from 1020 to 1779 and y from 230 to 609, inside the view's 1000 to 1799 and 200
        // to 639, so these points are all on screen.
        const int x = 1020 + (i * 97) % 760, y = 230 + (i * 53) % 380;
        const AircraftKind kind = static_cast<AircraftKind>(i % kAircraftKinds);
        const AircraftType& type = TypeOf(kind);
        const int role = i % 6;
        // An aircraft and its trail need two places. With 10 objects, three pairs bring the count
        // from 3 to 9; i = 3 then has room for one only and falls through to the last branch,
        // which adds a blast and makes exactly 10.
        if (role < 4 && made + 2 <= objects) {
            GameObject* o = AllocObject();
            StartAircraft(o, kind, x, l.worldWidth, static_cast<uint32_t>(i & 1), &l.battle, 2,
                          100);
            // Set after StartAircraft, which is given no height, so that the scene's own y is the
            // one that stays.
            o->y = static_cast<float>(y);
            o->frame = (i * 5) % gGraphics->anims[type.anim].frameCount;
            gGraphics->AnimateObject(o);
            // The trail lies one depth below its aircraft and takes over its flags, frame and
            // delay, so both face the same way and start in step.
            GameObject* c = SpawnEffect(type.heavyTrailAnim, x, y, o->depth - 1);
            c->update = UpdateCompanion;
            c->flags = o->flags;
            c->frame = o->frame;
            c->frameDelay = o->frameDelay;
            o->companion = c;
            made += 2;
        } else if (role == 4) {
            GameObject* w = SpawnEffect(type.destroyedAnim, x, y, 501);
            w->frame = i % 8;
            made += 1;
        } else {
            // Of the blasts at i = 5, 11, 17 and so on, every second one uses animation 15 at a
            // fixed height; the rest, and a lone last place, use 14.
            GameObject* b = i % 12 == 5 ? SpawnEffect(15, 1400 + i % 300, 438, 87)
                                        : SpawnEffect(14, x, 620, 1000);
            b->frame = i % 10;
            made += 1;
        }
    }
}

// The background goes first because the objects are painted over it. Nothing is presented here:
// BM_LevelSetUp flips by itself.
void DrawFrame(const LevelState& l) {
    DrawBackground(l);
    DrawLevelObjects(l);
}

void BM_LevelFrame(benchmark::State& state) {
    LevelWorld w;
    if (!w.ok) {
        state.SkipWithError("the level did not set up");
        return;
    }
    BuildScene(w.level, static_cast<int>(state.range(0)));
    // portable: the pixel loops a processor without AVX-512BW runs.
    blit::AllowWideSpans(state.range(1) == 0);
    for (auto _ : state) {
        DrawFrame(w.level);
        benchmark::ClobberMemory();
    }
    blit::AllowWideSpans(true);
}

// The same scene through SDL: RGB565 surfaces of the same tiles and frames (the frames
// with an RLE colour key), blitted to an RGB565 screen in the game's order.
struct SdlScene {
    SDL_Surface* screen = nullptr;
    std::vector<SDL_Surface*> tiles;
    // Keeps one copy for each animation, frame and direction, so a frame shown by several objects
    // is copied once. The map owns the surfaces.
    std::map<std::tuple<int, int, bool>, SDL_Surface*> frames;

    ~SdlScene() {
        SDL_FreeSurface(screen);
        for (SDL_Surface* s : tiles)
            SDL_FreeSurface(s);
        for (auto& f : frames)
            SDL_FreeSurface(f.second);
    }

    // Copies a 16-bit surface row by row, since the two pitches may differ. With keyed, pixel
    // value 0 becomes transparent and RLE is asked for; the caller owns the result.
    static SDL_Surface* Copy(IDirectDrawSurface7* from, bool keyed) {
        plat::DDSURFACEDESC2 d;
        from->Lock(nullptr, &d, plat::DDLOCK_READONLY, nullptr);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(d.dwWidth),
                                                        static_cast<int>(d.dwHeight), 16,
                                                        SDL_PIXELFORMAT_RGB565);
        for (uint32_t y = 0; y < d.dwHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                        static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch, d.dwWidth * 2);
        from->Unlock(nullptr);
        if (keyed) {
            SDL_SetColorKey(s, SDL_TRUE, 0);
            SDL_SetSurfaceRLE(s, 1);
        }
        return s;
    }

    SDL_Surface* Frame(int anim, int frame, bool mirrored) {
        const auto key = std::make_tuple(anim, frame, mirrored);
        auto it = frames.find(key);
        if (it != frames.end()) return it->second;
        // An animation without mirrored surfaces gives its plain frame even when a mirrored one is
        // asked for.
        const AnimSlot& a = gGraphics->anims[anim];
        IDirectDrawSurface7* source =
            mirrored && a.flipSurfaces ? a.flipSurfaces[frame] : a.surfaces[frame];
        return frames[key] = Copy(source, true);
    }

    // A frame at the paint point (x, y) of the screen, placed as the game places it;
    // a part of a frame goes where the frame's corner would.
    struct Blit {
        // Null stands for the two black bands rather than a picture.
        SDL_Surface* surface;
        SDL_Rect from, to;
        bool inView;
    };
    std::vector<Blit> blits;
    // Paint copies this into each entry it adds, so it has to be set before the calls it is meant
    // for.
    bool inView = false;
    void Paint(int anim, int frame, int x, int y, bool mirrored, const SDL_Rect* part = nullptr) {
        const AnimSlot& a = gGraphics->anims[anim];
        const FrameInfo& f = a.frameInfos[frame % a.frameCount];
        // Mirroring swaps the sides around the paint point. With x = 100, ox = -20, width 50 and
        // fx 0, the plain frame covers 80 to 130 and the mirrored one 70 to 120. Width and height
        // stay 0 because SDL_BlitSurface takes the size from the source rectangle.
        SDL_Rect to{mirrored ? x - (f.ox + static_cast<int>(f.width) + f.fx) : x + f.ox, y + f.oy,
                    0, 0};
        SDL_Rect from =
            part ? *part : SDL_Rect{0, 0, static_cast<int>(f.width), static_cast<int>(f.height)};
        blits.push_back(Blit{Frame(anim, frame % a.frameCount, mirrored), from, to, inView});
    }
    // Only blits and fills: the list of blits is made before the timing.
    // rowCopy: the opaque background pieces copied a row at a time with memcpy instead
    // of SDL_BlitSurface (see bench/README.md for why both are measured).
    void Run(bool rowCopy) {
        SDL_Rect view{0, 80, 800, 440}, upper{0, 0, 800, 80}, lower{0, 520, 800, 80};
        for (Blit& b : blits) {
            // Only surfaces without a colour key can be copied whole, as transparent pixels would
            // overwrite the screen. This path doesn't clip, so the pieces must lie inside the
            // screen, as the four from SdlFrame do.
            if (rowCopy && b.surface && !SDL_HasColorKey(b.surface)) {
                for (int y = 0; y < b.from.h; ++y)
                    std::memcpy(static_cast<uint8_t*>(screen->pixels) +
                                    (b.to.y + y) * screen->pitch + b.to.x * 2,
                                static_cast<const uint8_t*>(b.surface->pixels) +
                                    (b.from.y + y) * b.surface->pitch + b.from.x * 2,
                                static_cast<size_t>(b.from.w) * 2);
                continue;
            }
            // SDL_FillRect obeys the clip rectangle. The entry before this one is the cursor, with
            // inView false, so the clip is already off and both bands are filled.
            if (!b.surface) {
                SDL_FillRect(screen, &upper, 0);
                SDL_FillRect(screen, &lower, 0);
                continue;
            }
            SDL_SetClipRect(screen, b.inView ? &view : nullptr);
            // A copy, because SDL_BlitSurface changes the rectangle and the same list is run again
            // in the next pass.
            SDL_Rect to = b.to;
            SDL_BlitSurface(b.surface, &b.from, screen, &to);
        }
    }
};

void SdlDigit(SdlScene& s, int d, int x) {
    // The digits lie in the order 1 to 9, then 0, each 30 wide: 1 starts at 60, 9 at 300 and 0 at
    // 330.
    SDL_Rect part{60 + 30 * ((d + 9) % 10), 12, 30, 53};
    s.Paint(31, 0, x, 27, false, &part);
}

void SdlFrame(SdlScene& s, const LevelState& l) {
    // Background: the four pieces the game's view needs at this scroll.
    const SDL_Rect pieces[4][2] = {{{200, 200, 600, 400}, {0, 80, 0, 0}},
                                   {{200, 0, 600, 40}, {0, 480, 0, 0}},
                                   {{0, 200, 200, 400}, {600, 80, 0, 0}},
                                   {{0, 0, 200, 40}, {600, 480, 0, 0}}};
    // Three tiles to a row, 800 x 600 each: scroll x 1000 is 200 into column 1, and y 200 leaves
    // 400 rows of the upper tiles and 40 of the lower, 440 in all.
    const int tile[4] = {1, 4, 2, 5};
    for (int i = 0; i < 4; ++i)
        s.blits.push_back(SdlScene::Blit{s.tiles[tile[i]], pieces[i][0], pieces[i][1], false});
    // Objects, deepest last, in the view.
    s.inView = true;
    // Walks from the tail back to the head; both ends are markers and are not painted, so an empty
    // list paints nothing. The 80 added to y moves the view below the upper band.
    for (GameObject* o = gGraphics->displayTail.prev; o != &gGraphics->displayHead; o = o->prev)
        s.Paint(o->anim, o->frame, static_cast<int>(o->x) - l.scrollXInt,
                static_cast<int>(o->y) - l.scrollYInt + 80, (o->flags & OBJ_MIRRORED) != 0);
    s.inView = false;
    // The cursor is already in screen coordinates and isn't clipped to the view; the bands come
    // next and cover what sticks out into them.
    s.Paint(0, 0, l.cursorX, l.mouseY, false);
    s.blits.push_back(SdlScene::Blit{nullptr, {}, {}, false});  // the two bands
    // The instruments and the heat bar: the same pieces of the same frames.
    s.Paint(30, 0, 7, 6, false);
    s.Paint(30, 1, 368, 5, false);
    s.Paint(30, 2, 711, 4, false);
    // 5000 ticks are 83 seconds: the digits are 8 % 6 = 2, then 3, and 1 for the minute, which
    // reads 1:23.
    const int sec = l.levelTimer / 60;
    SdlDigit(s, (sec / 10) % 6, 45);
    SdlDigit(s, sec % 10, 70);
    SDL_Rect separator{9, 12, 7, 53};
    s.Paint(31, 0, 33, 20, false, &separator);
    SdlDigit(s, (sec / 60) % 10, 10);
    // Digits come off the right end, so the positions run from right to left: 1250 is shown as
    // 01250, and anything above 99999 loses its leading digits.
    int v = l.battle.score;
    for (int x : {441, 416, 391, 366, 341}) {
        SdlDigit(s, v % 10, x);
        v /= 10;
    }
    SDL_Rect percent{28, 12, 23, 53};
    s.Paint(31, 0, 775, 27, false, &percent);
    SdlDigit(s, l.battle.baseHealth % 10, 750);
    SdlDigit(s, (l.battle.baseHealth / 10) % 10, 725);
    SdlDigit(s, (l.battle.baseHealth / 100) % 10, 700);
    s.Paint(35, 0, 619, 521, false);
    // Multiplied before dividing to keep the fraction: a heat of 120 gives 80 pixels, where 120 /
    // 270 first would give 0.
    s.Paint(35, 1, 619 + l.gun.heat * 180 / 270, 521, false);
}

void BM_SdlLevelFrame(benchmark::State& state) {
    LevelWorld w;
    if (!w.ok) {
        state.SkipWithError("the level did not set up");
        return;
    }
    BuildScene(w.level, static_cast<int>(state.range(0)));
    SdlScene s;
    s.screen = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    for (int i = 0; i < 6; ++i)
        s.tiles.push_back(SdlScene::Copy(w.level.tiles[i], false));
    SdlFrame(s, w.level);
    const bool rowCopy = state.range(1) != 0;
    for (auto _ : state) {
        s.Run(rowCopy);
        benchmark::ClobberMemory();
    }
}

// The ticks of such a frame: the scene is put back before each one.
void BM_LevelTick(benchmark::State& state) {
    LevelWorld w;
    if (!w.ok) {
        state.SkipWithError("the level did not set up");
        return;
    }
    BuildScene(w.level, static_cast<int>(state.range(0)));
    static GameObject pool[kObjectPoolSize];
    std::memcpy(pool, ObjectPool, sizeof pool);
    const GameObject head = gGraphics->displayHead, tail = gGraphics->displayTail;
    const LevelState saved = w.level;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(ObjectPool, pool, sizeof pool);
        gGraphics->displayHead = head;
        gGraphics->displayTail = tail;
        std::memcpy(&w.level, &saved, sizeof saved);
        plat::srand(1);
        state.ResumeTiming();
        RunLevelTick(w.level);
        benchmark::ClobberMemory();
    }
}

// From RunLevel's entry to its first presented frame, without the loading picture.
void BM_LevelSetUp(benchmark::State& state) {
    LevelWorld w;
    if (!w.ok) {
        state.SkipWithError("the level did not set up");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseLevel(w.level);
        state.ResumeTiming();
        if (!SetUpLevel(w.level, 0, false)) {
            state.SkipWithError("set-up failed");
            break;
        }
        DrawFrame(w.level);
        gGraphics->primarySurface->Flip(nullptr, 0);
    }
}

// A file that can't be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reading the same files with SDL and converting their pixels with SDL_ConvertSurface:
// the background PCX through SDL_image, each sprite frame as an 8-bit surface converted
// to RGB565 (twice where the level makes mirrored frames), the waves through
// SDL_LoadWAV, the font and the gun tables read whole.
void BM_SdlLevelFiles(benchmark::State& state) {
    LevelWorld w;
    if (!w.ok) {
        state.SkipWithError("the level did not set up");
        return;
    }
    const std::string data = StockDataFolder();
    struct Anim {
        std::string path;
        std::vector<size_t> headers;
        bool mirrored;
    };
    std::vector<Anim> anims;
    for (int nr = 0; nr < kAnimSlots; ++nr) {
        const AnimSlot& a = gGraphics->anims[nr];
        if (!a.data) continue;
        Anim anim{data + "/" + plat::ResolvePath(a.name, false).substr(data.size() + 1),
                  {},
                  a.flipSurfaces != nullptr};
        for (int k = 0; k < a.frameCount; ++k)
            anim.headers.push_back(static_cast<size_t>(a.frameInfos[k].header - a.data));
        anims.push_back(anim);
    }
    const char* waves[] = {"explos1", "plane4", "explos3", "mg1",      "Flak2_1",
                           "alarm2",  "Plane1", "dead2",   "nachladen"};
    const int copies[] = {6, 6, 6, 1, 1, 1, 1, 1, 1};
    const char* others[] = {"pic/fontr.fnt",    "dat/gun1pos.dat", "dat/amo1pos.dat",
                            "dat/gun1fpos.dat", "dat/gun2pos.dat", "dat/amo2pos.dat",
                            "dat/gun2fpos.dat"};
    for (auto _ : state) {
        SDL_Surface* picture = IMG_Load((data + "/pic/level01.pcx").c_str());
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB565, 0);
        SDL_FreeSurface(picture);
        SDL_FreeSurface(converted);
        for (const Anim& a : anims) {
            const std::string bytes = ReadAll(a.path);
            const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
            SDL_Palette* palette = SDL_AllocPalette(256);
            SDL_Color colours[256];
            const uint8_t* pal = d + bytes.size() - 768;
            for (int i = 0; i < 256; ++i)
                colours[i] = SDL_Color{pal[3 * i], pal[3 * i + 1], pal[3 * i + 2], 255};
            SDL_SetPaletteColors(palette, colours, 0, 256);
            for (size_t h : a.headers) {
                const int width = sprite::U16(d + h + 4), height = sprite::U16(d + h + 6);
                const int type = d[h + 2] & 0x0F;
                SDL_Surface* s8 =
                    SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
                SDL_SetSurfacePalette(s8, palette);
                for (int y = 0; y < height && type <= 4; ++y) {
                    const uint8_t* e = d + h + 16 + y * sprite::EntrySize(type);
                    const sprite::RowSpan r = sprite::ReadRow(e, type);
                    std::memcpy(static_cast<uint8_t*>(s8->pixels) + y * s8->pitch + r.x,
                                e + r.delta, r.count);
                }
                for (int n = 0; n < (a.mirrored ? 2 : 1); ++n)
                    SDL_FreeSurface(SDL_ConvertSurfaceFormat(s8, SDL_PIXELFORMAT_RGB565, 0));
                SDL_FreeSurface(s8);
            }
            SDL_FreePalette(palette);
        }
        for (int i = 0; i < 9; ++i)
            for (int n = 0; n < copies[i]; ++n) {
                SDL_AudioSpec spec;
                Uint8* buffer = nullptr;
                Uint32 length = 0;
                if (SDL_LoadWAV((data + "/sfx/" + waves[i] + ".wav").c_str(), &spec, &buffer,
                                &length))
                    SDL_FreeWAV(buffer);
            }
        for (const char* f : others)
            benchmark::DoNotOptimize(ReadAll(data + "/" + f));
    }
}

// Every object count is run with both settings, six runs in all; BM_SdlLevelFrame uses the same
// counts so that the rows can be compared.
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{10, 50, 150}, {0, 1}})
    ->ArgNames({"", "portable"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlLevelFrame)
    ->ArgsProduct({{10, 50, 150}, {0, 1}})
    ->ArgNames({"", "rowcopy"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelTick)->Arg(10)->Arg(50)->Arg(150)->Unit(benchmark::kMicrosecond);
// The passes are fixed at five, so the library doesn't search for a count by repeating this slow
// work.
BENCHMARK(BM_LevelSetUp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SdlLevelFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
