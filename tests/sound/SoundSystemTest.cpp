// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Mixer.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"
#include "support/WavFixture.h"

namespace {

// Checks the numbered wave slots of SoundSystem against a headless mixer: loading, playing,
// volume, looping, format conversion and the logged messages. A test writes small wave files into
// a temporary folder, loads them, starts them and moves time on with audio.Run, which mixes 735
// output frames per step. It then looks at the captured output, whose samples are interleaved
// stereo, so output frame f is found at index 2 * f. Errors are compared through TakeErrors, which
// also empties the log for the next check.
constexpr size_t kRetrace = 735;  // output frames per presented frame

// Gives each test an initialised sound system on its own folder and headless audio. The order of
// the members matters: they are destroyed in reverse, so `sound` goes before the audio and the
// folder it works with.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sound.InitSound(nullptr), 1);
        // Drops whatever start-up logged, so that a test compares its own messages alone.
        TakeErrors();
    }
    void TearDown() override { sound.ReleaseSound(); }

    // A mono 16-bit file of `frames` samples of `value` at `rate`.
    void WriteTone(const std::string& name, size_t frames, int16_t value, uint32_t rate = 44100) {
        WavSpec w;
        w.rate = rate;
        w.data = Pcm16(frames, value);
        folder.Write(name, WavBytes(w));
    }

    TempFolder folder;
    HeadlessAudio audio;
    SoundSystem sound;
};

TEST_F(SoundTest, SlotRules) {
    WriteTone("sfx/a.wav", 100, 1000);
    EXPECT_EQ(sound.qx_LoadWav("sfx\\a.wav", 100), -1);
    EXPECT_EQ(TakeErrors(),
              std::vector<std::string>{"qx_LoadWav : nr out of range (sfx\\a.wav/100)"});

    EXPECT_EQ(sound.qx_LoadWav("sfx\\a.wav", 5), 5);
    EXPECT_EQ(sound.qx_LoadWav("sfx\\a.wav", -1), 0);  // lowest free
    EXPECT_EQ(sound.qx_LoadWav("sfx\\a.wav", -1), 1);
    plat::IDirectSoundBuffer* kept = sound.waveSlots[5].buffer;
    // An occupied slot answers 0, not the -1 of a failed load, and logs nothing.
    EXPECT_EQ(sound.qx_LoadWav("sfx\\a.wav", 5), 0);  // in use: the old sound stays
    EXPECT_EQ(sound.waveSlots[5].buffer, kept);

    // Fills the slots still free, leaving out 5, which is already taken, so that the next request
    // for any free slot finds none.
    for (int i = 2; i < kWaveSlots; ++i)
        if (i != 5) {
            ASSERT_EQ(sound.qx_LoadWav("sfx\\a.wav", i), i);
        }
    // A full table also answers 0 without a message, the same value as a sound placed in slot 0.
    EXPECT_EQ(sound.qx_LoadWav("sfx\\a.wav", -1), 0);
    EXPECT_TRUE(TakeErrors().empty());

    sound.qx_FreeWav(7);
    sound.qx_FreeWav(7);  // freeing a free slot does nothing
    EXPECT_EQ(sound.waveSlots[7].reader, nullptr);
    // Slot 7 is the one free slot in an otherwise full table, so the search has to find it.
    EXPECT_EQ(sound.qx_LoadWav("sfx\\a.wav", -1), 7);
    sound.FreeAllWaves();
    for (const WaveSlot& s : sound.waveSlots) {
        EXPECT_EQ(s.reader, nullptr);
        EXPECT_EQ(s.buffer, nullptr);
    }
}

