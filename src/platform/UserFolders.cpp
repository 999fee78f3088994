// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace plat {
namespace {

// Finds the player's folders from environment variables, creates folder paths, moves a file
// without replacing another, and picks names for screenshots. The Xdg functions share one pattern:
// an absolute variable wins, else a default below HOME, else empty. PicturesFolder reads
// user-dirs.dirs from the config folder and leaves the parsing to PicturesFolderFrom, which works
// on plain strings alone. MoveFileOnce links where it can and falls back on CopyFlushed.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    // Starting at 1 skips a leading slash: "/a/b" makes "/a", then "/a/b".
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    // mkdir also reports EEXIST for a plain file, so the end result has to be checked.
    return IsDirectory(path);
}

std::string XdgDataHome() {
    std::string xdg = Env("XDG_DATA_HOME");
    // A relative value is ignored, as the XDG base directory rules ask.
    if (!xdg.empty() && xdg[0] == '/') return xdg;
    std::string home = Env("HOME");
    return home.empty() ? "" : home + "/.local/share";
}

std::string XdgStateHome() {
    std::string xdg = Env("XDG_STATE_HOME");
    if (!xdg.empty() && xdg[0] == '/') return xdg;
    std::string home = Env("HOME");
    return home.empty() ? "" : home + "/.local/state";
}

namespace {

// Copies from the current position of `in`, which stays open for the caller to close. On failure a
// partial file may remain at `to`, and the caller removes it.
bool CopyFlushed(int in, const std::string& to) {
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file, a negative count a read error.
            ok = n == 0;
            break;
        }
        // write may take fewer bytes than asked, so the loop goes on from `done` until the block
        // is out.
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok) break;
    }
    // The call stands before `&& ok` so that it runs even after an earlier failure; the same order
    // below makes sure `out` is closed.
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    return ok;
}

}  // namespace

MoveResult MoveFileOnce(const std::string& from, const std::string& to) {
    struct stat st;
    // lstat does not follow links, so a symbolic link at `from` is left alone.
    if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return MoveResult::NothingToMove;
    if (::lstat(to.c_str(), &st) == 0) return MoveResult::NothingToMove;
    // A link fails rather than replace a file that appeared at `to` meanwhile.
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str()) == 0 ? MoveResult::Moved : MoveResult::Failed;
    if (errno == EEXIST) return MoveResult::NothingToMove;
    int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return MoveResult::Failed;
    // Other link errors, such as a different file system, lead here. The copy is built under a
    // temporary name in the target's folder and then linked, so `to` appears complete or not at
    // all, and again without replacing anything.
    const std::string part = to + ".tmp";
    ::unlink(part.c_str());
    bool copied = CopyFlushed(in, part);
    ::close(in);
    if (!copied || ::link(part.c_str(), to.c_str()) != 0) {
        ::unlink(part.c_str());
        return MoveResult::Failed;
    }
    ::unlink(part.c_str());
    // The original goes last, once the copy has its final name. If removing it fails, both files
    // exist and the result is Failed.
    return ::unlink(from.c_str()) == 0 ? MoveResult::Moved : MoveResult::Failed;
}

std::string PicturesFolderFrom(const std::string& userDirs, const std::string& home) {
    std::istringstream lines(userDirs);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        size_t start = line.find_first_not_of(" \t");
        // A commented-out line starts with # and so fails this comparison.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/me", "$HOME/Bilder" becomes "/home/me/Bilder", while "$HOME/" becomes
        // "/home/me/" and, once its slash is stripped, equals home and is dropped.
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            continue;  // the file's format allows only these two forms
        }
        // A pictures folder set to the home folder itself means "none".
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        // Later usable lines replace earlier ones, so the last one counts.
        if (value != home) found = value;
    }
    if (!found.empty()) return found;
    return home.empty() ? "" : home + "/Pictures";
}

std::string XdgConfigHome() {
    std::string xdg = Env("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg[0] == '/') return xdg;
    std::string home = Env("HOME");
    return home.empty() ? "" : home + "/.config";
}

std::string PicturesFolder() {
    std::string config = XdgConfigHome();
    std::string home = Env("HOME");
    std::string text;
    if (!config.empty()) {
        // If the file is missing the text stays empty, and PicturesFolderFrom returns its default.
        std::ifstream in(config + "/user-dirs.dirs");
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    return PicturesFolderFrom(text, home);
}

std::string NewScreenshotPath(const std::string& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = folder + "/taldrin-" + stamp;
    std::string path = base + ".png";
    struct stat st;
    // This looks for a free name but creates nothing, so a second call within the same second
    // returns the same path unless the first file has been written.
    for (int n = 2; ::stat(path.c_str(), &st) == 0; ++n)
        path = base + "-" + std::to_string(n) + ".png";
    return path;
}

}  // namespace plat
