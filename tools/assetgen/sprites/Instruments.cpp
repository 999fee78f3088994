// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/Instruments.h"

#include <cmath>

#include "sprites/Paint.h"

namespace spritegen {

namespace {

// Draws the crosshair, digit strip, instrument panels and heat bar with Cairo and returns them as
// frames. Each public function paints on Canvas surfaces whose pivot is the sprite's paint point,
// then Canvas turns coverage into opaque or clear pixels and stores the frame's offset from that
// pivot. The local helpers mostly add to the current path or set the source colour, so a caller
// must stroke or fill before starting an unrelated shape. Frames are cropped to what is visible,
// except the digit strip, whose glyphs are cut out by fixed rectangles.
const Col kCream = Hex(0xF2E8C8);
const Col kBrassLight = Hex(0xD8B45A);
const Col kPlate = Hex(0x4A4E50);

// Digit strokes in a 10 x 18 box.
void DigitPath(cairo_t* cr, int d) {
    // Only the path is built here; StrokeGlyph sets the pen and strokes it. Ellipse opens its own
    // sub-path, so a bowl is not joined by a line to the stroke before it. Any value outside 0 to
    // 8 is drawn as a 9.
    switch (d) {
        case 0:
            Ellipse(cr, 5, 9, 4.2, 8.2);
            break;
        case 1:
            cairo_move_to(cr, 2.2, 3.8);
            cairo_line_to(cr, 5.4, 1);
            cairo_line_to(cr, 5.4, 17);
            cairo_move_to(cr, 2.4, 17);
            cairo_line_to(cr, 8.4, 17);
            break;
        case 2:
            cairo_move_to(cr, 1.2, 5);
            cairo_curve_to(cr, 1.2, 0.4, 8.8, 0.4, 8.8, 5);
            cairo_curve_to(cr, 8.8, 8.5, 3.5, 11, 1.2, 17);
            cairo_line_to(cr, 9, 17);
            break;
        case 3:
            cairo_move_to(cr, 1.3, 3);
            cairo_curve_to(cr, 3.5, 0.2, 8.8, 0.6, 8.8, 4.6);
            cairo_curve_to(cr, 8.8, 7.8, 6, 8.6, 4, 8.6);
            cairo_curve_to(cr, 7, 8.6, 9.2, 10, 9.2, 12.8);
            cairo_curve_to(cr, 9.2, 17.8, 2.5, 18, 1, 15);
            break;
        case 4:
            cairo_move_to(cr, 7, 17);
            cairo_line_to(cr, 7, 1);
            cairo_line_to(cr, 1, 12);
            cairo_line_to(cr, 9.4, 12);
            break;
        case 5:
            cairo_move_to(cr, 8.8, 1);
            cairo_line_to(cr, 2.2, 1);
            cairo_line_to(cr, 1.6, 8.2);
            cairo_curve_to(cr, 4, 6.6, 9.2, 6.8, 9.2, 11.8);
            cairo_curve_to(cr, 9.2, 17.8, 2.8, 18, 1, 15);
            break;
        case 6:
            cairo_move_to(cr, 8.4, 2);
            cairo_curve_to(cr, 6, 0.2, 1, 0.8, 1, 11.5);
            Ellipse(cr, 5, 12.6, 4, 4.6);
            break;
        case 7:
            cairo_move_to(cr, 1, 1);
            cairo_line_to(cr, 9, 1);
            cairo_line_to(cr, 4, 17);
            break;
        case 8:
            Ellipse(cr, 5, 4.8, 3.5, 3.8);
            Ellipse(cr, 5, 12.9, 4.2, 4.3);
            break;
        default:
            Ellipse(cr, 5, 5.4, 4, 4.6);
            cairo_move_to(cr, 9, 6.5);
            cairo_curve_to(cr, 9, 17.2, 4, 18, 1.6, 16);
            break;
    }
}

// The path is laid down under the scaled matrix but stroked after cairo_restore. Cairo keeps the
// path across a restore, so the glyph grows with `scale` while the pen stays 3.4 pixels wide.
void StrokeGlyph(cairo_t* cr, double x, double y, double scale, void (*path)(cairo_t*, int),
                 int d) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Drops any path left on the context, which would otherwise be stroked as part of the glyph.
    cairo_new_path(cr);
    path(cr, d);
    cairo_restore(cr);
    cairo_set_line_width(cr, 3.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, kCream);
    cairo_stroke(cr);
}

// Uses the same 10 x 18 box as the digits. The unnamed int is there to match the function pointer
// StrokeGlyph takes.
void PercentPath(cairo_t* cr, int) {
    Ellipse(cr, 2.4, 4, 2, 2.6);
    Ellipse(cr, 7.6, 14, 2, 2.6);
    cairo_move_to(cr, 8.6, 1);
    cairo_line_to(cr, 1.4, 17);
}

// Takes two corners, whereas cairo_rectangle wants a width and height. It only adds to the path;
// the caller fills or strokes.
void Rect(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}

// A bevelled steel plate with corner rivets and a recessed window for the digits.
void Plate(cairo_t* cr, double x0, double y0, double x1, double y1, double wx0, double wy0,
           double wx1, double wy1) {
    Rect(cr, x0, y0, x1, y1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    Col hi = Shade(kPlate, 1.45), lo = Shade(kPlate, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, kPlate.r, kPlate.g, kPlate.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference once the pattern is its source, so ours can be released
    // here.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2);
    // A 2-pixel line is centred on its path, so the inset of 1 puts the whole dark border inside
    // the plate, from x0 to x0 + 2.
    Rect(cr, x0 + 1, y0 + 1, x1 - 1, y1 - 1);
    SetColour(cr, Hex(0x1C1E20));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    // The inset of 2.5 centres a 1-pixel highlight on the next pixel in, x0 + 2 to x0 + 3, so it
    // touches the dark border without covering it.
    Rect(cr, x0 + 2.5, y0 + 2.5, x1 - 2.5, y1 - 2.5);
    SetColour(cr, Shade(kPlate, 1.7), 0.7);
    cairo_stroke(cr);
    for (Pt p : {Pt{x0 + 6, y0 + 6}, Pt{x1 - 6, y0 + 6}, Pt{x0 + 6, y1 - 6}, Pt{x1 - 6, y1 - 6}}) {
        Ellipse(cr, p.x, p.y, 2, 2);
        SetColour(cr, Hex(0xA8A89C));
        cairo_fill(cr);
        // A smaller dark spot, shifted right and down, leaves the light rim showing at the rivet's
        // upper left.
        Ellipse(cr, p.x + 0.5, p.y + 0.6, 1, 1);
        SetColour(cr, Hex(0x303030));
        cairo_fill(cr);
    }
    Rect(cr, wx0, wy0, wx1, wy1);
    SetColour(cr, Hex(0x0E0F0C));
    cairo_fill(cr);
    // The window is painted over the plate, then darkened along its top and given a light line
    // below its bottom edge, which makes it look sunk in.
    Rect(cr, wx0 + 1, wy0 + 1, wx1 - 1, wy0 + 3);
    SetColour(cr, Hex(0x000000));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    // The half pixel centres the line on a pixel row, so it fills one row sharply instead of two
    // at half strength.
    cairo_move_to(cr, wx0, wy1 + 0.5);
    cairo_line_to(cr, wx1, wy1 + 0.5);
    SetColour(cr, Shade(kPlate, 1.8));
    cairo_stroke(cr);
}

// Sets the source only. It stays in force for the strokes and fills that follow until another
// colour is set.
void Brass(cairo_t* cr) {
    SetColour(cr, kBrassLight);
}

}  // namespace

// Returns the unlit crosshair, then the lit one. Glow, rim and cross are drawn on separate
// canvases and layered as finished pixels, so the hard edge is applied to each layer by itself.
// Coordinates use 20.5, the centre of pixel 20, to keep the shape symmetrical on the 41-pixel
// surface.
std::vector<RgbaFrame> CursorFrames() {
    std::vector<RgbaFrame> frames;
    for (int lit = 0; lit < 2; ++lit) {
        Canvas glow(41, 41, 20, 20), cross(41, 41, 20, 20);
        if (lit) {
            // Sprites have no partial transparency, so the glow is an opaque halo whose
            // colour fades from the lit ring outward, rather than a dither of lone pixels.
            cairo_t* g = glow.cr();
            // The gradient runs from radius 6 to 17, so its brightest stop at 0.45 lies at 6 +
            // 0.45 * 11, about 10.95, right under the ring of radius 11. The stroke below covers
            // radii 6.5 to 16.5, within that span.
            cairo_pattern_t* halo = cairo_pattern_create_radial(20.5, 20.5, 6, 20.5, 20.5, 17);
            cairo_pattern_add_color_stop_rgb(halo, 0, 0.55, 0.28, 0.06);
            cairo_pattern_add_color_stop_rgb(halo, 0.3, 0.98, 0.72, 0.3);
            cairo_pattern_add_color_stop_rgb(halo, 0.45, 1.0, 0.86, 0.45);
            cairo_pattern_add_color_stop_rgb(halo, 0.62, 0.98, 0.72, 0.3);
            cairo_pattern_add_color_stop_rgb(halo, 1, 0.55, 0.28, 0.06);
            cairo_set_source(g, halo);
            cairo_set_line_width(g, 10);
            Ellipse(g, 20.5, 20.5, 11.5, 11.5);
            cairo_stroke(g);
            cairo_pattern_destroy(halo);
        }
        cairo_t* cr = cross.cr();
        Col c = lit ? Hex(0xFFE066) : Hex(0xE8F4E0);
        double w = lit ? 2.6 : 2.0;
        cairo_set_line_width(cr, w);
        Ellipse(cr, 20.5, 20.5, 11, 11);
        SetColour(cr, c);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        // The arms run from 5 to 17 pixels out, crossing the ring at 11 and leaving a gap around
        // the centre square.
        for (Pt d : {Pt{1, 0}, Pt{-1, 0}, Pt{0, 1}, Pt{0, -1}}) {
            cairo_move_to(cr, 20.5 + d.x * 5, 20.5 + d.y * 5);
            cairo_line_to(cr, 20.5 + d.x * 17, 20.5 + d.y * 17);
        }
        cairo_stroke(cr);
        Rect(cr, 19.5, 19.5, 21.5, 21.5);
        cairo_fill(cr);
        // In the unlit frame nothing was drawn on the glow canvas, so this gives an all-clear base
        // for the layers.
        std::vector<Rgba> px = glow.Pixels(Edge::kHard);
        // Crisp lines with a dark rim, so the crosshair reads on bright sky and dark ground.
        Canvas rim(41, 41, 20, 20);
        cairo_t* r = rim.cr();
        // Two pixels wider than the cross's line, so one dark pixel shows on either side. The arms
        // below also start one pixel nearer the centre and end one further out.
        cairo_set_line_width(r, w + 2);
        Ellipse(r, 20.5, 20.5, 11, 11);
        SetColour(r, Hex(0x101810));
        cairo_stroke(r);
        for (Pt d : {Pt{1, 0}, Pt{-1, 0}, Pt{0, 1}, Pt{0, -1}}) {
            cairo_move_to(r, 20.5 + d.x * 4, 20.5 + d.y * 4);
            cairo_line_to(r, 20.5 + d.x * 18, 20.5 + d.y * 18);
        }
        cairo_stroke(r);
        // Order matters: the rim covers the glow, and the cross then covers the middle of the rim.
        Over(px, rim.Pixels(Edge::kHard));
        Over(px, cross.Pixels(Edge::kHard));
        frames.push_back(CropFrame(px, 41, 41, 20, 20, true));
    }
    return frames;
}

std::vector<RgbaFrame> CounterFrames() {
    // The strip is 60 + 10 * 30 = 360 wide and 12 + 53 = 65 high, which ends exactly at the last
    // digit cell.
    constexpr int kWidth = kDigitStripX + 10 * kDigitWidth, kHeight = kGlyphTop + kGlyphHeight;
    Canvas strip(kWidth, kHeight, 0, 0);
    cairo_t* cr = strip.cr();
    // The 18-unit glyph box becomes 32.4 pixels high, from y 22 to 54.4, which leaves room for the
    // round pen inside the 12 to 65 cell.
    const double scale = 1.8, top = kGlyphTop + 10;
    for (int slot = 0; slot < 10; ++slot) {
        int digit = (slot + 1) % 10;  // the strip runs 1, 2, ..., 9, 0
        StrokeGlyph(cr, kDigitStripX + slot * kDigitWidth + 6, top, scale, DigitPath, digit);
    }
    StrokeGlyph(cr, kPercentX + 3, top, scale, PercentPath, 0);
    // The clock's separator is drawn 7 pixels higher than the digits; its dots sit level
    // with the digits' upper and lower bowls.
    for (double y : {top + 7 + 5.5 * scale, top + 7 + 13.5 * scale}) {
        // Each dot spans x 10.5 to 14.5, leaving 1.5 pixels on both sides within the separator's
        // cell, x 9 to 16.
        Rect(cr, kColonX + 1.5, y - 2.2, kColonX + 5.5, y + 2.2);
        SetColour(cr, kCream);
        cairo_fill(cr);
    }
    // Cropping would shift the glyphs away from the source rectangles given by the constants in
    // the header, so the full surface is kept.
    return {strip.Take(Edge::kHard, false)};
}

// Returns clock, score and base health in that order. The three share one 800 x 80 coordinate
// space, and each pivot turns those positions into offsets: the score plate starts at x 334 with
// its pivot at 368, so its frame gets an ox of -34.
std::vector<RgbaFrame> PanelFrames() {
    std::vector<RgbaFrame> frames;
    {  // clock, painted at (7, 6)
        Canvas c(800, 80, 7, 6);
        cairo_t* cr = c.cr();
        Plate(cr, 7, 6, 104, 79, 11, 31, 100, 75);
        Ellipse(cr, 55.5, 19, 8, 8);  // stopwatch
        cairo_set_line_width(cr, 2);
        Brass(cr);
        cairo_stroke(cr);
        Rect(cr, 53.5, 7.5, 57.5, 11);
        cairo_fill(cr);
        cairo_move_to(cr, 55.5, 19);
        cairo_line_to(cr, 59, 14.5);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        frames.push_back(c.Take(Edge::kHard));
    }
    {  // score, painted at (368, 5)
        Canvas c(800, 80, 368, 5);
        cairo_t* cr = c.cr();
        Plate(cr, 334, 5, 474, 79, 338, 31, 470, 75);
        Brass(cr);  // a falling aircraft and a burst
        Polygon(cr, {{396, 12}, {414, 20}, {412, 23}, {394, 15}});
        cairo_fill(cr);
        Polygon(cr, {{402, 10}, {406, 10}, {408, 25}, {404, 25}});
        cairo_fill(cr);
        for (int k = 0; k < 8; ++k) {
            // Eight rays 45 degrees apart, alternately 8 and 4 pixels long, make the burst a star.
            double a = k * M_PI / 4;
            double l = k % 2 ? 4 : 8;
            cairo_move_to(cr, 424, 22);
            cairo_line_to(cr, 424 + std::cos(a) * l, 22 + std::sin(a) * l);
        }
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        frames.push_back(c.Take(Edge::kHard));
    }
    {  // base health, painted at (711, 4)
        Canvas c(800, 80, 711, 4);
        cairo_t* cr = c.cr();
        Plate(cr, 697, 4, 800, 79, 701, 31, 797, 75);
        Brass(cr);  // anchor
        cairo_set_line_width(cr, 2);
        Ellipse(cr, 749, 10, 2.5, 2.5);
        cairo_stroke(cr);
        cairo_move_to(cr, 749, 12.5);
        cairo_line_to(cr, 749, 27);
        cairo_move_to(cr, 743, 16);
        cairo_line_to(cr, 755, 16);
        cairo_move_to(cr, 740, 21);
        cairo_curve_to(cr, 741, 27, 757, 27, 758, 21);
        cairo_stroke(cr);
        frames.push_back(c.Take(Edge::kHard));
    }
    return frames;
}

// Returns the bar, then the marker that goes over it. Canvas y 1 on the bar stands for the paint
// height 521.
std::vector<RgbaFrame> HeatBarFrames() {
    std::vector<RgbaFrame> frames;
    {  // the bar, painted at (619, 521); heat 0 to 270 spans x 619 to 799
        Canvas c(800, 80, 619, 1);
        cairo_t* cr = c.cr();
        Plate(cr, 596, 2, 800, 42, 617, 9, 799, 33);
        // The gradient covers the same 180 pixels as the heat scale, at 1.5 heat per pixel, so a
        // colour always marks the same heat. The yellow stop at 0.55 falls at x 718, about heat
        // 148.
        cairo_pattern_t* g = cairo_pattern_create_linear(619, 0, 799, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.15, 0.45, 0.2);
        cairo_pattern_add_color_stop_rgb(g, 0.55, 0.85, 0.75, 0.15);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.12, 0.06);
        Rect(cr, 619, 12, 799, 30);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (int k = 0; k <= 9; ++k) {
            // Ticks are 20 pixels apart, or 30 heat, and each third one is longer, marking steps
            // of 90. The last begins at x 799, the final column of the canvas.
            double x = 619 + k * 20;
            Rect(cr, x, 12, x + 1, k % 3 == 0 ? 19 : 16);
            SetColour(cr, Hex(0x101010), 0.8);
            cairo_fill(cr);
        }
        Brass(cr);  // thermometer
        Ellipse(cr, 606, 28, 4, 4);
        cairo_fill(cr);
        Rect(cr, 604.5, 9, 607.5, 26);
        cairo_fill(cr);
        frames.push_back(c.Take(Edge::kHard));
    }
    {  // the marker, centred on its paint point
        // The pivot is the middle across but near the top in height. It shares the bar's pivot y
        // of 1, so equal y values on the two canvases line up when both are painted at the same
        // height.
        Canvas c(20, 60, 10, 1);
        cairo_t* cr = c.cr();
        Polygon(cr, {{4.5, 3}, {15.5, 3}, {10, 11}});
        Polygon(cr, {{4.5, 41}, {15.5, 41}, {10, 33}});
        Rect(cr, 9, 9, 11, 35);
        SetColour(cr, Hex(0xFFF4D0));
        cairo_fill(cr);
        frames.push_back(c.Take(Edge::kOutline));
    }
    return frames;
}

}  // namespace spritegen
