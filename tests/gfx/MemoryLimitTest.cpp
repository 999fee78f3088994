// SPDX-License-Identifier: GPL-3.0-or-later
// Running out of memory: every allocation the engine makes for a file (pictures,
// file images, frame surfaces) is a logged failure, never an abort.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "gfx/GfxFixtures.h"
#include "gfx/GraphicsSystem.h"
#include "res/EngineObject.h"
#include "support/ErrorLog.h"
#include "support/MemoryLimit.h"
#include "support/TempFolder.h"

namespace {

bool Logged(const std::string& text) {
    for (int i = 0; i < ErrorCount(); ++i)
        if (text == ErrorText(i)) return true;
    return false;
}

// Each check that fails sets one bit of the child's exit status.
int RunLimited() {
    GraphicsSystem g;
    if (!fixture::Open(g, fixture::AllModes()[1])) return 1;
    int status = 0;
    // 48 MB of pixels, inside what the engine takes but past what is left.
    if (g.OpenPicture("big.pcx", kDepth24) != nullptr ||
        !Logged("Kann IMG Speicher nicht Allocieren\n")) {
        status |= 2;
    }
    // Four surfaces of 32 MB: they cannot all be made, so the anim draws in software.
    const int nr = g.qx_LoadAnim("frames.spr", 0, 5);
    if (nr != 0 || g.anims[0].surfaces || !g.anims[0].FastPal || g.VidMemInUse != 0) status |= 4;
    if (g.qx_PaintAnim(0, 1, 100, 100, 1) != 1) status |= 8;
    g.FreeAllAnims();
    // A file larger than what is left to read it into.
    if (g.LoadFile("long.bin") != nullptr || !Logged("Kann Speicher nicht allocieren (long.bin)\n"))
        status |= 16;
    // A surface too large for what is left is refused with a result, not an exception.
    IDirectDrawSurface7* s = nullptr;
    if (g.CreateOffscreenSurface(8192, 4096, &s) != plat::DDERR_OUTOFMEMORY || s) status |= 32;
    g.ReleaseDisplay();
    return status;
}

TEST(MemoryLimit, FailedAllocationsAreLoggedFailures) {
    if (SanitizerBuild()) GTEST_SKIP() << "the sanitizers need more address space than the limit";
    TempFolder folder;
    std::string pcx(128, '\0');
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    fixture::Put16(pcx, 8, 4095);
    fixture::Put16(pcx, 10, 4095);
    pcx[65] = 3;
    fixture::Put16(pcx, 66, 4096);
    folder.Write("big.pcx", pcx);
    std::string frames(16, '\0');
    fixture::Put16(frames, 0, 'Q' | ('X' << 8));
    fixture::Put16(frames, 2, 4 | 0x10);
    fixture::Put16(frames, 4, 4);
    for (int k = 0; k < 4; ++k) {
        const size_t at = frames.size();
        frames.resize(at + 16 + 4 * 4096, '\0');
        fixture::Put16(frames, at, 1);
        fixture::Put16(frames, at + 2, 2);
        fixture::Put16(frames, at + 4, 4096);
        fixture::Put16(frames, at + 6, 4096);
    }
    folder.Write("frames.spr", frames + fixture::TestPalette());
    // Sparse: it takes no room on the disk.
    folder.Write("long.bin", "");
    ASSERT_EQ(::truncate(folder.File("long.bin").c_str(), 200L << 20), 0);
    TakeErrors();

    EXPECT_EQ(RunUnderAddressLimit(40u << 20, RunLimited), 0);
}

}  // namespace
