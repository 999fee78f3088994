// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/Blitters.h"
#include "gfx/GfxFixtures.h"
#include "gfx/GraphicsSystem.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

using fixture::Frame;

// A raw pixel value, not a colour to convert. It fits in one byte, so the same number can be
// filled and compared in every mode, 8-bit included.
constexpr uint32_t kBackground = 0x5A;

// Where a frame painted at (x, y) must show its visible pixels, cut to the screen.
std::vector<uint32_t> Reference(const GraphicsSystem& g, const Frame& f, int x, int y, int sx,
                                int sy, int w, int h, bool mirror, int screenW, int screenH) {
    std::vector<uint32_t> out(static_cast<size_t>(screenW) * screenH, kBackground);
    // Mirroring moves the frame to the other side of x. With ox -4, width 20 and fx 2, painting at
    // x 30 covers columns 26 to 45 plain, but 30 - 18 = 12 to 31 mirrored. The top edge is the
    // same either way.
    const int left = mirror ? x - (f.ox + f.width + f.fx) : x + f.ox;
    const int top = y + f.oy;
    for (int ry = sy; ry < sy + h; ++ry)
        for (int rx = sx; rx < sx + w; ++rx) {
            // (rx, ry) is in the frame as seen on screen.
            const uint8_t index = f.At(mirror ? f.width - 1 - rx : rx, ry);
            // The cut-out part starts at the frame's own left and top edge, not sx and sy further
            // in. With left 26 and sx 3, column 3 lands on screen column 26.
            const int px = left + rx - sx, py = top + ry - sy;
            if (!index || px < 0 || py < 0 || px >= screenW || py >= screenH) continue;
            out[static_cast<size_t>(py) * screenW + px] = fixture::Expected(g, index);
        }
    return out;
}

// The source rectangle is in the frame as seen on screen, so it is applied after mirroring. Bit 0
// of flags mirrors. A whole-frame case must keep sx and sy at 0, because the full width and height
// are filled in for w and h and Frame::At does no range check.
struct Placement {
    int x, y, sx, sy, w, h;  // w < 0: the whole frame
    int flags;
};

