// Running out of memory: every allocation the engine makes for a file (pictures,
// file images, frame surfaces, captures) is a logged failure, never an abort. The
// work runs in a child process under an address-space limit a little above what it
// already uses; the sanitizers reserve far more address space than that, so there
// the test is skipped.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "gfx/GfxFixtures.h"
#include "gfx/GraphicsSystem.h"
#include "res/EngineObject.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

long AddressSpaceInUse() {
    long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    if (std::fscanf(f, "%ld", &pages) != 1) pages = -1;
    std::fclose(f);
    return pages < 0 ? -1 : pages * ::sysconf(_SC_PAGESIZE);
}

bool Logged(const std::string& text) {
    for (int i = 0; i < ErrorCount(); ++i)
        if (text == ErrorText(i)) return true;
    return false;
}

// Each check that fails sets one bit of the child's exit status.
int RunLimited(const TempFolder& folder) {
    GraphicsSystem g;
    if (!fixture::Open(g, fixture::AllModes()[1])) return 1;
    const long inUse = AddressSpaceInUse();
    if (inUse < 0) return 1;
    const rlimit limit{static_cast<rlim_t>(inUse + (40L << 20)),
                       static_cast<rlim_t>(inUse + (40L << 20))};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 1;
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
    (void)folder;
    return status;
}

TEST(MemoryLimit, FailedAllocationsAreLoggedFailures) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit";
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

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int result = 64;
        try {
            result = RunLimited(folder);
        } catch (...) {  // keep the test runner's own handler out of the child
        }
        ::_exit(result);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
