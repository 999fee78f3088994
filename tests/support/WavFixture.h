// SPDX-License-Identifier: GPL-3.0-or-later
// Small WAV files built byte by byte, and a headless sound device to play them on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavSpec {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    int32_t blockAlign = -1;  // -1: channels * bits / 8
    std::string fmtExtra;     // bytes behind the 16 (a count and extra bytes for non-PCM)
    std::string beforeData;   // whole chunks between "fmt " and "data"
    std::string data;
    int64_t dataSizeField = -1;  // -1: the real size
    int64_t riffSizeField = -1;
    std::string form = "WAVE";
};

std::string Chunk(const std::string& id, const std::string& body);
std::string WavBytes(const WavSpec& spec);

// n frames of 16-bit samples, every channel `value`.
std::string Pcm16(size_t frames, int16_t value, int channels = 1);
// Frame i of every channel holds the 16-bit value i (a ramp, to tell positions apart).
std::string Ramp16(size_t frames, int channels = 1);

// The headless backend started (and stopped by the destructor), with the mixer's
// capture on once a sound device is opened through it.
class HeadlessAudio {
  public:
    HeadlessAudio();
    ~HeadlessAudio();
    // Presents `frames` frames: 735 stereo frames of sound each.
    void Run(int frames);
};

// Captured samples (interleaved stereo) of the open device.
std::vector<int16_t> Heard();
// Largest absolute left-channel sample in [from, to) output frames.
int Peak(const std::vector<int16_t>& heard, size_t from, size_t to);
