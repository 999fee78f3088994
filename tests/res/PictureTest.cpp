// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/GfxFixtures.h"
#include "gfx/GraphicsSystem.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

// A PCX of the given planes; `data` is the encoded pixel stream.
std::string Pcx(int width, int height, int planes, int bytesPerLine, const std::string& data,
                int encoding = 1) {
    std::string s(128, '\0');
    s[0] = 10;
    s[1] = 5;
    s[2] = static_cast<char>(encoding);
    s[3] = 8;
    // The header stores inclusive corners, not a size. Starting at (2, 1) instead of (0, 0)
    // catches a reader that ignores the minimum: width 3 is written as 2 to 4.
    fixture::Put16(s, 4, 2);
    fixture::Put16(s, 6, 1);
    fixture::Put16(s, 8, 2 + width - 1);
    fixture::Put16(s, 10, 1 + height - 1);
    s[65] = static_cast<char>(planes);
    fixture::Put16(s, 66, bytesPerLine);
    s += data;
    // A one-plane picture ends with the marker 12 and 768 palette bytes, which puts the marker 769
    // bytes before the end of the file. Three-plane pictures carry their colours in the pixels.
    if (planes == 1) {
        s += '\x0C';
        s += fixture::TestPalette();
    }
    return s;
}

TEST(Pictures, PcxRunsLinesAndDepths) {
    TempFolder folder;
    // Width 3, bytes per line 4: a run of 6 fills the first line and is not carried;
    // 0xC0 yields nothing.
    const std::string indexed = std::string("\xC6\x07", 2) + "\xC0\x55" + "\x01\x02\x03\x04";
    // The same bytes are written under two spellings and opened below under a third, so the
    // outcome does not depend on which of them is found.
    folder.Write("pic\\a.pcx", Pcx(3, 2, 1, 4, indexed));
    folder.Write("pic/A.PCX", Pcx(3, 2, 1, 4, indexed));
    // Three planes of width 2, bytes per line 3, plain lines.
    const std::string rgb = std::string("\xFF\x00\x09", 3) + std::string("\x00\xFF\x09", 3) +
                            std::string("\x00\x08\x09", 3);
    folder.Write("pic/rgb.pcx", Pcx(2, 1, 3, 3, rgb, 0));
    GraphicsSystem g;
    // An indexed picture keeps its indices and palette whatever depth is asked for. The fourth
    // byte of each line is padding, so the rows come out as 7 7 7 and 1 2 3.
    for (int depth : {kDepthIndexed, kDepth16, kDepth24}) {
        IMG* img = g.OpenPicture("pic\\A.pcx", depth);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->format, IMG_INDEXED_PAL);
        EXPECT_EQ(img->width, 3);
        EXPECT_EQ(img->height, 2);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(img->Pixels()), 6),
                  std::string("\x07\x07\x07\x01\x02\x03", 6));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(img->Pixels()) + 6, 768),
                  fixture::TestPalette());
        // 8 header bytes, 3 * 2 pixels and the palette, with no row padding.
        EXPECT_EQ(g.PoolSize(img), 8u + 6 + 768);
        g.PoolFree(img);
    }
    IMG* hi = g.OpenPicture("pic/rgb.pcx", kDepth16);
    ASSERT_NE(hi, nullptr);
    EXPECT_EQ(hi->format, IMG_RGB565);
    uint16_t px[2];
    std::memcpy(px, hi->Pixels(), 4);
    // The planes give pixel 0 as (FF, 00, 00) and pixel 1 as (00, FF, 08). The third byte of each
    // plane line, 09, is padding and must not show up in either. In 5-6-5 pixel 1 becomes 0x7E0 |
    // 1 = 0x7E1.
    EXPECT_EQ(px[0], 0xF800);
    EXPECT_EQ(px[1], (0xFF & 0xFC) << 3 | 0x08 >> 3);
    g.PoolFree(hi);
    IMG* tc = g.OpenPicture("pic/rgb.pcx", kDepth24);
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->format, IMG_BGR24);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(tc->Pixels()), 6),
              std::string("\x00\x00\xFF\x08\xFF\x00", 6));
    g.PoolFree(tc);
    // The other direction is refused: three-plane colours are not reduced to a palette.
    EXPECT_EQ(g.OpenPicture("pic/rgb.pcx", kDepthIndexed), nullptr);
    EXPECT_EQ(TakeErrors(),
              std::vector<std::string>{"Kann Hi/True Color nicht in Pal Format wandeln!"});
}

