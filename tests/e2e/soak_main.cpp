// SPDX-License-Identifier: GPL-3.0-or-later
// taldrin-soak: whole games one after another in one process, on the headless backend
// with the tests' autopilot at the mouse and, at random moments, a minimise and restore,
// a loss of the display's surfaces, an Escape or a close of the window. After every
// screen it checks that the screen left nothing behind (pool blocks, video memory, wave
// slots, the stream, anim slots); after every game that ERROR.TXT holds only the
// messages a game on the stock data gives, that the peak resident size stays within the
// game's video memory peak plus 48 MB, and that it does not grow from game to game.
// Every game must run until the soak closes its window, at the frame limit or at the
// random moment it chose.
//
// usage: taldrin-soak [--games N] [--seed S] [--max-frames N] [--data DIR] [--work DIR]
// Prints one line per game and a summary; exits 1 on any finding.
#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "app/GameMain.h"
#include "app/GlobalMenu.h"
#include "core/Services.h"
#include "platform/Files.h"
#include "platform/InputScript.h"
#include "platform/Platform.h"
#include "platform/Sanitizers.h"
#include "res/MemoryPool.h"
#include "scores/HighScoreTable.h"
#include "support/Autopilot.h"
#include "support/Leftovers.h"
#include "support/StockData.h"

namespace fs = std::filesystem;

// The sanitizer's shadow memory and quarantine of freed blocks swell the resident size
// and hide the heap: only the leftovers and ERROR.TXT are checked there.
constexpr bool kMemoryBounds = !plat::kAddressSanitizer;

using plat::ScriptEvent;
using plat::ScriptEventType;

namespace {

int findings = 0;
int screensChecked = 0;
uint32_t vidMemPeak = 0, vidMemPeakAll = 0;

void Finding(const char* format, const std::string& what, int32_t code) {
    ++findings;
    std::printf("FINDING: ");
    std::printf(format, what.c_str(), code);
    std::printf("\n");
}

// Kilobytes from a /proc/self/status line.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return -1;
}

// Starts the peak (VmHWM) again from the resident size now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void CheckAfterScreen(int id, int32_t code) {
    ++screensChecked;
    const std::string screen = "screen " + std::to_string(id);
    if (MenuScreenId(code) == kMenuEnd) Finding("%s failed (code %d)", screen, code);
    vidMemPeak = std::max(vidMemPeak, gGraphics->VidMemPeak);
    vidMemPeakAll = std::max(vidMemPeakAll, vidMemPeak);
    for (const std::string& left : Leftovers()) {
        ++findings;
        std::printf("FINDING: %s left %s\n", screen.c_str(), left.c_str());
    }
}

int runningScreen = 0;

template <int Id>
int32_t Checked(int32_t argument) {
    runningScreen = Id;
    const int32_t code = GameScreens().screens[Id](argument);
    CheckAfterScreen(Id, code);
    return code;
}

template <int... Ids>
ScreenTable CheckedTable(std::integer_sequence<int, Ids...>) {
    ScreenTable table;
    ((table.screens[Ids] = GameScreens().screens[Ids] ? &Checked<Ids> : nullptr), ...);
    return table;
}

// The autopilot, with the window's and the player's disturbances mixed in at random.
class Disturbances : public plat::InputFeed {
  public:
    Disturbances(Autopilot* pilot, uint32_t seed, uint64_t maxFrames, bool full)
        : pilot_(pilot), random_(seed) {
        // A third of the games are closed at a random moment, the rest play on to their
        // end or to the frame limit; an Escape is pressed about once a game.
        if (Chance(3) && !full) closeAt_ = Between(30, maxFrames);
        frameLimit_ = maxFrames;
        full_ = full;
        escapeOdds_ = static_cast<uint32_t>(std::max<uint64_t>(maxFrames, 60));
        plat::SetInputFeed(this);
    }
    ~Disturbances() override { plat::SetInputFeed(pilot_); }

    int minimised = 0, losses = 0, escapes = 0, closed = 0;
    // The frame the soak closes the window at; a game that ends before it, or not by
    // the soak's close (the headless backend's idle close), did not play what it asked.
    uint64_t EndAt() const { return std::min(closeAt_, frameLimit_); }

