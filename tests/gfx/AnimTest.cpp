// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "gfx/GfxFixtures.h"
#include "gfx/GraphicsSystem.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

using fixture::Frame;

// Drives the anim slots of GraphicsSystem through loading, attribute changes, palette conversion
// and freeing, and compares slot fields, return values and logged messages with exact
// expectations. The tests that need files write them to a temporary folder first, then open the
// same 16-bit mode and load by slot number. Failures show up twice, as a return value and as a
// line in a shared error log that TakeErrors hands over and empties. A display has to be open
// before anything is loaded, and ReleaseDisplay ends each test.
TEST(Anims, SlotsAndTheirMessages) {
    TempFolder folder;
    folder.Write("a.spr", fixture::SingleFile(fixture::PatternFrame(6, 4, 1), 0));
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1]));
    // Passing -1 asks for a free slot: the first call gets 0, the next 1. A number of 0 or more
    // names the slot itself, up to 199.
    EXPECT_EQ(g.qx_LoadAnim("a.spr", -1, 0), 0);
    EXPECT_EQ(g.qx_LoadAnim("a.spr", -1, 1), 1);
    EXPECT_EQ(g.qx_LoadAnim("a.spr", 199, 0), 199);
    EXPECT_EQ(g.qx_LoadAnim("a.spr", 200, 0), -1);
    uint8_t* before = g.anims[1].data;
    // Slot 1 is taken, so a load that names it is refused and the anim already there keeps its
    // data pointer.
    EXPECT_EQ(g.qx_LoadAnim("a.spr", 1, 0), -1);
    EXPECT_EQ(g.anims[1].data, before);
    std::string longName(300, 'x');
    folder.Write(longName.substr(0, 250), "");  // a name this long cannot exist anyway
    // Repeated slashes still lead to a.spr, so the load succeeds, but the path is 267 characters
    // long. The slot then keeps an empty name, not a shortened one.
    EXPECT_EQ(g.qx_LoadAnim(("./" + std::string(260, '/') + "a.spr").c_str(), 5, 0), 5);
    EXPECT_STREQ(g.anims[5].name, "");
    EXPECT_STREQ(g.anims[0].name, "a.spr");
    // Freeing an empty slot counts as success; only a number outside the range fails.
    EXPECT_EQ(g.qx_FreeAnim(17), 1);
    EXPECT_EQ(g.qx_FreeAnim(-1), 0);
    EXPECT_EQ(g.qx_SetAnimAttributes(0, 3), 0);
    EXPECT_EQ(g.qx_SetAnimAttributes(200, 8), 0);
    // The video memory commands accept an empty slot and return 1, while the two frame info
    // commands further down need a loaded anim and return 0.
    EXPECT_EQ(g.qx_SetAnimAttributes(17, qx_FREEVMEM), 1);
    EXPECT_EQ(g.qx_SetAnimAttributes(17, qx_RESTOREVMEM), 1);
    EXPECT_EQ(g.qx_SetAnimAttributes(0, qx_RESTOREVMEM), 1);  // software anim: nothing to do
    EXPECT_EQ(g.qx_SetAnimAttributes(0, qx_RESTOREFLIPHVMEM), 1);
    EXPECT_EQ(g.qx_SetAnimAttributes(17, qx_CREATEFRAMEINFOS), 0);
    EXPECT_EQ(g.qx_SetAnimAttributes(17, qx_COPYOX), 0);
    // The whole log is compared in call order, so this also proves that the successful calls above
    // logged nothing.
    const std::vector<std::string> want = {
        "qx_LoadAnim : nr out of range (200)",
        "No more Anim Slots available (a.spr)",
        "qx_FreeAnim : nr out of range (-1)",
        "qx_SetAnimAttributes : unknown command (3) for nr (0)",
        "qx_SetAnimAttributes : nr out of range (200)",
        "qx_SetAnimAttributes : Can't create FrameInfos without a anim... (17)",
        "qx_SetAnimAttributes : Can't copy ox without a anim... (17)",
    };
    EXPECT_EQ(TakeErrors(), want);
    // Slots 0, 1, 5 and 199 are still loaded here, so releasing the display must free them itself.
    g.ReleaseDisplay();
    for (const AnimSlot& a : g.anims)
        EXPECT_EQ(a.data, nullptr);
}

