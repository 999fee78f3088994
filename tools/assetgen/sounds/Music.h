// SPDX-License-Identifier: GPL-3.0-or-later
// The screens' music: original pieces played by the band of Instruments.h.
#pragma once

#include <string>

#include "Score.h"
#include "Sound.h"

namespace snd {

inline constexpr int kMusicRate = 22050;

// Each builds its score; false (with `error`) if a part is malformed.
bool StartMarch(Score& score, std::string& error);      // sfx\Startscreen.wav
bool HistoryTheme(Score& score, std::string& error);    // sfx\about.wav
bool VictoryFanfare(Score& score, std::string& error);  // sfx\gewonnen.wav
bool LostLament(Score& score, std::string& error);      // sfx\verloren.wav

}  // namespace snd
