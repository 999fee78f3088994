// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GlobalMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BuildConfig.h"
#include "screens/ScreenLoop.h"
#include "screens/Screens.h"
#include "support/ErrorLog.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

TEST(GlobalMenuCode, SplitsIdAndArgumentWithTheCodesSign) {
    struct Case {
        int32_t code, id, argument;
    };
    // The ids match a remainder truncated towards zero and the arguments an arithmetic shift, so a
    // negative code cannot be rebuilt from its parts: -5 gives -5 and -1, but -1 * 16 - 5 is -21.
    const Case cases[] = {
        {2, 2, 0},
        {0x54, 4, 5},
        {0x50, 0, 5},
        {27, 11, 1},
        {-5, -5, -1},
        {-16, 0, -1},
        {-17, -1, -2},
        {INT32_MIN, 0, INT32_MIN >> 4},
        {MenuCode(kMenuLevelMap, (1200 << 10) | (64 << 3) | 3), 8, (1200 << 10) | (64 << 3) | 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(MenuScreenId(c.code), c.id);
        EXPECT_EQ(MenuArgument(c.code), c.argument);
    }
}

// Screens that record their calls and return a scripted code each.
std::vector<int32_t> returns;
std::vector<std::pair<int, int32_t>> calls;

template <int Id>
int32_t Recorder(int32_t argument) {
    calls.emplace_back(Id, argument);
    // The script needs one entry per call, since front() on an empty vector is undefined; its last
    // code must therefore stop the loop.
    int32_t next = returns.front();
    returns.erase(returns.begin());
    return next;
}

ScreenTable Recorders() {
    ScreenTable t;
    t.screens[2] = Recorder<2>;
    t.screens[4] = Recorder<4>;
    t.screens[5] = Recorder<5>;
    t.screens[6] = Recorder<6>;
    t.screens[7] = Recorder<7>;
    t.screens[8] = Recorder<8>;
    t.screens[9] = Recorder<9>;
    t.screens[10] = Recorder<10>;
    return t;
}

TEST(GlobalMenuLoop, EndsOnEndCodesAndInvalidIds) {
    TempFolder folder;
    struct Case {
        std::vector<int32_t> returns;
        std::vector<std::pair<int, int32_t>> calls;
        int unknownMessages;
        int32_t end;
        bool normal;
        bool silentStop = false;  // a screen gave up without a message
    };
    const Case cases[] = {
        {{0x54, 3}, {{2, 0}, {4, 5}}, 0, 3, true},  // 0x54 starts the level with argument 5
        {{0x50}, {{2, 0}}, 0, 0x50, false, true},   // id 0, argument 5: a screen gave up
        {{1}, {{2, 0}}, 0, 1, true},
        {{27}, {{2, 0}}, 1, 27, false},          // id 11
        {{-5}, {{2, 0}}, 1, -5, false},          // negative id
        {{-16}, {{2, 0}}, 0, -16, false, true},  // id 0
        {{0x16 | (7 << 4), 2, 3}, {{2, 0}, {6, 7}, {2, 0}}, 0, 3, true},
        {{0x13}, {{2, 0}}, 0, 0x13, true},  // window closed, with an argument
    };
    for (const Case& c : cases) {
        returns = c.returns;
        calls.clear();
        const int32_t end = RunGlobalMenu(2, Recorders());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(MenuEndedNormally(end), c.normal);
        std::vector<std::string> errors = TakeErrors();
        EXPECT_EQ(static_cast<int>(errors.size()), c.unknownMessages + (c.silentStop ? 1 : 0));
        for (const std::string& e : errors)
            EXPECT_EQ(e, c.silentStop ? "a screen stopped the game\n" : "Unknown Global Menu");
    }
}

// A start picture whose bounds run backwards fails without a message of its own (as the
// loader has it): ERROR.TXT was empty under "see ERROR.TXT". It names the file now.
TEST(GlobalMenuLoop, AScreenThatGivesUpSilentlyLeavesTheFileInTheLog) {
    std::string pcx(128 + 64 + 769, '\0');
    pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8;
    pcx[4] = 100;  // left 100, right 10
    pcx[8] = 10;
    pcx[10] = 10;
    pcx[65] = 1;
    pcx[66] = 16;
    pcx[pcx.size() - 769] = 12;  // the palette's mark
    const std::string start = std::string(LanguageFolder(build::kLanguage)) + "start.pcx";
    GameRun run(GameSetup{"", {}, {}, {{start, pcx}}});
    ASSERT_TRUE(run.Started());
    TakeErrors();
    EXPECT_EQ(RunGlobalMenu(MenuCode(kMenuStart, 0), GameScreens()), 0);
    std::string path = run.Folder().File("data/" + start);
    std::replace(path.begin(), path.end(), '\\', '/');
    EXPECT_EQ(run.Finish(), std::vector<std::string>{path + " stopped the game\n"});
}

}  // namespace
