// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MenuCodes.h"

#include <gtest/gtest.h>

#include <cstdint>

// The screens unpack these bits by hand (LevelMapScreen, WinLostScreen, HighScoreScreen,
// RunLevel): a packer that moved a field would send the next screen a wrong level or score.
TEST(MenuCodes, ArgumentsKeepTheirBits) {
    struct Case {
        int32_t level, health, score;
    } cases[] = {{0, 0, 0}, {5, 100, 12345}, {7, 127, 0x3FFFFF}, {3, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        const uint32_t s = static_cast<uint32_t>(c.score);
        const int32_t level = LevelArgument(c.level, c.score);
        EXPECT_EQ(level & 7, c.level);
        EXPECT_EQ(static_cast<uint32_t>(level) >> 3, s & 0x1FFFFFFF);
        const int32_t map = LevelMapArgument(c.level, c.health, c.score);
        EXPECT_EQ(map & 7, c.level);
        EXPECT_EQ((map >> 3) & 0x7F, c.health);
        EXPECT_EQ(static_cast<uint32_t>(map) >> 10, s & 0x3FFFFF);
        for (bool won : {false, true}) {
            const int32_t outcome = WinLostArgument(won, c.level, c.score);
            EXPECT_EQ(outcome & 1, won ? 1 : 0);
            EXPECT_EQ((outcome >> 1) & 7, c.level);
            EXPECT_EQ(static_cast<uint32_t>(outcome) >> 4, s & 0x0FFFFFFF);
            EXPECT_EQ(HighScoreArgument(outcome) >> 1, outcome >> 1);
            EXPECT_EQ(HighScoreArgument(outcome) & 1, 1);
        }
    }
    const int32_t code = MenuCode(kMenuLevelMap, LevelMapArgument(2, 40, 900));
    EXPECT_EQ(MenuScreenId(code), kMenuLevelMap);
    EXPECT_EQ(MenuArgument(code), LevelMapArgument(2, 40, 900));
}