TEST(Anims, FrameInfosFromEveryKind) {
    TempFolder folder;
    Frame plain = fixture::PatternFrame(10, 4, 2);
    // Negative offsets show that the header fields are read as signed 16-bit values.
    plain.ox = -2;
    plain.oy = -2;
    plain.fx = 5;
    plain.fy = -7;
    folder.Write("plain.spr", fixture::PlainFile(plain));
    Frame f0 = fixture::PatternFrame(8, 3, 1), f1 = fixture::PatternFrame(9, 5, 2),
          f2 = fixture::PatternFrame(7, 2, 3);
    f1.ox = 3;
    folder.Write("list.spr", fixture::ListFile({f0, f1, f2}, {2, 3, 4}));
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1]));
    ASSERT_EQ(g.qx_LoadAnim("plain.spr", 0, 0), 0);
    const FrameInfo& p = g.anims[0].frameInfos[0];
    EXPECT_EQ(g.anims[0].frameCount, 1);
    EXPECT_EQ(p.width, 10u);
    EXPECT_EQ(p.height, 4u);
    EXPECT_EQ(p.ox, -2);
    EXPECT_EQ(p.oy, -2);
    EXPECT_EQ(p.fx, 5);
    EXPECT_EQ(p.fy, -7);
    // A plain file has no file header in front: its frame header is the first byte of the data.
    EXPECT_EQ(p.header, g.anims[0].data);
    ASSERT_EQ(g.qx_LoadAnim("list.spr", 1, 0), 1);
    const AnimSlot& a = g.anims[1];
    ASSERT_EQ(a.frameCount, 3);
    // Frame headers follow a 16-byte file header, each with its row table behind it. Frame 0 takes
    // 16 + 4 * 3 bytes, so frame 1 starts at 44; frame 1 uses six bytes per row, 16 + 6 * 5, so
    // frame 2 starts at 90. No row pixels lie between them.
    EXPECT_EQ(a.frameInfos[0].header - a.data, 16);
    EXPECT_EQ(a.frameInfos[1].header - a.data, 16 + 16 + 4 * 3);
    EXPECT_EQ(a.frameInfos[2].header - a.data, 16 + 16 + 4 * 3 + 16 + 6 * 5);
    EXPECT_EQ(a.frameInfos[1].ox, 3);
    // qx_COPYOX writes changed offsets back into the headers.
    g.anims[1].frameInfos[2].oy = -9;
    ASSERT_EQ(g.qx_SetAnimAttributes(1, qx_COPYOX), 1);
    // The offset is stored low byte first. -9 is F7 FF, which joins to 65527 as an int, so the
    // cast is needed to get the sign back.
    EXPECT_EQ(static_cast<int16_t>(a.frameInfos[2].header[10] | a.frameInfos[2].header[11] << 8),
              -9);
    EXPECT_TRUE(TakeErrors().empty());
    g.ReleaseDisplay();
}

