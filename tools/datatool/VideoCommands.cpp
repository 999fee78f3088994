// SPDX-License-Identifier: GPL-3.0-or-later
// Videos: what an AVI holds, and its frames as the game's player decodes them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datatool/DataTool.h"
#include "platform/Files.h"
#include "platform/Frame.h"
#include "platform/VideoDecoder.h"

namespace {

// Reports on a video in two ways: one command prints the stream's properties, the other decodes it
// and saves chosen frames as PNG files. Both open the file through one helper that prints the
// failure itself, so they return 1 without adding a message; bad arguments give 2. Frame export
// sets the output size and format first, then steps the decoder, converting into one pixel buffer
// that is overwritten for each saved frame.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

bool OpenVideo(const std::string& file, plat::VideoDecoder& decoder) {
    std::string message;
    plat::VideoOpenError why;
    if (decoder.Open(plat::ResolvePath(file.c_str(), false), &why, &message)) return true;
    std::fprintf(stderr, "%s: %s\n", file.c_str(), message.c_str());
    return false;
}

}  // namespace

int InfoVideo(const std::string& file) {
    plat::VideoDecoder decoder;
    if (!OpenVideo(file, decoder)) return 1;
    const plat::VideoInfo& v = decoder.Info();
    std::printf("container: %s\n", v.container.c_str());
    std::printf("codec: %s\n", v.codec.c_str());
    std::printf("width: %d\nheight: %d\n", v.width, v.height);
    std::printf("frame_rate: %.3f\n", v.frameRate);
    std::printf("duration: %.3f\n", v.duration);
    std::printf("frames: %lld\n", static_cast<long long>(v.frames));
    if (v.hasSound) {
        std::printf("sound_codec: %s\n", v.soundCodec.c_str());
        std::printf("sound_rate: %d\nsound_channels: %d\nsound_bits: %d\n", v.soundRate,
                    v.soundChannels, v.soundBits);
    } else {
        std::printf("sound_codec: none\n");
    }
    return 0;
}

int FramesCommand(const Args& args) {
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--every")) {
        std::fputs("usage: taldrin-data frames VIDEO DIR [--every N]\n", stderr);
        return 2;
    }
    int every = 1;
    if (args.size() == 4) {
        char* end = nullptr;
        long n = std::strtol(args[3].c_str(), &end, 10);
        // A leftover character rejects "5x", an empty argument parses as 0 and fails the lower
        // bound, and a number too big for long is clamped by strtol and fails the upper one. The
        // bound also keeps the cast to int lossless.
        if (!end || *end || n < 1 || n > 1000000) {
            std::fprintf(stderr, "--every: a whole number of frames, not %s\n", args[3].c_str());
            return 2;
        }
        every = static_cast<int>(n);
    }
    plat::VideoDecoder decoder;
    if (!OpenVideo(args[0], decoder)) return 1;
    const std::string dir = OutputPath(args[1]);
    std::error_code ec;
    // The error code is not checked here; a folder that could not be made shows up when the first
    // PNG fails to write.
    std::filesystem::create_directories(dir, ec);
    // The game's display: 800 x 600 in 16-bit 5-6-5, the picture stretched to it.
    plat::FrameView view;
    view.width = kScreenWidth;
    view.height = kScreenHeight;
    // Two bytes per pixel: 1600 bytes a row, 960000 for the whole buffer.
    view.pitch = kScreenWidth * 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(view.pitch) * kScreenHeight);
    // The view borrows the vector's memory, so the vector must not be resized while the view is in
    // use.
    view.pixels = pixels.data();
    if (!decoder.SetOutput(kScreenWidth, kScreenHeight, view.format)) return 1;
    int index = 0, written = 0;
    for (int r; (r = decoder.Next(nullptr)) == 1; ++index) {
        // Skipped frames are still decoded and counted, just not converted. With --every 3, ten
        // frames give files for 0, 3, 6 and 9.
        if (index % every) continue;
        if (!decoder.Convert(pixels.data(), view.pitch)) {
            std::fprintf(stderr, "%s: frame %d cannot be converted\n", args[0].c_str(), index);
            return 1;
        }
        char name[32];
        // The number is the frame's place in the video, not a running count of files, so --every
        // leaves gaps.
        std::snprintf(name, sizeof name, "/frame-%06d.png", index);
        std::vector<uint8_t> rgb = plat::FrameToRgb24(view);
        if (!plat::WritePngRgb24((dir + name).c_str(), rgb.data(), view.width, view.height)) {
            std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), name);
            return 1;
        }
        ++written;
    }
    std::printf("frames: %d\nwritten: %d\n", index, written);
    if (decoder.Next(nullptr) < 0) {
        std::fprintf(stderr, "%s: the stream breaks after frame %d\n", args[0].c_str(), index);
        return 1;
    }
    return 0;
}
