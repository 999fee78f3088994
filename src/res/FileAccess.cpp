// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/FileAccess.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "BuildConfig.h"
#include "platform/Files.h"
#include "platform/Random.h"

namespace {

// Put together byte by byte, lowest first, so the result does not depend on the host's byte order
// and p needs no alignment: bytes 01 02 00 00 give 0x0201, 513.
uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void WriteLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// A short write counts as a failure just as an error does.
bool WriteAll(int fd, const void* data, uint32_t count) {
    return plat::Write(fd, data, count) == static_cast<int>(count);
}

constexpr uint32_t kBlock = 4096;

// Collects the payload's groups and writes them a block at a time.
class BlockWriter {
  public:
    explicit BlockWriter(int fd) : fd_(fd) {}
    bool Put(const uint8_t* bytes, uint32_t count) {
        // A piece that no longer fits sends the block out first, so no piece is split: 1024 groups
        // of 4 fill the block and the next one flushes it. A count above kBlock would overrun
        // block_.
        if (used_ + count > kBlock && !Flush()) return false;
        std::memcpy(block_ + used_, bytes, count);
        used_ += count;
        return true;
    }
    // The last partial block goes out only through this call, as nothing flushes on destruction.
    // It must also come before anything else is written straight to the descriptor, or the bytes
    // land out of order. used_ goes back to 0 even when the write fails.
    bool Flush() {
        const uint32_t n = std::exchange(used_, 0);
        return n == 0 || WriteAll(fd_, block_, n);
    }

  private:
    int fd_;
    uint32_t used_ = 0;
    uint8_t block_[kBlock];
};

// Reads the file a block at a time and hands it out in pieces.
class BlockReader {
  public:
    explicit BlockReader(int fd) : fd_(fd) {}
    // True when all `count` bytes arrived.
    bool Take(uint8_t* to, uint32_t count) {
        while (count > 0) {
            if (pos_ == end_) {
                // This reads ahead, so from here on the descriptor can stand past the bytes handed
                // out, and the rest of the file has to come through this reader.
                const int n = plat::Read(fd_, block_, kBlock);
                // End of file and a read error look the same to the caller, and part of the piece
                // may already be in its buffer.
                if (n <= 0) return false;
                pos_ = 0;
                end_ = static_cast<uint32_t>(n);
            }
            const uint32_t n = std::min(count, end_ - pos_);
            std::memcpy(to, block_ + pos_, n);
            pos_ += n;
            to += n;
            count -= n;
        }
        return true;
    }

  private:
    int fd_;
    uint32_t pos_ = 0, end_ = 0;
    uint8_t block_[kBlock];
};

}  // namespace

uint8_t* FileAccess::LoadFile(const char* name) {
    int fd = plat::Open(name, plat::kOpenRead | plat::kOpenBinary);
    if (fd < 0) {
        LogError("Kann %s nicht oeffnen\n", name);
        return nullptr;
    }
    int64_t length = plat::FileLength(fd);
    // The limit is checked before the length is cut to 32 bits. An empty file still gets a
    // non-null buffer, since the pool accepts 0 bytes, while a negative length fails like an
    // oversized one.
    auto* buffer = length >= 0 && length <= kMaxLoadFile
                       ? static_cast<uint8_t*>(PoolAlloc(static_cast<uint32_t>(length)))
                       : nullptr;
    if (!buffer) {
        plat::Close(fd);
        LogError("Kann Speicher nicht allocieren (%s)\n", name);
        return nullptr;
    }
    if (plat::Read(fd, buffer, static_cast<uint32_t>(length)) != length) {
        PoolFree(buffer);
        plat::Close(fd);
        LogError("%s ist zu kurz (2)\n", name);
        return nullptr;
    }
    plat::Close(fd);
    // The caller gives the buffer back with PoolFree; no terminator follows the contents.
    return buffer;
}

int FileAccess::WriteFiller(int fd, int count) {
    uint8_t run[64];
    while (count > 0) {
        const int n = std::min<int>(count, sizeof run);
        for (int i = 0; i < n; ++i)
            run[i] = static_cast<uint8_t>(plat::rand()) ^ build::kCryptFillerMask;
        if (!WriteAll(fd, run, static_cast<uint32_t>(n))) return 0;
        count -= n;
    }
    return 1;
}

