// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

// Plays scripted mouse and key input into StartScreen through RunScreen and checks the returned
// code, the frame count and the sounds. The shot sound is the sign of an accepted click, because
// Escape leaves with the same code 1 but without it. Each script ends in a quit line, so a script
// that hits nothing still ends, with code 3.
bool Clicked(const ScreenOutcome& o) {
    for (const std::string& s : o.sounds)
        if (s == "sfx\\shot1.wav") return true;
    return false;
}

TEST(StartScreen, HotAreasIncludeTheirLeftAndTopEdgesOnly) {
    struct Case {
        int x, y;
        int32_t code;  // 3: nothing was hit before the window closed
    };
    // The rows probe both sides of an edge: x 626 hits and 625 misses, x 783 hits and 784 misses.
    const Case cases[] = {
        {626, 358, 4}, {625, 358, 3}, {626, 381, 3}, {783, 380, 4}, {784, 370, 3},
        {700, 388, 6}, {700, 411, 3}, {700, 419, 5}, {700, 441, 5}, {700, 451, 10},
        {700, 483, 7}, {700, 514, 1}, {700, 536, 1}, {700, 537, 3}, {700, 384, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ScreenOutcome o = RunScreen(StartScreen, 0, {ClickAt(3, c.x, c.y) + "60 quit\n", {}, {}});
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(Clicked(o), c.code != 3);
        // Every way out writes the table, closing the window too.
        EXPECT_TRUE(o.scoresWritten);
    }
}

TEST(StartScreen, LeavesInTheThirtySecondFrameAfterTheChoiceTakingNoSecondClick) {
    // The click is seen at frame 4; frames 5 to 35 are drawn while leaving.
    ScreenOutcome o = RunScreen(
        StartScreen, 0, {ClickAt(3, 700, 520) + ClickAt(10, 700, 370) + "200 quit\n", {}, {}});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.frames, 4u + 32u);
    EXPECT_EQ(o.sounds, (std::vector<std::string>{"sfx\\Startscreen.wav", "sfx\\shot1.wav"}));
}

TEST(StartScreen, EscapeEndsTheProgramWithoutASound) {
    ScreenOutcome o = RunScreen(StartScreen, 0, {KeyPress(6, "ESCAPE") + "200 quit\n", {}, {}});
    EXPECT_EQ(o.code, 1);
    // A key acts at its press in frame 6, whereas the click above acts at its release, one frame
    // after the scripted press.
    EXPECT_EQ(o.frames, 6u + 32u);
    EXPECT_FALSE(Clicked(o));
    EXPECT_TRUE(o.scoresWritten);
}

TEST(StartScreen, ADragFromOneButtonToAnotherIsNoClick) {
    ScreenOutcome o = RunScreen(
        StartScreen, 0, {"3 move 700 370\n3 ldown\n5 move 700 400\n6 lup\n40 quit\n", {}, {}});
    EXPECT_EQ(o.code, 3);
    EXPECT_FALSE(Clicked(o));
}

}  // namespace
