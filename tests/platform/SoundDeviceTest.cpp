// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/DirectSound.h"
#include "platform/Mixer.h"
#include "support/WavFixture.h"

namespace {

using namespace plat;

// The DirectSound interface is driven here over a headless backend, and its result codes,
// positions, events and output samples are checked. Create makes a buffer and Fill writes its
// bytes; after Play, audio.Run moves time on by whole retraces of 735 output frames at 44100 Hz.
// Heard gives the interleaved stereo output gathered since the start of the test, so the sound of
// the i-th single-retrace run begins at frame i * 735.
class SoundDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    // This runs even when an ASSERT in SetUp failed, hence the null check. Buffers are released
    // before the device that made them.
    void TearDown() override {
        for (IDirectSoundBuffer* b : buffers)
            b->Release();
        if (device) device->Release();
    }

    // Block alignment and byte rate are derived so that a format is consistent unless a test
    // changes a field: 16-bit stereo gives 4 bytes a frame and 176400 bytes a second at 44100 Hz.
    static WAVEFORMATEX Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
        WAVEFORMATEX f{};
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = channels;
        f.nSamplesPerSec = rate;
        f.wBitsPerSample = bits;
        f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
        f.nAvgBytesPerSec = rate * f.nBlockAlign;
        return f;
    }

    // Buffers made here belong to the fixture, which releases them in TearDown, so tests must not
    // do so. The default flags leave out DSBCAPS_STATIC, which makes the buffer count as music for
    // the bus gains.
    HRESULT Create(const WAVEFORMATEX& f, uint32_t bytes, IDirectSoundBuffer** out,
                   uint32_t flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN |
                                    DSBCAPS_CTRLPOSITIONNOTIFY) {
        DSBUFFERDESC d;
        d.dwSize = 36;
        d.dwFlags = flags;
        d.dwBufferBytes = bytes;
        d.lpwfxFormat = &f;
        HRESULT r = device->CreateSoundBuffer(&d, out, nullptr);
        if (r == DS_OK) buffers.push_back(*out);
        return r;
    }

    // The bytes must fit the buffer. Locking from offset 0 then never wraps, so no second region
    // is asked for. A failed ASSERT leaves only this helper, not the calling test.
    void Fill(IDirectSoundBuffer* b, const std::string& bytes) {
        void* p;
        uint32_t n;
        ASSERT_EQ(b->Lock(0, static_cast<uint32_t>(bytes.size()), &p, &n, nullptr, nullptr, 0),
                  DS_OK);
        std::memcpy(p, bytes.data(), n);
        b->Unlock(p, n, nullptr, 0);
    }

    // Constructed before SetUp and destroyed after TearDown, so the backend outlives the device
    // and its buffers. Without it DirectSoundCreate finds no driver.
    HeadlessAudio audio;
    IDirectSound* device = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};

