// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures: the dispatcher and the PCX, HSI/RAW and PIC decoders, all producing IMGs.
#include <algorithm>
#include <cstring>
#include <string>

#include "gfx/GraphicsSystem.h"
#include "platform/Files.h"
#include "res/EngineObject.h"

namespace {

constexpr uint32_t kReadBuffer = 20000;
constexpr uint32_t kRunSlack = 64;

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint16_t Be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Reads up to count bytes, as many calls as it takes; the bytes read.
uint32_t ReadFully(int fd, uint8_t* to, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        int n = plat::Read(fd, to + done, count - done);
        if (n <= 0) break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

constexpr uint32_t kStartWords = (kReadBuffer + 63) / 64;

// Bit i of starts[i / 64] is set when bytes[i] begins a run-length code: a count byte
// (0xC0 and up) takes the byte after it as its value, so only the bytes behind count
// bytes are not codes. bytes[0] begins one. Knowing every start up front lets the
// decoder take the codes without each waiting for the previous one's length. The same
// bit of singles is set when that code is a single byte. Returns how often the codes
// switch between single bytes and runs, about.
uint32_t FindCodeStarts(const uint8_t* bytes, uint32_t count, uint64_t* starts, uint64_t* singles) {
    uint32_t switches = 0;
    constexpr uint64_t kEven = 0x5555555555555555ull;
    constexpr uint64_t kTopBits = 0x8080808080808080ull;
    uint64_t carry = 0;  // the next word's first byte is the value of a count byte
    for (uint32_t w = 0; w * 64 < count; ++w) {
        uint64_t counts = 0;
        const uint32_t n = std::min<uint32_t>(64, count - w * 64);
        uint8_t tail[64] = {};
        const uint8_t* from = bytes + w * 64;
        if (n < 64) from = static_cast<const uint8_t*>(std::memcpy(tail, from, n));
        for (uint32_t k = 0; k < 64; k += 8) {
            uint64_t x;
            std::memcpy(&x, from + k, 8);
            // Bit 7 of each byte that has bits 7 and 6 set, gathered into a byte.
            const uint64_t top = (x & (x << 1) & kTopBits) >> 7;
            counts |= ((top * 0x0102040810204080ull) >> 56) << k;
        }
        if (n < 64) counts &= (1ull << n) - 1;
        // In a row of count bytes the first is a code and they alternate from there;
        // the rows that start at even bits are found by the carry of adding their
        // first bits.
        const uint64_t r = counts & ~carry;
        const uint64_t rowStarts = r & ~(r << 1);
        const uint64_t evenRows = r & ~(r + (rowStarts & kEven));
        const uint64_t oddRows = r & ~evenRows;
        const uint64_t codes = (evenRows & kEven) | (oddRows & ~kEven);
        const uint64_t values = (codes << 1) | carry;
        starts[w] = ~values;
        singles[w] = ~values & ~counts;
        // A run begins where a code follows a single byte.
        switches += static_cast<uint32_t>(__builtin_popcountll(codes & (singles[w] << 1)));
        carry = codes >> 63;
    }
    return switches;
}

// A picture block: header, pixels, then 768 palette bytes when asked; null, logged,
// when the pool has no room or it is larger than the engine takes.
IMG* NewImg(MemoryPool& pool, uint32_t width, uint32_t height, uint64_t pixelBytes,
            bool withPalette, uint32_t format, const char* name) {
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide || pixelBytes > kMaxPictureBytes) {
        LogError("Bild zu gross (%u x %u) (%s)\n", width, height, name);
        return nullptr;
    }
    IMG* img = static_cast<IMG*>(
        pool.PoolAlloc(static_cast<uint32_t>(sizeof(IMG) + pixelBytes + (withPalette ? 768 : 0))));
    if (!img) {
        LogError("Kann IMG Speicher nicht Allocieren\n");
        return nullptr;
    }
    img->width = static_cast<int16_t>(width);
    img->height = static_cast<int16_t>(height);
    img->format = format;
    return img;
}

// The palette index nearest black, for the rows a short file leaves out.
uint8_t Darkest(const uint8_t* palette, uint32_t entries) {
    uint32_t best = 0, bestSum = 3 * 255 + 1;
    for (uint32_t i = 0; i < std::min<uint32_t>(entries, 256); ++i) {
        const uint32_t sum = palette[3 * i] + palette[3 * i + 1] + palette[3 * i + 2];
        if (sum < bestSum) bestSum = sum, best = i;
    }
    return static_cast<uint8_t>(best);
}

}  // namespace

