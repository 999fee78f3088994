// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/GameRun.h"

#include <algorithm>
#include <filesystem>

#include "app/GameMain.h"
#include "core/Services.h"
#include "platform/Files.h"
#include "platform/Mixer.h"
#include "platform/Platform.h"
#include "support/ErrorLog.h"

namespace fs = std::filesystem;

namespace {

// Prepares a data folder, then starts the platform, the services and the devices over it, in that
// order. If the platform does not start, the constructor returns with services_ null and started_
// false, and Finish looks at services_ before it touches the log or the devices. Missing and
// replaced files are both left out by LinkTree; the replaced ones are then written as real files.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Links to every stock file, except the missing ones, under `to`.
void LinkTree(const fs::path& from, const fs::path& to, const std::string& relative,
              const std::vector<std::string>& missing) {
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::directory_iterator(from)) {
        const std::string name = e.path().filename().string();
        const std::string game = relative.empty() ? name : relative + "\\" + name;
        if (std::find(missing.begin(), missing.end(), Lower(game)) != missing.end()) continue;
        if (e.is_directory()) {
            LinkTree(e.path(), to / name, game, missing);
        } else {
            fs::create_symlink(e.path(), to / name);
        }
    }
}

}  // namespace

GameRun::GameRun(const GameSetup& setup) {
    folder_.Write("input.script", setup.script);
    if (!setup.stock.empty()) view_.emplace(setup.stock);
    const std::string stock = view_ ? view_->path() : StockDataFolder();
    std::string data = stock;
    if (!setup.missing.empty() || !setup.replaced.empty()) {
        std::vector<std::string> lowered;
        for (const std::string& m : setup.missing)
            lowered.push_back(Lower(m));
        // Left out of the links too, so that the write below makes a new file instead of meeting a
        // link to the stock one.
        for (const auto& r : setup.replaced)
            lowered.push_back(Lower(r.first));
        data = folder_.File("data");
        LinkTree(stock, data, "", lowered);
        for (const auto& [name, bytes] : setup.replaced) {
            std::string path = "data/" + name;
            std::replace(path.begin(), path.end(), '\\', '/');
            folder_.Write(path, bytes);
        }
    }
    plat::SetFolders(data, folder_.path());
    plat::PortOptions options;
    options.backend = "headless";
    options.inputScript = folder_.File("input.script");
    if (!setup.capture.empty()) {
        options.captureFrames = setup.capture;
        options.captureDir = folder_.File("frames");
        fs::create_directories(options.captureDir);
    }
    std::string error;
    if (!plat::StartPlatform(options, &error)) return;
    services_ = std::make_unique<ServiceObjects>();
    started_ = InitWindowAndDevices(plat::SW_SHOWNORMAL) != 0;
}

std::vector<std::string> GameRun::Finish() {
    std::vector<std::string> errors;
    if (finished_) return errors;
    finished_ = true;
    if (services_) {
        // Taken before the shutdown, so messages logged by ShutdownApp itself are not in the
        // result.
        errors = TakeErrors();
        ShutdownApp();
        services_.reset();
    }
    plat::StopPlatform();
    return errors;
}

GameRun::~GameRun() {
    Finish();
}

std::vector<std::string> GameRun::SoundsStarted() {
    std::vector<std::string> labels;
    if (plat::Mixer* m = plat::ActiveMixer())
        for (const plat::SoundStart& s : m->Starts())
            labels.push_back(s.label);
    return labels;
}
