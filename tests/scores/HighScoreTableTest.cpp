// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighScoreTable.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "core/Services.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

class HighScoreFile : public ::testing::Test {
  protected:
    std::string Packed() const {
        uint8_t bytes[kHighScoreFileBytes];
        PackHighScores(highScores, bytes);
        return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
    }
    // Built before the services and destroyed after them, so the folder exists for as long as they
    // do.
    TempFolder folder_;
    ServiceObjects services_;
};

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < kRankedEntries; ++i)
        names.emplace_back(EntryName(highScores.entries[i]));
    return names;
}

TEST_F(HighScoreFile, MissingFileGivesTheDefaultsAndItsMessage) {
    EXPECT_EQ(LoadHighScores(), 0);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Kann scores nicht oeffnen !\n"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"ZALTOR", "BREK", "OLU", "MIRT", "TAVO", "DRUMO",
                                                 "PESKA", "KORBY", "IVU", "RAX"}));
    // The ten ranked entries run from 10000 down to 1000 at level 5; the entries behind them are
    // zero.
    for (int i = 0; i < kHighScoreEntries; ++i) {
        EXPECT_EQ(highScores.entries[i].score, i < 10 ? 10000 - 1000 * i : 0);
        EXPECT_EQ(highScores.entries[i].level, i < 10 ? 5 : 0);
    }
    EXPECT_EQ(highScores.playVideos, 1u);
}

TEST_F(HighScoreFile, InsertRanksTiesAboveAndKeepsTheTail) {
    struct Case {
        int32_t score;
        int rank;
        std::string pushedOutOrLast;  // the name in entry 10 afterwards
    };
    const Case cases[] = {
        {10000, 0, "IVU"},  // above ZALTOR
        {10001, 0, "IVU"}, {5500, 5, "IVU"},
        {1000, 9, ""},  // ties with RAX and goes above it; RAX is lost
        {999, -1, "RAX"},  {0, -1, "RAX"},
        {-5, -1, "RAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        FillDefaultHighScores(highScores);
        // An entry outside the ranked ten with a name that fills all 8 bytes. Ranking must not
        // touch it, so the score that drops out is lost instead of moving down to entry 11.
        highScores.entries[15] = {77, 3, {'T', 'A', 'I', 'L', 'X', 'Y', 'Z', 'W'}};
        const HighScoreEntry tail = highScores.entries[15];
        EXPECT_EQ(InsertScore(c.score, 2), c.rank);
        EXPECT_EQ(EntryName(highScores.entries[9]), c.pushedOutOrLast);
        if (c.rank >= 0) {
            EXPECT_EQ(highScores.entries[c.rank].score, c.score);
            EXPECT_EQ(highScores.entries[c.rank].level, 2);
            EXPECT_EQ(EntryName(highScores.entries[c.rank]), "");
        }
        EXPECT_EQ(std::memcmp(&highScores.entries[15], &tail, sizeof tail), 0);
        EXPECT_EQ(highScores.entries[10].score, 0);
    }
    // Every default moves down one place.
    FillDefaultHighScores(highScores);
    // 10000 takes the first place, so the last ranked entry now holds 10000 - 1000 * 8 = 2000 and
    // the old 1000 is gone.
    InsertScore(10000, 0);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(highScores.entries[i].score, 10000 - 1000 * (i - 1));
}

TEST_F(HighScoreFile, SaveAndLoadKeepEveryByte) {
    FillDefaultHighScores(highScores);
    // Entries 11 to 20 hold whatever they hold, and a name may fill all 8 bytes.
    for (int i = 10; i < 20; ++i) {
        highScores.entries[i].score = -i * 12345;
        highScores.entries[i].level = 100 + i;
        std::memset(highScores.entries[i].name, 0xA0 + i, kNameBytes);
    }
    std::memcpy(highScores.entries[3].name, "ABCDEFGH", 8);
    highScores.playVideos = 0;
    const std::string before = Packed();
    SaveHighScores();
    EXPECT_TRUE(folder_.Exists("scores"));
    // Wipes the values from memory, so that a match afterwards can only come from the file.
    FillDefaultHighScores(highScores);
    EXPECT_EQ(LoadHighScores(), 1);
    EXPECT_EQ(Packed(), before);
    EXPECT_TRUE(TakeErrors().empty());
    // Drawn and compared only up to 7 characters, the bytes kept.
    EXPECT_EQ(EntryName(highScores.entries[3]), "ABCDEFG");
    EXPECT_EQ(highScores.entries[3].name[7], 'H');
    // All 8 bytes of this name are non-zero, so only the limit of seven characters ends it.
    EXPECT_EQ(EntryName(highScores.entries[12]).size(), 7u);
}

TEST_F(HighScoreFile, ShortPayloadReplacesOnlyItsLeadingBytes) {
    // The first entry and the second's score: 20 bytes.
    std::string payload;
    // Appends a number low byte first, the order in which the file stores it.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            payload += static_cast<char>(v >> (8 * i));
    };
    put32(424242);
    put32(3);
    payload += std::string("NEW\0\0\0\0\0", 8);
    put32(5);
    // Goes through the same container as a normal save, so the file is valid and merely shorter: 4
    // + 4 + 8 + 4 bytes.
    ASSERT_EQ(gFileAccess->WriteCryptFile("scores", payload.data(), 20), 1);
    EXPECT_EQ(LoadHighScores(), 1);
    EXPECT_EQ(highScores.entries[0].score, 424242);
    EXPECT_EQ(highScores.entries[0].level, 3);
    EXPECT_EQ(EntryName(highScores.entries[0]), "NEW");
    EXPECT_EQ(highScores.entries[1].score, 5);
    // The payload ends right after this entry's score, so level and name are still the defaults.
    EXPECT_EQ(highScores.entries[1].level, 5);
    EXPECT_EQ(EntryName(highScores.entries[1]), "BREK");
    EXPECT_EQ(highScores.entries[9].score, 1000);
    EXPECT_EQ(highScores.playVideos, 1u);
}

