// SPDX-License-Identifier: GPL-3.0-or-later
// The flipping chain cuts a repeated whole copy of an unchanged picture to what was
// drawn over it since, and tells the backend only where a frame changed. Each sequence
// of drawing runs on the chain and, beside it, on two plain off-screen surfaces that
// always copy everything; after every flip both pairs must hold the same pixels, and a
// picture kept up to date from the changed parts alone must match every presented frame.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Platform.h"
#include "support/TempFolder.h"

namespace {

using namespace plat;

constexpr int kW = 200, kH = 150;

class NoMessages : public MessageSink {
  public:
    void Post(uint32_t, WPARAM, LPARAM) override {}
};

// What the observer saw: the picture rebuilt from the changed parts, and any mismatch.
struct Seen {
    std::vector<uint8_t> picture;
    int width = 0, height = 0, bytes = 0;
    int presents = 0, cut = 0;
    std::vector<std::string> faults;
};
Seen seen;

void Observe(const FrameView& f, uint64_t) {
    const int bytes = f.format.bitsPerPixel / 8;
    const size_t row = static_cast<size_t>(f.width) * bytes;
    ++seen.presents;
    if (bytes == 1 && f.changed)
        seen.faults.push_back("an 8-bit frame cut: its palette may change");
    if (!f.changed || seen.width != f.width || seen.height != f.height || seen.bytes != bytes) {
        seen.picture.assign(row * f.height, 0);
        seen.width = f.width, seen.height = f.height, seen.bytes = bytes;
        for (int y = 0; y < f.height; ++y)
            std::memcpy(&seen.picture[y * row], f.pixels + y * f.pitch, row);
    } else {
        ++seen.cut;
        for (int i = 0; i < f.changedCount; ++i) {
            const FrameRect& r = f.changed[i];
            if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > f.width ||
                r.y + r.h > f.height)
                seen.faults.push_back("a changed rectangle outside the frame");
            for (int y = r.y; y < r.y + r.h; ++y)
                std::memcpy(&seen.picture[y * row + r.x * bytes],
                            f.pixels + y * f.pitch + r.x * bytes, static_cast<size_t>(r.w) * bytes);
        }
    }
    for (int y = 0; y < f.height; ++y)
        if (std::memcmp(&seen.picture[y * row], f.pixels + y * f.pitch, row) != 0) {
            seen.faults.push_back("presented frame " + std::to_string(seen.presents - 1) +
                                  " differs from its changed parts at row " + std::to_string(y));
            break;
        }
}

IDirectDrawSurface7* Offscreen(IDirectDraw7* dd, int w, int h, bool keyed) {
    DDSURFACEDESC2 d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | (keyed ? DDSD_CKSRCBLT : 0);
    d.dwWidth = static_cast<uint32_t>(w);
    d.dwHeight = static_cast<uint32_t>(h);
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface7* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DD_OK);
    return s;
}

// Writes a pattern through Lock; `every` > 1 leaves the other pixels alone.
void Paint(IDirectDrawSurface7* s, int seed, int every = 1) {
    DDSURFACEDESC2 d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WRITEONLY, nullptr), DD_OK);
    auto* p = static_cast<uint8_t*>(d.lpSurface);
    const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
    for (uint32_t y = 0; y < d.dwHeight; ++y)
        for (uint32_t x = 0; x < d.dwWidth; ++x) {
            if ((x + y) % every) continue;
            for (int b = 0; b < bytes; ++b)
                p[y * d.lPitch + x * bytes + b] = static_cast<uint8_t>(
                    1 + (x * 7 + y * 13 + static_cast<uint32_t>(seed) * 31 + b * 5) % 251);
        }
    // Holes for the key, so that keyed copies leave pixels showing through.
    if (every == 1)
        for (uint32_t y = 0; y < d.dwHeight; y += 3)
            std::memset(p + y * d.lPitch, 0, static_cast<size_t>(bytes) * (d.dwWidth / 2));
    s->Unlock(nullptr);
}