TEST_F(SoundTest, LoadFailuresLogAndLeaveTheSlotFree) {
    // The header of this file is readable, but its format is refused later, when the sound buffer
    // is created. It therefore gives a different message from junk.wav, which fails while being
    // opened.
    WavSpec adpcm;
    adpcm.tag = 0x11;
    adpcm.bits = 4;
    adpcm.blockAlign = 256;
    adpcm.fmtExtra = std::string("\x02\x00\xF9\x01", 4);
    adpcm.data = std::string(512, 'x');
    folder.Write("sfx/adpcm.wav", WavBytes(adpcm));
    WavSpec empty;
    folder.Write("sfx/empty.wav", WavBytes(empty));
    WavSpec cut;
    cut.data = Pcm16(10, 5);
    // The header claims 400 bytes while 20 are present, so the load gets as far as reading the
    // samples and fails there.
    cut.dataSizeField = 400;
    folder.Write("sfx/cut.wav", WavBytes(cut));
    cut.dataSizeField = 0x0FFFFFF0;  // a buffer of 256 MB for 20 bytes
    folder.Write("sfx/claims.wav", WavBytes(cut));
    folder.Write("sfx/junk.wav", "not a wave file at all");

    struct Case {
        const char* file;
        int nr;
        std::string message;
    };
    const Case cases[] = {
        {"sfx\\missing.wav", 3, "qx_LoadWav : Bad Wave File (sfx\\missing.wav/3)"},
        {"sfx\\junk.wav", -1, "qx_LoadWav : Bad Wave File (sfx\\junk.wav/-1)"},
        {"sfx\\adpcm.wav", 4,
         "qx_LoadWav : DSERR_BADFORMAT The specified wave format is not supported.  "
         "(sfx\\adpcm.wav/4)"},
        {"sfx\\empty.wav", 4,
         "qx_LoadWav : DSERR_INVALIDPARAM An invalid parameter was passed to the returning "
         "function.  (sfx\\empty.wav/4)"},
        {"sfx\\cut.wav", 6, "qx_LoadWav : Read Error (6)"},
        {"sfx\\claims.wav", 7, "qx_LoadWav : Read Error (7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(sound.qx_LoadWav(c.file, c.nr), -1);
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{c.message});
        // Looks at the whole table, not just the requested slot, because a request with -1 could
        // leave a half-loaded sound in any of them.
        for (const WaveSlot& s : sound.waveSlots) {
            EXPECT_EQ(s.reader, nullptr);
            EXPECT_EQ(s.buffer, nullptr);
        }
    }
}

TEST_F(SoundTest, OutOfRangeSlotsAreLoggedAndPlayNothing) {
    sound.qx_PlayWav(-1, 0, 0);
    sound.qx_PlayWav(100, 1);
    sound.qx_SetVolume(100, -500);
    sound.qx_StopWav(-3);
    sound.qx_FreeWav(100);
    EXPECT_EQ(sound.qx_FillBuffer(-1), 0);
    // Playing a free slot is silent, while filling one is logged, which is why slot 50 appears
    // once in the expected messages.
    sound.qx_PlayWav(50, 1);  // valid but free: nothing, no message
    EXPECT_EQ(sound.qx_FillBuffer(50), 0);
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                                "qx_PlayWav : nr out of Range (-1)",
                                "qx_PlayWav : nr out of Range (100)",
                                "qx_SetVolume : nr out of Range (100)",
                                "qx_StopWav : nr out of Range (-3)",
                                "qx_FreeWav : nr out of Range (100)",
                                "qx_FillBuffer : nr out of Range (-1)",
                                "qx_FillBuffer : No DirectSoundBuffer Created (50)",
                            }));
    // Time has to pass before silence proves anything: a sound started by mistake would show up in
    // these two retraces.
    audio.Run(2);
    EXPECT_EQ(Peak(Heard(), 0, 2 * kRetrace), 0);
}

TEST_F(SoundTest, VolumeInHundredthsOfADecibel) {
    WriteTone("sfx/t.wav", 44100, 10000);
    ASSERT_EQ(sound.qx_LoadWav("sfx\\t.wav", 0), 0);
    sound.qx_PlayWav(0, 0, 0);
    audio.Run(2);
    // The factor is 10^(-600/2000), about 0.501, which turns the tone of 10000 into 5012.
    sound.qx_SetVolume(0, -600);  // -6 dB: about half
    audio.Run(2);
    sound.qx_SetVolume(0, -10000);
    audio.Run(2);
    std::vector<int16_t> heard = Heard();
    EXPECT_EQ(Peak(heard, 0, 2 * kRetrace), 10000);
    // The first retrace after the change is left out, because the volume is still gliding there.
    EXPECT_NEAR(Peak(heard, 3 * kRetrace, 4 * kRetrace), 5012, 2);
    EXPECT_EQ(Peak(heard, 5 * kRetrace, 6 * kRetrace), 0);
    // A change of volume glides over one mix chunk instead of jumping.
    int16_t mid = heard[2 * (2 * kRetrace + kRetrace / 2)];
    // The sample is taken at output frame 2 * 735 + 367 = 1837, index 3674. A value between 5012
    // and 10000 shows that the glide is under way.
    EXPECT_GT(mid, 5100);
    EXPECT_LT(mid, 9900);
}