TEST(Pictures, PlainPcxLoadsAsItsRunLengthForm) {
    // Lines as long as the rows (read in one go) and lines one byte longer (read one at a
    // time); the same picture run-length encoded is the reference.
    struct Case {
        int width, height, bytesPerLine;
    } cases[] = {{1, 1, 1}, {800, 600, 800}, {701, 40, 702}, {16384, 2, 16384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.bytesPerLine);
        std::string plain, runs;
        uint32_t seed = 99;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.bytesPerLine; ++x) {
                // A fixed seed and unsigned wrap-around make the noise the same on every run.
                seed = seed * 1103515245u + 12345u;
                const char v = static_cast<char>(seed >> 24);
                plain += v;
                // 0xC1 is a run of one. Giving every byte its own count means values of 0xC0 and
                // above need no special case here.
                runs += '\xC1';
                runs += v;
            }
        TempFolder folder;
        folder.Write("plain.pcx", Pcx(c.width, c.height, 1, c.bytesPerLine, plain, 0));
        folder.Write("runs.pcx", Pcx(c.width, c.height, 1, c.bytesPerLine, runs));
        GraphicsSystem g;
        IMG* a = g.OpenPicture("plain.pcx", kDepth16);
        IMG* b = g.OpenPicture("runs.pcx", kDepth16);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Equal sizes have to be established first, because the comparison below reads that many
        // bytes from both blocks. It covers header, pixels and palette together.
        ASSERT_EQ(g.PoolSize(a), g.PoolSize(b));
        EXPECT_EQ(std::memcmp(a, b, g.PoolSize(a)), 0);
        g.PoolFree(a);
        g.PoolFree(b);
        EXPECT_TRUE(TakeErrors().empty());
    }
}

TEST(Pictures, PcxStreamsLongerThanTheReadBufferDecodeWhole) {
    // Runs of 1 to 63 (values above 0xBF need one), single bytes, and a line end
    // inside a run that is not carried over, across many refills of the read buffer.
    // Streams that switch between runs and single bytes every few bytes, and ones
    // with long stretches of each (decoded along different paths); with every value
    // above 0xBF, count and value bytes alike are 0xC0 and up for the whole file, and
    // only their order tells them apart.
    enum Kind { kChoppy, kAllHigh, kSmooth };
    for (const Kind kind : {kChoppy, kAllHigh, kSmooth}) {
        SCOPED_TRACE(kind);
        const bool allHigh = kind == kAllHigh;
        const int width = 701, height = 500, bytesPerLine = 702;
        std::string expected, data;
        uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            // The upper half of the state is used because the low bits of such a generator repeat
            // after short periods.
            return (seed >> 16) & 0x7FFF;
        };
        for (int y = 0; y < height; ++y) {
            int filled = 0;
            while (filled < bytesPerLine) {
                // OR-ing with 0xC0 keeps the value between 0xC0 and 0xFF, so even single pixels
                // have to be written as runs.
                uint8_t v = static_cast<uint8_t>(allHigh ? 0xC0 | next() : next());
                int n = next() % 6 == 0 ? 1 + next() % 63 : 1;
                // Odd lines get runs of 20 to 63, the largest count six bits can hold; even lines
                // get single bytes.
                if (kind == kSmooth) {
                    // Long runs in some lines, single bytes below 0xC0 in the others.
                    n = y % 2 ? 20 + next() % 44 : 1;
                    if (n == 1) v &= 0x7F;
                }
                // A bare byte is possible just below 0xC0, since two set top bits mark a count. A
                // run of 20 is written as 0xD4 and its value.
                if (n == 1 && v < 0xC0) {
                    data += static_cast<char>(v);
                } else {
                    data += static_cast<char>(0xC0 | n);
                    data += static_cast<char>(v);
                }
                // The stream holds the full count, but the expected pixels stop at the line end,
                // so the rest of a run is lost and the next line starts with a new code. Byte 702
                // of each line is padding and is left out as well.
                for (int i = 0; i < n && filled < bytesPerLine; ++i, ++filled)
                    if (filled < width) expected += static_cast<char>(v);
            }
        }
        // Guards the test itself: a shorter stream might not need the many refills that it is
        // meant to exercise.
        ASSERT_GT(data.size(), 3u * 20000);
        TempFolder folder;
        folder.Write("big.pcx", Pcx(width, height, 1, bytesPerLine, data));
        GraphicsSystem g;
        IMG* img = g.OpenPicture("big.pcx", kDepth16);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(img->Pixels()), expected.size()), expected);
        g.PoolFree(img);
        EXPECT_TRUE(TakeErrors().empty());
    }
}

