// Whole levels on the stock data, played by the autopilot and left alone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GlobalMenu.h"
#include "game/Level.h"
#include "screens/Screens.h"
#include "support/Autopilot.h"
#include "support/ErrorLog.h"
#include "support/HeadlessGame.h"

namespace {

// TALDRIN_LEVEL_CAPTURE=DIR writes every 30th frame there, to look at.
plat::PortOptions CaptureOptions() {
    plat::PortOptions options;
    if (const char* dir = std::getenv("TALDRIN_LEVEL_CAPTURE")) {
        options.captureDir = dir;
        for (uint64_t f = 0; f < 8000; f += 30)
            options.captureFrames.push_back(f);
    }
    return options;
}

TEST(LevelPlay, AutopilotPlaysLevelZero) {
    HeadlessGame game(StockDataFolder(), CaptureOptions(), 7);
    ASSERT_TRUE(game.ok());
    Autopilot pilot;
    const int32_t code = RunLevel(0);
    const Autopilot::Seen& seen = pilot.seen();
    std::printf("code %d: down %d, friendlies %d, escapes %d (%d), shots %d\n", code,
                seen.attackersDown, seen.friendliesDown, seen.escapes, seen.escapeDamage,
                seen.shots);
    EXPECT_EQ(MenuScreenId(code), kMenuLevelMap);
}

}  // namespace
