// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gfx/GfxFixtures.h"
#include "gfx/GraphicsSystem.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

// Drives GraphicsSystem through opening, drawing on and releasing a display, and judges it by its
// fields, by pixels read back from its surfaces and by the logged errors. Most tests open the
// device through the fixtures, act on it and compare what the buffers then hold. Error messages
// gather in a shared log until TakeErrors collects them, so a test that provokes failures collects
// its own. Tests that open a display release it themselves.
int DisplayErrorRowCount();

namespace {

// One object is opened, opened again, released twice and opened once more in each mode, so
// anything left over from the first opening would show in the second.
TEST(Display, LearnsTheChannelsFromThePixelFormat) {
    struct Case {
        fixture::Mode mode;
        int pixelMode;
        uint32_t max[3], shift[3];
    };
    // A channel's shift is the position of its mask's lowest bit, and its maximum is the mask
    // moved down by that: 0x07E0 starts at bit 5 and 0x07E0 >> 5 is 63. The 8-bit mode has no
    // masks, so its channels stay at zero.
    const Case cases[] = {
        {{16, 0xF800, 0x07E0, 0x001F}, 2, {31, 63, 31}, {11, 5, 0}},
        {{16, 0x7C00, 0x03E0, 0x001F}, 2, {31, 31, 31}, {10, 5, 0}},
        {{24, 0xFF0000, 0xFF00, 0xFF}, 3, {255, 255, 255}, {16, 8, 0}},
        {{32, 0x00FF0000, 0x0000FF00, 0x000000FF}, 4, {255, 255, 255}, {16, 8, 0}},
        {{8, 0, 0, 0}, 1, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fixture::Name(c.mode));
        GraphicsSystem g;
        ASSERT_TRUE(fixture::Open(g, c.mode));
        EXPECT_EQ(g.PixelMode, c.pixelMode);
        EXPECT_EQ(g.ScreenWidth, 800u);
        EXPECT_EQ(g.ScreenHeight, 600u);
        EXPECT_EQ((std::vector<uint32_t>{g.ChannelMaxRed, g.ChannelMaxGreen, g.ChannelMaxBlue}),
                  (std::vector<uint32_t>(c.max, c.max + 3)));
        EXPECT_EQ(
            (std::vector<uint32_t>{g.ChannelShiftRed, g.ChannelShiftGreen, g.ChannelShiftBlue}),
            (std::vector<uint32_t>(c.shift, c.shift + 3)));
        EXPECT_EQ(g.colourBuffer != nullptr, c.pixelMode == 1);
        EXPECT_EQ(g.palette != nullptr, c.pixelMode == 1);
        // Open again: nothing changes.
        EXPECT_EQ(g.InitDisplay(640, 480, 32, reinterpret_cast<plat::HWND>(1), nullptr), 1);
        // The repeated call asked for 640 by 480 at 32 bits, so a device that really reopened
        // would differ here.
        EXPECT_EQ(g.ScreenWidth, 800u);
        EXPECT_EQ(g.PixelMode, c.pixelMode);
        g.ReleaseDisplay();
        EXPECT_EQ(g.initialised, 0);
        EXPECT_EQ(g.directDraw, nullptr);
        EXPECT_EQ(g.colourBuffer, nullptr);
        g.ReleaseDisplay();  // twice is harmless
        ASSERT_TRUE(fixture::Open(g, c.mode));
        EXPECT_EQ(g.PixelMode, c.pixelMode);
        EXPECT_EQ(g.ChannelShiftRed, c.shift[0]);
        g.ReleaseDisplay();
    }
    EXPECT_TRUE(TakeErrors().empty());
}

TEST(Display, FailuresLeaveTheDeviceClosed) {
    TempFolder folder;
    GraphicsSystem g;
    EXPECT_EQ(g.InitDisplay(800, 600, 12, reinterpret_cast<plat::HWND>(1), nullptr), 0);
    EXPECT_EQ(g.InitDisplay(800, 600, 16, nullptr, nullptr), 0);
    plat::SetDisplayUnavailable(true);
    EXPECT_EQ(g.InitDisplay(800, 600, 16, reinterpret_cast<plat::HWND>(1), nullptr), 0);
    // The switch is not tied to one object, so it has to be turned back or later openings would
    // fail too.
    plat::SetDisplayUnavailable(false);
    EXPECT_EQ(g.initialised, 0);
    EXPECT_EQ(g.directDraw, nullptr);
    EXPECT_EQ(g.primarySurface, nullptr);
    const std::vector<std::string> want = {"SetDisplayMode FAILED (800*600@12)",
                                           "SetCooperativeLevel FAILED",
                                           "DirectDrawCreateEx FAILED"};
    EXPECT_EQ(TakeErrors(), want);
    g.ClearScreen();  // closed: nothing happens
    g.PrintGdiText(0, 0, "x");
}

TEST(Display, ErrorTexts) {
    EXPECT_EQ(DisplayErrorRowCount(), 117);
    struct Case {
        uint32_t code;
        const char* text;
    };
    // Texts are compared to the last character, trailing space included. DirectDraw's own codes
    // are 0x88760000 plus a number, 0x8876017C being number 380, so the last three entries belong
    // to that family and still get the fallback text.
    const Case cases[] = {
        {0, "DD_OK The request completed successfully. "},
        {0x80004005u, "DDERR_GENERIC There is an undefined error condition. "},
        {0x80070057u,
         "DDERR_INVALIDPARAMS One or more of the parameters passed to the method are incorrect. "},
        {0x8876017Cu,
         "DDERR_OUTOFVIDEOMEMORY DirectDraw does not have enough display memory to perform the "
         "operation. "},
        {0x887601C2u,
         "DDERR_SURFACELOST Access to the surface is refused because the surface memory is gone. "
         "Call the DirectDrawSurface7.Restore method on this surface to restore the memory "
         "associated with it. "},
        {1, "Unknown Direct Draw Error"},
        {0x88760000u + 578, "Unknown Direct Draw Error"},  // no overlay destination
        {0x88760000u + 603, "Unknown Direct Draw Error"},
        {0x88760000u + 694, "Unknown Direct Draw Error"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GraphicsSystem::DisplayErrorText(static_cast<HRESULT>(c.code)), c.text);
}

// Flip shows the back buffer and hands the former front buffer back for drawing, so
// two cleared frames leave both buffers black.
TEST(Display, FlipSwapsTheBuffersAndClearScreenBlanksThem) {
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1], 16, 8));
    fixture::Fill(g.backBuffer, 0x1234);
    ASSERT_EQ(g.primarySurface->Flip(nullptr, 0), plat::DD_OK);
    EXPECT_EQ(g.primarySurface->GetFlipStatus(plat::DDGFS_ISFLIPDONE), plat::DD_OK);
    // A second value tells the buffers apart: after the next flip 0x4321 is on show and the buffer
    // with 0x1234 comes back for drawing.
    fixture::Fill(g.backBuffer, 0x4321);
    ASSERT_EQ(g.primarySurface->Flip(nullptr, 0), plat::DD_OK);
    EXPECT_EQ(fixture::ReadPixel(g.backBuffer, 3, 3), 0x1234u);
    // Both buffers hold non-zero pixels at this point, so a single clear would leave one of them
    // coloured.
    g.ClearScreen();
    g.ClearScreen();
    EXPECT_EQ(fixture::ReadPixel(g.backBuffer, 3, 3), 0u);
    EXPECT_EQ(fixture::ReadPixel(g.primarySurface, 3, 3), 0u);
    g.ReleaseDisplay();
}