IMG* GraphicsSystem::LoadPicture(const char* name) {
    int depth;
    switch (PixelMode) {
        case 1:
            depth = kDepthIndexed;
            break;
        case 2:
            depth = kDepth16;
            break;
        case 3:
        case 4:
            depth = kDepth24;
            break;
        default:
            return nullptr;
    }
    return OpenPicture(name, depth);
}

IMG* GraphicsSystem::OpenPicture(const char* name, int depth) {
    const size_t length = std::strlen(name);
    if (length <= 4) {
        LogError("Kann %s nicht identifizieren\n", name);
        return nullptr;
    }
    int fd = plat::Open(name, plat::kOpenRead | plat::kOpenBinary);
    if (fd < 0) {
        LogError("Kann %s nicht oeffnen\n", name);
        return nullptr;
    }
    char ext[5];
    for (int i = 0; i < 4; ++i) {
        char c = name[length - 4 + i];
        ext[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    ext[4] = 0;
    IMG* img = nullptr;
    if (std::strcmp(ext, ".PCX") == 0) {
        img = DecodePCX(fd, depth, name);
    } else if (std::strcmp(ext, ".HSI") == 0 || std::strcmp(ext, ".RAW") == 0) {
        img = DecodeHSI(fd, depth, name);
    } else if (std::strcmp(ext, ".PIC") == 0) {
        img = DecodePIC(fd, depth, name);
    } else {
        img = DecodePCX(fd, depth, name);
        if (!img) {
            plat::Seek(fd, 0, plat::kSeekSet);
            img = DecodeHSI(fd, depth, name);
        }
        if (!img) LogError("Kann %s nicht identifizieren\n", name);
    }
    plat::Close(fd);
    return img;
}

IMG* GraphicsSystem::DecodePCX(int fd, int depth, const char* name) {
    uint8_t header[128];
    const int64_t fileLength = plat::FileLength(fd);
    if (fileLength < 128 || ReadFully(fd, header, 128) != 128 || header[0] != 10 || header[1] < 5 ||
        header[3] != 8) {
        LogError("Falsches PCX Format (%s)\n", name);
        return nullptr;
    }
    const int encoding = header[2];
    const int width = Le16(header + 8) - Le16(header + 4) + 1;
    const int height = Le16(header + 10) - Le16(header + 6) + 1;
    const int planes = header[65];
    const int bytesPerLine = Le16(header + 66);
    // Two planes have no colour conversion; a line shorter than the picture, or a
    // picture wider than an IMG can say, cannot be decoded.
    if (planes == 0 || planes == 2 ||
        (width >= 1 && height >= 1 && (bytesPerLine < width || width > 32767 || height > 32767))) {
        LogError("Falsches PCX Format (%s)\n", name);
        return nullptr;
    }
    uint32_t format;
    int bpp;
    if (planes == 1) {
        format = IMG_INDEXED_PAL;
        bpp = 1;
    } else if (depth == kDepth16) {
        format = IMG_RGB565;
        bpp = 2;
    } else {
        format = IMG_BGR24;
        bpp = 3;
    }
    uint8_t pcxPalette[769];
    if (planes == 1) {
        if (fileLength < 769 || plat::Seek(fd, fileLength - 769, plat::kSeekSet) < 0 ||
            ReadFully(fd, pcxPalette, 769) != 769) {
            LogError("Kann Palette nicht laden!");
            return nullptr;
        }
        if (pcxPalette[0] != 12) {
            LogError("Kann Palette nicht laden (Keine 12 gefunden)!");
            return nullptr;
        }
    }
    plat::Seek(fd, 128, plat::kSeekSet);
    if (depth == kDepthIndexed && planes > 1) {
        LogError("Kann Hi/True Color nicht in Pal Format wandeln!");
        return nullptr;
    }
    if (width < 1 || height < 1) return nullptr;
    const uint64_t lineLength = uint64_t{static_cast<uint32_t>(bytesPerLine)} * planes;
    const uint64_t pixelBytes = uint64_t(width) * height * bpp;
    IMG* img = NewImg(*this, width, height, pixelBytes, planes == 1, format, name);
    if (!img) return nullptr;
    uint8_t* buffer = static_cast<uint8_t*>(PoolAlloc(kReadBuffer));
    if (!buffer) {
        PoolFree(img);
        LogError("Kann PCXBuffer nicht Allocieren\n");
        return nullptr;
    }
    // Runs are stored eight bytes at a time, so the line has room for the overshoot.
    uint8_t* line = static_cast<uint8_t*>(PoolAlloc(static_cast<uint32_t>(lineLength) + kRunSlack));
    if (!line) {
        PoolFree(buffer);
        PoolFree(img);
        LogError("Kann PCXLineBuffer nicht Allocieren\n");
        return nullptr;
    }
    // A 1-plane file's pixel data stops at its palette; a short file's palette is
    // not read as pixels.
    int64_t dataLeft = (planes == 1 ? fileLength - 769 : fileLength) - 128;
    auto readData = [&](uint8_t* to, uint32_t count) {
        const uint32_t n =
            ReadFully(fd, to, static_cast<uint32_t>(std::clamp<int64_t>(dataLeft, 0, count)));
        dataLeft -= n;
        return n;
    };
    uint32_t pos = 0, end = 0;
    uint64_t starts[kStartWords], singles[kStartWords];
    bool choppy = true, decided = false;
    bool complete = true;
    uint8_t* out = img->Pixels();
    const uint32_t L = static_cast<uint32_t>(lineLength);
    int y = 0;
    if (encoding != 1 && planes == 1 && bytesPerLine == width) {
        // Plain lines that are the rows themselves: one read, no copy. Only whole rows
        // count, as when they are read one at a time.
        const uint32_t total = static_cast<uint32_t>(pixelBytes);
        const uint32_t got = readData(out, total);
        y = static_cast<int>(got / L);
        out += static_cast<size_t>(y) * L;
        complete = got == total;
    }
    for (; y < height && complete; ++y) {
        if (encoding == 1) {
            uint32_t filled = 0;
            while (filled < L) {
                if (end - pos < 2) {
                    const uint32_t left = end - pos;
                    if (left) buffer[0] = buffer[pos];
                    pos = 0;
                    end = left + readData(buffer + left, kReadBuffer - left);
                    if (end == 0) break;
                    // Smooth pictures have long stretches of single bytes or runs, and a
                    // loop that branches on each code predicts them well; dithered ones
                    // switch every few bytes and go through the starts instead. The
                    // first buffer decides for the whole picture.
                    if (choppy) {
                        const uint32_t switches = FindCodeStarts(buffer, end, starts, singles);
                        if (!decided) choppy = switches > end / 7;
                        decided = true;
                    }
                }
                if (end - pos < 2) {  // the file's last byte
                    const uint8_t c = buffer[pos];
                    if (c >= 0xC0) {  // a run code without its value
                        end = pos;
                        break;
                    }
                    line[filled++] = c;
                    pos += 1;
                    continue;
                }
                const uint32_t stop = end - 1;
                if (!choppy) {
                    while (filled < L && pos < stop) {
                        const uint8_t c = buffer[pos];
                        if (c >= 0xC0) {
                            const uint32_t n = std::min<uint32_t>(c & 0x3F, L - filled);
                            std::memset(line + filled, buffer[pos + 1], n);
                            filled += n;
                            pos += 2;
                        } else {
                            line[filled++] = c;
                            pos += 1;
                        }
                    }
                    continue;
                }
                // The codes that start before the last buffered byte, so that a count
                // always has its value. Dithered pictures alternate runs and single
                // bytes every few bytes, too irregularly to predict, so both take the
                // same path: a single byte is a run of one of itself.
                uint32_t word = pos / 64;
                uint64_t bits = starts[word] & (~0ull << (pos % 64));
                while (filled < L) {
                    while (bits == 0 && (word + 1) * 64 < stop)
                        bits = starts[++word];
                    // pos is where the next code starts; none before the last byte
                    // is left.
                    if (bits == 0) break;
                    const uint32_t i = word * 64 + static_cast<uint32_t>(__builtin_ctzll(bits));
                    if (i >= stop) break;
                    const uint32_t at = i % 64;
                    // Eight single bytes in a row (smooth gradients) go in one copy.
                    if (at <= 56 && ((singles[word] >> at) & 0xFF) == 0xFF && L - filled >= 8 &&
                        i + 8 <= stop) {
                        std::memcpy(line + filled, buffer + i, 8);
                        filled += 8;
                        bits &= ~(0xFFull << at);
                        pos = i + 8;
                        continue;
                    }
                    bits &= bits - 1;
                    // Without a branch: run is 1 for a count byte, and a single byte
                    // counts 1.
                    const uint32_t c = buffer[i];
                    const uint32_t run = (c + 0x40) >> 8;
                    const uint64_t v = uint64_t{buffer[i + run]} * 0x0101010101010101ull;
                    const uint32_t n = std::min<uint32_t>(1 + run * ((c & 0x3F) - 1), L - filled);
                    std::memcpy(line + filled, &v, 8);
                    if (n > 8) std::memset(line + filled + 8, static_cast<int>(v & 0xFF), n - 8);
                    filled += n;
                    pos = i + 1 + run;
                }
            }
            if (filled < L) complete = false;
        } else if (readData(line, L) != L) {
            complete = false;
        }
        if (!complete) break;
        const uint8_t* p0 = line;
        const uint8_t* p1 = line + bytesPerLine;
        const uint8_t* p2 = line + 2 * bytesPerLine;
        if (format == IMG_INDEXED_PAL) {
            std::memcpy(out, p0, static_cast<size_t>(width));
            out += width;
        } else if (format == IMG_RGB565) {
            for (int x = 0; x < width; ++x, out += 2) {
                uint16_t v =
                    static_cast<uint16_t>((p0[x] & 0xF8) << 8 | (p1[x] & 0xFC) << 3 | p2[x] >> 3);
                std::memcpy(out, &v, 2);
            }
        } else {
            for (int x = 0; x < width; ++x, out += 3) {
                out[0] = p2[x];
                out[1] = p1[x];
                out[2] = p0[x];
            }
        }
    }
    PoolFree(line);
    PoolFree(buffer);
    if (!complete) {
        // What the file holds is shown; the rows it lacks are black.
        uint8_t* const end = img->Pixels() + pixelBytes;
        std::memset(out, format == IMG_INDEXED_PAL ? Darkest(pcxPalette + 1, 256) : 0,
                    static_cast<size_t>(end - out));
        out = end;
        LogError("PCX-Daten enden zu frueh (%s)\n", name);
    }
    if (format == IMG_INDEXED_PAL) std::memcpy(out, pcxPalette + 1, 768);
    return img;
}

IMG* GraphicsSystem::DecodeHSI(int fd, int depth, const char* name) {
    uint8_t header[32];
    if (ReadFully(fd, header, 32) != 32 || std::memcmp(header, "mhwanh", 7) != 0) {
        LogError("Kein HSI/RAW-File (%s) \n", name);
        return nullptr;
    }
    if (Be16(header + 6) != 4) {
        LogError("Kann nur Version 4 HSI/RAW-Files laden (%s)\n", name);
        return nullptr;
    }
    if (Be16(header + 20) != 0) {
        LogError("Kann keine komprimierten HSI/RAW-Files laden (%s)\n", name);
        return nullptr;
    }
    const uint32_t w = Be16(header + 8), h = Be16(header + 10), entries = Be16(header + 12);
    if (w == 0 || h == 0) return nullptr;
    // No IMG format holds three bytes a pixel of palette-less pictures.
    if (entries == 0 || entries == 24) {
        LogError("Kann keine True-Color HSI/RAW-Files laden (%s)\n", name);
        return nullptr;
    }
    const bool withPalette = depth == kDepthIndexed;
    IMG* img = NewImg(*this, w, h, uint64_t{w} * h, withPalette,
                      withPalette ? IMG_INDEXED_PAL : IMG_INDEXED, name);
    if (!img) return nullptr;
    uint8_t* buffer = static_cast<uint8_t*>(PoolAlloc(kReadBuffer));
    if (!buffer) {
        PoolFree(img);
        LogError("Kann HSI/RAW Buffer nicht Allocieren\n");
        return nullptr;
    }
    const uint32_t paletteBytes = 3 * entries;
    std::memset(buffer, 0, 768);
    const uint32_t kept = std::min(paletteBytes, kReadBuffer);
    const uint32_t got = ReadFully(fd, buffer, kept);
    if (paletteBytes > kept) plat::Seek(fd, 32 + paletteBytes, plat::kSeekSet);
    uint8_t* pixels = img->Pixels();
    const uint32_t total = w * h;
    const uint32_t done = got == kept ? ReadFully(fd, pixels, total) : 0;
    if (done != total) {
        std::memset(pixels + done, Darkest(buffer, entries), total - done);
        LogError("HSI/RAW-Daten enden zu frueh (%s)\n", name);
    }
    if (withPalette) {
        for (int i = 0; i < 768; ++i)
            pixels[total + i] = static_cast<uint8_t>(buffer[i] >> 2);
    }
    PoolFree(buffer);
    return img;
}

IMG* GraphicsSystem::DecodePIC(int fd, int depth, const char* name) {
    uint8_t header[16];
    if (ReadFully(fd, header, 16) != 16) {
        LogError("PIC-Daten enden zu frueh (%s)\n", name);
        return nullptr;
    }
    const uint32_t w = Le16(header + 4), h = Le16(header + 6);
    if (w == 0 || h == 0) return nullptr;
    const bool withPalette = depth == kDepthIndexed;
    IMG* img = NewImg(*this, w, h, uint64_t{w} * h, withPalette,
                      withPalette ? IMG_INDEXED_PAL : IMG_INDEXED, name);
    if (!img) return nullptr;
    uint8_t* buffer = static_cast<uint8_t*>(PoolAlloc(kReadBuffer));
    if (!buffer) {
        PoolFree(img);
        LogError("Kann PIC Buffer nicht Allocieren\n");
        return nullptr;
    }
    uint8_t* pixels = img->Pixels();
    const uint32_t total = w * h;
    const uint32_t done = ReadFully(fd, pixels, total);
    std::string palName(name);
    palName.replace(palName.size() - 3, 3, "PAL");
    int pal = plat::Open(palName.c_str(), plat::kOpenRead | plat::kOpenBinary);
    if (pal < 0) {
        LogError("Kann (%s) nicht oeffnen\n", palName.c_str());
        PoolFree(buffer);
        PoolFree(img);
        return nullptr;
    }
    uint8_t countBytes[2] = {0, 0};
    const bool haveCount = ReadFully(pal, countBytes, 2) == 2;
    const uint32_t want = std::min<uint32_t>(3u * Le16(countBytes), kReadBuffer);
    std::memset(buffer, 0, 768);
    const uint32_t got = haveCount ? ReadFully(pal, buffer, want) : 0;
    plat::Close(pal);
    if (!haveCount || got != want) {
        PoolFree(buffer);
        PoolFree(img);
        LogError("PAL-Daten enden zu frueh (%s)\n", palName.c_str());
        return nullptr;
    }
    if (done != total) {
        std::memset(pixels + done, Darkest(buffer, want / 3), total - done);
        LogError("PIC-Daten enden zu frueh (%s)\n", name);
    }
    if (withPalette) {
        std::memset(pixels + total, 0, 768);
        std::memcpy(pixels + total, buffer, std::min<uint32_t>(want, 768));
    }
    PoolFree(buffer);
    return img;
}
