// The level as the game draws, ticks and sets it up, inside a real level 0 on the stock
// data set and the headless display, beside SDL doing the same work on the same pixels.
// bench/README.md has the figures and targets.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/Services.h"
#include "assetgen/sprites/SpriteReader.h"
#include "game/Aircraft.h"
#include "game/GameObject.h"
#include "game/Level.h"
#include "gfx/Blitters.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/headless/InputScript.h"
#include "screens/Screens.h"
#include "support/HeadlessGame.h"

namespace {

// The view crosses four background tiles.
constexpr int32_t kScrollX = 1200, kScrollY = 300;
constexpr int kSceneAircraft = 60;

double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `body` inside a real level once it has presented its first frame, then closes
// the window so that the level leaves.
class LevelFeed : public plat::InputFeed {
  public:
    explicit LevelFeed(std::function<void()> body) : body_(std::move(body)) {
        plat::SetInputFeed(this);
    }
    ~LevelFeed() override { plat::SetInputFeed(nullptr); }
    void Feed(uint64_t, std::vector<plat::ScriptEvent>* events) override {
        if (done_ || !CurrentLevel() || ++pumps_ < 2) return;
        done_ = true;
        body_();
        plat::ScriptEvent quit;
        quit.type = plat::ScriptEventType::Quit;
        events->push_back(quit);
    }
    bool done() const { return done_; }

