// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighScoreTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/Services.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Platform.h"

HighScoreTable highScores;

namespace {

struct DefaultEntry {
    int32_t score;
    const char* name;
};
constexpr DefaultEntry kDefaults[kRankedEntries] = {
    {10000, "ZALTOR"}, {9000, "BREK"},  {8000, "OLU"},   {7000, "MIRT"}, {6000, "TAVO"},
    {5000, "DRUMO"},   {4000, "PESKA"}, {3000, "KORBY"}, {2000, "IVU"},  {1000, "RAX"},
};

void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t Get32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

std::string_view EntryName(const HighScoreEntry& entry) {
    size_t n = 0;
    while (n < kNameLength && entry.name[n] != '\0')
        ++n;
    return std::string_view(entry.name, n);
}

namespace {

// `value` with at most `digits` digits: clamped to the largest that many digits hold,
// and to one digit fewer below zero, where the sign takes a place.
void FormatClipped(char* text, size_t size, int64_t value, int digits, int width) {
    int64_t most = 1;
    for (int i = 0; i < digits; ++i)
        most *= 10;
    value = std::clamp<int64_t>(value, -(most / 10 - 1), most - 1);
    std::snprintf(text, size, "%0*lld", width, static_cast<long long>(value));
}

}  // namespace

bool IsNameCharacter(int32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

HighScoreRow FormatHighScoreRow(int index, const HighScoreEntry& entry) {
    HighScoreRow row{};
    std::snprintf(row.rank, sizeof row.rank, "%d", std::clamp(index + 1, 0, 999));
    FormatClipped(row.level, sizeof row.level, int64_t{entry.level} + 1, kLevelDigits, 1);
    FormatClipped(row.score, sizeof row.score, entry.score, kScoreDigits, 6);
    const std::string_view name = EntryName(entry);
    for (size_t i = 0; i < name.size(); ++i)
        row.name[i] = IsNameCharacter(static_cast<unsigned char>(name[i])) ? name[i] : ' ';
    return row;
}

void FillDefaultHighScores(HighScoreTable& table) {
    std::memset(&table, 0, sizeof table);
    for (int i = 0; i < kRankedEntries; ++i) {
        table.entries[i].score = kDefaults[i].score;
        table.entries[i].level = 5;
        // The copy stops at 7 bytes, and the memset above has already put a NUL in the eighth.
        std::strncpy(table.entries[i].name, kDefaults[i].name, kNameBytes - 1);
    }
    table.playVideos = 1;
}

void PackHighScores(const HighScoreTable& table, uint8_t bytes[kHighScoreFileBytes]) {
    for (int i = 0; i < kHighScoreEntries; ++i) {
        // An entry takes 16 bytes: score at 0, level at 4, name at 8. Entry 3 starts at 48, and
        // the 20 entries end at 320, where playVideos follows.
        uint8_t* e = bytes + 16 * i;
        Put32(e, static_cast<uint32_t>(table.entries[i].score));
        Put32(e + 4, static_cast<uint32_t>(table.entries[i].level));
        std::memcpy(e + 8, table.entries[i].name, kNameBytes);
    }
    Put32(bytes + 320, table.playVideos);
}

void UnpackHighScores(const uint8_t bytes[kHighScoreFileBytes], HighScoreTable& table) {
    for (int i = 0; i < kHighScoreEntries; ++i) {
        const uint8_t* e = bytes + 16 * i;
        table.entries[i].score = static_cast<int32_t>(Get32(e));
        table.entries[i].level = static_cast<int32_t>(Get32(e + 4));
        std::memcpy(table.entries[i].name, e + 8, kNameBytes);
    }
    table.playVideos = Get32(bytes + 320);
}

namespace {

// The ranked rows this run added since it last saved, moved along as rows shift: what
// it puts in again over a table another copy of the game saved meanwhile. Kept with the
// platform start they were added in; a later run has its own.
bool addedRows[kRankedEntries] = {};
uint64_t addedIn = 0;

bool* AddedRows() {
    if (addedIn != plat::ClockStarts()) {
        std::fill(std::begin(addedRows), std::end(addedRows), false);
        addedIn = plat::ClockStarts();
    }
    return addedRows;
}
constexpr int kDamagedCopies = 9;

bool Exists(const char* name) {
    const uint32_t a = plat::GetFileAttributesA(name);
    return a != plat::INVALID_FILE_ATTRIBUTES && !(a & plat::FILE_ATTRIBUTE_DIRECTORY);
}

// The defaults, then the file over them; 1 when the file was read.
int ReadTable(HighScoreTable& table) {
    FillDefaultHighScores(table);
    // Read over the defaults' bytes, so that a shorter payload replaces only what
    // it holds.
    uint8_t bytes[kHighScoreFileBytes];
    PackHighScores(table, bytes);
    if (!gFileAccess->ReadCryptFile(kHighScoreFile, bytes, kHighScoreFileBytes)) {
        FillDefaultHighScores(table);
        return 0;
    }
    UnpackHighScores(bytes, table);
    return 1;
}

// A "scores" there that does not read is moved aside under the first free name of
// scores.damaged, scores.damaged.2, ... before anything is written in its place; false
// when it could not be, and it stays.
bool KeepDamaged() {
    if (!Exists(kHighScoreFile)) return true;
    // One in the data folder is never written over.
    if (plat::ResolvePath(kHighScoreFile, false) != plat::ResolvePath(kHighScoreFile, true))
        return true;
    for (int n = 1; n <= kDamagedCopies; ++n) {
        const std::string name =
            std::string(kHighScoreFile) + ".damaged" + (n > 1 ? "." + std::to_string(n) : "");
        if (Exists(name.c_str())) continue;
        if (!plat::ReplaceFile(kHighScoreFile, name.c_str())) break;
        LogError("%s is damaged; kept as %s\n", kHighScoreFile, name.c_str());
        return true;
    }
    LogError("%s is damaged and is left as it is\n", kHighScoreFile);
    return false;
}

// The table's rule: the score goes above every lower one and above a tie, the rows
// below move down one, the last ranked one drops out; the flags move with the rows.
int Insert(HighScoreTable& table, bool* flags, int32_t score, int32_t level) {
    int i = 0;
    while (i < kRankedEntries && table.entries[i].score > score)
        ++i;
    if (i == kRankedEntries) return -1;
    for (int j = kRankedEntries - 1; j > i; --j) {
        table.entries[j] = table.entries[j - 1];
        flags[j] = flags[j - 1];
    }
    HighScoreEntry& e = table.entries[i];
    e.score = score;
    e.level = level;
    std::memset(e.name, 0, sizeof e.name);
    flags[i] = true;
    return i;
}

}  // namespace

int LoadHighScores() {
    std::fill(AddedRows(), AddedRows() + kRankedEntries, false);
    if (ReadTable(highScores)) return 1;
    KeepDamaged();
    return 0;
}

void SaveHighScores() {
    bool* added = AddedRows();
    // A replay's choice of videos stays in the run: a file there keeps the player's.
    const bool replay = plat::ReplayingScript();
    const uint32_t runVideos = highScores.playVideos;
    // Two copies of the game may save at once: each reads the table again under the
    // lock, and puts its own new rows into what the other saved.
    const int lock = plat::LockUserFolder();
    HighScoreTable onDisk;
    if (Exists(kHighScoreFile)) {
        if (ReadTable(onDisk)) {
            bool flags[kRankedEntries] = {};
            if (!replay) onDisk.playVideos = runVideos;
            // The lowest first, so that each of them goes above the one before on a tie.
            for (int i = kRankedEntries - 1; i >= 0; --i) {
                if (!added[i]) continue;
                const HighScoreEntry& own = highScores.entries[i];
                const int at = Insert(onDisk, flags, own.score, own.level);
                if (at >= 0) std::memcpy(onDisk.entries[at].name, own.name, kNameBytes);
            }
            highScores = onDisk;
            std::copy(std::begin(flags), std::end(flags), added);
        } else if (!KeepDamaged()) {  // it stays: not written over
            if (lock >= 0) plat::Close(lock);
            return;
        }
    }
    uint8_t bytes[kHighScoreFileBytes];
    PackHighScores(highScores, bytes);
    highScores.playVideos = runVideos;  // the run goes on with its own
    if (gFileAccess->WriteCryptFile(kHighScoreFile, bytes, kHighScoreFileBytes))
        std::fill(added, added + kRankedEntries, false);
    if (lock >= 0) plat::Close(lock);
}

int InsertScore(int32_t score, int32_t level) {
    return Insert(highScores, AddedRows(), score, level);
}