std::vector<uint8_t> Pixels(IDirectDrawSurface7* s) {
    DDSURFACEDESC2 d;
    std::vector<uint8_t> v;
    if (s->Lock(nullptr, &d, DDLOCK_READONLY, nullptr) != DD_OK) return v;
    const size_t row = d.dwWidth * (d.ddpfPixelFormat.dwRGBBitCount / 8);
    for (uint32_t y = 0; y < d.dwHeight; ++y) {
        const auto* p = static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch;
        v.insert(v.end(), p, p + row);
    }
    s->Unlock(nullptr);
    return v;
}

// One pair of buffers to draw on: the chain's, or two plain surfaces.
struct Pair {
    IDirectDrawSurface7* front = nullptr;
    IDirectDrawSurface7* back = nullptr;
};

// The picture pool both pairs draw from.
struct Sources {
    IDirectDrawSurface7* pictures[2] = {};
    IDirectDrawSurface7* sprite = nullptr;
    int seeds[2] = {1, 2};
};

void Text(IDirectDrawSurface7* s, int x, int y) {
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, 0x00FFFF);
    TextOutA(dc, x, y, "Hi!", 3);
    s->ReleaseDC(dc);
}

// Steps, separated by spaces ("P0" and "p0" copy picture 0 whole, by BltFast and by
// Blt; the numbers after a letter are its arguments):
//   P<i> p<i>      whole copy of picture i      s<x>,<y>     keyed sprite
//   f<x>,<y>,<w>,<h>  colour fill               z<x>,<y>,<w>,<h>  stretch of picture 1
//   k  Lock of the back buffer, written         d  GetDC text on the back buffer
//   K  Lock of the front buffer, written        D<i>  GetDC text on picture i
//   w<i> picture i written through Lock         W<i>  a sprite drawn onto picture i
//   n<i> picture i released and made anew      m  twenty sprites (more than are tracked)
//   c  whole copy of the front buffer onto the back buffer
//   L  surfaces lost and restored (pictures painted again)   F  flip
struct Sequence {
    IDirectDraw7* dd = nullptr;
    Pair chain, plain;
    Sources src;
    std::vector<std::string> faults;

    void Both(auto draw) {
        draw(chain.back);
        draw(plain.back);
    }