int FileAccess::WriteCryptFile(const char* name, const void* payload, int32_t length) {
    uint32_t base = 0;
    // Four draws, top byte first and each giving only its low 8 bits, make up the 32-bit base from
    // which the group masks are derived.
    for (int shift = 24; shift >= 0; shift -= 8) {
        base |= (static_cast<uint32_t>(plat::rand()) & 0xFF) << shift;
    }
    base ^= build::kCryptBaseMask;

    const std::string temp = std::string(name) + ".tmp";
    // A leftover temporary file, or a link planted in its place, goes first; the new
    // one is made afresh, so nothing else can stand at the name.
    plat::DeleteExactFile(temp.c_str());
    int fd = plat::Open(temp.c_str(), plat::kOpenWrite | plat::kOpenCreate | plat::kOpenExclusive |
                                          plat::kOpenBinary | plat::kOpenExactName);
    if (fd < 0) {
        LogError("Kann %s nicht oeffnen !\n", name);
        return 0;
    }
    // For use only while fd is open, since it closes it; the replacement step below does its own
    // cleanup for that reason. The message must hold one %s, for the name.
    auto fail = [&](const char* message) {
        plat::Close(fd);
        plat::DeleteExactFile(temp.c_str());
        LogError(message, name);
        return 0;
    };

    if (!WriteAll(fd, container::kMagic, 4)) return fail("Fehler beim schreiben von %s !\n");
    if (!WriteFiller(fd, container::kFillerLength)) return fail("Kann %s nicht schreiben !\n");
    uint8_t words[8];
    // The first word carries the base under a fixed mask and the second the length under the base,
    // so a reader has to recover the base first.
    WriteLe32(words, base ^ build::kCryptHeaderMask);
    WriteLe32(words + 4, base ^ static_cast<uint32_t>(length));
    if (!WriteAll(fd, words, 8)) return fail("Fehler beim schreiben von %s !\n");

    const auto* in = static_cast<const uint8_t*>(payload);
    // Group n, counted from 0, is masked with base - (n + 1) * step, wrapping modulo 2^32.
    // ReadCryptFile has to walk the same sequence.
    uint32_t mask = base - build::kCryptMaskStep;
    uint8_t checksum = 0;
    BlockWriter groups(fd);
    // A length of 10 makes three groups taking 4, 4 and 2 bytes, so a file of 79 + 12 = 91 bytes.
    // Zero or less writes no group and leaves the checksum at 0.
    for (int32_t remaining = length; remaining > 0; remaining -= 4, in += 4) {
        // Bytes past the payload in the last group are zero, never read from the caller.
        uint8_t group[4] = {0, 0, 0, 0};
        int take = remaining < 4 ? remaining : 4;
        for (int i = 0; i < take; ++i) {
            group[i] = in[i];
            // Folded from the plain bytes, without the padding. Order counts: bytes 1, 2 give 8
            // and then 8 + 2 rotated left by 3, 80, while 2, 1 give 136.
            checksum = container::FoldChecksum(checksum, in[i]);
        }
        WriteLe32(group, ReadLe32(group) ^ mask);
        if (!groups.Put(group, 4)) return fail("Fehler beim schreiben von %s !\n");
        mask -= build::kCryptMaskStep;
    }
    if (!groups.Put(&checksum, 1) || !groups.Flush())
        return fail("Fehler beim schreiben von %s !\n");
    if (!WriteFiller(fd, container::kFillerLength)) return fail("Kann %s nicht schreiben !\n");
    if (!plat::SyncFile(fd)) return fail("Fehler beim schreiben von %s !\n");
    plat::Close(fd);
    if (!plat::ReplaceFile(temp.c_str(), name)) {
        plat::DeleteExactFile(temp.c_str());
        LogError("Fehler beim schreiben von %s !\n", name);
        return 0;
    }
    return 1;
}

int FileAccess::ReadCryptFile(const char* name, void* buffer, int32_t expected) {
    int fd = plat::Open(name, plat::kOpenRead | plat::kOpenBinary);
    if (fd < 0) {
        LogError("Kann %s nicht oeffnen !\n", name);
        return 0;
    }
    auto fail = [&](const char* message) {
        plat::Close(fd);
        LogError(message, name);
        return 0;
    };

    uint8_t word[4];
    if (plat::Read(fd, word, 4) != 4) return fail("Fehler beim lesen von %s 1!\n");
    if (std::memcmp(word, container::kMagic, 4) != 0) return fail("%s ist kein Cryptfile !\n");
    if (plat::Seek(fd, container::kFillerLength, plat::kSeekCur) != 4 + container::kFillerLength)
        return fail("Kann %s nicht lesen !\n");
    if (plat::Read(fd, word, 4) != 4) return fail("Fehler beim lesen von %s 2!\n");
    const uint32_t base = ReadLe32(word) ^ build::kCryptHeaderMask;
    if (plat::Read(fd, word, 4) != 4) return fail("Fehler beim lesen von %s 3!\n");
    // The length comes from the file, not from `expected`. Zero or a negative value skips the
    // groups, and the next byte must then be a checksum of 0.
    int32_t remaining = static_cast<int32_t>(ReadLe32(word) ^ base);

    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t mask = base - build::kCryptMaskStep;
    uint8_t checksum = 0;
    BlockReader groups(fd);
    for (int64_t offset = 0; remaining > 0; remaining -= 4, offset += 4) {
        if (!groups.Take(word, 4)) return fail("Fehler beim lesen von %s 4!\n");
        WriteLe32(word, ReadLe32(word) ^ mask);
        mask -= build::kCryptMaskStep;
        // Room left in the caller's buffer, negative once the payload runs past `expected`; such
        // groups are still decoded for the checksum but not stored. A 10-byte payload with
        // `expected` 12 stores 12 bytes, two of them padding, and folds only 10.
        int64_t room = int64_t{expected} - offset;
        for (int i = 0; i < 4 && i < room; ++i)
            out[offset + i] = word[i];
        for (int i = 0; i < 4 && i < remaining; ++i)
            checksum = container::FoldChecksum(checksum, word[i]);
    }
    uint8_t stored;
    if (!groups.Take(&stored, 1)) return fail("Fehler beim lesen von %s !\n");
    // The buffer has been written by now, so after a 0 its contents must be dropped, as ReadTable
    // does by filling in the defaults again.
    if (stored != checksum) return fail("Cheksumerror in %s !\n");
    // The filler behind the checksum is not checked.
    plat::Close(fd);
    return 1;
}
