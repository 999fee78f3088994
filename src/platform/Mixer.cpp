// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#include <soxr.h>

namespace plat {

struct Voice {
    VoiceFormat format;
    uint32_t blockAlign = 0;
    uint32_t frames = 0;
    // Shared by the voices that were given the same bytes (a level loads one sound into
    // six slots); copied when one of them is written again.
    std::shared_ptr<std::vector<uint8_t>> data;
    bool shareable = false;
    bool playing = false;
    bool loop = false;
    uint64_t pos = 0;   // frame index in 32.32 fixed point
    uint64_t step = 0;  // source frames per output frame, 32.32
    int32_t volume = 0;
    int32_t pan = 0;
    float gainL = 1, gainR = 1;  // target
    float curL = 1, curR = 1;    // where the last chunk ended, for a smooth change
    std::vector<VoiceNotify> notify;
    std::string label;
    SoundBus bus = SoundBus::Effects;
    // Null when the voice plays at the mixer's rate. It is fed ahead of `pos` by its own
    // cursor, so that a loop's end runs into its start through the filter.
    soxr_t resampler = nullptr;
    uint64_t fed = 0;   // next source frame handed to the resampler
    bool fresh = true;  // the resampler starts over at `pos`

    ~Voice() {
        if (resampler) soxr_delete(resampler);
    }
};

namespace {

// Frames mixed under one hold of the lock, and also the length over which a gain change is spread.
constexpr uint32_t kChunk = 1024;
// A notification with this offset is signalled when the voice stops or runs out, not at a
// position.
constexpr uint32_t kOffsetStop = 0xFFFFFFFF;
// Bounds the log of starts; later ones are not recorded.
constexpr size_t kMaxStarts = 100000;

std::atomic<Mixer*> activeMixer{nullptr};

std::atomic<float> busGains[3] = {1.0f, 1.0f, 1.0f};
std::atomic<bool> muted{false};
// A bus gain moves by at most its whole range in 5 ms.
uint32_t GlideFrames(uint32_t rate) {
    return rate / 200;
}
// soxr's medium quality: images far under -60 dB at any pair of rates, where speexdsp
// cost four times as much for the rates whose ratio has a large denominator (48000 Hz
// devices, bench/README.md).
constexpr unsigned long kResampleQuality = SOXR_MQ;
constexpr uint32_t kFeedFrames = 2048;

int BusIndex(SoundBus bus) {
    return bus == SoundBus::Music ? 0 : 1;
}

// The gain a voice of the bus is heard with, the master's included.
float BusTarget(int index) {
    float master = muted.load() ? 0.0f : busGains[0].load();
    return master * busGains[index == 0 ? 1 : 2].load();
}

float Approach(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// Moves a voice on by `count` frames as mixing would, without reading its samples;
// returns the frames before a one-time voice ran out.
uint32_t SkipVoice(Voice* v, uint32_t count) {
    const uint64_t end = uint64_t{v->frames} << 32;
    if (v->loop) {
        v->pos = (v->pos % end + (uint64_t{count} * v->step) % end) % end;
        return count;
    }
    if (v->pos >= end) return 0;
    uint64_t fit = (end - v->pos + v->step - 1) / v->step;
    uint32_t done = static_cast<uint32_t>(std::min<uint64_t>(fit, count));
    v->pos += uint64_t{done} * v->step;
    return done;
}

// Hundredths of a decibel to a factor: -2000 gives 10^-1 = 0.1. From -10000 down it is full
// silence.
float Attenuation(int32_t hundredthsDb) {
    if (hundredthsDb <= -10000) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// Pan only turns one side down: 1000 takes the left to about 0.316 of the volume and leaves the
// right as it is. Callers decide whether curL and curR follow at once or over the next chunk.
void UpdateGain(Voice* v) {
    float g = Attenuation(v->volume);
    v->gainL = g * Attenuation(v->pan > 0 ? -v->pan : 0);
    v->gainR = g * Attenuation(v->pan < 0 ? v->pan : 0);
}

// Sample `i` of the voice as two floats in 16-bit units.
template <int Bits>
inline float One(const uint8_t* q) {
    if constexpr (Bits == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768 and 255 becomes 32512.
        return static_cast<float>((static_cast<int>(q[0]) - 128) * 256);
    } else if constexpr (Bits == 16) {
        int16_t s;
        std::memcpy(&s, q, 2);
        return static_cast<float>(s);
    } else if constexpr (Bits == 24) {
        // The three bytes go to the top of the word so that the sign bit lands in its place;
        // dividing by 65536 then gives 16-bit units. Bytes 00 00 40 give 16384.
        int32_t s = static_cast<int32_t>((uint32_t{q[0]} << 8) | (uint32_t{q[1]} << 16) |
                                         (uint32_t{q[2]} << 24));
        return static_cast<float>(s) * (1.0f / 65536.0f);
    } else {
        int32_t s;
        // Copied rather than cast, since the bytes need not be aligned for an int32_t.
        std::memcpy(&s, q, 4);
        return static_cast<float>(s) * (1.0f / 65536.0f);
    }
}

template <int Bits, int Channels>
inline void Fetch(const uint8_t* d, uint32_t i, float* l, float* r) {
    // A mono sample goes to both sides.
    constexpr int kBytes = Bits / 8;
    const uint8_t* p = d + static_cast<size_t>(i) * kBytes * Channels;
    *l = One<Bits>(p);
    *r = Channels == 2 ? One<Bits>(p + kBytes) : *l;
}

// The fraction of a 32.32 position, 0 to 1.
inline float Fraction(uint64_t pos) {
    // Halving the low word makes it fit a positive int32_t, and 2^31 is then the whole: 0x80000000
    // becomes 0x40000000, which is 0.5.
    return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(pos) >> 1)) *
           (1.0f / 2147483648.0f);
}

// Mixes up to `count` frames of the voice into `out`; returns the frames produced
// before a one-time voice ran out.
template <int Bits, int Channels>
uint32_t MixVoice(Voice* v, float* out, uint32_t count, float gl, float gr, float dl, float dr) {
    const uint8_t* d = v->data->data();
    const uint64_t len = v->frames;
    const uint64_t step = v->step;
    uint64_t pos = v->pos;
    uint32_t done = 0;
    while (done < count) {
        uint64_t idx = pos >> 32;
        if (idx >= len) {
            if (!v->loop) break;
            // Subtracting the length rather than resetting keeps the fraction, so a loop does not
            // drift in pitch. A large step over a short sound may need several rounds.
            pos -= len << 32;
            continue;
        }
        // Frames whose right neighbour lies inside the data need no bounds checks.
        uint64_t limit = (len - 1) << 32;
        uint32_t n = 0;
        if (pos < limit) {
            // Rounded up, the number of steps that start before the last frame: 2.5 frames away at
            // step 1 gives 3, at 0, 1 and 2. The step is never 0, as AddVoice refuses a rate of 0.
            uint64_t fit = (limit - pos + step - 1) / step;
            n = static_cast<uint32_t>(std::min<uint64_t>(fit, count - done));
        }
        float* o = out + done * 2;
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t i = static_cast<uint32_t>(pos >> 32);
            float t = Fraction(pos);
            float l0, r0, l1, r1;
            Fetch<Bits, Channels>(d, i, &l0, &r0);
            Fetch<Bits, Channels>(d, i + 1, &l1, &r1);
            o[0] += (l0 + (l1 - l0) * t) * gl;
            o[1] += (r0 + (r1 - r0) * t) * gr;
            o += 2;
            gl += dl;
            gr += dr;
            pos += step;
        }
        done += n;
        if (done >= count) break;
        // A fast voice can step right over the last frame; the top of the loop then wraps it or
        // ends it. A sound of one frame comes here every time.
        if ((pos >> 32) != len - 1) continue;
        // The last frame blends into the first when looping, else holds.
        float t = Fraction(pos);
        float l0, r0, l1, r1;
        Fetch<Bits, Channels>(d, static_cast<uint32_t>(len - 1), &l0, &r0);
        if (v->loop) {
            Fetch<Bits, Channels>(d, 0, &l1, &r1);
        } else {
            l1 = l0;
            r1 = r0;
        }
        o[0] += (l0 + (l1 - l0) * t) * gl;
        o[1] += (r0 + (r1 - r0) * t) * gr;
        gl += dl;
        gr += dr;
        pos += step;
        ++done;
    }
    // A looping voice may be left at or past its end here; the next chunk wraps it.
    v->pos = pos;
    return done;
}

using MixFn = uint32_t (*)(Voice*, float*, uint32_t, float, float, float, float);

// The format is chosen once per voice and chunk, so the inner loops carry no test of it. AddVoice
// lets only 32 bits reach the default.
MixFn MixerFor(const VoiceFormat& f) {
    bool stereo = f.channels == 2;
    switch (f.bits) {
        case 8:
            return stereo ? MixVoice<8, 2> : MixVoice<8, 1>;
        case 16:
            return stereo ? MixVoice<16, 2> : MixVoice<16, 1>;
        case 24:
            return stereo ? MixVoice<24, 2> : MixVoice<24, 1>;
        default:
            return stereo ? MixVoice<32, 2> : MixVoice<32, 1>;
    }
}

// `n` source frames from `from` as floats, wrapping for a loop, silence past a one-time
// voice's end.
template <int Bits, int Channels>
void Convert(const Voice* v, uint64_t from, uint32_t n, float* dst) {
    constexpr int kBytes = Bits / 8;
    const uint8_t* d = v->data->data();
    uint32_t k = 0;
    while (k < n) {
        if (from >= v->frames) {
            if (!v->loop) {
                std::fill(dst + size_t{k} * Channels, dst + size_t{n} * Channels, 0.0f);
                return;
            }
            from %= v->frames;
        }
        uint32_t run = static_cast<uint32_t>(std::min<uint64_t>(n - k, v->frames - from));
        const uint8_t* q = d + static_cast<size_t>(from) * kBytes * Channels;
        float* o = dst + size_t{k} * Channels;
        for (uint32_t i = 0; i < run * Channels; ++i)
            o[i] = One<Bits>(q + size_t{i} * kBytes);
        k += run;
        from += run;
    }
}

struct Scratch {
    float* feed;  // kFeedFrames stereo frames
    float* out;   // one piece of stereo frames
    uint32_t rateIn, rateOut;
};

// Fills `out` with `want` frames of the voice through its resampler.
template <int Bits, int Channels>
void Resample(Voice* v, uint32_t want, const Scratch& s) {
    uint32_t produced = 0;
    while (produced < want) {
        uint32_t need = want - produced;
        uint64_t ask = uint64_t{need} * s.rateIn / s.rateOut + 2;
        auto n = static_cast<uint32_t>(std::min<uint64_t>(ask, kFeedFrames));
        Convert<Bits, Channels>(v, v->fed, n, s.feed);
        size_t taken = 0, made = 0;
        soxr_process(v->resampler, s.feed, n, &taken, s.out + size_t{produced} * Channels, need,
                     &made);
        v->fed += taken;
        if (v->loop) v->fed %= v->frames;
        produced += static_cast<uint32_t>(made);
        if (taken == 0 && made == 0) {
            std::fill(s.out + size_t{produced} * Channels, s.out + size_t{want} * Channels, 0.0f);
            break;
        }
    }
}

// The resampler starts over at the play position. soxr allocates here, so starts and
// moves do it on the game's thread; only a voice coming back from a silenced bus
// restarts on the mixing thread.
void Restart(Voice* v) {
    v->fresh = v->resampler && soxr_clear(v->resampler) != nullptr;  // else tried again
    v->fed = v->pos >> 32;
}

// As MixVoice, for a voice at another rate than the mixer's.
template <int Bits, int Channels>
uint32_t MixResampled(Voice* v, float* out, uint32_t count, float gl, float gr, float dl, float dr,
                      const Scratch& s) {
    if (v->fresh) Restart(v);
    uint32_t done = SkipVoice(v, count);
    Resample<Bits, Channels>(v, done, s);
    const float* in = s.out;
    for (uint32_t k = 0; k < done; ++k) {
        float l = in[0], r = Channels == 2 ? in[1] : in[0];
        out[0] += l * gl;
        out[1] += r * gr;
        out += 2;
        in += Channels;
        gl += dl;
        gr += dr;
    }
    return done;
}

using ResampledFn = uint32_t (*)(Voice*, float*, uint32_t, float, float, float, float,
                                 const Scratch&);

ResampledFn ResamplerFor(const VoiceFormat& f) {
    bool stereo = f.channels == 2;
    switch (f.bits) {
        case 8:
            return stereo ? MixResampled<8, 2> : MixResampled<8, 1>;
        case 16:
            return stereo ? MixResampled<16, 2> : MixResampled<16, 1>;
        case 24:
            return stereo ? MixResampled<24, 2> : MixResampled<24, 1>;
        default:
            return stereo ? MixResampled<32, 2> : MixResampled<32, 1>;
    }
}

// The voice's step and resampler for the mixer's rate; std::bad_alloc when there is no
// room for the resampler.
void Prepare(Voice* v, uint32_t rate) {
    v->step = (uint64_t{v->format.rate} << 32) / rate;
    if (v->resampler) soxr_delete(v->resampler);
    v->resampler = nullptr;
    v->fresh = true;
    if (v->format.rate == rate) return;
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(kResampleQuality, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);  // on the mixing thread
    v->resampler =
        soxr_create(v->format.rate, rate, v->format.channels, &error, &io, &quality, &runtime);
    if (!v->resampler || error) throw std::bad_alloc();
}

void ToPcm(const float* mix, int16_t* out, uint32_t frames) {
    for (uint32_t i = 0; i < frames * Mixer::kChannels; ++i) {
        float s = std::clamp(mix[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(s + (s < 0 ? -0.5f : 0.5f));
    }
}

}  // namespace

// A look-ahead peak limiter on the sum, so that busy moments are turned down instead of
// clipped. Each frame's peak asks for a gain from a soft knee whose output never exceeds
// the ceiling; the gain applied is the smallest asked for over the look-ahead, released
// slowly, then averaged over the look-ahead, so it meets every peak without a step.
// Gains are kept in 2^-24 steps: where nothing is reduced the sum passes unchanged.
struct Limiter {
    // Ceiling, knee and a fast release: measured on recorded fights (bench/README.md), a
    // slower release or a wider knee turns busy fights down by more than 1 LU.
    static constexpr double kCeilingDb = -0.3;
    static constexpr double kKneeDb = 1.0;  // reduction starts half of it below the ceiling
    static constexpr int32_t kUnity = 1 << 24;
    static constexpr int kBins = 400;  // 0.1 dB each

    explicit Limiter(uint32_t rate)
        : look(std::max(1u, rate / 500)),  // 2 ms
          delay(size_t{look} * 2, 0.0f),
          held(look + 1),
          box(look + 1, kUnity),
          boxSum(int64_t{kUnity} * (look + 1)),
          release(1.0 - std::exp(-1.0 / (rate * 0.01))),  // 10 ms
          kneeStart(32768.0 * std::pow(10.0, (kCeilingDb - kKneeDb / 2) / 20)),
          kneeEnd(32768.0 * std::pow(10.0, (kCeilingDb + kKneeDb / 2) / 20)),
          ceiling(32768.0 * std::pow(10.0, kCeilingDb / 20)) {
        for (int b = 0; b < kBins; ++b)
            binGain[b] = std::pow(10.0, -(b + 0.5) / 200.0);  // 0.05, 0.15, ... dB
    }

    // The gain the soft knee asks for a peak of `peak` (16-bit units).
    int32_t Wanted(float peak) const {
        if (peak >= kneeEnd) return static_cast<int32_t>(ceiling / peak * kUnity);
        double x = 20 * std::log10(peak / 32768.0);
        double over = x - (kCeilingDb - kKneeDb / 2);
        double y = over < kKneeDb ? x - over * over / (2 * kKneeDb) : kCeilingDb;
        return static_cast<int32_t>(std::pow(10.0, (y - x) / 20) * kUnity);
    }

    void Process(float* mix, uint32_t frames) {
        const double full = static_cast<double>(kUnity) * (look + 1);
        for (uint32_t i = 0; i < frames; ++i, ++n) {
            float l = mix[i * 2], r = mix[i * 2 + 1];
            float peak = std::max(std::fabs(l), std::fabs(r));
            loudest = std::max(loudest, peak);
            int32_t want = on && peak > kneeStart ? Wanted(peak) : kUnity;
            // The smallest wanted gain of the last look + 1 frames.
            if (heldCount > 0 && held[heldFirst].at + look < n) {
                heldFirst = (heldFirst + 1) % held.size();
                --heldCount;
            }
            while (heldCount > 0 && held[(heldFirst + heldCount - 1) % held.size()].gain >= want)
                --heldCount;
            held[(heldFirst + heldCount) % held.size()] = {n, want};
            ++heldCount;
            int32_t hold = held[heldFirst].gain;
            if (hold < env) {
                env = hold;
            } else if (env < hold) {
                auto up = static_cast<int32_t>((hold - env) * release);
                env = std::min(hold, env + std::max(up, 1));
            }
            size_t at = n % box.size();
            boxSum += env - box[at];
            box[at] = env;
            size_t d = (n % look) * 2;
            float dl = delay[d], dr = delay[d + 1];
            delay[d] = l;
            delay[d + 1] = r;
            if (boxSum == static_cast<int64_t>(full)) {
                mix[i * 2] = dl;
                mix[i * 2 + 1] = dr;
                ++bins[0];
                continue;
            }
            double gain = static_cast<double>(boxSum) / full;
            mix[i * 2] = static_cast<float>(dl * gain);
            mix[i * 2 + 1] = static_cast<float>(dr * gain);
            least = std::min(least, gain);
            // binGain falls: the first bin boundary below the gain, 0.1 dB steps.
            auto bin = std::upper_bound(binGain, binGain + kBins - 2, gain, std::greater<>());
            ++bins[1 + (bin - binGain)];
        }
    }

    LimiterReport Report() const {
        LimiterReport r;
        r.frames = n;
        r.reducedFrames = n - bins[0];
        r.worstDb = least < 1 ? -20 * std::log10(least) : 0.0;
        r.peakDb = loudest > 0 ? 20 * std::log10(loudest / 32768.0) : -200;
        auto median = [&](int from, uint64_t count) {
            uint64_t seen = 0;
            for (int b = from; b < kBins; ++b) {
                seen += bins[b];
                if (seen * 2 > count) return b == 0 ? 0.0 : (b - 1) / 10.0;
            }
            return 0.0;
        };
        r.medianDb = median(0, n);
        r.medianReducedDb = median(1, r.reducedFrames);
        return r;
    }

    struct Held {
        uint64_t at;
        int32_t gain;
    };
    bool on = true;
    uint32_t look;
    std::vector<float> delay;  // the last `look` frames
    std::vector<Held> held;    // rising gains of the look-ahead, oldest first
    size_t heldFirst = 0, heldCount = 0;
    std::vector<int32_t> box;
    int64_t boxSum;
    int32_t env = kUnity;
    double release;
    float kneeStart, kneeEnd, ceiling;
    double binGain[kBins];
    uint64_t n = 0;
    double least = 1;  // the smallest gain applied
    float loudest = 0;
    uint64_t bins[kBins] = {};
};

Mixer::Mixer(uint32_t rate)
    : rate_(rate),
      mix_(kChunk * kChannels),
      feed_(kFeedFrames * kChannels),
      resampled_(kChunk * kChannels),
      limiter_(std::make_unique<Limiter>(rate)),
      busNow_{BusTarget(0), BusTarget(1)} {}

void Mixer::SetRate(uint32_t rate) {
    std::lock_guard<std::mutex> lock(mutex_);
    rate_ = rate;
    bool on = limiter_->on;
    limiter_ = std::make_unique<Limiter>(rate);
    limiter_->on = on;
    for (Voice* v : voices_)
        Prepare(v, rate);
}

uint32_t Mixer::Rate() {
    std::lock_guard<std::mutex> lock(mutex_);
    return rate_;
}

Mixer::~Mixer() {
    Mixer* self = this;
    // Clears the active mixer only if it is this one; another that has taken its place stays. A
    // failed exchange overwrites its first argument, hence the local copy.
    activeMixer.compare_exchange_strong(self, nullptr);
    for (Voice* v : voices_)
        delete v;
}

Voice* Mixer::AddVoice(const VoiceFormat& f, uint32_t bytes) {
    if (f.channels < 1 || f.channels > 2) return nullptr;
    if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32) return nullptr;
    if (f.rate == 0) return nullptr;
    // Held until it is listed, so that running out of memory on the way loses nothing.
    auto v = std::make_unique<Voice>();
    v->format = f;
    v->blockAlign = f.channels * f.bits / 8u;
    v->frames = bytes / v->blockAlign;
    if (v->frames == 0) return nullptr;
    v->data = std::make_shared<std::vector<uint8_t>>(bytes, f.bits == 8 ? 0x80 : 0);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Prepare(v.get(), rate_);
    }
    UpdateGain(v.get());
    v->curL = v->gainL;
    v->curR = v->gainR;
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.push_back(v.get());
    return v.release();
}

