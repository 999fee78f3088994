// SPDX-License-Identifier: GPL-3.0-or-later
// Running one real screen in-process on the headless backend with a scripted player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/GlobalMenu.h"
#include "support/GameRun.h"

struct ScreenOutcome {
    int32_t code = -1;
    uint64_t frames = 0;  // presented while the screen ran
    std::vector<std::string> errors;
    std::vector<std::string> sounds;  // started, by file name
    bool scoresWritten = false;
};

// The table starts as the defaults with PlayVideos 0 unless `playVideos`.
ScreenOutcome RunScreen(ScreenFunction screen, int32_t argument, const GameSetup& setup,
                        uint32_t playVideos = 0);

// A click at (x, y) at `frame` (press there, release a frame later).
std::string ClickAt(int frame, int x, int y);
std::string KeyPress(int frame, const char* key, int frames = 1);

bool AnyNaming(const std::vector<std::string>& messages, const std::string& text);
