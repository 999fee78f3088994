// SPDX-License-Identifier: GPL-3.0-or-later
// taldrin-sprites DATA_DIR [--sheets DIR]: writes spr\*.spr and the gun tables under
// dat\ into the data folder; with --sheets also a PNG sheet of every sprite.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sprites/Catalogue.h"
#include "sprites/GunTables.h"

// Builds the jobs from AllSprites on up to four threads, writes each result under spr and, when
// asked, a PNG sheet of it. The gun tables follow once the threads have finished. Failures are
// noted per job instead of stopping the run, so one bad sprite still lets the others be written;
// the exit code is 1 after such a failure and 2 for wrong arguments.
int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--sheets")) {
        std::fprintf(stderr, "usage: taldrin-sprites DATA_DIR [--sheets DIR]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path data = argv[1];
    std::string sheets = argc == 4 ? argv[3] : "";
    std::error_code ec;
    fs::create_directories(data / "spr", ec);
    fs::create_directories(data / "dat", ec);
    if (!sheets.empty()) fs::create_directories(sheets, ec);

    std::vector<spritegen::SpriteJob> jobs = spritegen::AllSprites();
    // Threads write to different elements at the same time, which int elements allow; vector<bool>
    // would pack neighbours into shared storage.
    std::vector<int> failed(jobs.size(), 0);
    // hardware_concurrency may return 0, hence the lower bound of one worker.
    unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            // Each worker takes its own stride, so no lock is needed: with four workers, worker 1
            // handles jobs 1, 5, 9 and so on.
            for (size_t i = w; i < jobs.size(); i += workers) {
                spritegen::IndexedSprite indexed;
                std::vector<uint8_t> bytes = spritegen::BuildSprite(jobs[i], &indexed);
                std::ofstream out(data / "spr" / jobs[i].file, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<long>(bytes.size()));
                if (bytes.empty() || !out) failed[i] = 1;
                if (!sheets.empty()) {
                    std::string png =
                        sheets + "/" + fs::path(jobs[i].file).stem().string() + ".png";
                    if (!spritegen::WriteSheetPng(indexed, png, jobs[i].drawnMirrored))
                        failed[i] = 1;
                }
            }
        });
    for (std::thread& t : threads)
        t.join();
    int status = 0;
    for (size_t i = 0; i < jobs.size(); ++i)
        if (failed[i]) {
            std::fprintf(stderr, "taldrin-sprites: could not write spr/%s\n", jobs[i].file.c_str());
            status = 1;
        }
    if (!spritegen::WriteGunTables(data.string())) {
        std::fprintf(stderr, "taldrin-sprites: could not write the gun tables\n");
        status = 1;
    }
    return status;
}
