// Reading and writing the high-score container, the one file the game writes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "platform/Files.h"
#include "res/FileAccess.h"

namespace {

// Times reading a 324-byte table back through FileAccess: a new temporary folder becomes both
// platform folders, the table is written there once before the timed loop, and the folder is
// deleted when the benchmark returns.
struct Folder {
    Folder() {
        char tmpl[] = "/tmp/taldrin-bench-XXXXXX";
        path = ::mkdtemp(tmpl);
        plat::SetFolders(path, path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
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