TEST(Pictures, RefusedFilesAndTheirMessages) {
    TempFolder folder;
    // A run fills at most the rest of its line, so each line has its own.
    const std::string good = Pcx(3, 2, 1, 4, std::string("\xC4\x07\xC4\x07", 4));
    std::string noMarker = good;
    // The palette marker sits just before the 768 palette bytes; any value but 12 there must be
    // refused.
    noMarker[noMarker.size() - 769] = 11;
    std::string backwards = good;
    // Right edge 1 with left edge 2 gives a width of 0. This is refused without a message.
    fixture::Put16(backwards, 8, 1);
    std::string hsi(32, '\0');
    std::memcpy(hsi.data(), "mhwanh\0\4", 8);
    // The 16-bit header fields are big-endian, so setting the odd bytes alone gives width 2 and
    // height 1. The version in bytes 6 and 7 works the same way.
    hsi[9] = 2;
    hsi[11] = 1;
    hsi[13] = 2;  // two palette entries
    // The copies are taken before palette and pixels are appended, so all three are bare headers.
    // Setting byte 6 of one makes its version 0x0104 = 260.
    std::string hsi3 = hsi, hsi260 = hsi, hsiShort = hsi;
    hsi3[7] = 3;
    hsi260[6] = 1;
    hsi += std::string("\xFF\x80\x04\x01\x02\x03\x01\x02", 8);
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> messages;
        bool loads;
    };
    // A message does not imply a refusal: cut.pcx has 50 of its 40 * 3 * 30 = 3600 bytes and
    // short.hsi has nothing after its header, yet both load and report it. A name with an unknown
    // ending is tried as PCX and then as HSI before it is given up, hence the three messages for
    // a.bmp.
    const std::vector<Case> cases = {
        {"x.pcx", good, {}, true},
        {"nomark.pcx", noMarker, {"Kann Palette nicht laden (Keine 12 gefunden)!"}, false},
        {"back.pcx", backwards, {}, false},
        {"short.pcx", good.substr(0, 100), {"Falsches PCX Format (short.pcx)\n"}, false},
        {"cut.pcx",
         Pcx(40, 30, 3, 40, std::string(50, '\x01')),
         {"PCX-Daten enden zu frueh (cut.pcx)\n"},
         true},
        {"huge.pcx",
         Pcx(30000, 30000, 3, 30000, "\xFF\x01"),
         {"Bild zu gross (30000 x 30000) (huge.pcx)\n"},
         false},
        {"a.bmp",
         "BM whatever this is, it is long enough for a header........",
         {"Falsches PCX Format (a.bmp)\n", "Kein HSI/RAW-File (a.bmp) \n",
          "Kann a.bmp nicht identifizieren\n"},
         false},
        {"v3.hsi", hsi3, {"Kann nur Version 4 HSI/RAW-Files laden (v3.hsi)\n"}, false},
        {"v260.raw", hsi260, {"Kein HSI/RAW-File (v260.raw) \n"}, false},
        {"short.hsi", hsiShort, {"HSI/RAW-Daten enden zu frueh (short.hsi)\n"}, true},
        {"ok.hsi", hsi, {}, true},
        {"lone.pic",
         std::string("\1\1\1\1\x01\x01\x01\x00\1\1\1\1\1\1\1\1", 16) + std::string(257, '\x02'),
         {"Kann (lone.PAL) nicht oeffnen\n"},
         false},
    };
    GraphicsSystem g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.name, c.bytes);
        for (int depth : {kDepth16, kDepth24}) {
            IMG* img = g.OpenPicture(c.name, depth);
            EXPECT_EQ(img != nullptr, c.loads);
            if (img) g.PoolFree(img);
            // Taken after every load, so that each depth is checked against its own messages.
            EXPECT_EQ(TakeErrors(), c.messages);
        }
    }
    EXPECT_EQ(g.OpenPicture("a.pc", kDepth16), nullptr);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Kann a.pc nicht identifizieren\n"});
    // HSI palettes are scaled to 6 bits on an 8-bit display.
    IMG* img = g.OpenPicture("ok.hsi", kDepthIndexed);
    ASSERT_NE(img, nullptr);
    // The two pixels come first, then the palette. Its first entry FF 80 04 loses two bits per
    // channel: 255 / 4 = 63, 128 / 4 = 32, 4 / 4 = 1.
    const uint8_t* pal = img->Pixels() + 2;
    EXPECT_EQ(std::vector<int>(pal, pal + 3), (std::vector<int>{63, 32, 1}));
    g.PoolFree(img);
}

