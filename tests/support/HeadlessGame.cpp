/*
 * Starts the game in-process over a chosen data folder and offers a link-based copy of the stock
 * data to run it on. StockDataCopy links each file, so a test can drop or replace some cheaply.
 * HeadlessGame then brings up folders, platform, services and devices in that order, and its
 * destructor reverses it.
 */
#include "support/HeadlessGame.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/GameMain.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Win32Types.h"

namespace fs = std::filesystem;

std::string StockDataFolder() {
    return TALDRIN_STOCK_DATA_DIR;
}

StockDataCopy::StockDataCopy(const std::vector<std::string>& omit) {
    const fs::path stock = StockDataFolder();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(stock, ec)) {
        if (!e.is_regular_file()) continue;
        const std::string relative = fs::relative(e.path(), stock).generic_string();
        if (relative == "scores" || relative == "ERROR.TXT") continue;
        // Omitted names must match exactly, case included, with forward slashes and relative to
        // the stock folder.
        if (std::find(omit.begin(), omit.end(), relative) != omit.end()) continue;
        const fs::path link = fs::path(folder_.path()) / relative;
        fs::create_directories(link.parent_path());
        fs::create_symlink(e.path(), link);
    }
}

void StockDataCopy::Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = fs::path(folder_.path()) / name;
    std::error_code ec;
    // Removes the link first, since writing through it would overwrite the stock file.
    fs::remove(file, ec);
    folder_.Write(name, bytes);
}

HeadlessGame::HeadlessGame(const std::string& dataFolder, plat::PortOptions options,
                           uint32_t seed) {
    options.backend = "headless";
    plat::SetFolders(dataFolder, user_.path());
    std::string error;
    if (!plat::StartPlatform(options, &error)) return;
    services_ = std::make_unique<ServiceObjects>();
    // Seeded before the window and devices open, so random numbers drawn from there on repeat for
    // the same seed.
    plat::srand(seed);
    ok_ = InitWindowAndDevices(plat::SW_SHOWNORMAL) == 1;
}

HeadlessGame::~HeadlessGame() {
    if (services_) {
        ShutdownApp();
        services_.reset();
    }
    plat::StopPlatform();
    plat::SetFolders(user_.path(), user_.path());
}