// A frame painted anywhere, whole or in part, mirrored or not, through the software
// blitter and through surfaces, shows exactly the frame's visible pixels cut to the
// screen, in every pixel mode and row type.
TEST(Paint, MatchesTheFrameAtEveryEdgeInEveryMode) {
    TempFolder folder;
    Frame f = fixture::PatternFrame(20, 12, 3);
    // Negative offsets check that the header fields are read back as signed numbers.
    f.ox = -4;
    f.oy = -3;
    f.fx = 2;
    // Frame 1, of row type 3, is the one painted. The smaller frame before it moves its header and
    // row bytes, so a loader that mixes up frames or offsets shows the wrong picture.
    folder.Write("list.spr", fixture::ListFile({fixture::PatternFrame(5, 5, 1), f, f}, {2, 3, 4}));
    folder.Write("single0.spr", fixture::SingleFile(f, 0));
    folder.Write("single1.spr", fixture::SingleFile(f, 1));
    folder.Write("plain.spr", fixture::PlainFile(f));
    const int W = 64, H = 48;
    // The edges are meant after the offsets: x 1 puts the left edge at -3, x 75 mirrored puts it
    // at 57, so 7 of 20 columns show, and y 52 puts the top at 49, wholly below the 48 rows.
    // Paints that show nothing must still return 1.
    const Placement cases[] = {
        {30, 20, 0, 0, -1, -1, 0}, {30, 20, 0, 0, -1, -1, 1}, {1, 20, 0, 0, -1, -1, 0},
        {1, 20, 0, 0, -1, -1, 1},  {60, 20, 0, 0, -1, -1, 0}, {75, 20, 0, 0, -1, -1, 1},
        {30, 1, 0, 0, -1, -1, 0},  {30, 46, 0, 0, -1, -1, 1}, {-30, 20, 0, 0, -1, -1, 0},
        {66, 20, 0, 0, -1, -1, 0}, {30, 52, 0, 0, -1, -1, 0}, {30, -20, 0, 0, -1, -1, 0},
        {2, 2, 0, 0, -1, -1, 1},   {62, 46, 0, 0, -1, -1, 0}, {30, 20, 3, 2, 9, 7, 0},
        {30, 20, 3, 2, 9, 7, 1},   {0, 0, 5, 1, 14, 10, 1},   {63, 47, 2, 2, 10, 5, 0},
    };
    for (const fixture::Mode& m : fixture::AllModes()) {
        for (const char* file : {"list.spr", "single0.spr", "single1.spr", "plain.spr"}) {
            // 1: surfaces without mirrored copies, painted mirrored all the same.
            for (int loadFlags : {0, 1, 5}) {
                GraphicsSystem g;
                // The display is exactly W by H because Pixels returns the whole surface, and its
                // size must equal that of the reference.
                ASSERT_TRUE(fixture::Open(g, m, W, H));
                const int nr = g.qx_LoadAnim(file, 7, loadFlags);
                ASSERT_EQ(nr, 7) << file;
                // Load flags 0 leave the anim to the software blitter; the other values must
                // really have made surfaces, or the same path would be tested twice.
                ASSERT_EQ(g.anims[7].surfaces != nullptr, loadFlags != 0);
                const int frame = std::string(file) == "list.spr" ? 1 : 0;
                for (const Placement& c : cases) {
                    SCOPED_TRACE(fixture::Name(m) + " " + file + " flags " +
                                 std::to_string(loadFlags) + " at " + std::to_string(c.x) + "," +
                                 std::to_string(c.y) + " sx " + std::to_string(c.sx) + " mirror " +
                                 std::to_string(c.flags));
                    // Filled again for each case, so pixels of the previous placement cannot pass
                    // for this one's.
                    fixture::Fill(g.backBuffer, kBackground);
                    int w = c.w < 0 ? f.width : c.w, h = c.h < 0 ? f.height : c.h;
                    // Frame numbers wrap: frame + 3 x count paints the same frame.
                    const uint32_t counter = frame + 3u * g.anims[7].frameCount;
                    // Whole frames go through the short overload and parts through the one with a
                    // source rectangle, so both are covered.
                    if (c.w < 0) {
                        EXPECT_EQ(g.qx_PaintAnim(7, counter, c.x, c.y, c.flags), 1);
                    } else {
                        EXPECT_EQ(g.qx_PaintAnim(7, counter, c.x, c.y, c.sx, c.sy, w, h, c.flags),
                                  1);
                    }
                    EXPECT_EQ(fixture::Pixels(g.backBuffer),
                              Reference(g, f, c.x, c.y, c.sx, c.sy, w, h, c.flags & 1, W, H));
                }
                g.ReleaseDisplay();
            }
        }
    }
    EXPECT_TRUE(TakeErrors().empty());
}

