// The high-score table kept for the whole run. For now only its PlayVideos setting,
// at its default; the table and its file join here.
#pragma once

#include <cstdint>

struct HighScoreTable {
    uint32_t playVideos = 1;
};

extern HighScoreTable highScores;

// 1 when the file was read.
int LoadHighScores();
