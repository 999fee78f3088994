#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <string>

#include "platform/Files.h"
#include "res/EngineObject.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char tmpl[] = "/tmp/taldrin-fuzz-XXXXXX";
        std::string path = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        plat::SetFolders(path, path);
        return path;
    }();
    return folder;
}

}  // namespace

void WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
    std::string path = Folder() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void DropFuzzMessages() {
    WriteErrorFile();
    plat::DeleteFileA("ERROR.TXT");
}
