// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV reader on arbitrary bytes: open, then read the sample data in pieces of
// varying size, rewinding once, as the wave slots and the stream do.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "sound/WaveSoundRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("in.wav", data, size);
    WaveSoundRead reader;
    if (reader.Open("in.wav") != 0) return 0;
    std::vector<uint8_t> buffer(4096);
    uint32_t piece = size > 0 ? 1 + data[0] * 13u : 1;
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t got = 0;
        do {
            if (reader.Read(piece, buffer.data(), &got) != 0) return 0;
        } while (got > 0);
        if (reader.Rewind() != 0) return 0;
    }
    return 0;
}
