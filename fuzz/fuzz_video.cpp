// SPDX-License-Identifier: GPL-3.0-or-later
// The video layer on arbitrary bytes: the demuxer and decoders FFmpeg picks for the
// file, the first pictures converted to the display's layout and the sound track.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/VideoDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("v.avi", data, size);
    plat::VideoDecoder decoder;
    if (!decoder.Open(fuzz::Scratch() + "/v.avi", nullptr, nullptr)) return 0;
    plat::PixelFormat format;  // 16-bit 5-6-5, as the game's display
    constexpr int kWidth = 64, kHeight = 48;
    std::vector<uint8_t> pixels(kWidth * 2 * kHeight);
    if (!decoder.SetOutput(kWidth, kHeight, format)) return 0;
    std::vector<int16_t> sound(4096 * 2);
    for (int i = 0; i < 12; ++i) {
        double at = 0;
        if (decoder.Next(&at) != 1) break;
        decoder.Convert(pixels.data(), kWidth * 2);
        decoder.FillSound(4096);
        decoder.TakeSound(sound.data(), 4096);
    }
    return 0;
}
