// SPDX-License-Identifier: GPL-3.0-or-later
// taldrin-sounds: writes the stock data set's sound effects, music and broadcasts.
//   taldrin-sounds [--espeak PROGRAM] [--texts FOLDER] [--report] OUTDIR [FILE...]
// Without FILEs it writes them all, several at once; --report prints each file's
// length, loudness and peak.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Catalogue.h"
#include "WavFile.h"

// Parses the options, picks the catalogue entries to make and lets a pool of threads render them
// into OUTDIR. Each worker claims an index from a shared counter, renders that entry, levels it to
// its loudness target, then quantises, encodes and writes it. The job list and context are set up
// before the threads start, and the workers' messages go through one mutex. The exit status is 2
// for bad usage or an unknown name, 1 if the folder or a sound could not be made, and 0 otherwise.
int main(int argc, char** argv) {
    snd::Context context;
    context.textFolder = TALDRIN_SOUND_TEXTS;  // the scripts beside the generator's sources
    std::string outDir;
    std::vector<std::string> wanted;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--espeak") && i + 1 < argc) {
            context.espeak = argv[++i];
        } else if (!std::strcmp(argv[i], "--texts") && i + 1 < argc) {
            context.textFolder = argv[++i];
        } else if (!std::strcmp(argv[i], "--report")) {
            report = true;
        } else if (outDir.empty()) {
            outDir = argv[i];
        } else {
            wanted.push_back(argv[i]);
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr,
                     "usage: taldrin-sounds [--espeak PROGRAM] [--texts FOLDER] [--report] OUTDIR "
                     "[FILE...]\n");
        return 2;
    }
    std::error_code made;
    // A folder that already exists is no error here; failures come back in `made` instead of as an
    // exception.
    std::filesystem::create_directories(outDir, made);
    if (made) {
        std::fprintf(stderr, "taldrin-sounds: cannot make %s: %s\n", outDir.c_str(),
                     made.message().c_str());
        return 1;
    }
    std::vector<const snd::Entry*> jobs;
    for (const snd::Entry& e : snd::Catalogue()) {
        bool take = wanted.empty();
        for (const std::string& w : wanted)
            take = take || w == e.file;
        if (take) jobs.push_back(&e);
    }
    // Comparing counts finds a name that matched nothing: two names and one job stop here. A name
    // given twice stops here too, since its entry is taken once.
    if (jobs.size() != (wanted.empty() ? snd::Catalogue().size() : wanted.size())) {
        std::fprintf(stderr, "taldrin-sounds: unknown file name\n");
        return 2;
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex logLock;
    auto worker = [&] {
        // The atomic increment gives an index to one thread only; a thread ends when its index is
        // past the list.
        for (size_t k; (k = next++) < jobs.size();) {
            const snd::Entry& e = *jobs[k];
            snd::Sound sound;
            bool ok = e.render(context, sound);
            std::string path = outDir + "/" + e.file;
            double reached = 0;
            if (ok) reached = snd::LevelTo(sound, e.lufs, e.measure, e.loops, snd::kPeakCeilingDb);
            ok = ok && snd::WriteFileAtomically(path, snd::EncodeWav(snd::Quantise(sound)));
            if (ok && std::fabs(reached - e.lufs) > 0.5) {
                // Too loud a target for the ceiling: the peaks cannot bend far enough.
                std::lock_guard<std::mutex> hold(logLock);
                std::fprintf(stderr, "taldrin-sounds: %s reaches %.1f LUFS, not %.1f\n", e.file,
                             reached, e.lufs);
            }
            if (ok && report) {
                std::lock_guard<std::mutex> hold(logLock);
                // The floor of 1e-9 keeps log10 finite for silence, which prints as -180 dBFS.
                std::printf("%-16s %6.2f s  %6.1f LUFS (target %5.1f)  peak %6.2f dBFS\n", e.file,
                            double(sound.frames()) / sound.rate, reached, e.lufs,
                            20 * std::log10(std::max(snd::Peak(sound), 1e-9)));
            }
            if (!ok) {
                std::lock_guard<std::mutex> hold(logLock);
                std::fprintf(stderr, "taldrin-sounds: cannot make %s\n", path.c_str());
                // Only the exit status changes; the remaining jobs still run.
                failed = true;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one
    // thread.
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back(worker);
    // The workers use main's locals by reference, so they must end before `failed` is read and the
    // locals go.
    for (std::thread& t : pool)
        t.join();
    return failed ? 1 : 0;
}