void Mixer::RemoveVoice(Voice* voice) {
    if (!voice) return;
    // Taking the lock waits for a chunk in progress, so the voice is not deleted while it is being
    // mixed.
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
    delete voice;
}

uint8_t* Mixer::Data(Voice* voice) {
    // The buffer is shared, so this voice gets a copy of its own before the caller writes. Fetch
    // the pointer anew for each round of writing: after ShareData an older one may lead to bytes
    // other voices play, or to a freed buffer.
    if (voice->data.use_count() > 1) {
        auto own = std::make_shared<std::vector<uint8_t>>(*voice->data);
        // The copy is made outside the lock; only the swap has to keep the renderer out.
        std::lock_guard<std::mutex> lock(mutex_);
        voice->data = std::move(own);
    }
    return voice->data->data();
}

void Mixer::ShareData(Voice* voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    voice->shareable = true;
    if (voice->data.use_count() > 1) return;  // not written since it was shared
    const std::vector<uint8_t>& mine = *voice->data;
    for (Voice* other : voices_) {
        // Only voices that were offered for sharing themselves are compared. Formats may differ,
        // because each voice reads the bytes by its own.
        if (other == voice || !other->shareable || other->data->size() != mine.size()) continue;
        if (std::memcmp(other->data->data(), mine.data(), mine.size()) != 0) continue;
        // This can free the buffer that mine refers to, so nothing may use mine afterwards.
        voice->data = other->data;
        return;
    }
}

