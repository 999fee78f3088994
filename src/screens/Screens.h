// SPDX-License-Identifier: GPL-3.0-or-later
// The menu screens: each takes the argument of its GlobalMenu code and
// returns the next code.
#pragma once

#include <cstdint>

int32_t StartScreen(int32_t argument);
int32_t HowToPlayScreen(int32_t argument);
int32_t HighScoreScreen(int32_t argument);
int32_t HistoryScreen(int32_t argument);
int32_t LevelMapScreen(int32_t argument);
int32_t WinLostScreen(int32_t argument);
int32_t MapScreen(int32_t argument);
