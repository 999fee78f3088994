// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score screen's rows over any table: the input is the payload of a valid
// "scores" container (random bytes rarely pass its checksum), which must be taken; every
// ranked row is formatted as the screen does and must fit its columns, and the entries
// the screen does not show must survive a save and a load unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "core/Services.h"
#include "res/FileAccess.h"
#include "scores/HighScoreTable.h"

namespace {

bool Fits(const HighScoreRow& row) {
    if (std::strlen(row.level) > kLevelDigits) return false;
    if (std::strlen(row.score) > kScoreDigits) return false;
    const size_t name = strnlen(row.name, sizeof row.name);
    if (name > kNameLength) return false;
    for (size_t i = 0; i < name; ++i)
        if (row.name[i] != ' ' && !IsNameCharacter(static_cast<unsigned char>(row.name[i])))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fuzz::Scratch();
    static ServiceObjects* services = new ServiceObjects;
    (void)services;
    const int32_t length =
        static_cast<int32_t>(size < kHighScoreFileBytes ? size : kHighScoreFileBytes);
    if (!gFileAccess->WriteCryptFile(kHighScoreFile, data, length)) std::abort();
    if (!LoadHighScores()) std::abort();  // a table that reads is taken
    for (int i = 0; i < kRankedEntries; ++i)
        if (!Fits(FormatHighScoreRow(i, highScores.entries[i]))) std::abort();
    const HighScoreTable read = highScores;
    SaveHighScores();
    if (!LoadHighScores()) std::abort();
    if (std::memcmp(&read.entries[kRankedEntries], &highScores.entries[kRankedEntries],
                    sizeof(HighScoreEntry) * (kHighScoreEntries - kRankedEntries)) != 0)
        std::abort();
    fuzz::TrimLog();
    return 0;
}
