// SPDX-License-Identifier: GPL-3.0-or-later
// PCX, HSI/RAW and PIC through the picture dispatcher, at every depth request. The
// first byte picks the extension; a PIC's palette file is the rest of the input.
#include "fuzz/FuzzSupport.h"
#include "gfx/GraphicsSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* kNames[] = {"p.pcx", "p.hsi", "p.raw", "p.pic", "p.bin"};
    const char* name = kNames[data[0] % 5];
    fuzz::WriteInput(name, data + 1, size - 1);
    if (data[0] % 5 == 3) fuzz::WriteInput("p.PAL", data + 1, size > 64 ? 64 : size - 1);
    static GraphicsSystem g;
    for (int depth : {kDepthIndexed, kDepth16, kDepth24}) {
        IMG* img = g.OpenPicture(name, depth);
        if (img) g.PoolFree(img);
    }
    fuzz::TrimLog();
    return 0;
}