  private:
    std::function<void()> body_;
    int pumps_ = 0;
    bool done_ = false;
};

void InLevel(benchmark::State& state, const std::function<void()>& body) {
    HeadlessGame game(StockDataFolder(), plat::PortOptions{});
    if (!game.ok()) {
        state.SkipWithError("the headless game did not start");
        return;
    }
    LevelFeed feed(body);
    RunLevel(0);
    if (!feed.done()) state.SkipWithError("the level did not run");
}

uint32_t gSceneSeed;
int Draw(int n) {
    gSceneSeed = gSceneSeed * 214013 + 2531011;
    return static_cast<int>((gSceneSeed >> 16) % static_cast<uint32_t>(n));
}

GameObject* FirstFreeSlot() {
    for (int i = kObjectPoolSize - 1; i >= 0; --i)
        if (!ObjectPool[i].prev) return &ObjectPool[i];
    return nullptr;
}

int LinkedObjects() {
    int n = 0;
    for (GameObject* o = gGraphics->displayHead.next; o != &gGraphics->displayTail; o = o->next)
        ++n;
    return n;
}

int FramesOf(int32_t anim) {
    return gGraphics->anims[anim].frameCount;
}

struct SceneCounts {
    int aircraft = 0, trails = 0, wrecks = 0, blasts = 0, objects = 0;
};

// The running level's view at a fixed place with the gun firing (its flash and a
// shell), then aircraft of every kind flying both ways across the view, every other
// one trailing smoke (every third of those the heavy trail), and after every seven
// aircraft a wreck and a blast on the base; until `aircraft` aircraft or `objects`
// objects in all.
SceneCounts BuildScene(LevelState& l, int aircraft, int objects) {
    l = *CurrentLevel();
    l.scrollX = static_cast<float>(kScrollX);
    l.scrollXInt = kScrollX;
    l.scrollY = static_cast<float>(kScrollY);
    l.scrollYInt = kScrollY;
    l.cursorX = 420;
    l.mouseY = 260;
    l.worldX = l.cursorX + l.scrollXInt;
    l.levelTimer = 4980;
    l.battle.score = 12350;
    l.battle.baseHealth = 57;
    l.gun.heat = 150;
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    gGraphics->ClearDisplayList();
    PlaceGunObjects();
    GunAimTick(l);
    l.battle.shotPending = 1;
    GunShotTick(l);
    gSceneSeed = 12345;
    SceneCounts c;
    for (int step = 0; LinkedObjects() < objects && c.aircraft < aircraft; ++step) {
        const int x = kScrollX + 40 + Draw(720), y = kScrollY + 30 + Draw(380);
        const uint32_t dir = static_cast<uint32_t>(Draw(2));
        const AircraftKind kind = static_cast<AircraftKind>(c.aircraft % kAircraftKinds);
        const AircraftType& type = TypeOf(kind);
        if (step % 9 == 7) {
            GameObject* w = SpawnEffect(type.destroyedAnim, x, y, 501);
            if (w) w->frame = Draw(FramesOf(type.destroyedAnim));
            if (w) w->flags = dir;
            ++c.wrecks;
        } else if (step % 9 == 8) {
            GameObject* b = (c.blasts % 3 == 2) ? SpawnEffect(15, 1391 + Draw(309), 438, 87)
                                                : SpawnEffect(14, x, 768, 1000);
            if (b) b->frame = Draw(FramesOf(b->anim));
            ++c.blasts;
        } else {
            GameObject* o = FirstFreeSlot();
            if (!o) break;
            if (type.friendly)
                SpawnFriendly(kind, x, l.worldWidth, dir, &l.battle);
            else
                SpawnAttacker(kind, x, l.worldWidth, dir, &l.battle);
            o->x = static_cast<float>(x);
            o->y = static_cast<float>(y);
            o->frame = Draw(FramesOf(type.anim));
            const bool trail = step % 2 == 0 && LinkedObjects() + 1 < objects;
            o->hitPoints = trail ? (step % 6 == 0 ? 2 : 3) : 6;
            // The game's own update makes the trail, and the heavy one on the next.
            l.battle.shotPending = 0;
            if (trail) o->update(o);
            if (trail && o->hitPoints == 2) o->update(o);
            c.trails += trail;
            ++c.aircraft;
        }
    }
    c.objects = LinkedObjects();
    return c;
}

// The pool and the list as built, to put back before every tick.
struct Snapshot {
    GameObject pool[kObjectPoolSize];
    GameObject head, tail;
    LevelState level;
    void Take(const LevelState& l) {
        std::memcpy(pool, ObjectPool, sizeof pool);
        head = gGraphics->displayHead;
        tail = gGraphics->displayTail;
        level = l;
    }
    void Put(LevelState& l) const {
        std::memcpy(ObjectPool, pool, sizeof pool);
        gGraphics->displayHead = head;
        gGraphics->displayTail = tail;
        l = level;
    }
};

void Report(benchmark::State& state, const SceneCounts& c) {
    state.counters["objects"] = c.objects;
    state.counters["aircraft"] = c.aircraft;
}

// (a) The frame as the level draws it; without the background, what is drawn over it.
void LevelFrame(benchmark::State& state, int aircraft, int objects, bool background = true) {
    InLevel(state, [&] {
        LevelState l;
        const SceneCounts c = BuildScene(l, aircraft, objects);
        for (auto _ : state) {
            if (background) DrawBackground(l);
            DrawLevelObjects(l);
            benchmark::ClobberMemory();
        }
        Report(state, c);
        if (const char* png = std::getenv("TALDRIN_BENCH_PNG"))
            gGraphics->backBuffer->SaveAsPng(
                (std::string(png) + "-ours-" + std::to_string(c.objects) + ".png").c_str());
    });
}

// (b) The tick that goes with it: the gun, every object's update with the shot tested
// against every aircraft (it hits none), arrivals, blasts, warning and fly-over.
void LevelTick(benchmark::State& state, int aircraft, int objects) {
    InLevel(state, [&] {
        LevelState l;
        const SceneCounts c = BuildScene(l, aircraft, objects);
        l.worldX = 300;  // the crosshair over the harbour, far from every aircraft
        auto snapshot = std::make_unique<Snapshot>();
        snapshot->Take(l);
        for (auto _ : state) {
            snapshot->Put(l);
            plat::srand(7);
            l.battle.shotPending = 1;
            RunLevelTick(l);
            benchmark::ClobberMemory();
        }
        Report(state, c);
    });
}

// Putting the scene back alone, which every tick above includes.
void BM_LevelSceneRestore(benchmark::State& state) {
    InLevel(state, [&] {
        LevelState l;
        BuildScene(l, kSceneAircraft, kObjectPoolSize);
        auto snapshot = std::make_unique<Snapshot>();
        snapshot->Take(l);
        for (auto _ : state) {
            snapshot->Put(l);
            plat::srand(7);
            benchmark::ClobberMemory();
        }
    });
}

// The same frame through SDL: each anim frame the scene shows as an RGB565 surface with
// its colour key RLE-encoded, the background as four opaque pieces of RGB565 tiles.
class SdlFrame {
  public:
    explicit SdlFrame(const LevelState& l) : level_(l) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
        Background();
        for (GameObject* o = gGraphics->displayTail.prev; o != &gGraphics->displayHead; o = o->prev)
            Paint(o->anim, static_cast<uint32_t>(o->frame), static_cast<int>(o->x) - kScrollX,
                  static_cast<int>(o->y) - kScrollY + kViewTop, -1, -1, o->flags, true);
        Paint(0, 0, l.cursorX, l.mouseY, -1, -1, 0, false);
        Instruments();
    }
    ~SdlFrame() {
        for (auto& [key, s] : sprites_)
            SDL_FreeSurface(s);
        for (SDL_Surface* s : tiles_)
            SDL_FreeSurface(s);
        SDL_FreeSurface(target_);
    }
    void Draw(bool background) {
        for (size_t p = 0; background && p < background_.size(); ++p) {
            SDL_Rect src = background_[p].src, dst = background_[p].dst;
            SDL_BlitSurface(background_[p].surface, &src, target_, &dst);
        }
        SDL_Rect view{0, kViewTop, 800, kViewHeight};
        SDL_SetClipRect(target_, &view);
        size_t i = 0;
        for (; i < world_; ++i)
            Blit(blits_[i]);
        SDL_SetClipRect(target_, nullptr);
        Blit(blits_[i++]);  // the cursor, over the bands' edges like the game's
        SDL_Rect upper{0, 0, 800, kViewTop}, lower{0, kViewTop + kViewHeight, 800, 80};
        SDL_FillRect(target_, &upper, 0);
        SDL_FillRect(target_, &lower, 0);
        for (; i < blits_.size(); ++i)
            Blit(blits_[i]);
    }

