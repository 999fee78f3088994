// The browser build has no FFmpeg: every video is a decoder that cannot open, which
// the player skips with the loader's message.
#include "platform/VideoDecoder.h"

namespace plat {

struct VideoDecoder::State {
    VideoInfo info;
};

VideoDecoder::VideoDecoder() : s_(std::make_unique<State>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string&, VideoOpenError* why, std::string* message) {
    if (why) *why = VideoOpenError::NoDecoder;
    if (message) *message = "no video decoder in the browser build";
    return false;
}
const VideoInfo& VideoDecoder::Info() const {
    return s_->info;
}
bool VideoDecoder::SetOutput(int, int, const PixelFormat&) {
    return false;
}
int VideoDecoder::Next(double*) {
    return -1;
}
bool VideoDecoder::Convert(uint8_t*, int) {
    return false;
}
size_t VideoDecoder::SoundBuffered() const {
    return 0;
}
void VideoDecoder::FillSound(size_t) {}
size_t VideoDecoder::TakeSound(int16_t*, size_t) {
    return 0;
}
bool VideoOutputSupported(const PixelFormat&) {
    return false;
}

}  // namespace plat