    void Feed(uint64_t frame, std::vector<ScriptEvent>* events) override {
        if (minimisedNow_) {
            // One minimised turn or a few, then back.
            if (Chance(2)) {
                events->push_back(Event(frame, ScriptEventType::Move));
                return;
            }
            minimisedNow_ = false;
            events->push_back(Event(frame, ScriptEventType::Restore));
            return;
        }
        pilot_->Feed(frame, events);
        if (frame == lastFrame_) return;
        lastFrame_ = frame;
        if (runningScreen == kMenuHighScores) {
            TypeNameAndLeave(frame, events);
        } else {
            highScoresSince_ = UINT64_MAX;
        }
        if (escapeUpAt_ == frame) events->push_back(Key(frame, false));
        if (closed) return;
        if (frame >= frameLimit_ || frame == closeAt_) {
            ++closed;
            events->push_back(Event(frame, ScriptEventType::Quit));
        } else if (!full_ && Chance(escapeOdds_)) {
            ++escapes;
            events->push_back(Key(frame, true));
            escapeUpAt_ = frame + Between(1, 6);
        } else if (Chance(4000)) {
            ++losses;
            events->push_back(Event(frame, ScriptEventType::LoseSurfaces));
        } else if (Chance(4000)) {
            ++minimised;
            minimisedNow_ = true;
            events->push_back(Event(frame, ScriptEventType::Minimise));
        }
    }

  private:
    // The autopilot only clicks: a name for a new high score, then Escape back to the
    // start screen, so that a won game goes on round the screens.
    void TypeNameAndLeave(uint64_t frame, std::vector<ScriptEvent>* events) {
        if (highScoresSince_ == UINT64_MAX) highScoresSince_ = frame;
        static const uint8_t keys[] = {0x1E, 0x1F, 0x20,
                                       0x21, 0x1C, 0x01};  // A S D F Return Escape
        const uint64_t t = frame - highScoresSince_;
        const uint64_t k = t / 20;
        if (k >= sizeof keys || t % 20 > 3 || t % 20 == 1 || t % 20 == 2) return;
        ScriptEvent e = Event(frame, ScriptEventType::Key);
        e.key = keys[k];
        e.down = t % 20 == 0;
        events->push_back(e);
    }
    bool Chance(uint32_t odds) { return random_() % odds == 0; }
    uint64_t Between(uint64_t low, uint64_t high) { return low + random_() % (high - low + 1); }
    static ScriptEvent Event(uint64_t frame, ScriptEventType type) {
        ScriptEvent e;
        e.frame = frame;
        e.type = type;
        return e;
    }
    static ScriptEvent Key(uint64_t frame, bool down) {
        ScriptEvent e = Event(frame, ScriptEventType::Key);
        e.key = 0x01;  // Escape
        e.down = down;
        return e;
    }

    Autopilot* pilot_;
    std::mt19937 random_;
    uint64_t closeAt_ = UINT64_MAX, frameLimit_ = UINT64_MAX, escapeUpAt_ = UINT64_MAX;
    uint64_t lastFrame_ = UINT64_MAX, highScoresSince_ = UINT64_MAX;
    uint32_t escapeOdds_ = 1;
    bool minimisedNow_ = false;
    bool full_ = false;
};

// What a game on the stock data may log: the table's file before the first save, the
// level's report of its video memory, and the empty line the log starts with.
bool Expected(const std::string& line) {
    return line.empty() || line == "Kann scores nicht oeffnen !" ||
           line.rfind("Max VidMem Use : ", 0) == 0;
}

void CheckErrorFile(const fs::path& file, int game) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!Expected(line)) Finding("unexpected line in ERROR.TXT: \"%s\" (game %d)", line, game);
}

}  // namespace

