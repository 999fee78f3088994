// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RiffFile.h"

#include <algorithm>
#include <cstring>

#include "platform/Files.h"

namespace plat {
namespace {

// Reads a file through a small buffer and finds its way through RIFF chunks. The logical position
// is the buffer's start in the file plus the cursor, and reading, seeking and the chunk walk all
// go by it. Seeking only moves these numbers; the file itself is positioned right before each
// actual read. Descend leaves the position just behind a found chunk's header, from where the
// caller reads the data and then uses Ascend to get past it.
constexpr size_t kBufferSize = 8192;

uint32_t Le32(const uint8_t* p) {
    // Each byte is widened before the shift, so the top one cannot run into a sign bit, and the
    // result does not depend on the machine's byte order.
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

RiffFile::~RiffFile() {
    Close();
}

bool RiffFile::Open(const char* name) {
    Close();
    // The plat:: prefix is needed because the members of the same name hide the free functions.
    int fd = plat::Open(name, kOpenRead | kOpenBinary);
    if (fd < 0) return false;
    int64_t length = FileLength(fd);
    if (length < 0) {
        plat::Close(fd);
        return false;
    }
    // Set only once the length is known; after a failed Open fd_ stays -1 and the other calls
    // report errors.
    fd_ = fd;
    length_ = length;
    buffer_.resize(kBufferSize);
    bufferStart_ = 0;
    bufferUsed_ = 0;
    cursor_ = 0;
    return true;
}

void RiffFile::Close() {
    if (fd_ >= 0) plat::Close(fd_);
    // Makes a second Close, such as the destructor's, harmless.
    fd_ = -1;
}

// Loads the block that follows the buffered one, so it may only be called with the cursor at the
// buffer's end. Success with bufferUsed_ at 0 means the end of the file.
bool RiffFile::Fill() {
    bufferStart_ += static_cast<int64_t>(bufferUsed_);
    bufferUsed_ = 0;
    cursor_ = 0;
    if (plat::Seek(fd_, bufferStart_, kSeekSet) < 0) return false;
    int n = plat::Read(fd_, buffer_.data(), static_cast<uint32_t>(buffer_.size()));
    if (n < 0) return false;
    bufferUsed_ = static_cast<size_t>(n);
    return true;
}

// Returns fewer bytes than asked for at the end of the file, and -1 on an error even if some were
// already copied.
int32_t RiffFile::Read(void* destination, int32_t count) {
    if (fd_ < 0 || count < 0) return -1;
    auto* out = static_cast<uint8_t*>(destination);
    int32_t done = 0;
    while (done < count) {
        if (cursor_ >= bufferUsed_ && static_cast<size_t>(count - done) >= buffer_.size()) {
            // Past the buffered bytes a long read goes straight to its destination.
            const int64_t at = bufferStart_ + static_cast<int64_t>(bufferUsed_);
            if (plat::Seek(fd_, at, kSeekSet) < 0) return -1;
            const int n = plat::Read(fd_, out + done, static_cast<uint32_t>(count - done));
            if (n < 0) return -1;
            // The buffer is left empty and placed behind the bytes just read, which keeps the
            // logical position right.
            bufferStart_ = at + n;
            bufferUsed_ = cursor_ = 0;
            done += n;
            break;  // all of it, or the file ended
        }
        if (cursor_ >= bufferUsed_) {
            if (!Fill()) return -1;
            if (bufferUsed_ == 0) break;  // end of the file
        }
        size_t n = std::min(bufferUsed_ - cursor_, static_cast<size_t>(count - done));
        std::memcpy(out + done, buffer_.data() + cursor_, n);
        cursor_ += n;
        done += static_cast<int32_t>(n);
    }
    return done;
}

// Any origin other than the two named counts from the end. A target past the end is accepted;
// reads there give 0 bytes.
int64_t RiffFile::Seek(int64_t offset, int origin) {
    if (fd_ < 0) return -1;
    int64_t here = bufferStart_ + static_cast<int64_t>(cursor_);
    int64_t target = origin == kSeekSet   ? offset
                     : origin == kSeekCur ? here + offset
                                          : length_ + offset;
    if (target < 0) return -1;
    // The end of the buffered bytes counts as inside, since the next Read refills from there.
    if (target >= bufferStart_ && target <= bufferStart_ + static_cast<int64_t>(bufferUsed_)) {
        cursor_ = static_cast<size_t>(target - bufferStart_);
    } else {
        bufferStart_ = target;
        bufferUsed_ = 0;
        cursor_ = 0;
    }
    return target;
}

// Searches from the current position to the parent's end, or the file's without a parent. `chunk`
// gives the wanted id or type and is overwritten only on a match; with neither flag set the first
// chunk matches.
uint32_t RiffFile::Descend(MMCKINFO* chunk, const MMCKINFO* parent, uint32_t flags) {
    if (fd_ < 0 || !chunk) return MMIOERR_CANNOTREAD;
    int64_t end = parent ? int64_t{parent->dwDataOffset} + parent->cksize : length_;
    uint32_t wantId = chunk->ckid;
    uint32_t wantType = chunk->fccType;
    for (;;) {
        int64_t at = Seek(0, kSeekCur);
        if (at < 0) return MMIOERR_CANNOTSEEK;
        if (at + 8 > end) return MMIOERR_CHUNKNOTFOUND;
        uint8_t header[12];
        if (Read(header, 8) != 8) return MMIOERR_CHUNKNOTFOUND;
        MMCKINFO found;
        found.ckid = Le32(header);
        found.cksize = Le32(header + 4);
        // Points at the form type for RIFF and LIST, as their size includes it, although reading
        // goes on 4 bytes later. With RIFF at 0, this is 8 and the first inner chunk starts at 12.
        found.dwDataOffset = static_cast<uint32_t>(at + 8);
        bool form = found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST;
        if (form) {
            if (Read(header + 8, 4) != 4) return MMIOERR_CHUNKNOTFOUND;
            found.fccType = Le32(header + 8);
        }
        bool match = true;
        if (flags & MMIO_FINDCHUNK) match = found.ckid == wantId;
        if (flags & MMIO_FINDRIFF) match = found.ckid == FOURCC_RIFF && found.fccType == wantType;
        if (match) {
            *chunk = found;
            return 0;
        }
        // Skip the chunk and its pad byte; a size past the end ends the search.
        int64_t next = int64_t{found.dwDataOffset} + found.cksize + (found.cksize & 1);
        if (next > end || Seek(next, kSeekSet) < 0) return MMIOERR_CHUNKNOTFOUND;
    }
}

uint32_t RiffFile::Ascend(const MMCKINFO* chunk) {
    if (fd_ < 0 || !chunk) return MMIOERR_CANNOTSEEK;
    // Odd sizes are followed by a pad byte: data at 20 with size 5 leads to 26, with size 16 to
    // 36.
    int64_t next = int64_t{chunk->dwDataOffset} + chunk->cksize + (chunk->cksize & 1);
    return Seek(next, kSeekSet) < 0 ? MMIOERR_CANNOTSEEK : 0;
}

}  // namespace plat
