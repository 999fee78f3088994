// SPDX-License-Identifier: GPL-3.0-or-later
// The low-level file functions. Names arrive as the game spells them
// ("pic\us\start.pcx"): backslashes are folder steps and every component is matched
// case-insensitively. Relative names resolve against the data folder, except that the
// files the game writes (and any file already present there) live in the user folder.
// Absolute names are used as they are.
//
// A name spelled as on the disk is one stat; other spellings are matched against
// folder listings, kept (four folders) while a folder's device, inode and times stay and
// forgotten for a folder the port writes in. Files opened for writing never follow a
// link at their name (O_NOFOLLOW) and are created 0666 less the umask.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

enum OpenFlags : int {
    kOpenRead = 0x0000,
    kOpenWrite = 0x0001,
    kOpenReadWrite = 0x0002,
    kOpenAppend = 0x0008,
    kOpenCreate = 0x0100,
    kOpenTruncate = 0x0200,
    kOpenExclusive = 0x0400,  // with kOpenCreate: fails when the name exists
    kOpenBinary = 0x8000,     // accepted and ignored: there is no text mode here
    // Port addition: the last component is taken as spelled, not matched to another
    // spelling, for the files the game itself owns.
    kOpenExactName = 0x10000,
};

enum SeekOrigin : int { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

inline constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;

// Each returns -1 on failure, as the run-time library does. Only regular files open
// for reading (a folder where a file is expected cannot be opened). Opening for
// writing never follows a symbolic link at the name, and creates files with the
// permissions the user's umask leaves of read and write for everyone.
int Open(const char* name, int flags);
int Read(int fd, void* buffer, uint32_t count);
int Write(int fd, const void* buffer, uint32_t count);
int64_t Seek(int fd, int64_t offset, int origin);
int64_t FileLength(int fd);
int Close(int fd);

// Flushes a written file to the disk; false when that fails.
bool SyncFile(int fd);
bool DeleteFileA(const char* name);
// Deletes the file of exactly this last component, never another spelling of it.
bool DeleteExactFile(const char* name);
// ResolvePath with the last component kept as spelled (folders still matched).
std::string ResolveExactPath(const char* name, bool forWriting);
uint32_t GetFileAttributesA(const char* name);
// Moves `from` over `to` in one step, so readers see the old file or the new one.
bool ReplaceFile(const char* from, const char* to);

// An exclusive lock for changes that several copies of the game may make at once to
// the files of the user folder: held on the folder itself (no file is made for it) until
// the returned descriptor is closed; waits while another copy holds it. -1 when it
// cannot be had.
int LockUserFolder();

// For tests: after `count` more write calls the process kills itself (SIGKILL), as a
// crash in the middle of a save would; 0 turns it off.
void KillAfterWrites(int count);

void SetFolders(const std::string& dataDir, const std::string& userDir);
const std::string& DataFolder();
const std::string& UserFolder();

// The host path a game name opens for reading or for writing.
std::string ResolvePath(const char* name, bool forWriting);
// The host path of the last name resolved for reading: the file a loader that failed
// without a message was at. Empty after SetFolders.
const std::string& LastFileRead();
// For tests: called with the host path of every name resolved for reading; null for none.
using ReadObserver = void (*)(const std::string& path);
void SetReadObserver(ReadObserver observer);
// Matches each component of `relative` (either slash) case-insensitively under
// `root`; an exact match wins, then the first in byte order. Components that match
// nothing keep their spelling, so a file can be created under its given name.
std::string ResolveCaseInsensitive(const std::string& root, const std::string& relative);

}  // namespace plat
