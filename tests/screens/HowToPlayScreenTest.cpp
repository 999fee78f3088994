/*
 * Runs HowToPlayScreen on scripted clicks and key presses and checks how far its four pages turn,
 * when Escape leaves, and what happens when a page's picture is missing. Each accepted turn starts
 * one paper sound, so the tests count that sound to learn how many clicks took effect. Back and
 * Escape return 2, a closed window 3 and a failed load 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

constexpr int kPrevious[2] = {300, 555}, kNext[2] = {500, 555}, kBack[2] = {700, 555};
const std::string kPage = "sfx\\paper.wav", kClick = "sfx\\shot1.wav";

// Places one click every ten frames from frame 10. It adds no quit line, so the caller has to
// append one.
std::string Clicks(const std::vector<const int*>& buttons) {
    std::string script;
    int frame = 10;
    for (const int* at : buttons) {
        script += ClickAt(frame, at[0], at[1]);
        frame += 10;
    }
    return script;
}

size_t Count(const std::vector<std::string>& sounds, const std::string& file) {
    return static_cast<size_t>(std::count(sounds.begin(), sounds.end(), file));
}

TEST(HowToPlayScreen, PagesTurnBetweenTheFirstAndTheFourth) {
    struct Case {
        const char* what;
        std::string script;
        int32_t code;
        size_t pageSounds;
    };
    // Rows that test previous or an edge first go to page 2, since previous does nothing on page
    // 1. The edges differ from the history section's: x 256 still hits previous here, and y 566 is
    // already too low. Escape on page 3 leaves at once instead of stepping back.
    const Case cases[] = {
        {"back", Clicks({kBack}), 2, 0},
        {"no previous page before the first", Clicks({kPrevious, kPrevious}), 3, 0},
        {"to the fourth and past it", Clicks({kNext, kNext, kNext, kNext, kNext}), 3, 3},
        {"to the fourth and back to the first",
         Clicks({kNext, kNext, kNext, kPrevious, kPrevious, kPrevious, kPrevious, kBack}), 2, 6},
        // The other screens' bottom row is outside these buttons.
        {"one pixel too low", ClickAt(10, 500, 544) + ClickAt(20, 256, 566) + ClickAt(30, 623, 566),
         3, 1},
        {"the left edge of previous", ClickAt(10, 500, 555) + ClickAt(20, 256, 544), 3, 2},
        {"Escape on the third page", Clicks({kNext, kNext}) + KeyPress(40, "ESCAPE", 6), 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenOutcome o = RunScreen(HowToPlayScreen, 0, {c.script + "300 quit\n", {}, {}});
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(Count(o.sounds, kPage), c.pageSounds);
        // The click sound is loaded but never played here.
        EXPECT_EQ(Count(o.sounds, kClick), 0u);
        // Exactly one start, so turning pages must not restart the music.
        EXPECT_EQ(Count(o.sounds, "sfx\\Gewonnen.wav"), 1u);
        EXPECT_TRUE(o.errors.empty());
    }
}

TEST(HowToPlayScreen, AnEscapeHeldAcrossAPageTurnDoesNotLeave) {
    // Escape goes down in the frame of the click and stays down for a while.
    std::string script = ClickAt(10, kNext[0], kNext[1]) + KeyPress(11, "ESCAPE", 30);
    EXPECT_EQ(RunScreen(HowToPlayScreen, 0, {script + "200 quit\n", {}, {}}).code, 3);
    script += KeyPress(60, "ESCAPE", 6);
    EXPECT_EQ(RunScreen(HowToPlayScreen, 0, {script + "200 quit\n", {}, {}}).code, 2);
}

TEST(HowToPlayScreen, ALaterPageMissingEndsTheProgramWhenTurnedTo) {
    const std::string missing = "pic\\us\\howtoplay004.pcx";
    ScreenOutcome o = RunScreen(HowToPlayScreen, 0,
                                {Clicks({kNext, kNext, kNext}) + "300 quit\n", {missing}, {}});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.frames, 31u);  // the third turn, in the frame of its release
    EXPECT_TRUE(AnyNaming(o.errors, missing));
    // A control run: with the picture files in place, a turned page stays open until the window
    // closes.
    ScreenOutcome closed = RunScreen(HowToPlayScreen, 0, {Clicks({kNext}) + "30 quit\n", {}, {}});
    EXPECT_EQ(closed.code, 3);
}

}  // namespace
