// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "scores/HighScoreTable.h"
#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

// Checks which code the level map, map and win-or-lost screens return for scripted input, and
// which jingle or picture goes with it. The tests run tables of cases, each script ending in a
// quit so that a screen nobody leaves still returns, with 3. State travels from screen to screen
// packed in one integer. Here the level takes bits 0 to 2, health bits 3 to 9 and the score the
// bits from 10 up, so a level above 7 or a health above 127 would spill into the next field.
int32_t LevelMapArgument(int level, int health, int score) {
    return level | health << 3 | score << 10;
}

// The returned code holds 4 in its low four bits and, above them, the next level with the score
// shifted by three. Level 1 with score 1234 gives (2 | 1234 << 3) << 4 | 4 = 157988. From level 5
// a click gives (11 + 16 * 7) << 4 | 9 = 1977 for score 7, while Escape gives plain 2. Health
// picks only the jingle, changing between 49 and 50.
TEST(LevelMapScreen, ChoosesTheNextLevelOrTheWinWithTheScoreCarried) {
    struct Case {
        int32_t argument;
        const char* input;
        int32_t code;
        const char* jingle;
    };
    // The cases keep bare pointers into these two strings, so both must outlive the table.
    const std::string click = ClickAt(5, 100, 100);
    const std::string escape = KeyPress(5, "ESCAPE");
    const Case cases[] = {
        {0x32A, click.c_str(), 0x34, "sfx\\gewonnen.wav"},  // health 101 is enough
        {LevelMapArgument(1, 50, 1234), click.c_str(), 157988, "sfx\\gewonnen.wav"},
        {LevelMapArgument(1, 49, 1234), escape.c_str(), 157988, "sfx\\verloren.wav"},
        {LevelMapArgument(5, 10, 7), click.c_str(), 1977, "sfx\\verloren.wav"},
        {LevelMapArgument(5, 100, 7), escape.c_str(), 2, "sfx\\gewonnen.wav"},
        {LevelMapArgument(0, 0, 0), escape.c_str(), 0x14, "sfx\\verloren.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        ScreenOutcome o =
            RunScreen(LevelMapScreen, c.argument, {std::string(c.input) + "100 quit\n", {}, {}});
        EXPECT_EQ(o.code, c.code);
        // No sound on the choice, only the jingle.
        EXPECT_EQ(o.sounds, std::vector<std::string>{c.jingle});
    }
}

// Two levels share a picture: level / 2 + 1 is the group. Health is rounded down to a step of 25
// and stops at 100, so level 3 with health 49 shows map_lev2 with 25, and 127 still shows 100.
TEST(LevelMapScreen, PictureFollowsTheLevelGroupAndHealthStep) {
    struct Case {
        int32_t argument;
        const char* picture;
    };
    const Case cases[] = {
        {LevelMapArgument(0, 100, 0), "pic\\map_lev1100.pcx"},
        {LevelMapArgument(3, 49, 9), "pic\\map_lev225.pcx"},
        {LevelMapArgument(4, 0, 9), "pic\\map_lev30.pcx"},
        {LevelMapArgument(5, 74, 9), "pic\\map_lev350.pcx"},
        {LevelMapArgument(2, 101, 0), "pic\\map_lev2100.pcx"},
        {LevelMapArgument(2, 127, 0), "pic\\map_lev2100.pcx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Shown when present; without it the screen ends the program naming it.
        EXPECT_EQ(RunScreen(LevelMapScreen, c.argument, {"5 quit\n", {}, {}}).code, 3);
        // Withholding exactly the expected picture proves the choice: the screen fails only if
        // that is the file it asks for.
        ScreenOutcome o = RunScreen(LevelMapScreen, c.argument, {"5 quit\n", {c.picture}, {}});
        EXPECT_EQ(o.code, 0);
        EXPECT_TRUE(AnyNaming(o.errors, c.picture));
    }
}

TEST(MapScreen, BackButtonOrEscapeReturnToTheStartScreen) {
    struct Case {
        std::string input;
        int32_t code;
    };
    // The edges are inclusive: x 781 still hits the button and 782 misses, as does y 567. A miss
    // leaves the screen open until the quit, hence 3.
    const Case cases[] = {
        {ClickAt(5, 781, 550), 2}, {ClickAt(5, 623, 544), 2},  {ClickAt(5, 782, 550), 3},
        {ClickAt(5, 700, 567), 3}, {KeyPress(5, "ESCAPE"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        ScreenOutcome o = RunScreen(MapScreen, 0, {c.input + "100 quit\n", {}, {}});
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.sounds, std::vector<std::string>{"sfx\\about.wav"});
        EXPECT_FALSE(o.scoresWritten);
    }
}

// The result is argument << 4 | 0x16. The 0x10 in it is bit zero of the shifted argument: 4
// becomes 5, giving 86, while 64011, which is 11 + 16 * 4000, has the bit already and gives
// 1024176 + 6 = 1024182.
TEST(WinLostScreen, HandsTheResultOnWithBitZeroSet) {
    struct Case {
        int32_t argument;
        std::string input;
        int32_t code;
        const char* jingle;
    };
    const Case cases[] = {
        {4, ClickAt(5, 10, 10), 86, "sfx\\verloren.wav"},
        {4, KeyPress(5, "ESCAPE"), 86, "sfx\\verloren.wav"},
        {64011, ClickAt(5, 400, 300), 1024182, "sfx\\gewonnen.wav"},
        {11 + 16 * 123, KeyPress(5, "ESCAPE"), ((11 + 16 * 123) << 4) | 0x16, "sfx\\gewonnen.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // PlayVideos 1 with no video in the data: the picture screen all the same.
        const std::vector<std::string> noVideos = {"video\\tdcut03.avi", "video\\tdlost.avi"};
        for (uint32_t videos : {0u, 1u}) {
            ScreenOutcome o = RunScreen(
                WinLostScreen, c.argument,
                {c.input + "100 quit\n", videos ? noVideos : std::vector<std::string>{}, {}},
                videos);
            EXPECT_EQ(o.code, c.code);
            EXPECT_EQ(o.sounds, std::vector<std::string>{c.jingle});
        }
    }
}

TEST(WinLostScreen, APresentCutSceneIsTheWholeScreen) {
    for (uint32_t videos : {1u, 0u}) {
        SCOPED_TRACE(videos);
        // Only the losing video is withheld, as the argument below is a win and must not need it.
        GameRun run(GameSetup{ClickAt(5, 10, 10) + "100 quit\n", {"video\\tdlost.avi"}, {}});
        ASSERT_TRUE(run.Started());
        // A stub is enough when the data has no such video, since the test looks at the returned
        // code and the missing jingle, not at the playback.
        if (!run.Folder().Exists("data/video/tdcut03.avi"))
            run.Folder().Write("data/video/tdcut03.avi", "RIFF");
        FillDefaultHighScores(highScores);
        highScores.playVideos = videos;
        EXPECT_EQ(WinLostScreen(64011), 1024182);
        const std::vector<std::string> sounds = GameRun::SoundsStarted();
        // The picture and its jingle only without the videos.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx\\gewonnen.wav"), videos ? 0 : 1);
    }
}

}  // namespace
