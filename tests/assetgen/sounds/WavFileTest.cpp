// SPDX-License-Identifier: GPL-3.0-or-later
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

TEST(WavFile, EncodesTheCanonicalHeaderAndLittleEndianSamples) {
    snd::Pcm16 pcm;
    pcm.rate = 22050;
    pcm.channels = 2;
    // Two frames, interleaved left then right. The values show the byte order and the sign: 0x1234
    // is written 34 12, -1 is FF FF and -32768 is 00 80.
    pcm.samples = {1, -1, 0x1234, -32768};
    std::vector<uint8_t> expected = Bytes({
        'R',  'I',  'F',  'F',  44,   0,    0,    0,    'W', 'A', 'V', 'E',  // 36 + 8 data bytes
        'f',  'm',  't',  ' ',  16,   0,    0,    0,    1,   0,   2,   0,    // PCM, stereo
        0x22, 0x56, 0,    0,    0x88, 0x58, 1,    0,  // 22050 Hz, 88200 bytes/s
        4,    0,    16,   0,                          // block 4, 16 bits
        'd',  'a',  't',  'a',  8,    0,    0,    0,  //
        1,    0,    0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80,
    });
    EXPECT_EQ(snd::EncodeWav(pcm), expected);
}

TEST(WavFile, DecodesWhatItEncodesAndAPipedFileToItsEnd) {
    snd::Pcm16 pcm;
    pcm.rate = 11025;
    pcm.channels = 1;
    pcm.samples = {5, -7, 300, -32768, 32767};
    std::vector<uint8_t> bytes = snd::EncodeWav(pcm);
    snd::Pcm16 back;
    ASSERT_TRUE(snd::DecodeWav(bytes, back));
    EXPECT_EQ(back.rate, 11025);
    EXPECT_EQ(back.channels, 1);
    EXPECT_EQ(back.samples, pcm.samples);

    // A program writing to a pipe cannot know its sizes and writes huge ones.
    for (int i : {4, 40})
        bytes[i] = bytes[i + 1] = 0xF0, bytes[i + 2] = 0xFF, bytes[i + 3] = 0x7F;
    // Both size fields now read 0x7FFFF0F0, far more than the bytes present, so the decoder has to
    // stop at the end of the buffer. Since back still holds the first result, equality also shows
    // that decoding replaces the samples and does not append to them.
    ASSERT_TRUE(snd::DecodeWav(bytes, back));
    EXPECT_EQ(back.samples, pcm.samples);
}

TEST(WavFile, RefusesWhatItCannotRead) {
    snd::Pcm16 pcm;
    pcm.samples = {1, 2, 3, 4};
    const std::vector<uint8_t> good = snd::EncodeWav(pcm);
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    } cases[] = {
        {"not RIFF", 0, 'X'},
        {"not WAVE", 8, 'X'},
        {"not PCM", 20, 3},
        {"8 bits", 34, 8},
        {"no fmt before data", 12, 'x'},
    };
    // Each case spoils one byte of a valid file, so only that fault can cause the refusal. Offset
    // 20 is the format tag and 34 the bit depth. Changing offset 12 renames the fmt chunk, so the
    // data chunk arrives before any format is known.
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.offset] = c.value;
        snd::Pcm16 out;
        EXPECT_FALSE(snd::DecodeWav(bad, out)) << c.what;
    }
    // 30 bytes end inside the fmt chunk, whose 16 bytes of content start at offset 20.
    snd::Pcm16 out;
    EXPECT_FALSE(snd::DecodeWav(std::vector<uint8_t>(good.begin(), good.begin() + 30), out))
        << "cut short";
}

TEST(WavFile, QuantiseLevelsThePeakAndLeavesSilenceSilent) {
    snd::Sound s = snd::Sound::Stereo(22050, 3);
    s.left = {0.1f, -0.4f, 0.2f};
    s.right = {0.0f, 0.3f, -0.05f};
    snd::Pcm16 pcm = snd::Quantise(s, -1.0);
    ASSERT_EQ(pcm.samples.size(), 6u);
    EXPECT_EQ(pcm.channels, 2);
    // -1 dB below full scale is 32767 * 0.891, or 29204.
    const int peak = static_cast<int>(std::lround(32767 * std::pow(10.0, -1.0 / 20)));
    EXPECT_EQ(pcm.samples[2], -peak);  // left, second frame: the loudest sample
    // Both channels share one gain, which keeps the stereo balance: 0.3 is three quarters of the
    // loudest 0.4, so it becomes 21903.
    EXPECT_EQ(pcm.samples[3], std::lround(peak * 0.75));
    // Silence has a peak of 0, from which no gain can be worked out, so the samples must come
    // through as zeros.
    snd::Pcm16 quiet = snd::Quantise(snd::Sound::Mono(22050, 4), -1.0);
    EXPECT_EQ(quiet.samples, std::vector<int16_t>(4, 0));
}

}  // namespace