uint64_t Mixer::SampleBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    uint64_t bytes = 0;
    for (size_t i = 0; i < voices_.size(); ++i) {
        const auto& data = voices_[i]->data;
        bool counted = false;
        // A buffer counts only at the first voice that has it: six voices sharing 1000 bytes add
        // 1000, not 6000.
        for (size_t k = 0; k < i && !counted; ++k)
            counted = voices_[k]->data == data;
        if (!counted) bytes += data->size();
    }
    return bytes;
}

uint32_t Mixer::Size(Voice* voice) {
    return static_cast<uint32_t>(voice->data->size());
}

void Mixer::Play(Voice* v, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!v->playing) {
        v->curL = v->gainL;
        v->curR = v->gainR;
        Restart(v);
        if (logStarts_ && starts_.size() < kMaxStarts)
            starts_.push_back(SoundStart{rendered_, v->label, v->volume, loop,
                                         static_cast<uint32_t>(v->pos >> 32) * v->blockAlign});
    }
    v->playing = true;
    v->loop = loop;
}

void Mixer::Stop(Voice* v) {
    std::vector<HANDLE> signal;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A voice that was not playing signals nothing. The position is kept, so Play goes on from
        // here, unlike a voice that ran out, which is rewound.
        if (v->playing) {
            for (const VoiceNotify& n : v->notify)
                if (n.offset == kOffsetStop) signal.push_back(n.event);
        }
        v->playing = false;
    }
    for (HANDLE e : signal)
        SetEvent(e);
}

