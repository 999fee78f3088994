// SPDX-License-Identifier: GPL-3.0-or-later
// Private folders for the data tool, the tests, benchmarks and fuzz targets. mkdtemp
// makes each one new, so no other process can be using it.
#pragma once

#include <string>

namespace plat {

// A new folder NAME-XXXXXX (the Xs made unique) in PARENT; where PARENT is empty, in
// $TMPDIR when that is an absolute path, else in /tmp. Its path, or empty (errno set)
// where none could be made.
std::string MakeTempFolder(const std::string& name, const std::string& parent = {});

// MakeTempFolder's folder for the tests and benchmarks, removed with all it holds when
// this goes. They cannot go on without it: where none can be made, the program ends
// with status 1 and the reason on standard error.
class ScopedTempFolder {
  public:
    explicit ScopedTempFolder(const std::string& name, const std::string& parent = {});
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Host path of a file inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes `bytes` as file `name`, making the folders on its way.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

  private:
    std::string path_;
};

}  // namespace plat
