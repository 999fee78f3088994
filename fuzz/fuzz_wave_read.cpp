// The WAV reader on arbitrary bytes: open, then read the sample data in pieces of
// varying size, rewinding once, as the wave slots and the stream do.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "sound/WaveSoundRead.h"

namespace {

std::string folder;

void Setup() {
    if (!folder.empty()) return;
    char tmpl[] = "/tmp/taldrin-fuzz-wav-XXXXXX";
    folder = ::mkdtemp(tmpl);
    plat::SetFolders(folder, folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    std::string path = folder + "/in.wav";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    WaveSoundRead reader;
    if (reader.Open("in.wav") != 0) return 0;
    std::vector<uint8_t> buffer(4096);
    uint32_t piece = size > 0 ? 1 + data[0] * 13u : 1;
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t got = 0;
        do {
            if (reader.Read(piece, buffer.data(), &got) != 0) return 0;
        } while (got > 0);
        if (reader.Rewind() != 0) return 0;
    }
    return 0;
}
