// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score table kept for the whole run and its file "scores": twenty entries,
// best first (only the first ten are ranked and shown; the rest ride along
// unchanged), and the PlayVideos setting.
//
// Loaded once, saved when a screen is left, and nothing the player saved is lost: a
// "scores" that does not read is moved aside to scores.damaged (then .2 to .9; with
// none free it is left and not written over) with a line in ERROR.TXT; a save locks the
// user folder (plat::LockUserFolder), reads the table again and re-inserts the rows this
// run added, so two copies of the game at once keep each other's scores. The file is
// written to a fresh NAME.tmp and renamed over the old one.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int kHighScoreEntries = 20;
inline constexpr int kRankedEntries = 10;
inline constexpr int kNameBytes = 8;
inline constexpr int kNameLength = 7;
inline constexpr int32_t kHighScoreFileBytes = 324;
inline constexpr const char* kHighScoreFile = "scores";

struct HighScoreEntry {
    int32_t score;
    int32_t level;
    char name[kNameBytes];
};

struct HighScoreTable {
    HighScoreEntry entries[kHighScoreEntries];
    uint32_t playVideos;
};

extern HighScoreTable highScores;

// The name as shown: up to its NUL, and never more than 7 characters, whatever the
// file held in its 8 bytes.
std::string_view EntryName(const HighScoreEntry& entry);

// What a name is typed with: letters and digits.
bool IsNameCharacter(int32_t c);

// One row of the high-score screen as text, whatever the table holds: the level shown
// as level + 1 and both numbers clipped to the digits their columns hold (a value past
// them shows as the nearest one that fits), the name up to its NUL or 7 characters with
// any other byte than a name character as a blank.
inline constexpr int kLevelDigits = 3;
inline constexpr int kScoreDigits = 8;
struct HighScoreRow {
    char rank[4];
    char level[24];  // room for any int64_t: the clip is the formatter's
    char score[24];
    char name[kNameBytes];
};
HighScoreRow FormatHighScoreRow(int index, const HighScoreEntry& entry);

void FillDefaultHighScores(HighScoreTable& table);
// The table's 324 bytes as the file holds them, and back.
void PackHighScores(const HighScoreTable& table, uint8_t bytes[kHighScoreFileBytes]);
void UnpackHighScores(const uint8_t bytes[kHighScoreFileBytes], HighScoreTable& table);

// The defaults, then the file over them; 1 when the file was read.
int LoadHighScores();
// A failed write is logged and changes nothing.
void SaveHighScores();
// The entry (0 to 9) that now holds the score, with an empty name, or -1 when it
// did not make the first ten. A tie goes above the older entry.
int InsertScore(int32_t score, int32_t level);
