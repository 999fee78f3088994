// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite files: loading with and without surfaces, then painting every frame whole,
// mirrored, clipped at the edges and in the wrapping view, on an 8-bit and a 16-bit
// display.
#include "fuzz/FuzzSupport.h"
#include "gfx/GraphicsSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("s.spr", data, size);
    for (int bits : {8, 16}) {
        GraphicsSystem g;
        if (!g.InitDisplay(96, 64, bits, reinterpret_cast<plat::HWND>(1), nullptr)) return 0;
        for (int flags : {0, 5}) {
            if (g.qx_LoadAnim("s.spr", 0, flags) != 0) continue;
            const int frames = g.anims[0].frameCount < 8 ? g.anims[0].frameCount : 8;
            for (int f = 0; f < frames; ++f) {
                for (int mirror : {0, 1}) {
                    g.qx_PaintAnim(0, f, 40, 30, mirror);
                    g.qx_PaintAnim(0, f, -5, 60, mirror);
                    g.qx_PaintAnim(0, f, 90, -3, 2, 1, 7, 5, mirror);
                    g.qx_PaintAnim3(0, f, 90, 60, 0, 0, 1000, 1000, mirror, 0, 0, 0, 0, 96, 64, 100,
                                    70);
                }
            }
            g.qx_SetAnimAttributes(0, qx_COPYOX);
            g.qx_RestoreAnims();
            g.qx_FreeAnim(0);
        }
        g.ReleaseDisplay();
    }
    fuzz::TrimLog();
    return 0;
}
