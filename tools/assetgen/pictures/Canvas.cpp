// SPDX-License-Identifier: GPL-3.0-or-later
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <sstream>

namespace art {

// Supplies the repeatable noise, the pixel surface and the lettering that pictures are made from.
// An integer hash becomes a unit value, then smooth noise, then a sum of octaves, and depends only
// on coordinates and seed, so a picture comes out the same each time. A Canvas owns one cairo
// surface and its context; Get and Set go straight to the memory, so code that mixes them with
// cairo drawing must flush and mark dirty in between. The text functions measure and draw with the
// context's current font, so UseFont has to come first.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float HashUnit(int x, int y, uint32_t seed) {
    // Keeps 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes both 0 and 1
    // possible.
    return (Hash(x, y, seed) & 0xFFFFFF) / 16777215.0f;
}

float ValueNoise(float x, float y, uint32_t seed) {
    // Floor, not truncation, keeps the cells even below zero: -0.3 lies in cell -1 at 0.7.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    // Easing flattens the slope at the cell borders, where straight interpolation would show
    // creases: 0.25 becomes about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = HashUnit(xi, yi, seed), b = HashUnit(xi + 1, yi, seed);
    float c = HashUnit(xi, yi + 1, seed), d = HashUnit(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Each octave has half the weight of the one before and roughly twice the detail. Dividing by the
// total weight (0.875 for three octaves) brings the result back to 0 to 1. At least one octave is
// needed, or the division is 0 by 0.
float Fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + i * 101);
        norm += amp;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amp *= 0.5f;
    }
    return sum / norm;
}

float Fbm1(float x, uint32_t seed, int octaves) {
    return Fbm(x, 0.5f, seed, octaves);
}

Canvas::Canvas(int width, int height) : w_(width), h_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w_, h_);
    cr_ = cairo_create(surface_);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Outside coordinates read the nearest edge pixel, whereas Set ignores them, so filters may look
// past the border. Rows are found by the stride in bytes, which cairo may make longer than the
// pixels need.
Rgb Canvas::Get(int x, int y) {
    x = std::clamp(x, 0, w_ - 1);
    y = std::clamp(y, 0, h_ - 1);
    const uint8_t* row = cairo_image_surface_get_data(surface_) +
                         size_t(y) * cairo_image_surface_get_stride(surface_);
    uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    return Hex(v & 0xFFFFFF);
}

void Canvas::Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* row = cairo_image_surface_get_data(surface_) +
                   size_t(y) * cairo_image_surface_get_stride(surface_);
    auto q = [](float v) { return uint32_t(std::clamp(int(std::lround(v)), 0, 255)); };
    reinterpret_cast<uint32_t*>(row)[x] = 0xFF000000u | q(c.r) << 16 | q(c.g) << 8 | q(c.b);
}

void Canvas::Blend(int x, int y, Rgb c, float alpha) {
    if (alpha <= 0) return;
    Set(x, y, Mix(Get(x, y), c, Clamp01(alpha)));
}

// Reads the source's memory directly, so drawing on src must be flushed beforehand.
void Canvas::Paste(Canvas& src, int sx, int sy, int sw, int sh, double dx, double dy, double k) {
    // A surface of our own over the source's pixels, so that finished pictures can be read
    // by several threads at once.
    cairo_surface_t* view = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(src.surface()), CAIRO_FORMAT_RGB24, src.width(), src.height(),
        cairo_image_surface_get_stride(src.surface()));
    cairo_save(cr_);
    // The clip is set before scaling, so its size is in destination units.
    cairo_rectangle(cr_, dx, dy, sw * k, sh * k);
    cairo_clip(cr_);
    cairo_translate(cr_, dx, dy);
    cairo_scale(cr_, k, k);
    // Puts the crop's corner at dx, dy: with sx = 100, k = 0.5 and dx = 20, source column 140
    // lands at 40.
    cairo_set_source_surface(cr_, view, -sx, -sy);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(view);
}

// Returns rows packed without padding, three bytes to a pixel. With dither = 8 the noise moves red
// and blue by up to 4 and green by up to 2.
std::vector<uint8_t> Canvas::ToRgb(uint32_t seed, float dither) {
    Flush();
    std::vector<uint8_t> out(size_t(w_) * h_ * 3);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            Rgb c = Get(x, y);
            float n = (HashUnit(x, y, seed) - 0.5f) * dither;
            auto q = [](float v) { return uint8_t(std::clamp(int(std::lround(v)), 0, 255)); };
            size_t at = (size_t(y) * w_ + x) * 3;
            out[at] = q(c.r + n);
            out[at + 1] = q(c.g + n * 0.5f);  // green has the finer step in 5-6-5
            out[at + 2] = q(c.b + n);
        }
    }
    return out;
}

