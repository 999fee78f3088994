// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontMaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace art {

// Renders one font file with FreeType into a table of one-bit glyphs for the codes 32 to 255. A
// first pass copies each grey bitmap and its metrics out of the face while finding the tallest
// rise and deepest drop around the baseline. Only then is the common height known, so a second
// pass places each bitmap in a cell of that height and reduces it to set or clear pixels. Codes
// without a glyph keep zero width and advance.
fnt::FontSpec RasteriseFont(const std::string& file, int pixelSize, bool& ok) {
    fnt::FontSpec spec;
    spec.first = 32;
    spec.glyphs.resize(256 - spec.first);
    ok = false;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return spec;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) {
        // Destroying the library also frees a face that opened but refused the size.
        FT_Done_FreeType(lib);
        return spec;
    }
    struct Raw {
        int left = 0, top = 0, rows = 0, width = 0, advance = 0;
        std::vector<uint8_t> grey;
    };
    std::vector<Raw> raw(spec.glyphs.size());
    int ascent = 0, descent = 0;
    for (int code = spec.first; code < 256; ++code) {
        bool printable = (code >= 32 && code < 127) || code >= 0xA1;
        if (!printable || code == 0xAD) continue;
        FT_UInt index = FT_Get_Char_Index(face, code);  // Latin-1 codes are their own Unicode
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        FT_GlyphSlot g = face->glyph;
        Raw& r = raw[code - spec.first];
        r.left = g->bitmap_left;
        r.top = g->bitmap_top;
        r.rows = int(g->bitmap.rows);
        r.width = int(g->bitmap.width);
        // Advances are in 1/64 pixel; adding 32 rounds to the nearest, so 420 becomes 452 >> 6 =
        // 7.
        r.advance = int((g->advance.x + 32) >> 6);
        r.grey.resize(size_t(r.rows) * r.width);
        // Rows are copied one at a time because the pitch can be larger than the width.
        for (int y = 0; y < r.rows; ++y)
            for (int x = 0; x < r.width; ++x)
                r.grey[size_t(y) * r.width + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
        // A blank such as the space keeps its advance but must not affect the height.
        if (r.width > 0) {
            ascent = std::max(ascent, r.top);
            descent = std::max(descent, r.rows - r.top);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    spec.height = ascent + descent;
    spec.baseline = ascent;
    spec.fixedAdvance = raw['0' - spec.first].advance;
    for (size_t i = 0; i < raw.size(); ++i) {
        const Raw& r = raw[i];
        fnt::Glyph& g = spec.glyphs[i];
        g.advance = r.advance;
        if (r.width == 0) continue;
        // The table holds no negative offsets; such glyphs start at the pen instead.
        g.offset = std::max(0, r.left);
        g.width = r.width;
        g.pixels.assign(size_t(spec.height) * g.width, 0);
        for (int y = 0; y < r.rows; ++y) {
            // Aligns baselines: with ascent 12 and top 9, the bitmap's first row lands in row 3.
            int row = ascent - r.top + y;
            if (row < 0 || row >= spec.height) continue;
            for (int x = 0; x < r.width; ++x)
                g.pixels[size_t(row) * g.width + x] = r.grey[size_t(y) * r.width + x] >= 100;
        }
    }
    // Stays false when no code produced a bitmap.
    ok = spec.height > 0;
    return spec;
}

}  // namespace art
