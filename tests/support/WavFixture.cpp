// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WavFixture.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/Frame.h"
#include "platform/Mixer.h"
#include "platform/Platform.h"

namespace {

// Writes the low byte first and drops whatever lies above the given count: Le(44100, 4) gives 44
// AC 00 00.
std::string Le(uint64_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

}  // namespace

std::string Chunk(const std::string& id, const std::string& body) {
    std::string s = id + Le(body.size(), 4) + body;
    // RIFF chunks start on even offsets. The pad byte is not part of the size field: a 3-byte body
    // is written with size 3 and takes 12 bytes in all.
    if (body.size() & 1) s += '\0';
    return s;
}

// A negative override means the computed value. Zero or more is written as given, so a test can
// make a header that disagrees with its contents.
std::string WavBytes(const WavSpec& w) {
    uint16_t align =
        static_cast<uint16_t>(w.blockAlign >= 0 ? w.blockAlign : w.channels * w.bits / 8);
    std::string fmt = Le(w.tag, 2) + Le(w.channels, 2) + Le(w.rate, 4) +
                      Le(uint64_t{w.rate} * align, 4) + Le(align, 2) + Le(w.bits, 2) + w.fmtExtra;
    std::string data =
        "data" + Le(w.dataSizeField >= 0 ? uint64_t(w.dataSizeField) : w.data.size(), 4) + w.data;
    // With an overridden size no pad is added, so the bytes stay exactly as the test set them.
    if (w.dataSizeField < 0 && (w.data.size() & 1)) data += '\0';
    std::string body = w.form + Chunk("fmt ", fmt) + w.beforeData + data;
    // The RIFF size counts the form and the chunks, not the eight bytes before them.
    return "RIFF" + Le(w.riffSizeField >= 0 ? uint64_t(w.riffSizeField) : body.size(), 4) + body;
}

std::string Pcm16(size_t frames, int16_t value, int channels) {
    std::string s;
    for (size_t i = 0; i < frames * channels; ++i)
        s += Le(static_cast<uint16_t>(value), 2);
    return s;
}

std::string Ramp16(size_t frames, int channels) {
    std::string s;
    // The value wraps to 0 at frame 65536, so positions are unique below that.
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s += Le(static_cast<uint16_t>(i), 2);
    return s;
}

HeadlessAudio::HeadlessAudio() {
    plat::PortOptions options;
    options.backend = "headless";
    std::string error;
    // A throw here means the destructor will not run.
    if (!plat::StartPlatform(options, &error)) throw std::runtime_error(error);
}

HeadlessAudio::~HeadlessAudio() {
    plat::StopPlatform();
}

void HeadlessAudio::Run(int frames) {
    // Done on each run because the mixer may not exist until a test opens a device. Without one
    // the frames are still presented.
    if (plat::Mixer* m = plat::ActiveMixer()) m->SetCapture(true);
    for (int i = 0; i < frames; ++i)
        plat::PresentFrame(plat::FrameView{});
}

std::vector<int16_t> Heard() {
    plat::Mixer* m = plat::ActiveMixer();
    return m ? m->Captured() : std::vector<int16_t>{};
}

int Peak(const std::vector<int16_t>& heard, size_t from, size_t to) {
    int peak = 0;
    // Two samples make one output frame. An empty range, or one past the end, gives 0.
    to = std::min(to, heard.size() / 2);
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(heard[2 * i])));
    return peak;
}