// Files whose structures do not lie inside them are refused at load with a message
// that says what is wrong, and leave the slot empty.
TEST(Anims, RefusesDamagedFiles) {
    TempFolder folder;
    Frame f = fixture::PatternFrame(8, 6, 4);
    const std::string list = fixture::ListFile({f, f}, {2, 4});
    const std::string single = fixture::SingleFile(f, 0);
    // The string is taken by value, so each case patches its own copy and the good file stays
    // intact.
    auto with = [](std::string s, size_t at, uint32_t v) {
        fixture::Put16(s, at, v);
        return s;
    };
    struct Case {
        std::string bytes;
        std::string message;
    };
    // Each case breaks one field of a valid file. In the list file frame 0 starts at 16 and its
    // row table at 32; frame 1 starts at 16 + 16 + 4 * 6 = 56, so its height is at 62. The 9 in
    // the messages is the slot number, and 0x12 is printed as 18.
    const Case cases[] = {
        {"QX", "qx_SetAnimAttributes : The header of frame 0 lies outside the file (9)"},
        {single.substr(0, 700),
         "qx_SetAnimAttributes : The palette of frame 0 lies outside the file (9)"},
        {with(single, 6, 900),
         "qx_SetAnimAttributes : The row table of frame 0 lies outside the file (9)"},
        {with(single, 16, 0x7FF0),
         "qx_SetAnimAttributes : A row of frame 0 lies outside the file (9)"},
        {with(list, 32, 0xFFFF),
         "qx_SetAnimAttributes : A row of frame 0 lies outside the file (9)"},
        {with(list, 16 + 16 + 4 * 6 + 6, 0x7FF),
         "qx_SetAnimAttributes : The row table of frame 1 lies outside the file (9)"},
        {with(list, 16 + 2, 5), "qx_SetAnimAttributes : Unkown Spriteformat in Anim (9)"},
        {with(list, 16 + 2, 0x12), "qx_SetAnimAttributes : Unkown Spriteformat in Anim (9)"},
        {with(single, 2, 0x12), "qx_SetAnimAttributes : Unkown Sprite Format 18 (9)"},
        {with(single, 0, 0x4242), "qx_SetAnimAttributes : Unkown Format (9)"},
        {with(single, 2, 0), "qx_LoadAnim : No palette for a 16-bit display (bad.spr)"},
    };
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1]));
    // Empties the log so that the first case sees only its own message.
    TakeErrors();
    for (const Case& c : cases) {
        // Flags 0 loads for software drawing and 5 asks for surfaces too; the refusal must be the
        // same for both.
        for (int flags : {0, 5}) {
            SCOPED_TRACE(c.message + " flags " + std::to_string(flags));
            folder.Write("bad.spr", c.bytes);
            // Slot 9 is used for every case, which works only if each refusal leaves it empty.
            EXPECT_EQ(g.qx_LoadAnim("bad.spr", 9, flags), -1);
            EXPECT_EQ(g.anims[9].data, nullptr);
            EXPECT_EQ(g.anims[9].frameInfos, nullptr);
            EXPECT_EQ(g.anims[9].surfaces, nullptr);
            EXPECT_EQ(TakeErrors(), std::vector<std::string>{c.message});
        }
    }
    EXPECT_EQ(g.VidMemInUse, 0u);
    g.ReleaseDisplay();
}

TEST(Anims, FastPalAndConvertRow) {
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1]));
    const uint8_t pal[12] = {255, 255, 255, 255, 0, 0, 128, 128, 128, 0, 0, 0};
    auto* fast = static_cast<uint16_t*>(g.MakeFastPal(pal, 4));
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast[0], 0xFFFF);
    EXPECT_EQ(fast[1], 0xF800);
    // Channels are cut down, not rounded: 128 * 31 / 255 gives 15 and 128 * 63 / 255 gives 31,
    // which pack to 0x7BEF.
    EXPECT_EQ(fast[2], 0x7BEF);
    EXPECT_EQ(fast[3], 0x0000);  // black stays black in software drawing
    g.PoolFree(fast);
    // A row at x 3 with two pixels in an eight-pixel frame; index 3 is black and
    // becomes the darkest green, index 0 stays the key.
    const uint8_t row[2] = {1, 3};
    uint16_t out[8];
    // Filled with a non-zero pattern so that the zeros expected around the row must have been
    // written by ConvertRow.
    std::memset(out, 0xAB, sizeof out);
    // The 5 is the width left from x 3 to the frame's right edge: two pixels are converted and the
    // other three cleared to the key.
    g.ConvertRow(row, reinterpret_cast<uint8_t*>(out), 2, 3, 5, pal);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 8),
              (std::vector<uint16_t>{0, 0, 0, 0xF800, 0x0020, 0, 0, 0}));
    const uint8_t zero[1] = {0};
    // Palette entry 0 is white here, yet the result must be 0, since index 0 means transparent
    // whatever its colour.
    g.ConvertRow(zero, reinterpret_cast<uint8_t*>(out), 1, 0, 8, pal);
    EXPECT_EQ(out[0], 0);
    g.ReleaseDisplay();
}

