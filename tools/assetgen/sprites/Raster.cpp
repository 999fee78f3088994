// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/Raster.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace spritegen {

// Turns Cairo drawings into palette-indexed sprite frames. Canvas owns a surface and its context;
// Pixels reduces the drawing to fully opaque or clear pixels, and CropFrame trims those and
// records their offset from the pivot. ReduceToPalette then takes all frames of a sprite together,
// since they share one palette, and keeps index 0 for transparent. WriteSheetPng lays the indexed
// result out as a picture for checking by eye.
Canvas::Canvas(int width, int height, double pivotX, double pivotY)
    : width_(width), height_(height), pivotX_(pivotX), pivotY_(pivotY) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
}

// Releases the two references the constructor took. Copying is disabled in the class, so they are
// not released twice.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {

// 4x4 ordered-dither thresholds, 0 to 255.
constexpr int kBayer[4][4] = {
    {8, 136, 40, 168}, {200, 72, 232, 104}, {56, 184, 24, 152}, {248, 120, 216, 88}};

// Half ordered, half random: soft edges without the regular grid of pure ordered dither.
int DitherThreshold(int x, int y) {
    // A hash of the position and not a random generator, so the same drawing dithers the same way
    // on every run. The unsigned arithmetic wraps by design.
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 13;
    h *= 0xC2B2AE3Du;
    h ^= h >> 16;
    // The average of two values up to 255 lies between 4 and 251 here. Solid alpha 255 therefore
    // always passes, and alpha 4 or less never does.
    return (kBayer[y & 3][x & 3] + static_cast<int>(h & 0xFF)) / 2;
}

}  // namespace

std::vector<Rgba> Canvas::Pixels(Edge edge) const {
    // Cairo must finish pending drawing before its memory is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<Rgba> px(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        // Rows are found by stride, which may be larger than the width in bytes.
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            // ARGB32 is a native-endian 32-bit word with alpha in the top byte, so shifts work
            // whatever the machine's byte order.
            uint32_t v = row[x];
            int a = static_cast<int>(v >> 24);
            bool on = edge == Edge::kDither ? a > DitherThreshold(x, y) : a >= 128;
            // Skipped pixels keep the zero-filled default, which is transparent. Alpha 0 must not
            // get further, because `un` divides by it.
            if (!on || a == 0) continue;
            // Cairo stores colours multiplied by alpha; this undoes it, rounding to nearest. A
            // stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
            auto un = [a](uint32_t c) {
                return static_cast<uint8_t>(std::min(
                    255u, (c * 255 + static_cast<uint32_t>(a) / 2) / static_cast<uint32_t>(a)));
            };
            px[static_cast<size_t>(y) * width_ + x] = {un((v >> 16) & 0xFF), un((v >> 8) & 0xFF),
                                                       un(v & 0xFF), 255};
        }
    }
    if (edge == Edge::kOutline) {
        std::vector<Rgba> out = px;
        // Beyond the surface counts as clear, so a shape touching the border is outlined there
        // too.
        auto clear = [&](int x, int y) {
            return x < 0 || y < 0 || x >= width_ || y >= height_ ||
                   px[static_cast<size_t>(y) * width_ + x].a == 0;
        };
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                Rgba& p = out[static_cast<size_t>(y) * width_ + x];
                if (p.a == 0) continue;
                if (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)) {
                    // Darkens the shape's own edge pixels instead of adding new ones, so its size
                    // is unchanged. Blue is cut less, giving a cool tint: white becomes 107, 107,
                    // 117.
                    p.r = static_cast<uint8_t>(p.r * 0.42);
                    p.g = static_cast<uint8_t>(p.g * 0.42);
                    p.b = static_cast<uint8_t>(p.b * 0.46);
                }
            }
        px.swap(out);
    }
    return px;
}

RgbaFrame Canvas::Take(Edge edge, bool crop) const {
    return CropFrame(Pixels(edge), width_, height_, pivotX_, pivotY_, crop);
}

// Plain replacement is enough, because Pixels yields no partial alpha. The loop stops at the
// shorter list, but entries pair up by index, so both surfaces need the same width to line up.
void Over(std::vector<Rgba>& base, const std::vector<Rgba>& top) {
    for (size_t i = 0; i < base.size() && i < top.size(); ++i)
        if (top[i].a) base[i] = top[i];
}

RgbaFrame CropFrame(const std::vector<Rgba>& px, int width, int height, double pivotX,
                    double pivotY, bool crop) {
    // The bounds start inside out, so the first visible pixel sets all four, and `right` stays -1
    // if there is none.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (px[static_cast<size_t>(y) * width + x].a) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // This comes before the empty test, so an uncropped surface keeps its full size even with
    // nothing visible.
    if (!crop) {
        left = top = 0;
        right = width - 1;
        bottom = height - 1;
    }
    RgbaFrame f;
    if (right < 0) {
        f.width = f.height = 1;
        f.ox = f.oy = 0;
        f.pixels.assign(1, Rgba{});
        return f;
    }
    f.width = right - left + 1;
    f.height = bottom - top + 1;
    // Offsets run from the paint point to the frame's corner: with the pivot at 20 and the first
    // visible column at 2, ox is -18.
    f.ox = left - static_cast<int>(std::lround(pivotX));
    f.oy = top - static_cast<int>(std::lround(pivotY));
    f.pixels.resize(static_cast<size_t>(f.width) * f.height);
    for (int y = 0; y < f.height; ++y)
        std::copy_n(px.begin() + static_cast<long>((top + y) * width + left), f.width,
                    f.pixels.begin() + static_cast<long>(y * f.width));
    return f;
}

