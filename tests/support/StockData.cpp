// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/StockData.h"

#include <filesystem>

namespace fs = std::filesystem;

StockDataView::StockDataView(const std::string& stock) : folder_("taldrin-stock") {
    // A data set not made yet gives an empty view: the runs then say what is missing.
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(stock, ec))
        if (e.is_directory(ec))
            fs::create_directory_symlink(fs::absolute(e.path()),
                                         fs::path(path()) / e.path().filename(), ec);
}

const std::string& StockDataFolder() {
    static const StockDataView view(TALDRIN_STOCK_DATA_DIR);
    return view.path();
}
