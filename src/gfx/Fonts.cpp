// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap fonts: loading, measuring and drawing text into the back buffer.
#include <algorithm>
#include <cstring>

#include "gfx/GraphicsSystem.h"
#include "platform/Files.h"
#include "res/EngineObject.h"

using namespace plat;

namespace {

// Assembles the value byte by byte, so it works at any alignment and on any host byte order. Each
// byte is widened to unsigned first, because shifting a promoted int by 24 could reach its sign
// bit.
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Tests a raw text byte that has not been through Map, so the umlauts and the sharp s are listed
// in both encodings, for instance 0x84 and 0xE4.
bool IsLowerLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || c == 0x84 || c == 0xE4 || c == 0x94 || c == 0xF6 ||
           c == 0x81 || c == 0xFC || c == 0xE1 || c == 0xDF;
}

// Walks a text as the font sees it: code page 437 umlauts become Latin-1, and
// letters the font lacks are spelled with two.
class Codes {
  public:
    // Keeps both pointers without copying, so the zero-terminated text and the font must outlive
    // the walk.
    Codes(const char* text, const Font* font)
        : p_(reinterpret_cast<const uint8_t*>(text)), font_(font) {}

    // The next code the font covers, or -1 at the end.
    int Next() {
        // Loops because codes below the font's first one are dropped: with first = 32, a line feed
        // (10) yields nothing and takes no width. The second letter of a spelled pair goes through
        // the same test.
        for (;;) {
            int c;
            if (pending_) {
                c = pending_;
                pending_ = 0;
            } else {
                if (!*p_) return -1;
                c = Map(*p_++);
                c = Spell(c);
            }
            if (c >= font_->first && c <= 255) return c;
        }
    }

  private:
    // Bytes that already hold a Latin-1 umlaut fall through to the default unchanged, so both
    // encodings of the umlauts may occur in one text.
    static int Map(uint8_t b) {
        switch (b) {
            case 0x81:
                return 0xFC;
            case 0x84:
                return 0xE4;
            case 0x8E:
                return 0xC4;
            case 0x94:
                return 0xF6;
            case 0x99:
                return 0xD6;
            case 0x9A:
                return 0xDC;
            case 0xE1:
                return 0xDF;
            default:
                return b;
        }
    }

    bool HasGlyph(int c) const {
        return c >= font_->first && c <= 255 && font_->glyphs[c - font_->first] != 0;
    }

    // Only the seven German letters are replaced. Any other code is passed on even when its glyph
    // entry is zero, and then contributes just its advance.
    int Spell(int c) {
        if (c != 0xC4 && c != 0xD6 && c != 0xDC && c != 0xDF && c != 0xE4 && c != 0xF6 &&
            c != 0xFC) {
            return c;
        }
        if (HasGlyph(c)) return c;
        switch (c) {
            case 0xE4:
                pending_ = 'e';
                return 'a';
            case 0xF6:
                pending_ = 'e';
                return 'o';
            case 0xFC:
                pending_ = 'e';
                return 'u';
            case 0xDF:
                pending_ = 's';
                return 's';
            default:
                // The next unread byte decides the case: a capital A umlaut before "rger" becomes
                // "Ae", before "RGER" it becomes "AE". At the end of the text that byte is the
                // terminator, which gives "E".
                pending_ = IsLowerLetter(*p_) ? 'e' : 'E';
                return c == 0xC4 ? 'A' : c == 0xD6 ? 'O' : 'U';
        }
    }

    const uint8_t* p_;
    const Font* font_;
    int pending_ = 0;
};

}  // namespace

