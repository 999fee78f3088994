// SPDX-License-Identifier: GPL-3.0-or-later
// The walk over a sprite frame's rows that every span loop shares: which bytes of
// each row are visible in the rectangle and where they go.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gfx/SpriteFormat.h"

namespace blit {

// Row loops for 16-bit pixels: rows of one call, from the frame at `header`.
using RowsFn = void (*)(uint8_t* row, int pitch, const uint8_t* header, int sx, int sy, int w,
                        int h, const void* pal);

// Calls span(d, src, n, test) for the visible part of each row of the rectangle; d is
// the destination of source byte 0, stepping left when mirrored.
// Always inlined, so that the span loop inlines into callers built for other targets.
template <int Mode, bool Mirror, typename SpanFn>
__attribute__((always_inline)) inline void ForEachSpan(uint8_t* row, int pitch,
                                                       const uint8_t* header, int sx, int sy, int w,
                                                       int h, SpanFn&& span) {
    const int frameWidth = sprite::U16(header + 4);
    if (sprite::U16(header) == 0) {
        const uint8_t* src =
            header + sprite::kHeaderSize + static_cast<size_t>(sy) * frameWidth + sx;
        for (int r = 0; r < h; ++r, src += frameWidth, row += pitch)
            span(Mirror ? row + (w - 1) * Mode : row, src, w, true);
        return;
    }
    const int rowType = header[2] & 0x0F;
    const int entry = sprite::EntrySize(rowType);
    const uint8_t* e = header + sprite::kHeaderSize + static_cast<size_t>(sy) * entry;
    for (int r = 0; r < h; ++r, e += entry, row += pitch) {
        const sprite::RowSpan rs = sprite::ReadRow(e, rowType);
        const int off = sx - static_cast<int>(rs.x);
        int count = static_cast<int>(rs.count);
        const uint8_t* src = e + rs.delta;
        int lead = 0, visible = w;
        if (off < 0) {
            lead = -off;
            visible = w + off;
        } else {
            src += off;
            count -= off;
        }
        if (visible < 1 || count < 1) continue;
        const int n = std::min(visible, count);
        span(Mirror ? row + (w - 1 - lead) * Mode : row + lead * Mode, src, n, rs.test);
    }
}

}  // namespace blit
