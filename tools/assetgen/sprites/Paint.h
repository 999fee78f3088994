// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing helpers shared by the sprite painters.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace spritegen {

struct Col {
    double r, g, b;
};

inline Col Shade(Col c, double f) {
    auto ch = [f](double v) { return std::clamp(v * f, 0.0, 1.0); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

inline Col Mix(Col a, Col b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Col Hex(uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

inline void SetColour(cairo_t* cr, Col c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

struct Pt {
    double x, y;
};

// A closed curve through the points (Catmull-Rom), added to the current path.
inline void SmoothClosed(cairo_t* cr, std::initializer_list<Pt> list) {
    const Pt* p = list.begin();
    int n = static_cast<int>(list.size());
    cairo_move_to(cr, p[0].x, p[0].y);
    for (int i = 0; i < n; ++i) {
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

inline void Polygon(cairo_t* cr, std::initializer_list<Pt> list) {
    bool first = true;
    for (const Pt& p : list) {
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr);
}

inline void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// A repeatable pseudo-random value in [0, 1) for the given seeds.
inline double Noise(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / 16777216.0;
}

// A soft round puff: radial gradient from `core` to `rim`, fading out at the edge.
// Whether puff `index` of a cloud still shows when `left` of it remains (1 all, 0 none).
// Smoke and dust thin out by losing whole puffs, and the ones left shrink: reduced to
// opaque or clear pixels, a cloud faded by transparency would crumble into single pixels.
inline bool PuffLeft(uint32_t index, uint32_t seed, double left) {
    return left >= 1.0 || Noise(index, seed, 91) < left;
}

inline void Puff(cairo_t* cr, double x, double y, double r, Col core, Col rim, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.35, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, core.r, core.g, core.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.7, rim.r, rim.g, rim.b, alpha * 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, rim.r, rim.g, rim.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A billow of fire or smoke: a lumpy outline (its radius wanders with `seed`) filled
// from `core` at the centre to `rim` at the edge, lit from no single point, so that it
// reads as a flame or a cloud and not as a shiny ball.
inline void RaggedPuff(cairo_t* cr, double x, double y, double r, Col core, Col rim, double alpha,
                       uint32_t seed) {
    constexpr int kPoints = 20;
    double radius[kPoints];
    for (int i = 0; i < kPoints; ++i)
        radius[i] = r * (0.72 + 0.4 * Noise(seed, static_cast<uint32_t>(i), 71));
    cairo_new_path(cr);
    for (int i = 0; i <= kPoints; ++i) {
        // Through the midpoints with the points as controls: a smooth, lumpy edge.
        int a = i % kPoints, b = (i + 1) % kPoints;
        double ta = 2 * M_PI * a / kPoints, tb = 2 * M_PI * b / kPoints;
        double ax = x + std::cos(ta) * radius[a], ay = y + std::sin(ta) * radius[a];
        double bx = x + std::cos(tb) * radius[b], by = y + std::sin(tb) * radius[b];
        double mx = (ax + bx) / 2, my = (ay + by) / 2;
        if (i == 0)
            cairo_move_to(cr, mx, my);
        else
            cairo_curve_to(cr, ax, ay, ax, ay, mx, my);
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 1.1);
    cairo_pattern_add_color_stop_rgba(g, 0, core.r, core.g, core.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.55, core.r * 0.5 + rim.r * 0.5,
                                      core.g * 0.5 + rim.g * 0.5, core.b * 0.5 + rim.b * 0.5,
                                      alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, rim.r, rim.g, rim.b, alpha * 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace spritegen