    void Save(const std::string& path) { SDL_SaveBMP(target_, path.c_str()); }

  private:
    struct Piece {
        SDL_Surface* surface;
        SDL_Rect src, dst;
    };
    struct Sprite {
        SDL_Surface* surface;
        SDL_Rect src;
        SDL_Point at;
    };

    void Blit(const Sprite& s) {
        SDL_Rect src = s.src, dst{s.at.x, s.at.y, s.src.w, s.src.h};
        SDL_BlitSurface(s.surface, &src, target_, &dst);
    }

    static SDL_Surface* Copy565(IDirectDrawSurface7* from, bool keyed) {
        plat::DDSURFACEDESC2 d;
        from->Lock(nullptr, &d, 0, nullptr);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(d.dwWidth),
                                                        static_cast<int>(d.dwHeight), 16,
                                                        SDL_PIXELFORMAT_RGB565);
        for (uint32_t y = 0; y < d.dwHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * static_cast<uint32_t>(s->pitch),
                        static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch, d.dwWidth * 2);
        from->Unlock(nullptr);
        if (keyed) {
            SDL_SetColorKey(s, SDL_TRUE, 0);
            SDL_SetSurfaceRLE(s, 1);
        }
        return s;
    }

    void Background() {
        const LevelState& l = level_;
        for (int i = 0; i < l.tileColumns * l.tileRows; ++i)
            tiles_.push_back(Copy565(l.tiles[i], false));
        // Tiles (1, 0), (2, 0), (1, 1), (2, 1) of three columns hold the view.
        const int splitX = 1600 - kScrollX, splitY = 600 - kScrollY;
        const int c = l.tileColumns;
        background_ = {
            {tiles_[static_cast<size_t>(1)],
             {kScrollX - 800, kScrollY, splitX, splitY},
             {0, kViewTop, 0, 0}},
            {tiles_[static_cast<size_t>(2)],
             {0, kScrollY, 800 - splitX, splitY},
             {splitX, kViewTop, 0, 0}},
            {tiles_[static_cast<size_t>(c + 1)],
             {kScrollX - 800, 0, splitX, kViewHeight - splitY},
             {0, kViewTop + splitY, 0, 0}},
            {tiles_[static_cast<size_t>(c + 2)],
             {0, 0, 800 - splitX, kViewHeight - splitY},
             {splitX, kViewTop + splitY, 0, 0}},
        };
    }

    // Placed as the engine places a frame: by its offsets, mirrored about the paint
    // point; sx < 0 takes the whole frame.
    void Paint(int32_t nr, uint32_t frame, int x, int y, int sx, int sy, uint32_t flags,
               bool world) {
        const AnimSlot& a = gGraphics->anims[nr];
        const int k = static_cast<int>(frame % static_cast<uint32_t>(a.frameCount));
        const FrameInfo& f = a.frameInfos[k];
        const bool mirrored = flags & 1;
        SDL_Surface*& s = sprites_[{nr, k, mirrored}];
        IDirectDrawSurface7* from = mirrored ? (a.flipSurfaces ? a.flipSurfaces[k] : nullptr)
                                             : (a.surfaces ? a.surfaces[k] : nullptr);
        if (!from) return;
        if (!s) s = Copy565(from, true);
        Sprite p;
        p.surface = s;
        p.at.x = mirrored ? x - (f.ox + static_cast<int>(f.width) + f.fx) : x + f.ox;
        p.at.y = y + f.oy;
        p.src = {0, 0, static_cast<int>(f.width), static_cast<int>(f.height)};
        blits_.push_back(p);
        if (sx >= 0) {
            blits_.back().src = {sx, sy, partW_, partH_};
        }
        if (world) world_ = blits_.size();
    }
    void Part(int32_t nr, int x, int y, int sx, int sy, int w, int h) {
        partW_ = w;
        partH_ = h;
        Paint(nr, 0, x, y, sx, sy, 0, false);
    }

    // The panels, the clock, score and health digits and the heat bar where the level
    // puts them.
    void Instruments() {
        const LevelState& l = level_;
        Paint(30, 0, 7, 6, -1, -1, 0, false);
        Paint(30, 1, 368, 5, -1, -1, 0, false);
        Paint(30, 2, 711, 4, -1, -1, 0, false);
        auto digit = [&](int d, int x) { Part(31, x, 27, 60 + 30 * ((d + 9) % 10), 12, 30, 53); };
        const int s = l.levelTimer / 60;
        digit((s / 10) % 6, 45);
        digit(s % 10, 70);
        Part(31, 33, 20, 9, 12, 7, 53);
        digit((s / 60) % 10, 10);
        int v = l.battle.score;
        for (int x : {441, 416, 391, 366, 341}) {
            digit(v % 10, x);
            v /= 10;
        }
        const int h = l.battle.baseHealth;
        Part(31, 775, 27, 28, 12, 23, 53);
        digit(h % 10, 750);
        digit((h / 10) % 10, 725);
        digit((h / 100) % 10, 700);
        Paint(35, 0, 619, 521, -1, -1, 0, false);
        Paint(35, 1, 619 + l.gun.heat * 180 / kMaxHeat, 521, -1, -1, 0, false);
    }

    const LevelState& level_;
    SDL_Surface* target_;
    std::vector<SDL_Surface*> tiles_;
    std::vector<Piece> background_;
    std::map<std::tuple<int, int, bool>, SDL_Surface*> sprites_;
    std::vector<Sprite> blits_;
    size_t world_ = 0;
    int partW_ = 0, partH_ = 0;
};

