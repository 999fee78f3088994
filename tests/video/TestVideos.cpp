// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/TestVideos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "AviWriter.h"

namespace {
// Ten levels from 16 to 232, far enough apart to survive a lossy codec and a 16-bit display.
constexpr int kStep = 24;
constexpr int kBase = 16;
}  // namespace

int TestFrameRed(int index) {
    // Indices repeat after ten: frame 13 has red 88, the same as frame 3.
    return kBase + kStep * (index % 10);
}

int TestFrameIndex(int red) {
    for (int i = 0; i < 10; ++i)
        if (std::abs(red - TestFrameRed(i)) < kStep / 2) return i;
    return -1;
}

bool WriteTestVideo(const std::string& hostPath, const TestVideo& video) {
    vid::AviSpec spec;
    spec.codec = video.codec;
    spec.fps = video.fps;
    spec.width = video.width;
    spec.height = video.height;
    spec.soundRate = video.soundRate;
    spec.soundChannels = video.soundChannels;
    vid::AviWriter writer;
    std::string error;
    if (!writer.Open(hostPath, spec, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(video.width) * video.height * 3);
    std::vector<int16_t> sound;
    size_t soundAt = 0;
    for (int i = 0; i < video.frames; ++i) {
        for (size_t p = 0; p < rgb.size(); p += 3) {
            rgb[p] = static_cast<uint8_t>(TestFrameRed(i));
            rgb[p + 1] = 128;
            rgb[p + 2] = 64;
        }
        size_t frames = 0;
        if (video.soundRate > 0) {
            // Counted from the start of the video, so rounding never adds up. At 11025 Hz and 30
            // pictures per second the first picture gets 367 sound frames and the second 368.
            size_t end = static_cast<size_t>(video.soundRate) * (i + 1) / video.fps;
            frames = end - soundAt;
            sound.resize(frames * video.soundChannels);
            // The phase follows soundAt + k, so the tone runs on without a click from one picture
            // to the next.
            for (size_t k = 0; k < frames; ++k)
                for (int c = 0; c < video.soundChannels; ++c)
                    sound[k * video.soundChannels + c] = static_cast<int16_t>(
                        8000 * std::sin(2 * M_PI * 441.0 * static_cast<double>(soundAt + k) /
                                        video.soundRate));
            soundAt = end;
        }
        // Without a sound track the sound buffer is empty and the count is 0.
        if (!writer.AddFrame(rgb.data(), video.width * 3, sound.data(), frames)) {
            ADD_FAILURE() << "frame " << i << " of " << hostPath;
            return false;
        }
    }
    // Closing can fail too, so success is reported only after it.
    if (!writer.Close(&error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return true;
}
