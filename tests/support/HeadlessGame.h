// The whole game in the test's process on the headless backend: the platform, the
// service objects, the window and the devices, over a data folder, with a fresh user
// folder for "ERROR.TXT" and "scores". Screens can then be run directly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Services.h"
#include "platform/Options.h"
#include "support/TempFolder.h"

// The stock data set this build generated.
std::string StockDataFolder();

// A data folder that shows the stock data set file by file, so that a test can leave
// files out or put damaged ones in their place.
class StockDataCopy {
  public:
    explicit StockDataCopy(const std::vector<std::string>& omit = {});
    // Replaces (or adds) a file, by its path under the folder ("spr/zag.spr").
    void Write(const std::string& name, const std::string& bytes) const;
    const std::string& path() const { return folder_.path(); }

  private:
    TempFolder folder_;
};

class HeadlessGame {
  public:
    // `options.backend` is forced to headless; the random generator is seeded with
    // `seed`. ok() tells whether the devices opened.
    HeadlessGame(const std::string& dataFolder, plat::PortOptions options, uint32_t seed = 1);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool ok() const { return ok_; }
    const TempFolder& user() const { return user_; }

  private:
    TempFolder user_;
    std::unique_ptr<ServiceObjects> services_;
    bool ok_ = false;
};
