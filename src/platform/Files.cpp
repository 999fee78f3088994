// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <vector>

#include "platform/Browser.h"

namespace plat {
namespace {

std::string dataFolder = ".";
std::string userFolder = ".";
int writesBeforeKill = 0;

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> SplitComponents(const std::string& name) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

std::string Join(const std::string& dir, const std::string& leaf) {
    if (dir.empty()) return leaf;
    if (dir.back() == '/') return dir + leaf;
    return dir + "/" + leaf;
}

// The entries of the last folders a name was matched in, with the folder's identity and
// change times when they were listed. Every file a screen opens is looked for in the
// user folder first; listing it takes five system calls, checking it one. A change to
// the folder moves its times, and the port forgets the listing of a folder it writes in.
struct Listing {
    std::string dir;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{}, changed{};
    std::vector<std::string> names;  // in byte order
};
constexpr size_t kListings = 4;
std::vector<Listing> listings;
std::string lastFileRead;

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The entries of `dir` (null when it is not a folder that can be read).
const std::vector<std::string>* EntriesOf(const std::string& dir) {
    const std::string path = dir.empty() ? "." : dir;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    for (const Listing& l : listings)
        if (l.dir == path && l.device == st.st_dev && l.inode == st.st_ino &&
            SameTime(l.modified, st.st_mtim) && SameTime(l.changed, st.st_ctim))
            return &l.names;
    DIR* d = ::opendir(path.c_str());
    if (!d) return nullptr;
    Listing l{path, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, {}};
    while (dirent* entry = ::readdir(d))
        l.names.emplace_back(entry->d_name);
    ::closedir(d);
    std::sort(l.names.begin(), l.names.end());
    for (auto it = listings.begin(); it != listings.end(); ++it)
        if (it->dir == path) {
            listings.erase(it);
            break;
        }
    if (listings.size() == kListings) listings.erase(listings.begin());
    listings.push_back(std::move(l));
    return &listings.back().names;
}

// The entry of `dir` that `component` names, or empty when there is none.
std::string MatchComponent(const std::string& dir, const std::string& component) {
    if (component == "." || component == "..") return component;
    const std::vector<std::string>* names = EntriesOf(dir);
    if (!names) return {};
    if (std::binary_search(names->begin(), names->end(), component)) return component;
    // Of the other spellings the first in byte order.
    for (const std::string& name : *names)
        if (::strcasecmp(name.c_str(), component.c_str()) == 0) return name;
    return {};
}

int ToHostFlags(int flags) {
    int host = 0;
    switch (flags & 3) {
        case kOpenWrite:
            host = O_WRONLY;
            break;
        case kOpenReadWrite:
            host = O_RDWR;
            break;
        default:
            host = O_RDONLY;
            break;
    }
    if (flags & kOpenAppend) host |= O_APPEND;
    if (flags & kOpenCreate) host |= O_CREAT;
    if (flags & kOpenTruncate) host |= O_TRUNC;
    if (flags & kOpenExclusive) host |= O_EXCL;
    // A link planted where the game writes must not send its files elsewhere.
    if (host & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) host |= O_NOFOLLOW;
    return host | O_CLOEXEC;
}

}  // namespace

namespace {

// ResolveCaseInsensitive; `found` tells whether the path names something that is there.
std::string Match(const std::string& root, const std::string& relative, bool* found) {
    const std::vector<std::string> parts = SplitComponents(relative);
    std::string path = root;
    for (const std::string& component : parts)
        path = Join(path, component);
    // Spelled as on the disk, every component is its own exact match.
    const bool exact = Exists(path);
    if (exact || parts.empty()) {
        if (found) *found = exact;
        return path;
    }
    path = root;
    size_t i = 0;
    bool matched = true;
    while (i < parts.size() && matched) {
        const std::string match = MatchComponent(path, parts[i]);
        matched = !match.empty();
        path = Join(path, matched ? match : parts[i]);
        ++i;
    }
    // Nothing lies under what is not there: the rest keep their spelling unlooked.
    for (; i < parts.size(); ++i)
        path = Join(path, parts[i]);
    if (found) *found = matched && Exists(path);
    return path;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The port's own changes: the listing of the folder that holds `path` is forgotten.
void FolderChanged(const std::string& path) {
    const size_t slash = WithoutTrailingSlashes(path).rfind('/');
    const std::string folder =
        WithoutTrailingSlashes(slash == std::string::npos ? "." : path.substr(0, slash + 1));
    std::erase_if(listings,
                  [&](const Listing& l) { return WithoutTrailingSlashes(l.dir) == folder; });
}

}  // namespace

std::string ResolveCaseInsensitive(const std::string& root, const std::string& relative) {
    return Match(root, relative, nullptr);
}

void SetFolders(const std::string& dataDir, const std::string& userDir) {
    dataFolder = dataDir;
    userFolder = userDir;
    // A folder made again where an earlier run's was removed may get its inode and, on
    // a coarse clock, its times: the listings of earlier runs are not trusted.
    listings.clear();
    lastFileRead.clear();
}

const std::string& DataFolder() {
    return dataFolder;
}
const std::string& UserFolder() {
    return userFolder;
}

namespace {
ReadObserver readObserver = nullptr;

std::string Resolve(const char* name, bool forWriting) {
    std::string n = name ? name : "";
    if (!n.empty() && n[0] == '/') return n;
    bool there = false;
    std::string inUser = Match(userFolder, n, &there);
    if (forWriting || userFolder == dataFolder || there) return inUser;
    return Match(dataFolder, n, nullptr);
}
}  // namespace

void SetReadObserver(ReadObserver observer) {
    readObserver = observer;
}

std::string ResolvePath(const char* name, bool forWriting) {
    std::string path = Resolve(name, forWriting);
    if (!forWriting) {
        lastFileRead = path;
        if (readObserver) readObserver(path);
    }
    return path;
}

const std::string& LastFileRead() {
    return lastFileRead;
}

int Open(const char* name, int flags) {
    bool writing = (flags & 3) != kOpenRead || (flags & (kOpenCreate | kOpenTruncate));
    std::string path =
        (flags & kOpenExactName) ? ResolveExactPath(name, writing) : ResolvePath(name, writing);
    int host = ToHostFlags(flags);
    // Without O_NONBLOCK a named pipe would hold the open until a writer came.
    if (!writing) host |= O_NONBLOCK;
    int fd;
    do {
        fd = ::open(path.c_str(), host, 0666);
    } while (fd < 0 && errno == EINTR);
    if (writing) FolderChanged(path);
    if (fd < 0 || writing) return fd;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const int why = known && S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = why;
        return -1;
    }
    // O_NONBLOCK stays: it does nothing to a regular file.
    return fd;
}

int Read(int fd, void* buffer, uint32_t count) {
    // Loops over short reads so that a whole-file read arrives in one call.
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, out + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? static_cast<int>(done) : -1;
        if (n == 0) break;
        done += static_cast<uint32_t>(n);
    }
    return static_cast<int>(done);
}