TEST_F(HighScoreFile, DamagedFileGivesTheDefaultsAndTheMessage) {
    FillDefaultHighScores(highScores);
    highScores.entries[0].score = 99999;
    highScores.playVideos = 0;
    SaveHighScores();
    const std::string good = folder_.Read("scores");
    struct Case {
        std::string name;
        std::string bytes;
        std::string message;
    };
    std::string badSum = good;
    const size_t sum = container::kHeaderLength + kHighScoreFileBytes;
    badSum[sum] = static_cast<char>(badSum[sum] ^ 1);
    std::string badMagic = good;
    badMagic[0] = 'X';
    const Case cases[] = {
        {"checksum", badSum, "Cheksumerror in scores !\n"},
        {"magic", badMagic, "scores ist kein Cryptfile !\n"},
        {"cut", good.substr(0, 200), "Fehler beim lesen von scores 4!\n"},
        {"empty", "", "Fehler beim lesen von scores 1!\n"},
    };
    // Each damaged table is kept, under the first free name, before the defaults that
    // replace it are saved: it was lost the first time the start screen was left.
    const char* kept[] = {"scores.damaged", "scores.damaged.2", "scores.damaged.3",
                          "scores.damaged.4"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        folder_.Write("scores", c.bytes);
        EXPECT_EQ(LoadHighScores(), 0);
        EXPECT_EQ(TakeErrors(),
                  (std::vector<std::string>{
                      c.message, std::string("scores is damaged; kept as ") + kept[i] + "\n"}));
        // Not a half-read table: every default stands again.
        EXPECT_EQ(highScores.entries[0].score, 10000);
        EXPECT_EQ(highScores.playVideos, 1u);
        EXPECT_EQ(folder_.Read(kept[i]), c.bytes);
        SaveHighScores();
        EXPECT_EQ(LoadHighScores(), 1);
        EXPECT_EQ(folder_.Read(kept[i]), c.bytes);
    }
    // With every name taken, the damaged table stays and is not written over.
    for (int n = 5; n <= 9; ++n)
        folder_.Write("scores.damaged." + std::to_string(n), "x");
    folder_.Write("scores", badMagic);
    EXPECT_EQ(LoadHighScores(), 0);
    SaveHighScores();
    EXPECT_EQ(folder_.Read("scores"), badMagic);
    const std::vector<std::string> stays = {"scores ist kein Cryptfile !\n",
                                            "scores is damaged and is left as it is\n"};
    std::vector<std::string> twice = stays;  // at the load, and again at the save
    twice.insert(twice.end(), stays.begin(), stays.end());
    EXPECT_EQ(TakeErrors(), twice);
}

