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
#include "app/GameMain.h"
#include "core/Services.h"
#include "platform/Files.h"
#include "platform/Options.h"
#include "platform/Platform.h"
#include "platform/Shutdown.h"
#include "platform/UserFolders.h"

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
std::optional<std::string> FindUserFolder(const DataFolder& data) {
    if (!data.installed && ::access(data.path.c_str(), W_OK) == 0) return data.path;
    std::string base = plat::XdgDataHome();
    if (base.empty()) return std::nullopt;
    std::string folder = base + "/taldrin";
    if (!plat::MakeFolders(folder)) return std::nullopt;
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

}  // namespace

int main(int argc, char** argv) {
    plat::PortOptions options;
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
    const bool captureFailed = plat::CaptureFailed();
    plat::StopPlatform();
    if (captureFailed && status == kGameEnded) return 1;  // the frames' message was given
    if (status == kGameCouldNotStart) {
        std::fprintf(stderr, "taldrin: could not start; see %s/ERROR.TXT\n", user->c_str());
    } else if (status != kGameEnded) {
        std::fprintf(stderr, "taldrin: stopped on an error; see %s/ERROR.TXT\n", user->c_str());
    }
    return status == kGameEnded ? 0 : 1;
}
