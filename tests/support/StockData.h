// SPDX-License-Identifier: GPL-3.0-or-later
// The stock data set as the tests, benchmarks and test tools read it. The build's data
// folder is also where a game started from the build keeps the player's own files
// ("scores", ERROR.TXT, the damaged tables moved aside): the user folder is beside a
// writable data folder. The game reads a name from the user folder first, then from the
// data folder, so a run on that folder reads the player's table, and a tree of links to
// it hands that table on. A view links the data set's folders alone.
#pragma once

#include <string>

class StockDataView {
  public:
    // A private folder with a link to every folder in `stock` and nothing else; removed
    // (the links, never what they point to) with this, by the process that made it: a
    // death test's child leaves through exit() too.
    explicit StockDataView(const std::string& stock);
    ~StockDataView();
    StockDataView(const StockDataView&) = delete;
    StockDataView& operator=(const StockDataView&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int owner_;
};

// The view of the build's data set, made at the first call and gone at the process's end.
// Paths under it stay under it: take names apart with lexically_relative, as
// std::filesystem::relative and canonical follow the links out of it.
const std::string& StockDataFolder();
