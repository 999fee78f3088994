// SPDX-License-Identifier: GPL-3.0-or-later
// The generated videos as the game reads them: every name it plays, in the codec and
// sizes of the era, pictures and sound of one length, what the codec loses against the
// painted pictures, the intros one painting with five sets of titles, and the same
// bytes from every run of the generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/VideoDecoder.h"
#include "support/StockData.h"
#include "support/TempFolder.h"

namespace {

const char* const kVideos[] = {
    "video\\brinlogo.avi",         "video\\us\\Morvane.AVI", "video\\german\\TDintro.avi",
    "video\\english\\TDintro.avi", "video\\us\\TDintro.avi", "video\\holland\\TDintro.avi",
    "video\\ungarn\\TDintro.avi",  "video\\tdcut03.avi",     "video\\tdlost.avi",
};

std::string Stock(const char* name) {
    return plat::ResolveCaseInsensitive(StockDataFolder(), name);
}

constexpr plat::PixelFormat kRgb24{24, 0xFF0000, 0x00FF00, 0x0000FF, nullptr};

// Every picture of a video at its own size, in 16-bit 5-6-5 unless told.
std::vector<std::vector<uint8_t>> Pictures(const std::string& path, size_t* soundFrames,
                                           const plat::PixelFormat& format = {}) {
    plat::VideoDecoder d;
    std::vector<std::vector<uint8_t>> out;
    if (!d.Open(path, nullptr, nullptr)) return out;
    const int w = d.Info().width, h = d.Info().height;
    if (!d.SetOutput(w, h, format)) return out;
    const int bytes = format.bitsPerPixel / 8;
    size_t sound = 0;
    while (d.Next(nullptr) == 1) {
        out.emplace_back(static_cast<size_t>(w) * h * bytes);
        d.Convert(out.back().data(), w * bytes);
        d.FillSound(1 << 20);
        sound += d.TakeSound(nullptr, 1 << 20);
    }
    sound += d.TakeSound(nullptr, 1 << 30);
    if (soundFrames) *soundFrames = sound;
    return out;
}

TEST(StockVideos, EveryVideoTheGamePlaysInTheFormatsOfTheEra) {
    uintmax_t total = 0;
    for (const char* name : kVideos) {
        SCOPED_TRACE(name);
        const std::string path = Stock(name);
        ASSERT_TRUE(std::filesystem::exists(path));
        total += std::filesystem::file_size(path);
        plat::VideoDecoder d;
        ASSERT_TRUE(d.Open(path, nullptr, nullptr));
        const plat::VideoInfo& v = d.Info();
        EXPECT_EQ(v.container, "avi");
        EXPECT_EQ(v.codec, "cinepak");
        EXPECT_EQ(v.width, 320);
        EXPECT_EQ(v.height, 240);
        EXPECT_DOUBLE_EQ(v.frameRate, 15.0);
        EXPECT_GE(v.duration, 5.0);
        EXPECT_LE(v.duration, 20.0);
        EXPECT_EQ(v.soundCodec, "pcm_s16le");
        EXPECT_EQ(v.soundRate, 22050);
        EXPECT_EQ(v.soundChannels, 2);
        size_t sound = 0;
        size_t pictures = Pictures(path, &sound).size();
        EXPECT_EQ(static_cast<double>(pictures), v.duration * 15);
        // The sound track lasts as long as the pictures (at the mixer's 44100 Hz).
        EXPECT_NEAR(static_cast<double>(sound), pictures / 15.0 * 44100, 100);
    }
    EXPECT_LE(total, 60u * 1000 * 1000);
}

// The pictures the generator paints for a video, as it writes them with --reference.
std::vector<std::vector<uint8_t>> Painted(const char* name) {
    std::string part = name;
    std::replace(part.begin(), part.end(), '\\', '/');
    TempFolder folder;
    const std::string command = std::string("'") + TALDRIN_TEST_VIDEOGEN + "' --reference '" +
                                folder.path() + "' '" + part + "'";
    if (std::system(command.c_str()) != 0) return {};
    return Pictures(folder.File(part), nullptr, kRgb24);
}

double Psnr(double meanSquare) {
    return meanSquare > 0 ? 10 * std::log10(255.0 * 255.0 / meanSquare) : 99.0;
}

// Each video decoded as the game decodes it, against the pictures the generator painted
// (written uncompressed by --reference): the whole video at 36 dB or better, and no
// picture under 32 dB, so no scene falls apart into blocks.
TEST(StockVideos, TheCodecKeepsWhatWasPainted) {
    for (const char* name : kVideos) {
        SCOPED_TRACE(name);
        const auto painted = Painted(name);
        const auto shown = Pictures(Stock(name), nullptr, kRgb24);
        ASSERT_FALSE(painted.empty());
        ASSERT_EQ(shown.size(), painted.size());
        double total = 0, worst = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            double sum = 0;
            for (size_t k = 0; k < shown[i].size(); ++k) {
                const double d = static_cast<double>(shown[i][k]) - painted[i][k];
                sum += d * d;
            }
            const double mse = sum / static_cast<double>(shown[i].size());
            total += mse;
            worst = std::max(worst, mse);
        }
        const double mean = Psnr(total / static_cast<double>(shown.size()));
        std::printf("%-28s mean %.2f dB, worst picture %.2f dB\n", name, mean, Psnr(worst));
        EXPECT_GE(mean, 36.0);
        EXPECT_GE(Psnr(worst), 32.0);
    }
}

