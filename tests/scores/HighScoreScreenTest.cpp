// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "gfx/GraphicsSystem.h"

#include "core/Services.h"
#include "platform/Platform.h"
#include "scores/HighScoreTable.h"
#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

// Bit 0 marks a score to be ranked, bits 1 to 3 hold the level and the rest the score: level 3
// with 1000 gives 1 + 6 + 16000 = 16007.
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
    // Must be copied first, because LoadHighScores below overwrites the global table.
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
    // Escape comes at frame 4 and 32 more frames follow it. The quit at 100 only ends a run that
    // failed to leave.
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
        // While a name is typed the Escape at frame 4 has no effect, and the click at 10 leaves at
        // frame 11.
        EXPECT_EQ(n.frames, (c.rank >= 0 ? 11u : 4u) + 32u);
        if (c.rank >= 0) {
            EXPECT_EQ(n.table.entries[c.rank].score, c.argument >> 4);
            EXPECT_EQ(n.table.entries[c.rank].level, (c.argument >> 1) & 7);
            EXPECT_EQ(Name(n.table, c.rank), "");
        }
        // A new score pushes out the last default, 1000, so 2000 becomes the last one, unless the
        // new score itself took the last place.
        EXPECT_EQ(n.table.entries[9].score, c.rank >= 0 ? (c.rank == 9 ? 1000 : 2000) : 1000);
    }
}

TEST(HighScoreScreen, NameEntryTakesSevenLettersOrDigitsOnePressAtATime) {
    std::string input = KeyPress(3, "ESCAPE");               // nothing while naming
    input += KeyPress(6, "A", 14);                           // held: once
    input += KeyPress(22, "A");                              // released and pressed again: twice
    input += KeyPress(24, "MINUS") + KeyPress(26, "SPACE");  // not name characters
    // After the two As, B to F fill the seven places and G is kept out. That is why the BACK at
    // frame 28 + 6 * 2 = 40 removes the F.
    const char* keys[] = {"B", "C", "D", "E", "F", "G"};
    int frame = 28;
    for (const char* k : keys) {
        input += KeyPress(frame, k);
        frame += 2;
    }
    input += KeyPress(frame, "BACK");  // the seventh letter F is rubbed out
    input += "42 key LSHIFT down\n" + KeyPress(43, "Z") + "45 key LSHIFT up\n";
    input += KeyPress(46, "7");  // an eighth character: kept out
    // RETURN ends the typing, so the Escape at 55 is obeyed, unlike the one at frame 3.
    input += KeyPress(50, "RETURN") + KeyPress(55, "ESCAPE") + "200 quit\n";
    Named n = RunHighScores(GameResult(4, 2500), input);
    EXPECT_EQ(n.code, 2);
    EXPECT_EQ(n.frames, 55u + 32u);
    ASSERT_TRUE(n.saved);
    EXPECT_EQ(n.table.entries[8].score, 2500);
    EXPECT_EQ(Name(n.table, 8), "aabcdeY");  // German key caps: Z is the Y key
    // 2500 goes in above IVU's 2000, which moves to the last place, and RAX drops out.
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
        // Leaving by the button returns 2, the window closing returns 3; both keep the unfinished
        // name.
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
        // Each of these files is needed before the first frame. Without it the screen returns 0
        // and the ranked score is not written.
        EXPECT_EQ(n.code, 0);
        EXPECT_FALSE(n.saved);
        EXPECT_EQ(n.frames, 0u);
    }
}

// The frame presented at frame 10, as 32-bit pixels.
std::vector<uint32_t> shownAt10;
void KeepFrame10(const plat::FrameView& f, uint64_t presented) {
    if (presented != 11 || !f.pixels) return;
    const int bytes = f.format.bitsPerPixel / 8;
    shownAt10.assign(static_cast<size_t>(f.width) * f.height, 0);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            std::memcpy(&shownAt10[static_cast<size_t>(y) * f.width + x],
                        f.pixels + static_cast<size_t>(y) * f.pitch + x * bytes,
                        static_cast<size_t>(bytes));
}

std::vector<uint32_t> ShowTable(const HighScoreTable& table) {
    GameRun run("20 quit\n");
    EXPECT_TRUE(run.Started());
    highScores = table;
    shownAt10.clear();
    plat::SetPresentObserver(KeepFrame10);
    HighScoreScreen(0);
    plat::SetPresentObserver(nullptr);
    return shownAt10;
}

// Any table that reads is shown inside its columns: a level of 2147483647 overflowed
// level + 1 and drew "-2147483648" over the rank column.
TEST(HighScoreScreen, RowsOfAnyTableStayInTheirColumns) {
    HighScoreTable plain;
    FillDefaultHighScores(plain);
    HighScoreTable hostile = plain;
    hostile.entries[0].level = INT32_MAX;
    hostile.entries[2].score = INT32_MIN;
    hostile.entries[4].score = INT32_MAX;
    hostile.entries[6].level = INT32_MIN;
    std::memcpy(hostile.entries[8].name, "\x01\x80\xff#%\x7f\x1b\x9a", kNameBytes);
    const std::vector<uint32_t> a = ShowTable(plain), b = ShowTable(hostile);
    ASSERT_EQ(a.size(), 800u * 600u);
    ASSERT_EQ(b.size(), a.size());
    auto same = [&](int left, int right, int row) {
        const int base = 110 + 43 * row;
        for (int y = base - 30; y < base + 12; ++y)
            for (int x = left; x < right; ++x)
                if (a[y * 800 + x] != b[y * 800 + x]) return false;
        return true;
    };
    for (int row = 0; row < kRankedEntries; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(same(100, 212, row));  // the rank column
    }
    for (int row : {2, 4})
        EXPECT_TRUE(same(212, 282, row)) << "the level column of row " << row;
}

