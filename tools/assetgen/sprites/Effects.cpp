// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/Effects.h"

#include <cmath>

#include "sprites/Paint.h"

namespace spritegen {

namespace {

// Paints the short effect animations with cairo, frame by frame. Each painter opens a new Canvas
// per frame, works out positions and sizes from the frame number, draws back to front and appends
// what Take returns. Nothing is carried over between frames, so continuity rests on giving Noise
// the same arguments wherever a shape must stay put, and adding the frame number where it should
// flicker. Both kinds of spent case share CaseFlight and differ in size, side, speed and frame
// count.
const Col kBrass = Hex(0xC8A04A);

// A spent case flying from the paint point: out to one side, up a little, then down,
// tumbling as it goes. Each frame stays up for 3 ticks.
std::vector<RgbaFrame> CaseFlight(double length, double width, double side, double speed,
                                  int count) {
    std::vector<RgbaFrame> frames;
    for (int f = 0; f < count; ++f) {
        double t = f * 3.0;
        double x = side * speed * t;
        // The rise peaks near t = 6.9, about 7.6 pixels up, and the case is below the paint point
        // again from frame 5 (t = 15, y = 3). The flak case's last frame (t = 27) lies 35 pixels
        // out and 57 down, still well inside the canvas.
        double y = -2.2 * t + 0.16 * t * t;
        Canvas canvas(160, 200, 80, 60);
        cairo_t* cr = canvas.cr();
        cairo_translate(cr, 80 + x, 60 + y);
        // Rotating after the translation makes the case tumble about its own middle, about 52
        // degrees a frame; side also sets the direction of the turn.
        cairo_rotate(cr, side * f * 0.9);
        Polygon(cr, {{-length / 2, -width / 2},
                     {length / 2, -width / 2 + 0.6},
                     {length / 2, width / 2 - 0.6},
                     {-length / 2, width / 2}});
        // The gradient is laid out in the turned axes, so the shading tumbles with the case.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -width / 2, 0, width / 2);
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.92, 0.6);
        cairo_pattern_add_color_stop_rgb(g, 0.4, kBrass.r, kBrass.g, kBrass.b);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.32, 0.12);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        Polygon(cr, {{-length / 2 - 1, -width / 2 - 0.5},
                     {-length / 2 + 1.5, -width / 2 - 0.5},
                     {-length / 2 + 1.5, width / 2 + 0.5},
                     {-length / 2 - 1, width / 2 + 0.5}});
        SetColour(cr, Hex(0x8A6A2A));
        cairo_fill(cr);
        frames.push_back(canvas.Take(Edge::kOutline));
    }
    return frames;
}

}  // namespace

std::vector<RgbaFrame> MachineGunShellFrames() {
    return CaseFlight(9, 3.5, 1, 1.0, 9);
}

std::vector<RgbaFrame> FlakShellFrames(bool right) {
    return CaseFlight(18, 6.5, right ? 1 : -1, 1.3, 10);
}

std::vector<RgbaFrame> MuzzleFlashFrames() {
    std::vector<RgbaFrame> frames;
    for (int f = 0; f < 3; ++f) {
        Canvas canvas(64, 64, 32, 32);
        cairo_t* cr = canvas.cr();
        double r0 = 26 - f * 6;
        // Star of flame tongues around a white-hot core.
        for (int k = 0; k < 10; ++k) {
            // Ten tongues stand 36 degrees apart, every second one cut to 0.6 of the length, and
            // the star turns by 0.3 radians each frame while r0 shrinks from 26 to 20 to 14.
            double a = k * M_PI / 5 + f * 0.3;
            double l = r0 * (k % 2 ? 0.6 : 1.0) * (0.85 + 0.3 * Noise(k, f, 11));
            cairo_move_to(cr, 32 + std::cos(a - 0.22) * 5, 32 + std::sin(a - 0.22) * 5);
            cairo_line_to(cr, 32 + std::cos(a) * l, 32 + std::sin(a) * l);
            cairo_line_to(cr, 32 + std::cos(a + 0.22) * 5, 32 + std::sin(a + 0.22) * 5);
            cairo_close_path(cr);
        }
        cairo_pattern_t* g = cairo_pattern_create_radial(32, 32, 2, 32, 32, r0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 0.78, 0.25, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.3, 0.05, 0.6);
        cairo_set_source(cr, g);
        // One fill covers all the tongues, so the half-clear rim colour does not build up where
        // they overlap.
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        Puff(cr, 32, 32, 11 - f * 2, Hex(0xFFFFF4), Hex(0xFFD060), 1.0);
        frames.push_back(canvas.Take(Edge::kDither));
    }
    return frames;
}

