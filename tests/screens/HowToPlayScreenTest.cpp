#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

class HowToPlayRun : public testing::Test {
  protected:
    void SetUp() override {
        if (StockDataFolder().empty()) GTEST_SKIP() << "no stock data set in this build";
    }
};

constexpr int kPrevious[2] = {300, 555}, kNext[2] = {500, 555}, kBack[2] = {700, 555};
const std::string kPage = "sfx\\paper.wav", kClick = "sfx\\shot1.wav";

std::string Clicks(const std::vector<const int*>& buttons) {
    std::string script;
    uint64_t frame = 10;
    for (const int* at : buttons) {
        script += ClickAt(frame, at[0], at[1]);
        frame += 10;
    }
    return script;
}

TEST_F(HowToPlayRun, PagesTurnBetweenTheFirstAndTheFourth) {
    struct Case {
        const char* what;
        std::string script;
        int32_t result;
        size_t pageSounds;
    };
    const Case cases[] = {
        {"back", Clicks({kBack}), 2, 0},
        {"no previous page before the first", Clicks({kPrevious, kPrevious}), 3, 0},
        {"to the fourth and past it", Clicks({kNext, kNext, kNext, kNext, kNext}), 3, 3},
        {"to the fourth and back to the first",
         Clicks({kNext, kNext, kNext, kPrevious, kPrevious, kPrevious, kPrevious, kBack}), 2, 6},
        // The bottom row of the other screens' buttons is outside these.
        {"one pixel too low", ClickAt(10, 500, 544) + ClickAt(20, 256, 566) + ClickAt(30, 623, 566),
         3, 1},
        {"the left edge of previous", ClickAt(10, 500, 555) + ClickAt(20, 256, 544), 3, 2},
        {"Escape on the third page", Clicks({kNext, kNext}) + KeyHeld(40, "ESCAPE"), 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenRun run = RunScreen(HowToPlayScreen, c.script, {}, 300);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(Started(run, {kPage}).size(), c.pageSounds);
        // The click sound is loaded but never played here.
        EXPECT_TRUE(Started(run, {kClick}).empty());
        EXPECT_EQ(Started(run, {"sfx\\Gewonnen.wav"}).size(), 1u);
        EXPECT_EQ(run.errorFile, "");
    }
}

TEST_F(HowToPlayRun, AnEscapeHeldAcrossAPageTurnDoesNotLeave) {
    // Escape goes down in the frame of the click and stays down for a while.
    std::string script = ClickAt(10, kNext[0], kNext[1]) + KeyHeld(11, "ESCAPE", 30);
    EXPECT_EQ(RunScreen(HowToPlayScreen, script, {}, 200).result, 3);
    EXPECT_EQ(RunScreen(HowToPlayScreen, script + KeyHeld(60, "ESCAPE"), {}, 200).result, 2);
}

TEST_F(HowToPlayRun, ClosingTheWindowReturnsThreeAndAMissingFileZero) {
    EXPECT_EQ(RunScreen(HowToPlayScreen, Clicks({kNext}) + "30 quit\n").result, 3);
    EXPECT_EQ(RunScreen(HowToPlayScreen, Clicks({kBack}) + "25 quit\n").result, 3);
    struct Case {
        const char* missing;
        std::string script;
        const char* message;
    };
    const Case cases[] = {
        {"pic/us/howtoplay001.pcx", "", "pic\\us\\howtoplay001.pcx"},
        {"pic/us/howtoplay004.pcx", Clicks({kNext, kNext, kNext}), "pic\\us\\howtoplay004.pcx"},
        {"sfx/shot1.wav", "", "sfx\\shot1.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        ScreenRun run = RunScreen(HowToPlayScreen, c.script, {c.missing}, 300);
        EXPECT_EQ(run.result, 0);
        EXPECT_NE(run.errorFile.find(c.message), std::string::npos) << run.errorFile;
    }
}

}  // namespace
