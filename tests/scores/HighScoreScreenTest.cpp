#include <gtest/gtest.h>

#include <cstring>

#include "core/Services.h"
#include "platform/Platform.h"
#include "scores/HighScoreTable.h"
#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

int32_t GameResult(int level, int32_t score) {
    return 1 | level << 1 | score << 4;
}

// Runs the screen and reads the saved table back before the run ends.
struct Named {
    int32_t code = -1;
    uint64_t frames = 0;
    bool saved = false;
    HighScoreTable table;  // as saved to "scores"
    HighScoreTable memory;
};

Named RunHighScores(int32_t argument, const std::string& input,
                    const std::vector<std::string>& missing = {}) {
    Named n;
    GameRun run(GameSetup{input, missing, {}});
    EXPECT_TRUE(run.Started());
    FillDefaultHighScores(highScores);
    highScores.playVideos = 0;
    n.code = HighScoreScreen(argument);
    n.frames = plat::PresentedFrames();
    n.memory = highScores;
    n.saved = run.Folder().Exists("scores");
    if (n.saved) {
        LoadHighScores();
        n.table = highScores;
    }
    return n;
}

std::string Name(const HighScoreTable& t, int i) {
    return std::string(EntryName(t.entries[i]));
}

TEST(HighScoreScreen, OnlyShowingLeavesOnEscapeAndWritesTheTableUnchanged) {
    Named n = RunHighScores(0, KeyPress(4, "ESCAPE") + "100 quit\n");
    EXPECT_EQ(n.code, 2);
    EXPECT_EQ(n.frames, 4u + 32u);
    ASSERT_TRUE(n.saved);
    HighScoreTable defaults;
    FillDefaultHighScores(defaults);
    defaults.playVideos = 0;
    EXPECT_EQ(std::memcmp(&n.table, &defaults, sizeof defaults), 0);
}

TEST(HighScoreScreen, ScoresAreRankedOnEntryUnlessZero) {
    struct Case {
        int32_t argument;
        int rank;  // the entry now holding the score, -1 for none
    };
    const Case cases[] = {
        {GameResult(3, 0), -1},   {GameResult(3, 999), -1},
        {GameResult(3, 1000), 9},                                // a tie goes above RAX
        {GameResult(1, 9000), 1}, {0 | 3 << 1 | 5000 << 4, -1},  // bit 0 clear: only to look
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // Escape cannot leave while a name is typed; the back button can.
        Named n =
            RunHighScores(c.argument, KeyPress(4, "ESCAPE") + ClickAt(10, 700, 555) + "100 quit\n");
        EXPECT_EQ(n.code, 2);
        EXPECT_EQ(n.frames, (c.rank >= 0 ? 11u : 4u) + 32u);
        if (c.rank >= 0) {
            EXPECT_EQ(n.table.entries[c.rank].score, c.argument >> 4);
            EXPECT_EQ(n.table.entries[c.rank].level, (c.argument >> 1) & 7);
            EXPECT_EQ(Name(n.table, c.rank), "");
        }
        EXPECT_EQ(n.table.entries[9].score, c.rank >= 0 ? (c.rank == 9 ? 1000 : 2000) : 1000);
    }
}

TEST(HighScoreScreen, NameEntryTakesSevenLettersOrDigitsOnePressAtATime) {
    std::string input = KeyPress(3, "ESCAPE");               // nothing while naming
    input += KeyPress(6, "A", 14);                           // held: once
    input += KeyPress(22, "A");                              // released and pressed again: twice
    input += KeyPress(24, "MINUS") + KeyPress(26, "SPACE");  // not name characters
    const char* keys[] = {"B", "C", "D", "E", "F", "G"};
    int frame = 28;
    for (const char* k : keys) {
        input += KeyPress(frame, k);
        frame += 2;
    }
    input += KeyPress(frame, "BACK");  // the seventh letter F is rubbed out
    input += "42 key LSHIFT down\n" + KeyPress(43, "Z") + "45 key LSHIFT up\n";
    input += KeyPress(46, "7");  // an eighth character: kept out
    input += KeyPress(50, "RETURN") + KeyPress(55, "ESCAPE") + "200 quit\n";
    Named n = RunHighScores(GameResult(4, 2500), input);
    EXPECT_EQ(n.code, 2);
    EXPECT_EQ(n.frames, 55u + 32u);
    ASSERT_TRUE(n.saved);
    EXPECT_EQ(n.table.entries[8].score, 2500);
    EXPECT_EQ(Name(n.table, 8), "aabcdeY");  // German key caps: Z is the Y key
    EXPECT_EQ(Name(n.table, 9), "IVU");
}

TEST(HighScoreScreen, BackspaceOnAnEmptyNameAndLeavingMidNameKeepWhatWasTyped) {
    struct Case {
        std::string input;
        int32_t code;
        std::string name;
    };
    const Case cases[] = {
        {KeyPress(3, "BACK") + KeyPress(5, "K") + ClickAt(8, 630, 544) + "100 quit\n", 2, "k"},
        {KeyPress(3, "Q") + KeyPress(5, "BACK") + KeyPress(7, "BACK") + "20 quit\n", 3, ""},
        {KeyPress(3, "1") + KeyPress(5, "2") + "10 quit\n", 3, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Named n = RunHighScores(GameResult(0, 50000), c.input);
        EXPECT_EQ(n.code, c.code);
        ASSERT_TRUE(n.saved);  // the window closing saves too
        EXPECT_EQ(n.table.entries[0].score, 50000);
        EXPECT_EQ(Name(n.table, 0), c.name);
    }
}

TEST(HighScoreScreen, AFailedEnteringSavesNothing) {
    const char* missing[] = {"pic\\highscore.pcx", "pic\\fontr.fnt", "pic\\sfont.fnt",
                             "sfx\\shot1.wav", "spr\\cursor.spr"};
    for (const char* m : missing) {
        SCOPED_TRACE(m);
        Named n = RunHighScores(GameResult(0, 50000), "10 quit\n", {m});
        EXPECT_EQ(n.code, 0);
        EXPECT_FALSE(n.saved);
        EXPECT_EQ(n.frames, 0u);
    }
}

}  // namespace
