// SPDX-License-Identifier: GPL-3.0-or-later
// taldrin-data: inspects and converts the game's data files with the game's own loaders.
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "datatool/DataTool.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/TempFolder.h"
#include "res/EngineObject.h"

namespace {

constexpr const char* kUsage =
    "usage: taldrin-data COMMAND ...\n"
    "  info FILE               one \"key: value\" line per field of the file\n"
    "  unpack CONTAINER OUT    the payload of a container\n"
    "  pack IN CONTAINER       a container holding the bytes of IN\n"
    "  png FILE OUT.png [--depth 8|16|24|32]\n"
    "                          a picture, a sprite's frames side by side, a font's glyphs\n"
    "  frames VIDEO DIR [--every N]\n"
    "                          a video's frames as PNG, as the game's player shows them\n"
    "  --help, --version\n";

std::string scratch, scratchLog;  // set once, before any handler can run

// Only calls that are safe in a signal handler.
void RemoveScratch() {
    if (scratch.empty()) return;
    ::unlink(scratchLog.c_str());
    ::rmdir(scratch.c_str());
}

int Info(const Args& args) {
    if (args.size() != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string& file = args[0];
    FILE* f = std::fopen(plat::ResolvePath(file.c_str(), false).c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "Kann %s nicht oeffnen\n", file.c_str());
        return 1;
    }
    char magic[12] = {};
    size_t n = std::fread(magic, 1, sizeof magic, f);
    std::fclose(f);
    if (n == 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "AVI ", 4) == 0)
        return InfoVideo(file);
    if (n >= 4 && std::memcmp(magic, "QXCR", 4) == 0) return InfoContainer(file);
    if (n >= 4 && std::memcmp(magic, "RIFF", 4) == 0) return InfoWave(file);
    if (int status = InfoGraphics(file); status >= 0) return status;
    std::fprintf(stderr, "%s: not a file kind taldrin-data knows\n", file.c_str());
    return 1;
}

}  // namespace

void FlushLoaderMessages() {
    for (int i = 0; i < ErrorCount(); ++i)
        std::fputs(ErrorText(i), stderr);
    if (ErrorCount() > 0 && ErrorText(ErrorCount() - 1)[0] &&
        ErrorText(ErrorCount() - 1)[std::strlen(ErrorText(ErrorCount() - 1)) - 1] != '\n')
        std::fputc('\n', stderr);
    // Writing the log empties it; the file goes to the scratch folder.
    WriteErrorFile();
}

std::string OutputPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

namespace {

// The scratch folder goes on every way out: a normal end through atexit, a signal
// through this handler, which then ends the program the way the signal would have.
void RemoveScratchAndDie(int signal) {
    RemoveScratch();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (first == "--version") {
        std::printf("taldrin-data %s\n", build::kVersion);
        return 0;
    }
    // The engine's objects delete and write "ERROR.TXT" in the user folder; keep that
    // away from the player's files. Inputs are read as typed, relative to here.
    scratch = plat::MakeTempFolder("taldrin-data");
    if (scratch.empty()) {
        std::perror("taldrin-data");
        return 1;
    }
    scratchLog = scratch + "/ERROR.TXT";
    std::atexit(RemoveScratch);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        std::signal(signal, RemoveScratchAndDie);
    plat::SetFolders(".", scratch);
    plat::srand(static_cast<uint32_t>(std::time(nullptr)));

    std::string command = argv[1];
    Args args(argv + 2, argv + argc);
    int status;
    if (command == "info") {
        status = Info(args);
    } else if (command == "png") {
        status = PngCommand(args);
    } else if (command == "pack") {
        status = PackCommand(args);
    } else if (command == "frames") {
        status = FramesCommand(args);
    } else if (command == "unpack") {
        status = UnpackCommand(args);
    } else {
        std::fputs(kUsage, stderr);
        status = 2;
    }
    FlushLoaderMessages();
    return status;
}