TEST(Display, GdiTextIsYellowAndClipped) {
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1], 40, 10));
    g.PrintGdiText(-3, 2, "%d%s", 42, "HI");  // runs off both sides
    std::vector<uint32_t> pixels = fixture::Pixels(g.backBuffer);
    int yellow = 0;
    for (uint32_t p : pixels) {
        // The mode is 5-6-5, where 0xFFE0 is full red and full green without blue. Only that and
        // the black of the newly opened buffer may occur, so blended glyph edges would fail.
        EXPECT_TRUE(p == 0 || p == 0xFFE0) << std::hex << p;
        yellow += p == 0xFFE0;
    }
    EXPECT_GT(yellow, 20);
    g.ReleaseDisplay();
}

// Keyed copies skip exactly the key-coloured pixels, also after the source was
// written again, and opaque copies take every pixel.
TEST(Display, BltFastWithAndWithoutTheColourKey) {
    for (const fixture::Mode& m : fixture::AllModes()) {
        SCOPED_TRACE(fixture::Name(m));
        GraphicsSystem g;
        ASSERT_TRUE(fixture::Open(g, m, 32, 16));
        IDirectDrawSurface7* s = nullptr;
        ASSERT_EQ(g.CreateOffscreenSurface(10, 6, &s), plat::DD_OK);
        // The second pass rewrites the surface with the pattern shifted by one, so a keyed copy
        // that relied on what it learnt from the first pixels would go wrong.
        for (int pass = 0; pass < 2; ++pass) {
            plat::DDSURFACEDESC2 d;
            ASSERT_EQ(s->Lock(nullptr, &d, plat::DDLOCK_WRITEONLY, nullptr), plat::DD_OK);
            const int bytes = g.PixelMode;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 10; ++x) {
                    // Every third diagonal is the key colour 0. The other values run from 0x11 to
                    // 0x69, so they fit one byte in the 8-bit mode and differ from the
                    // background's 7. In pass 0, (2, 1) gives 0 and (3, 1) gives 35.
                    uint32_t v = ((x + y + pass) % 3 == 0) ? 0 : 0x10 + x + 16 * y + pass;
                    std::memcpy(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes, &v,
                                bytes);
                }
            ASSERT_EQ(s->Unlock(nullptr), plat::DD_OK);
            fixture::Fill(g.backBuffer, 7);
            // Right and bottom are exclusive: 7 by 4 pixels from (2, 1). The two copies land in
            // columns 20 to 26 and 1 to 7, so they do not overlap.
            plat::RECT r{2, 1, 9, 5};
            ASSERT_EQ(g.backBuffer->BltFast(20, 9, s, &r,
                                            plat::DDBLTFAST_SRCCOLORKEY | plat::DDBLTFAST_WAIT),
                      plat::DD_OK);
            ASSERT_EQ(g.backBuffer->BltFast(1, 1, s, &r, plat::DDBLTFAST_WAIT), plat::DD_OK);
            std::vector<uint32_t> got = fixture::Pixels(g.backBuffer);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 32; ++x) {
                    uint32_t want = 7;
                    // Undoes the copy to find the source pixel: screen (20, 9) is source (2, 1), a
                    // key pixel in pass 0, so 7 stays there.
                    int sx = x - 20 + 2, sy = y - 9 + 1;
                    if (sx >= 2 && sx < 9 && sy >= 1 && sy < 5 && (sx + sy + pass) % 3 != 0)
                        want = 0x10 + sx + 16 * sy + pass;
                    sx = x - 1 + 2, sy = y - 1 + 1;
                    if (sx >= 2 && sx < 9 && sy >= 1 && sy < 5)
                        want = (sx + sy + pass) % 3 == 0 ? 0 : 0x10 + sx + 16 * sy + pass;
                    ASSERT_EQ(got[y * 32 + x], want) << x << "," << y;
                }
        }
        // The surface is 10 wide, so a right edge of 11 lies outside it. The copy after this one
        // would need columns 30 to 39 of a 32-wide buffer. Both are refused rather than clipped.
        plat::RECT outside{5, 0, 11, 2};
        EXPECT_EQ(g.backBuffer->BltFast(0, 0, s, &outside, 0), plat::DDERR_INVALIDRECT);
        EXPECT_EQ(g.backBuffer->BltFast(30, 0, s, nullptr, 0), plat::DDERR_INVALIDRECT);
        s->Release();
        g.ReleaseDisplay();
    }
}

