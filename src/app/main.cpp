// SPDX-License-Identifier: GPL-3.0-or-later
// The port's entry point: settles the options and folders, starts the platform
// layer and the service objects, then runs the game.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "InstallLayout.h"
#include "app/GameMain.h"
#include "core/Services.h"
#include "platform/Files.h"
#include "platform/Language.h"
#include "platform/Options.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/Shutdown.h"
#include "platform/UserFolders.h"
#include "res/EngineObject.h"
#include "scores/HighScoreTable.h"

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

struct DataFolder {
    std::string path;
    bool installed = false;  // the share/taldrin of an installation
};

// --data, else the build tree's data beside the program, else the installation's
// share/taldrin reached from the program's own folder, so that any prefix works.
std::optional<DataFolder> FindDataFolder(const std::string& requested, std::string* tried) {
    std::vector<DataFolder> candidates;
    if (!requested.empty()) {
        candidates.push_back({requested, false});
    } else {
        candidates.push_back({ExecutableFolder() + "/data", false});
        candidates.push_back({ExecutableFolder() + "/" + build::kDataDirFromBinDir, true});
    }
    for (const DataFolder& c : candidates) {
        if (IsDirectory(c.path)) return c;
        *tried += "  " + c.path + "\n";
    }
    return std::nullopt;
}

// "scores" and "ERROR.TXT" go beside a data folder of the player's own when the
// player may write there; an installation's folder is never written to, even by root.
// Otherwise they go to $XDG_STATE_HOME/taldrin, which no prefix installs into (with the
// prefix ~/.local, $XDG_DATA_HOME/taldrin is the installed data folder itself).
std::optional<std::string> FindUserFolder(const DataFolder& data) {
    if (!data.installed && ::access(data.path.c_str(), W_OK) == 0) return data.path;
    std::string base = plat::XdgStateHome();
    if (base.empty()) return std::nullopt;
    std::string folder = base + "/taldrin";
    if (!plat::MakeFolders(folder)) return std::nullopt;
    // Earlier versions kept the table in $XDG_DATA_HOME/taldrin: it moves once.
    std::string old = plat::XdgDataHome();
    if (!old.empty()) {
        std::string from = old + "/taldrin/" + kHighScoreFile;
        std::string to = folder + "/" + kHighScoreFile;
        switch (plat::MoveFileOnce(from, to)) {
            case plat::MoveResult::Moved:
                std::fprintf(stderr, "taldrin: moved the high scores from %s to %s\n", from.c_str(),
                             to.c_str());
                break;
            case plat::MoveResult::Failed:
                std::fprintf(stderr, "taldrin: could not move the high scores from %s to %s\n",
                             from.c_str(), to.c_str());
                // Played on where it is, so that no table starts empty beside it.
                if (::access(to.c_str(), F_OK) != 0) return old + "/taldrin";
                break;
            case plat::MoveResult::NothingToMove:
                break;
        }
        // The last run's messages there are stale now: with the prefix ~/.local they
        // would stay in the installed data folder.
        ::unlink((old + "/taldrin/" + kErrorFile).c_str());
    }
    return folder;
}

std::string userFolder;

// The display went away under the game: nothing more can be shown, the run ends as on
// an error, with what the log holds so far.
void OnDisplayLost(const char* message) {
    LogError("%s", message);
    WriteErrorFile();
    std::fprintf(stderr, "taldrin: %s; see %s/ERROR.TXT\n", message, userFolder.c_str());
}

// The settings file's values, which the command line then changes for this run.
plat::PortOptions OptionsFrom(const plat::Settings& s) {
    plat::PortOptions o;
    o.fullscreen = s.fullscreen;
    o.scale = s.scale;
    o.filter = static_cast<plat::ScaleFilter>(s.filter);
    o.language = s.language;
    o.mute = s.mute;
    o.mouseSensitivity = s.mouseSensitivity;
    return o;
}

plat::Settings SettingsOf(plat::Settings s, const plat::PortOptions& o) {
    s.fullscreen = o.fullscreen;
    s.scale = o.scale;
    s.filter = static_cast<int>(o.filter);
    s.language = o.language;
    s.mute = o.mute;
    s.mouseSensitivity = o.mouseSensitivity;
    return s;
}

}  // namespace

int Run(int argc, char** argv) {
    plat::Settings saved;
    const std::string settingsPath = plat::SettingsPath();
    std::vector<std::string> messages;
    if (!settingsPath.empty()) plat::LoadSettings(settingsPath, &saved, &messages);
    for (const std::string& m : messages)
        std::fprintf(stderr, "taldrin: %s: %s (skipped)\n", settingsPath.c_str(), m.c_str());
    plat::PortOptions options = OptionsFrom(saved);
    std::string error;
    if (!plat::ParsePortOptions(std::vector<std::string>(argv + 1, argv + argc), &options,
                                &error)) {
        std::fprintf(stderr, "taldrin: %s\n%s", error.c_str(), plat::PortUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(plat::PortUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("taldrin %s\n", build::kVersion);
        return 0;
    }

    std::string tried;
    std::optional<DataFolder> data = FindDataFolder(options.dataDir, &tried);
    if (!data) {
        std::fprintf(stderr, "taldrin: no data folder found; tried:\n%s", tried.c_str());
        return 1;
    }
    std::optional<std::string> user = FindUserFolder(*data);
    if (!user) {
        std::fprintf(stderr, "taldrin: no folder to keep the high scores in\n");
        return 1;
    }
    plat::SetFolders(data->path, *user);
    userFolder = *user;
    plat::CatchCloseSignals();
    plat::SetDisplayLostHandler(OnDisplayLost);
    plat::SavedSettings() = saved;
    plat::RunSettings() = SettingsOf(saved, options);
    plat::SetSettingsPath(settingsPath);
    plat::ApplySoundSettings();
    const int32_t language = options.language >= 0 ? options.language : plat::EnvironmentLanguage();
    if (language >= 0) plat::SetGameLanguage(language);

    if (!plat::StartPlatform(options, &error)) {
        std::fprintf(stderr, "taldrin: %s\n", error.c_str());
        return 1;
    }
    int status;
    {
        ServiceObjects services;
        // The engine's own allocations report failure; this is the last stop for one in
        // a library container, so that it ends in a message rather than an abort.
        try {
            status = GameMain();
        } catch (const std::bad_alloc&) {
            LogError("Out of memory\n");
            WriteErrorFile();
            status = 1;
        }
    }
    plat::StopPlatform();
    // An output that could not be written (its message was given) fails the run.
    if (plat::OutputFailed() && status == kGameEnded) return 1;
    if (status == kGameCouldNotStart) {
        std::fprintf(stderr, "taldrin: could not start; see %s/ERROR.TXT\n", user->c_str());
    } else if (status != kGameEnded) {
        std::fprintf(stderr, "taldrin: stopped on an error; see %s/ERROR.TXT\n", user->c_str());
    }
    return status == kGameEnded ? 0 : 1;
}

// Out of memory before the game or after it (the input script is read as the platform
// starts): a message, ERROR.TXT once there is a folder for it, and status 1.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        plat::StopPlatform();
        if (userFolder.empty()) {
            std::fprintf(stderr, "taldrin: out of memory\n");
        } else {
            LogError("Out of memory\n");
            WriteErrorFile();
            std::fprintf(stderr, "taldrin: out of memory; see %s/ERROR.TXT\n", userFolder.c_str());
        }
        return 1;
    }
}
