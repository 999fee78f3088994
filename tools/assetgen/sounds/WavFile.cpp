// SPDX-License-Identifier: GPL-3.0-or-later
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace snd {

namespace {

// Turns floating-point sound into 16-bit samples, packs them into RIFF bytes and reads such bytes
// back. Both Quantise versions go through Scaled; EncodeWav takes the result, and its bytes can go
// to WriteFileAtomically. DecodeWav walks the chunks in the other direction. The small Put and Get
// helpers work byte by byte, low byte first, so the layout does not depend on the machine's byte
// order.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutId(std::vector<uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

uint32_t Get16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
uint32_t Get32(const uint8_t* p) {
    return Get16(p) | (Get16(p + 2) << 16);
}

}  // namespace

namespace {

Pcm16 Scaled(const Sound& sound, double gain) {
    Pcm16 pcm;
    pcm.rate = sound.rate;
    pcm.channels = sound.stereo() ? 2 : 1;
    pcm.samples.reserve(sound.frames() * pcm.channels);
    auto put = [&](float v) {
        // Rounded and clamped before the narrowing cast: 1.2 at gain 32767 gives 39320, which is
        // held at 32767.
        long q = std::lround(v * gain);
        pcm.samples.push_back(static_cast<int16_t>(std::clamp(q, -32768L, 32767L)));
    };
    for (size_t i = 0; i < sound.frames(); ++i) {
        put(sound.left[i]);
        if (sound.stereo()) put(sound.right[i]);
    }
    return pcm;
}

}  // namespace

Pcm16 Quantise(const Sound& sound, double peakDb) {
    double peak = Peak(sound);
    // At -6 dB the factor is about 0.501, so whatever the peak was, it lands near 16422. Silence
    // takes gain 0, which avoids dividing by zero.
    return Scaled(sound, peak > 0 ? std::pow(10.0, peakDb / 20.0) * 32767.0 / peak : 0.0);
}

Pcm16 Quantise(const Sound& sound) {
    return Scaled(sound, 32767.0);
}

std::vector<uint8_t> EncodeWav(const Pcm16& pcm) {
    uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    uint32_t block = static_cast<uint32_t>(pcm.channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutId(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
    Put32(out, 36 + dataBytes);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint32_t>(pcm.channels));
    Put32(out, static_cast<uint32_t>(pcm.rate));
    Put32(out, static_cast<uint32_t>(pcm.rate) * block);
    Put16(out, block);
    Put16(out, 16);
    PutId(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : pcm.samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, Pcm16& pcm) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint64_t size = Get32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > bytes.size()) return false;
            const uint8_t* f = bytes.data() + body;
            if (Get16(f) != 1 || Get16(f + 14) != 16) return false;
            pcm.channels = static_cast<int>(Get16(f + 2));
            pcm.rate = static_cast<int>(Get32(f + 4));
            if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The channel count from "fmt " is needed below to keep whole frames.
            if (!haveFormat) return false;
            size_t available = bytes.size() - body;
            size_t n = static_cast<size_t>(size < available ? size : available) / 2;
            // Drops an incomplete last frame: 7 stereo samples become 6.
            n -= n % static_cast<size_t>(pcm.channels);
            pcm.samples.resize(n);
            for (size_t i = 0; i < n; ++i)
                pcm.samples[i] = static_cast<int16_t>(Get16(bytes.data() + body + 2 * i));
            return true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        pos = body + size + (size & 1);
    }
    return false;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that it runs even after a failed write; buffered
    // bytes may fail only here.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace snd
