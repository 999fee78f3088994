// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace plat {

// Creates uniquely named folders and wraps one in an object that deletes it again. MakeTempFolder
// reports failure with an empty path, which the ScopedTempFolder constructor turns into an exit.
// The object's Write, Read and Exists take names relative to that folder.
std::string MakeTempFolder(const std::string& name, const std::string& parent) {
    std::string where = parent;
    if (where.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        where = tmp && *tmp == '/' ? tmp : "/tmp";
    }
    const std::string pattern = where + "/" + name + "-XXXXXX";
    // mkdtemp replaces the Xs in place, so it needs a writable, null-terminated copy.
    std::vector<char> tmpl(pattern.begin(), pattern.end());
    tmpl.push_back('\0');
    if (!::mkdtemp(tmpl.data())) return {};
    return tmpl.data();
}

ScopedTempFolder::ScopedTempFolder(const std::string& name, const std::string& parent)
    : path_(MakeTempFolder(name, parent)) {
    if (path_.empty()) {
        std::fprintf(stderr, "cannot make a folder %s-XXXXXX in %s: %s\n", name.c_str(),
                     parent.empty() ? "the temporary folder" : parent.c_str(),
                     std::strerror(errno));
        std::exit(1);
    }
}

ScopedTempFolder::~ScopedTempFolder() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void ScopedTempFolder::Write(const std::string& name, const std::string& bytes) const {
    // For the name "a/b.txt" this makes the folder a first, since ofstream creates no folders.
    std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
    std::ofstream(File(name), std::ios::binary) << bytes;
}

std::string ScopedTempFolder::Read(const std::string& name) const {
    // A file that cannot be opened reads as an empty string; Exists tells the two cases apart.
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ScopedTempFolder::Exists(const std::string& name) const {
    return std::filesystem::exists(File(name));
}

}  // namespace plat
