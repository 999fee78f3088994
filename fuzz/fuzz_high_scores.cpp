// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score table over any "scores" file: the container and then the table's
// own checks of what it holds.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/Services.h"
#include "scores/HighScoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("scores", data, size);
    // The table reads through the game's own service objects, as at start-up.
    static ServiceObjects* services = new ServiceObjects;
    (void)services;
    LoadHighScores();
    // Whatever was read is ranked and named as the screen would show it.
    for (int i = 0; i < kRankedEntries; ++i)
        (void)EntryName(highScores.entries[i]);
    InsertScore(highScores.entries[0].score, 1);
    fuzz::TrimLog();
    return 0;
}
