// SPDX-License-Identifier: GPL-3.0-or-later
// pack, unpack and info for the scrambled container.
#include <cstdio>
#include <cstring>
#include <optional>

#include "BuildConfig.h"
#include "datatool/DataTool.h"
#include "platform/Files.h"
#include "res/FileAccess.h"

namespace {

constexpr int32_t kMaxPayload = 256 * 1024 * 1024;

// The payload length a container's header claims, checked against the file's size.
std::optional<int32_t> PayloadLength(const std::string& name) {
    // Only the header is read here; a file that cannot be opened or is too short is
    // left to ReadCryptFile, which says what is wrong.
    uint8_t data[container::kHeaderLength];
    int fd = plat::Open(name.c_str(), plat::kOpenRead | plat::kOpenBinary);
    if (fd < 0) return 0;
    const int64_t size = plat::FileLength(fd);
    const int got = plat::Read(fd, data, sizeof data);
    plat::Close(fd);
    if (got != static_cast<int>(sizeof data)) return 0;
    if (std::memcmp(data, "QXCR", 4) != 0) {
        std::fprintf(stderr, "%s ist kein Cryptfile !\n", name.c_str());
        return std::nullopt;
    }
    auto word = [&](int at) {
        return uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 |
               uint32_t{data[at + 3]} << 24;
    };
    uint32_t base = word(37) ^ build::kCryptHeaderMask;
    int32_t length = static_cast<int32_t>(word(41) ^ base);
    // A damaged length is left to ReadCryptFile, which reports it; only keep the
    // buffer we hand it within what the file can hold.
    int64_t room = (size - container::kHeaderLength) & ~int64_t{3};
    int32_t result = length < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(length, room));
    if (result > kMaxPayload) {
        std::fprintf(stderr,
                     "%s: the payload of %d bytes is more than the %d that taldrin-data reads\n",
                     name.c_str(), result, kMaxPayload);
        return std::nullopt;
    }
    return result;
}

bool ReadPayload(FileAccess& files, const std::string& name, std::vector<uint8_t>* payload) {
    std::optional<int32_t> length = PayloadLength(name);
    if (!length) return false;
    payload->assign(static_cast<size_t>(*length), 0);
    return files.ReadCryptFile(name.c_str(), payload->data(), *length) == 1;
}

}  // namespace

int InfoContainer(const std::string& file) {
    FileAccess files;
    std::vector<uint8_t> payload;
    if (!ReadPayload(files, file, &payload)) return 1;
    uint8_t checksum = 0;
    for (uint8_t b : payload)
        checksum = container::FoldChecksum(checksum, b);
    std::printf("kind: container\npayload_bytes: %zu\nchecksum: 0x%02X\n", payload.size(),
                checksum);
    return 0;
}

int UnpackCommand(const Args& args) {
    if (args.size() != 2) {
        std::fputs("usage: taldrin-data unpack CONTAINER OUT\n", stderr);
        return 2;
    }
    FileAccess files;
    std::vector<uint8_t> payload;
    if (!ReadPayload(files, args[0], &payload)) return 1;
    FILE* out = std::fopen(OutputPath(args[1]).c_str(), "wb");
    bool ok = out && (payload.empty() ||
                      std::fwrite(payload.data(), 1, payload.size(), out) == payload.size());
    if (out && std::fclose(out) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "Kann %s nicht schreiben !\n", args[1].c_str());
        return 1;
    }
    return 0;
}

int PackCommand(const Args& args) {
    if (args.size() != 2) {
        std::fputs("usage: taldrin-data pack IN CONTAINER\n", stderr);
        return 2;
    }
    FileAccess files;
    uint8_t* data = files.LoadFile(args[0].c_str());
    if (!data) return 1;
    std::string out = OutputPath(args[1]);
    int ok = files.WriteCryptFile(out.c_str(), data, static_cast<int32_t>(files.PoolSize(data)));
    files.PoolFree(data);
    return ok ? 0 : 1;
}