void SdlLevelFrame(benchmark::State& state, int aircraft, int objects, bool background = true) {
    InLevel(state, [&] {
        LevelState l;
        const SceneCounts c = BuildScene(l, aircraft, objects);
        SdlFrame frame(l);
        for (auto _ : state) {
            frame.Draw(background);
            benchmark::ClobberMemory();
        }
        Report(state, c);
        if (const char* bmp = std::getenv("TALDRIN_BENCH_PNG"))
            frame.Save(std::string(bmp) + "-sdl-" + std::to_string(c.objects) + ".bmp");
    });
}

void BM_LevelFrame(benchmark::State& state) {
    LevelFrame(state, kSceneAircraft, kObjectPoolSize);
}
void BM_LevelFramePortable(benchmark::State& state) {
    blit::AllowWideSpans(false);
    LevelFrame(state, kSceneAircraft, kObjectPoolSize);
    blit::AllowWideSpans(true);
}
void BM_SdlLevelFrame(benchmark::State& state) {
    SdlLevelFrame(state, kSceneAircraft, kObjectPoolSize);
}
void BM_LevelFrameOverBackground(benchmark::State& state) {
    LevelFrame(state, kSceneAircraft, kObjectPoolSize, false);
}
void BM_SdlLevelFrameOverBackground(benchmark::State& state) {
    SdlLevelFrame(state, kSceneAircraft, kObjectPoolSize, false);
}
void BM_LevelTick(benchmark::State& state) {
    LevelTick(state, kSceneAircraft, kObjectPoolSize);
}

