// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts: loading, measuring and drawing a text with every kind of byte, also past
// the back buffer's edges.
#include "fuzz/FuzzSupport.h"
#include "gfx/GraphicsSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("f.fnt", data, size);
    static GraphicsSystem g;
    static bool open = g.InitDisplay(64, 32, 16, reinterpret_cast<plat::HWND>(1), nullptr);
    if (!open) return 0;
    Font* font = g.LoadFont("f.fnt");
    if (font) {
        static const char kText[] =
            "Ab \x81\x84\x8E\x94\x99\x9A\xE1\xC4\xD6\xDC\xDF\xE4\xF6\xFC"
            "z\x01\xFF";
        g.TextWidth(kText, font);
        g.DrawText(3, 10, kText, font, 0xFFFF);
        g.DrawText(-20, -5, kText, font, 0xFF);
        g.DrawText(60, 40, kText, font, 0xFF00);
        g.PoolFree(font);
    }
    fuzz::TrimLog();
    return 0;
}
