// SPDX-License-Identifier: GPL-3.0-or-later
// One open WAV file: its wave format, and the sample bytes of its "data" chunk in
// pieces of any size, with a way back to the first sample.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/DirectSound.h"
#include "platform/RiffFile.h"

inline constexpr int32_t kWaveFail = static_cast<int32_t>(0x80004005);  // E_FAIL

class WaveSoundRead {
  public:
    WaveSoundRead() = default;
    ~WaveSoundRead();
    WaveSoundRead(const WaveSoundRead&) = delete;
    WaveSoundRead& operator=(const WaveSoundRead&) = delete;

    // 0, or kWaveFail; on success the reader stands at the first sample byte.
    int32_t Open(const char* name);
    // Back to the first sample byte, with the data chunk's full size unread.
    int32_t Rewind();
    // Delivers at most `count` bytes; fewer (0 at the end) is no failure.
    int32_t Read(uint32_t count, uint8_t* destination, uint32_t* delivered);
    int32_t Close();

    // The "fmt " record as read, extra bytes included; null until opened.
    plat::WAVEFORMATEX* format() const {
        return reinterpret_cast<plat::WAVEFORMATEX*>(format_.get());
    }
    uint32_t formatBytes() const { return formatBytes_; }
    // Sample bytes the file holds behind the data chunk's start, whatever it claims.
    int64_t DataBytesInFile() const { return file_.Length() - int64_t{dataChunk.dwDataOffset}; }

    plat::MMCKINFO dataChunk;  // cksize counts the sample bytes not yet read
    plat::MMCKINFO riffChunk;  // cksize is the size from the file header

  private:
    int32_t ReadHeader();

    std::unique_ptr<uint8_t[]> format_;
    uint32_t formatBytes_ = 0;
    plat::RiffFile file_;
};
