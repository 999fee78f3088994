// SPDX-License-Identifier: GPL-3.0-or-later
#include "VideoCache.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vid {

// Builds a key from bytes and keeps finished videos as key.avi in one folder. Feed Add every input
// in a fixed order, as both running states depend on it, then take Hex as the key, try FromCache,
// and call ToCache after encoding. An empty folder name turns both calls into no-ops.
void Digest::Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        a_ = (a_ ^ p[i]) * 0x100000001b3ull;  // FNV-1a
        b_ = (b_ + p[i] + 1) * 0xbf58476d1ce4e5b9ull;
        // Multiplying carries changes only upwards; the shift brings the high bits back down.
        b_ ^= b_ >> 29;
    }
}

std::string Digest::Hex() const {
    // Two zero-padded groups of 16 digits and the terminator, so keys all have one length.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a_),
                  static_cast<unsigned long long>(b_));
    return text;
}

std::string CacheFolder() {
    if (const char* own = std::getenv("TALDRIN_VIDEO_CACHE")) return own;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::string(xdg) + "/taldrin/videos";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/taldrin/videos";
    return "";
}

namespace {

// Copies through a part file next to `to`, so that no half file is ever seen there.
bool CopyWhole(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code e;
    // The part file sits beside the target, so the rename stays within one folder.
    std::filesystem::path part = to;
    part += ".part";
    std::filesystem::copy_file(from, part, std::filesystem::copy_options::overwrite_existing, e);
    if (!e) std::filesystem::rename(part, to, e);
    if (e) std::filesystem::remove(part, e);
    return !e;
}

}  // namespace

bool FromCache(const std::string& folder, const std::string& key, const std::string& path) {
    if (folder.empty()) return false;
    std::error_code e;
    const std::filesystem::path cached = std::filesystem::path(folder) / (key + ".avi");
    // With an error code passed, a failed lookup counts as a miss and does not throw.
    if (!std::filesystem::is_regular_file(cached, e)) return false;
    return CopyWhole(cached, path);
}

void ToCache(const std::string& folder, const std::string& key, const std::string& path) {
    if (folder.empty()) return;
    std::error_code e;
    std::filesystem::create_directories(folder, e);
    if (!e) CopyWhole(path, std::filesystem::path(folder) / (key + ".avi"));
}

}  // namespace vid
