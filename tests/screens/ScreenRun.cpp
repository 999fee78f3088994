#include "screens/ScreenRun.h"

#include <algorithm>
#include <filesystem>

#include "app/GameMain.h"
#include "app/Services.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

std::string StockDataFolder() {
#ifdef TALDRIN_DATA_DIR_FOR_TESTS
    return TALDRIN_DATA_DIR_FOR_TESTS;
#else
    return "";
#endif
}

namespace {

// Links to every stock file but the missing ones; the run's own files (scores,
// ERROR.TXT) land beside them in the folder.
void MirrorStockData(const TempFolder& folder, const std::vector<std::string>& missing) {
    const fs::path stock = StockDataFolder();
    for (const auto& entry : fs::recursive_directory_iterator(stock)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), stock).generic_string();
        if (relative.find('/') == std::string::npos) continue;  // scores, ERROR.TXT
        if (std::find(missing.begin(), missing.end(), relative) != missing.end()) continue;
        const fs::path link = fs::path(folder.path()) / relative;
        fs::create_directories(link.parent_path());
        fs::create_symlink(entry.path(), link);
    }
}

}  // namespace

ScreenRun RunScreen(ScreenFunction screen, const std::string& script,
                    const std::vector<std::string>& missing, uint64_t frames) {
    ScreenRun run;
    TempFolder folder;
    MirrorStockData(folder, missing);
    folder.Write("run.script", script);
    plat::PortOptions options;
    options.backend = "headless";
    options.inputScript = folder.File("run.script");
    options.frames = frames;
    std::string error;
    if (!plat::StartPlatform(options, &error)) {
        run.errorFile = error;
        return run;
    }
    {
        ServiceObjects services;
        if (InitWindowAndDevices(plat::SW_SHOWNORMAL)) run.result = screen(0);
        if (plat::Mixer* m = plat::ActiveMixer()) run.starts = m->Starts();
        ShutdownApp();
    }
    plat::StopPlatform();
    run.errorFile = folder.Read("ERROR.TXT");
    return run;
}

std::string ClickAt(uint64_t frame, int x, int y) {
    const std::string at = " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(frame - 1) + at + std::to_string(frame) + " ldown\n" +
           std::to_string(frame + 1) + " lup\n";
}

std::string KeyHeld(uint64_t frame, const char* key, uint64_t frames) {
    const std::string k = std::string(" key ") + key;
    return std::to_string(frame) + k + " down\n" + std::to_string(frame + frames) + k + " up\n";
}

std::vector<std::string> Started(const ScreenRun& run, const std::vector<std::string>& files) {
    std::vector<std::string> labels;
    for (const plat::SoundStart& s : run.starts)
        if (std::find(files.begin(), files.end(), s.label) != files.end())
            labels.push_back(s.label);
    return labels;
}