namespace {

using Colour = std::tuple<int, int, int>;

// 9 * 31 / 255 is the first value a 5-bit channel keeps as non-zero.
constexpr int kDarkest = 9;

// A group of colours that will become one palette entry. Boxes are never left empty, which both
// Range and the later averaging depend on.
struct Box {
    std::vector<std::pair<Colour, uint64_t>> colours;  // with their pixel counts
    // The spread between the lowest and highest value in one channel, ignoring pixel counts. A box
    // with one colour gives 0.
    int Range(int channel) const {
        int lo = 255, hi = 0;
        for (auto& [c, n] : colours) {
            int v = channel == 0 ? std::get<0>(c) : channel == 1 ? std::get<1>(c) : std::get<2>(c);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return hi - lo;
    }
    uint64_t Weight() const {
        uint64_t w = 0;
        for (auto& cn : colours)
            w += cn.second;
        return w;
    }
};

int Channel(const Colour& c, int ch) {
    return ch == 0 ? std::get<0>(c) : ch == 1 ? std::get<1>(c) : std::get<2>(c);
}

}  // namespace

// Counts the colours of all frames, splits them into at most 255 boxes, averages each box into a
// palette entry, then maps each visible pixel to the nearest entry. With nothing visible there are
// no boxes, and `lookup` is never called.
IndexedSprite ReduceToPalette(const std::vector<RgbaFrame>& frames) {
    // An ordered map, so the boxes start in the same order for the same frames and the palette is
    // repeatable.
    std::map<Colour, uint64_t> histogram;
    for (const RgbaFrame& f : frames)
        for (const Rgba& p : f.pixels)
            if (p.a) ++histogram[{p.r, p.g, p.b}];

    std::vector<Box> boxes;
    if (!histogram.empty()) boxes.push_back({{histogram.begin(), histogram.end()}});
    // Split the box whose widest channel, weighted by how many pixels it covers, is
    // largest, until 255 colours or nothing left to split.
    while (boxes.size() < 255) {
        int best = -1;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2) continue;
            int range = std::max({boxes[i].Range(0), boxes[i].Range(1), boxes[i].Range(2)});
            // The square root keeps large flat areas from taking every split, while still
            // favouring common colours: a range of 100 over 100 pixels scores 1000, a range of 20
            // over 10000 pixels scores 2000.
            double score = range * std::sqrt(static_cast<double>(boxes[i].Weight()));
            if (score > bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        // All remaining boxes hold a single colour, so the palette will be exact except for the
        // darkest-colour rule below.
        if (best < 0) break;
        Box& box = boxes[static_cast<size_t>(best)];
        int ch = 0;
        for (int c = 1; c < 3; ++c)
            if (box.Range(c) > box.Range(ch)) ch = c;
        std::stable_sort(box.colours.begin(), box.colours.end(), [ch](auto& a, auto& b) {
            return Channel(a.first, ch) < Channel(b.first, ch);
        });
        // Cuts where half the pixels, not half the colours, have been passed. Counts of 6, 2, 2
        // cut after the first colour. The loop stops short of the last one, so 1, 1, 8 cuts after
        // the second and both parts keep at least one colour.
        uint64_t half = box.Weight() / 2, run = 0;
        size_t cut = 1;
        for (size_t i = 0; i + 1 < box.colours.size(); ++i) {
            run += box.colours[i].second;
            cut = i + 1;
            if (run >= half) break;
        }
        // The upper part must be copied out before the resize drops it. `box` must not be used
        // after the push_back, which may move the vector's storage.
        Box upper{{box.colours.begin() + static_cast<long>(cut), box.colours.end()}};
        box.colours.resize(cut);
        boxes.push_back(std::move(upper));
    }

    IndexedSprite sprite;
    std::vector<Colour> palette;
    for (const Box& box : boxes) {
        // The average is weighted by pixel count, so the entry leans towards the colours seen
        // most. Every box has at least one counted pixel, so `w` is not zero.
        double r = 0, g = 0, b = 0, w = 0;
        for (auto& [c, n] : box.colours) {
            r += std::get<0>(c) * static_cast<double>(n);
            g += std::get<1>(c) * static_cast<double>(n);
            b += std::get<2>(c) * static_cast<double>(n);
            w += static_cast<double>(n);
        }
        palette.emplace_back(static_cast<int>(std::lround(r / w)),
                             static_cast<int>(std::lround(g / w)),
                             static_cast<int>(std::lround(b / w)));
    }
    // Frame surfaces are drawn with colour key 0: a colour that a 5-bit channel display
    // turns into pixel 0 would vanish there, so the darkest visible colour is kept just
    // above that.
    for (Colour& c : palette) {
        auto& [r, g, b] = c;
        // Applies only if all three channels are too dark: 3, 5, 8 becomes 9, 9, 9, while a deep
        // red with one bright channel is left as it is.
        if (r < kDarkest && g < kDarkest && b < kDarkest) r = g = b = kDarkest;
    }
    for (size_t i = 0; i < palette.size(); ++i) {
        // Entries are written from index 1, leaving index 0 free for transparent pixels. With at
        // most 255 of them the last index is 255, which still fits a byte.
        sprite.palette[3 * (i + 1)] = static_cast<uint8_t>(std::get<0>(palette[i]));
        sprite.palette[3 * (i + 1) + 1] = static_cast<uint8_t>(std::get<1>(palette[i]));
        sprite.palette[3 * (i + 1) + 2] = static_cast<uint8_t>(std::get<2>(palette[i]));
    }

    // Remembers each answer, as the search runs over the whole palette and sprites repeat their
    // colours.
    std::map<Colour, uint8_t> nearest;
    auto lookup = [&](const Colour& c) {
        auto it = nearest.find(c);
        if (it != nearest.end()) return it->second;
        int best = 0;
        long bestD = -1;
        for (size_t i = 0; i < palette.size(); ++i) {
            long dr = std::get<0>(c) - std::get<0>(palette[i]);
            long dg = std::get<1>(c) - std::get<1>(palette[i]);
            long db = std::get<2>(c) - std::get<2>(palette[i]);
            // Squared distance with green counted most and blue least: a difference of 10 costs
            // 400 in green but 200 in blue.
            long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = static_cast<int>(i);
            }
        }
        uint8_t index = static_cast<uint8_t>(best + 1);
        nearest.emplace(c, index);
        return index;
    };

