// SPDX-License-Identifier: GPL-3.0-or-later
// "scores" survives a program killed in the middle of a save: after any write call of
// the save, the file still loads, and holds the old table or the new one whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "core/Services.h"
#include "platform/Files.h"
#include "scores/HighScoreTable.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

std::string Packed() {
    uint8_t bytes[kHighScoreFileBytes];
    PackHighScores(highScores, bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

void Unpack(const std::string& bytes) {
    UnpackHighScores(reinterpret_cast<const uint8_t*>(bytes.data()), highScores);
}

TEST(HighScoreSave, KilledAfterAnyWriteTheFileHoldsTheOldTableOrTheNew) {
    TempFolder folder;
    ServiceObjects services;
    FillDefaultHighScores(highScores);
    const std::string before = Packed();
    InsertScore(987654, 5);
    std::memcpy(highScores.entries[0].name, "KILLED", 7);
    const std::string after = Packed();
    ASSERT_NE(before, after);
    Unpack(before);
    SaveHighScores();
    int kills = 0;
    for (int writes = 1; writes < 100; ++writes) {
        SCOPED_TRACE(writes);
        // The old table on disk, then the new score added as the screen adds it: a save
        // reads the file again and puts the run's own new rows into it.
        LoadHighScores();
        Unpack(before);
        SaveHighScores();
        ASSERT_EQ(LoadHighScores(), 1);
        ASSERT_GE(InsertScore(987654, 5), 0);
        std::memcpy(highScores.entries[0].name, "KILLED", 7);
        ASSERT_EQ(Packed(), after);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            plat::KillAfterWrites(writes);
            SaveHighScores();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        FillDefaultHighScores(highScores);
        ASSERT_EQ(LoadHighScores(), 1);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
            EXPECT_EQ(Packed(), before);
            ++kills;
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(Packed(), after);
        break;
    }
    EXPECT_GE(kills, 1);
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