TEST(Pictures, PicWithItsPalette) {
    TempFolder folder;
    std::string pic(16, '\0');
    fixture::Put16(pic, 4, 2);
    fixture::Put16(pic, 6, 1);
    pic += "\x05\x06";
    folder.Write("pic/p.pic", pic);
    std::string pal(2, '\0');
    // The palette file starts with its entry count. 300 is more than a picture can hold, so the
    // entries from 256 on must be dropped and not written past the 768 bytes.
    fixture::Put16(pal, 0, 300);
    for (int i = 0; i < 300; ++i)
        pal += std::string{static_cast<char>(i), static_cast<char>(i >> 1), 7};
    folder.Write("pic/p.PAL", pal);
    GraphicsSystem g;
    IMG* img = g.OpenPicture("pic\\p.pic", kDepthIndexed);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->format, IMG_INDEXED_PAL);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(img->Pixels()) + 2, 768), pal.substr(2, 768));
    g.PoolFree(img);
    img = g.OpenPicture("pic\\p.pic", kDepth16);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->format, IMG_INDEXED);
    // At higher depths a PIC comes without its palette, unlike the PCX above: 8 header bytes and
    // two pixels.
    EXPECT_EQ(g.PoolSize(img), 8u + 2);
    g.PoolFree(img);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST(Pictures, CopyDataToSurfaceAndMarkArea) {
    GraphicsSystem g;
    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[2]));  // 5-5-5
    // Room for the 8-byte header and a few pixel bytes. The alignment is needed because the buffer
    // is accessed as an IMG.
    alignas(8) uint8_t block[8 + 6];
    IMG* img = reinterpret_cast<IMG*>(block);
    img->width = 1;
    img->height = 1;
    img->format = IMG_RGB565;
    std::memcpy(img->Pixels(), "\xFF\xFF", 2);
    IDirectDrawSurface7* s = nullptr;
    ASSERT_EQ(g.CreateOffscreenSurface(4, 4, &s), plat::DD_OK);
    // Asks for 5 x 5 pixels from a 1 x 1 picture, placed at (1, 1); the call must still succeed.
    EXPECT_EQ(g.qx_CopyDataToSurface(img, 0, 0, 5, 5, 1, 1, s), 1);
    // White stays white when green shrinks from six bits to five: 0xFFFF becomes 0x7FFF.
    EXPECT_EQ(fixture::ReadPixel(s, 1, 1), 0x7FFFu);
    s->Release();
    g.ReleaseDisplay();

    ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1]));  // 5-6-5
    img->format = IMG_BGR24;
    std::memcpy(img->Pixels(), "\x00\x00\xFF", 3);
    ASSERT_EQ(g.CreateOffscreenSurface(4, 4, &s), plat::DD_OK);
    EXPECT_EQ(g.qx_CopyDataToSurface(img, 0, 0, 1, 1, 3, 3, s), 1);
    EXPECT_EQ(fixture::ReadPixel(s, 3, 3), 0xF800u);
    fixture::Fill(s, 0xFFFF);
    g.qx_MarkArea(s, 0, 0, 2, 1, 0x0000FF, 40);
    // The mark colour has red in its low byte and is mixed in at 40 percent. On white, red stays
    // 31, green falls to 63 * 0.6 = 38 and blue to 31 * 0.6 = 19, both rounded.
    EXPECT_EQ(fixture::ReadPixel(s, 0, 0), (31u << 11) | (38u << 5) | 19u);
    fixture::Fill(s, 0);
    g.qx_MarkArea(s, 1, 1, 10, 10, 0x0000FF, 40);
    // On black, 31 * 0.4 rounds to 12, and 12 << 11 is 0x6000. The area runs past the 4 x 4
    // surface, so its last pixel is marked while (0, 0) stays outside.
    EXPECT_EQ(fixture::ReadPixel(s, 3, 3), 0x6000u);
    EXPECT_EQ(fixture::ReadPixel(s, 0, 0), 0u);
    EXPECT_EQ(g.qx_MarkArea(nullptr, -10, 0, 10, 5, 0xFF, 40), 1);  // nothing left to lock
    s->Release();
    g.ReleaseDisplay();
}