TEST_F(SoundTest, LoopOnceRestartAndResume) {
    WriteTone("sfx/short.wav", 500, 8000);
    WavSpec ramp;
    ramp.data = Ramp16(44100);
    folder.Write("sfx/ramp.wav", WavBytes(ramp));
    ASSERT_EQ(sound.qx_LoadWav("sfx\\short.wav", 1), 1);
    ASSERT_EQ(sound.qx_LoadWav("sfx\\short.wav", 2), 2);
    ASSERT_EQ(sound.qx_LoadWav("sfx\\ramp.wav", 3), 3);
    plat::IDirectSoundBuffer* once = sound.waveSlots[2].buffer;
    plat::IDirectSoundBuffer* rampBuffer = sound.waveSlots[3].buffer;

    sound.qx_PlayWav(1, 1);     // loops
    sound.qx_PlayWav(2, 2, 0);  // bit 1 ignored: once
    audio.Run(1);
    uint32_t status = 0;
    once->GetStatus(&status);
    EXPECT_EQ(status, 0u);  // 500 frames are over within one retrace
    uint32_t position = 1;
    once->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 0u);  // a finished sound stands at its start again
    sound.waveSlots[1].buffer->GetStatus(&status);
    EXPECT_EQ(status, plat::DSBSTATUS_PLAYING | plat::DSBSTATUS_LOOPING);
    // Silences the loop, so that from here on the ramp is the one sound in the output.
    sound.qx_StopWav(1);

    sound.qx_PlayWav(3, 0, 0);
    audio.Run(2);
    rampBuffer->GetCurrentPosition(&position, nullptr);
    // The position is in bytes: 1470 frames of mono 16-bit sound are 2940 bytes.
    EXPECT_EQ(position, 2 * kRetrace * 2);
    sound.qx_StopWav(3);
    audio.Run(1);
    rampBuffer->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 2 * kRetrace * 2);  // Stop keeps the position
    sound.qx_PlayWav(3, 1);                 // resumes there, looping
    audio.Run(1);
    std::vector<int16_t> heard = Heard();
    // One retrace of the short sounds, two of the ramp and one of silence came before, so the
    // resumed ramp starts in the fifth.
    size_t resumedAt = 4 * kRetrace;
    // A ramp sample holds its own frame number, so 1470 here means that playback went on exactly
    // where it was stopped.
    EXPECT_EQ(heard[2 * resumedAt], static_cast<int16_t>(2 * kRetrace));
    EXPECT_EQ(heard[2 * resumedAt + 2], static_cast<int16_t>(2 * kRetrace + 1));
    // The third argument 0 sends the sound back to its start; the resuming call above leaves it
    // out and keeps the position.
    sound.qx_PlayWav(3, 0, 0);  // restarts from the beginning while playing
    audio.Run(1);
    heard = Heard();
    EXPECT_EQ(heard[2 * 5 * kRetrace], 0);
    EXPECT_EQ(heard[2 * (5 * kRetrace + 10)], 10);
}

