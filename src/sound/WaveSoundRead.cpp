// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/WaveSoundRead.h"

#include <cstring>
#include <new>

#include "platform/Files.h"

using plat::MakeFourCC;

WaveSoundRead::~WaveSoundRead() {
    file_.Close();
}

int32_t WaveSoundRead::Open(const char* name) {
    format_.reset();
    formatBytes_ = 0;
    if (!name || !file_.Open(name)) return kWaveFail;
    if (ReadHeader() != 0) {
        file_.Close();
        return kWaveFail;
    }
    return Rewind();
}

int32_t WaveSoundRead::ReadHeader() {
    format_.reset();
    formatBytes_ = 0;
    riffChunk = plat::MMCKINFO{};
    if (file_.Descend(&riffChunk, nullptr, 0) != 0) return kWaveFail;
    if (riffChunk.ckid != plat::FOURCC_RIFF || riffChunk.fccType != MakeFourCC('W', 'A', 'V', 'E'))
        return kWaveFail;

    plat::MMCKINFO fmt;
    fmt.ckid = MakeFourCC('f', 'm', 't', ' ');
    if (file_.Descend(&fmt, &riffChunk, plat::MMIO_FINDCHUNK) != 0) return kWaveFail;
    // 16 bytes is the part that all wave formats share, read as one block below.
    if (fmt.cksize < 16) return kWaveFail;

    uint8_t head[16];
    if (file_.Read(head, 16) != 16) return kWaveFail;
    uint16_t tag = static_cast<uint16_t>(head[0] | (head[1] << 8));
    uint16_t extra = 0;
    // Plain PCM is taken to have no extra bytes; for other tags a 16-bit count of them follows.
    if (tag != plat::WAVE_FORMAT_PCM) {
        uint8_t count[2];
        if (file_.Read(count, 2) != 2) return kWaveFail;
        extra = static_cast<uint16_t>(count[0] | (count[1] << 8));
    }
    uint32_t bytes = sizeof(plat::WAVEFORMATEX) + extra;
    std::unique_ptr<uint8_t[]> record(new (std::nothrow) uint8_t[bytes]);
    if (!record) return kWaveFail;
    std::memcpy(record.get(), head, 16);
    record[16] = static_cast<uint8_t>(extra);
    record[17] = static_cast<uint8_t>(extra >> 8);
    if (extra > 0 && file_.Read(record.get() + 18, extra) != extra) return kWaveFail;
    if (file_.Ascend(&fmt) != 0) return kWaveFail;
    // Stored only once every read has succeeded, so a failed header leaves format() null.
    format_ = std::move(record);
    formatBytes_ = bytes;
    return 0;
}

int32_t WaveSoundRead::Rewind() {
    if (!file_.IsOpen()) return kWaveFail;
    // The 4 skips the "WAVE" type at the start of the RIFF data, so the search begins at the first
    // inner chunk.
    if (file_.Seek(int64_t{riffChunk.dwDataOffset} + 4, plat::kSeekSet) < 0) return kWaveFail;
    dataChunk = plat::MMCKINFO{};
    dataChunk.ckid = MakeFourCC('d', 'a', 't', 'a');
    if (file_.Descend(&dataChunk, &riffChunk, plat::MMIO_FINDCHUNK) != 0) return kWaveFail;
    return 0;
}

int32_t WaveSoundRead::Read(uint32_t count, uint8_t* destination, uint32_t* delivered) {
    if (delivered) *delivered = 0;
    if (!file_.IsOpen() || !delivered || (count > 0 && !destination)) return kWaveFail;
    // Clamped to what is left: with 100 bytes unread, two requests for 64 deliver 64 and then 36,
    // and a third delivers 0.
    uint32_t n = count < dataChunk.cksize ? count : dataChunk.cksize;
    dataChunk.cksize -= n;
    uint32_t got = 0;
    while (got < n) {
        // Pieces of at most 1 GiB keep the count within the signed 32-bit argument.
        uint32_t piece = n - got > 0x40000000u ? 0x40000000u : n - got;
        int32_t r = file_.Read(destination + got, static_cast<int32_t>(piece));
        // The file ends before the data chunk does.
        if (r <= 0) return kWaveFail;
        got += static_cast<uint32_t>(r);
    }
    *delivered = n;
    return 0;
}

int32_t WaveSoundRead::Close() {
    file_.Close();
    return 0;
}
