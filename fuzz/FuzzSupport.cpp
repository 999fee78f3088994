// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/TempFolder.h"
#include "res/EngineObject.h"

namespace fuzz {

// The folder is made and the file layer pointed at it on the first call only, so a target that
// skips WriteInput must call this before the game opens files.
const std::string& Scratch() {
    static const std::string folder = [] {
        std::string path = plat::MakeTempFolder("taldrin-fuzz");
        if (path.empty()) path = "/tmp";
        plat::SetFolders(path, path);
        return path;
    }();
    return folder;
}

void WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = Scratch() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();  // a run that reads a stale input finds nothing
    // Empty input still leaves an empty file, because opening with "wb" truncates.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void TrimLog() {
    WriteErrorFile();
    plat::DeleteFileA("ERROR.TXT");
}

}  // namespace fuzz