TEST_F(SoundTest, OtherFormatsAreConvertedAndResampled) {
    WavSpec eight;
    eight.bits = 8;
    // 8-bit samples are unsigned around 128: 0xC0 is 192, so 64 above the middle, and 64 * 256
    // gives the 16384 expected below.
    eight.data = std::string(2205, '\xC0');  // +64 of 128
    folder.Write("sfx/8.wav", WavBytes(eight));
    WavSpec slow;
    slow.rate = 22050;
    slow.channels = 2;
    slow.data = Pcm16(2205, 3000, 2);  // 0.1 s: 4410 output frames
    folder.Write("sfx/22k.wav", WavBytes(slow));
    ASSERT_EQ(sound.qx_LoadWav("sfx\\8.wav", 0), 0);
    ASSERT_EQ(sound.qx_LoadWav("sfx\\22k.wav", 1), 1);
    sound.qx_PlayWav(0, 0, 0);
    audio.Run(1);
    EXPECT_EQ(Peak(Heard(), 0, 700), 16384);
    // Four retraces have now passed, and the first sound lasted three (2205 frames at 44100), so
    // it cannot mix into the second.
    audio.Run(3);
    sound.qx_PlayWav(1, 0, 0);
    audio.Run(8);
    std::vector<int16_t> heard = Heard();
    size_t start = 4 * kRetrace;
    // The resampler's filter reaches about 80 output frames either side of a step.
    EXPECT_NEAR(heard[2 * (start + 100)], 3000, 2);
    EXPECT_NEAR(heard[2 * (start + 100) + 1], 3000, 2);
    EXPECT_NEAR(heard[2 * (start + 4300)], 3000, 2);
    // The last output frame is still well above zero and the next is exactly zero: the filter's
    // tail is cut at the converted length of 4410 frames.
    EXPECT_GT(heard[2 * (start + 4409)], 1000);
    EXPECT_EQ(heard[2 * (start + 4410)], 0);
}

TEST_F(SoundTest, HeadlessRunLogsEverySoundStarted) {
    WriteTone("sfx/shot1.wav", 500, 100);
    ASSERT_EQ(sound.qx_LoadWav("sfx\\shot1.wav", 14), 14);
    audio.Run(3);
    sound.qx_SetVolume(14, -500);
    sound.qx_PlayWav(14, 0, 0);
    audio.Run(1);
    sound.qx_PlayWav(14, 1, 0);
    audio.Run(1);
    std::vector<plat::SoundStart> starts = plat::ActiveMixer()->Starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].label, "sfx\\shot1.wav");
    EXPECT_EQ(starts[0].frame, 3 * kRetrace);
    // The volume set before the start is what gets recorded; the 0 passed to qx_PlayWav is not a
    // volume.
    EXPECT_EQ(starts[0].volume, -500);
    EXPECT_FALSE(starts[0].loop);
    EXPECT_EQ(starts[1].frame, 4 * kRetrace);
    EXPECT_TRUE(starts[1].loop);
}

TEST(SoundErrorText, RowsAndFallBack) {
    struct Case {
        uint32_t code;
        const char* text;
    };
    // Most texts end in a space, and the comparison is exact. That space is also why the load
    // messages above have two spaces before the bracket.
    const Case cases[] = {
        {0, "DS_OK The request completed successfully. "},
        {0x88780096, "DSERR_BUFFERLOST The buffer memory has been lost and must be restored. "},
        {0x88780064, "DSERR_BADFORMAT The specified wave format is not supported. "},
        {0x887800A0,
         "DSERR_OTHERAPPHASPRIO Another application has a higher priority level, preventing "
         "this call from succeeding"},
        {0x88780001, "Unknown Direct Input Error"},
        {0x8007001E, "Unknown Direct Input Error"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(SoundErrorText(static_cast<plat::HRESULT>(c.code)), c.text);
}

TEST(SoundWithoutDevice, EveryCallReturnsAtOnce) {
    TempFolder folder;
    SoundSystem sound;  // no platform started: no sound device
    EXPECT_EQ(sound.InitSound(nullptr), 0);
    WriteErrorFile();
    // With no device the slot number is not even checked: 200 gives 0 and no message, where a
    // working system would log it and return -1.
    EXPECT_EQ(sound.qx_LoadWav("sfx\\a.wav", 200), 0);
    EXPECT_EQ(sound.qx_FillBuffer(-4), 1);
    sound.qx_PlayWav(-1, 0, 0);
    sound.qx_SetVolume(500, 0);
    sound.qx_StopWav(500);
    sound.qx_FreeWav(500);
    sound.FreeAllWaves();
    // Reports success although the file does not exist, so a caller without sound carries on as
    // usual.
    EXPECT_EQ(sound.PlayStream("sfx\\none.wav", 0, 1), 1);
    sound.UpdateStream();
    sound.StopStream();
    sound.ReleaseSound();
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
