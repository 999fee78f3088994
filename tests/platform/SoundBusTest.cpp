// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Mixer.h"
#include "platform/SoundBus.h"

namespace {

using namespace plat;

// Bus gains and the mute flag are checked here by what they do to rendered samples. They are set
// through free functions rather than on a Mixer, so they are shared by the whole process, and
// TearDown puts them back to full and unmuted. A test makes its own Mixer, adds voices, usually
// through Level, and pulls output through Render. Since Level's voice holds one constant value, a
// change in the output comes from the gains and not from the sound.
class SoundBusTest : public ::testing::Test {
  protected:
    void TearDown() override { Reset(); }
    // Also called at the start of each case in EachBusScalesItsOwnVoices, so that no gain or mute
    // carries over from the case before.
    static void Reset() {
        SetBusGain(SoundBus::Master, 1);
        SetBusGain(SoundBus::Music, 1);
        SetBusGain(SoundBus::Effects, 1);
        SetMuted(false);
    }

    // A looping 16-bit stereo voice holding one level.
    static Voice* Level(Mixer& m, int16_t level, SoundBus bus, uint32_t frames = 4410) {
        // A frame is two 16-bit samples, so it takes four bytes here and two array elements in the
        // loop below.
        Voice* v = m.AddVoice(VoiceFormat{Mixer::kRate, 2, 16}, frames * 4);
        auto* d = reinterpret_cast<int16_t*>(m.Data(v));
        for (uint32_t i = 0; i < frames * 2; ++i)
            d[i] = level;
        m.SetBus(v, bus);
        m.Play(v, true);
        return v;
    }

