// SPDX-License-Identifier: GPL-3.0-or-later
// Where every menu screen's buttons are. The screens test the cursor against these
// areas and the picture generator paints its buttons into them, so that a button is
// drawn where its clicks land.
#pragma once

// A rectangle of screen pixels: x0 and y0 inside, x1 and y1 outside.
struct HotArea {
    int x0, y0, x1, y1;
    constexpr bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The start screen, top to bottom: start game, high scores, how to play, map, history, quit.
inline constexpr HotArea kStartButtons[6] = {{626, 358, 784, 381}, {626, 388, 784, 411},
                                             {626, 419, 784, 442}, {626, 451, 784, 474},
                                             {626, 483, 784, 506}, {626, 514, 784, 537}};

// The back button most screens share.
inline constexpr HotArea kBackButton = {623, 544, 782, 567};

// How to play's row of buttons ends one pixel higher than every other page's.
inline constexpr HotArea kHowToPlayPrevious = {256, 544, 415, 566};
inline constexpr HotArea kHowToPlayNext = {440, 544, 599, 566};
inline constexpr HotArea kHowToPlayBack = {623, 544, 782, 566};

// The history section: its menu (about pages, history pages, radio page, speech), the
// pages' own buttons and the radio page's three broadcasts.
inline constexpr HotArea kHistoryMenuButtons[4] = {
    {0, 186, 216, 216}, {0, 261, 216, 291}, {0, 336, 298, 366}, {0, 412, 232, 442}};
inline constexpr HotArea kPagePrevious = {257, 544, 415, 567};
inline constexpr HotArea kPageNext = {440, 544, 599, 567};
inline constexpr HotArea kBroadcastButtons[3] = {
    {0, 208, 200, 235}, {0, 283, 200, 309}, {0, 358, 200, 384}};
