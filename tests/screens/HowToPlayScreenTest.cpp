// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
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

// Frames kept by their index, as 16-bit pixels.
std::map<uint64_t, std::vector<uint16_t>> kept;
void KeepFrames(const plat::FrameView& f, uint64_t presented) {
    const uint64_t index = presented - 1;
    if (!f.pixels || f.format.bitsPerPixel != 16 || !(index % 5 == 3)) return;
    std::vector<uint16_t>& v = kept[index];
    v.resize(static_cast<size_t>(f.width) * f.height);
    for (int y = 0; y < f.height; ++y)
        std::memcpy(&v[static_cast<size_t>(y) * f.width],
                    f.pixels + static_cast<size_t>(y) * f.pitch, static_cast<size_t>(f.width) * 2);
}

// The cursor as drawn at (x, y): the pixels near it that differ from a frame with the
// cursor elsewhere, by their place relative to it.
std::map<std::pair<int, int>, uint16_t> Cursor(uint64_t with, uint64_t without, int x, int y) {
    std::map<std::pair<int, int>, uint16_t> image;
    const std::vector<uint16_t>&a = kept.at(with), &b = kept.at(without);
    for (int dy = -40; dy <= 40; ++dy)
        for (int dx = -40; dx <= 40; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= 800 || py >= 600) continue;
            const size_t i = static_cast<size_t>(py) * 800 + px;
            if (a[i] != b[i]) image[{dx, dy}] = a[i];
        }
    return image;
}

// How much of `a` is in `b`, pixel for pixel.
double Likeness(const std::map<std::pair<int, int>, uint16_t>& a,
                const std::map<std::pair<int, int>, uint16_t>& b) {
    if (a.empty()) return 0;
    int same = 0;
    for (const auto& [at, pixel] : a) {
        auto it = b.find(at);
        same += it != b.end() && it->second == pixel ? 1 : 0;
    }
    return static_cast<double>(same) / static_cast<double>(a.size());
}

// Over an area that does nothing (previous on the first page, next on the last) the
// cursor stays as it is elsewhere; over a button that acts it lights.
TEST(HowToPlayScreen, TheCursorDoesNotLightOverAButtonThatDoesNothing) {
    const std::string script =
        "5 move 400 300\n10 move 300 555\n15 move 400 480\n"
        "20 move 700 555\n" +
        ClickAt(25, kNext[0], kNext[1]) + "35 move 400 300\n40 move 300 555\n" +
        ClickAt(45, kNext[0], kNext[1]) + ClickAt(50, kNext[0], kNext[1]) +
        "60 move 400 300\n65 move 500 555\n80 quit\n";
    kept.clear();
    plat::SetPresentObserver(KeepFrames);
    const ScreenOutcome o = RunScreen(HowToPlayScreen, 0, {script, {}, {}});
    plat::SetPresentObserver(nullptr);
    EXPECT_EQ(o.code, 3);
    EXPECT_EQ(std::count(o.sounds.begin(), o.sounds.end(), kPage), 3);
    ASSERT_TRUE(kept.count(8) && kept.count(68));
    const auto plain = Cursor(18, 8, 400, 480);  // first page, over nothing
    const auto lit = Cursor(23, 8, 700, 555);    // first page, over back
    ASSERT_GT(plain.size(), 20u);
    ASSERT_LT(Likeness(lit, plain), 0.5);                       // the two are told apart
    EXPECT_GT(Likeness(Cursor(13, 8, 300, 555), plain), 0.9);   // previous, first page
    EXPECT_GT(Likeness(Cursor(43, 38, 300, 555), lit), 0.9);    // previous, second page
    EXPECT_GT(Likeness(Cursor(68, 63, 500, 555), plain), 0.9);  // next, fourth page
}

}  // namespace
