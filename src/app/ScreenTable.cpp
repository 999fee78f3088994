// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GlobalMenu.h"
#include "game/Level.h"
#include "screens/Screens.h"

// Builds the table on the first call and returns the same one afterwards; ids not assigned here
// keep the null from ScreenTable's initialiser, so a new screen needs its line here.
const ScreenTable& GameScreens() {
    static const ScreenTable table = [] {
        ScreenTable t;
        t.screens[kMenuStart] = StartScreen;
        t.screens[kMenuLevel] = RunLevel;
        t.screens[kMenuHowToPlay] = HowToPlayScreen;
        t.screens[kMenuHighScores] = HighScoreScreen;
        t.screens[kMenuHistory] = HistoryScreen;
        t.screens[kMenuLevelMap] = LevelMapScreen;
        t.screens[kMenuWinLost] = WinLostScreen;
        t.screens[kMenuMap] = MapScreen;
        return t;
    }();
    return table;
}
