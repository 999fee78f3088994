// SPDX-License-Identifier: GPL-3.0-or-later
// taldrin-pictures DATA_DIR [NAME_PART]: paints every picture and font of the stock data
// set into DATA_DIR. The same bytes on every run; files whose bytes are unchanged are not
// rewritten. With NAME_PART only the files whose path contains it are written.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FontMaker.h"
#include "Maps.h"
#include "PcxWriter.h"
#include "Quantise.h"
#include "Scenes.h"
#include "Screens.h"

namespace {

namespace fs = std::filesystem;

// Paints the stock pictures and fonts in two rounds of jobs shared out among worker threads. The
// first round makes the three level paintings, which the later pictures draw on, so it has to
// finish before the second is queued. Screens are then reduced to 256 colours, encoded in memory
// and handed to a writer that leaves unchanged files alone. A failed job is counted and the others
// go on. The folder order here must follow the language number passed to the painters.
const char* const kFolders[5] = {"german", "english", "us", "holland", "ungarn"};

// This and the filter are set before a worker starts and only read afterwards, so they need no
// lock.
fs::path gRoot;
std::string gFilter;
std::mutex gLogLock;
std::atomic<int> gFailures{0};

// Reports and counts, but does not stop anything: the caller has to return by itself. The lock
// keeps messages from several workers whole.
void Fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(gLogLock);
    std::fprintf(stderr, "taldrin-pictures: %s\n", what.c_str());
    ++gFailures;
}

void WriteIfChanged(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path path = gRoot / name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            if (old == bytes) return;
        }
    }
    // The bytes go to a neighbouring file first, so an interrupted write leaves the old picture
    // whole. Two jobs must not share a name, or they would share this file too.
    fs::path tmp = path;
    tmp += ".tmp";
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    // close() has flushed by now, so a full disk shows in the stream state. The rename is tried
    // only after a good write, and the comma expression then yields its error code.
    if (!out || (fs::rename(tmp, path, ec), ec)) Fail("cannot write " + path.string());
}

// Plain text match anywhere in the name: map_lev2 picks the five pictures map_lev20.pcx to
// map_lev2100.pcx.
bool Wanted(const std::string& name) {
    return gFilter.empty() || name.find(gFilter) != std::string::npos;
}

void WriteScreen(const std::string& name, std::unique_ptr<art::Canvas> c, uint32_t seed) {
    if (!c) return Fail("nothing painted for " + name);
    std::vector<uint8_t> rgb = c->ToRgb(seed, 2.0f);
    art::IndexedPicture ip;
    if (!art::Quantise(rgb, c->width(), c->height(), ip)) return Fail("cannot reduce " + name);
    // Dithered to 256 colours, the screens barely run-length encode: stored plain, the
    // game reads them in one go when a screen is entered.
    WriteIfChanged(name, pcx::EncodeIndexed(ip.pixels.data(), c->width(), c->height(),
                                            ip.palette.data(), pcx::Lines::Plain));
}

void RunAll(std::vector<std::function<void()>>& jobs) {
    std::atomic<size_t> next{0};
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of one.
    unsigned n = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < n; ++i)
        workers.emplace_back([&] {
            // The atomic next++ gives out each index once, so no job runs twice. A worker that
            // draws an index past the end leaves.
            for (size_t j; (j = next++) < jobs.size();)
                jobs[j]();
        });
    for (auto& w : workers)
        w.join();
    jobs.clear();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: taldrin-pictures DATA_DIR [NAME_PART]\n");
        return 2;
    }
    gRoot = argv[1];
    if (argc == 3) gFilter = argv[2];

    // The level paintings come first: the screens are built on views of them.
    std::unique_ptr<art::Canvas> levels[3];
    std::vector<std::function<void()>> jobs;
    for (int k = 0; k < 3; ++k)
        jobs.push_back([&levels, k] {
            // Painted even if the filter skips its file, because the screens need it. Each job
            // fills only its own slot, so no lock is needed.
            levels[k] = art::PaintLevel(k);
            std::string name = "pic/level0" + std::to_string(k + 1) + ".pcx";
            if (!Wanted(name)) return;
            // Full 24-bit colour; a little noise keeps the 16-bit display from banding.
            std::vector<uint8_t> rgb = levels[k]->ToRgb(11 + k, 6.0f);
            WriteIfChanged(name, pcx::EncodeRgb(rgb.data(), art::kLevelWidth, art::kLevelHeight));
        });
    RunAll(jobs);
    // Borrowed pointers: levels owns the canvases until main returns, after the last job is done.
    art::LevelArt art{{levels[0].get(), levels[1].get(), levels[2].get()}};

    for (int lang = 0; lang < 5; ++lang)
        for (const std::string& file : art::LanguagePictureNames()) {
            std::string name = std::string("pic/") + kFolders[lang] + "/" + file;
            if (!Wanted(name)) continue;
            jobs.push_back([&art, name, file, lang] {
                WriteScreen(name, art::PaintLanguagePicture(file, lang, art), 100 + lang);
            });
        }
    for (const char* file : {"win.pcx", "lost.pcx", "highscore.pcx"}) {
        std::string name = std::string("pic/") + file;
        if (!Wanted(name)) continue;
        jobs.push_back(
            [&art, name, file] { WriteScreen(name, art::PaintSharedPicture(file, art), 200); });
    }
    if (Wanted("pic/map.pcx"))
        jobs.push_back([] { WriteScreen("pic/map.pcx", art::PaintMap(0, 100), 300); });
    for (int group = 1; group <= 3; ++group)
        for (int health = 0; health <= 100; health += 25) {
            // Group and health are joined without a separator: group 1 at 0 gives map_lev10.pcx,
            // group 3 at 100 gives map_lev3100.pcx.
            std::string name =
                "pic/map_lev" + std::to_string(group) + std::to_string(health) + ".pcx";
            if (!Wanted(name)) continue;
            jobs.push_back([name, group, health] {
                WriteScreen(name, art::PaintMap(group, health), 300 + group);
            });
        }
    struct FontJob {
        const char* name;
        art::Face face;
        int size;
    };
    // Rows of the high-score table and its column titles.
    for (FontJob f : {FontJob{"pic/fontr.fnt", art::Face::BodyBold, 24},
                      FontJob{"pic/sfont.fnt", art::Face::Stencil, 22}}) {
        if (!Wanted(f.name)) continue;
        jobs.push_back([f] {
            bool ok = false;
            fnt::FontSpec spec = art::RasteriseFont(art::FontFile(f.face), f.size, ok);
            // A font that cannot be rasterised becomes an empty vector, so it meets an encoding
            // failure in the one test below.
            std::vector<uint8_t> bytes = ok ? fnt::EncodeFont1Bit(spec) : std::vector<uint8_t>();
            if (bytes.empty()) return Fail(std::string("cannot make ") + f.name);
            WriteIfChanged(f.name, bytes);
        });
    }
    RunAll(jobs);
    return gFailures ? 1 : 0;
}
