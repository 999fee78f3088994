// SPDX-License-Identifier: GPL-3.0-or-later
// Frames of every screen with the cursor over each hot area, for looking at: run with
// TALDRIN_SCREEN_CAPTURES=DIR to have them written there (DIR/screen-frame.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "scores/HighScoreTable.h"
#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

namespace fs = std::filesystem;

// Writes pictures of the screens to a folder for a person to look at, checking only that each run
// starts and lasts until its quit. A Capture names a screen, its packed argument and its input;
// CaptureScreen turns that into a script, runs it in a game of its own and copies the saved frames
// out under the capture's name. The test at the end builds the list and does nothing unless the
// environment variable is set.
struct Capture {
    std::string name;
    ScreenFunction screen;
    int32_t argument;
    std::vector<std::pair<int, int>> cursor;  // one captured frame at each position
    std::string keys;                         // more input, frames from 2 up
};

// Centres and corners of the hot areas, and a point outside them.
const std::vector<std::pair<int, int>> kStartPoints = {
    {400, 300}, {626, 358}, {783, 380}, {705, 400}, {705, 430}, {705, 462}, {705, 494}, {705, 525},
};
const std::vector<std::pair<int, int>> kBackPoints = {{400, 300}, {623, 544}, {781, 566}};

// Moves take every second frame from 2, then ten more frames are kept, six apart, to catch what
// changes over time. Three positions give frames 2, 4 and 6, then 8, 14 and so on to 62, with the
// quit at 68. A failed start returns from this function only, so the caller goes on to the next
// capture.
void CaptureScreen(const Capture& c, const fs::path& out) {
    std::string script;
    std::vector<uint64_t> frames;
    int frame = 2;
    for (auto [x, y] : c.cursor) {
        script +=
            std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
        frames.push_back(frame);
        frame += 2;
    }
    script += c.keys + std::to_string(frame + 60) + " quit\n";
    for (int extra = frame; extra < frame + 60; extra += 6)
        frames.push_back(extra);
    GameRun run(GameSetup{script, {}, frames});
    ASSERT_TRUE(run.Started());
    FillDefaultHighScores(highScores);
    // With videos on, the win and lost screens could play a cut-scene instead of showing their
    // picture.
    highScores.playVideos = 0;
    EXPECT_EQ(c.screen(c.argument), 3);
    for (uint64_t f : frames) {
        char name[32];
        // The name must match the one the frame was saved under, six digits padded with zeros,
        // such as frame-000008.png.
        std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(f));
        const fs::path from = fs::path(run.Folder().File("frames")) / name;
        // A frame that was not saved is passed over without failing the test.
        if (fs::exists(from))
            fs::copy_file(from, out / (c.name + "-" + name), fs::copy_options::overwrite_existing);
    }
}

TEST(ScreenCaptures, EveryScreenWithTheCursorOverItsHotAreas) {
    const char* dir = std::getenv("TALDRIN_SCREEN_CAPTURES");
    if (!dir) GTEST_SKIP() << "set TALDRIN_SCREEN_CAPTURES=DIR to write the frames";
    const fs::path out = dir;
    fs::create_directories(out);
    std::vector<Capture> captures = {
        {"start", StartScreen, 0, kStartPoints, ""},
        {"map", MapScreen, 0, kBackPoints, ""},
        {"highscores", HighScoreScreen, 0, kBackPoints, ""},
        {"naming", HighScoreScreen, 1 | 3 << 1 | 8500 << 4, kBackPoints,
         KeyPress(10, "T") + KeyPress(12, "A") + KeyPress(14, "L") + KeyPress(16, "D")},
        {"win", WinLostScreen, 11 + 16 * 64000, {{400, 300}}, ""},
        {"lost", WinLostScreen, 4 + 16 * 1200, {{400, 300}}, ""},
    };
    // Levels 0, 2 and 4 stand for the three picture groups, and the score bits stay zero. Group 2
    // with health 75 gives 4 | 75 << 3 = 604, named levelmap3-75.
    for (int group = 0; group < 3; ++group)
        for (int health : {0, 25, 50, 75, 100})
            captures.push_back(
                {"levelmap" + std::to_string(group + 1) + "-" + std::to_string(health),
                 LevelMapScreen,
                 2 * group | health << 3,
                 {{400, 300}},
                 ""});
    for (const Capture& c : captures) {
        SCOPED_TRACE(c.name);
        CaptureScreen(c, out);
    }
}

}  // namespace
