// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/ScreenRun.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "scores/HighScoreTable.h"

// Runs one screen function inside a fresh GameRun and collects what it left behind: return code,
// presented frames, started sounds, score file and errors. A run that does not start hands back
// the default outcome with code -1. ClickAt and KeyPress build script lines for such runs.
ScreenOutcome RunScreen(ScreenFunction screen, int32_t argument, const GameSetup& setup,
                        uint32_t playVideos) {
    ScreenOutcome out;
    GameRun run(setup);
    EXPECT_TRUE(run.Started());
    if (!run.Started()) return out;
    FillDefaultHighScores(highScores);
    highScores.playVideos = playVideos;
    out.code = screen(argument);
    out.frames = plat::PresentedFrames();
    out.sounds = GameRun::SoundsStarted();
    out.scoresWritten = run.Folder().Exists("scores");
    out.errors = run.Finish();
    return out;
}

// ClickAt(3, 10, 20) gives "3 move 10 20", "3 ldown" and "4 lup". The last newline lets scripts be
// joined with +.
std::string ClickAt(int frame, int x, int y) {
    return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame) + " ldown\n" + std::to_string(frame + 1) + " lup\n";
}

std::string KeyPress(int frame, const char* key, int frames) {
    return std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame + frames) +
           " key " + key + " up\n";
}

bool AnyNaming(const std::vector<std::string>& messages, const std::string& text) {
    for (const std::string& m : messages)
        if (m.find(text) != std::string::npos) return true;
    return false;
}