void Mixer::SetPosition(Voice* v, uint32_t offset) {
    std::lock_guard<std::mutex> lock(mutex_);
    uint64_t frame = std::min<uint64_t>(offset / v->blockAlign, v->frames - 1);
    v->pos = frame << 32;
    Restart(v);
    // A restart while playing is logged as a start of its own.
    if (v->playing && logStarts_ && starts_.size() < kMaxStarts)
        starts_.push_back(SoundStart{rendered_, v->label, v->volume, v->loop,
                                     static_cast<uint32_t>(frame) * v->blockAlign});
}

uint32_t Mixer::Position(Voice* v) {
    std::lock_guard<std::mutex> lock(mutex_);
    // In bytes, at the start of the current frame; the fraction is dropped.
    return static_cast<uint32_t>(v->pos >> 32) * v->blockAlign;
}

bool Mixer::Playing(Voice* v) {
    std::lock_guard<std::mutex> lock(mutex_);
    return v->playing;
}

bool Mixer::Looping(Voice* v) {
    std::lock_guard<std::mutex> lock(mutex_);
    return v->playing && v->loop;
}

void Mixer::SetVolume(Voice* v, int32_t volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    v->volume = volume;
    UpdateGain(v);
    // A playing voice keeps its current gain, and the next chunk glides to the new one, which
    // avoids a click.
    if (!v->playing) {
        v->curL = v->gainL;
        v->curR = v->gainR;
    }
}