// Frames wider than the blitter's blocks: whole blocks, blocks that are all transparent,
// spans cut inside a block at either end, mirrored, on the wide loops (where the
// processor has them) and on the portable ones.
TEST(Paint, WideFramesMatchOnEveryPath) {
    TempFolder folder;
    Frame f = fixture::PatternFrame(150, 10, 5);
    // Clears columns 50 to 89 in rows 0, 3, 6 and 9: 40 transparent pixels in a row, inside a span
    // that still reaches from edge to edge or close to it.
    for (int y = 0; y < f.height; y += 3)
        std::fill(f.rows[y].begin() + 50, f.rows[y].begin() + 90, 0);
    // Row 4 now has a span of columns 1 to 148 without a hole, so its test flag is clear and its
    // length is not a round number.
    f.rows[4][149] = 0;
    f.rows[4][0] = 0;
    // A row with no visible pixel, stored with count 0 in the files that have a row table.
    f.rows[7].assign(f.width, 0);
    folder.Write("list.spr", fixture::ListFile({fixture::PatternFrame(5, 5, 1), f, f}, {2, 3, 4}));
    folder.Write("single0.spr", fixture::SingleFile(f, 0));
    folder.Write("single1.spr", fixture::SingleFile(f, 1));
    folder.Write("plain.spr", fixture::PlainFile(f));
    const int W = 200, H = 14;
    // This frame has no offsets, so x is its left edge when plain. At x -61 drawing starts at
    // column 61, inside the cleared stretch of rows 0, 3, 6 and 9; at x 97 the frame is cut after
    // 103 columns. Mirrored at x 10 the left edge is -140, which leaves 10 columns on screen.
    const Placement cases[] = {
        {10, 2, 0, 0, -1, -1, 0},   {10, 2, 0, 0, -1, -1, 1}, {-61, 2, 0, 0, -1, -1, 0},
        {-61, 2, 0, 0, -1, -1, 1},  {97, 5, 0, 0, -1, -1, 0}, {97, -3, 0, 0, -1, -1, 1},
        {20, 1, 33, 1, 97, 8, 0},   {20, 1, 33, 1, 97, 8, 1}, {0, 0, 1, 0, 31, 10, 1},
        {130, 3, 17, 0, 64, 10, 0}, {5, 4, 40, 2, 65, 5, 1},
    };
    for (bool wide : {false, true}) {
        // A setting shared by the whole process, not part of g, so it is chosen before anything is
        // loaded or painted and holds for all modes and files below.
        blit::AllowWideSpans(wide);
        for (const fixture::Mode& m : fixture::AllModes()) {
            for (const char* file : {"list.spr", "single0.spr", "single1.spr", "plain.spr"}) {
                GraphicsSystem g;
                ASSERT_TRUE(fixture::Open(g, m, W, H));
                // Load flags 0, since the wide and portable loops belong to software drawing.
                ASSERT_EQ(g.qx_LoadAnim(file, 2, 0), 2) << file;
                const int frame = std::string(file) == "list.spr" ? 1 : 0;
                for (const Placement& c : cases) {
                    SCOPED_TRACE(fixture::Name(m) + " " + file + (wide ? " wide" : " portable") +
                                 " at " + std::to_string(c.x) + " sx " + std::to_string(c.sx) +
                                 " mirror " + std::to_string(c.flags));
                    fixture::Fill(g.backBuffer, kBackground);
                    const int w = c.w < 0 ? f.width : c.w, h = c.h < 0 ? f.height : c.h;
                    EXPECT_EQ(g.qx_PaintAnim(2, frame, c.x, c.y, c.sx, c.sy, w, h, c.flags), 1);
                    EXPECT_EQ(fixture::Pixels(g.backBuffer),
                              Reference(g, f, c.x, c.y, c.sx, c.sy, w, h, c.flags & 1, W, H));
                }
                g.ReleaseDisplay();
            }
        }
    }
    // Put back for the tests that run later in the same process.
    blit::AllowWideSpans(true);
    EXPECT_TRUE(TakeErrors().empty());
}

// The environment's switch of the wide loops: what its values say, and that it holds for
// the whole run whatever a caller allows later (ctest's wide_loops_off runs these with
// TALDRIN_WIDE_LOOPS=0, CI the whole suite).
TEST(WideLoops, SwitchValues) {
    const struct {
        const char* value;
        bool wide;
    } cases[] = {{nullptr, true}, {"", true},       {"1", true},    {"on", true},
                 {"yes", true},   {"0", false},     {"off", false}, {"OFF", false},
                 {"No", false},   {"false", false}, {"0 ", true},   {"offline", true}};
    for (const auto& c : cases)
        EXPECT_EQ(blit::WideLoopsSetting(c.value), c.wide) << (c.value ? c.value : "unset");
}

TEST(WideLoops, TheEnvironmentHoldsForTheWholeRun) {
    const bool allowed = blit::WideLoopsSetting(std::getenv(blit::kWideLoopsVariable));
    EXPECT_EQ(blit::WideSpansAllowedByEnvironment(), allowed);
    blit::AllowWideSpans(true);
    if (!allowed) {
        EXPECT_FALSE(blit::WideSpans());
    }
    blit::AllowWideSpans(false);
    EXPECT_FALSE(blit::WideSpans());
    blit::AllowWideSpans(true);
}

