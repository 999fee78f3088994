// SPDX-License-Identifier: GPL-3.0-or-later
// A whole level on the stock data played by the autopilot, in the test's process: what
// the level returns agrees with what the object pool showed.
#include <gtest/gtest.h>

#include "app/GlobalMenu.h"
#include "game/Level.h"
#include "platform/Random.h"
#include "screens/Screens.h"
#include "support/Autopilot.h"
#include "support/GameRun.h"

namespace {

TEST(LevelPlay, TheAutopilotWinsLevelZeroAsThePoolSaysItShould) {
    GameRun game("");
    ASSERT_TRUE(game.Started());
    plat::srand(7);
    Autopilot pilot;
    const int32_t code = RunLevel(1 << 3);  // level 0 with 1 point carried
    const Autopilot::Seen& seen = pilot.seen();
    ASSERT_EQ(MenuScreenId(code), kMenuLevelMap);
    const int32_t argument = MenuArgument(code);
    EXPECT_EQ(argument & 7, 0);
    EXPECT_EQ(argument >> 10, 1 + 50 * seen.attackersDown);
    EXPECT_EQ((argument >> 3) & 127, 100 - seen.escapeDamage - 10 * seen.friendliesDown);
    EXPECT_GT(seen.attackersDown, 20);
    EXPECT_GE(seen.switches, 7);
}

}  // namespace
