// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/HistoryPages.h"
#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

// The page number alone picks the picture: 0 to 10 give about000 to about010, 11 and 12 the radio
// and orlavent pictures, and 13 to 17 give history1 to history5, so page 17 is 17 - 12 = 5. The
// language only picks the folder.
TEST(HistoryPages, PicturesByPage) {
    struct Case {
        int32_t language, page;
        const char* name;
    };
    // Languages 4 and 7 share the ungarn folder.
    const Case cases[] = {
        {2, 0, "pic\\us\\about000.pcx"},      {2, 1, "pic\\us\\about001.pcx"},
        {2, 10, "pic\\us\\about010.pcx"},     {2, 11, "pic\\us\\radio.pcx"},
        {2, 12, "pic\\us\\orlavent.pcx"},     {2, 13, "pic\\us\\history1.pcx"},
        {2, 17, "pic\\us\\history5.pcx"},     {0, 14, "pic\\german\\history2.pcx"},
        {4, 5, "pic\\ungarn\\about005.pcx"},  {7, 11, "pic\\ungarn\\radio.pcx"},
        {3, 12, "pic\\holland\\orlavent.pcx"}};
    for (const Case& c : cases) {
        char name[64];
        HistoryPictureName(c.language, c.page, name, sizeof name);
        EXPECT_STREQ(name, c.name);
    }
}

// A button is found from the page as well as the point: (300, 555) is the previous button on page
// 14 but nothing on page 13, the first history page. Likewise the next button is gone on pages 10
// and 17, where the about and history runs end.
TEST(HistoryPages, ButtonsAtTheirEdgesAndOnlyWhereThePageHasThem) {
    using B = HistoryButton;
    struct Case {
        int32_t page;
        int x, y;
        B button;
    };
    // Rows in pairs stand on both sides of an edge, with the last pixel still inside. On page 0, x
    // 215 hits the about button and x 216 does not; the back button still answers at (781, 566)
    // but not at x 782 or y 567.
    const Case cases[] = {
        {0, 0, 186, B::kAboutPages},
        {0, 215, 215, B::kAboutPages},
        {0, 216, 200, B::kNone},
        {0, 100, 216, B::kNone},
        {0, 297, 336, B::kRadioPage},
        {0, 298, 336, B::kNone},
        {0, 231, 441, B::kSpeechPage},
        {0, 100, 442, B::kNone},
        {0, 100, 261, B::kHistoryPages},
        {0, 623, 544, B::kBack},
        {0, 781, 566, B::kBack},
        {0, 782, 566, B::kNone},
        {0, 700, 567, B::kNone},
        {0, 300, 555, B::kNone},
        {1, 257, 544, B::kPrevious},
        {1, 256, 544, B::kNone},
        {1, 414, 566, B::kPrevious},
        {1, 300, 567, B::kNone},
        {1, 440, 544, B::kNext},
        {9, 598, 566, B::kNext},
        {10, 500, 555, B::kNone},
        {10, 300, 555, B::kPrevious},
        {10, 700, 555, B::kBack},
        {13, 300, 555, B::kNone},
        {13, 500, 555, B::kNext},
        {14, 300, 555, B::kPrevious},
        {17, 500, 555, B::kNone},
        {17, 700, 555, B::kBack},
        {11, 0, 208, B::kFirstBroadcast},
        {11, 199, 234, B::kFirstBroadcast},
        {11, 200, 220, B::kNone},
        {11, 100, 235, B::kNone},
        {11, 100, 308, B::kSecondBroadcast},
        {11, 100, 309, B::kNone},
        {11, 100, 358, B::kThirdBroadcast},
        {11, 100, 383, B::kThirdBroadcast},
        {11, 700, 555, B::kBack},
        {11, 300, 555, B::kNone},
        {11, 100, 200, B::kNone},
        {12, 700, 555, B::kBack},
        {12, 100, 200, B::kNone},
        {12, 300, 555, B::kNone},
        {12, 500, 555, B::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " at " << c.x << "," << c.y);
        EXPECT_EQ(HistoryButtonAt(c.page, c.x, c.y), c.button);
    }
}

