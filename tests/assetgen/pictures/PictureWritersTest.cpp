// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "FontWriter.h"
#include "PcxWriter.h"
#include "assetgen/pictures/PictureReaders.h"

namespace {

// Encodes made-up pictures and fonts, reads them back with the testread readers and compares the
// result with the input. Pattern and MakeGlyph give the same data on every run, so a failure can
// be repeated. Other tests compare line codes byte by byte, or expect an empty result for a font
// that cannot be encoded.
std::vector<uint8_t> Pattern(int w, int h, int channels, int kind) {
    std::vector<uint8_t> px(size_t(w) * h * channels);
    for (size_t i = 0; i < px.size(); ++i) {
        switch (kind) {
            case 0:
                px[i] = 0xC5;
                break;  // one long run of a code value
            case 1:
                px[i] = uint8_t(i * 37 + i / 7);
                break;  // no runs, every value
            default:
                px[i] = uint8_t((i / 70) % 2 ? 0xFF : 0x10);  // runs longer than 63
        }
    }
    return px;
}

TEST(PcxWriter, RgbRoundTripsThroughTheFormat) {
    struct Case {
        // The odd widths matter: each plane's line must have an even length, so 1, 3 and 7 pixels
        // need padding that must not show up in the picture.
        int w, h, kind;
    } cases[] = {{1, 1, 0}, {3, 2, 1}, {130, 3, 2}, {2400, 2, 1}, {7, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " kind " << c.kind);
        std::vector<uint8_t> rgb = Pattern(c.w, c.h, 3, c.kind);
        testread::Pcx p = testread::ReadPcx(pcx::EncodeRgb(rgb.data(), c.w, c.h));
        // Stops here on an error, since the pixels may then be only partly decoded.
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.manufacturer, 10);
        EXPECT_GE(p.version, 5);
        EXPECT_EQ(p.encoding, 1);
        EXPECT_EQ(p.bitsPerPixel, 8);
        EXPECT_EQ(p.planes, 3);
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
        EXPECT_EQ(p.bytesPerLine % 2, 0);
        // The reader accepts a run that spills into the next plane and still gets the right
        // pixels, so only this flag reveals one.
        EXPECT_FALSE(p.runCrossedPlane);
        EXPECT_EQ(p.rgb, rgb);
    }
}

TEST(PcxWriter, IndexedKeepsIndicesAndPalette) {
    std::vector<uint8_t> palette(768);
    // Entry n is the grey 255 - n, so no two entries are alike and a shifted palette or one
    // swapped with the indices would not compare equal.
    for (int i = 0; i < 768; ++i)
        palette[i] = uint8_t(255 - i / 3);
    for (pcx::Lines lines : {pcx::Lines::RunLength, pcx::Lines::Plain})
        for (int kind = 0; kind < 3; ++kind) {
            const bool plain = lines == pcx::Lines::Plain;
            SCOPED_TRACE(testing::Message() << "kind " << kind << (plain ? ", plain" : ""));
            std::vector<uint8_t> idx = Pattern(9, 4, 1, kind);
            std::vector<uint8_t> file = pcx::EncodeIndexed(idx.data(), 9, 4, palette.data(), lines);
            testread::Pcx p = testread::ReadPcx(file);
            ASSERT_EQ(p.error, "");
            EXPECT_EQ(p.encoding, plain ? 0 : 1);
            // Plain lines are padded to the even line length.
            if (plain) {
                // Nine pixels take 10 bytes, so the file has 128 + 40 + 769 = 937 bytes.
                EXPECT_EQ(file.size(), 128u + 10 * 4 + 769);
            }
            EXPECT_EQ(p.planes, 1);
            EXPECT_EQ(p.indices, idx);
            EXPECT_EQ(p.palette, palette);
            EXPECT_EQ(file[file.size() - 769], 12);
        }
}

TEST(PcxWriter, LineCodesNeverLeaveTheirLine) {
    // Values of 0xC0 and up must be written as runs; a run never exceeds 63.
    struct Case {
        std::vector<uint8_t> line;
        std::vector<uint8_t> codes;
    } cases[] = {
        {{0x05}, {0x05}},
        {{0xC0}, {0xC1, 0xC0}},
        {{0xFF, 0xFF}, {0xC2, 0xFF}},
        {{1, 2, 2, 3}, {1, 0xC2, 2, 3}},
        {std::vector<uint8_t>(64, 7), {0xFF, 7, 7}},
    };
    // In the last case 64 sevens exceed one run: 0xFF is 0xC0 + 63, and the seven left over is
    // below 0xC0, so it stands for itself.
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        pcx::EncodeLine(c.line.data(), int(c.line.size()), out);
        EXPECT_EQ(out, c.codes);
    }
}

