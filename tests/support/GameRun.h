// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game's services on the headless backend, over the stock data set: for
// running real screens in-process with a scripted player.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/StockData.h"
#include "support/TempFolder.h"

class ServiceObjects;

struct GameSetup {
    std::string script;  // an input script's text
    // Stock files left out, as the game spells them ("pic\\us\\start.pcx"); with any,
    // the data folder is a tree of links in the temp folder ("data/..."), where a
    // test may add files of its own before the run.
    std::vector<std::string> missing;
    std::vector<uint64_t> capture;  // frames written to the temp folder's "frames"
    // Stock files given other bytes (a damaged copy), named as the game spells them.
    std::vector<std::pair<std::string, std::string>> replaced = {};
    // Another folder laid out as the build's data folder, read through a view of its own
    // (a player's files beside its data set stay out); empty: StockDataFolder().
    std::string stock = {};
};

class GameRun {
  public:
    // The stock data's view is the data folder and the temp folder the user folder.
    explicit GameRun(const GameSetup& setup);
    explicit GameRun(const std::string& script) : GameRun(GameSetup{script, {}, {}}) {}
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // True when the window and the devices opened.
    bool Started() const { return started_; }
    const TempFolder& Folder() const { return folder_; }
    // Shuts the devices down as the game does at exit (ERROR.TXT is written) and
    // returns the messages of the run; the destructor does nothing more then.
    std::vector<std::string> Finish();
    // Labels of the sounds started so far (file names), in order.
    static std::vector<std::string> SoundsStarted();

  private:
    TempFolder folder_;
    std::optional<StockDataView> view_;
    std::unique_ptr<ServiceObjects> services_;
    bool started_ = false;
    bool finished_ = false;
};