TEST_F(SoundDeviceTest, PlaysPcmOnlyAndChecksSizes) {
    WAVEFORMATEX adpcm = Pcm(1, 22050, 4);
    adpcm.wFormatTag = 2;
    WAVEFORMATEX floats = Pcm(2, 44100, 32);
    floats.wFormatTag = 3;
    // A 16-bit stereo frame takes 4 bytes, so an alignment of 2 contradicts the other fields.
    WAVEFORMATEX badAlign = Pcm(2, 44100, 16);
    badAlign.nBlockAlign = 2;
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        uint32_t bytes;
        HRESULT result;
    };
    // Sizes are chosen so that only the named property is at fault: 4002 bytes are 667 whole
    // frames of three 16-bit channels, so that case is refused for its channel count. "less than a
    // frame" has 2 bytes where a frame needs 4.
    const Case cases[] = {
        {"16-bit stereo", Pcm(2, 44100, 16), 4000, DS_OK},
        {"8-bit mono 11025", Pcm(1, 11025, 8), 4000, DS_OK},
        {"24-bit", Pcm(2, 48000, 24), 600, DS_OK},
        {"32-bit", Pcm(1, 96000, 32), 400, DS_OK},
        {"ADPCM", adpcm, 4000, DSERR_BADFORMAT},
        {"float", floats, 4000, DSERR_BADFORMAT},
        {"three channels", Pcm(3, 44100, 16), 4002, DSERR_BADFORMAT},
        {"12 bits", Pcm(1, 44100, 12), 4000, DSERR_BADFORMAT},
        {"block alignment", badAlign, 4000, DSERR_BADFORMAT},
        {"rate 0", Pcm(1, 0, 16), 4000, DSERR_BADFORMAT},
        {"empty", Pcm(1, 44100, 16), 0, DSERR_INVALIDPARAM},
        {"less than a frame", Pcm(2, 44100, 16), 2, DSERR_INVALIDPARAM},
        {"too large", Pcm(1, 44100, 16), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(Create(c.format, c.bytes, &b), c.result);
        // A refused call must leave the caller's pointer null.
        EXPECT_EQ(b != nullptr, c.result == DS_OK);
    }
    IDirectSound* second = nullptr;
    // The fixture's device is still open, and only one may exist at a time.
    EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_ALLOCATED);
}

TEST_F(SoundDeviceTest, EveryPcmWidthReachesTheSameLevel) {
    struct Case {
        uint16_t bits;
        std::string frame;  // one mono sample
        int16_t heard;
    };
    // 8-bit samples are unsigned around 128, so 0xC0 becomes (192 - 128) * 256 = 16384. The wider
    // ones are signed with the low byte first, and their top 16 bits are heard: 0x123456 and
    // 0x12345678 both come out as 0x1234.
    const Case cases[] = {
        {8, std::string("\xC0", 1), 16384},
        {16, std::string("\x34\x12", 2), 0x1234},
        {24, std::string("\x56\x34\x12", 3), 0x1234},
        {32, std::string("\x78\x56\x34\x12", 4), 0x1234},
        {16, std::string("\x00\x80", 2), -32768},
    };
    ActiveMixer()->SetLimiting(false);  // full scale itself is one of the cases
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.bits);
        IDirectSoundBuffer* b = nullptr;
        std::string bytes;
        // 2000 frames outlast the 735 of one retrace, so the sound does not end while it is
        // measured.
        for (int k = 0; k < 2000; ++k)
            bytes += c.frame;
        ASSERT_EQ(Create(Pcm(1, 44100, c.bits), static_cast<uint32_t>(bytes.size()), &b), DS_OK);
        Fill(b, bytes);
        b->Play(0, 0, 0);
        audio.Run(1);
        b->Stop();
        std::vector<int16_t> heard = Heard();
        // Each pass adds one retrace to the output, so case i starts at frame i * 735; the check
        // reads 100 frames into it. A mono sample has to reach both sides unchanged.
        size_t at = i * 735 + 100;
        EXPECT_EQ(heard[2 * at], c.heard);
        EXPECT_EQ(heard[2 * at + 1], c.heard);
    }
}

