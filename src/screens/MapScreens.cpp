// SPDX-License-Identifier: GPL-3.0-or-later
// The map of the naval base: after every level survived, showing what the level
// left of the base, and from the start screen, only to look.
#include <cstdio>

#include "core/MenuCodes.h"
#include "screens/ScreenLoop.h"
#include "screens/Screens.h"

namespace {

constexpr HotArea kMapAreas[] = {kBackButton};

class LevelMap : public ScreenLoop {
  public:
    LevelMap(int32_t level, int32_t score, const char* picture, const char* music)
        : ScreenLoop(picture, music, {}), level_(level), score_(score) {}

  private:
    void Active() override {
        const bool click = Clicked();
        if (!click && !EscapeHeld()) return;
        if (level_ < 5) {
            Leave(MenuCode(kMenuLevel, LevelArgument(level_ + 1, score_)));
        } else if (click) {
            Leave(MenuCode(kMenuWinLost, WinLostArgument(true, 5, score_)));
        } else {
            // Escape after the last level skips the winning screen and the table.
            Leave(MenuCode(kMenuStart, 0));
        }
    }
    int32_t level_;
    int32_t score_;
};

class Map : public ScreenLoop {
  public:
    Map() : ScreenLoop("pic\\map.pcx", "sfx\\about.wav", {}) { SetHotAreas(kMapAreas); }

  private:
    void Active() override {
        if (ClickIn(kBackButton) || EscapeHeld()) Leave(MenuCode(kMenuStart, 0));
    }
};

}  // namespace

int32_t LevelMapScreen(int32_t argument) {
    static const char* const kGroups[] = {"1", "1", "2", "2", "3", "3"};
    const int32_t level = argument & 7;
    const int32_t health = (argument >> 3) & 0x7F;
    const int32_t score = argument >> 10;
    // Levels 6 and 7 do not come from the level; they take the last map.
    const char* group = kGroups[level < 6 ? level : 5];
    // Health above 100 cannot come from a level; it shows the untouched base rather
    // than a picture that does not exist.
    const int32_t step = health >= 100 ? 100 : health / 25 * 25;
    char picture[64];
    std::snprintf(picture, sizeof picture, "pic\\map_lev%s%d.pcx", group, step);
    const char* music = health >= 50 ? "sfx\\gewonnen.wav" : "sfx\\verloren.wav";
    return LevelMap(level, score, picture, music).Run();
}

int32_t MapScreen(int32_t) {
    return Map().Run();
}