void Mixer::SetPan(Voice* v, int32_t pan) {
    std::lock_guard<std::mutex> lock(mutex_);
    v->pan = pan;
    UpdateGain(v);
    if (!v->playing) {
        v->curL = v->gainL;
        v->curR = v->gainR;
    }
}

void Mixer::SetNotifications(Voice* v, std::vector<VoiceNotify> positions) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the whole list; an empty one ends the notifications.
    v->notify = std::move(positions);
}

void Mixer::SetLabel(Voice* v, const std::string& label) {
    std::lock_guard<std::mutex> lock(mutex_);
    v->label = label;
}

void SetBusGain(SoundBus bus, float gain) {
    gain = gain > 0.0f ? std::min(gain, 1.0f) : 0.0f;  // NaN too
    busGains[static_cast<int>(bus)].store(gain);
}

float BusGain(SoundBus bus) {
    return busGains[static_cast<int>(bus)].load();
}

void SetMuted(bool on) {
    muted.store(on);
}

bool Muted() {
    return muted.load();
}

void Mixer::SetBus(Voice* v, SoundBus bus) {
    std::lock_guard<std::mutex> lock(mutex_);
    v->bus = bus == SoundBus::Music ? SoundBus::Music : SoundBus::Effects;
}

void Mixer::Render(int16_t* out, uint32_t frames) {
    while (frames > 0) {
        uint32_t n = std::min(frames, kChunk);
        // While a bus glides, in short pieces, so that the glide takes its few ms.
        if (busNow_[0] != BusTarget(0) || busNow_[1] != BusTarget(1))
            n = std::min(n, GlideFrames(rate_));
        RenderChunk(out, n);
        out += n * kChannels;
        frames -= n;
    }
}

