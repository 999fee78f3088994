// SPDX-License-Identifier: GPL-3.0-or-later
// 16-bit PCM WAV files: levelling a rendered sound into samples, and the RIFF
// container around them (a "fmt " chunk of 16 bytes, then "data").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Sound.h"

namespace snd {

struct Pcm16 {
    int rate = 22050;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
};

// Scales the sound so that its highest peak sits at `peakDb` dBFS (a silent sound
// stays silent) and rounds it to 16 bits.
Pcm16 Quantise(const Sound& sound, double peakDb);
// Rounds the sound to 16 bits as it stands, full scale at 1.0 (beyond it, clipped).
Pcm16 Quantise(const Sound& sound);

std::vector<uint8_t> EncodeWav(const Pcm16& pcm);

// Reads a 16-bit PCM WAV. A data chunk that claims more than the file holds (as a
// WAV written to a pipe does) is taken to end with the file.
bool DecodeWav(const std::vector<uint8_t>& bytes, Pcm16& pcm);

// Writes through a temporary file and a rename, so a reader never sees half a file.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace snd
