// SPDX-License-Identifier: GPL-3.0-or-later
// The level: set-up, the frame loop with its ticks, the scrolling view over the
// background, drawing with the instruments, and the codes it returns.
#pragma once

#include <cstdint>

#include "game/Battle.h"
#include "game/Guns.h"
#include "gfx/GraphicsSystem.h"

inline constexpr int32_t kLevelTicks = 7200;
inline constexpr int32_t kLevelCount = 6;
inline constexpr int32_t kViewWidth = 800;
inline constexpr int32_t kViewHeight = 440;
inline constexpr int32_t kViewTop = 80;  // below the upper band
inline constexpr int32_t kTileWidth = 800;
inline constexpr int32_t kTileHeight = 600;
// Enough tiles for a picture of up to 4000 x 1800; the stock ones need six.
inline constexpr int kMaxTileColumns = 5;
inline constexpr int kMaxTileRows = 3;
inline constexpr int kMaxTiles = kMaxTileColumns * kMaxTileRows;

enum class LevelPhase { kStarting, kPlaying, kLeaving };

struct LevelState {
    BattleState battle;
    GunState gun;
    GunTables tables;
    LevelPhase phase;
    int32_t result;
    int32_t levelTimer;
    float scrollX, scrollY;
    float scrollSpeed;
    int32_t cursorX;
    int32_t worldX;  // cursorX + scrollXInt, for this frame's ticks
    int32_t scrollXInt, scrollYInt;
    int32_t worldWidth, worldHeight;
    int32_t flyoverTimer;
    int32_t warningTimer;
    // This frame's input, as polled.
    uint32_t mouseFlags;
    int32_t mouseY;
    IMG* background;
    Font* font;
    int tileColumns, tileRows;
    IDirectDrawSurface7* tiles[kMaxTiles];
};

// The codes a level returns when it is won or lost.
int32_t LevelWonCode(int32_t score, int32_t baseHealth, int32_t level);
int32_t LevelLostCode(int32_t score, int32_t level);

// Set-up of the level (the loading picture shown or not); 0 when a resource is missing
// (the reason is logged). ReleaseLevel frees all of it, whatever the set-up reached.
// The level screen: plays the wave its GlobalMenu argument names and returns the next code.
int32_t RunLevel(int32_t argument);

int SetUpLevel(LevelState& level, int32_t argument, bool showLoading);
void ReleaseLevel(LevelState& level);

// The level running now, for observers such as the tests' autopilot; null between levels.
const LevelState* CurrentLevel();

// The parts of a frame, in the order the frame loop runs them.
void ScrollView(LevelState& level, float frameRate);
void DrawBackground(const LevelState& level);
void RunLevelTick(LevelState& level);
void DrawLevelObjects(const LevelState& level);
void DrawInstruments(int32_t seconds, int32_t score, int32_t health);
// Sets the won or lost result once the time is up or the base is gone.
void CheckLevelEnd(LevelState& level);
