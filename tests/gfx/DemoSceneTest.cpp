// SPDX-License-Identifier: GPL-3.0-or-later
// A whole scene as the level draws one: a background picture through an off-screen
// surface, sprites that move, face both ways and wrap around a world wider than the
// screen. Set TALDRIN_DEMO_PNG to a path to keep the last frame as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "gfx/GfxFixtures.h"
#include "gfx/GraphicsSystem.h"
#include "platform/Frame.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

// A small aircraft facing right: fuselage, wing, tail, and a cockpit; two frames
// with the propeller turned.
fixture::Frame Plane(int frame) {
    fixture::Frame f;
    f.width = 48;
    f.height = 20;
    f.ox = -24;
    f.oy = -10;
    for (int y = 0; y < f.height; ++y) {
        std::vector<uint8_t> row(f.width, 0);
        for (int x = 0; x < f.width; ++x) {
            const double dx = (x - 22) / 20.0, dy = (y - 10) / 4.0;
            if (dx * dx + dy * dy <= 1.0) row[x] = 40;                           // fuselage
            if (y >= 9 && y <= 12 && x >= 14 && x <= 30 - (y - 9)) row[x] = 60;  // wing
            if (x <= 8 && y >= 3 && y <= 10 && x >= (10 - y)) row[x] = 80;       // tail
            if (x >= 28 && x <= 34 && y >= 6 && y <= 8) row[x] = 120;            // cockpit
        }
        const int p = frame == 0 ? 4 : 16;
        if (y >= 10 - p / 2 && y <= 10 + p / 2 - 1) row[46] = row[47] = 200;  // propeller
        f.rows.push_back(row);
    }
    return f;
}

TEST(DemoScene, BackgroundWithMovingMirroredAndWrappingSprites) {
    TempFolder folder;
    folder.Write("plane.spr", fixture::ListFile({Plane(0), Plane(1)}, {3, 4}));
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1]));
    ASSERT_EQ(g.qx_LoadAnim("plane.spr", 1, 0), 1);  // software drawing
    ASSERT_EQ(g.qx_LoadAnim("plane.spr", 2, 5), 2);  // surfaces and mirrored surfaces

    // The background: sky over sea, as a 24-bit picture.
    const int W = 800, H = 600;
    std::vector<uint8_t> block(sizeof(IMG) + W * H * 3);
    IMG* img = reinterpret_cast<IMG*>(block.data());
    img->width = W;
    img->height = H;
    img->format = IMG_BGR24;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = img->Pixels() + (y * W + x) * 3;
            const bool sea = y > 420 + static_cast<int>(6 * std::sin(x / 40.0));
            p[0] = static_cast<uint8_t>(sea ? 120 + y / 8 : 250 - y / 3);  // blue
            p[1] = static_cast<uint8_t>(sea ? 60 + y / 12 : 200 - y / 4);  // green
            p[2] = static_cast<uint8_t>(sea ? 20 : 150 - y / 5);           // red
        }
    IDirectDrawSurface7* background = nullptr;
    ASSERT_EQ(g.CreateOffscreenSurface(W, H, &background), plat::DD_OK);
    ASSERT_EQ(g.qx_CopyDataToSurface(img, 0, 0, W, H, 0, 0, background), 1);

    const int worldW = 1600;
    for (int t = 0; t < 30; ++t) {
        ASSERT_EQ(g.backBuffer->BltFast(0, 0, background, nullptr, plat::DDBLTFAST_WAIT),
                  plat::DD_OK);
        for (int k = 0; k < 6; ++k) {
            const int nr = 1 + k % 2;
            const int flags = k % 3 == 0 ? 1 : 0;  // some fly left, mirrored
            const int dir = flags ? -1 : 1;
            const int x = 100 + k * 260 + dir * t * 12;
            const int y = 80 + k * 55;
            // The view shows world x 700 to 1500: planes wrap at the world's edge.
            g.qx_PaintAnim3(nr, t, x, y, 0, 0, 48, 20, flags, 0, 0, 700, 0, 1500, 600, worldW, 600);
        }
        g.qx_PaintAnim(2, t, 790 + t, 590, 0);  // clipped at two edges
        ASSERT_EQ(g.primarySurface->Flip(nullptr, 0), plat::DD_OK);
    }
    // The frame shown last holds the sky where nothing flew, and plane pixels.
    std::vector<uint32_t> shown = fixture::Pixels(g.primarySurface);
    EXPECT_EQ(shown[10 * W + 10],
              ((150u - 2) * 31 / 255) << 11 | ((200u - 2) * 63 / 255) << 5 | (250u - 3) * 31 / 255);
    int planePixels = 0;
    for (uint32_t p : shown)
        planePixels += p == fixture::Expected(g, 40);
    EXPECT_GT(planePixels, 400);  // five planes in view, one cut at the corner
    if (const char* out = std::getenv("TALDRIN_DEMO_PNG")) {
        EXPECT_TRUE(g.primarySurface->SaveAsPng(out));
    }
    background->Release();
    g.ReleaseDisplay();
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