TEST(HistoryPages, HighlightsFollowTheCursorAndTheLanguage) {
    // marked is the expected return value; mark counts only where that is 1, so the unmarked rows
    // leave it empty.
    struct Case {
        int32_t language, page;
        int x, y;
        int marked;
        MarkRect mark;
    };
    // On page 11 language 0 has narrower marks, 108 pixels against 200, but the area that reacts
    // is not narrowed with them: the cursor at x 150 still marks the first row. Its third mark
    // also starts at y 360 while the cursor at y 358 already sets it. The back button has no mark
    // on either page.
    const Case cases[] = {
        {2, 0, 10, 190, 1, {0, 186, 216, 30}},
        {2, 0, 250, 340, 1, {0, 336, 298, 30}},
        {2, 0, 10, 265, 1, {0, 261, 216, 30}},
        {2, 0, 10, 441, 1, {0, 412, 232, 30}},
        {0, 0, 10, 441, 1, {0, 412, 232, 30}},
        {2, 0, 700, 555, 0, {}},
        {2, 0, 10, 230, 0, {}},
        {2, 11, 150, 210, 1, {0, 208, 200, 25}},
        {0, 11, 150, 210, 1, {0, 208, 108, 25}},
        {2, 11, 10, 300, 1, {0, 283, 200, 25}},
        {0, 11, 10, 300, 1, {0, 283, 108, 25}},
        {2, 11, 10, 360, 1, {0, 358, 200, 25}},
        {0, 11, 10, 358, 1, {0, 360, 108, 25}},
        {1, 11, 10, 383, 1, {0, 358, 200, 25}},
        {0, 11, 10, 384, 0, {}},
        {2, 11, 700, 555, 0, {}},
        {2, 1, 10, 190, 0, {}},
        {2, 12, 10, 210, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " page " << c.page << " at "
                                        << c.x << "," << c.y);
        // No expected rectangle holds a -1, so a field that HistoryMark leaves unwritten on a
        // marked row fails the comparison below.
        MarkRect m{-1, -1, -1, -1};
        ASSERT_EQ(HistoryMark(c.language, c.page, c.x, c.y, &m), c.marked);
        if (!c.marked) continue;
        EXPECT_EQ(m.x, c.mark.x);
        EXPECT_EQ(m.y, c.mark.y);
        EXPECT_EQ(m.width, c.mark.width);
        EXPECT_EQ(m.height, c.mark.height);
    }
}

// Where the buttons are, and the files the section plays.
constexpr int kAbout[2] = {100, 200}, kHistory[2] = {100, 275}, kRadio[2] = {100, 350},
              kSpeech[2] = {100, 425}, kBack[2] = {700, 555}, kPrevious[2] = {300, 555},
              kNext[2] = {500, 555}, kBroadcast[3][2] = {{100, 220}, {100, 295}, {100, 370}};
const std::string kMusic = "sfx\\about.wav", kSpeechFile = "sfx\\orlavent.wav",
                  kCbs = "sfx\\cbs.wav", kNbc = "sfx\\nbc.wav", kBbc = "sfx\\bbc.wav",
                  kClick = "sfx\\shot1.wav", kPage = "sfx\\paper.wav";
// The long sounds, as opposed to the click and the paper. Tests filter by this list to see what
// replaced what without the button sounds in between.
const std::vector<std::string> kStreams = {kMusic, kSpeechFile, kCbs, kNbc, kBbc};
// A step is a pointer to an x, y pair, so null is free to stand for the Escape key; Steps tests
// for it before reading the coordinates.
constexpr const int* kEscape = nullptr;

// One choice every ten frames from frame 10, a button or Escape; the window closes at
// `quit`, long after any leaving.
std::string Steps(const std::vector<const int*>& steps, int quit = 400) {
    std::string script;
    // Steps fall on frames 10, 20, 30 and so on. The longest list here has 13 steps and ends at
    // frame 130, well before the window closes at 400.
    int frame = 10;
    for (const int* at : steps) {
        // Escape is held for 6 frames, so it is up again before the next step ten frames later.
        // Two Escapes in a row therefore count as two presses, which a longer hold would merge
        // into one.
        script += at ? ClickAt(frame, at[0], at[1]) : KeyPress(frame, "ESCAPE", 6);
        frame += 10;
    }
    return script + std::to_string(quit) + " quit\n";
}

ScreenOutcome Browse(const std::vector<const int*>& steps,
                     const std::vector<std::string>& missing = {}) {
    return RunScreen(HistoryScreen, 0, {Steps(steps), missing, {}});
}

