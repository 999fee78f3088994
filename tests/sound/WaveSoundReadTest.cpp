// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/WaveSoundRead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/TempFolder.h"
#include "support/WavFixture.h"

namespace {

// Checks the wave file reader on files built in memory and written to a temporary folder. Open
// must find the fmt and data chunks, step over others between them and refuse damaged headers;
// Read then delivers sample bytes, and Rewind goes back to the first one. dataChunk.cksize is the
// state they share: it starts as the size of the data, shrinks with each Read and is restored by
// Rewind. The test files differ from a good one in one detail or a few, so a failing case points
// at the rule it breaks.
std::string WithFmtSize(std::string wav, uint32_t size) {
    // "RIFF" size "WAVE" "fmt " size: the fmt size field is at byte 16.
    for (int i = 0; i < 4; ++i)
        wav[16 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return wav;
}

TEST(WaveSoundRead, OpensGoodFilesAndRefusesBadOnes) {
    WavSpec pcm;
    pcm.data = Pcm16(10, 100);
    WavSpec adpcm = pcm;
    adpcm.tag = 2;
    adpcm.bits = 4;
    adpcm.blockAlign = 256;
    adpcm.fmtExtra = std::string("\x02\x00\xF4\x07", 4);
    WavSpec longPcmFmt = pcm;
    longPcmFmt.fmtExtra = std::string("\x07\x00", 2);  // 18-byte fmt, tag 1
    WavSpec list = pcm;
    list.beforeData = Chunk("LIST", "INFOISFT" + std::string("\x03\0\0\0sox\0", 8));
    WavSpec odd = pcm;
    odd.beforeData = Chunk("junk", "abc");  // odd size, padded
    WavSpec notWave = pcm;
    notWave.form = "AVI ";
    WavSpec fmtHuge = pcm;
    WavSpec extraPastEnd = adpcm;
    // The two bytes announce 255 extra format bytes. Cutting the file to 40 bytes below leaves two
    // after them, so reading the extra part runs past the end.
    extraPastEnd.fmtExtra = std::string("\xFF\x00", 2);
    extraPastEnd.data = "";
    WavSpec hugeBeforeData = pcm;
    // The size field is little-endian 0x0FFFFFFF, with four bytes actually following it.
    hugeBeforeData.beforeData = "fact" + std::string("\xFF\xFF\xFF\x0F", 4) + "xxxx";

    std::string good = WavBytes(pcm);
    // The first 12 bytes are the RIFF header and the 16 from byte 20 are the body of the fmt
    // chunk, so this is the good file without its data.
    std::string noData = good.substr(0, 12) + Chunk("fmt ", good.substr(20, 16));
    std::string noFmt = "RIFF" + std::string("\x1A\0\0\0", 4) + "WAVE" + Chunk("data", Pcm16(5, 1));
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
        uint32_t formatBytes;
    };
    // PCM formats come out as 18 bytes even if the file holds 16, because the structure includes
    // cbSize. For tag 1 the value in cbSize is ignored, so 7 adds nothing, while the non-PCM
    // format adds its two extra bytes: 18 + 2 = 20.
    const std::vector<Case> cases = {
        {"pcm", good, true, 18},
        {"non-PCM with two extra bytes", WavBytes(adpcm), true, 20},
        {"PCM fmt of 18 bytes", WavBytes(longPcmFmt), true, 18},
        {"LIST chunk before data", WavBytes(list), true, 18},
        {"odd chunk padded", WavBytes(odd), true, 18},
        {"not RIFF", "RIFX" + good.substr(4), false, 0},
        {"RIFF but not WAVE", WavBytes(notWave), false, 0},
        {"fmt of 14 bytes", WithFmtSize(good, 14), false, 0},
        {"fmt claims more than the file", WithFmtSize(good, 0x7FFFFFF0), false, 0},
        {"extra bytes past the end", WavBytes(extraPastEnd).substr(0, 40), false, 0},
        {"chunk before data claims more than the file", WavBytes(hugeBeforeData), false, 0},
        {"no data chunk", noData, false, 0},
        {"no fmt chunk", noFmt, false, 0},
        {"truncated header", good.substr(0, 10), false, 0},
        {"empty file", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("sfx/t.wav", c.bytes);
        WaveSoundRead reader;
        // Written as sfx/t.wav but opened with a backslash and in capitals, so the lookup has to
        // accept both.
        int32_t r = reader.Open("sfx\\T.WAV");
        EXPECT_EQ(r, c.opens ? 0 : kWaveFail);
        if (!c.opens) continue;
        ASSERT_NE(reader.format(), nullptr);
        EXPECT_EQ(reader.formatBytes(), c.formatBytes);
        EXPECT_EQ(reader.dataChunk.cksize, 20u);
        uint8_t first[2];
        uint32_t got = 0;
        ASSERT_EQ(reader.Read(2, first, &got), 0);
        EXPECT_EQ(got, 2u);
        // Pcm16 wrote 100 into each sample, low byte first, so this shows that Open left the
        // reader at the first data byte, behind any other chunk.
        EXPECT_EQ(first[0], 100);
    }
}

TEST(WaveSoundRead, NonPcmFormatKeepsItsExtraBytes) {
    TempFolder folder;
    WavSpec w;
    w.tag = 0x11;
    w.bits = 4;
    w.blockAlign = 256;
    // The first two bytes are the extra size, 2, low byte first; the other two are the extra data
    // itself.
    w.fmtExtra = std::string("\x02\x00\xF9\x01", 4);
    w.data = "abcd";
    folder.Write("a.wav", WavBytes(w));
    WaveSoundRead reader;
    ASSERT_EQ(reader.Open("a.wav"), 0);
    const plat::WAVEFORMATEX* f = reader.format();
    EXPECT_EQ(f->wFormatTag, 0x11);
    EXPECT_EQ(f->cbSize, 2);
    EXPECT_EQ(reader.formatBytes(), 20u);
    // The extra bytes follow the 18-byte structure directly in memory, as users of this format
    // expect.
    const uint8_t* extra = reinterpret_cast<const uint8_t*>(f) + 18;
    EXPECT_EQ(extra[0], 0xF9);
    EXPECT_EQ(extra[1], 0x01);
}

TEST(WaveSoundRead, ReadsInPiecesToTheEndAndRewinds) {
    TempFolder folder;
    WavSpec w;
    w.data = Ramp16(300);  // 600 bytes
    folder.Write("r.wav", WavBytes(w));
    WaveSoundRead reader;
    ASSERT_EQ(reader.Open("r.wav"), 0);
    std::vector<uint8_t> buf(1000, 0xEE);
    uint32_t got = 1;
    // Asking for more than is left is no error: the call succeeds and `got` tells how much
    // arrived.
    ASSERT_EQ(reader.Read(1000, buf.data(), &got), 0);
    EXPECT_EQ(got, 600u);
    // Sample 299 starts at byte 598, and its low byte is 299 - 256 = 43.
    EXPECT_EQ(buf[598], 299 & 0xFF);
    EXPECT_EQ(buf[600], 0xEE);  // nothing written past what was delivered
    ASSERT_EQ(reader.Read(1000, buf.data(), &got), 0);
    // At the end of the data a read still succeeds and delivers 0 bytes, which is how a caller
    // notices the end.
    EXPECT_EQ(got, 0u);

    ASSERT_EQ(reader.Rewind(), 0);
    EXPECT_EQ(reader.dataChunk.cksize, 600u);
    ASSERT_EQ(reader.Read(4, buf.data(), &got), 0);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[2], 1);
    EXPECT_EQ(reader.dataChunk.cksize, 596u);
}

// Reads longer than the file's buffer bypass it; short ones after them, and a rewind,
// find the bytes where they should be.
TEST(WaveSoundRead, LongAndShortReadsInTurn) {
    TempFolder folder;
    WavSpec w;
    w.data = Ramp16(40000);  // 80000 bytes
    folder.Write("long.wav", WavBytes(w));
    WaveSoundRead reader;
    ASSERT_EQ(reader.Open("long.wav"), 0);
    std::vector<uint8_t> all(w.data.begin(), w.data.end()), got;
    // The sizes add up to 86398, more than the 80000 bytes present, so the last read is cut short
    // at 33602.
    for (uint32_t n : {10u, 30000u, 5u, 8191u, 8192u, 40000u}) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> piece(n, 0xEE);
        uint32_t delivered = 0;
        ASSERT_EQ(reader.Read(n, piece.data(), &delivered), 0);
        // Cuts off the 0xEE filler, so that only delivered bytes are compared with the file.
        piece.resize(delivered);
        got.insert(got.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(got, all);
    ASSERT_EQ(reader.Rewind(), 0);
    std::vector<uint8_t> again(all.size());
    uint32_t delivered = 0;
    ASSERT_EQ(reader.Read(uint32_t(again.size()), again.data(), &delivered), 0);
    EXPECT_EQ(delivered, all.size());
    EXPECT_EQ(again, all);
}

TEST(WaveSoundRead, DataClaimingMoreThanTheFileFailsAtTheEnd) {
    TempFolder folder;
    WavSpec w;
    w.data = Pcm16(50, 7);  // 100 bytes present
    w.dataSizeField = 1000;
    folder.Write("short.wav", WavBytes(w));
    WaveSoundRead reader;
    ASSERT_EQ(reader.Open("short.wav"), 0);
    std::vector<uint8_t> buf(1000);
    uint32_t got = 0;
    ASSERT_EQ(reader.Read(60, buf.data(), &got), 0);
    EXPECT_EQ(got, 60u);
    // The header promises 940 more bytes but 40 are there. The read fails as a whole and reports 0
    // instead of handing over those 40.
    EXPECT_EQ(reader.Read(100, buf.data(), &got), kWaveFail);
    EXPECT_EQ(got, 0u);
}

TEST(WaveSoundRead, MissingFileFails) {
    TempFolder folder;
    WaveSoundRead reader;
    EXPECT_EQ(reader.Open("sfx\\none.wav"), kWaveFail);
    EXPECT_EQ(reader.format(), nullptr);
}

}  // namespace
