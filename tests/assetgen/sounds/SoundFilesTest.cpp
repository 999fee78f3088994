// SPDX-License-Identifier: GPL-3.0-or-later
// The generated sounds in the build's data folder, measured.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Files.h"
#include "support/StockData.h"

namespace {

// What one file must measure up to. The loops flag picks the check made on its ends: a smooth join
// for a loop, near silence for a sound played once.
struct Expect {
    const char* name;
    uint32_t rate;
    uint16_t channels;
    bool loops;
    double minSeconds, maxSeconds;
};

const Expect kFiles[] = {
    {"mg1.wav", 22050, 1, true, 0.3, 2},          {"Flak2_1.wav", 22050, 1, true, 0.5, 3},
    {"nachladen.wav", 22050, 1, false, 0.3, 1.5}, {"plane4.wav", 22050, 1, false, 2, 3},
    {"Plane1.wav", 22050, 2, false, 4, 9},        {"explos1.wav", 22050, 1, false, 1, 3},
    {"explos3.wav", 22050, 1, false, 2, 5},       {"alarm2.wav", 22050, 1, true, 3, 12},
    {"dead2.wav", 22050, 1, false, 0.5, 3},       {"shot1.wav", 22050, 1, false, 0.1, 0.6},
    {"paper.wav", 22050, 1, false, 0.3, 1.2},     {"Beach1.wav", 22050, 2, true, 10, 40},
    {"Beach2.wav", 22050, 2, true, 10, 40},       {"Startscreen.wav", 22050, 2, true, 20, 60},
    {"about.wav", 22050, 2, true, 20, 60},        {"gewonnen.wav", 22050, 2, true, 8, 30},
    {"verloren.wav", 22050, 2, true, 8, 40},      {"cbs.wav", 11025, 1, false, 20, 60},
    {"nbc.wav", 11025, 1, false, 20, 60},         {"bbc.wav", 11025, 1, false, 20, 60},
    {"orlavent.wav", 11025, 1, false, 20, 60},
};

// gtest finds this by argument-dependent lookup when it prints a parameter. Without it a failure
// would show the struct's raw bytes.
void PrintTo(const Expect& e, std::ostream* os) {
    *os << e.name;
}

std::string DataPath(const char* name) {
    return StockDataFolder() + "/sfx/" + name;
}

// Reads a little-endian number: 22 56 00 00 in hex gives 0x5622, or 22050. The casts to uint8_t
// stop bytes from 0x80 up being sign-extended where char is signed, and the top byte is widened
// before its shift to keep it out of an int's sign bit. The caller must ensure that four bytes
// exist at the offset.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
// Samples are signed, so callers cast the result to int16_t: FF FF reads as 65535 and becomes -1.
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

class SoundFile : public testing::TestWithParam<Expect> {};

TEST_P(SoundFile, HasItsFormatLevelAndJoins) {
    const Expect& e = GetParam();
    std::ifstream in(DataPath(e.name), std::ios::binary);
    ASSERT_TRUE(in) << DataPath(e.name);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fatal, because the header checks below read up to byte 43 with no further test of the
    // length.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own field and the tag before it, 8 bytes in all.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), e.channels);
    EXPECT_EQ(U32(b, 24), e.rate);
    // Bytes per second, at 2 bytes a sample: 22050 Hz in stereo gives 88200.
    EXPECT_EQ(U32(b, 28), e.rate * e.channels * 2);
    EXPECT_EQ(U16(b, 32), e.channels * 2);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(b.substr(36, 4), "data");
    // Everything from byte 44 to the end is measured as samples below, so a chunk after the data
    // would be taken for sound. This check rules that out.
    ASSERT_EQ(U32(b, 40), b.size() - 44);

    const size_t frames = (b.size() - 44) / (2 * e.channels);
    const double seconds = static_cast<double>(frames) / e.rate;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);

