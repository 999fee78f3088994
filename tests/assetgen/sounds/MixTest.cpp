// SPDX-License-Identifier: GPL-3.0-or-later
// The generated sounds' loudness as a player hears them: each file at the volume the
// game plays it, measured the way the generator levels it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "Catalogue.h"
#include "Loudness.h"
#include "WavFile.h"
#include "platform/VideoDecoder.h"
#include "support/StockData.h"

namespace {

snd::Sound ReadSound(const std::string& name) {
    std::ifstream in(StockDataFolder() + "/sfx/" + name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    snd::Pcm16 pcm;
    snd::Sound s;
    if (!snd::DecodeWav(bytes, pcm)) return s;
    size_t frames = pcm.samples.size() / pcm.channels;
    s = pcm.channels == 2 ? snd::Sound::Stereo(pcm.rate, frames)
                          : snd::Sound::Mono(pcm.rate, frames);
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = pcm.samples[i * pcm.channels] / 32768.0f;
        if (pcm.channels == 2) s.right[i] = pcm.samples[i * 2 + 1] / 32768.0f;
    }
    return s;
}

TEST(Loudness, MeasuresAReferenceToneAndLevelsUnderTheCeiling) {
    // A 1 kHz tone at -20 dBFS in both channels reads -20 LUFS (the K-weighting is
    // close to flat there); a mono file counts as heard on both speakers.
    for (bool stereo : {false, true}) {
        snd::Sound tone =
            stereo ? snd::Sound::Stereo(48000, 48000 * 3) : snd::Sound::Mono(48000, 48000 * 3);
        for (size_t i = 0; i < tone.frames(); ++i) {
            float v = static_cast<float>(0.1 * std::sin(2 * M_PI * 1000.0 * i / 48000));
            tone.left[i] = v;
            if (stereo) tone.right[i] = v;
        }
        EXPECT_NEAR(snd::Loudness(tone, snd::Measure::kIntegrated, false), -20.0, 0.3);
        EXPECT_NEAR(snd::Loudness(tone, snd::Measure::kMomentaryMax, false), -20.0, 0.3);
        // So loud a target that the peaks must be bent: still reached, never clipped.
        EXPECT_NEAR(snd::LevelTo(tone, -6, snd::Measure::kIntegrated, false, -1.0), -6, 0.1);
        EXPECT_LE(snd::Peak(tone), std::pow(10.0, -1.0 / 20) + 1e-6);
    }
    EXPECT_LT(snd::Loudness(snd::Sound::Mono(22050, 100), snd::Measure::kMomentaryMax, false),
              -100);
    // A tone at a quarter of the rate sampled 45 degrees off its crests: every sample at
    // 0.71 of a peak that lies between them. Levelled, the peak between is under the
    // ceiling too.
    snd::Sound between = snd::Sound::Mono(22050, 22050);
    for (size_t i = 0; i < between.frames(); ++i)
        between.left[i] = static_cast<float>(0.3 * std::sin(M_PI / 2 * i + M_PI / 4));
    EXPECT_NEAR(snd::TruePeak(between), 0.3, 0.01);
    EXPECT_NEAR(snd::LevelTo(between, -3, snd::Measure::kIntegrated, false, -1.0), -3, 0.1);
    EXPECT_LE(snd::TruePeak(between), std::pow(10.0, -1.0 / 20) + 1e-3);
}

TEST(Loudness, AShortBurstIsJudgedByItsLoudestMoment) {
    // Ten milliseconds of tone in a second of silence: the integrated figure would sink
    // with the silence around it, the loudest moment does not.
    snd::Sound burst = snd::Sound::Mono(22050, 22050);
    snd::Sound longer = snd::Sound::Mono(22050, 44100);
    for (size_t i = 0; i < 4000; ++i) {
        float v = static_cast<float>(0.5 * std::sin(2 * M_PI * 800.0 * i / 22050));
        burst.left[i + 1000] = v;
        longer.left[i + 30000] = v;
    }
    EXPECT_NEAR(snd::Loudness(burst, snd::Measure::kMomentaryMax, false),
                snd::Loudness(longer, snd::Measure::kMomentaryMax, false), 0.2);
}

class StockMix : public testing::Test {
  protected:
    void SetUp() override {
        for (const snd::Entry& e : snd::Catalogue()) {
            snd::Sound s = ReadSound(e.file);
            ASSERT_GT(s.frames(), 0u) << e.file;
            heard[e.file] = snd::Loudness(s, e.measure, e.loops) + e.playDb;
            file[e.file] = snd::Loudness(s, e.measure, e.loops);
            peakDb[e.file] = 20 * std::log10(snd::Peak(s));
            truePeakDb[e.file] = 20 * std::log10(snd::TruePeak(s));
        }
    }
    std::map<std::string, double> heard, file, peakDb, truePeakDb;
};

// Under the ceiling between the samples too, so that a player who resamples does not
// clip (the 16-bit rounding may add a hundredth of a dB).
TEST_F(StockMix, EveryFileSitsAtItsLevelUnderTheCeiling) {
    for (const snd::Entry& e : snd::Catalogue()) {
        EXPECT_NEAR(file[e.file], e.lufs, 0.5) << e.file;
        EXPECT_LE(peakDb[e.file], -1.0) << e.file;
        EXPECT_LE(truePeakDb[e.file], -0.99) << e.file;
    }
}

TEST_F(StockMix, TheLevelsFollowWhatMattersMostInTheFight) {
    const double mg = heard["mg1.wav"];
    // The heavy sounds stand out above the machine gun.
    for (const char* big : {"explos3.wav", "explos1.wav", "Flak2_1.wav"})
        EXPECT_GE(heard[big], mg + 2) << big;
    // The ground blast is the biggest sound of all, the crash a little under it.
    EXPECT_GT(heard["explos3.wav"], heard["explos1.wav"]);
    // The low-health klaxon is heard over the engines and the siren but stays under the
    // guns, which the player is firing while it sounds.
    EXPECT_LT(heard["dead2.wav"], mg);
    EXPECT_GE(heard["dead2.wav"], mg - 5);
    for (const char* under : {"plane4.wav", "Plane1.wav", "alarm2.wav"})
        EXPECT_LT(heard[under], heard["dead2.wav"]) << under;
    // Music, the harbour and the broadcasts lie under every effect they play with.
    for (const char* bed : {"Beach1.wav", "Beach2.wav"}) {
        EXPECT_LE(heard[bed], mg - 8) << bed;
        EXPECT_LT(heard[bed], heard["alarm2.wav"]) << bed;
    }
    for (const char* music : {"Startscreen.wav", "about.wav", "gewonnen.wav", "verloren.wav",
                              "cbs.wav", "nbc.wav", "bbc.wav", "orlavent.wav"}) {
        EXPECT_LE(heard[music], heard["shot1.wav"] - 3) << music;
        EXPECT_LE(heard[music], heard["paper.wav"]) << music;
    }
}

// The intros and cut scenes lead into the start screen's music or play between its
// screens: their sound tracks as loud as that music, so nothing drops after them.
TEST_F(StockMix, TheVideosSoundsSitWithTheStartMusic) {
    const double music = file["Startscreen.wav"];
    int videos = 0;
    namespace fs = std::filesystem;
    for (const auto& f : fs::recursive_directory_iterator(fs::path(StockDataFolder()) / "video")) {
        std::string ext = f.path().extension().string();
        if (ext != ".avi" && ext != ".AVI") continue;
        plat::VideoDecoder d;
        ASSERT_TRUE(d.Open(f.path().string(), nullptr, nullptr)) << f.path();
        std::vector<int16_t> pcm;
        while (d.Next(nullptr) == 1) {
            d.FillSound(1 << 20);
            size_t at = pcm.size();
            pcm.resize(at + d.SoundBuffered() * 2);
            pcm.resize(at + d.TakeSound(pcm.data() + at, d.SoundBuffered()) * 2);
        }
        size_t at = pcm.size();
        pcm.resize(at + d.SoundBuffered() * 2);
        pcm.resize(at + d.TakeSound(pcm.data() + at, d.SoundBuffered()) * 2);
        snd::Sound s = snd::Sound::Stereo(44100, pcm.size() / 2);
        for (size_t i = 0; i < s.frames(); ++i) {
            s.left[i] = pcm[i * 2] / 32768.0f;
            s.right[i] = pcm[i * 2 + 1] / 32768.0f;
        }
        EXPECT_NEAR(snd::Loudness(s, snd::Measure::kIntegrated, false), music, 1.0) << f.path();
        ++videos;
    }
    EXPECT_GE(videos, 9);
}

TEST_F(StockMix, NoSoundIsLostOrOverwhelming) {
    // Within one kind of sound the levels stay close: the effects of the fight within
    // ten units of each other, the music and the voices within four.
    auto spread = [&](std::initializer_list<const char*> names) {
        double lo = 1e9, hi = -1e9;
        for (const char* n : names)
            lo = std::min(lo, heard[n]), hi = std::max(hi, heard[n]);
        return hi - lo;
    };
    EXPECT_LE(spread({"mg1.wav", "Flak2_1.wav", "nachladen.wav", "plane4.wav", "Plane1.wav",
                      "explos1.wav", "explos3.wav", "dead2.wav"}),
              10.0);
    EXPECT_LE(spread({"Startscreen.wav", "about.wav", "gewonnen.wav", "verloren.wav", "cbs.wav",
                      "nbc.wav", "bbc.wav", "orlavent.wav"}),
              4.0);
}

}  // namespace
