// Shared by the fuzz targets: a private folder the game's file layer reads from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Sets up the folder once and writes `data` to `name` inside it.
void WriteFuzzFile(const char* name, const uint8_t* data, size_t size);
// Empties the error log the loaders wrote to.
void DropFuzzMessages();

// The same for targets that keep their own names: a scratch folder, the input as a
// file there, and the error log kept from growing.
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/Files.h"
#include "res/EngineObject.h"

namespace fuzz {

inline const std::string& Scratch() {
    static const std::string folder = [] {
        char tmpl[] = "/tmp/taldrin-fuzz-XXXXXX";
        std::string path = ::mkdtemp(tmpl);
        plat::SetFolders(path, path);
        return path;
    }();
    return folder;
}

inline void WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream(Scratch() + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void TrimLog() {
    WriteErrorFile();  // messages kept across runs would look like leaks to libFuzzer
    plat::DeleteFileA("ERROR.TXT");
}

}  // namespace fuzz
