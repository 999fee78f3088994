// SPDX-License-Identifier: GPL-3.0-or-later
// Name entry from the pad, and the pause key P that is a letter while a name is typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Services.h"
#include "platform/Platform.h"
#include "scores/HighScoreTable.h"
#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

std::string Pad(int frame, const char* button) {
    return std::to_string(frame) + " pad " + button + " down\n" + std::to_string(frame + 1) +
           " pad " + button + " up\n";
}

struct Entered {
    std::string name;
    uint64_t frames = 0;
    bool stillNaming = false;
    std::vector<uint64_t> hashes;  // of every presented frame
};

std::vector<uint64_t> hashes;
void HashFrame(const plat::FrameView& frame, uint64_t) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.pitch; ++x)
            h = (h ^ frame.pixels[static_cast<size_t>(y) * frame.pitch + x]) * 1099511628211ull;
    hashes.push_back(h);
}

// A score for the last ranked place, then `input`; the back button at frame 150.
Entered EnterName(const std::string& input) {
    GameRun run(GameSetup{input + ClickAt(150, 700, 555) + "300 quit\n", {}, {}});
    EXPECT_TRUE(run.Started());
    FillDefaultHighScores(highScores);
    highScores.playVideos = 0;
    hashes.clear();
    plat::SetPresentObserver(HashFrame);
    HighScoreScreen(1 | 3 << 1 | 1500 << 4);
    plat::SetPresentObserver(nullptr);
    Entered e;
    e.hashes = hashes;
    e.frames = plat::PresentedFrames();
    e.name = std::string(EntryName(highScores.entries[9]));
    e.stillNaming = plat::NameEntryActive();
    return e;
}

TEST(PadNameEntry, UpAndDownRunThroughTheLettersATakesBDeletes) {
    struct Case {
        std::string input;
        const char* name;
    };
    const Case cases[] = {
        {Pad(10, "up") + Pad(16, "up") + Pad(22, "a"), "B"},  // capitals, as arcades spell
        {Pad(10, "down") + Pad(16, "a"), "9"},                // down from nothing: the last
        {Pad(10, "up") + Pad(16, "down") + Pad(22, "down") + Pad(28, "a"), "8"},  // A, 9, 8
        {Pad(10, "up") + Pad(16, "a") + Pad(22, "up") + Pad(28, "up") + Pad(34, "a"), "AB"},
        {Pad(10, "up") + Pad(16, "a") + Pad(22, "up") + Pad(28, "b"),
         "A"},                                              // B takes the letter back
        {Pad(10, "up") + Pad(16, "a") + Pad(22, "b"), ""},  // ... or the one before
        // A with no letter waiting ends the name: up then types nothing.
        {Pad(10, "up") + Pad(16, "a") + Pad(22, "a") + Pad(28, "up") + Pad(34, "a"), "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(EnterName(c.input).name, c.name);
    }
}

TEST(PadNameEntry, PIsALetterWhileANameIsTypedAndPausesOtherwise) {
    auto distinct = [](const Entered& e, size_t from, size_t to) {
        std::vector<uint64_t> part(e.hashes.begin() + from, e.hashes.begin() + to);
        std::sort(part.begin(), part.end());
        return std::unique(part.begin(), part.end()) - part.begin();
    };
    const Entered p = EnterName(KeyPress(10, "P") + KeyPress(60, "P"));
    EXPECT_EQ(p.name, "pp");
    EXPECT_GT(distinct(p, 25, 55), 1);  // the entry blinks on
    EXPECT_FALSE(p.stillNaming);        // the screen has left: the flag with it
    // Once the name is taken (Enter), P pauses: the frame stands still until P again.
    const Entered paused = EnterName(KeyPress(10, "Q") + KeyPress(14, "RETURN") +
                                     KeyPress(20, "P") + KeyPress(60, "P"));
    EXPECT_EQ(paused.name, "q");
    EXPECT_EQ(distinct(paused, 25, 55), 1);
    EXPECT_NE(paused.hashes[30], paused.hashes[18]);  // the sign over the dimmed frame
    EXPECT_EQ(paused.hashes[70], paused.hashes[18]);  // and gone again
}

}  // namespace
