#include "scores/HighScoreTable.h"

#include <cstring>

#include "core/Services.h"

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

void FillDefaultHighScores(HighScoreTable& table) {
    std::memset(&table, 0, sizeof table);
    for (int i = 0; i < kRankedEntries; ++i) {
        table.entries[i].score = kDefaults[i].score;
        table.entries[i].level = 5;
        std::strncpy(table.entries[i].name, kDefaults[i].name, kNameBytes - 1);
    }
    table.playVideos = 1;
}

void PackHighScores(const HighScoreTable& table, uint8_t bytes[kHighScoreFileBytes]) {
    for (int i = 0; i < kHighScoreEntries; ++i) {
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

int LoadHighScores() {
    FillDefaultHighScores(highScores);
    // Read over the defaults' bytes, so that a shorter payload replaces only what
    // it holds.
    uint8_t bytes[kHighScoreFileBytes];
    PackHighScores(highScores, bytes);
    if (!gFileAccess->ReadCryptFile(kHighScoreFile, bytes, kHighScoreFileBytes)) {
        FillDefaultHighScores(highScores);
        return 0;
    }
    UnpackHighScores(bytes, highScores);
    return 1;
}

void SaveHighScores() {
    uint8_t bytes[kHighScoreFileBytes];
    PackHighScores(highScores, bytes);
    gFileAccess->WriteCryptFile(kHighScoreFile, bytes, kHighScoreFileBytes);
}

int InsertScore(int32_t score, int32_t level) {
    int i = 0;
    while (i < kRankedEntries && highScores.entries[i].score > score)
        ++i;
    if (i == kRankedEntries) return -1;
    for (int j = kRankedEntries - 1; j > i; --j)
        highScores.entries[j] = highScores.entries[j - 1];
    HighScoreEntry& e = highScores.entries[i];
    e.score = score;
    e.level = level;
    std::memset(e.name, 0, sizeof e.name);
    return i;
}