fnt::Glyph MakeGlyph(int width, int height, int advance, int offset, uint32_t seed) {
    fnt::Glyph g;
    g.width = width;
    g.advance = advance;
    g.offset = offset;
    g.pixels.resize(size_t(width) * height);
    // Since 7 leaves 1 when divided by 3, every third pixel is set and the seed shifts the start:
    // seed 0 sets pixels 0, 3 and 6, seed 1 sets 2 and 5.
    for (size_t i = 0; i < g.pixels.size(); ++i)
        g.pixels[i] = ((i * 7 + seed) % 3) == 0;
    return g;
}

TEST(FontWriter, GlyphsReadBackBitForBit) {
    fnt::FontSpec spec;
    spec.first = 32;
    spec.height = 5;
    spec.baseline = 4;
    spec.fixedAdvance = 6;
    // One glyph for each code from first to 255; those not filled in below stay at their defaults.
    spec.glyphs.resize(256 - 32);
    // Widths that start glyphs at every bit of a word and cross word boundaries.
    int widths[] = {1, 15, 16, 17, 3, 33, 2};
    // Fills the codes A to G, with offsets alternating between 0 and 1.
    for (int i = 0; i < 7; ++i)
        spec.glyphs['A' - 32 + i] = MakeGlyph(widths[i], spec.height, widths[i] + 1, i % 2, i);
    spec.glyphs[' ' - 32].advance = 4;  // space: no glyph, but it moves the pen
    std::vector<uint8_t> file = fnt::EncodeFont1Bit(spec);
    testread::Font f = testread::ReadFont(file);
    // The glyph table may be empty after an error, so the loop below must not run then.
    ASSERT_EQ(f.error, "");
    EXPECT_EQ(f.type, 0u);
    EXPECT_EQ(f.first, 32u);
    EXPECT_EQ(f.height, 5u);
    EXPECT_EQ(f.baseline, 4u);
    EXPECT_EQ(f.pitch % 2, 0u);
    // Goes through the codes without a glyph as well: they must come back as the spec left them.
    for (int code = 32; code < 256; ++code) {
        SCOPED_TRACE(code);
        const fnt::Glyph& want = spec.glyphs[code - 32];
        const testread::FontGlyph& got = f.glyphs[code - 32];
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.advance, want.advance);
        EXPECT_EQ(got.offset, want.offset);
        EXPECT_EQ(got.pixels, want.pixels);
    }
}

TEST(FontWriter, RefusesWhatTheFormatCannotHold) {
    fnt::FontSpec good;
    good.first = 200;
    good.height = 2;
    good.glyphs.resize(56);
    good.glyphs[0] = MakeGlyph(3, 2, 4, 0, 1);
    // The bad specs are copies of this one, each spoiled in one respect. Were this one refused
    // too, their refusals would prove nothing.
    ASSERT_FALSE(fnt::EncodeFont1Bit(good).empty());

    fnt::FontSpec wrongCount = good;
    wrongCount.glyphs.pop_back();
    fnt::FontSpec wrongPixels = good;
    wrongPixels.glyphs[0].pixels.pop_back();
    fnt::FontSpec tooWide = good;  // the word index has 12 bits: at most 4096 words per row
    // A glyph of 16000 pixels takes 1000 words per row, so five of them need 5000, more than the
    // 4096 available.
    for (int i = 0; i < 5; ++i)
        tooWide.glyphs[i] = MakeGlyph(16000, 2, 1, 0, 0);
    // The file's offsets are read as unsigned 16-bit numbers, so -1 would come back as 65535.
    fnt::FontSpec negative = good;
    negative.glyphs[1].offset = -1;
    for (const fnt::FontSpec* bad : {&wrongCount, &wrongPixels, &tooWide, &negative})
        EXPECT_TRUE(fnt::EncodeFont1Bit(*bad).empty());
}

}  // namespace
