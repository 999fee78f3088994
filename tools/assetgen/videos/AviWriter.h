// SPDX-License-Identifier: GPL-3.0-or-later
// Writes an AVI file with libavformat and libavcodec: pictures given as 8-bit RGB,
// encoded with one of the codecs of the era (or a few others, for tests), and a PCM
// sound track interleaved with them. The same input gives the same bytes every time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vid {

struct AviSpec {
    int width = 320;
    int height = 240;
    int fps = 15;
    std::string codec = "msvideo1";  // msvideo1, mjpeg, cinepak, mpeg4, rawvideo, ...
    int quality = 0;                 // the codec's quantiser where it has one; 0 its default
    // The encoder's own settings by their FFmpeg names ("max_strips", "32").
    std::vector<std::pair<std::string, std::string>> options;
    int soundRate = 0;  // 0: no sound track
    int soundChannels = 2;
};

class AviWriter {
  public:
    AviWriter();
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // False with a message; nothing is left behind.
    bool Open(const std::string& path, const AviSpec& spec, std::string* error);
    // One picture, width x height x 3 bytes, rows `pitch` bytes apart, and the sound
    // that plays with it (interleaved 16-bit samples, any count, possibly none).
    bool AddFrame(const uint8_t* rgb, int pitch, const int16_t* sound, size_t soundFrames);
    // Writes what the encoders still hold and the index. False when anything failed.
    bool Close(std::string* error);
    // The encoding library's own version: other versions may write other bytes.
    static std::string EncoderVersion();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace vid
