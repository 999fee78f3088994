// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the history section, their buttons and what the cursor lights on them.
#pragma once

#include <cstdint>

// historyPage: 0 the menu, 1 to 10 the about pages, 11 the radio, 12 the speech,
// 13 to 17 the history pages.
inline constexpr int32_t kHistoryMenu = 0;
inline constexpr int32_t kHistoryFirstAbout = 1;
inline constexpr int32_t kHistoryLastAbout = 10;
inline constexpr int32_t kHistoryRadio = 11;
inline constexpr int32_t kHistorySpeech = 12;
inline constexpr int32_t kHistoryFirstHistory = 13;
inline constexpr int32_t kHistoryLastHistory = 17;

enum class HistoryButton {
    kNone,
    kAboutPages,
    kHistoryPages,
    kRadioPage,
    kSpeechPage,
    kBack,
    kPrevious,
    kNext,
    kFirstBroadcast,
    kSecondBroadcast,
    kThirdBroadcast,
};

// The picture of a page in the language's folder ("pic\us\about000.pcx", ...).
void HistoryPictureName(int32_t language, int32_t historyPage, char* name, int size);

// The page's button under (x, y); the page's buttons are tested in a fixed order and
// the first that holds the point wins.
HistoryButton HistoryButtonAt(int32_t historyPage, int x, int y);

struct MarkRect {
    int x, y, width, height;
};

// The red highlight under the cursor at (x, y): 1 and the rectangle on the menu's and
// the radio page's rows, else 0.
int HistoryMark(int32_t language, int32_t historyPage, int x, int y, MarkRect* mark);