TEST(HighScoreRows, AreFormattedWithinTheirColumns) {
    struct Case {
        int32_t level, score;
        const char* name;
        const char *levelText, *scoreText, *nameText;
    };
    const Case cases[] = {
        {0, 10000, "ZALTOR", "1", "010000", "ZALTOR"},
        {6, 0, "abc1234", "7", "000000", "abc1234"},
        {INT32_MAX, INT32_MAX, "", "999", "99999999", ""},
        {INT32_MIN, INT32_MIN, "", "-99", "-9999999", ""},
        {-1, -5, "A-B C", "0", "-00005", "A B C"},
        {998, 99999999, "\x01\x80Q", "999", "99999999", "  Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HighScoreEntry e{c.score, c.level, {}};
        std::memcpy(e.name, c.name, std::min<size_t>(std::strlen(c.name), kNameBytes));
        const HighScoreRow row = FormatHighScoreRow(3, e);
        EXPECT_STREQ(row.rank, "4");
        EXPECT_STREQ(row.level, c.levelText);
        EXPECT_STREQ(row.score, c.scoreText);
        EXPECT_STREQ(row.name, c.nameText);
    }
    // Eight bytes and no NUL: seven shown.
    HighScoreEntry full{1, 1, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}};
    EXPECT_STREQ(FormatHighScoreRow(9, full).name, "ABCDEFG");
    EXPECT_STREQ(FormatHighScoreRow(9, full).rank, "10");
}

// Every frame's pixels of the rows, for the blink and the columns: per frame, the row
// being named counted in pure red and in pure yellow, and where the yellow of row 0 runs.
struct RowPixels {
    std::vector<int> red, yellow;     // of row `named`, per frame
    int rightmost[3] = {-1, -1, -1};  // row 0's yellow in the rank, level and score columns
    int nameLeft = 800;
};
RowPixels rowPixels;
int namedRow = 0;
void CountRows(const plat::FrameView& f, uint64_t) {
    if (!f.pixels || f.format.bitsPerPixel != 16) return;
    const uint32_t red = f.format.redMask, yellow = f.format.redMask | f.format.greenMask;
    auto at = [&](int x, int y) {
        uint16_t p;
        std::memcpy(&p, f.pixels + static_cast<size_t>(y) * f.pitch + x * 2, 2);
        return uint32_t{p};
    };
    int r = 0, ye = 0;
    const int base = 110 + 43 * namedRow;
    for (int y = base - 30; y < base + 10; ++y)
        for (int x = 150; x < 800; ++x) {
            r += at(x, y) == red ? 1 : 0;
            ye += at(x, y) == yellow ? 1 : 0;
        }
    rowPixels.red.push_back(r);
    rowPixels.yellow.push_back(ye);
    const int edges[4] = {150, 212, 282, 480};
    for (int y = 110 - 30; y < 110 + 10; ++y) {
        for (int c = 0; c < 3; ++c)
            for (int x = edges[c]; x < edges[c + 1]; ++x)
                if (at(x, y) == yellow)
                    rowPixels.rightmost[c] = std::max(rowPixels.rightmost[c], x);
        for (int x = 480; x < 800; ++x)
            if (at(x, y) == yellow) rowPixels.nameLeft = std::min(rowPixels.nameLeft, x);
    }
}

// The new row blinks: the first tick turns it yellow, then the colour changes every 21
// ticks (one tick a frame here, from the script's pacing). The rows' texts end at their
// columns' right edges (rank 210, level 280, score 467) and the name starts at 495.
TEST(HighScoreScreen, TheNewRowBlinksEvery21TicksAndRowsKeepTheirColumns) {
    std::string script;
    for (int frame = 0; frame < 100; ++frame)
        script += std::to_string(frame) + " clock 1 60\n";
    script += "100 quit\n";
    GameRun run(script);
    ASSERT_TRUE(run.Started());
    FillDefaultHighScores(highScores);
    highScores.playVideos = 0;
    rowPixels = RowPixels{};
    namedRow = 2;  // 8500 goes below 9000
    plat::SetPresentObserver(CountRows);
    HighScoreScreen(GameResult(1, 8500));
    plat::SetPresentObserver(nullptr);
    ASSERT_GE(rowPixels.red.size(), 90u);
    for (size_t f = 0; f < 90; ++f) {
        SCOPED_TRACE(f);
        const bool redNow = (f / 21) % 2 == 1;
        // Yellow against red: a row's text is several hundred pixels.
        EXPECT_EQ(rowPixels.red[f] > rowPixels.red[0] + 100, redNow);
    }
    EXPECT_GE(rowPixels.rightmost[0], 200);
    EXPECT_LE(rowPixels.rightmost[0], 209);
    EXPECT_GE(rowPixels.rightmost[1], 270);
    EXPECT_LE(rowPixels.rightmost[1], 279);
    EXPECT_GE(rowPixels.rightmost[2], 455);
    EXPECT_LE(rowPixels.rightmost[2], 466);
    EXPECT_GE(rowPixels.nameLeft, 495);
    EXPECT_LE(rowPixels.nameLeft, 505);
}

}  // namespace