// Events are signalled under the lock: once a voice is removed, no render still holds
// its events, so their owner may close them.
void Mixer::RenderChunk(int16_t* out, uint32_t frames) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::fill(mix_.begin(), mix_.begin() + frames * kChannels, 0.0f);
        float busNext[2];
        for (int b = 0; b < 2; ++b)
            busNext[b] =
                Approach(busNow_[b], BusTarget(b),
                         static_cast<float>(frames) / static_cast<float>(GlideFrames(rate_)));
        for (Voice* v : voices_) {
            if (!v->playing) continue;
            uint64_t startPos = v->pos;
            uint64_t startFrame = startPos >> 32;
            int b = BusIndex(v->bus);
            float l0 = v->curL * busNow_[b], r0 = v->curR * busNow_[b];
            float l1 = v->gainL * busNext[b], r1 = v->gainR * busNext[b];
            uint32_t done;
            if (l0 == 0 && r0 == 0 && l1 == 0 && r1 == 0) {
                done = SkipVoice(v, frames);
                v->fresh = true;
            } else {
                float dl = (l1 - l0) / static_cast<float>(frames);
                float dr = (r1 - r0) / static_cast<float>(frames);
                if (v->resampler) {
                    Scratch s{feed_.data(), resampled_.data(), v->format.rate, rate_};
                    done = ResamplerFor(v->format)(v, mix_.data(), frames, l0, r0, dl, dr, s);
                } else {
                    done = MixerFor(v->format)(v, mix_.data(), frames, l0, r0, dl, dr);
                }
                ++voicesMixed_;
            }
            v->curL = v->gainL;
            v->curR = v->gainR;
            bool ended = done < frames;
            // Frames the play cursor passed, counted across every wrap of a loop.
            uint64_t reached = ended ? v->frames : (startPos + uint64_t{done} * v->step) >> 32;
            uint64_t passed = reached - startFrame;
            for (const VoiceNotify& n : v->notify) {
                if (n.offset == kOffsetStop) {
                    if (ended) SetEvent(n.event);
                    continue;
                }
                uint64_t at = n.offset / v->blockAlign;
                uint64_t ahead = (at + v->frames - startFrame) % v->frames;
                if (ahead < passed) SetEvent(n.event);
            }
            if (ended) {
                v->playing = false;
                v->pos = 0;
                v->fresh = true;
            }
        }
        limiter_->Process(mix_.data(), frames);
        ToPcm(mix_.data(), out, frames);
        // The capture leaves out the look-ahead's delay, so that it lines up with the
        // sounds' starts; Captured() adds the frames still in the delay.
        if (capture_) {
            uint64_t skip = rendered_ < limiter_->look ? limiter_->look - rendered_ : 0;
            if (skip < frames)
                captured_.insert(captured_.end(), out + skip * kChannels, out + frames * kChannels);
        }
        rendered_ += frames;
        busNow_[0] = busNext[0];
        busNow_[1] = busNext[1];
    }
}