    for (const RgbaFrame& f : frames) {
        IndexedFrame out;
        out.width = f.width;
        out.height = f.height;
        out.ox = f.ox;
        out.oy = f.oy;
        out.pixels.resize(f.pixels.size());
        for (size_t i = 0; i < f.pixels.size(); ++i)
            out.pixels[i] =
                f.pixels[i].a ? lookup({f.pixels[i].r, f.pixels[i].g, f.pixels[i].b}) : 0;
        sprite.frames.push_back(std::move(out));
    }
    return sprite;
}

bool WriteSheetPng(const IndexedSprite& sprite, const std::string& path, bool mirrored) {
    const int pad = 6;
    // All cells share one size, that of the largest frame plus 6 pixels of padding on each side.
    int cellW = 8, cellH = 8;
    for (const IndexedFrame& f : sprite.frames) {
        cellW = std::max(cellW, f.width + 2 * pad);
        cellH = std::max(cellH, f.height + 2 * pad);
    }
    int n = static_cast<int>(sprite.frames.size());
    // As many columns as fit in 1600 pixels, but no more than there are frames and at least one.
    // With cells 100 wide, 40 frames make 16 columns and 3 rows.
    int columns = std::max(1, std::min(n, std::max(1, 1600 / cellW)));
    int rows = (n + columns - 1) / columns;
    int bands = mirrored ? 2 : 1;
    int width = columns * cellW, height = std::max(1, rows * cellH * bands);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Ignores points outside the sheet, since a paint point can lie well away from its frame.
    auto put = [&](int x, int y, uint32_t v) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride)[x] = v;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool checker = ((x / 8) + (y / 8)) & 1;
            put(x, y, checker ? 0x8FA7BFu : 0x9DB4CAu);  // a pale dawn sky
        }
    for (int band = 0; band < bands; ++band)
        for (int i = 0; i < n; ++i) {
            const IndexedFrame& f = sprite.frames[static_cast<size_t>(i)];
            int cx = (i % columns) * cellW, cy = (band * rows + i / columns) * cellH;
            for (int x = cx; x < cx + cellW; ++x)
                put(x, cy, 0x404040);
            for (int y = cy; y < cy + cellH; ++y)
                put(cx, y, 0x404040);
            // The image always starts at the cell's padding, and the paint point moves to suit.
            // With ox -10, width 30 and fx 0, the mark is 10 pixels from the image's left edge
            // normally and 20 when mirrored, which is 10 from the right.
            int px = band ? cx + pad + f.ox + f.width + f.fx : cx + pad - f.ox;
            int py = cy + pad - f.oy;
            int left = band ? px - (f.ox + f.width + f.fx) : px + f.ox;
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) {
                    uint8_t v = f.pixels[static_cast<size_t>(y) * f.width + x];
                    // Index 0 is transparent, so the backdrop shows through.
                    if (!v) continue;
                    int sx = band ? left + f.width - 1 - x : left + x;
                    const uint8_t* c = &sprite.palette[3u * v];
                    put(sx, py + f.oy + y, uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]);
                }
            // Drawn after the frame's pixels, so the mark is not hidden by them.
            for (int d = -3; d <= 3; ++d) {
                put(px + d, py, 0xFF00FF);
                put(px, py + d, 0xFF00FF);
            }
        }
    // The pixels were written behind Cairo's back, so it must be told before it reads them.
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace spritegen