Font* GraphicsSystem::LoadFont(const char* name) {
    int fd = plat::Open(name, kOpenRead | kOpenBinary);
    if (fd < 0) {
        LogError("Kann %s nicht oeffnen\n", name);
        return nullptr;
    }
    uint8_t h[28];
    const int64_t length = plat::FileLength(fd);
    const bool haveHeader = plat::Read(fd, h, 28) == 28;
    const uint32_t size = haveHeader ? Le32(h) : 0;
    const int32_t type = static_cast<int32_t>(Le32(h + 4));
    const int32_t first = static_cast<int32_t>(Le32(h + 8));
    const int32_t height = static_cast<int32_t>(Le32(h + 12));
    const int32_t pitch = static_cast<int32_t>(Le32(h + 24));
    // The header's size is what is read (bytes after it are not the font's); its
    // tables and strip must fit in it.
    const uint64_t chars = first >= 0 && first <= 255 ? 256 - first : 0;
    // Each character has a 4-byte glyph entry, a 2-byte advance and a 2-byte offset. With first =
    // 32 there are 224 characters and 1792 bytes of tables.
    const uint64_t tables = 8 * chars;
    // The sum is formed in 64 bits so that a huge height times pitch cannot wrap. With first = 32,
    // height 16 and pitch 64, size must be at least 28 + 1792 + 1024 = 2844.
    if (!haveHeader || size > length || size < 28 || chars == 0 || height < 0 || pitch < 0 ||
        28 + tables + uint64_t(height) * uint32_t(pitch) > size) {
        plat::Close(fd);
        LogError("Fehlerhafte Font-Datei (%s)\n", name);
        return nullptr;
    }
    if (height > kMaxFontCell) {
        plat::Close(fd);
        LogError("Font-Zeichen zu gross (%s)\n", name);
        return nullptr;
    }
    const uint32_t dataSize = size - 28;
    // The struct and its data share one block, so one PoolFree releases both. The table pointers
    // set below point into it, so a bytewise copy of the font would still refer to the original
    // block.
    Font* font = static_cast<Font*>(PoolAlloc(sizeof(Font) + dataSize));
    if (!font) {
        plat::Close(fd);
        LogError("Kann Speicher nicht allocieren\n(%d %s)\n",
                 static_cast<int>(sizeof(Font) + dataSize), name);
        return nullptr;
    }
    uint8_t* data = font->Data();
    int got = plat::Read(fd, data, dataSize);
    plat::Close(fd);
    if (got != static_cast<int>(dataSize)) {
        PoolFree(font);
        LogError("Fehlerhafte Font-Datei (%s)\n", name);
        return nullptr;
    }
    font->type = type;
    font->first = first;
    font->height = height;
    font->fixedAdvance = static_cast<int32_t>(Le32(h + 16));
    font->baseline = static_cast<int32_t>(Le32(h + 20));
    font->pitch = pitch;
    font->glyphs = reinterpret_cast<const uint32_t*>(data);
    font->advance = reinterpret_cast<const uint16_t*>(data + 4 * chars);
    font->offset = reinterpret_cast<const uint16_t*>(data + 6 * chars);
    font->strip = data + 8 * chars;
    font->dataSize = dataSize;
    const uint64_t stripBytes = dataSize - tables;
    // DrawText reads the strip without bounds checks, so every glyph is checked here down to its
    // last row. Empty glyphs are skipped, and zero height too, since height - 1 would be negative.
    for (uint64_t i = 0; i < chars; ++i) {
        const uint32_t g = font->glyphs[i];
        const uint64_t width = g & 0xFFFF;
        if (!g || !width || height == 0) continue;
        if (width > kMaxFontCell) {
            PoolFree(font);
            LogError("Font-Zeichen zu gross (%s)\n", name);
            return nullptr;
        }
        bool fits;
        if (type == FONT_1BIT) {
            // An entry holds the start word from bit 20 up, the start bit in bits 16 to 19 and the
            // width below. Word 3, bit 10, width 12, height 8 and pitch 4 give last bit 293, in
            // word 18, so 38 bytes are needed.
            const uint64_t lastBit = (uint64_t{g >> 20} + uint64_t(height - 1) * (pitch / 2)) * 16 +
                                     ((g >> 16) & 0xF) + width - 1;
            fits = (lastBit / 16) * 2 + 2 <= stripBytes;
        } else {
            fits = uint64_t{g >> 16} + uint64_t(height - 1) * pitch + width <= stripBytes;
        }
        if (!fits) {
            PoolFree(font);
            LogError("Fehlerhafte Font-Datei (%s)\n", name);
            return nullptr;
        }
    }
    return font;
}

// Uses the same walk as DrawText, so the sum equals the distance the pen moves there. Null
// arguments measure as 0.
uint32_t GraphicsSystem::TextWidth(const char* text, const Font* font) {
    if (!text || !font) return 0;
    uint32_t width = 0;
    Codes codes(text, font);
    for (int c; (c = codes.Next()) >= 0;)
        width += font->advance[c - font->first];
    return width;
}

// Expects red in the lowest byte, then green, then blue, with the top byte zero because blue is
// not masked. The result is a palette index when PixelMode is 1, otherwise a packed pixel.
uint32_t GraphicsSystem::ColourToPixel(uint32_t colour) {
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = colour >> 16;
    if (PixelMode != 1) {
        return (r * ChannelMaxRed / 255) << ChannelShiftRed |
               (g * ChannelMaxGreen / 255) << ChannelShiftGreen |
               (b * ChannelMaxBlue / 255) << ChannelShiftBlue;
    }
    // Keeps the top six bits of each channel, so the distance to the palette entries is measured
    // on a 0 to 63 scale: 200 becomes 50.
    const int r6 = static_cast<int>((colour >> 2) & 0x3F);
    const int g6 = static_cast<int>((colour >> 10) & 0x3F);
    const int b6 = static_cast<int>(colour >> 18);
    uint32_t best = 0;
    int bestSum = -1;
    for (uint32_t i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = paletteEntries[i];
        const int dr = e.peRed - r6, dg = e.peGreen - g6, db = e.peBlue - b6;
        const int sum = dr * dr + dg * dg + db * db;
        // The negative start value lets entry 0 in; after that only a smaller distance wins, so
        // the lowest index is kept on a tie.
        if (bestSum < 0 || sum < bestSum) {
            bestSum = sum;
            best = i;
        }
    }
    return best;
}