// A screen's background is made in the memory its predecessor released; it starts as
// black as one made in fresh memory, between the rows too, and keyed copies from it
// see its own pixels.
TEST(Display, ASurfaceInReleasedMemoryStartsBlack) {
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1]));
    IDirectDrawSurface7* s = nullptr;
    ASSERT_EQ(g.CreateOffscreenSurface(800, 600, &s), plat::DD_OK);
    plat::DDSURFACEDESC2 d;
    ASSERT_EQ(s->Lock(nullptr, &d, plat::DDLOCK_WRITEONLY, nullptr), plat::DD_OK);
    void* const released = d.lpSurface;
    const size_t bytes = size_t(d.lPitch) * 600;
    std::memset(d.lpSurface, 0xA5, bytes);
    ASSERT_EQ(s->Unlock(nullptr), plat::DD_OK);
    plat::RECT one{0, 0, 1, 1};
    // Makes a keyed copy while the old pixels are there, so that anything remembered about them
    // would show up in the surface that follows.
    ASSERT_EQ(g.backBuffer->BltFast(0, 0, s, &one, plat::DDBLTFAST_SRCCOLORKEY), plat::DD_OK);
    s->Release();
    ASSERT_EQ(g.CreateOffscreenSurface(800, 600, &s), plat::DD_OK);
    ASSERT_EQ(s->Lock(nullptr, &d, plat::DDLOCK_READONLY, nullptr), plat::DD_OK);
    ASSERT_EQ(d.lpSurface, released);  // otherwise this test shows nothing
    const uint8_t* p = static_cast<const uint8_t*>(d.lpSurface);
    EXPECT_EQ(std::count(p, p + bytes, 0), static_cast<ptrdiff_t>(bytes));
    ASSERT_EQ(s->Unlock(nullptr), plat::DD_OK);
    // A black source is all key colour, so the keyed copy must leave this fill alone, even at the
    // one pixel that was copied before the release.
    fixture::Fill(g.backBuffer, 0x1234);
    plat::RECT whole{0, 0, 800, 600};
    ASSERT_EQ(g.backBuffer->BltFast(0, 0, s, &whole, plat::DDBLTFAST_SRCCOLORKEY), plat::DD_OK);
    EXPECT_EQ(fixture::ReadPixel(g.backBuffer, 0, 0), 0x1234u);
    // Another size is made in fresh memory, black as well.
    s->Release();
    ASSERT_EQ(g.CreateOffscreenSurface(640, 480, &s), plat::DD_OK);
    const std::vector<uint32_t> pixels = fixture::Pixels(s);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), 640 * 480);
    s->Release();
    g.ReleaseDisplay();
}

TEST(Display, OffscreenSurfacesNeedAnOpenDisplay) {
    GraphicsSystem g;
    IDirectDrawSurface7* s = nullptr;
    // Without a device the result is 1 and the pointer stays null. 1 is not negative, so a caller
    // has to compare with DD_OK instead of testing the sign.
    EXPECT_EQ(g.CreateOffscreenSurface(800, 600, &s), 1);
    EXPECT_EQ(s, nullptr);
}

}  // namespace