    // One peak is taken over all channels, held as an int because the magnitude of -32768 does not
    // fit in 16 bits.
    int peak = 0;
    for (size_t i = 44; i + 1 < b.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(U16(b, i))));
    // Levelled by loudness (MixTest), so peaks differ; none reaches the ceiling.
    double peakDb = 20 * std::log10(peak / 32768.0);
    // The limits correspond to peaks of about 6538 and 29204. A silent file has peak 0, whose
    // logarithm is minus infinity, so it fails here.
    EXPECT_GE(peakDb, -14.0) << "too quiet";
    EXPECT_LE(peakDb, -1.0) << "above the ceiling";

    // Channels are interleaved, so each is first copied out on its own; differences between
    // neighbouring samples mean nothing across channels.
    for (int c = 0; c < e.channels; ++c) {
        std::vector<int> x(frames);
        for (size_t i = 0; i < frames; ++i)
            x[i] = static_cast<int16_t>(U16(b, 44 + 2 * (i * e.channels + c)));
        // A clipped waveform sits flat on its peak (the crest of a slow wave may hold
        // two equal samples, no more).
        for (size_t i = 2; i < frames; ++i)
            ASSERT_FALSE(std::abs(x[i]) == peak && x[i] == x[i - 1] && x[i] == x[i - 2])
                << "flat peak at " << i;

        if (e.loops) {
            // Across the join, last sample to first, the sound must move as it does
            // on either side of it, in value and in slope.
            const size_t n = frames, around = 32;
            // Wraps an index around the loop in both directions. The remainder of a negative
            // number is negative or zero in C++, so n is added before the second remainder: with
            // 1000 frames, -1 becomes 999, the last sample.
            auto at = [&](long i) {
                return x[static_cast<size_t>((i % static_cast<long>(n) + n) % n)];
            };
            double step = 0, bend = 0;
            // Collects the largest step and bend among the 32 frames on each side of the join.
            // Index 0 is skipped, as is the bend at index 1, because they span the join itself and
            // a click there would raise the limit it is judged by.
            for (long i = -static_cast<long>(around); i <= static_cast<long>(around); ++i) {
                if (i == 0) continue;
                step = std::max(step, static_cast<double>(std::abs(at(i) - at(i - 1))));
                if (i != 1)
                    bend = std::max(
                        bend, static_cast<double>(std::abs(at(i) - 2 * at(i - 1) + at(i - 2))));
            }
            // The two second differences that span the join: one ends on the first sample, the
            // other is centred on it.
            double joinBend = std::max(std::abs(at(0) - 2 * at(-1) + at(-2)),
                                       std::abs(at(1) - 2 * at(0) + at(-1)));
            // The allowance of 16 keeps very quiet passages from failing on rounding, where the
            // neighbouring steps are almost nothing. With a largest neighbouring step of 100, the
            // join may jump by 216.
            EXPECT_LE(std::abs(at(0) - at(-1)), 2 * step + 16) << "channel " << c;
            EXPECT_LE(joinBend, 2 * bend + 16) << "channel " << c;
        } else {
            // A sound played once starts and ends without a click.
            EXPECT_LE(std::abs(x.front()), 330) << "channel " << c;
            // 330 is about one hundredth of full scale.
            EXPECT_LE(std::abs(x.back()), 330) << "channel " << c;
        }
    }
}

// gtest allows only letters, digits and underscores in these names, so the extension is cut off
// with its dot: mg1.wav becomes mg1. Names must also be unique, so no two files in the table may
// differ only in extension.
INSTANTIATE_TEST_SUITE_P(Data, SoundFile, testing::ValuesIn(kFiles), [](const auto& info) {
    std::string n = info.param.name;
    n.erase(n.find('.'));
    return n;
});

TEST(SoundFiles, BothSpellingsOfTheWinningJingleNameOneFile) {
    struct stat st;
    // The spellings use backslashes and mixed case, so on a case-sensitive system the resolver has
    // to turn both into the real path before stat can find the file.
    for (const char* spelling : {"sfx\\gewonnen.wav", "sfx\\Gewonnen.wav", "SFX\\GEWONNEN.WAV"}) {
        std::string path = plat::ResolveCaseInsensitive(StockDataFolder(), spelling);
        EXPECT_EQ(stat(path.c_str(), &st), 0) << spelling << " -> " << path;
    }
}

}  // namespace
