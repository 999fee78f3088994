// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/Services.h"
#include "platform/Files.h"
#include "res/FileAccess.h"
#include "scores/HighScoreTable.h"
#include "support/GameRun.h"
#include "support/StockData.h"

namespace fs = std::filesystem;

namespace {

// The regular files at the top of `folder`, with their bytes.
std::map<std::string, std::string> TopFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file() || e.is_symlink()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST(StockData, TheViewHoldsTheDataSetsFoldersAlone) {
    int folders = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(StockDataFolder())) {
        EXPECT_TRUE(e.is_symlink() && e.is_directory()) << e.path();
        ++folders;
    }
    EXPECT_GE(folders, 5);  // pic, spr, sfx, dat, video
}

TEST(StockData, AChildThatExitsLeavesTheViewToItsMaker) {
    const std::string view = StockDataFolder();
    EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::is_directory(view + "/pic"));
}

TEST(StockData, APlayersFilesBesideTheDataSetAreNeitherReadNorChanged) {
    // A data folder as a game started from the build leaves it: the data set, the
    // player's table in the game's container, a damaged one moved aside, the last messages.
    TempFolder player;
    const fs::path data = fs::path(player.path()) / "data";
    fs::create_directories(data);
    for (const fs::directory_entry& e : fs::directory_iterator(StockDataFolder()))
        fs::create_directory_symlink(fs::read_symlink(e.path()), data / e.path().filename());
    plat::SetFolders(data.string(), data.string());
    HighScoreTable table;
    FillDefaultHighScores(table);
    table.entries[0].score = 23450;
    std::memcpy(table.entries[0].name, "PLAYER1", 8);
    uint8_t bytes[kHighScoreFileBytes];
    PackHighScores(table, bytes);
    ASSERT_EQ(FileAccess().WriteCryptFile(kHighScoreFile, bytes, kHighScoreFileBytes), 1);
    player.Write("data/scores.damaged", "a table that did not read");
    player.Write("data/ERROR.TXT", "Warning : No Soundcard detected\n");
    const std::map<std::string, std::string> before = TopFiles(data);
    ASSERT_EQ(before.size(), 3u);

    // On the view, and on the tree of links a run with a file missing is given.
    for (const std::vector<std::string>& missing :
         {std::vector<std::string>{}, std::vector<std::string>{"pic\\us\\radio.pcx"}}) {
        SCOPED_TRACE(missing.size());
        GameRun run(GameSetup{"", missing, {}, {}, data.string()});
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(LoadHighScores(), 0);  // no table to read: the defaults
        EXPECT_EQ(highScores.entries[0].score, 10000);
        const int rank = InsertScore(5000, 2);
        EXPECT_EQ(rank, 5);
        SaveHighScores();  // reads the table again before it writes
        EXPECT_TRUE(run.Folder().Exists("scores"));
        plat::SetFolders(run.Folder().path(), run.Folder().path());
        ASSERT_EQ(LoadHighScores(), 1);
        EXPECT_EQ(highScores.entries[0].score, 10000);
        EXPECT_EQ(highScores.entries[rank].score, 5000);
        run.Finish();
        EXPECT_TRUE(run.Folder().Exists("ERROR.TXT"));
    }
    EXPECT_EQ(TopFiles(data), before);
}

}  // namespace
