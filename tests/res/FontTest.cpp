// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "gfx/GfxFixtures.h"
#include "gfx/GraphicsSystem.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

// A 1-bit font from code 32 with a glyph for the listed letters, each advancing by
// its code minus 30; glyph width 2, both columns set in row 0, one in row 1.
std::string FontFile(const std::string& letters, int baseline = 1) {
    const int first = 32, chars = 256 - first, height = 2, pitch = 2;
    std::string s(28 + 8 * chars + height * pitch, '\0');
    fixture::Put32(s, 0, static_cast<uint32_t>(s.size()));
    fixture::Put32(s, 8, first);
    fixture::Put32(s, 12, height);
    fixture::Put32(s, 20, baseline);
    fixture::Put32(s, 24, pitch);
    for (int c = first; c < 256; ++c) {
        const size_t i = c - first;
        fixture::Put16(s, 28 + 4 * chars + 2 * i, c - 30);
        if (letters.find(static_cast<char>(c)) != std::string::npos)
            fixture::Put32(s, 28 + 4 * i, 2);  // width 2, bit 0, word 0
    }
    const size_t strip = 28 + 8 * chars;
    s[strip + 1] = static_cast<char>(0xC0);  // row 0: bits 15 and 14
    s[strip + 3] = static_cast<char>(0x80);  // row 1: bit 15
    return s;
}

TEST(Fonts, MeasuresWithSpelledOutLetters) {
    TempFolder folder;
    folder.Write("f.fnt", FontFile("ABEOUaeorsu0"));
    folder.Write("g.fnt", FontFile(std::string("ABEOUaeorsu0") + "\xDF"));
    GraphicsSystem g;
    Font* f = g.LoadFont("f.fnt");
    Font* withSharpS = g.LoadFont("g.fnt");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(withSharpS, nullptr);
    auto w = [&](const char* text) { return g.TextWidth(text, f); };
    auto adv = [](const char* letters) {
        uint32_t sum = 0;
        for (const char* p = letters; *p; ++p)
            sum += static_cast<unsigned char>(*p) - 30;
        return sum;
    };
    struct Case {
        const char* text;
        const char* as;
    };
    const Case cases[] = {
        {"B\xE4r", "Baer"},
        {"B\x84r", "Baer"},
        {"\xC4r", "Aer"},
        {"\xC4R", "AER"},
        {"\xC4", "AE"},
        {"\x8E\x84", "Aeae"},
        {"\xDF", "ss"},
        {"\xE1", "ss"},
        {"\xF6\xFC", "oeue"},
        {"\x99\x9A", "OEUE"},
        {"", ""},
        {"\x01\x1F"
         "A",
         "A"},
        {"000000", "000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.as);
        EXPECT_EQ(w(c.text), adv(c.as));
    }
    EXPECT_EQ(g.TextWidth("\xDF", withSharpS), 0xDFu - 30);
    g.PoolFree(f);
    g.PoolFree(withSharpS);
}

TEST(Fonts, DrawsTheColourAndClipsToTheBackBuffer) {
    TempFolder folder;
    folder.Write("f.fnt", FontFile("AB"));
    for (const fixture::Mode& m : fixture::AllModes()) {
        if (m.bits == 8) continue;
        SCOPED_TRACE(fixture::Name(m));
        GraphicsSystem g;
        ASSERT_TRUE(fixture::Open(g, m, 8, 4));
        Font* f = g.LoadFont("f.fnt");
        ASSERT_NE(f, nullptr);
        const uint32_t yellow = g.ColourToPixel(65535);
        EXPECT_EQ(yellow, (g.ChannelMaxRed << g.ChannelShiftRed) |
                              (g.ChannelMaxGreen << g.ChannelShiftGreen));
        fixture::Fill(g.backBuffer, 0);
        // 'A' advances 35: only its glyph lands; the text runs off every edge.
        EXPECT_EQ(g.DrawText(6, 1, "AB", f, 65535), plat::DD_OK);
        EXPECT_EQ(g.DrawText(-1, 0, "A", f, 65535), plat::DD_OK);
        EXPECT_EQ(g.DrawText(3, 4, "A", f, 65535), plat::DD_OK);
        std::vector<uint32_t> want(8 * 4, 0);
        want[0 * 8 + 6] = want[0 * 8 + 7] = want[1 * 8 + 6] = yellow;  // at (6, 1 - 1)
        // At (-1, 0) the lit pixel of row 1 lies left of the buffer: nothing shows.
        want[3 * 8 + 3] = want[3 * 8 + 4] = yellow;  // (3, 3), its second row cut off
        EXPECT_EQ(fixture::Pixels(g.backBuffer), want);
        g.PoolFree(f);
        // A baseline far outside any screen draws nothing, and computes nothing wrong.
        folder.Write("far.fnt", FontFile("AB", -2147483647));
        f = g.LoadFont("far.fnt");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(g.DrawText(2147483600, 10, "ABABAB", f, 65535), plat::DD_OK);
        EXPECT_EQ(fixture::Pixels(g.backBuffer), want);
        g.PoolFree(f);
        g.ReleaseDisplay();
    }
}

TEST(Fonts, RefusesFilesThatDoNotFit) {
    TempFolder folder;
    const std::string good = FontFile("A");
    std::string wrongSize = good, wideGlyph = good, bigFirst = good;
    fixture::Put32(wrongSize, 0, static_cast<uint32_t>(good.size() + 10));
    fixture::Put32(wideGlyph, 28 + 4 * ('A' - 32), 0x40);
    fixture::Put32(bigFirst, 8, 300);
    GraphicsSystem g;
    for (const std::string& bytes : {good.substr(0, 20), wrongSize, wideGlyph, bigFirst}) {
        folder.Write("bad.fnt", bytes);
        EXPECT_EQ(g.LoadFont("bad.fnt"), nullptr);
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Fehlerhafte Font-Datei (bad.fnt)\n"});
    }
    EXPECT_EQ(g.LoadFont("none.fnt"), nullptr);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Kann none.fnt nicht oeffnen\n"});
}

TEST(Fonts, TheHeadersSizeIsReadAndTooLargeCellsAreRefused) {
    TempFolder folder;
    GraphicsSystem g;
    // Bytes behind the size the header gives are not the font's.
    folder.Write("long.fnt", FontFile("A") + "trailing bytes");
    Font* font = g.LoadFont("long.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->dataSize, FontFile("A").size() - 28);
    EXPECT_EQ(g.TextWidth("A", font), uint32_t{'A' - 30});
    g.PoolFree(font);
    // A font taller, or a glyph wider, than any screen: a 2.8 KB file must not ask
    // for cells of gigabytes.
    std::string tall = FontFile("A"), wide = FontFile("A");
    fixture::Put32(tall, 12, 1025);
    fixture::Put32(tall, 24, 0);
    std::string wideBody(2 * 1100, '\0');
    wide += wideBody;
    fixture::Put32(wide, 0, static_cast<uint32_t>(wide.size()));
    fixture::Put32(wide, 24, 1100);
    fixture::Put32(wide, 28 + 4 * ('A' - 32), 1025);
    for (const std::string& bytes : {tall, wide}) {
        folder.Write("big.fnt", bytes);
        EXPECT_EQ(g.LoadFont("big.fnt"), nullptr);
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Font-Zeichen zu gross (big.fnt)\n"});
    }
}

}  // namespace
