// SPDX-License-Identifier: GPL-3.0-or-later
// A video file decoded by FFmpeg: pictures converted to a display's pixel layout and
// size, and the sound track as stereo 16-bit at the mixer's rate. Nothing of FFmpeg
// shows here.
//
// Only AVI files, through FFmpeg's file protocol only, and only the codecs of the stock
// set and the era (kVideoCodecs, kSoundCodecs): a data file cannot reach every demuxer
// and decoder on the system. FFmpeg is not linked: the first open decoder loads its
// libraries (dlopen, the sonames of the headers built against) and the last one closed
// unloads them with most of their dependencies (pixman stays: it leaks at every load;
// under the sanitizers everything stays).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Frame.h"

namespace plat {

struct VideoInfo {
    std::string container;
    std::string codec;
    int width = 0;
    int height = 0;
    double frameRate = 0;  // frames per second; 0 when the file does not say
    double duration = 0;   // seconds; 0 when unknown
    int64_t frames = 0;    // as the file's header counts them; 0 when unknown
    bool hasSound = false;
    std::string soundCodec;
    int soundRate = 0;
    int soundChannels = 0;
    int soundBits = 0;
};

// Why Open failed, so that the caller can answer in its own terms.
enum class VideoOpenError { None, CannotOpen, NotAVideo, NoDecoder };

class VideoDecoder {
  public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // A host path. False with the reason and FFmpeg's words for it.
    bool Open(const std::string& hostPath, VideoOpenError* why, std::string* message);
    const VideoInfo& Info() const;

    // Every picture is converted to this size and layout (16, 24 or 32 bits with the
    // display's masks). False for a layout there is no conversion for.
    bool SetOutput(int width, int height, const PixelFormat& format);

    // Moves on to the next picture: 1 with its time from the start in seconds, 0 at the
    // end of the stream, -1 when the stream broke and cannot be decoded further.
    int Next(double* seconds);
    // Writes the current picture into `pixels` (output size and layout). False when
    // there is no picture or it cannot be converted.
    bool Convert(uint8_t* pixels, int pitch);

    // The rate the sound track is converted to, 44100 Hz unless set before Open.
    void SetSoundRate(int rate);
    // The sound track: interleaved stereo frames decoded and not yet taken.
    size_t SoundBuffered() const;
    // Reads ahead until `frames` are buffered, the file ends, or too many pictures
    // wait unshown.
    void FillSound(size_t frames);
    // Takes up to `frames` frames into `out` (or drops them when `out` is null).
    size_t TakeSound(int16_t* out, size_t frames);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// The output layouts the conversion knows, for callers that pick one.
bool VideoOutputSupported(const PixelFormat& format);

}  // namespace plat
