// SPDX-License-Identifier: GPL-3.0-or-later
// Small AVI files made by our own writer, for the player and decoder tests: frame i is
// one flat colour whose red channel tells its index, and the sound track (if any) is
// a steady tone.
#pragma once

#include <cstdint>
#include <string>

struct TestVideo {
    std::string codec = "msvideo1";
    int frames = 8;
    int fps = 15;
    int width = 64;
    int height = 48;
    int soundRate = 0;  // 0: no sound track
    int soundChannels = 2;
};

// Writes the video to a host path; false (with a test failure) if the writer failed.
bool WriteTestVideo(const std::string& hostPath, const TestVideo& video);

// The red level of frame i, and the frame index a red level stands for (-1 for none).
int TestFrameRed(int index);
int TestFrameIndex(int red);
