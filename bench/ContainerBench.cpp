// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the high-score container, the one file the game writes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Files.h"
#include "platform/TempFolder.h"
#include "res/FileAccess.h"

namespace {

// A fresh folder as the game's data and user folder.
struct Folder : plat::ScopedTempFolder {
    Folder() : plat::ScopedTempFolder("taldrin-bench") { plat::SetFolders(path(), path()); }
};

void BM_ReadCryptFile(benchmark::State& state) {
    Folder folder;
    FileAccess files;
    std::vector<uint8_t> table(324, 7);
    files.WriteCryptFile("scores", table.data(), 324);
    for (auto _ : state) {
        benchmark::DoNotOptimize(files.ReadCryptFile("scores", table.data(), 324));
    }
}
BENCHMARK(BM_ReadCryptFile);

}  // namespace