std::string FontFile(Face face) {
    const std::string urw = "/usr/share/fonts/opentype/urw-base35/";
    switch (face) {
        case Face::Title:
            return urw + "URWBookman-Demi.otf";
        case Face::TitleAlt:
            return urw + "C059-Bold.otf";
        case Face::Body:
            return urw + "C059-Roman.otf";
        case Face::BodyBold:
            return urw + "C059-Bold.otf";
        case Face::BodyItalic:
            return urw + "C059-Italic.otf";
        case Face::Stencil:
            return urw + "URWGothic-Demi.otf";
        case Face::Sans:
            return urw + "NimbusSansNarrow-Bold.otf";
    }
    return urw + "C059-Roman.otf";
}

namespace {

// FreeType faces are not shared between threads, so each thread opens its own.
struct ThreadFonts {
    FT_Library library = nullptr;
    std::map<Face, std::pair<FT_Face, cairo_font_face_t*>> faces;
    // Wrappers go first, then the faces they refer to, then the library that owns those.
    ~ThreadFonts() {
        for (auto& [k, v] : faces)
            cairo_font_face_destroy(v.second);
        for (auto& [k, v] : faces)
            FT_Done_Face(v.first);
        if (library) FT_Done_FreeType(library);
    }
};
thread_local ThreadFonts gFonts;

}  // namespace

void UseFont(cairo_t* cr, Face face, double size) {
    if (!gFonts.library) FT_Init_FreeType(&gFonts.library);
    auto it = gFonts.faces.find(face);
    if (it == gFonts.faces.end()) {
        FT_Face ft = nullptr;
        // If the file cannot be opened, the context keeps its previous font and size, and nothing
        // is cached, so the next call tries again.
        if (FT_New_Face(gFonts.library, FontFile(face).c_str(), 0, &ft) != 0) return;
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
        it = gFonts.faces.emplace(face, std::make_pair(ft, cf)).first;
    }
    cairo_set_font_face(cr, it->second.second);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The advance, not the inked width, so spaces at the ends count.
    return e.x_advance;
}

void DrawText(cairo_t* cr, const std::string& text, double x, double baseline, int align) {
    double w = TextWidth(cr, text);
    double left = align < 0 ? x : (align == 0 ? x - w / 2 : x - w);
    cairo_move_to(cr, left, baseline);
    cairo_show_text(cr, text.c_str());
}

void EngraveText(cairo_t* cr, const std::string& text, double x, double baseline, int align,
                 Rgb ink, Rgb lip) {
    SetColour(cr, lip, 0.8);
    DrawText(cr, text, x + 1, baseline + 1, align);
    SetColour(cr, ink);
    DrawText(cr, text, x, baseline, align);
}

// Breaks lines greedily and returns the y where a further paragraph would start. With draw false
// it moves through the same positions without painting, which measures the height. A word wider
// than the width gets a line to itself and sticks out.
double WrapText(cairo_t* cr, const std::string& text, double x, double y, double width,
                double lineHeight, Rgb ink, bool draw) {
    SetColour(cr, ink);
    std::stringstream paragraphs(text);
    std::string para;
    while (std::getline(paragraphs, para, '\n')) {
        std::stringstream words(para);
        std::string word, line;
        while (words >> word) {
            std::string trial = line.empty() ? word : line + " " + word;
            if (!line.empty() && TextWidth(cr, trial) > width) {
                if (draw) DrawText(cr, line, x, y, -1);
                y += lineHeight;
                line = word;
            } else {
                line = trial;
            }
        }
        if (!line.empty())
            if (draw) DrawText(cr, line, x, y, -1);
        // With lineHeight 20, a two-line paragraph from y = 100 has lines at 100 and 120 and ends
        // at 148; an empty one adds 10.
        y += para.empty() ? lineHeight * 0.5 : lineHeight * 1.4;
    }
    return y;
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a fresh sub-path, cairo would draw a line from the current point to the first arc.
    // The arcs' ends are joined by straight sides, so r should not exceed half the shorter side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

}  // namespace art