TEST(Anims, VidMemBookkeeping) {
    TempFolder folder;
    Frame f = fixture::PatternFrame(32, 16, 1);
    folder.Write("two.spr", fixture::ListFile({f, f}, {3, 3}));
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1]));
    ASSERT_EQ(g.qx_LoadAnim("two.spr", 0, 5), 0);
    // One 32 by 16 frame at two bytes per pixel is 1024 bytes. Two frames make 2048, and flags 5
    // adds a mirrored set, giving 4096. The load with flags 1 below adds 2048 more.
    EXPECT_EQ(g.VidMemInUse, 4096u);
    ASSERT_EQ(g.qx_LoadAnim("two.spr", 1, 1), 1);
    EXPECT_EQ(g.VidMemInUse, 6144u);
    EXPECT_EQ(g.qx_FreeAnim(0), 1);
    EXPECT_EQ(g.VidMemInUse, 2048u);
    // The peak keeps the highest total and does not fall when anims are freed.
    EXPECT_EQ(g.VidMemPeak, 6144u);
    EXPECT_EQ(g.qx_RestoreAnims(), 1);  // restoring changes neither
    EXPECT_EQ(g.VidMemInUse, 2048u);
    g.FreeAllAnims();
    EXPECT_EQ(g.VidMemInUse, 0u);
    EXPECT_EQ(g.VidMemPeak, 6144u);
    g.ReleaseDisplay();
}

// A small file whose frames claim huge sizes (every row empty) must not make the
// engine take gigabytes: frames past a surface's size are refused, surfaces past the
// budget fall back to software drawing from the file.
TEST(Anims, HugeFramesCostNoMoreThanTheirFile) {
    TempFolder folder;
    auto emptyFrames = [](int count, int width, int height) {
        std::string s(16, '\0');
        fixture::Put16(s, 0, 'Q' | ('X' << 8));
        fixture::Put16(s, 2, 4 | 0x10);
        fixture::Put16(s, 4, static_cast<uint32_t>(count));
        for (int k = 0; k < count; ++k) {
            const size_t at = s.size();
            // Growing with zero bytes makes every row table entry zero, so a frame costs 16 + 4 *
            // height bytes however wide it claims to be.
            s.resize(at + 16 + 4 * static_cast<size_t>(height), '\0');
            fixture::Put16(s, at, 1);
            fixture::Put16(s, at + 2, 2);
            fixture::Put16(s, at + 4, static_cast<uint32_t>(width));
            fixture::Put16(s, at + 6, static_cast<uint32_t>(height));
        }
        return s + fixture::TestPalette();
    };
    folder.Write("big.spr", emptyFrames(4, 16384, 16384));  // 256 KB claiming 2 GB
    folder.Write("tall.spr", emptyFrames(1, 8, 16385));
    folder.Write("fits.spr", emptyFrames(2, 4096, 4096));  // 64 MB of surfaces
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1]));
    // Four frames of 16384 * 16384 * 2 bytes come to 2147483648, one more than a signed 32-bit int
    // can hold. The load still succeeds, with FastPal in place of surfaces.
    ASSERT_EQ(g.qx_LoadAnim("big.spr", 0, 5), 0);
    EXPECT_EQ(g.anims[0].surfaces, nullptr);
    EXPECT_NE(g.anims[0].FastPal, nullptr);
    EXPECT_EQ(g.VidMemInUse, 0u);
    EXPECT_EQ(g.qx_PaintAnim(0, 3, 10, 10, 1), 1);
    // One row over 16384 is refused even with flags 0, where no surface is asked for.
    EXPECT_EQ(g.qx_LoadAnim("tall.spr", 1, 0), -1);
    ASSERT_EQ(g.qx_LoadAnim("fits.spr", 2, 1), 2);
    EXPECT_NE(g.anims[2].surfaces, nullptr);
    // Two frames of 4096 * 4096 * 2 bytes are 32 MB each, which is within the budget and logs
    // nothing.
    EXPECT_EQ(g.VidMemInUse, 64u << 20);
    EXPECT_EQ(TakeErrors(),
              (std::vector<std::string>{
                  "qx_SetAnimAttributes : Surfaces of 2147483648 bytes go past the video memory "
                  "left (0)",
                  "qx_SetAnimAttributes : Frame 0 is larger than a surface can be (1)"}));
    g.ReleaseDisplay();
}

}  // namespace
