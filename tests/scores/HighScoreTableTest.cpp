#include "scores/HighScoreTable.h"

#include <gtest/gtest.h>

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
    FillDefaultHighScores(highScores);
    EXPECT_EQ(LoadHighScores(), 1);
    EXPECT_EQ(Packed(), before);
    EXPECT_TRUE(TakeErrors().empty());
    // Drawn and compared only up to 7 characters, the bytes kept.
    EXPECT_EQ(EntryName(highScores.entries[3]), "ABCDEFG");
    EXPECT_EQ(highScores.entries[3].name[7], 'H');
    EXPECT_EQ(EntryName(highScores.entries[12]).size(), 7u);
}

TEST_F(HighScoreFile, ShortPayloadReplacesOnlyItsLeadingBytes) {
    // The first entry and the second's score: 20 bytes.
    std::string payload;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            payload += static_cast<char>(v >> (8 * i));
    };
    put32(424242);
    put32(3);
    payload += std::string("NEW\0\0\0\0\0", 8);
    put32(5);
    ASSERT_EQ(gFileAccess->WriteCryptFile("scores", payload.data(), 20), 1);
    EXPECT_EQ(LoadHighScores(), 1);
    EXPECT_EQ(highScores.entries[0].score, 424242);
    EXPECT_EQ(highScores.entries[0].level, 3);
    EXPECT_EQ(EntryName(highScores.entries[0]), "NEW");
    EXPECT_EQ(highScores.entries[1].score, 5);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.Write("scores", c.bytes);
        EXPECT_EQ(LoadHighScores(), 0);
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{c.message});
        // Not a half-read table: every default stands again.
        EXPECT_EQ(highScores.entries[0].score, 10000);
        EXPECT_EQ(highScores.playVideos, 1u);
    }
}

}  // namespace