TEST(Pictures, DataEndingEarlyLoadsWithTheMissingRowsBlack) {
    TempFolder folder;
    // Two of four rows; palette entry 5 is the darkest of the test palette's.
    std::string palette = fixture::TestPalette();
    // Entry 5 starts at byte 5 * 3 = 15. Making it black lets the fill value 5 be told apart from
    // a plain zero.
    palette.replace(15, 3, std::string(3, '\0'));
    std::string indexed = Pcx(3, 4, 1, 4, "\x01\x02\x03\x04\xC4\x09");
    indexed.replace(indexed.size() - 768, 768, palette);
    folder.Write("cut8.pcx", indexed);
    // Plain lines that are the rows, cut inside the second: only the first row is kept.
    std::string plain = Pcx(3, 4, 1, 3, "\x01\x02\x03\x04", 0);
    // The marker and palette directly follow the four pixel bytes, so a plain read has to stop
    // before them or they would turn up as pixels.
    plain.replace(plain.size() - 768, 768, palette);
    folder.Write("cutplain.pcx", plain);
    // A 24-bit picture cut inside its second line.
    folder.Write("cut24.pcx", Pcx(2, 3, 3, 2, std::string(8, '\x11'), 0));
    std::string hsi(32, '\0');
    std::memcpy(hsi.data(), "mhwanh\0\4", 8);
    // A 2 x 2 picture with two palette entries, of which entry 1 is the darker, and just one
    // pixel.
    hsi[9] = 2;
    hsi[11] = 2;
    hsi[13] = 2;
    hsi += std::string("\x10\x10\x10\x00\x00\x01", 6) + "\x07";
    folder.Write("cut.hsi", hsi);
    folder.Write("cut.pic", std::string("\0\0\0\0\x02\0\x02\0\0\0\0\0\0\0\0\0\x04", 17));
    folder.Write("cut.PAL", std::string("\x02\x00\x00\x00\x00\x09\x09\x09", 8));
    GraphicsSystem g;
    // Returns the first n pixel bytes and frees the picture; a refused load shows up as a readable
    // mismatch instead of a null access.
    auto pixels = [&](const char* name, int depth, size_t n) {
        IMG* img = g.OpenPicture(name, depth);
        if (!img) return std::string("refused");
        std::string out(reinterpret_cast<char*>(img->Pixels()), n);
        g.PoolFree(img);
        return out;
    };
    EXPECT_EQ(pixels("cut8.pcx", kDepth16, 12),
              std::string("\x01\x02\x03\x09\x09\x09\x05\x05\x05\x05\x05\x05", 12));
    EXPECT_EQ(pixels("cutplain.pcx", kDepth16, 12),
              std::string("\x01\x02\x03\x05\x05\x05\x05\x05\x05\x05\x05\x05", 12));
    // Each line takes 2 * 3 = 6 bytes, so two of the eight belong to the second line. That line is
    // dropped whole, and true-colour rows are filled with zero bytes.
    EXPECT_EQ(pixels("cut24.pcx", kDepth24, 18),
              std::string("\x11\x11\x11\x11\x11\x11", 6) + std::string(12, '\0'));
    // Here the pixel that was read survives within its unfinished row, unlike in the PCX cases,
    // and the rest gets the darkest index.
    EXPECT_EQ(pixels("cut.hsi", kDepth16, 4), std::string("\x07\x01\x01\x01", 4));
    EXPECT_EQ(pixels("cut.pic", kDepth16, 4), std::string("\x04\x00\x00\x00", 4));
    // One list for all five loads, so the messages must come in the order of the calls above.
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"PCX-Daten enden zu frueh (cut8.pcx)\n",
                                                      "PCX-Daten enden zu frueh (cutplain.pcx)\n",
                                                      "PCX-Daten enden zu frueh (cut24.pcx)\n",
                                                      "HSI/RAW-Daten enden zu frueh (cut.hsi)\n",
                                                      "PIC-Daten enden zu frueh (cut.pic)\n"}));
}