// Buffers given the same bytes hold them once, until one of them is written again: the
// write reaches that buffer alone, and the rest of its bytes stay as they were.
TEST_F(SoundDeviceTest, BuffersOfOneSoundShareItsSamplesUntilWritten) {
    const WAVEFORMATEX f = Pcm(1, 44100, 16);
    std::string ramp;
    // Each sample is eight times its frame number, so a heard value tells which frame was played.
    // The largest, 1999 * 8 = 15992, fits 16 bits.
    for (int16_t i = 0; i < 2000; ++i) {
        const int16_t s = static_cast<int16_t>(i * 8);
        ramp.append(reinterpret_cast<const char*>(&s), 2);
    }
    IDirectSoundBuffer *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_EQ(Create(f, 4000, &a), DS_OK);
    ASSERT_EQ(Create(f, 4000, &b), DS_OK);
    ASSERT_EQ(Create(f, 4000, &c), DS_OK);
    Fill(a, ramp);
    Fill(b, ramp);
    Fill(c, std::string(4000, '\x10'));
    // The ramp is held once for a and b, and c has bytes of its own: 2 * 4000.
    EXPECT_EQ(ActiveMixer()->SampleBytes(), 8000u);

    void* p;
    uint32_t n;
    // Only the first 1000 of b's 2000 frames are cleared. That gives b a copy of its own, so three
    // times 4000 bytes are held afterwards.
    ASSERT_EQ(b->Lock(0, 2000, &p, &n, nullptr, nullptr, 0), DS_OK);
    std::memset(p, 0, n);
    b->Unlock(p, n, nullptr, 0);
    EXPECT_EQ(ActiveMixer()->SampleBytes(), 12000u);

    struct Play {
        IDirectSoundBuffer* buffer;
        uint32_t from;  // byte
        int16_t heard;  // 100 frames on
    };
    // Byte 2400 is frame 1200, and 100 frames on the ramp stands at 1300 * 8. Hearing that from b
    // shows its unwritten half survived the split, and a's values show the write did not reach it.
    const Play plays[] = {{a, 0, 100 * 8}, {b, 0, 0}, {b, 2400, 1300 * 8}, {a, 2400, 1300 * 8}};
    for (size_t i = 0; i < std::size(plays); ++i) {
        SCOPED_TRACE(i);
        plays[i].buffer->SetCurrentPosition(plays[i].from);
        plays[i].buffer->Play(0, 0, 0);
        audio.Run(1);
        plays[i].buffer->Stop();
        EXPECT_EQ(Heard()[2 * (i * 735 + 100)], plays[i].heard);
    }
    // Written back to the same bytes, b shares again.
    Fill(b, ramp);
    EXPECT_EQ(ActiveMixer()->SampleBytes(), 8000u);
}

TEST_F(SoundDeviceTest, ControlsAndLocks) {
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 1000, &b), DS_OK);
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
    // Valid positions are 0 to 999; the buffer's size is already outside.
    EXPECT_EQ(b->SetCurrentPosition(1000), DSERR_INVALIDPARAM);
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_EQ(b->Lock(900, 300, &p1, &n1, &p2, &n2, 0), DS_OK);  // wraps
    // The first region covers bytes 900 to 999, and the other 200 bytes begin again at 0.
    EXPECT_EQ(n1, 100u);
    EXPECT_EQ(n2, 200u);
    b->Unlock(p1, n1, p2, n2);
    // The same range without pointers for a second region is refused, not cut short at the end of
    // the buffer.
    EXPECT_EQ(b->Lock(900, 300, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 1001, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);

    IDirectSoundBuffer* plain = nullptr;
    // Without the control flags even a valid value is refused, and the notification interface is
    // not offered.
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 1000, &plain, DSBCAPS_STATIC), DS_OK);
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
    void* notify = nullptr;
    EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundNotify, &notify), DSERR_NOINTERFACE);

    // Create fills in a size and a format, which a primary buffer is made without, so this one is
    // described by hand and added to the list for TearDown.
    DSBUFFERDESC primary;
    primary.dwSize = 36;
    primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* prim = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&primary, &prim, nullptr), DS_OK);
    buffers.push_back(prim);
    WAVEFORMATEX out = Pcm(2, 44100, 16);
    // The output format may be set only at priority level. The same buffer is tried at both
    // levels, so the level alone decides.
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    EXPECT_EQ(prim->SetFormat(&out), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(prim->SetFormat(&out), DS_OK);
}