// The growth with the number of objects (the gun, its flash and shell included).
void BM_LevelFrameObjects(benchmark::State& state) {
    LevelFrame(state, kObjectPoolSize, static_cast<int>(state.range(0)));
}
void BM_SdlLevelFrameObjects(benchmark::State& state) {
    SdlLevelFrame(state, kObjectPoolSize, static_cast<int>(state.range(0)));
}
void BM_LevelTickObjects(benchmark::State& state) {
    LevelTick(state, kObjectPoolSize, static_cast<int>(state.range(0)));
}

// (c) The level's set-up: from RunLevel's entry to its first presented frame, in this
// thread's CPU time (reading files from the page cache is CPU work too).
void BM_LevelSetUp(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessGame game(StockDataFolder(), plat::PortOptions{});
        if (!game.ok()) {
            state.SkipWithError("the headless game did not start");
            return;
        }
        double firstFrame = 0;
        LevelFeed feed([&] { firstFrame = ThreadSeconds(); });
        const double entry = ThreadSeconds();
        RunLevel(0);
        if (!feed.done()) {
            state.SkipWithError("the level did not run");
            return;
        }
        state.SetIterationTime(firstFrame - entry);
    }
}

// What the set-up spends on showing the loading picture, the same steps on the same
// display: decoded, put into the first tile, copied to the back buffer and flipped.
void BM_LevelLoadingPicture(benchmark::State& state) {
    InLevel(state, [&] {
        const LevelState& l = *CurrentLevel();
        GraphicsSystem& g = *gGraphics;
        for (auto _ : state) {
            const double start = ThreadSeconds();
            IMG* picture = g.LoadPicture("pic\\us\\loading.pcx");
            g.qx_CopyDataToSurface(picture, 0, 0, 800, 600, 0, 0, l.tiles[0]);
            plat::RECT whole{0, 0, 800, 600};
            g.backBuffer->BltFast(0, 0, l.tiles[0], &whole, plat::DDBLTFAST_WAIT);
            g.primarySurface->Flip(nullptr, 0);
            g.PoolFree(picture);
            state.SetIterationTime(ThreadSeconds() - start);
        }
    });
}

// One read of the whole file.
std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        std::fclose(f);
    }
    return bytes;
}

