// SPDX-License-Identifier: GPL-3.0-or-later
// A buffered, read-only RIFF file: chunk descent and ascent, reads and seeks, in the
// manner of the multimedia file functions the sound code was written against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

inline constexpr uint32_t FOURCC_RIFF = MakeFourCC('R', 'I', 'F', 'F');
inline constexpr uint32_t FOURCC_LIST = MakeFourCC('L', 'I', 'S', 'T');

struct MMCKINFO {
    uint32_t ckid = 0;
    uint32_t cksize = 0;
    uint32_t fccType = 0;       // the form type of a RIFF or LIST chunk
    uint32_t dwDataOffset = 0;  // file offset of the chunk's data (its form type for RIFF)
    uint32_t dwFlags = 0;
};

inline constexpr uint32_t MMIO_FINDCHUNK = 0x0010;
inline constexpr uint32_t MMIO_FINDRIFF = 0x0020;
inline constexpr uint32_t MMIOERR_CANNOTSEEK = 266;
inline constexpr uint32_t MMIOERR_CANNOTREAD = 267;
inline constexpr uint32_t MMIOERR_CHUNKNOTFOUND = 265;

class RiffFile {
  public:
    RiffFile() = default;
    ~RiffFile();
    RiffFile(const RiffFile&) = delete;
    RiffFile& operator=(const RiffFile&) = delete;

    // The game's file name rules apply (plat::Open).
    bool Open(const char* name);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Reads the chunk header at the current position; with MMIO_FINDCHUNK skips
    // chunks until one with `chunk->ckid` (MMIO_FINDRIFF: a RIFF of `fccType`), never
    // past the end of `parent`. Afterwards the file stands at the chunk's data (behind
    // the form type for RIFF and LIST). 0 or an MMIOERR_ code.
    uint32_t Descend(MMCKINFO* chunk, const MMCKINFO* parent, uint32_t flags);
    // Moves behind the chunk and its pad byte.
    uint32_t Ascend(const MMCKINFO* chunk);
    // Bytes read (fewer at the end of the file), or -1.
    int32_t Read(void* destination, int32_t count);
    // The new position, or -1.
    int64_t Seek(int64_t offset, int origin);
    int64_t Length() const { return length_; }

  private:
    bool Fill();

    int fd_ = -1;
    int64_t length_ = 0;
    int64_t bufferStart_ = 0;  // file offset of buffer_[0]
    size_t bufferUsed_ = 0;
    size_t cursor_ = 0;  // read position inside the buffer
    std::vector<uint8_t> buffer_;
};

}  // namespace plat