TEST_F(SoundDeviceTest, NotificationsSignalAutoResetEvents) {
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 2000, &b), DS_OK);  // 1000 frames
    void* object = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, &object), DS_OK);
    auto* notify = static_cast<IDirectSoundNotify*>(object);
    HANDLE half = CreateEventA(nullptr, false, false, nullptr);
    HANDLE end = CreateEventA(nullptr, false, false, nullptr);
    HANDLE stop = CreateEventA(nullptr, false, false, nullptr);
    // Offsets are in bytes: 999 lies in frame 499 and 1999 is the buffer's last byte. The third
    // entry is no position but stands for the stop.
    DSBPOSITIONNOTIFY at[] = {{999, half}, {1999, end}, {DSBPN_OFFSETSTOP, stop}};
    EXPECT_EQ(notify->SetNotificationPositions(1, nullptr), DSERR_INVALIDPARAM);
    // The buffer holds bytes 0 to 1999, so 2000 is one past the end.
    DSBPOSITIONNOTIFY outside[] = {{2000, half}};
    EXPECT_EQ(notify->SetNotificationPositions(1, outside), DSERR_INVALIDPARAM);
    ASSERT_EQ(notify->SetNotificationPositions(3, at), DS_OK);
    EXPECT_EQ(WaitForSingleObject(half, 0), WAIT_TIMEOUT);

    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);  // once: 1000 frames within two retraces
    // Positions cannot be replaced while the buffer plays.
    EXPECT_EQ(notify->SetNotificationPositions(3, at), DSERR_INVALIDCALL);
    audio.Run(1);
    // One retrace plays 735 frames, or 1470 bytes: past 999 but short of 1999.
    EXPECT_EQ(WaitForSingleObject(end, 0), WAIT_TIMEOUT);
    audio.Run(1);
    // This event was set during the first retrace. An auto-reset event stays set until a wait
    // takes it, so it is still there.
    EXPECT_EQ(WaitForSingleObject(half, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(half, 0), WAIT_TIMEOUT);  // the wait reset it
    EXPECT_EQ(WaitForSingleObject(end, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(end, 0), WAIT_TIMEOUT);
    // Running off the end counts as a stop too, so this event comes without a call to Stop.
    EXPECT_EQ(WaitForSingleObject(stop, 0), WAIT_OBJECT_0);

    ASSERT_EQ(b->SetCurrentPosition(1200), DS_OK);  // past the first position
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    audio.Run(1);  // 735 frames from frame 600: past the end, wrapping to frame 335
    // After the wrap play reached only frame 335, byte 670, so offset 999 was not passed.
    EXPECT_EQ(WaitForSingleObject(half, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(end, 0), WAIT_OBJECT_0);
    // Wrapping in a loop passes the last position but is no stop; the event comes only with the
    // Stop below.
    EXPECT_EQ(WaitForSingleObject(stop, 0), WAIT_TIMEOUT);
    uint32_t position = 0;
    b->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, (600 + 735 - 1000) * 2u);
    b->Stop();
    EXPECT_EQ(WaitForSingleObject(stop, 0), WAIT_OBJECT_0);
    // QueryInterface handed out a reference of its own, separate from the buffer's, which TearDown
    // releases.
    notify->Release();
    CloseHandle(half);
    CloseHandle(end);
    CloseHandle(stop);
}

TEST_F(SoundDeviceTest, PanAttenuatesOneSide) {
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 88200, &b), DS_OK);
    Fill(b, Pcm16(44100, 8000));
    b->SetPan(DSBPAN_LEFT);
    b->Play(0, 0, 0);
    audio.Run(1);
    // Pan is in hundredths of a decibel: 600 is 6 dB, and 8000 * 10^(-6/20) is about 4009.
    b->SetPan(600);  // right: the left side 6 dB down
    audio.Run(2);
    std::vector<int16_t> heard = Heard();
    EXPECT_EQ(heard[2 * 100], 8000);
    EXPECT_EQ(heard[2 * 100 + 1], 0);
    // Frame 100 of the third retrace, so the new pan has had one whole retrace to take effect.
    size_t late = 2 * 735 + 100;
    EXPECT_NEAR(heard[2 * late], 4009, 2);
    EXPECT_EQ(heard[2 * late + 1], 8000);
}