SDL_RWops* InMemory(const std::vector<uint8_t>& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

std::string DataPath(const char* name) {
    return plat::ResolvePath(name, false);
}

// The same files, each read whole at once and decoded by SDL_image, SDL and the test's
// sprite reader from memory, their pixels converted to the
// display's RGB565 with SDL_ConvertSurface: the background, every frame of the 45
// sprites (not mirrored), the waves as often as the level loads them, the font and the
// gun tables as bytes. The loading picture is left out on both sides.
void BM_SdlLevelFiles(benchmark::State& state) {
    plat::SetFolders(StockDataFolder(), StockDataFolder());
    std::vector<std::string> sprites;
    for (const auto& e : std::filesystem::directory_iterator(StockDataFolder() + "/spr"))
        sprites.push_back(e.path().string());
    struct Wave {
        const char* name;
        int times;
    };
    const Wave waves[] = {
        {"sfx\\explos1.wav", 6}, {"sfx\\plane4.wav", 6},  {"sfx\\explos3.wav", 6},
        {"sfx\\mg1.wav", 1},     {"sfx\\Flak2_1.wav", 1}, {"sfx\\alarm2.wav", 1},
        {"sfx\\Plane1.wav", 1},  {"sfx\\dead2.wav", 1},   {"sfx\\nachladen.wav", 1}};
    const char* bytes[] = {"pic\\fontr.fnt",    "dat\\gun1pos.dat", "dat\\amo1pos.dat",
                           "dat\\gun1fpos.dat", "dat\\gun2pos.dat", "dat\\amo2pos.dat",
                           "dat\\gun2fpos.dat"};
    SDL_PixelFormat* rgb565 = SDL_AllocFormat(SDL_PIXELFORMAT_RGB565);
    for (auto _ : state) {
        const double start = ThreadSeconds();
        const std::vector<uint8_t> pcx = ReadWhole(DataPath("pic\\level01.pcx"));
        SDL_Surface* picture = IMG_LoadTyped_RW(InMemory(pcx), 1, "PCX");
        SDL_Surface* background = SDL_ConvertSurface(picture, rgb565, 0);
        SDL_FreeSurface(picture);
        SDL_FreeSurface(background);
        for (const std::string& file : sprites) {
            ReadSprite sprite;
            if (!ReadSpriteFile(ReadWhole(file), &sprite).empty()) {
                state.SkipWithError("a sprite file did not read");
                break;
            }
            SDL_Color colours[256];
            for (int i = 0; i < 256; ++i)
                colours[i] = {sprite.palette[3 * i], sprite.palette[3 * i + 1],
                              sprite.palette[3 * i + 2], 255};
            for (ReadFrame& f : sprite.frames) {
                SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormatFrom(
                    f.pixels.data(), f.width, f.height, 8, f.width, SDL_PIXELFORMAT_INDEX8);
                SDL_SetPaletteColors(indexed->format->palette, colours, 0, 256);
                SDL_Surface* frame = SDL_ConvertSurface(indexed, rgb565, 0);
                SDL_SetColorKey(frame, SDL_TRUE, 0);
                SDL_FreeSurface(frame);
                SDL_FreeSurface(indexed);
            }
        }
        for (const Wave& w : waves)
            for (int i = 0; i < w.times; ++i) {
                SDL_AudioSpec spec;
                Uint8* samples = nullptr;
                Uint32 length = 0;
                const std::vector<uint8_t> wav = ReadWhole(DataPath(w.name));
                if (SDL_LoadWAV_RW(InMemory(wav), 1, &spec, &samples, &length))
                    SDL_FreeWAV(samples);
            }
        for (const char* name : bytes)
            benchmark::DoNotOptimize(ReadWhole(DataPath(name)));
        state.SetIterationTime(ThreadSeconds() - start);
    }
    SDL_FreeFormat(rgb565);
}

BENCHMARK(BM_LevelFrame);
BENCHMARK(BM_LevelFramePortable);
BENCHMARK(BM_SdlLevelFrame);
BENCHMARK(BM_LevelFrameOverBackground);
BENCHMARK(BM_SdlLevelFrameOverBackground);
BENCHMARK(BM_LevelTick);
BENCHMARK(BM_LevelSceneRestore);
BENCHMARK(BM_LevelFrameObjects)->Arg(10)->Arg(50)->Arg(150);
BENCHMARK(BM_SdlLevelFrameObjects)->Arg(10)->Arg(50)->Arg(150);
BENCHMARK(BM_LevelTickObjects)->Arg(10)->Arg(50)->Arg(150);
BENCHMARK(BM_LevelSetUp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoadingPicture)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlLevelFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
