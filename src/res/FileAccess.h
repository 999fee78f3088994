// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files and the scrambled container ("QXCR") the game keeps its high-score
// table and gun tables in.
#pragma once

#include <cstdint>

#include "res/MemoryPool.h"

// The largest file LoadFile reads whole; the stock data's largest is under 1 MB.
inline constexpr int64_t kMaxLoadFile = 128 << 20;

class FileAccess : public MemoryPool {
  public:
    // The whole file in a pool buffer (PoolSize gives its length), or null; a file
    // larger than kMaxLoadFile gets the message of a failed allocation.
    uint8_t* LoadFile(const char* name);
    // 1 on success. The container is written beside the old file and moved over it
    // only when complete, so a failed write leaves the old file as it was.
    int WriteCryptFile(const char* name, const void* payload, int32_t length);
    // Decodes into the caller's buffer, at most `expected` bytes; 1 on success.
    int ReadCryptFile(const char* name, void* buffer, int32_t expected);
    // 1 when all `count` random filler bytes were written to the open file.
    int WriteFiller(int fd, int count);
};

namespace container {

inline constexpr char kMagic[4] = {'Q', 'X', 'C', 'R'};
inline constexpr int kFillerLength = 33;
inline constexpr int kHeaderLength = 4 + kFillerLength + 8;  // magic, filler, two words

// One payload byte folded into the running checksum.
inline uint8_t FoldChecksum(uint8_t c, uint8_t b) {
    uint8_t sum = static_cast<uint8_t>(c + b);
    return static_cast<uint8_t>((sum << 3) | (sum >> 5));
}

// File length of a container holding `length` payload bytes.
inline int64_t ContainerSize(int32_t length) {
    int64_t groups = length > 0 ? (int64_t{length} + 3) / 4 : 0;
    return 79 + 4 * groups;
}

}  // namespace container
