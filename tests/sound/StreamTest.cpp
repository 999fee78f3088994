// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/Mixer.h"
#include "sound/SoundSystem.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"
#include "support/WavFixture.h"

namespace {

// Tests streamed playback, where PlayStream opens a file and fills a ring of 16 segments,
// UpdateStream refills the ring as playback moves on, and StopStream closes everything. Time moves
// by hand: Frame refills once and then mixes one retrace, while a bare audio.Run imitates a loop
// that fails to refill. Many files are ramps whose samples hold their own frame number, so a gap,
// a repeat or a skipped segment shows up as a wrong value at a known place. That needs exact
// output, hence limiting is switched off in SetUp. `sound` is declared last so that it is
// destroyed first.
class StreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sound.InitSound(nullptr), 1);
        TakeErrors();
        // The streams are ramps counting frames up to full scale, heard exactly.
        plat::ActiveMixer()->SetLimiting(false);
    }
    void TearDown() override { sound.ReleaseSound(); }

    // The ring's bytes as they stand.
    std::vector<uint8_t> Ring() {
        void* p = nullptr;
        uint32_t n = 0;
        // Locking from offset 0 over the full size gives one unbroken piece, so the second pointer
        // and length can be null.
        EXPECT_EQ(sound.streamBuffer->Lock(0, sound.streamBufferSize, &p, &n, nullptr, nullptr, 0),
                  plat::DS_OK);
        // The bytes are copied before Unlock, because the locked pointer must not be used
        // afterwards.
        std::vector<uint8_t> bytes(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
        sound.streamBuffer->Unlock(p, n, nullptr, 0);
        return bytes;
    }

    bool Playing() {
        uint32_t status = 0;
        sound.streamBuffer->GetStatus(&status);
        return status & plat::DSBSTATUS_PLAYING;
    }

    // One frame of a screen loop: refill, then flip.
    void Frame() {
        sound.UpdateStream();
        audio.Run(1);
    }

    TempFolder folder;
    HeadlessAudio audio;
    SoundSystem sound;
};

