// The port's entry point: settles the options and folders, starts the platform
// layer and the service objects, then runs the game.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "app/GameMain.h"
#include "app/Services.h"
#include "platform/Files.h"
#include "platform/Options.h"
#include "platform/Platform.h"

namespace {

// Turns the command line into a running game and the outcome into an exit code. main parses the
// options, picks a data folder and a folder for the player's files, and gives both to the platform
// before starting it; the service objects then live only while GameMain runs. A step that fails
// prints its reason and returns at once, so each later step can rely on the earlier ones. Bad
// options end in 2, a failed start in 1.
bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Falls back to the current folder when the link cannot be read. For a program directly under the
// root the result is empty, and the "/data" added by FindDataFolder still makes an absolute path.
std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so the length it returned has to bound the string.
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::optional<std::string> FindDataFolder(const std::string& requested, std::string* tried) {
    std::vector<std::string> candidates;
    // A requested folder is the only candidate: when it is missing the search fails instead of
    // quietly using other data.
    if (!requested.empty()) {
        candidates.push_back(requested);
    } else {
        candidates.push_back(ExecutableFolder() + "/data");
        candidates.push_back(build::kInstalledDataDir);
    }
    for (const std::string& c : candidates) {
        if (IsDirectory(c)) return c;
        *tried += "  " + c + "\n";
    }
    return std::nullopt;
}

bool MakeFolders(const std::string& path) {
    // Starts at 1 so that a leading slash does not yield an empty name. "/home/p" makes "/home" at
    // i = 5 and the whole path at i = 7; parts that already exist are passed over.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// "scores" and "ERROR.TXT" go beside the data when the player may write there.
std::optional<std::string> FindUserFolder(const std::string& dataFolder) {
    if (::access(dataFolder.c_str(), W_OK) == 0) return dataFolder;
    std::string base;
    // A relative XDG_DATA_HOME is ignored, as the XDG convention asks, and HOME is tried instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        return std::nullopt;
    }
    std::string folder = base + "/taldrin";
    if (!MakeFolders(folder)) return std::nullopt;
    return folder;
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
    std::optional<std::string> data = FindDataFolder(options.dataDir, &tried);
    if (!data) {
        std::fprintf(stderr, "taldrin: no data folder found; tried:\n%s", tried.c_str());
        return 1;
    }
    std::optional<std::string> user = FindUserFolder(*data);
    if (!user) {
        std::fprintf(stderr, "taldrin: no folder to keep the high scores in\n");
        return 1;
    }
    plat::SetFolders(*data, *user);

    if (!plat::StartPlatform(options, &error)) {
        std::fprintf(stderr, "taldrin: %s\n", error.c_str());
        return 1;
    }
    int status;
    {
        // Destroyed at the end of this block, before StopPlatform, so the services go while the
        // platform is still up.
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
    if (status != 0) {
        std::fprintf(stderr, "taldrin: could not start; see %s/ERROR.TXT\n", user->c_str());
    }
    return status;
}
