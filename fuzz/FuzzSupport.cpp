/*
 * Turns each fuzz input into a named file that the game's own loaders can open, inside one folder
 * kept for the whole process.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>

#include "platform/Files.h"
#include "res/EngineObject.h"

namespace fuzz {

const std::string& Scratch() {
    static const std::string folder = [] {
        char tmpl[] = "/tmp/taldrin-fuzz-XXXXXX";
        // mkdtemp rewrites the X's in tmpl itself, so tmpl then names the new folder. If that
        // fails, /tmp serves.
        std::string path = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        plat::SetFolders(path, path);
        return path;
    }();
    return folder;
}

void WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = Scratch() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();  // a run that reads a stale input finds nothing
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void TrimLog() {
    WriteErrorFile();
    plat::DeleteFileA("ERROR.TXT");
}

}  // namespace fuzz
