// SPDX-License-Identifier: GPL-3.0-or-later
// Every stock file the build reads, removed, cut short or overwritten with noise, under
// the screen, level or video that reads it, run in-process: it ends with a message or
// runs on, and leaves nothing behind either way. Which run reads which file is found by
// running each on the stock data and watching the files it opens, so a file added to
// the data set is covered without a change here.
//
// CI runs every file removed and 30 seeded damaged files; TALDRIN_DAMAGE_ALL=1 does every
// file three ways (scripts/damaged-data).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "app/GlobalMenu.h"
#include "core/Services.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "scores/HighScoreTable.h"
#include "screens/ScreenRun.h"
#include "screens/Screens.h"
#include "support/GameRun.h"
#include "support/Leftovers.h"
#include "support/LevelFeed.h"
#include "video/VideoPlayer.h"

namespace fs = std::filesystem;

namespace {

struct Reader {
    std::string name;
    std::function<int32_t()> run;
    std::string script;
};

std::string Clicks(const std::vector<std::pair<int, int>>& at, int quit) {
    std::string script;
    int frame = 10;
    for (const auto& [x, y] : at) {
        script += ClickAt(frame, x, y);
        frame += 10;
    }
    return script + std::to_string(quit) + " quit\n";
}

int32_t Video(const char* name) {
    return PlayVideo(*gGraphics, name);
}

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = [] {
        const std::pair<int, int> next{500, 555};
        std::vector<Reader> r = {
            {"start", [] { return StartScreen(0); }, "30 quit\n"},
            {"high scores", [] { return HighScoreScreen(1 | 2 << 1 | 4000 << 4); }, "30 quit\n"},
            {"how to play", [] { return HowToPlayScreen(0); },
             Clicks({next, next, next, next}, 80)},
            {"history: about", [] { return HistoryScreen(0); },
             Clicks({{100, 200},
                     next,
                     next,
                     next,
                     next,
                     next,
                     next,
                     next,
                     next,
                     next,
                     next,
                     next,
                     next},
                    160)},
            {"history: history", [] { return HistoryScreen(0); },
             Clicks({{100, 275}, next, next, next, next, next, next, next, next}, 120)},
            {"history: radio", [] { return HistoryScreen(0); },
             Clicks({{100, 350}, {100, 220}, {100, 295}, {100, 370}}, 80)},
            {"history: speech", [] { return HistoryScreen(0); }, Clicks({{100, 425}}, 40)},
            {"map", [] { return MapScreen(0); }, "30 quit\n"},
            {"lost", [] { return WinLostScreen(4); }, "30 quit\n"},
            {"won", [] { return WinLostScreen(11 + 16 * 500); }, "30 quit\n"},
            {"logo video", [] { return Video("video\\brinlogo.avi"); }, "60 quit\n"},
            {"publisher video", [] { return Video("video\\us\\Morvane.AVI"); }, "60 quit\n"},
            {"intro video", [] { return Video("video\\us\\TDintro.avi"); }, "60 quit\n"},
            {"won video", [] { return Video("video\\tdcut03.avi"); }, "60 quit\n"},
            {"lost video", [] { return Video("video\\tdlost.avi"); }, "60 quit\n"},
        };
        for (int level = 0; level < 6; ++level)
            for (int health : {0, 25, 50, 75, 100})
                r.push_back({"level map " + std::to_string(level) + " " + std::to_string(health),
                             [=] { return LevelMapScreen(level | health << 3 | 900 << 10); },
                             "30 quit\n"});
        for (int level = 0; level < 6; ++level)
            r.push_back({"level " + std::to_string(level),
                         [=] {
                             plat::srand(7);
                             return RunLevel(level);
                         },
                         "200 quit\n"});
        // A level won and one lost, for the pictures and sounds of their ends.
        r.push_back({"level won",
                     [] {
                         plat::srand(7);
                         LevelFeed feed([](int, LevelState& l, auto*) { l.levelTimer = 1; });
                         return RunLevel(0);
                     },
                     "400 quit\n"});
        r.push_back({"level lost",
                     [] {
                         plat::srand(7);
                         LevelFeed feed([](int, LevelState& l, auto*) { l.battle.baseHealth = 0; });
                         return RunLevel(1);
                     },
                     "400 quit\n"});
        return r;
    }();
    return readers;
}

struct Outcome {
    int32_t code = -1;
    std::vector<std::string> errors;
    std::vector<std::string> leftovers;
};

Outcome Run(const Reader& reader, const GameSetup& setup) {
    Outcome out;
    GameRun run(setup);
    EXPECT_TRUE(run.Started());
    if (!run.Started()) return out;
    FillDefaultHighScores(highScores);
    highScores.playVideos = 0;
    out.code = reader.run();
    out.leftovers = Leftovers();
    out.errors = run.Finish();
    return out;
}

std::set<std::string>* opened = nullptr;

