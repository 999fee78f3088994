// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Random.h"

#include <gtest/gtest.h>

namespace {

// The classic run-time generator: seed 1 starts 41, 18467, 6334, 26500, 19169.
TEST(Random, MatchesTheClassicSequence) {
    plat::srand(1);
    EXPECT_EQ(plat::rand(), 41);
    EXPECT_EQ(plat::rand(), 18467);
    EXPECT_EQ(plat::rand(), 6334);
    EXPECT_EQ(plat::rand(), 26500);
    EXPECT_EQ(plat::rand(), 19169);
    // Seeding again must restart the sequence, whatever was drawn before.
    plat::srand(1);
    EXPECT_EQ(plat::rand(), 41);
    // Both ends are allowed: results run from 0 to 32767, and a negative one would fail at once.
    for (int i = 0; i < 10000; ++i) {
        int r = plat::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

}  // namespace
