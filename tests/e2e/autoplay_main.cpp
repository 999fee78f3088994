// SPDX-License-Identifier: GPL-3.0-or-later
// taldrin-autoplay: the game on the headless backend with the tests' autopilot at the
// mouse. With --level N it runs that level alone and reports what the autopilot saw
// beside the code the level returned; otherwise it runs the whole game from the start
// screen, clicking through the screens between levels.
//
// Without --user, "scores" and ERROR.TXT go to a temporary folder removed at the end,
// never into the data folder.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "app/GameMain.h"
#include "app/GlobalMenu.h"
#include "core/Services.h"
#include "game/Level.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Options.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/TempFolder.h"
#include "platform/Win32Types.h"
#include "screens/Screens.h"
#include "support/Autopilot.h"
#include "support/StockData.h"

namespace {

constexpr const char* kUsage =
    "usage: taldrin-autoplay [--level N] [--no-fire] [--no-input] [--switch-every N]\n"
    "                        [--user DIR] [--report FILE] PORT-OPTIONS...\n"
    "  --user DIR   where \"scores\" and ERROR.TXT go (default: a temporary folder,\n"
    "               removed at the end)\n"
    "the port's options:\n";

}  // namespace

int main(int argc, char** argv) {
    int level = -1;
    Autopilot::Options pilot;
    std::string user, report;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) {
            level = std::atoi(argv[++i]);
        } else if (a == "--no-fire") {
            pilot.fire = false;
        } else if (a == "--no-input") {
            pilot.act = false;
        } else if (a == "--switch-every" && i + 1 < argc) {
            pilot.switchEvery = std::atoi(argv[++i]);
        } else if (a == "--user" && i + 1 < argc) {
            user = argv[++i];
        } else if (a == "--report" && i + 1 < argc) {
            report = argv[++i];
        } else {
            rest.push_back(a);
        }
    }
    plat::PortOptions options;
    std::string error;
    if (!plat::ParsePortOptions(rest, &options, &error)) {
        std::fprintf(stderr, "taldrin-autoplay: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s%s", kUsage, plat::PortUsage());
        return 0;
    }
    if (options.version) {
        std::printf("taldrin-autoplay %s\n", build::kVersion);
        return 0;
    }
    options.backend = "headless";
    if (options.dataDir.empty()) options.dataDir = StockDataFolder();
    // A user folder of the run's own, gone when the run ends.
    std::optional<plat::ScopedTempFolder> scratch;
    if (user.empty()) user = scratch.emplace("taldrin-autoplay").path();
    plat::SetFolders(options.dataDir, user);
    if (!plat::StartPlatform(options, &error)) {
        std::fprintf(stderr, "taldrin-autoplay: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    {
        ServiceObjects services;
        Autopilot autopilot(pilot);
        int32_t code = 0;
        if (level >= 0) {
            plat::srand(plat::RandomSeed());
            if (InitWindowAndDevices(plat::SW_SHOWNORMAL)) {
                code = RunLevel(level);
                plat::TraceScreen(MenuCode(kMenuLevel, level), code);
            } else {
                status = 1;
            }
            ShutdownApp();
        } else {
            status = GameMain();
        }
        if (!report.empty()) {
            FILE* f = std::fopen(report.c_str(), "w");
            if (f) {
                const Autopilot::Seen& seen = autopilot.seen();
                // Won: score, health and level in the argument; lost: score and level.
                const int32_t id = MenuScreenId(code), argument = MenuArgument(code);
                const bool won = id == kMenuLevelMap;
                std::fprintf(f,
                             "code %d\nid %d\nscore %d\nhealth %d\nlevel %d\n"
                             "attackers_down %d\nfriendlies_down %d\nescapes %d\n"
                             "escape_damage %d\nshots %d\nswitches %d\n",
                             code, id, won ? argument >> 10 : argument >> 4,
                             won ? (argument >> 3) & 127 : 0,
                             won ? argument & 7 : (argument >> 1) & 7, seen.attackersDown,
                             seen.friendliesDown, seen.escapes, seen.escapeDamage, seen.shots,
                             seen.switches);
                std::fclose(f);
            }
        }
    }
    plat::StopPlatform();
    return status;
}