std::vector<RgbaFrame> GroundBlastFrames(bool far) {
    // The paint point is on the ground at the foot of the column.
    const double s = far ? 0.5 : 1.0;
    // The near blast gets a 208 by 248 canvas and the far one 108 by 128; the fixed 8 pixels are a
    // margin that does not scale.
    const int w = static_cast<int>(200 * s) + 8, h = static_cast<int>(240 * s) + 8;
    const double px = w / 2.0, py = h - 4.0;
    constexpr int kFrames = 16;
    std::vector<RgbaFrame> frames;
    for (int f = 0; f < kFrames; ++f) {
        Canvas canvas(w, h, px, py);
        cairo_t* cr = canvas.cr();
        double t = f / double(kFrames - 1);
        // Full strength up to frame 10, then down by a sixth each frame to 1/6 in frame 15, so it
        // never reaches zero.
        const double left = f > 10 ? 1.0 - (f - 10) / 6.0 : 1.0;
        // Dust and smoke column from the ground up: it shoots up, widens toward the top
        // and thins out as it settles.
        double rise = 1 - (1 - std::min(1.0, t * 2.4)) * (1 - std::min(1.0, t * 2.4));
        for (int b = 0; b < 26; ++b) {
            // Leaving f out of these Noise calls keeps each puff in its own place in the column
            // while the column grows.
            double lift = b / 25.0 + (Noise(b, far, 21) - 0.5) * 0.06;
            double height = lift * 190 * s * rise;
            double spread = (Noise(b, far, 22) - 0.5) * (16 + 70 * lift + 40 * t) * s;
            if (!PuffLeft(static_cast<uint32_t>(b), 24 + far, left)) continue;
            double r =
                (7 + 12 * lift + 6 * Noise(b, far, 23)) * s * (0.6 + 0.7 * t) * (0.6 + 0.4 * left);
            Col dust = Mix(Hex(0x3A3028), Hex(0xA09480), std::min(1.0, lift * 0.7 + 0.5 * t));
            // Here f is part of the seed, so the ragged outline changes from frame to frame.
            RaggedPuff(cr, px + spread, py - height - r * 0.4, r, Shade(dust, 1.12),
                       Shade(dust, 0.7), 1.0, static_cast<uint32_t>(b * 31 + f * 7 + far));
        }
        // Fire at the foot and in the rising core while it is young.
        if (f < 9) {
            // Heat falls from 1 in frame 0 to 1/9 in frame 8, shrinking the billows and reddening
            // their colours.
            double heat = 1.0 - f / 9.0;
            for (int b = 0; b < 7; ++b) {
                double y = py - (6 + 90 * Noise(b, far, 25) * std::min(1.0, 0.4 + t * 3)) * s;
                double x = px + (Noise(b, far, 26) - 0.5) * 40 * s;
                double r = (10 + 12 * Noise(b, far, 27)) * s * (0.5 + heat);
                // Burning: a hot heart inside each ragged billow, not a shiny ball.
                uint32_t lump = static_cast<uint32_t>(b * 13 + f * 5 + far * 101);
                Col flame = Mix(Hex(0xD84810), Hex(0xFF9A28), heat);
                RaggedPuff(cr, x, y, r, flame, Mix(Hex(0x7A2810), Hex(0xC03C10), heat), 1.0, lump);
                RaggedPuff(cr, x, y + r * 0.1, r * 0.55, Mix(Hex(0xFFB040), Hex(0xFFF6C0), heat),
                           flame, 1.0, lump + 3);
            }
        }
        // The column has no height yet in frame 0, so a bright flash drawn over it opens the
        // blast.
        if (f == 0) Puff(cr, px, py - 16 * s, 34 * s, Hex(0xFFFFF0), Hex(0xFFC850), 1.0);
        // Clods and stones thrown out.
        cairo_t* c2 = cr;
        for (int b = 0; b < 10 && f > 0 && f < 13; ++b) {
            double a = -M_PI / 2 + (Noise(b, far, 28) - 0.5) * 2.0;
            double v = (3.5 + 3 * Noise(b, far, 29)) * s;
            double tt = f * 3.0;
            double x = px + std::cos(a) * v * tt;
            // Speed and gravity both scale with s, so near and far clods land at the same time:
            // one thrown straight up at 3.5 * s is below the ground line by frame 10 (tt = 30).
            double y = py + std::sin(a) * v * tt + 0.12 * tt * tt * s;
            // A clod under the ground line is dropped, and the 3 pixel border is the half-width of
            // a near clod (2.2 + 0.8), which keeps it whole on the canvas.
            if (y > py || x < 3 || x > w - 3 || y < 3) continue;
            Ellipse(c2, x, y, 2.2 * s + 0.8, 1.8 * s + 0.8);
            SetColour(c2, Hex(0x2E261E));
            cairo_fill(c2);
        }
        frames.push_back(canvas.Take(Edge::kDither));
    }
    return frames;
}

std::vector<RgbaFrame> SparkFrames(int variant) {
    std::vector<RgbaFrame> frames;
    for (int f = 0; f < 2; ++f) {
        Canvas canvas(16, 16, 8, 8);
        // The largest radius, 7 for variant 2 in frame 1, just fits the 8 pixels from centre to
        // edge; a higher variant would need a bigger canvas.
        Puff(canvas.cr(), 8, 8, 4 + f + variant, Hex(0xFFF0B0), Hex(0xE07020), 1.0);
        frames.push_back(canvas.Take(Edge::kDither));
    }
    return frames;
}

}  // namespace spritegen
