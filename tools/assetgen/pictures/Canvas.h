// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing surface for the picture generator: a Cairo image plus the per-pixel helpers
// the painted layers need (gradients, noise, dithering), and text in our fonts.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb Scale(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb Hex(uint32_t v) {
    return {float((v >> 16) & 255), float((v >> 8) & 255), float(v & 255)};
}
inline float Clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
inline float Smooth(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// Deterministic lattice noise in [0, 1].
uint32_t Hash(int x, int y, uint32_t seed);
float HashUnit(int x, int y, uint32_t seed);
float ValueNoise(float x, float y, uint32_t seed);
float Fbm(float x, float y, uint32_t seed, int octaves);
float Fbm1(float x, uint32_t seed, int octaves);

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() { return cr_; }
    cairo_surface_t* surface() { return surface_; }

    Rgb Get(int x, int y);
    void Set(int x, int y, Rgb c);
    void Blend(int x, int y, Rgb c, float alpha);
    // Hands finished Cairo drawing to the pixel helpers and back.
    void Flush() { cairo_surface_flush(surface_); }
    void Dirty() { cairo_surface_mark_dirty(surface_); }

    // Copies another canvas (or part of it) to (dx, dy), scaled by k.
    void Paste(Canvas& src, int sx, int sy, int sw, int sh, double dx, double dy, double k);

    // Red, green, blue bytes with a little noise so that 16-bit displays do not band.
    std::vector<uint8_t> ToRgb(uint32_t seed, float dither);

  private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

enum class Face { Title, TitleAlt, Body, BodyBold, BodyItalic, Stencil, Sans };
// Selects one of our font files on the context at a pixel size.
void UseFont(cairo_t* cr, Face face, double size);
std::string FontFile(Face face);

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
double TextWidth(cairo_t* cr, const std::string& text);
// Draws text with x as its left edge, centre or right edge (align -1, 0, 1).
void DrawText(cairo_t* cr, const std::string& text, double x, double baseline, int align);
// Engraved lettering: a dark cut with a light lower lip, as on brass or steel plates.
void EngraveText(cairo_t* cr, const std::string& text, double x, double baseline, int align,
                 Rgb ink, Rgb lip);
// Greedy word wrap; "\n" breaks lines. Returns the y below the last line.
double WrapText(cairo_t* cr, const std::string& text, double x, double y, double width,
                double lineHeight, Rgb ink, bool draw = true);

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);

}  // namespace art
