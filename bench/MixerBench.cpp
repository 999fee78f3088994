// SPDX-License-Identifier: GPL-3.0-or-later
// The software mixer: 32 voices of mixed PCM formats, all looping, mixed into 10 s of
// stereo in device-sized pieces, at either device rate; beside it the same voices
// through SDL_AudioStream, SDL's own resampler, summed the same way. And what the
// resampler leaves beside a tone (ImageRejection).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Mixer.h"
#include "platform/SoundBus.h"
#include "support/ToneAnalysis.h"

namespace {

// In frames, so a stereo buffer holds twice as many samples. At 48000 Hz one piece lasts about 21
// ms.
constexpr uint32_t kDevice = 1024;
constexpr uint32_t kSeconds = 10;

// Rate, channels, bits. MakeVoices indexes the table with i % 8, so a table passed to it needs at
// least eight entries; each is used by four of the 32 voices.
const plat::VoiceFormat kFormats[] = {
    {44100, 2, 16}, {22050, 1, 16}, {11025, 1, 8}, {48000, 2, 16},
    {22050, 2, 8},  {44100, 1, 16}, {8000, 1, 8},  {32000, 2, 16},
};
// The rates of the stock data set only.
const plat::VoiceFormat kStockFormats[] = {
    {44100, 2, 16}, {22050, 1, 16}, {11025, 1, 8},  {22050, 1, 8},
    {22050, 2, 16}, {44100, 1, 16}, {11025, 1, 16}, {22050, 1, 16},
};

// The volume is in hundredths of a decibel, as the SDL comparison's gain formula shows; 0 leaves
// the level unchanged.
struct Voices {
    plat::VoiceFormat format;
    std::vector<uint8_t> bytes;
    int32_t volume, pan;
};

std::vector<Voices> MakeVoices(const plat::VoiceFormat* formats = kFormats) {
    std::vector<Voices> voices;
    for (int i = 0; i < 32; ++i) {
        const plat::VoiceFormat& f = formats[i % 8];
        uint32_t frames = f.rate * (1 + i % 3);  // 1 to 3 s, so loops wrap during the run
        // Voice 0 has 44100 frames of two 16-bit channels, 176,400 bytes; voice 1 lasts 2 s in
        // 16-bit mono, 88,200 bytes.
        std::vector<uint8_t> bytes(frames * f.channels * f.bits / 8);
        // The sine is written byte by byte whatever the format, between 28 and 228, so a 16-bit
        // sample is made of two neighbouring values. The load is what matters here, not the sound.
        for (uint32_t k = 0; k < bytes.size(); ++k)
            bytes[k] = static_cast<uint8_t>(128 + 100 * std::sin(k * 0.01 * (i + 1)));
        // Volumes step from 0 to -900 and pans from -4000 to 4000. As 4 divides 8, a format always
        // meets the same volume, while its pan and length vary.
        voices.push_back({f, std::move(bytes), -300 * (i % 4), (i % 5 - 2) * 2000});
    }
    return voices;
}

void Mix32Voices(benchmark::State& state, bool muted, const plat::VoiceFormat* formats = kFormats) {
    const auto rate = static_cast<uint32_t>(state.range(0));
    plat::Mixer mixer(rate);
    for (const Voices& src : MakeVoices(formats)) {
        plat::Voice* v = mixer.AddVoice(src.format, static_cast<uint32_t>(src.bytes.size()));
        // The bytes are copied into the mixer, because the list from MakeVoices is gone once this
        // loop ends.
        std::copy(src.bytes.begin(), src.bytes.end(), mixer.Data(v));
        mixer.SetVolume(v, src.volume);
        mixer.SetPan(v, src.pan);
        mixer.Play(v, true);
    }
    // The mute is set outside the mixer object, so it has to be cleared after the run or it would
    // carry over to the next benchmark.
    plat::SetMuted(muted);
    std::vector<int16_t> out(kDevice * 2);
    for (auto _ : state) {
        // Rounds up to whole pieces: 441,000 frames at 44100 Hz take 431 calls. The voices are not
        // rewound between rounds, so each round goes on from where the last one stopped.
        for (uint32_t done = 0; done < rate * kSeconds; done += kDevice) {
            mixer.Render(out.data(), kDevice);
            benchmark::DoNotOptimize(out.data());
        }
    }
    plat::SetMuted(false);
    state.counters["audio_seconds"] = kSeconds;
}

void BM_Mix32Voices10Seconds(benchmark::State& state) {
    Mix32Voices(state, false);
}
BENCHMARK(BM_Mix32Voices10Seconds)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

void BM_Mix32StockVoices10Seconds(benchmark::State& state) {
    Mix32Voices(state, false, kStockFormats);
}
BENCHMARK(BM_Mix32StockVoices10Seconds)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

void BM_Mix32VoicesMuted10Seconds(benchmark::State& state) {
    Mix32Voices(state, true);
}
BENCHMARK(BM_Mix32VoicesMuted10Seconds)->Arg(44100)->Unit(benchmark::kMillisecond);

// The comparison: each voice through its own SDL_AudioStream to float stereo at the
// device's rate, looped by putting its bytes again, the results summed with the
// voice's gains and converted to 16 bits.
void BM_SdlStreams32Voices10Seconds(benchmark::State& state) {
    const auto rate = static_cast<int>(state.range(0));
    struct Stream {
        SDL_AudioStream* stream;
        const Voices* src;
        float gl, gr;
    };
    // The streams point into this vector, so it must neither grow nor be destroyed while they are
    // in use.
    std::vector<Voices> voices = MakeVoices();
    std::vector<Stream> streams;
    for (const Voices& v : voices) {
        SDL_AudioFormat fmt = v.format.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
        SDL_AudioStream* s =
            SDL_NewAudioStream(fmt, static_cast<uint8_t>(v.format.channels),
                               static_cast<int>(v.format.rate), AUDIO_F32SYS, 2, rate);
        // A volume of -300 gives 10 to the power -0.15, a factor of about 0.71.
        float g = std::pow(10.0f, static_cast<float>(v.volume) / 2000.0f);
        streams.push_back({s, &v, g, g});
    }
    std::vector<float> piece(kDevice * 2), mix(kDevice * 2);
    std::vector<int16_t> out(kDevice * 2);
    // In bytes, as SDL counts: 2048 floats make 8192.
    const int want = static_cast<int>(piece.size() * sizeof(float));
    for (auto _ : state) {
        for (uint32_t done = 0; done < static_cast<uint32_t>(rate) * kSeconds; done += kDevice) {
            std::fill(mix.begin(), mix.end(), 0.0f);
            for (Stream& s : streams) {
                // The amount available is counted after conversion, and one loop of the source may
                // not fill a piece, so whole loops are added until it does. What is left over
                // stays queued for the next piece.
                while (SDL_AudioStreamAvailable(s.stream) < want)
                    SDL_AudioStreamPut(s.stream, s.src->bytes.data(),
                                       static_cast<int>(s.src->bytes.size()));
                SDL_AudioStreamGet(s.stream, piece.data(), want);
                for (uint32_t k = 0; k < kDevice; ++k) {
                    mix[k * 2] += piece[k * 2] * s.gl;
                    mix[k * 2 + 1] += piece[k * 2 + 1] * s.gr;
                }
            }
            for (size_t k = 0; k < mix.size(); ++k)
                out[k] = static_cast<int16_t>(std::clamp(mix[k] * 32767.0f, -32768.0f, 32767.0f));
            benchmark::DoNotOptimize(out.data());
        }
    }
    for (Stream& s : streams)
        SDL_FreeAudioStream(s.stream);
    state.counters["audio_seconds"] = kSeconds;
}
BENCHMARK(BM_SdlStreams32Voices10Seconds)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

// Counters in dB below the tone: the strongest image or alias of each case, and the worst.
void BM_ImageRejection(benchmark::State& state) {
    // The source rate, the mixing rate and the tone. In 48k_23k the tone lies above 22050 Hz, half
    // the mixing rate, so the output cannot hold it and whatever is left of it is an alias.
    const struct {
        const char* name;
        uint32_t from, mix;
        double hz;
    } cases[] = {
        {"11k_3k", 11025, 44100, 3000},       {"22k_5k", 22050, 44100, 5000},
        {"22k_8k", 22050, 44100, 8000},       {"48k_18k", 48000, 44100, 18000},
        {"48k_23k", 48000, 44100, 23000},     {"11k_3k_at48k", 11025, 48000, 3000},
        {"22k_8k_at48k", 22050, 48000, 8000}, {"44k_15k_at48k", 44100, 48000, 15000},
    };
    for (auto _ : state) {
        // A floor below the expected results; values nearer to 0 dB are worse, hence the maximum.
        double worst = -200;
        for (const auto& c : cases) {
            double db = tonespectrum::SpuriousDb(c.from, c.mix, c.hz);
            state.counters[c.name] = db;
            worst = std::max(worst, db);
        }
        state.counters["worst"] = worst;
    }
}
// One iteration is enough, as the result is in the counters and not in the time.
BENCHMARK(BM_ImageRejection)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
