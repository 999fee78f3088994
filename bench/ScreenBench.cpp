// SPDX-License-Identifier: GPL-3.0-or-later
// Entering a menu screen, from its call to its first presented frame on the real
// clock, beside reading the same files and converting the picture's pixels with
// SDL_ConvertSurface. bench/README.md has the figures.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameMain.h"
#include "app/GlobalMenu.h"
#include "core/Services.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"
#include "scores/HighScoreTable.h"
#include "screens/Screens.h"
#include "support/StockData.h"

namespace {

const std::string kData = StockDataFolder();

// In memory where there is such a folder: leaving the start screen saves the high
// scores, and the save's wait for the disk (fsync) lets the processor idle and slows
// the next entering by a quarter (the median; the fastest barely).
std::string UserFolderParent() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "";
}

struct UserFolder : plat::ScopedTempFolder {
    UserFolder() : plat::ScopedTempFolder("taldrin-bench", UserFolderParent()) {
        // The screen presents its first frame; the window closes before the second.
        Write("quit.script", "1 quit\n");
    }
};

struct ScreenFiles {
    ScreenFunction screen;
    int32_t argument;
    const char* picture;  // host paths under the data folder
    std::vector<const char*> whole;
    const char* music;
};

// Reads the whole file in one read into a buffer of its size, as a program that knows
// what it wants does; the bytes read.
size_t ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st;
    size_t n = 0;
    if (::fstat(fd, &st) == 0) {
        const size_t want = static_cast<size_t>(st.st_size);
        std::unique_ptr<char[]> bytes(new char[want]);
        const ssize_t got = ::read(fd, bytes.get(), want);
        benchmark::DoNotOptimize(bytes.get());
        n = got > 0 ? static_cast<size_t>(got) : 0;
    }
    ::close(fd);
    return n;
}

// The header, then the three seconds the stream's ring takes when it starts.
size_t ReadMusic(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    uint8_t header[44];
    size_t n = 0;
    if (::read(fd, header, sizeof header) == sizeof header) {
        uint32_t perSecond;
        std::memcpy(&perSecond, header + 28, 4);
        const size_t ring = 3 * size_t{perSecond};
        std::unique_ptr<char[]> bytes(new char[ring]);
        const ssize_t got = ::read(fd, bytes.get(), ring);
        benchmark::DoNotOptimize(bytes.get());
        n = sizeof header + (got > 0 ? static_cast<size_t>(got) : 0);
    }
    ::close(fd);
    return n;
}

std::chrono::steady_clock::time_point firstFrame;
void NoteFirstFrame(const plat::FrameView&, uint64_t presented) {
    if (presented == 1) firstFrame = std::chrono::steady_clock::now();
}

void EnterScreen(benchmark::State& state, const ScreenFiles& s) {
    UserFolder folder;
    plat::SetPresentObserver(NoteFirstFrame);
    for (auto _ : state) {
        plat::SetFolders(kData, folder.path());
        plat::PortOptions options;
        options.backend = "headless";
        options.inputScript = folder.File("quit.script");
        std::string error;
        if (!plat::StartPlatform(options, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto services = std::make_unique<ServiceObjects>();
        InitWindowAndDevices(plat::SW_SHOWNORMAL);
        FillDefaultHighScores(highScores);
        const auto start = std::chrono::steady_clock::now();
        const int32_t code = s.screen(s.argument);
        if (code != kMenuWindowClosed || plat::PresentedFrames() != 1) {
            state.SkipWithError("the screen did not present its frame");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(firstFrame - start).count());
        ShutdownApp();
        services.reset();
        plat::StopPlatform();
    }
    plat::SetPresentObserver(nullptr);
}

void ReadAndConvert(benchmark::State& state, const ScreenFiles& s) {
    // The picture's indices and palette as SDL_image decodes them, outside the timing:
    // the comparison converts pixels it already has.
    SDL_Surface* decoded = IMG_Load((kData + "/" + s.picture).c_str());
    if (!decoded) {
        state.SkipWithError("cannot decode the picture");
        return;
    }
    for (auto _ : state) {
        size_t total = ReadFile(kData + "/" + s.picture);
        for (const char* f : s.whole)
            total += ReadFile(kData + "/" + f);
        total += ReadMusic(kData + "/" + s.music);
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB565, 0);
        benchmark::DoNotOptimize(converted);
        benchmark::DoNotOptimize(total);
        SDL_FreeSurface(converted);
    }
    SDL_FreeSurface(decoded);
}

const ScreenFiles kStart = {
    StartScreen, 0, "pic/us/start.pcx", {"spr/cursor.spr", "sfx/shot1.wav"}, "sfx/Startscreen.wav"};
const ScreenFiles kMap = {MapScreen, 0, "pic/map.pcx", {"spr/cursor.spr"}, "sfx/about.wav"};
const ScreenFiles kLevelMap = {
    LevelMapScreen, 1 | 60 << 3, "pic/map_lev150.pcx", {"spr/cursor.spr"}, "sfx/gewonnen.wav"};

const ScreenFiles kHowToPlay = {HowToPlayScreen,
                                0,
                                "pic/us/howtoplay001.pcx",
                                {"spr/cursor.spr", "sfx/shot1.wav", "sfx/paper.wav"},
                                "sfx/gewonnen.wav"};

void BM_EnterStartScreen(benchmark::State& state) {
    EnterScreen(state, kStart);
}
void BM_ReadStartScreenFiles(benchmark::State& state) {
    ReadAndConvert(state, kStart);
}
void BM_EnterMapScreen(benchmark::State& state) {
    EnterScreen(state, kMap);
}
void BM_ReadMapScreenFiles(benchmark::State& state) {
    ReadAndConvert(state, kMap);
}
void BM_EnterLevelMapScreen(benchmark::State& state) {
    EnterScreen(state, kLevelMap);
}
void BM_ReadLevelMapScreenFiles(benchmark::State& state) {
    ReadAndConvert(state, kLevelMap);
}

void BM_EnterHowToPlayScreen(benchmark::State& state) {
    EnterScreen(state, kHowToPlay);
}
void BM_ReadHowToPlayScreenFiles(benchmark::State& state) {
    ReadAndConvert(state, kHowToPlay);
}

BENCHMARK(BM_EnterStartScreen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStartScreenFiles)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterMapScreen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMapScreenFiles)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterLevelMapScreen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLevelMapScreenFiles)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterHowToPlayScreen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHowToPlayScreenFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
