// One screen run in-process on the headless backend over the stock data set, driven
// by an input script: what it returned, the sounds it started and what it logged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/GlobalMenu.h"
#include "platform/Mixer.h"

// The stock data set's folder, or empty in a build that does not write it.
std::string StockDataFolder();

struct ScreenRun {
    int32_t result = -1;
    std::vector<plat::SoundStart> starts;
    std::string errorFile;  // "ERROR.TXT" as the run left it
};

// Runs `screen` with a data folder that mirrors the stock one without the files in
// `missing` ("pic/us/about005.pcx"). The window closes after `frames` frames, so a
// screen that never leaves returns 3.
ScreenRun RunScreen(ScreenFunction screen, const std::string& script,
                    const std::vector<std::string>& missing = {}, uint64_t frames = 3000);

// Script lines: a click at (x, y) pressed at `frame` and released at the next, the
// cursor moved there the frame before; a key held from `frame` for `frames` frames.
std::string ClickAt(uint64_t frame, int x, int y);
std::string KeyHeld(uint64_t frame, const char* key, uint64_t frames = 6);

// The labels of the started sounds whose file is one of `files`, in order.
std::vector<std::string> Started(const ScreenRun& run, const std::vector<std::string>& files);
