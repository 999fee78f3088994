// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "sprites/Raster.h"

using namespace spritegen;

namespace {

// Feeds small made-up frames to ReduceToPalette and looks the resulting pixel indices up in the
// shared palette, three bytes to an entry, to compare them with the source colours. Index 0 is
// reserved for clear pixels, so a visible pixel must get another index however dark it is.
// Gradient supplies many colours with clear diagonals between them; its callers keep the size
// times the step within a byte, as 63 * 4 = 252.
RgbaFrame Gradient(int w, int h, int step) {
    RgbaFrame f;
    f.width = w;
    f.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool clear = (x + y) % 7 == 0;
            f.pixels.push_back(clear ? Rgba{}
                                     : Rgba{static_cast<uint8_t>(x * step),
                                            static_cast<uint8_t>(y * step),
                                            static_cast<uint8_t>((x + y) * step / 2), 255});
        }
    return f;
}

TEST(Palette, ClearStaysZeroAndVisibleNeverIs) {
    for (int step : {1, 4}) {  // 256 colours or fewer exactly; thousands approximately
        SCOPED_TRACE(step);
        // The smaller frame repeats colours of the larger one, so it adds a second frame without
        // adding to the palette's load.
        RgbaFrame a = Gradient(64, 64, step), b = Gradient(16, 4, step);
        IndexedSprite s = ReduceToPalette({a, b});
        ASSERT_EQ(s.frames.size(), 2u);
        double worst = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            uint8_t v = s.frames[0].pixels[i];
            if (!a.pixels[i].a) {
                EXPECT_EQ(v, 0);
                continue;
            }
            ASSERT_NE(v, 0);
            const uint8_t* c = &s.palette[3u * v];
            // Tracks the largest error of a single channel, not a distance between colours.
            worst = std::max({worst, std::fabs(c[0] - a.pixels[i].r),
                              std::fabs(c[1] - a.pixels[i].g), std::fabs(c[2] - a.pixels[i].b)});
        }
        // The colours reach 63 at step 1 and 252 at step 4, so the wider spread is allowed a
        // larger error.
        EXPECT_LE(worst, step == 1 ? 12.0 : 40.0);
    }
}

TEST(Palette, FewColoursAreKeptExactly) {
    RgbaFrame f;
    f.width = 3;
    f.height = 1;
    f.pixels = {Rgba{10, 20, 30, 255}, Rgba{}, Rgba{200, 100, 0, 255}};
    IndexedSprite s = ReduceToPalette({f});
    for (int i : {0, 2}) {
        uint8_t v = s.frames[0].pixels[static_cast<size_t>(i)];
        ASSERT_NE(v, 0);
        EXPECT_EQ(s.palette[3u * v], f.pixels[static_cast<size_t>(i)].r);
        EXPECT_EQ(s.palette[3u * v + 1], f.pixels[static_cast<size_t>(i)].g);
        EXPECT_EQ(s.palette[3u * v + 2], f.pixels[static_cast<size_t>(i)].b);
    }
    EXPECT_EQ(s.frames[0].pixels[1], 0);
}

// Frame surfaces are keyed on pixel 0: no visible colour may turn into 0 on a display
// with 5-bit channels.
TEST(Palette, BlackStaysVisibleOnKeyedSurfaces) {
    RgbaFrame f;
    f.width = 3;
    f.height = 1;
    f.pixels = {Rgba{0, 0, 0, 255}, Rgba{3, 8, 2, 255}, Rgba{255, 255, 255, 255}};
    IndexedSprite s = ReduceToPalette({f});
    for (uint8_t i : s.frames[0].pixels) {
        const uint8_t* c = &s.palette[3u * i];
        // A channel survives the cut to 5 bits only from 9 upwards: 8 * 31 / 255 is 0 and 9 * 31 /
        // 255 is 1. The source colour 3, 8, 2 would therefore vanish unless its palette entry is
        // raised.
        EXPECT_TRUE(c[0] * 31 / 255 > 0 || c[1] * 31 / 255 > 0 || c[2] * 31 / 255 > 0) << i;
    }
}

}  // namespace
