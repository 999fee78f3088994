// SPDX-License-Identifier: GPL-3.0-or-later
// info for WAV files, through the game's own reader.
#include <cstdio>
#include <vector>

#include "datatool/DataTool.h"
#include "sound/WaveSoundRead.h"

// Prints a WAV file's format fields and chunk sizes, but only after reading the sample data
// through to the end. The read goes piece by piece into a scratch buffer whose contents are
// discarded; it serves purely as a check. A failed open or read returns 1 with nothing on stdout.
int InfoWave(const std::string& file) {
    WaveSoundRead reader;
    if (reader.Open(file.c_str()) != 0) {
        std::fprintf(stderr, "%s: not a WAV file the game can read\n", file.c_str());
        return 1;
    }
    const plat::WAVEFORMATEX* f = reader.format();
    // Copied before the loop, so the printed size is the one found at opening, whatever reading
    // does to the reader's chunk record.
    uint32_t dataBytes = reader.dataChunk.cksize;
    // Every sample byte must be there, as the game reads them all.
    std::vector<uint8_t> piece(64 * 1024);
    uint32_t got = 0;
    // A successful read of zero bytes marks the end; a short last piece just leads to one more
    // pass.
    do {
        if (reader.Read(static_cast<uint32_t>(piece.size()), piece.data(), &got) != 0) {
            std::fprintf(stderr, "%s: the data chunk claims more than the file holds\n",
                         file.c_str());
            return 1;
        }
    } while (got > 0);
    std::printf("format_tag: %u\n", f->wFormatTag);
    std::printf("channels: %u\n", f->nChannels);
    std::printf("samples_per_sec: %u\n", f->nSamplesPerSec);
    std::printf("avg_bytes_per_sec: %u\n", f->nAvgBytesPerSec);
    std::printf("block_align: %u\n", f->nBlockAlign);
    std::printf("bits_per_sample: %u\n", f->wBitsPerSample);
    std::printf("extra_bytes: %u\n", f->cbSize);
    std::printf("data_bytes: %u\n", dataBytes);
    std::printf("riff_size: %u\n", reader.riffChunk.cksize);
    return 0;
}