// The wrapping world view: every pixel of the frame lands where the world, wrapped
// at its edges, puts it, if that place is inside the window.
TEST(Paint, WorldViewWrapsAtTheWorldsEdges) {
    TempFolder folder;
    Frame f = fixture::PatternFrame(20, 12, 9);
    folder.Write("a.spr", fixture::SingleFile(f, 1));
    // x and y are in the world. The view rectangle is the part of the world shown, with right and
    // bottom excluded, and screenX and screenY say where its top left corner goes on the back
    // buffer.
    struct Case {
        int x, y, flags;
        int screenX, screenY, viewLeft, viewTop, viewRight, viewBottom, worldW, worldH;
    };
    // At x 790 in a world 800 wide, frame columns 10 to 19 wrap to world columns 0 to 9 and show
    // at the window's left, while the first ten lie outside the view. At 95, 55 in a 100 by 60
    // world the frame splits into columns 95 to 99 and 0 to 14, and rows 55 to 59 and 0 to 6.
    const Case cases[] = {
        {790, 10, 0, 0, 0, 0, 0, 100, 60, 800, 60},    // right edge of the world
        {-5, 10, 0, 0, 0, 700, 0, 800, 60, 800, 60},   // left of 0 wraps to 795
        {30, 55, 1, 0, 0, 0, 0, 100, 60, 100, 60},     // bottom edge
        {95, 55, 0, 0, 0, 0, 0, 100, 60, 100, 60},     // four pieces
        {50, 20, 0, 10, 5, 40, 15, 90, 45, 200, 80},   // a window inside the world
        {50, 1, 0, 10, 5, 40, 15, 90, 45, 200, 80},    // partly above the window
        {50, 100, 0, 0, 0, 0, 30, 100, 60, 100, 120},  // wholly above after wrapping
        {-100, 0, 1, 3, 3, 80, 0, 100, 40, 100, 60},   // mirrored across the edge
    };
    const int W = 120, H = 70;
    for (const fixture::Mode& m : fixture::AllModes()) {
        for (int loadFlags : {0, 1, 5}) {
            GraphicsSystem g;
            ASSERT_TRUE(fixture::Open(g, m, W, H));
            ASSERT_EQ(g.qx_LoadAnim("a.spr", 3, loadFlags), 3);
            for (const Case& c : cases) {
                SCOPED_TRACE(fixture::Name(m) + " x " + std::to_string(c.x) + " y " +
                             std::to_string(c.y) + " flags " + std::to_string(loadFlags));
                fixture::Fill(g.backBuffer, kBackground);
                EXPECT_EQ(g.qx_PaintAnim3(3, 0, c.x, c.y, 0, 0, f.width, f.height, c.flags,
                                          c.screenX, c.screenY, c.viewLeft, c.viewTop, c.viewRight,
                                          c.viewBottom, c.worldW, c.worldH),
                          1);
                std::vector<uint32_t> want(W * H, kBackground);
                const bool mirror = c.flags & 1;
                const int left = mirror ? c.x - (f.ox + f.width + f.fx) : c.x + f.ox;
                for (int ry = 0; ry < f.height; ++ry)
                    for (int rx = 0; rx < f.width; ++rx) {
                        uint8_t index = f.At(mirror ? f.width - 1 - rx : rx, ry);
                        // The remainder of a negative number is negative in C++, so the world size
                        // is added and the remainder taken again: -5 becomes 795 in a world 800
                        // wide, and 805 becomes 5.
                        int wx = ((left + rx) % c.worldW + c.worldW) % c.worldW;
                        int wy = ((c.y + f.oy + ry) % c.worldH + c.worldH) % c.worldH;
                        if (!index || wx < c.viewLeft || wx >= c.viewRight || wy < c.viewTop ||
                            wy >= c.viewBottom)
                            continue;
                        // From world to window to back buffer. There is no check against W and H
                        // here, so the window of a new case has to fit the 120 by 70 display.
                        want[(wy - c.viewTop + c.screenY) * W + wx - c.viewLeft + c.screenX] =
                            fixture::Expected(g, index);
                    }
                EXPECT_EQ(fixture::Pixels(g.backBuffer), want);
            }
            g.ReleaseDisplay();
        }
    }
}

