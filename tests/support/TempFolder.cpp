/*
 * Creates a uniquely named folder, makes it the game's data and user folder, and deletes it at the
 * end.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Files.h"

TempFolder::TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "taldrin-test-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a mutable buffer.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    plat::SetFolders(path_, path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error code keeps a failed cleanup from throwing out of the destructor. Links inside are
    // removed, not their targets.
    std::filesystem::remove_all(path_, ec);
    plat::SetFolders(".", ".");
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
    std::ofstream(File(name), std::ios::binary) << bytes;
}

std::string TempFolder::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened reads as an empty string.
    s << in.rdbuf();
    return s.str();
}

bool TempFolder::Exists(const std::string& name) const {
    return std::filesystem::exists(File(name));
}
