// The software mixer: 32 voices of mixed PCM formats, all looping, mixed into 10 s
// of 44100 Hz stereo in device-sized pieces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Mixer.h"

namespace {

// Times plat::Mixer rendering ten seconds of sound from 32 looping voices. The voices are built
// once before the timed loop, with sine data and varied formats, lengths, volumes and pans. Render
// is then called for 1024 frames at a time into one reused stereo buffer, and the voices play on
// from one pass to the next.
void BM_Mix32Voices10Seconds(benchmark::State& state) {
    plat::Mixer mixer;
    const plat::VoiceFormat formats[] = {
        {44100, 2, 16}, {22050, 1, 16}, {11025, 1, 8}, {48000, 2, 16},
        {22050, 2, 8},  {44100, 1, 16}, {8000, 1, 8},  {32000, 2, 16},
    };
    std::vector<plat::Voice*> voices;
    for (int i = 0; i < 32; ++i) {
        const plat::VoiceFormat& f = formats[i % 8];
        uint32_t frames = f.rate * (1 + i % 3);  // 1 to 3 s, so loops wrap during the run
        plat::Voice* v = mixer.AddVoice(f, frames * f.channels * f.bits / 8);
        uint8_t* d = mixer.Data(v);
        for (uint32_t k = 0; k < mixer.Size(v); ++k)
            d[k] = static_cast<uint8_t>(128 + 100 * std::sin(k * 0.01 * (i + 1)));
        mixer.SetVolume(v, -300 * (i % 4));
        mixer.SetPan(v, (i % 5 - 2) * 2000);
        mixer.Play(v, true);
        voices.push_back(v);
    }
    constexpr uint32_t kDevice = 1024;
    constexpr uint32_t kSeconds = 10;
    std::vector<int16_t> out(kDevice * 2);
    for (auto _ : state) {
        // 441000 frames don't divide by 1024, so the loop makes 431 calls and renders 441344
        // frames, slightly over ten seconds.
        for (uint32_t done = 0; done < plat::Mixer::kRate * kSeconds; done += kDevice) {
            mixer.Render(out.data(), kDevice);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["audio_seconds"] = kSeconds;
}
BENCHMARK(BM_Mix32Voices10Seconds)->Unit(benchmark::kMillisecond);

}  // namespace