HRESULT GraphicsSystem::DrawText(int x, int y, const char* text, const Font* font,
                                 uint32_t colour) {
    if (!initialised || !backBuffer || !font || !text) return DDERR_INVALIDPARAMS;
    const uint32_t value = ColourToPixel(colour);
    DDSURFACEDESC2 desc;
    HRESULT hr = backBuffer->Lock(nullptr, &desc, DDLOCK_WRITEONLY | DDLOCK_WAIT, nullptr);
    if (hr != DD_OK) return hr;
    const int mode = PixelMode;
    const int sw = static_cast<int>(desc.dwWidth), sh = static_cast<int>(desc.dwHeight);
    auto* pixels = static_cast<uint8_t*>(desc.lpSurface);
    // Does no clipping of its own; the clamped row and column ranges below keep it inside the
    // surface. From here on, every path must reach Unlock.
    auto put = [&](int64_t px, int64_t py, uint32_t v) {
        uint8_t* p = pixels + static_cast<ptrdiff_t>(py) * desc.lPitch + px * mode;
        std::memcpy(p, &v, static_cast<size_t>(mode));  // little-endian: the low bytes
    };
    // In 64 bits: a font's baseline and a long text may take the pen far outside.
    int64_t pen = x;
    const int64_t top = int64_t{y} - font->baseline;
    if (font->type == FONT_1BIT || font->type == FONT_8BIT) {
        Codes codes(text, font);
        for (int c; (c = codes.Next()) >= 0;) {
            const int i = c - font->first;
            const uint32_t g = font->glyphs[i];
            const int64_t left = pen + font->offset[i];
            // Moves before the empty and clipped cases are skipped, so spaces and characters off
            // the screen still take up their width.
            pen += font->advance[i];
            const int width = static_cast<int>(g & 0xFFFF);
            if (!g || !width) continue;
            // These four limits cut the glyph to the surface. With top = -3 drawing starts at row
            // 3; with left = 635 on a 640-pixel surface only columns 0 to 4 remain.
            const int r0 = static_cast<int>(std::clamp<int64_t>(-top, 0, font->height));
            const int r1 = static_cast<int>(std::clamp<int64_t>(sh - top, 0, font->height));
            const int c0 = static_cast<int>(std::clamp<int64_t>(-left, 0, width));
            const int c1 = static_cast<int>(std::clamp<int64_t>(sw - left, 0, width));
            if (c0 >= c1) continue;
            for (int r = r0; r < r1; ++r) {
                if (font->type == FONT_1BIT) {
                    const uint8_t* words =
                        font->strip + 2 * (static_cast<size_t>(g >> 20) +
                                           static_cast<size_t>(r) * (font->pitch / 2));
                    // Columns clipped on the left are added to the start bit: bit 10 with c0 = 9
                    // gives 19, which is bit 3 of the next word.
                    int bit = static_cast<int>((g >> 16) & 0xF) + c0;
                    const uint8_t* w = words + 2 * (bit / 16);
                    bit %= 16;
                    uint16_t word = static_cast<uint16_t>(w[0] | (w[1] << 8));
                    for (int col = c0; col < c1; ++col) {
                        if (word & (0x8000 >> bit)) put(left + col, top + r, value);
                        // The next word is loaded only if another column needs it, as the glyph
                        // may end with the last word of the strip.
                        if (++bit == 16 && col + 1 < c1) {
                            bit = 0;
                            w += 2;
                            word = static_cast<uint16_t>(w[0] | (w[1] << 8));
                        }
                    }
                } else {
                    const uint8_t* row =
                        font->strip + (g >> 16) + static_cast<size_t>(r) * font->pitch;
                    for (int col = c0; col < c1; ++col) {
                        const uint8_t b = row[col];
                        if (!b) continue;
                        // Palette indices mean something only on an 8-bit display.
                        put(left + col, top + r, mode == 1 ? b : value);
                    }
                }
            }
        }
    }
    return backBuffer->Unlock(nullptr);
}
