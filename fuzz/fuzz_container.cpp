// SPDX-License-Identifier: GPL-3.0-or-later
// The scrambled container: the high-score file and the gun tables.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "res/FileAccess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("scores", data, size);
    static FileAccess files;
    for (int32_t expected : {0, 3, 324, 656}) {
        // The buffer has exactly `expected` bytes, so storing even one more runs past its end; 0
        // tries an empty buffer.
        std::vector<uint8_t> buffer(static_cast<size_t>(expected));
        files.ReadCryptFile("scores", buffer.data(), expected);
    }
    // `files` outlives the run, so the block goes back to its pool here.
    if (uint8_t* whole = files.LoadFile("scores")) files.PoolFree(whole);
    fuzz::TrimLog();
    return 0;
}