// Frame 150 (10 s) carries no titles; frame 105 (7 s) carries the alarm, in words of
// each language (the english and the us one differ there). Compared as painted: the
// encoder's codebooks carry over from picture to picture, so the same picture after
// other ones is not encoded into the same bytes.
TEST(StockVideos, TheIntrosAreOnePaintingWithTheirOwnTitles) {
    const auto us = Painted("video\\us\\TDintro.avi");
    ASSERT_EQ(us.size(), 225u);
    for (const char* folder : {"german", "english", "holland", "ungarn"}) {
        SCOPED_TRACE(folder);
        const auto other = Painted((std::string("video\\") + folder + "\\TDintro.avi").c_str());
        ASSERT_EQ(other.size(), us.size());
        EXPECT_TRUE(other[150] == us[150]);
        EXPECT_TRUE(other[105] != us[105]);
    }
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Encoded again with the cache of encoded copies turned off.
TEST(StockVideos, TheGeneratorWritesTheSameBytesEveryTime) {
    TempFolder folder;
    const std::string command = std::string("TALDRIN_VIDEO_CACHE= '") + TALDRIN_TEST_VIDEOGEN +
                                "' '" + folder.path() + "' brinlogo";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string again = Bytes(folder.File("video/brinlogo.avi"));
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(again == Bytes(Stock("video\\brinlogo.avi")));
}

// A run keeps each video it encodes in the cache, the next run copies it from there,
// and each film has an entry of its own.
TEST(StockVideos, AVideoEncodedOnceIsCopiedFromTheCache) {
    TempFolder first, second, cache;
    auto run = [&](const TempFolder& into, const char* part) {
        const std::string command = std::string("TALDRIN_VIDEO_CACHE='") + cache.path() + "' '" +
                                    TALDRIN_TEST_VIDEOGEN + "' '" + into.path() + "' " + part;
        return std::system(command.c_str());
    };
    auto cached = [&] {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(cache.path()))
            n += entry.path().extension() == ".avi";
        return n;
    };
    ASSERT_EQ(run(first, "brinlogo"), 0);
    ASSERT_EQ(cached(), 1u);
    // The copy is what is used: a changed copy comes back changed.
    for (const auto& entry : std::filesystem::directory_iterator(cache.path())) {
        std::ofstream(entry.path(), std::ios::binary | std::ios::app) << "mark";
    }
    ASSERT_EQ(run(second, "brinlogo"), 0);
    const std::string original = Bytes(first.File("video/brinlogo.avi"));
    EXPECT_EQ(Bytes(second.File("video/brinlogo.avi")), original + "mark");
    // Another film is another entry.
    ASSERT_EQ(run(second, "Morvane"), 0);
    EXPECT_EQ(cached(), 2u);
}

}  // namespace