TEST(Pictures, SizesPastWhatTheDisplayHoldsAreRefused) {
    TempFolder folder;
    // The stock backgrounds' size loads; a side or a block past the limits does not.
    folder.Write("wide.pcx", Pcx(2400, 768, 3, 2400, ""));
    // The side limit lies between 16384, which loads in an earlier test, and 16385.
    folder.Write("side.pcx", Pcx(16385, 1, 1, 16385, ""));
    // Both sides are allowed on their own, but 16384 * 1366 * 3 = 67,141,632 bytes is too large a
    // block.
    folder.Write("block.pcx", Pcx(16384, 1366, 3, 16384, ""));
    GraphicsSystem g;
    IMG* wide = g.OpenPicture("wide.pcx", kDepth24);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width, 2400);
    g.PoolFree(wide);
    EXPECT_EQ(g.OpenPicture("side.pcx", kDepth16), nullptr);
    EXPECT_EQ(g.OpenPicture("block.pcx", kDepth24), nullptr);
    // The wide picture has no pixel data and so reports an early end, yet it loads. The other two
    // report their size alone, so they are refused before their missing data matters.
    EXPECT_EQ(TakeErrors(),
              (std::vector<std::string>{"PCX-Daten enden zu frueh (wide.pcx)\n",
                                        "Bild zu gross (16385 x 1) (side.pcx)\n",
                                        "Bild zu gross (16384 x 1366) (block.pcx)\n"}));
}

}  // namespace