void Note(const std::string& path) {
    if (opened) opened->insert(fs::weakly_canonical(path).string());
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct StockFile {
    std::string game;  // as the game spells it, with backslashes
    std::string path;
    const Reader* reader;
};

// Every stock file some reader opens, with the first reader that does.
const std::vector<StockFile>& FilesRead() {
    static const std::vector<StockFile> files = [] {
        std::map<std::string, const Reader*> readerOf;
        for (const Reader& reader : Readers()) {
            std::set<std::string> seen;
            opened = &seen;
            plat::SetReadObserver(Note);
            const Outcome o = Run(reader, GameSetup{reader.script, {}, {}});
            plat::SetReadObserver(nullptr);
            opened = nullptr;
            EXPECT_NE(o.code, 0) << reader.name;
            for (const std::string& p : seen)
                readerOf.emplace(p, &reader);
        }
        std::vector<StockFile> out;
        // Named as the game names them, under the view (its folders are links).
        const fs::path root = StockDataFolder();
        for (const auto& e : fs::recursive_directory_iterator(
                 root, fs::directory_options::follow_directory_symlink)) {
            if (!e.is_regular_file()) continue;
            const std::string path = fs::canonical(e.path()).string();  // as Note() has it
            auto found = readerOf.find(path);
            if (found == readerOf.end()) continue;
            std::string game = e.path().lexically_relative(root).string();
            std::replace(game.begin(), game.end(), '/', '\\');
            out.push_back({game, path, found->second});
        }
        std::sort(out.begin(), out.end(),
                  [](const StockFile& a, const StockFile& b) { return a.game < b.game; });
        return out;
    }();
    return files;
}

enum class Damage { kRemoved, kTruncated, kNoise };

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void RunDamaged(const StockFile& file, Damage damage, uint32_t seed) {
    std::mt19937 random(seed);
    GameSetup setup{file.reader->script, {}, {}};
    std::string what = "removed";
    if (damage == Damage::kRemoved) {
        setup.missing.push_back(file.game);
    } else {
        std::string bytes = Bytes(file.path);
        if (damage == Damage::kTruncated) {
            bytes.resize(bytes.empty() ? 0 : random() % bytes.size());
            what = "cut to " + std::to_string(bytes.size()) + " bytes";
        } else {
            for (char& c : bytes)
                c = static_cast<char>(random());
            what = "noise";
        }
        setup.replaced.emplace_back(file.game, bytes);
    }
    SCOPED_TRACE(file.game + " " + what + " under " + file.reader->name);
    const Outcome o = Run(*file.reader, setup);
    // Ended: with a message, naming the file when it is missing. Otherwise it ran on to
    // the script's close of the window, with a missing file still named (a video that
    // cannot be opened is only reported on the standard output, and skipped).
    bool named = false;
    for (const std::string& e : o.errors)
        named = named || Lower(e).find(Lower(file.game)) != std::string::npos;
    const bool video = file.game.rfind("video\\", 0) == 0;
    if (o.code == kMenuEnd) {
        EXPECT_FALSE(o.errors.empty());
        EXPECT_TRUE(damage != Damage::kRemoved || named);
    } else {
        EXPECT_TRUE(o.code == kMenuWindowClosed || o.code > 0) << o.code;
        EXPECT_TRUE(o.leftovers.empty()) << o.leftovers.front();
        EXPECT_TRUE(damage != Damage::kRemoved || video || named);
    }
}

TEST(DamagedData, EveryFileTheGameReadsHasAReader) {
    // Every file of the build's language folders and of the common ones is opened by
    // one of the runs; the pictures and videos of the other languages are not read.
    std::set<std::string> read;
    for (const StockFile& f : FilesRead())
        read.insert(f.game);
    const char* languages[] = {"german", "english", "us", "holland", "ungarn"};
    const std::string own = languages[build::kLanguage];
    const fs::path root = StockDataFolder();
    for (const auto& e :
         fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink)) {
        if (!e.is_regular_file()) continue;
        const fs::path relative = e.path().lexically_relative(root);
        const std::string folder = relative.parent_path().filename().string();
        if (folder != own &&
            std::find(std::begin(languages), std::end(languages), folder) != std::end(languages))
            continue;
        std::string game = relative.string();
        std::replace(game.begin(), game.end(), '/', '\\');
        EXPECT_EQ(read.count(game), 1u) << game << " is read by none of the runs";
    }
}

TEST(DamagedData, EveryFileRemovedEndsWithItsNameOrRunsOn) {
    ASSERT_FALSE(FilesRead().empty());
    for (const StockFile& f : FilesRead())
        RunDamaged(f, Damage::kRemoved, 0);
}

TEST(DamagedData, SeededDamagedFilesEndWithAMessageOrRunOn) {
    const std::vector<StockFile>& files = FilesRead();
    ASSERT_FALSE(files.empty());
    if (std::getenv("TALDRIN_DAMAGE_ALL")) {
        for (const StockFile& f : files)
            for (Damage d : {Damage::kTruncated, Damage::kNoise})
                RunDamaged(f, d, static_cast<uint32_t>(std::hash<std::string>()(f.game)));
        return;
    }
    std::mt19937 pick(12);
    for (int i = 0; i < 30; ++i) {
        const StockFile& f = files[pick() % files.size()];
        RunDamaged(f, pick() % 2 ? Damage::kTruncated : Damage::kNoise, pick());
    }
}

}  // namespace
