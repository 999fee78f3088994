// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/StockData.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/TempFolder.h"

namespace fs = std::filesystem;

// Fills a temporary folder with links to the stock folders and takes it away again;
// StockDataFolder shares one such view.
StockDataView::StockDataView(const std::string& stock)
    : path_(plat::MakeTempFolder("taldrin-stock")), owner_(::getpid()) {
    if (path_.empty()) {
        std::fprintf(stderr, "cannot make a folder taldrin-stock-XXXXXX: %s\n",
                     std::strerror(errno));
        std::exit(1);
    }
    // A data set not made yet gives an empty view: the runs then say what is missing.
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(stock, ec))
        if (e.is_directory(ec))
            fs::create_directory_symlink(fs::absolute(e.path()),
                                         fs::path(path()) / e.path().filename(), ec);
}

StockDataView::~StockDataView() {
    std::error_code ec;
    // remove_all deletes links without following them, and the error code keeps the destructor
    // from throwing.
    if (::getpid() == owner_) fs::remove_all(path_, ec);
}

const std::string& StockDataFolder() {
    static const StockDataView view(TALDRIN_STOCK_DATA_DIR);
    return view.path();
}
