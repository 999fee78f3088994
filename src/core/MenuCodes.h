// SPDX-License-Identifier: GPL-3.0-or-later
// The code every screen returns to the global menu loop: the next screen's id in bits 0
// to 3, its argument in the bits above.
#pragma once

#include <cstdint>

// The remainder keeps the code's sign, so a negative code gives an id from -15 to 0.
inline constexpr int32_t MenuScreenId(int32_t code) {
    return code % 16;
}
inline constexpr int32_t MenuArgument(int32_t code) {
    return code >> 4;
}
inline constexpr int32_t MenuCode(int32_t id, int32_t argument) {
    return static_cast<int32_t>(static_cast<uint32_t>(argument) << 4) | id;
}

enum MenuScreen : int32_t {
    kMenuEnd = 0,
    kMenuQuit = 1,
    kMenuStart = 2,
    kMenuWindowClosed = 3,
    kMenuLevel = 4,
    kMenuHowToPlay = 5,
    kMenuHighScores = 6,
    kMenuHistory = 7,
    kMenuLevelMap = 8,
    kMenuWinLost = 9,
    kMenuMap = 10,
};

// Whether the code the loop ended with is a player's ending (quit, window closed)
// rather than a screen giving up (id 0, or an id without a screen).
inline constexpr bool MenuEndedNormally(int32_t code) {
    return MenuScreenId(code) == kMenuQuit || MenuScreenId(code) == kMenuWindowClosed;
}

// The arguments screens hand each other, packed the one way every code is made. Shifts
// are unsigned: a score too large for its bits wraps as it always has.
inline constexpr int32_t LevelArgument(int32_t level, int32_t score) {
    return static_cast<int32_t>(static_cast<uint32_t>(score) << 3 | static_cast<uint32_t>(level));
}
inline constexpr int32_t LevelMapArgument(int32_t level, int32_t baseHealth, int32_t score) {
    return static_cast<int32_t>(
        (static_cast<uint32_t>(score) << 7 | static_cast<uint32_t>(baseHealth)) << 3 |
        static_cast<uint32_t>(level));
}
inline constexpr int32_t WinLostArgument(bool won, int32_t level, int32_t score) {
    return static_cast<int32_t>(
        (static_cast<uint32_t>(score) << 3 | static_cast<uint32_t>(level)) << 1 | (won ? 1u : 0u));
}
// The high-score screen gets the win/lost argument with bit 0 set: a game has ended.
inline constexpr int32_t HighScoreArgument(int32_t winLostArgument) {
    return winLostArgument | 1;
}