    void Step(const std::string& step) {
        const char op = step[0];
        std::vector<int> a;
        std::stringstream args(step.substr(1));
        for (std::string n; std::getline(args, n, ',');)
            if (!n.empty()) a.push_back(std::stoi(n));
        const int i = a.empty() ? 0 : a[0];
        const RECT whole{0, 0, kW, kH};
        switch (op) {
            case 'P':
                Both([&](auto* s) {
                    EXPECT_EQ(s->BltFast(0, 0, src.pictures[i], &whole, 0), DD_OK);
                });
                break;
            case 'p':
                Both([&](auto* s) {
                    EXPECT_EQ(s->Blt(nullptr, src.pictures[i], nullptr, 0, nullptr), DD_OK);
                });
                break;
            case 's': {
                const RECT r{0, 0, 12, 10};
                Both([&](auto* s) {
                    EXPECT_EQ(s->BltFast(a[0], a[1], src.sprite, &r, DDBLTFAST_SRCCOLORKEY), DD_OK);
                });
                break;
            }
            case 'f': {
                RECT r{a[0], a[1], a[0] + a[2], a[1] + a[3]};
                DDBLTFX fx;
                fx.dwFillColor = 0x1234;
                Both([&](auto* s) {
                    EXPECT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
                });
                break;
            }
            case 'z': {
                RECT r{a[0], a[1], a[0] + a[2], a[1] + a[3]};
                RECT from{3, 4, 40, 30};
                Both([&](auto* s) {
                    EXPECT_EQ(s->Blt(&r, src.pictures[1], &from, 0, nullptr), DD_OK);
                });
                break;
            }
            case 'c':
                EXPECT_EQ(chain.back->BltFast(0, 0, chain.front, &whole, 0), DD_OK);
                EXPECT_EQ(plain.back->BltFast(0, 0, plain.front, &whole, 0), DD_OK);
                break;
            case 'k':
                Both([&](auto* s) { Paint(s, 9, 5); });
                break;
            case 'd':
                Both([&](auto* s) { Text(s, 30, 40); });
                break;
            case 'K':
                Paint(chain.front, 8, 7);
                Paint(plain.front, 8, 7);
                break;
            case 'D':
                Text(src.pictures[i], 60, 20);
                break;
            case 'w':
                Paint(src.pictures[i], src.seeds[i] += 10, 3);
                break;
            case 'W': {
                const RECT r{0, 0, 12, 10};
                EXPECT_EQ(src.pictures[i]->BltFast(90, 90, src.sprite, &r, DDBLTFAST_SRCCOLORKEY),
                          DD_OK);
                break;
            }
            case 'n':
                src.pictures[i]->Release();
                src.pictures[i] = Offscreen(dd, kW, kH, false);
                Paint(src.pictures[i], src.seeds[i] += 100);
                break;
            case 'm':
                for (int k = 0; k < 20; ++k) {
                    const RECT r{0, 0, 12, 10};
                    Both([&](auto* s) {
                        EXPECT_EQ(
                            s->BltFast(5 + 9 * k, 3 + 7 * k, src.sprite, &r, DDBLTFAST_SRCCOLORKEY),
                            DD_OK);
                    });
                }
                break;
            case 'L': {
                NoMessages sink;
                ActiveBackend()->PumpEvents(sink, PresentedFrames());
                EXPECT_EQ(chain.front->IsLost(), DDERR_SURFACELOST);
                EXPECT_EQ(chain.front->Restore(), DD_OK);
                for (IDirectDrawSurface7* s :
                     {plain.front, plain.back, src.pictures[0], src.pictures[1], src.sprite})
                    s->Restore();
                Paint(src.pictures[0], src.seeds[0]);
                Paint(src.pictures[1], src.seeds[1]);
                Paint(src.sprite, 5);
                break;
            }
            case 'F':
                EXPECT_EQ(chain.front->Flip(nullptr, 0), DD_OK);
                std::swap(plain.front, plain.back);
                if (Pixels(chain.front) != Pixels(plain.front))
                    faults.push_back("front after " + step);
                if (Pixels(chain.back) != Pixels(plain.back))
                    faults.push_back("back after " + step);
                break;
            default:
                FAIL() << "unknown step " << step;
        }
    }
};

// The frames at which a sequence's losses fall, as a script for the headless backend.
std::string LossScript(const std::string& steps) {
    std::string script;
    int flips = 0;
    std::stringstream in(steps);
    for (std::string step; in >> step;) {
        if (step == "F") ++flips;
        if (step == "L") script += std::to_string(flips) + " lose-surfaces\n";
    }
    return script;
}

