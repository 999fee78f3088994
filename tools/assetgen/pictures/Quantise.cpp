// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quantise.h"

#include <libimagequant.h>

#include <algorithm>
#include <numeric>

namespace art {

// Expands packed RGB to opaque RGBA, has libimagequant reduce it to at most 256 dithered colours,
// then renumbers the indices by use so that the commonest becomes 0. The input must hold at least
// width * height * 3 bytes. On failure it returns false and leaves the output untouched.
bool Quantise(const std::vector<uint8_t>& rgb, int width, int height, IndexedPicture& out) {
    const size_t n = size_t(width) * height;
    std::vector<uint8_t> rgba(n * 4);
    for (size_t i = 0; i < n; ++i) {
        rgba[i * 4] = rgb[i * 3];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
    liq_attr* attr = liq_attr_create();
    liq_set_max_colors(attr, 256);
    liq_set_speed(attr, 8);
    // The image borrows these pixels rather than copying them, so the buffer must outlive it.
    liq_image* image = liq_image_create_rgba(attr, rgba.data(), width, height, 0);
    liq_result* result = nullptr;
    bool ok = image && liq_image_quantize(image, attr, &result) == LIQ_OK;
    std::vector<uint8_t> raw(n);
    if (ok) {
        liq_set_dithering_level(result, 1.0f);
        ok = liq_write_remapped_image(result, image, raw.data(), raw.size()) == LIQ_OK;
    }
    if (ok) {
        // Fetched after remapping, which may still refine the palette.
        const liq_palette* pal = liq_get_palette(result);
        std::vector<size_t> uses(256, 0);
        for (uint8_t v : raw)
            ++uses[v];
        std::vector<int> order(256);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return uses[a] > uses[b]; });
        std::vector<uint8_t> remap(256);
        out.palette.assign(768, 0);
        for (int i = 0; i < 256; ++i) {
            // This inverts order: if old index 7 is the most used, order[0] is 7 and remap[7]
            // becomes 0. Slots whose old index is past the palette's count stay black.
            remap[order[i]] = uint8_t(i);
            if (order[i] < int(pal->count)) {
                out.palette[i * 3] = pal->entries[order[i]].r;
                out.palette[i * 3 + 1] = pal->entries[order[i]].g;
                out.palette[i * 3 + 2] = pal->entries[order[i]].b;
            }
        }
        out.pixels.resize(n);
        for (size_t i = 0; i < n; ++i)
            out.pixels[i] = remap[raw[i]];
    }
    if (result) liq_result_destroy(result);
    if (image) liq_image_destroy(image);
    liq_attr_destroy(attr);
    return ok;
}

}  // namespace art