    // Output comes in pieces as a device would ask for it, the last one shorter if need be: 6000
    // frames by 441 are 13 whole pieces and one of 267.
    static std::vector<int16_t> Render(Mixer& m, uint32_t frames, uint32_t piece = 512) {
        std::vector<int16_t> out(frames * 2);
        for (uint32_t at = 0; at < frames; at += piece)
            m.Render(out.data() + at * 2, std::min(piece, frames - at));
        return out;
    }
};

TEST_F(SoundBusTest, GainsAreClamped) {
    const struct {
        float set, read;
    } cases[] = {{0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
    for (SoundBus bus : {SoundBus::Master, SoundBus::Music, SoundBus::Effects})
        for (const auto& c : cases) {
            SetBusGain(bus, c.set);
            // NAN has to read back as 0, since a stored NAN would compare unequal to everything,
            // itself included.
            EXPECT_EQ(BusGain(bus), c.read) << c.set;
        }
    SetMuted(true);
    EXPECT_TRUE(Muted());
    EXPECT_EQ(BusGain(SoundBus::Master), 1.0f);  // muting leaves the setting alone
}

// Each voice is heard with its own bus's gain times the master's.
TEST_F(SoundBusTest, EachBusScalesItsOwnVoices) {
    const struct {
        float master, music, effects;
        bool muted;
        int musicOut, effectsOut;
    } cases[] = {
        {1, 1, 1, false, 8000, 4000},
        {1, 0.5f, 1, false, 4000, 4000},
        {1, 1, 0.25f, false, 8000, 1000},
        {0.5f, 0.5f, 1, false, 2000, 2000},
        {1, 1, 1, true, 0, 0},
        {0, 1, 1, false, 0, 0},
    };
    // The expected levels are products: with master 0.5 and music 0.5 the music voice gives 8000 *
    // 0.5 * 0.5 = 2000, while effects at 1 give 4000 * 0.5 = 2000.
    for (const auto& c : cases) {
        Reset();
        SetBusGain(SoundBus::Master, c.master);
        SetBusGain(SoundBus::Music, c.music);
        SetBusGain(SoundBus::Effects, c.effects);
        SetMuted(c.muted);
        for (bool musicOnly : {true, false}) {
            Mixer m;
            Level(m, musicOnly ? 8000 : 4000, musicOnly ? SoundBus::Music : SoundBus::Effects);
            std::vector<int16_t> out = Render(m, 2048);
            EXPECT_NEAR(out.back(), musicOnly ? c.musicOut : c.effectsOut, 1)
                << c.master << " " << c.music << " " << c.effects << " " << c.muted;
        }
    }
}

// From full to silent and back: no step larger than the glide allows, and the glide
// takes a few milliseconds, not one sample.
TEST_F(SoundBusTest, GainChangesGlide) {
    Mixer m;
    Level(m, 20000, SoundBus::Effects);
    // Lets the voice play at full gain first, so the first change starts from 20000.
    Render(m, 1024);
    for (SoundBus bus : {SoundBus::Effects, SoundBus::Master}) {
        for (float gain : {0.0f, 1.0f, 0.3f}) {
            SetBusGain(bus, gain);
            std::vector<int16_t> out = Render(m, 4096, 1024);
            int steepest = 0, first = out[0];
            uint32_t settled = 0;
            for (uint32_t i = 1; i < 4096; ++i) {
                steepest = std::max(steepest, std::abs(out[i * 2] - out[(i - 1) * 2]));
                // Ends as the last frame still more than 1 away from the final level, which is the
                // length of the glide.
                if (std::abs(out[i * 2] - out[8190]) > 1) settled = i;
            }
            EXPECT_NEAR(out[8190], 20000 * gain, 1);
            // A swing of 20000 in steps of at most 200 needs at least 100 frames.
            EXPECT_LE(steepest, 200) << "a click at gain " << gain;
            if (std::abs(first - out[8190]) > 10000) {
                // At 44100 Hz the bounds are 132 and 882 frames.
                EXPECT_GE(settled, Mixer::kRate * 3 / 1000);
                EXPECT_LE(settled, Mixer::kRate * 20 / 1000);
            }
        }
        // The next bus is measured against a full level again, so this one is raised and given
        // time to settle.
        SetBusGain(bus, 1);
        Render(m, 1024);
    }
}

// Silenced voices cost no mixing, yet move on: positions, loops, ends and their events
// come as if they were heard.
TEST_F(SoundBusTest, MutedVoicesMoveOnUnmixed) {
    for (bool mute : {false, true}) {
        SetMuted(mute);
        Mixer m;
        Voice* loop = Level(m, 1000, SoundBus::Music, 2500);
        // 5000 frames at 22050 Hz last 10000 output frames: the first Render stops at source frame
        // 3000, the second passes the end.
        Voice* once = m.AddVoice(VoiceFormat{22050, 1, 8}, 5000);
        HANDLE ended = CreateEventA(nullptr, false, false, nullptr);
        m.SetNotifications(once, {VoiceNotify{0xFFFFFFFF, ended}});
        m.Play(once, false);
        Render(m, 6000, 441);
        EXPECT_EQ(m.Position(loop), (6000 % 2500) * 4u) << mute;
        EXPECT_TRUE(m.Playing(once));
        EXPECT_EQ(m.Position(once), 3000u) << mute;
        EXPECT_NE(WaitForSingleObject(ended, 0), WAIT_OBJECT_0);
        Render(m, 6000, 441);
        EXPECT_FALSE(m.Playing(once)) << mute;
        EXPECT_EQ(WaitForSingleObject(ended, 0), WAIT_OBJECT_0) << mute;
        // The one-shot voice has ended, so only the loop is left. 44100 frames by 441 are 100
        // Render calls, each counting one mixed voice when heard and none when muted.
        uint64_t mixed = m.VoicesMixed();
        Render(m, 44100, 441);
        if (mute)
            EXPECT_EQ(m.VoicesMixed(), mixed);
        else
            EXPECT_EQ(m.VoicesMixed(), mixed + 100);
        CloseHandle(ended);
    }
}

}  // namespace