int Write(int fd, const void* buffer, uint32_t count) {
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd, in + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done ? static_cast<int>(done) : -1;
        done += static_cast<uint32_t>(n);
    }
    if (writesBeforeKill > 0 && --writesBeforeKill == 0) ::raise(SIGKILL);
    return static_cast<int>(done);
}

void KillAfterWrites(int count) {
    writesBeforeKill = count;
}

int64_t Seek(int fd, int64_t offset, int origin) {
    int whence = origin == kSeekCur ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
    return ::lseek(fd, static_cast<off_t>(offset), whence);
}

int64_t FileLength(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return -1;
    return st.st_size;
}

int Close(int fd) {
    return ::close(fd);
}

bool SyncFile(int fd) {
    return ::fsync(fd) == 0;
}

bool DeleteFileA(const char* name) {
    const std::string path = ResolvePath(name, true);
    const bool deleted = ::unlink(path.c_str()) == 0;
    FolderChanged(path);
    return deleted;
}

namespace {

// Folders matched case-insensitively, the last component as spelled.
std::string ResolveExact(const std::string& root, const std::string& relative) {
    std::vector<std::string> parts = SplitComponents(relative);
    if (parts.empty()) return root;
    std::string leaf = parts.back();
    parts.pop_back();
    std::string folders;
    for (const std::string& p : parts)
        folders += p + "/";
    return Join(ResolveCaseInsensitive(root, folders), leaf);
}

}  // namespace

std::string ResolveExactPath(const char* name, bool forWriting) {
    std::string n = name ? name : "";
    if (!n.empty() && n[0] == '/') return n;
    std::string inUser = ResolveExact(userFolder, n);
    if (forWriting || userFolder == dataFolder || Exists(inUser)) return inUser;
    return ResolveExact(dataFolder, n);
}

bool DeleteExactFile(const char* name) {
    const std::string path = ResolveExactPath(name, true);
    const bool deleted = ::unlink(path.c_str()) == 0;
    FolderChanged(path);
    return deleted;
}

uint32_t GetFileAttributesA(const char* name) {
    struct stat st;
    if (::stat(ResolvePath(name, false).c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

bool ReplaceFile(const char* from, const char* to) {
    const std::string source = ResolvePath(from, true), target = ResolvePath(to, true);
    const bool moved = ::rename(source.c_str(), target.c_str()) == 0;
    FolderChanged(source);
    FolderChanged(target);
    if (moved) browser::FileSaved();
    return moved;
}

int LockUserFolder() {
    int fd;
    do {
        fd = ::open(userFolder.empty() ? "." : userFolder.c_str(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    int r;
    do {
        r = ::flock(fd, LOCK_EX);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace plat