// Sounds loaded whole follow the effects setting, buffers refilled as they play the music's.
TEST_F(SoundDeviceTest, StaticBuffersAreEffectsAndStreamsMusic) {
    IDirectSoundBuffer* effect = nullptr;
    IDirectSoundBuffer* music = nullptr;
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 88200, &effect, DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME),
              DS_OK);
    // Created without DSBCAPS_STATIC, so it follows the music gain.
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 88200, &music), DS_OK);
    Fill(effect, Pcm16(44100, 1000));
    Fill(music, Pcm16(44100, 100));
    SetBusGain(SoundBus::Effects, 0.5f);
    SetBusGain(SoundBus::Music, 0.1f);
    effect->Play(0, 0, 0);
    music->Play(0, 0, 0);
    audio.Run(2);
    // The gains are shared by the process and this fixture does not reset them, so they are put
    // back here. The output being checked is already rendered.
    SetBusGain(SoundBus::Effects, 1);
    SetBusGain(SoundBus::Music, 1);
    // 1000 * 0.5 + 100 * 0.1 = 510. With the two buses swapped it would be 150.
    EXPECT_NEAR(Heard()[2 * 1000], 510, 1);
}

TEST_F(SoundDeviceTest, ResamplingAndLoopingMakeNoClicks) {
    // 441 Hz at 22050 Hz: 50 samples a period, 20 periods looped.
    IDirectSoundBuffer* b = nullptr;
    // 2000 bytes are 1000 samples, a whole number of periods, so the wave itself is continuous
    // where the loop wraps.
    ASSERT_EQ(Create(Pcm(1, 22050, 16), 2000, &b), DS_OK);
    std::string sine;
    for (int i = 0; i < 1000; ++i) {
        auto v = static_cast<int16_t>(std::lrint(20000 * std::sin(2 * M_PI * i / 50)));
        sine += static_cast<char>(v & 0xFF);
        sine += static_cast<char>((v >> 8) & 0xFF);
    }
    Fill(b, sine);
    b->Play(0, 0, DSBPLAY_LOOPING);
    // Ten retraces are 7350 output frames, or 3675 source frames, so the loop wraps three times.
    audio.Run(10);
    std::vector<int16_t> heard = Heard();
    // A 441 Hz sine of 20000 moves at most 2*pi*441*20000/44100 = 1257 per output sample.
    // Its first frames are left out: it starts at its steepest, which the band-limited
    // resampler rounds off with a little overshoot over the filter's reach.
    int worst = 0;
    for (size_t i = 100; i < heard.size() / 2; ++i)
        worst = std::max(worst, std::abs(heard[2 * i] - heard[2 * i - 2]));
    EXPECT_LE(worst, 1260);
    // Silence would pass the upper limit alone; this one shows that the sine is heard at nearly
    // its full level.
    EXPECT_GE(worst, 1200);
}

TEST_F(SoundDeviceTest, LostBuffersRefuseToPlayUntilRestored) {
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(Create(Pcm(1, 44100, 16), 2000, &b), DS_OK);
    b->Play(0, 0, DSBPLAY_LOOPING);
    LoseSoundBuffers();
    uint32_t status = 0;
    b->GetStatus(&status);
    // Equality means the playing and looping bits are gone as well.
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
    void* p;
    uint32_t n;
    // A lost buffer cannot be refilled either, so Restore has to come before Lock.
    EXPECT_EQ(b->Lock(0, 10, &p, &n, nullptr, nullptr, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DS_OK);
    EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
}

// A plain test without the fixture, so that no headless backend exists when the device is asked
// for.
TEST(SoundDevice, NoBackendNoDriver) {
    IDirectSound* device = nullptr;
    EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
}

}  // namespace