TEST_F(StreamTest, SegmentsAreThreeSixteenthsOfASecondInWholeFrames) {
    struct Case {
        uint16_t channels, bits;
        uint32_t rate, segment;
    };
    // For the first row, 44100 * 4 bytes * 3 / 16 is 33075, which is cut to 33072, a multiple of
    // the 4-byte frame.
    const Case cases[] = {
        {2, 16, 44100, 33072}, {1, 8, 22050, 4134},
        {1, 16, 11025, 4134},  {2, 16, 22050, 16536},  // 16537 cut to whole 4-byte frames
        {2, 8, 8000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        WavSpec w;
        w.channels = c.channels;
        w.bits = c.bits;
        w.rate = c.rate;
        w.data = std::string(4000, '\x10');
        folder.Write("sfx/m.wav", WavBytes(w));
        // Each round starts a stream over the one still open, which PlayStream has to replace with
        // the new sizes.
        ASSERT_EQ(sound.PlayStream("sfx\\m.wav", 0, 1), 1);
        EXPECT_EQ(sound.segmentSize, c.segment);
        EXPECT_EQ(sound.streamBufferSize, 16 * c.segment);
        // A notification sits on the last byte of each segment; entry 16, after the 16 segments,
        // reports the stop.
        EXPECT_EQ(sound.notifyPositions[0].dwOffset, c.segment - 1);
        EXPECT_EQ(sound.notifyPositions[15].dwOffset, 16 * c.segment - 1);
        EXPECT_EQ(sound.notifyPositions[16].dwOffset, plat::DSBPN_OFFSETSTOP);
    }
}

TEST_F(StreamTest, OneTimeStreamPadsWithSilenceAndStopsByTheRiffSize) {
    WavSpec w;
    w.channels = 2;
    w.data = std::string(352800, '\x11');  // 2 s of 16-bit stereo
    folder.Write("sfx/jingle.wav", WavBytes(w));
    ASSERT_EQ(sound.PlayStream("sfx\\jingle.wav", 0, 0), 1);
    std::vector<uint8_t> ring = Ring();
    ASSERT_EQ(ring.size(), 529152u);
    EXPECT_EQ(std::count(ring.begin(), ring.begin() + 352800, 0x11), 352800);
    // The ring holds 16 * 33072 = 529152 bytes and the file 352800, which leaves 176352 bytes of
    // silence.
    EXPECT_EQ(std::count(ring.begin() + 352800, ring.end(), 0x00), 176352);
    // The whole file fits into the first filling, so its end is reached before any refill.
    EXPECT_EQ(sound.dataEnded, 1);

    const uint32_t total = sound.streamReader->riffChunk.cksize;
    // The stream stops once it is within one segment of the size in the RIFF header, which counts
    // the chunk headers as well as the samples.
    const uint32_t stopAt = total - 33072;
    uint32_t before = 0;
    int frames = 0;
    // The limit of 600 frames, 10 seconds for a 2-second file, keeps a stream that does not stop
    // from hanging the test.
    while (Playing() && frames < 600) {
        // Kept from before the refill, so that after the loop it holds the count at which the
        // stream was still playing.
        before = sound.playedBytes;
        Frame();
        ++frames;
    }
    ASSERT_FALSE(Playing());
    EXPECT_GE(sound.playedBytes, stopAt);
    EXPECT_LT(before, stopAt);  // stopped at the first refill that got there
    // The buffer and file stay open until StopStream.
    EXPECT_NE(sound.streamReader, nullptr);
    sound.StopStream();
    EXPECT_EQ(sound.streamBuffer, nullptr);
    EXPECT_EQ(sound.streamNotify, nullptr);
    EXPECT_EQ(sound.streamReader, nullptr);
}

TEST_F(StreamTest, EightBitFilesPadWith0x80) {
    WavSpec w;
    w.bits = 8;
    w.rate = 8000;
    w.data = std::string(1000, '\x90');
    folder.Write("sfx/8.wav", WavBytes(w));
    ASSERT_EQ(sound.PlayStream("sfx\\8.wav", 0, 0), 1);
    std::vector<uint8_t> ring = Ring();
    EXPECT_EQ(std::count(ring.begin(), ring.begin() + 1000, 0x90), 1000);
    // Silence in unsigned 8-bit sound is the middle value 0x80; zero bytes would be the lowest
    // level. The ring is 16 * 1500 = 24000 bytes, so 23000 are padding.
    EXPECT_EQ(std::count(ring.begin() + 1000, ring.end(), 0x80),
              static_cast<long>(ring.size() - 1000));
}

TEST_F(StreamTest, LoopingStreamsPlayWithoutAGap) {
    // Shorter than a segment, and longer than the whole ring.
    for (size_t length : {1000u, 154350u}) {
        SCOPED_TRACE(length);
        WavSpec w;
        w.data = Ramp16(length);
        folder.Write("sfx/loop.wav", WavBytes(w));
        plat::Mixer* mixer = plat::ActiveMixer();
        mixer->SetCapture(true);
        // The capture is interleaved stereo, so half its size is the number of output frames. The
        // second round uses the same mixer and must skip what the first one left.
        size_t start = mixer->Captured().size() / 2;
        ASSERT_EQ(sound.PlayStream("sfx\\loop.wav", 0, 1), 1);
        // Half the segment size is its length in frames, as the file is 16-bit mono: 16536 bytes
        // are 8268 frames.
        if (length < sound.segmentSize / 2) {
            std::vector<uint8_t> ring = Ring();
            // Steps of 997 share no factor with the length of 1000, so the checks fall on ever
            // different places in the loop.
            for (size_t i = 0; i < ring.size() / 2; i += 997)
                ASSERT_EQ(ring[2 * i] | (ring[2 * i + 1] << 8), static_cast<int>(i % length));
        }
        for (int f = 0; f < 480; ++f)
            Frame();  // 8 s: the ring is refilled over and over
        std::vector<int16_t> heard = mixer->Captured();
        size_t frames = heard.size() / 2 - start;
        ASSERT_GE(frames, 480u * 735);
        for (size_t k = 0; k < frames; ++k) {
            // Ramp values above 32767 wrap in the cast just as they do in the 16-bit file.
            int16_t want = static_cast<int16_t>(k % length);
            if (heard[2 * (start + k)] != want) {
                ADD_FAILURE() << "output frame " << k << " is " << heard[2 * (start + k)]
                              << ", not " << want;
                // One slip shifts everything after it, so the first wrong frame is reported and
                // the rest are left.
                break;
            }
        }
        sound.StopStream();
    }
}

TEST_F(StreamTest, StallsLongerThanASegmentDoNotReplayOldSegments) {
    // A frame loop that stops for 400 ms now and then passes two segment boundaries
    // in one frame; every output frame must still follow the file in order.
    for (int loop : {1, 0}) {
        SCOPED_TRACE(loop);
        // Played once, the file lasts 10 seconds, while the 20 rounds of 31 retraces take about
        // 10.3, so its end falls inside the test.
        const size_t length = loop ? 154350 : 441000;  // longer than the ring
        WavSpec w;
        w.data = Ramp16(length);
        folder.Write("sfx/ramp.wav", WavBytes(w));
        plat::Mixer* mixer = plat::ActiveMixer();
        mixer->SetCapture(true);
        const size_t start = mixer->Captured().size() / 2;
        ASSERT_EQ(sound.PlayStream("sfx\\ramp.wav", 0, loop), 1);
        int frames = 0;
        for (int stall = 0; stall < 20; ++stall) {
            for (int f = 0; f < 7; ++f, ++frames)
                Frame();
            // 24 retraces are 17640 output frames, more than two segments of 8268, so the next
            // refill has at least two segments to catch up on.
            audio.Run(24);  // the loop does not get round to UpdateStream
            frames += 24;
        }
        std::vector<int16_t> heard = mixer->Captured();
        const size_t n = heard.size() / 2 - start;
        ASSERT_GE(n, static_cast<size_t>(frames) * 735);
        // Played once, the stream stops itself within its last two segments.
        const size_t segmentFrames = sound.segmentSize / 2;
        size_t k = 0;
        for (; k < n; ++k) {
            const int16_t want = static_cast<int16_t>(k % length);
            if (heard[2 * (start + k)] != want) break;
        }
        // A difference is accepted only for a stream played once, from frame 441000 - 16536 =
        // 424464 on. In the other cases the ramp must match to the end of the capture.
        if (loop || k < length - 2 * segmentFrames) {
            ASSERT_EQ(k, n) << "output frame " << k << " is " << heard[2 * (start + k)];
        } else {
            // The early end must be a real stop followed by silence, not wrong samples.
            EXPECT_FALSE(Playing());
            for (; k < n; ++k)
                ASSERT_EQ(heard[2 * (start + k)], 0) << "output frame " << k;
        }
        sound.StopStream();
    }
}

TEST_F(StreamTest, UnplayableFilesAreRefused) {
    WavSpec noAlign;
    noAlign.blockAlign = 0;
    noAlign.data = Pcm16(100, 1);
    folder.Write("sfx/align0.wav", WavBytes(noAlign));
    WavSpec empty;
    folder.Write("sfx/empty.wav", WavBytes(empty));
    WavSpec adpcm;
    adpcm.tag = 2;
    adpcm.bits = 4;
    adpcm.blockAlign = 256;
    adpcm.fmtExtra = std::string("\x02\x00\xF4\x07", 4);
    adpcm.data = std::string(512, 'x');
    folder.Write("sfx/adpcm.wav", WavBytes(adpcm));
    struct Case {
        const char* file;
        int loop;
        std::string message;
    };
    // The empty file is refused here because it is asked to loop; the same file played once is
    // accepted below.
    const Case cases[] = {
        {"sfx\\gone.wav", 1, "Can't open streaming wav file sfx\\gone.wav"},
        {"sfx\\align0.wav", 0, "Couldn't create streaming sound buffer (sfx\\align0.wav)"},
        {"sfx\\empty.wav", 1, "Couldn't create streaming sound buffer (sfx\\empty.wav)"},
        {"sfx\\adpcm.wav", 1, "Couldn't create streaming sound buffer (sfx\\adpcm.wav)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(sound.PlayStream(c.file, 0, c.loop), 0);
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{c.message});
        // A refusal must leave nothing half open, or the UpdateStream below would work on it.
        EXPECT_EQ(sound.streamBuffer, nullptr);
        EXPECT_EQ(sound.streamNotify, nullptr);
        EXPECT_EQ(sound.streamReader, nullptr);
        sound.UpdateStream();  // nothing open: nothing happens
    }
    // Played once, an empty file is silence that stops itself.
    ASSERT_EQ(sound.PlayStream("sfx\\empty.wav", 0, 0), 1);
    for (int f = 0; f < 40 && Playing(); ++f)
        Frame();
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(StreamTest, ANewStreamReplacesTheOldOneFromItsStart) {
    WavSpec a;
    a.data = Pcm16(44100, 1000);
    folder.Write("sfx/a.wav", WavBytes(a));
    WavSpec b;
    b.data = Ramp16(44100);
    folder.Write("sfx/b.wav", WavBytes(b));
    ASSERT_EQ(sound.PlayStream("sfx\\a.wav", -300, 1), 1);
    for (int f = 0; f < 30; ++f)
        Frame();
    // There is no StopStream in between: PlayStream itself has to end the old stream and reset the
    // count of played bytes.
    ASSERT_EQ(sound.PlayStream("sfx\\b.wav", 0, 1), 1);
    EXPECT_EQ(sound.playedBytes, 0u);
    audio.Run(1);
    std::vector<int16_t> heard = Heard();
    size_t at = 30 * 735;
    // The factor is 10^(-300/2000), about 0.708, applied to the tone of 1000.
    EXPECT_NEAR(heard[2 * (at - 1)], 708, 1);  // -3 dB
    // The new ramp starts in the very next output frame, at full volume: neither the old sound nor
    // its -300 carries over.
    EXPECT_EQ(heard[2 * at], 0);
    EXPECT_EQ(heard[2 * (at + 5)], 5);
    std::vector<plat::SoundStart> starts = plat::ActiveMixer()->Starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].label, "sfx\\b.wav");
    EXPECT_EQ(starts[1].frame, at);
}

}  // namespace
