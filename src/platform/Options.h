// SPDX-License-Identifier: GPL-3.0-or-later
// The port's command-line options. The game itself reads none of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// How the 800 x 600 picture is scaled to the window: whole multiples by nearest
// neighbour and the rest smoothly (sharp), or one filter all the way.
enum class ScaleFilter { Sharp, Nearest, Linear };

struct PortOptions {
    std::string dataDir;  // empty: beside the executable, then the installed one
    bool fullscreen = true;
    int scale = 0;  // window size as a multiple of 800 x 600; 0 picks one
    std::string backend = "sdl";
    std::optional<uint32_t> seed;
    std::string inputScript;
    std::string recordScript;
    std::vector<uint64_t> captureFrames;
    std::string captureDir;
    std::optional<uint64_t> frames;
    std::string traceFile;
    int audioBufferFrames = 1024;
    int audioRate = 0;         // mixing rate; 0: the device's own (SDL), 44100 (headless)
    std::string audioCapture;  // headless: the mix as WAV, the sounds started beside it
    ScaleFilter filter = ScaleFilter::Sharp;
    int language = -1;  // -1: the locale's, else the build's
    bool mute = false;
    int mouseSensitivity = 100;  // percent
    bool help = false;
    bool version = false;
};

// Parses argv (without argv[0]) over what `options` holds (the settings file's
// values). On a bad option returns false with a message.
bool ParsePortOptions(const std::vector<std::string>& args, PortOptions* options,
                      std::string* error);
const char* PortUsage();

}  // namespace plat
