// SPDX-License-Identifier: GPL-3.0-or-later
// Videos already encoded, kept by a digest of everything that goes into them (the
// painted pictures, the sound, the encoder's settings and version), so that a second
// build of the same data set (another build folder, another CI stage) copies a file
// instead of encoding it again. The encoder writes the same bytes for the same input,
// so a copy is what encoding would have written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vid {

// A 128-bit digest of bytes fed in order (two independent 64-bit mixes).
class Digest {
  public:
    void Add(const void* data, size_t bytes);
    void Add(const std::string& text) { Add(text.data(), text.size()); }
    std::string Hex() const;

  private:
    uint64_t a_ = 0xcbf29ce484222325ull, b_ = 0x9e3779b97f4a7c15ull;
};

// The cache folder: $TALDRIN_VIDEO_CACHE, else $XDG_CACHE_HOME/taldrin/videos, else
// ~/.cache/taldrin/videos. TALDRIN_VIDEO_CACHE set empty turns the cache off ("").
std::string CacheFolder();

// Copies the cached video of `key` to `path` (through a part file); false when there
// is none or it cannot be copied.
bool FromCache(const std::string& folder, const std::string& key, const std::string& path);
// Keeps a copy of `path` as `key`'s; a failure only means no copy is kept.
void ToCache(const std::string& folder, const std::string& key, const std::string& path);

}  // namespace vid