constexpr const char* kUsage =
    "usage: taldrin-soak [--games N] [--seed S] [--max-frames N] [--data DIR] [--work DIR]\n"
    "Plays N whole games in one process under the tests' autopilot; prints one line per\n"
    "game and a summary, and exits 1 on any finding.\n";

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("taldrin-soak %s\n", build::kVersion);
            return 0;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "taldrin-soak: %s needs a value\n%s", argv[argc - 1], kUsage);
        return 2;
    }
    int games = 3;
    uint32_t seed = 1;
    uint64_t maxFrames = 20000;
    std::string data = StockDataFolder(), work = "soak-work";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--games") {
            games = std::atoi(v.c_str());
        } else if (a == "--seed") {
            seed = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--max-frames") {
            maxFrames = std::strtoull(v.c_str(), nullptr, 10);
        } else if (a == "--data") {
            data = v;
        } else if (a == "--work") {
            work = v;
        } else {
            std::fprintf(stderr, "taldrin-soak: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    fs::remove_all(work);
    fs::create_directories(work);
    const ScreenTable table = CheckedTable(std::make_integer_sequence<int, 16>());
    std::mt19937 choices(seed);
    const long startResident = StatusKb("VmRSS");
    long firstHeap = -1, worstHeapGrowth = 0;
    long firstPeak = -1, worstPeak = 0, worstMargin = LONG_MAX;
    uint64_t totalFrames = 0;
    for (int game = 1; game <= games; ++game) {
        // Every game starts over in its own user folder; a third of them play the videos.
        const fs::path user = fs::path(work) / ("game-" + std::to_string(game));
        fs::create_directories(user);
        plat::PortOptions options;
        options.backend = "headless";
        options.dataDir = data;
        options.seed = seed * 1000 + static_cast<uint32_t>(game);
        plat::SetFolders(data, user.string());
        std::string error;
        if (!plat::StartPlatform(options, &error)) {
            std::fprintf(stderr, "taldrin-soak: %s\n", error.c_str());
            return 1;
        }
        ResetPeak();
        vidMemPeak = 0;
        {
            ServiceObjects services;
            FillDefaultHighScores(highScores);
            // The first game plays the videos and on to the frame limit, the measure the
            // others' peaks are held to; a third of the rest play the videos.
            highScores.playVideos = game == 1 || choices() % 3 == 0 ? 1 : 0;
            SaveHighScores();
            Autopilot::Options pilotOptions;
            pilotOptions.switchEvery = static_cast<int>(300 + choices() % 1200);
            Autopilot pilot(pilotOptions);
            Disturbances disturbances(&pilot, choices(), maxFrames, game == 1);
            if (GameMain(table) != kGameEnded)
                Finding("game %s: GameMain failed (%d)", std::to_string(game), 1);
            const uint64_t frames = plat::PresentedFrames();
            totalFrames += frames;
            if (!disturbances.closed || frames < disturbances.EndAt())
                Finding("game %s ended by itself after %d frames", std::to_string(game),
                        static_cast<int32_t>(frames));
            std::printf(
                "game %d: %llu frames (closed at %llu), %d screens so far, minimised %d, "
                "surfaces lost %d, Escape %d, ",
                game, static_cast<unsigned long long>(frames),
                static_cast<unsigned long long>(disturbances.EndAt()), screensChecked,
                disturbances.minimised, disturbances.losses, disturbances.escapes);
        }
        plat::StopPlatform();
        CheckErrorFile(user / "ERROR.TXT", game);
        const long peak = StatusKb("VmHWM");
        const long heap = static_cast<long>(mallinfo2().uordblks / 1024);
        // The whole process counts, the libraries' pages included.
        const long bound = static_cast<long>(vidMemPeak / 1024) + 48 * 1024;
        std::printf("VidMemPeak %u KB, peak resident %ld KB, heap in use after it %ld KB\n",
                    vidMemPeak / 1024, peak, heap);
        worstMargin = std::min(worstMargin, bound - peak);
        if (kMemoryBounds && peak > bound)
            Finding("game %s: peak resident %d KB over VidMemPeak + 48 MB", std::to_string(game),
                    static_cast<int32_t>(peak));
        if (firstHeap < 0) {
            firstHeap = heap;
            firstPeak = peak;
        }
        // The allocator keeps freed pages, so the resident size after a game is its peak;
        // a leak shows in the heap in use.
        worstHeapGrowth = std::max(worstHeapGrowth, heap - firstHeap);
        if (kMemoryBounds && heap > firstHeap + 2048)
            Finding("game %s: the heap in use grew to %d KB", std::to_string(game),
                    static_cast<int32_t>(heap));
        worstPeak = std::max(worstPeak, peak);
        if (kMemoryBounds && peak > firstPeak + 2048)
            Finding("game %s: peak resident %d KB, over 2 MB above game 1's", std::to_string(game),
                    static_cast<int32_t>(peak));
        std::fflush(stdout);
    }
    const std::string margin =
        kMemoryBounds ? "at least " + std::to_string(worstMargin) + " KB below VidMemPeak + 48 MB"
                      : "not bounded under the sanitizers";
    std::printf(
        "%d games, %llu frames, %d screens checked; resident at start %ld KB, peak %ld KB "
        "(game 1 %ld KB, VidMemPeak %u KB, %s); heap in use after a game at most %ld KB "
        "above game 1's; %d findings\n",
        games, static_cast<unsigned long long>(totalFrames), screensChecked, startResident,
        worstPeak, firstPeak, vidMemPeakAll / 1024, margin.c_str(), worstHeapGrowth, findings);
    return findings ? 1 : 0;
}
