/*
 * Checks how a menu code splits into a screen id and an argument, and how the menu loop moves
 * between screens by the codes they return. Scripted screens stand in the table: each call is
 * logged in calls and answered with the next entry of returns. Both lists are shared globals, so
 * they are set afresh before each run of the loop.
 */
#include "app/GlobalMenu.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ErrorLog.h"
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
    };
    // 0x16 | (7 << 4) is 0x76, screen 6 with argument 7; that screen's 2 leads back to screen 2,
    // whose 3 ends the loop.
    const Case cases[] = {
        {{0x54, 3}, {{2, 0}, {4, 5}}, 0, 3, true},  // 0x54 starts the level with argument 5
        {{0x50}, {{2, 0}}, 0, 0x50, false},         // id 0, argument 5: a screen gave up
        {{1}, {{2, 0}}, 0, 1, true},
        {{27}, {{2, 0}}, 1, 27, false},    // id 11
        {{-5}, {{2, 0}}, 1, -5, false},    // negative id
        {{-16}, {{2, 0}}, 0, -16, false},  // id 0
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
        EXPECT_EQ(static_cast<int>(errors.size()), c.unknownMessages);
        for (const std::string& e : errors)
            EXPECT_EQ(e, "Unknown Global Menu");
    }
}

}  // namespace