std::vector<std::string> Only(const std::vector<std::string>& sounds,
                              const std::vector<std::string>& files) {
    // Order and repeats are kept, so comparing the result also checks how often a sound was
    // started: music, broadcast, music is not the same as music, broadcast.
    std::vector<std::string> kept;
    for (const std::string& s : sounds)
        if (std::find(files.begin(), files.end(), s) != files.end()) kept.push_back(s);
    return kept;
}

TEST(HistoryScreen, BroadcastsAndTheSpeechReplaceTheMusicUntilTheirPageIsLeft) {
    struct Case {
        const char* what;
        std::vector<const int*> steps;
        std::vector<std::string> streams;
    };
    // The first music entry is the start of the section. With radio, second broadcast and back,
    // the clicks at frames 10, 20 and 30 give music, NBC, music; without a broadcast the music was
    // never replaced and is not started again.
    const Case cases[] = {
        {"radio page left without a broadcast", {kRadio, kBack}, {kMusic}},
        {"a broadcast, then back", {kRadio, kBroadcast[1], kBack}, {kMusic, kNbc, kMusic}},
        {"a broadcast, then Escape", {kRadio, kBroadcast[0], kEscape}, {kMusic, kCbs, kMusic}},
        {"two broadcasts",
         {kRadio, kBroadcast[2], kBroadcast[0], kBack},
         {kMusic, kBbc, kCbs, kMusic}},
        {"the speech, then back", {kSpeech, kBack}, {kMusic, kSpeechFile, kMusic}},
        {"the speech, then Escape", {kSpeech, kEscape}, {kMusic, kSpeechFile, kMusic}},
        // The flag outlives the speech page: Escape from a history page restarts the music.
        {"speech, back, history page, Escape",
         {kSpeech, kBack, kHistory, kEscape},
         {kMusic, kSpeechFile, kMusic, kMusic}},
        // ... but not from an about page.
        {"speech, back, about page, Escape",
         {kSpeech, kBack, kAbout, kEscape},
         {kMusic, kSpeechFile, kMusic}},
        // Entering the radio page clears it.
        {"speech, back, radio, back",
         {kSpeech, kBack, kRadio, kBack},
         {kMusic, kSpeechFile, kMusic}},
        {"history pages and Escape without the speech", {kHistory, kNext, kEscape}, {kMusic}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenOutcome o = Browse(c.steps);
        // Each list of steps ends on the menu page without leaving it, so it is the window closing
        // at frame 400 that ends the run with 3.
        EXPECT_EQ(o.code, 3);
        EXPECT_EQ(Only(o.sounds, kStreams), c.streams);
        EXPECT_TRUE(o.errors.empty());
    }
}

TEST(HistoryScreen, PagesTurnWithTheirSoundsAndBackLeavesFromTheMenu) {
    struct Case {
        const char* what;
        std::vector<const int*> steps;
        int32_t code;
        std::vector<std::string> sounds;
    };
    // Menu buttons, broadcasts and back from the radio or speech page click; previous, next and
    // back from an about or history page rustle the paper; Escape is silent. Code 2 means the
    // steps left the section from the menu, 3 that they stopped there until the window closed.
    const Case cases[] = {
        {"back on the menu", {kBack}, 2, {kClick}},
        {"Escape on the menu", {kEscape}, 2, {}},
        // Previous on the first about page shows the menu; the second back leaves.
        {"about 1, previous, back", {kAbout, kPrevious, kBack}, 2, {kClick, kPage, kClick}},
        {"about pages to 3 and back",
         {kAbout, kNext, kNext, kBack, kBack},
         2,
         {kClick, kPage, kPage, kPage, kClick}},
        // Nothing before the first history page.
        {"previous on history page 1",
         {kHistory, kPrevious, kBack, kBack},
         2,
         {kClick, kPage, kClick}},
        {"radio, a broadcast, back", {kRadio, kBroadcast[2], kBack}, 3, {kClick, kClick, kClick}},
        {"the speech and back", {kSpeech, kBack}, 3, {kClick, kClick}},
        // One Escape leaves an about page, a second press the section.
        {"about page, Escape, Escape", {kAbout, kEscape, kEscape}, 2, {kClick}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenOutcome o = Browse(c.steps);
        EXPECT_EQ(o.code, c.code);
        // The music would otherwise stand in every list.
        EXPECT_EQ(Only(o.sounds, {kClick, kPage}), c.sounds);
    }
}

TEST(HistoryScreen, AboutPagesRunToTheTenthAndNoFurther) {
    // The menu button opens about page 1, so nine presses of next reach page 10 and sound the
    // paper nine times.
    std::vector<const int*> steps = {kAbout};
    for (int i = 0; i < 10; ++i)
        steps.push_back(kNext);  // the tenth press finds no next button
    // The first Escape returns to the menu and the second leaves, hence code 2.
    steps.push_back(kEscape);
    steps.push_back(kEscape);
    ScreenOutcome o = Browse(steps);
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(Only(o.sounds, {kPage}).size(), 9u);
}

TEST(HistoryScreen, AHeldEscapeTurnsOnePageOnly) {
    // Held for 40 frames on an about page: the menu page, and no leaving until a new press.
    std::string held = ClickAt(10, kAbout[0], kAbout[1]) + KeyPress(20, "ESCAPE", 40);
    // Code 3 shows that the screen was still open when the window closed at frame 200: the held
    // key did not leave the menu as well.
    EXPECT_EQ(RunScreen(HistoryScreen, 0, {held + "200 quit\n", {}, {}}).code, 3);
    // The first hold ends at frame 60, so this is a new press, and it leaves from the menu with 2.
    held += KeyPress(70, "ESCAPE", 6);
    EXPECT_EQ(RunScreen(HistoryScreen, 0, {held + "200 quit\n", {}, {}}).code, 2);
    // Down in the frame of the click that turns to the radio page, it belongs to the
    // menu page: the radio page stays, and its first row plays a broadcast.
    std::string together = ClickAt(10, kRadio[0], kRadio[1]) + KeyPress(11, "ESCAPE", 3) +
                           ClickAt(30, kBroadcast[0][0], kBroadcast[0][1]);
    ScreenOutcome o = RunScreen(HistoryScreen, 0, {together + "200 quit\n", {}, {}});
    EXPECT_EQ(o.code, 3);
    // The broadcast proves which page was shown at frame 30. Had the Escape gone back to the menu,
    // the click at (100, 220) would have fallen between two menu buttons and only the music would
    // be listed.
    EXPECT_EQ(Only(o.sounds, kStreams), (std::vector<std::string>{kMusic, kCbs}));
}

TEST(HistoryScreen, ClosingTheWindowOnAnyPageReturnsThree) {
    for (const int* at : {kAbout, kHistory, kRadio, kSpeech}) {
        std::string script = ClickAt(10, at[0], at[1]) + "25 quit\n";
        ScreenOutcome o = RunScreen(HistoryScreen, 0, {script, {}, {}});
        EXPECT_EQ(o.code, 3);
        // The run stops at the quit itself: no frames are added for leaving, whichever page is
        // shown.
        EXPECT_EQ(o.frames, 25u);
    }
}

TEST(HistoryScreen, ALaterPageMissingEndsTheProgramWhenTurnedTo) {
    struct Case {
        std::string missing;
        std::vector<const int*> steps;
    };
    // A picture is missed only when its page is turned to. The history button shows page 13, and
    // two presses of next reach page 15, history3. The menu's own picture, about000, is needed at
    // once and so takes no steps.
    const Case cases[] = {
        {"pic\\us\\history3.pcx", {kHistory, kNext, kNext}},
        {"pic\\us\\radio.pcx", {kRadio}},
        {"pic\\us\\about000.pcx", {}},
        {"pic\\us\\about001.pcx", {kAbout}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        ScreenOutcome o = Browse(c.steps, {c.missing});
        EXPECT_EQ(o.code, 0);
        EXPECT_TRUE(AnyNaming(o.errors, c.missing));
    }
    // Without the speech the page is shown in silence; the screen goes on.
    ScreenOutcome silent = Browse({kSpeech, kBack, kBack}, {kSpeechFile});
    // The first back returns from the silent speech page to the menu and the second leaves
    // normally. A missing picture gives 0 instead.
    EXPECT_EQ(silent.code, 2);
    // The missing sound is still reported, though it does not end the screen.
    EXPECT_TRUE(AnyNaming(silent.errors, kSpeechFile));
}

}  // namespace
