// What the fuzz targets share: a scratch folder as the game's data and user folder,
// the input written there as a file, and the error log kept from growing.
#pragma once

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
}

}  // namespace fuzz
