// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/SpriteFile.h"

#include <gtest/gtest.h>

#include "assetgen/sprites/SpriteReader.h"

using spritegen::EncodeSprite;
using spritegen::IndexedFrame;
using spritegen::IndexedSprite;

namespace {

// Encodes hand-made indexed frames and checks them in two ways: by reading bytes at fixed places
// in the output, and by passing the output through ReadSpriteFile and comparing the frames. Frame
// builds the input without checking that the pixel count fits the size, which the bad-frame test
// relies on. RoundTrip compares sizes, offsets and pixels, then hands back the decoded sprite so
// that a test can look at row types and spans.
IndexedFrame Frame(int w, int h, std::vector<uint8_t> px, int ox = 0, int oy = 0) {
    IndexedFrame f;
    f.width = w;
    f.height = h;
    f.ox = ox;
    f.oy = oy;
    f.pixels = std::move(px);
    return f;
}

ReadSprite RoundTrip(const IndexedSprite& s) {
    std::vector<uint8_t> bytes = EncodeSprite(s);
    ReadSprite r;
    EXPECT_EQ(ReadSpriteFile(bytes, &r), "");
    EXPECT_EQ(r.frames.size(), s.frames.size());
    // A wrong frame count does not end the function, so the loop is bounded by both lists.
    for (size_t i = 0; i < r.frames.size() && i < s.frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.frames[i].width, s.frames[i].width);
        EXPECT_EQ(r.frames[i].height, s.frames[i].height);
        EXPECT_EQ(r.frames[i].ox, s.frames[i].ox);
        EXPECT_EQ(r.frames[i].oy, s.frames[i].oy);
        EXPECT_EQ(r.frames[i].pixels, s.frames[i].pixels);
        EXPECT_GE(r.frames[i].rowType, 2) << "frames that others follow need offset rows";
    }
    return r;
}

TEST(SpriteFile, HeaderPaletteAndFrameWalk) {
    IndexedSprite s;
    // Only the first byte of each palette entry is set, so entry i can be recognised by the value
    // i.
    for (int i = 0; i < 256; ++i)
        s.palette[3 * i] = static_cast<uint8_t>(i);
    s.frames.push_back(Frame(3, 2, {0, 1, 2, 3, 0, 0}, -1, -2));
    s.frames.push_back(Frame(2, 3, {5, 5, 0, 0, 6, 0}, 7, 8));
    std::vector<uint8_t> bytes = EncodeSprite(s);
    // The 16-byte file header and 768 palette bytes must be there before bytes are read by
    // position.
    ASSERT_GE(bytes.size(), 16u + 768u);
    EXPECT_EQ(bytes[0], 'Q');
    EXPECT_EQ(bytes[1], 'X');
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 0x14);  // frame list with a palette
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 2);
    // The second frame header follows the first one's row table directly.
    int rowType = bytes[16 + 2];
    // Bytes per row table entry. With row type 2 the second header starts at 16 + 16 + 2 * 4 = 40.
    size_t entry = rowType == 3 ? 6 : rowType == 2 ? 4 : 8;
    size_t second = 16 + 16 + 2 * entry;
    EXPECT_EQ(bytes[second + 4], 2);
    EXPECT_EQ(bytes[second + 6], 3);
    // The palette is the last 768 bytes of the file, and entry 200 starts 600 bytes into it.
    EXPECT_EQ(bytes[bytes.size() - 768 + 3 * 200], 200);
    ReadSprite r = RoundTrip(s);
    EXPECT_EQ(r.palette, s.palette);
}

TEST(SpriteFile, SpansAndTestFlags) {
    // Row by row: clear, solid, a hole inside the span, leading and trailing clear.
    IndexedSprite s;
    s.frames.push_back(Frame(5, 4, {0, 0, 0, 0, 0,  //
                                    1, 2, 3, 4, 5,  //
                                    0, 7, 0, 7, 0,  //
                                    0, 0, 9, 0, 0}));
    ReadSprite r = RoundTrip(s);
    ASSERT_EQ(r.frames.size(), 1u);
    const ReadFrame& f = r.frames[0];
    // A span runs from the first to the last visible pixel of a row, so 0, 7, 0, 7, 0 starts at 1
    // and counts 3. Its inner clear pixel sets the test flag; clear pixels outside the span do
    // not. An empty row has start 0 and count 0.
    EXPECT_EQ(f.spanCount, (std::vector<int>{0, 5, 3, 1}));
    EXPECT_EQ(f.spanX, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(f.testFlags, (std::vector<bool>{false, false, true, false}));
}

TEST(SpriteFile, RowTypeWidensToFitSpansAndOffsets) {
    struct Case {
        const char* what;
        int width, height, firstX;
        int expectedType;
    };
    const Case cases[] = {
        {"narrow frame", 40, 8, 3, 2},
        {"span starting at x 64", 100, 4, 64, 3},
        {"span of 256 pixels", 300, 2, 0, 3},
        {"pixel data beyond 128 KiB", 200, 700, 0, 3},
        {"span starting at x 4096", 4200, 1, 4096, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> px(static_cast<size_t>(c.width) * c.height, 0);
        // Rows are solid from firstX to the right edge, so the span is the width less firstX: 36
        // pixels for the second case. The fourth case stores 200 * 700 = 140000 pixels, past the
        // 131072 of 128 KiB.
        for (int y = 0; y < c.height; ++y)
            for (int x = c.firstX; x < c.width; ++x)
                px[static_cast<size_t>(y) * c.width + x] = 3;
        IndexedSprite s;
        s.frames.push_back(Frame(c.width, c.height, px));
        s.frames.push_back(Frame(1, 1, {4}));  // a frame after it needs the offsets
        ReadSprite r = RoundTrip(s);
        ASSERT_EQ(r.frames.size(), 2u);
        EXPECT_EQ(r.frames[0].rowType, c.expectedType);
    }
}

TEST(SpriteFile, EmptyListAndBadFrames) {
    IndexedSprite empty;
    ReadSprite r;
    // A sprite without frames still encodes to a readable file, whereas a malformed frame yields
    // no bytes at all.
    EXPECT_EQ(ReadSpriteFile(EncodeSprite(empty), &r), "");
    EXPECT_TRUE(r.frames.empty());

    IndexedSprite bad;
    bad.frames.push_back(Frame(3, 3, {1, 2}));  // fewer pixels than its size
    EXPECT_TRUE(EncodeSprite(bad).empty());
}

}  // namespace
