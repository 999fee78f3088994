// SPDX-License-Identifier: GPL-3.0-or-later
// Our own software mixer: every sound buffer is a voice in its own PCM format, mixed
// into stereo 16-bit at the device's rate; voices at other rates go through a
// band-limited resampler. Backend-agnostic: the SDL backend calls Render from its audio
// thread, the headless backend from its clock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/SoundBus.h"

namespace plat {

struct VoiceFormat {
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;  // 8 (unsigned), 16, 24 or 32 (signed)
};

struct VoiceNotify {
    uint32_t offset;  // byte offset, or 0xFFFFFFFF for "stopped"
    HANDLE event;
};

// One started sound, for checking a headless run afterwards.
struct SoundStart {
    uint64_t frame;  // output frame at which it was started
    std::string label;
    int32_t volume;
    bool loop;
    uint32_t position;  // byte offset it started from
};

struct Voice;
struct Limiter;

// What the master limiter did over the frames rendered: its gain reduction at the worst
// frame and the median over all frames (0 where it left the sum alone), in dB.
struct LimiterReport {
    uint64_t frames = 0;
    uint64_t reducedFrames = 0;
    double worstDb = 0;
    double medianDb = 0;
    double medianReducedDb = 0;  // over the frames it reduced
    double peakDb = -200;        // the sum's loudest sample before it, dB of full scale
};

class Mixer {
  public:
    static constexpr uint32_t kRate = 44100;  // unless the device asks for another
    static constexpr int kChannels = 2;

    explicit Mixer(uint32_t rate = kRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The output rate; set by the backend when it opens its device (std::bad_alloc when
    // there is no room for the voices' resamplers).
    void SetRate(uint32_t rate);
    uint32_t Rate();

    // Null for a format the mixer cannot play or a size of no whole frame.
    Voice* AddVoice(const VoiceFormat& format, uint32_t bytes);
    void RemoveVoice(Voice* voice);
    // The voice's sample memory; written by the game between its Lock and Unlock. A voice
    // that shares its memory gets a copy of its own first (std::bad_alloc when there is
    // no room for it).
    uint8_t* Data(Voice* voice);
    // After a write: the voice's memory is shared with another voice offered so that
    // holds the same bytes, until either is written again.
    void ShareData(Voice* voice);
    // The sample memory held, each shared block once.
    uint64_t SampleBytes();
    uint32_t Size(Voice* voice);

    void Play(Voice* voice, bool loop);
    void Stop(Voice* voice);
    // Byte offset, rounded down to a whole frame.
    void SetPosition(Voice* voice, uint32_t offset);
    uint32_t Position(Voice* voice);
    bool Playing(Voice* voice);
    bool Looping(Voice* voice);
    // Hundredths of a decibel: volume -10000 (silence) to 0, pan -10000 (left) to 10000.
    void SetVolume(Voice* voice, int32_t volume);
    void SetPan(Voice* voice, int32_t pan);
    void SetNotifications(Voice* voice, std::vector<VoiceNotify> positions);
    void SetLabel(Voice* voice, const std::string& label);
    // Music or Effects (the default); which of the player's volume settings applies.
    void SetBus(Voice* voice, SoundBus bus);

    // Mixes `frames` stereo frames into `out` and moves every playing voice on.
    void Render(int16_t* out, uint32_t frames);

    // What was heard: every rendered sample, while capturing, and the sounds started.
    void SetCapture(bool on);
    std::vector<int16_t> Captured();
    std::vector<SoundStart> Starts();
    uint64_t RenderedFrames();
    // Voices mixed so far, once per piece of output each; silent voices are only moved on.
    uint64_t VoicesMixed();
    LimiterReport Limiting();
    // Off, the sum reaches the output as it is, clamped (for tests of exact samples).
    void SetLimiting(bool on);
    // The limiter's look-ahead: everything is heard this many frames after it is mixed.
    uint32_t LatencyFrames();
    void SetLogStarts(bool on);

  private:
    void RenderChunk(int16_t* out, uint32_t frames);

    std::mutex mutex_;
    std::vector<Voice*> voices_;
    uint32_t rate_;
    std::vector<float> mix_;
    std::vector<float> feed_, resampled_;  // a resampled voice's input and output
    std::unique_ptr<Limiter> limiter_;
    bool capture_ = false;
    bool logStarts_ = false;
    std::vector<int16_t> captured_;
    std::vector<SoundStart> starts_;
    uint64_t rendered_ = 0;
    uint64_t voicesMixed_ = 0;
    // The gain of each bus (master included) where the last piece ended.
    float busNow_[2];
};

// The mixer of the open sound device; null when none is open.
Mixer* ActiveMixer();
void SetActiveMixer(Mixer* mixer);

// A 16-bit stereo WAV file of interleaved samples.
bool WriteWav16(const std::string& path, const std::vector<int16_t>& samples,
                uint32_t rate = Mixer::kRate);

}  // namespace plat
