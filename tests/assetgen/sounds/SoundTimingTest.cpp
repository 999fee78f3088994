// SPDX-License-Identifier: GPL-3.0-or-later
// The generated effects against the events they belong to in the game, at its 60
// ticks a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "WavFile.h"
#include "support/StockData.h"

namespace {

snd::Pcm16 ReadPcm(const std::string& name) {
    std::ifstream in(StockDataFolder() + "/sfx/" + name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    snd::Pcm16 pcm;
    EXPECT_TRUE(snd::DecodeWav(bytes, pcm)) << name;
    return pcm;
}

double Seconds(const snd::Pcm16& pcm) {
    return static_cast<double>(pcm.samples.size() / pcm.channels) / pcm.rate;
}

// RMS level in dB of windows of `window` seconds, one per `hop`, mixed down to mono.
std::vector<double> Envelope(const snd::Pcm16& pcm, double windowSeconds = 0.05,
                             double hopSeconds = 0.01) {
    const size_t frames = pcm.samples.size() / pcm.channels;
    const size_t window = static_cast<size_t>(pcm.rate * windowSeconds);
    const size_t hop = static_cast<size_t>(pcm.rate * hopSeconds);
    std::vector<double> env;
    for (size_t at = 0; at + window <= frames; at += hop) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) {
            double v = 0;
            for (int c = 0; c < pcm.channels; ++c)
                v += pcm.samples[i * pcm.channels + c] / 32768.0 / pcm.channels;
            sum += v * v;
        }
        env.push_back(10 * std::log10(sum / window + 1e-12));
    }
    return env;
}

double EnvelopeAt(const std::vector<double>& env, double seconds) {
    size_t i = std::min(env.size() - 1, static_cast<size_t>(seconds * 100));
    return env[i];
}

TEST(SoundTiming, TheArrivingEngineFollowsTheAttackersDive) {
    // Played when an aircraft appears just above the view: an attacker bottoms out of
    // its dive about a second later, closest to the guns, and has climbed out of sight
    // by about 2.2 s; a friendly has crossed by about 2.5 s.
    snd::Pcm16 pcm = ReadPcm("plane4.wav");
    std::vector<double> env = Envelope(pcm);
    ASSERT_FALSE(env.empty());
    size_t loudest = std::max_element(env.begin(), env.end()) - env.begin();
    double peakAt = loudest / 100.0 + 0.025;
    EXPECT_GE(peakAt, 0.75);
    EXPECT_LE(peakAt, 1.3);
    EXPECT_LE(Seconds(pcm), 2.6);
    double top = env[loudest];
    EXPECT_GE(EnvelopeAt(env, 0.1), top - 15) << "heard from the moment it arrives";
    EXPECT_LE(EnvelopeAt(env, 2.2), top - 15) << "still loud once the attacker has gone";
}

TEST(SoundTiming, EveryEffectEndsWithinItsEvent) {
    struct Case {
        const char* file;
        double minSeconds, maxSeconds;
        const char* why;
    } cases[] = {
        // A wreck's 14 frames show 3 ticks each: 0.7 s.
        {"explos1.wav", 0.7, 2.0, "outlasts the burning wreck a little"},
        // At the lowest health a blast every 20 ticks on average: the six slots come
        // round every 2 s.
        {"explos3.wav", 1.0, 2.4, "has died away when its slot is used again"},
        // The switch is instant and may be made again at once.
        {"nachladen.wav", 0.2, 0.7, "is over soon after the new gun is ready"},
        // The klaxon repeats after 420 ticks at the shortest.
        {"dead2.wav", 0.5, 7.0, "ends before it repeats"},
        // The fly-over timer runs 10 to 19 s.
        {"Plane1.wav", 3.0, 10.0, "ends before the next fly-over"},
    };
    for (const Case& c : cases) {
        snd::Pcm16 pcm = ReadPcm(c.file);
        EXPECT_GE(Seconds(pcm), c.minSeconds) << c.file << " " << c.why;
        EXPECT_LE(Seconds(pcm), c.maxSeconds) << c.file << " " << c.why;
    }
    // The crash is the shorter of the two explosions.
    EXPECT_LT(Seconds(ReadPcm("explos1.wav")), Seconds(ReadPcm("explos3.wav")));
}

TEST(SoundTiming, GunLoopsHoldWholeShotsOfTheGame) {
    // A held button fires every 4 frames, 15 shots a second, with either gun: each loop
    // is a whole number of shots.
    const size_t shot = 22050 / 15;
    snd::Pcm16 mg = ReadPcm("mg1.wav"), flak = ReadPcm("Flak2_1.wav");
    EXPECT_EQ(mg.rate, 22050);
    EXPECT_EQ(flak.rate, 22050);
    EXPECT_EQ(mg.samples.size() % shot, 0u);
    EXPECT_EQ(flak.samples.size() % shot, 0u);
    // Every shot of the game is heard: each slot of the loop starts with its report,
    // as strong as the others.
    for (auto [pcm, slot] : {std::pair{&mg, shot}, std::pair{&flak, shot}}) {
        int loopPeak = 0;
        for (int16_t v : pcm->samples)
            loopPeak = std::max(loopPeak, std::abs(static_cast<int>(v)));
        for (size_t k = 0; k < pcm->samples.size() / slot; ++k) {
            int top = 0;
            size_t topAt = 0;
            for (size_t i = 0; i < slot; ++i) {
                int v = std::abs(static_cast<int>(pcm->samples[k * slot + i]));
                if (v > top) top = v, topAt = i;
            }
            EXPECT_LT(topAt, slot / 4) << "slot " << k;
            EXPECT_GE(top, loopPeak / 2) << "slot " << k;
        }
    }
}

}  // namespace