// Two copies of the game at once: each loaded the table at its start, and each adds its
// own scores. A save reads the table again under a lock and puts this run's new rows
// into it by the table's rule: the last to save dropped the other's new scores.
TEST_F(HighScoreFile, ASaveKeepsWhatAnotherCopySavedMeanwhile) {
    FillDefaultHighScores(highScores);
    SaveHighScores();
    ASSERT_EQ(LoadHighScores(), 1);
    auto add = [](int32_t score, const char* name) {
        const int at = InsertScore(score, 2);
        ASSERT_GE(at, 0);
        std::strncpy(highScores.entries[at].name, name, kNameLength);
    };
    add(9500, "OURS");
    add(3000, "TIE");  // equal to KORBY's: above it
    // Meanwhile the other copy saved its table with a new row of its own.
    const HighScoreTable mine = highScores;
    HighScoreTable theirs;
    FillDefaultHighScores(theirs);
    const HighScoreEntry other[] = {{10000, 5, "ZALTOR"}, {9500, 1, "OTHER"}, {9000, 5, "BREK"},
                                    {8000, 5, "OLU"},     {7000, 5, "MIRT"},  {6000, 5, "TAVO"},
                                    {5000, 5, "DRUMO"},   {4000, 5, "PESKA"}, {3000, 5, "KORBY"},
                                    {2000, 5, "IVU"}};
    std::copy(std::begin(other), std::end(other), theirs.entries);
    theirs.entries[12] = {77, 7, "TAIL"};
    uint8_t bytes[kHighScoreFileBytes];
    PackHighScores(theirs, bytes);
    ASSERT_EQ(gFileAccess->WriteCryptFile("scores", bytes, kHighScoreFileBytes), 1);
    highScores = mine;
    SaveHighScores();
    ASSERT_EQ(LoadHighScores(), 1);
    const char* names[] = {"ZALTOR", "OURS", "OTHER", "BREK",  "OLU",
                           "MIRT",   "TAVO", "DRUMO", "PESKA", "TIE"};
    for (int i = 0; i < kRankedEntries; ++i)
        EXPECT_EQ(EntryName(highScores.entries[i]), names[i]) << i;
    EXPECT_EQ(EntryName(highScores.entries[12]), "TAIL");  // the tail as the file held it
    // Saved again, nothing is put in twice.
    SaveHighScores();
    ASSERT_EQ(LoadHighScores(), 1);
    for (int i = 0; i < kRankedEntries; ++i)
        EXPECT_EQ(EntryName(highScores.entries[i]), names[i]) << i;
}

// The same with two processes saving at once, each three times: every new score is kept.
TEST_F(HighScoreFile, TwoCopiesSavingAtOnceLoseNoScores) {
    FillDefaultHighScores(highScores);
    SaveHighScores();
    ASSERT_EQ(LoadHighScores(), 1);  // both copies start from this table
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            for (int k = 0; k < 3; ++k) {
                const int at = InsertScore(20000 + 100 * k + c, 1);
                if (at < 0) ::_exit(1);
                highScores.entries[at].name[0] = static_cast<char>('A' + c);
                highScores.entries[at].name[1] = static_cast<char>('0' + k);
                SaveHighScores();
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(LoadHighScores(), 1);
    const std::vector<std::string> names = Names();
    for (const char* n : {"A0", "A1", "A2", "B0", "B1", "B2", "ZALTOR", "BREK", "OLU", "MIRT"})
        EXPECT_EQ(std::count(names.begin(), names.end(), n), 1) << n;
}

}  // namespace