// A bad slot returns 0 and logs one line, while a loaded anim without frames returns 1 and logs
// nothing. Slot 5 is in range but was not loaded, which gives a different message from 200 and -1.
TEST(Paint, RefusesBadSlotsAndPaintsNothingForAnEmptyFrameList) {
    TempFolder folder;
    // With no frames the file is just the 16-byte header and the palette.
    folder.Write("empty.spr", fixture::ListFile({}, {}));
    GraphicsSystem g;
    EXPECT_EQ(g.qx_PaintAnim(3, 0, 0, 0, 0, 0, 1, 1, 0), 0);  // no display yet
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1]));
    ASSERT_EQ(g.qx_LoadAnim("empty.spr", 4, 0), 4);
    EXPECT_EQ(g.anims[4].frameCount, 0);
    EXPECT_EQ(g.qx_PaintAnim(200, 0, 0, 0, 0), 0);
    EXPECT_EQ(g.qx_PaintAnim(-1, 0, 0, 0, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(g.qx_PaintAnim(5, 0, 0, 0, 0), 0);
    EXPECT_EQ(g.qx_PaintAnim3(5, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 800, 600, 800, 600), 0);
    EXPECT_EQ(g.qx_PaintAnim3(200, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 800, 600, 800, 600), 0);
    // Wrapping the counter 7 by a frame count of 0 would divide by zero, so an empty anim has to
    // be handled apart from the usual wrapping.
    EXPECT_EQ(g.qx_PaintAnim(4, 7, 10, 10, 0), 1);
    EXPECT_EQ(g.qx_PaintAnim3(4, 7, 0, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0, 800, 600, 800, 600), 1);
    const std::vector<std::string> want = {
        "qx_PaintAnim : BackBuffer not created (3)",
        "qx_PaintAnim : nr out of range (200)",
        "qx_PaintAnim : nr out of range (-1)",
        "qx_PaintAnim : Can't paint Surfaces without a anim... (5)",
        "qx_PaintAnim3 : Can't paint Surfaces without a anim... (5)",
        "qx_PaintAnim3 : nr out of range (200)",
    };
    // The whole log is compared in call order, so an extra line from the paints of the empty anim
    // would fail too.
    EXPECT_EQ(TakeErrors(), want);
    g.ReleaseDisplay();
}

// A row whose test flag is clear copies its span whole: an index 0 inside it is the
// FastPal entry 0 in software drawing, and transparent where the flag is set.
TEST(Paint, TestFlagDecidesWhetherIndexZeroIsDrawn) {
    TempFolder folder;
    Frame f;
    f.width = 4;
    f.height = 1;
    // The span is columns 0 to 2 with a zero inside, so SingleFile sets the flag. The last zero
    // lies outside the span and stays background in both files.
    f.rows = {{5, 0, 6, 0}};
    std::string file = fixture::SingleFile(f, 0);
    folder.Write("tested.spr", file);
    // The table starts at 16 and the entry's first word is stored low byte first, so the flag, bit
    // 15, is the top bit of byte 17. The word goes from 0x8004 to 0x0004 and the offset stays 4.
    file[16 + 1] &= 0x7F;  // clear the flag of row 0
    folder.Write("untested.spr", file);
    for (const fixture::Mode& m : fixture::AllModes()) {
        SCOPED_TRACE(fixture::Name(m));
        GraphicsSystem g;
        ASSERT_TRUE(fixture::Open(g, m, 8, 2));
        ASSERT_EQ(g.qx_LoadAnim("tested.spr", 0, 0), 0);
        ASSERT_EQ(g.qx_LoadAnim("untested.spr", 1, 0), 1);
        fixture::Fill(g.backBuffer, kBackground);
        g.qx_PaintAnim(0, 0, 0, 0, 0);
        // Painted beside the first anim on the same fill, so columns 0 to 3 show the flag set and
        // 4 to 7 show it clear.
        g.qx_PaintAnim(1, 0, 4, 0, 0);
        const uint32_t zero = m.bits == 8 ? 0 : fixture::Expected(g, 0);
        const std::vector<uint32_t> want = {
            fixture::Expected(g, 5), kBackground, fixture::Expected(g, 6), kBackground,
            fixture::Expected(g, 5), zero,        fixture::Expected(g, 6), kBackground};
        std::vector<uint32_t> got = fixture::Pixels(g.backBuffer);
        // Keeps the first of the two rows; the sprites are one row high.
        got.resize(8);
        EXPECT_EQ(got, want);
        g.ReleaseDisplay();
    }
}

}  // namespace