TEST(DisplayDamage, CutCopiesAndPresentsMatchAFullRedraw) {
    struct Case {
        const char* name;
        const char* steps;
        bool cuts;  // some present sends changed parts only
    };
    const Case cases[] = {
        {"a still picture", "P0 F P0 F P0 F P0 F", true},
        {"a moving sprite", "P0 s10,10 F P0 s40,12 F P0 s80,30 F P0 s81,31 F P0 F P0 F", true},
        {"by Blt too", "p0 s10,10 F p0 s40,12 F P0 s60,20 F p0 F", true},
        {"fills and stretches", "P0 f5,5,20,10 F P0 z50,50,30,20 F P0 F P0 s100,100 F P0 F", true},
        {"the other picture", "P0 s10,10 F P0 F P1 s20,20 F P1 F P0 F P0 F", true},
        {"back buffer locked", "P0 F P0 F P0 k F P0 F P0 F P0 F", true},
        {"back buffer text", "P0 F P0 d F P0 F P0 F P0 F", true},
        {"front buffer locked", "P0 F P0 F K P0 F P0 F P0 F", true},
        {"picture written", "P0 F P0 F w0 P0 F P0 F P0 F", true},
        {"picture drawn on", "P0 F P0 F W0 P0 F P0 F P0 F", true},
        {"picture text", "P0 F P0 F D0 P0 F P0 F P0 F", true},
        {"picture made anew", "P0 F P0 F n0 P0 F P0 F P0 F", true},
        {"lost and restored", "P0 s9,9 F P0 F L P0 F P0 s30,30 F P0 F", true},
        {"lost, restored and shown", "P0 s9,9 F P0 F L F F P0 F P0 F", true},
        {"copying the front", "P0 F c s10,10 F c F c s50,50 F c F", false},
        {"many sprites", "P0 m F P0 m F P0 s5,5 F P0 F P0 F", true},
        {"drawn without a background", "P0 F s10,10 F s20,20 F P0 F P0 F", true},
        {"alternating pictures", "P0 F P1 F P0 F P1 F P0 F", false},
    };
    for (const int bits : {16, 32, 8}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(bits) + " bits");
            TempFolder folder;
            folder.Write("loss.script", LossScript(c.steps));
            PortOptions options;
            options.backend = "headless";
            options.inputScript = folder.File("loss.script");
            std::string error;
            ASSERT_TRUE(StartPlatform(options, &error)) << error;
            seen = Seen{};
            SetPresentObserver(Observe);

            Sequence run;
            void* object = nullptr;
            ASSERT_EQ(DirectDrawCreateEx(nullptr, &object, &IID_IDirectDraw7, nullptr), DD_OK);
            run.dd = static_cast<IDirectDraw7*>(object);
            ASSERT_EQ(run.dd->SetCooperativeLevel(reinterpret_cast<HWND>(1), DDSCL_EXCLUSIVE),
                      DD_OK);
            ASSERT_EQ(run.dd->SetDisplayMode(kW, kH, static_cast<uint32_t>(bits), 0, 0), DD_OK);
            DDSURFACEDESC2 d;
            d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
            d.dwBackBufferCount = 1;
            d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
            ASSERT_EQ(run.dd->CreateSurface(&d, &run.chain.front, nullptr), DD_OK);
            DDSCAPS2 caps;
            caps.dwCaps = DDSCAPS_BACKBUFFER;
            ASSERT_EQ(run.chain.front->GetAttachedSurface(&caps, &run.chain.back), DD_OK);
            run.plain.front = Offscreen(run.dd, kW, kH, false);
            run.plain.back = Offscreen(run.dd, kW, kH, false);
            for (int i = 0; i < 2; ++i) {
                run.src.pictures[i] = Offscreen(run.dd, kW, kH, false);
                Paint(run.src.pictures[i], run.src.seeds[i]);
            }
            run.src.sprite = Offscreen(run.dd, 12, 10, true);
            Paint(run.src.sprite, 5);

            std::stringstream in(c.steps);
            for (std::string step; in >> step;)
                run.Step(step);
            EXPECT_EQ(run.faults, std::vector<std::string>{});
            EXPECT_EQ(seen.faults, std::vector<std::string>{});
            EXPECT_EQ(seen.cut > 0, c.cuts && bits != 8) << seen.cut << " of " << seen.presents;

            for (IDirectDrawSurface7* s : {run.plain.front, run.plain.back, run.src.pictures[0],
                                           run.src.pictures[1], run.src.sprite})
                s->Release();
            run.chain.front->Release();
            run.dd->Release();
            SetPresentObserver(nullptr);
            StopPlatform();
        }
    }
}

}  // namespace
