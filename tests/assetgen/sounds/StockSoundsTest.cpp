// SPDX-License-Identifier: GPL-3.0-or-later
// Every generated sound, read by the game's own WAV reader and played as the game
// plays it: loaded into a slot or streamed, through the headless mixer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Files.h"
#include "sound/SoundSystem.h"
#include "sound/WaveSoundRead.h"
#include "support/ErrorLog.h"
#include "support/StockData.h"
#include "support/TempFolder.h"
#include "support/WavFixture.h"

namespace {

struct Use {
    const char* name;  // as the game spells it
    bool streamed;
    int loop;
};

const Use kUses[] = {
    {"sfx\\mg1.wav", false, 1},       {"sfx\\Flak2_1.wav", false, 1},
    {"sfx\\nachladen.wav", false, 0}, {"sfx\\plane4.wav", false, 0},
    {"sfx\\Plane1.wav", false, 0},    {"sfx\\explos1.wav", false, 0},
    {"sfx\\explos3.wav", false, 0},   {"sfx\\alarm2.wav", false, 1},
    {"sfx\\dead2.wav", false, 0},     {"sfx\\shot1.wav", false, 0},
    {"sfx\\paper.wav", false, 0},     {"sfx\\Beach1.wav", true, 1},
    {"sfx\\Beach2.wav", true, 1},     {"sfx\\Startscreen.wav", true, 1},
    {"sfx\\about.wav", true, 1},      {"sfx\\gewonnen.wav", true, 1},
    {"sfx\\Gewonnen.wav", true, 1},   {"sfx\\verloren.wav", true, 1},
    {"sfx\\cbs.wav", true, 0},        {"sfx\\nbc.wav", true, 0},
    {"sfx\\bbc.wav", true, 0},        {"sfx\\orlavent.wav", true, 0},
};

class StockSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetFolders(StockDataFolder(), user.path());
        ASSERT_EQ(sound.InitSound(nullptr), 1);
        TakeErrors();
    }
    void TearDown() override { sound.ReleaseSound(); }

    // The loudest left sample heard over the next `frames` presented frames.
    int Listen(int frames) {
        size_t from = Heard().size() / 2;
        for (int i = 0; i < frames; ++i) {
            sound.UpdateStream();
            audio.Run(1);
        }
        return Peak(Heard(), from, Heard().size() / 2);
    }

    TempFolder user;
    HeadlessAudio audio;
    SoundSystem sound;
};

TEST_F(StockSounds, EveryFileReadsLoadsAndPlays) {
    for (const Use& u : kUses) {
        SCOPED_TRACE(u.name);
        WaveSoundRead reader;
        ASSERT_EQ(reader.Open(u.name), 0);
        EXPECT_EQ(reader.format()->wFormatTag, 1);
        EXPECT_EQ(reader.format()->wBitsPerSample, 16);
        EXPECT_GT(reader.dataChunk.cksize, 0u);
        reader.Close();

        if (u.streamed) {
            ASSERT_EQ(sound.PlayStream(u.name, 0, u.loop), 1);
            EXPECT_GT(Listen(150), 300);  // the broadcasts open with static, then the ident
            sound.StopStream();
        } else {
            ASSERT_EQ(sound.qx_LoadWav(u.name, 20), 20);
            sound.qx_PlayWav(20, u.loop, 0);
            EXPECT_GT(Listen(20), 3000);
            sound.FreeAllWaves();
        }
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
    }
}

}  // namespace