void Mixer::SetCapture(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Switching off keeps what was captured; switching on again adds to it.
    capture_ = on;
}

std::vector<int16_t> Mixer::Captured() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int16_t> heard = captured_;
    if (!capture_ || rendered_ < limiter_->look) return heard;
    Limiter flush = *limiter_;
    std::vector<float> rest(size_t{flush.look} * kChannels, 0.0f);
    flush.Process(rest.data(), flush.look);
    heard.resize(heard.size() + rest.size());
    ToPcm(rest.data(), heard.data() + captured_.size(), flush.look);
    return heard;
}

std::vector<SoundStart> Mixer::Starts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return starts_;
}

uint64_t Mixer::RenderedFrames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return rendered_;
}

LimiterReport Mixer::Limiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return limiter_->Report();
}

void Mixer::SetLimiting(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    limiter_->on = on;
}

uint32_t Mixer::LatencyFrames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return limiter_->look;
}

uint64_t Mixer::VoicesMixed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return voicesMixed_;
}

void Mixer::SetLogStarts(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    logStarts_ = on;
}

Mixer* ActiveMixer() {
    return activeMixer.load();
}

void SetActiveMixer(Mixer* mixer) {
    activeMixer.store(mixer);
}

bool WriteWav16(const std::string& path, const std::vector<int16_t>& samples, uint32_t rate) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [f](uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [f](uint16_t v) {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(Mixer::kChannels);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (int16_t s : samples)
        u16(static_cast<uint16_t>(s));
    return std::fclose(f) == 0;
}

}  // namespace plat
