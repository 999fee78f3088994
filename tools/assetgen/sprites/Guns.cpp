// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/Guns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace spritegen {

namespace {

// The gun's paint point in the world: the machine gun stands 33 pixels right of the
// crosshair at y 541, the flak gun under the crosshair at y 848.
constexpr double kMachineGunX = 33, kMachineGunY = 541;
constexpr double kFlakY = 848;

Pt Add(Pt a, Pt b, double k = 1) {
    return {a.x + b.x * k, a.y + b.y * k};
}
Pt Dir(Pt from, Pt to, double* length) {
    double dx = to.x - from.x, dy = to.y - from.y, l = std::hypot(dx, dy);
    *length = l;
    return {dx / l, dy / l};
}

const Col kOlive = Hex(0x58603E);
const Col kSteel = Hex(0x4A4E52);
const Col kDarkSteel = Hex(0x2C2F33);
const Col kSand = Hex(0xA8946A);
const Col kBrass = Hex(0xC8A04A);

void FillLit(cairo_t* cr, Col c, double x0, double y0, double x1, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    Col hi = Shade(c, 1.35), lo = Shade(c, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, hi.r, hi.g, hi.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A tube from a to b, its width tapering from wa to wb, lit from the right.
void Tube(cairo_t* cr, Pt a, Pt b, double wa, double wb, Col c) {
    double l;
    Pt u = Dir(a, b, &l);
    Pt n{-u.y, u.x};
    Polygon(cr, {Add(a, n, -wa / 2), Add(b, n, -wb / 2), Add(b, n, wb / 2), Add(a, n, wa / 2)});
    Pt m = Add(a, u, l / 2);
    FillLit(cr, c, m.x - n.x * wa, m.y - n.y * wa, m.x + n.x * wa, m.y + n.y * wa);
}

void Sandbags(cairo_t* cr, double cx, double top, double halfWidth, int rows) {
    for (int r = 0; r < rows; ++r) {
        double y = top + r * 13;
        double w = halfWidth - r * 4;
        for (double x = cx - w + (r % 2) * 11; x < cx + w - 10; x += 22) {
            // x is negative at the left edge: a double below 0 has no uint32_t value, so
            // wrap it through a signed integer.
            const auto ix = static_cast<uint32_t>(static_cast<int64_t>(x));
            const auto ix7 = static_cast<uint32_t>(static_cast<int64_t>(x * 7));
            double jitter = Noise(ix7, static_cast<uint32_t>(r)) * 3;
            SmoothClosed(cr, {{x, y + 4},
                              {x + 4, y - 1 + jitter * 0.3},
                              {x + 18, y - 1},
                              {x + 23, y + 5},
                              {x + 19, y + 12},
                              {x + 4, y + 12}});
            FillLit(cr, Shade(kSand, 0.85 + 0.1 * Noise(ix, r, 3)), x, y + 12, x + 20, y - 2);
            // The sewn end and a crease across the bag.
            cairo_set_line_width(cr, 1);
            SetColour(cr, Shade(kSand, 0.55), 0.8);
            cairo_move_to(cr, x + 19, y + 1);
            cairo_line_to(cr, x + 20, y + 10);
            cairo_move_to(cr, x + 7, y + 2);
            cairo_curve_to(cr, x + 9, y + 6, x + 8, y + 8, x + 10, y + 11);
            cairo_stroke(cr);
        }
    }
}

void Rivets(cairo_t* cr, std::initializer_list<Pt> at) {
    for (const Pt& p : at) {
        Ellipse(cr, p.x, p.y, 1.6, 1.6);
        SetColour(cr, Hex(0x8A8E78));
        cairo_fill(cr);
    }
}

// Paint worn by weather on a plate: blotches a shade darker and lighter, chips of
// bare metal, a grime line at the foot. Drawn inside the current clip.
void Weathered(cairo_t* cr, double x0, double y0, double x1, double y1, Col base, uint32_t seed) {
    for (int k = 0; k < 40; ++k) {
        double x = x0 + (x1 - x0) * Noise(seed, k, 1), y = y0 + (y1 - y0) * Noise(seed, k, 2);
        double r = 5 + 12 * Noise(seed, k, 3);
        Ellipse(cr, x, y, r, r * (0.5 + 0.4 * Noise(seed, k, 4)));
        SetColour(cr, Shade(base, k % 2 ? 0.82 : 1.12), 0.35);
        cairo_fill(cr);
    }
    for (int k = 0; k < 26; ++k) {
        double x = x0 + (x1 - x0) * Noise(seed, k, 5), y = y0 + (y1 - y0) * Noise(seed, k, 6);
        Polygon(cr, {{x, y}, {x + 2.5, y - 0.6}, {x + 1.8, y + 1.4}});
        SetColour(cr, Hex(0x9A9C88), 0.8);
        cairo_fill(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1 - 36, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.17, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.17, 0.1, 0.55);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x0, y1 - 36, x1 - x0, 36);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// One of the crew seen from behind: a steel helmet over the shoulders of a khaki
// tunic, lit from the right; `lean` tips him toward his work.
void CrewMan(cairo_t* cr, double x, double y, double scale, double lean) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, lean);
    cairo_scale(cr, scale, scale);
    // Trousers and boots below the tunic, legs a little apart.
    Polygon(cr, {{-18, 66}, {-1, 66}, {-3, 130}, {-17, 130}});
    Polygon(cr, {{1, 66}, {18, 66}, {17, 130}, {3, 130}});
    FillLit(cr, Hex(0x5A5038), -18, 0, 18, 0);
    SmoothClosed(cr, {{-20, 74}, {-23, 22}, {-14, 8}, {0, 5}, {14, 8}, {23, 22}, {20, 74}});
    FillLit(cr, Hex(0x7A6A48), -22, 0, 22, 0);
    Polygon(cr, {{-20, 66}, {20, 66}, {20, 71}, {-20, 71}});  // the belt
    SetColour(cr, Hex(0x3E3624));
    cairo_fill(cr);
    // The seam down his back and a strap across it.
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Hex(0x4E4430));
    cairo_move_to(cr, 0, 10);
    cairo_line_to(cr, 1, 64);
    cairo_move_to(cr, -18, 20);
    cairo_line_to(cr, 16, 50);
    cairo_stroke(cr);
    Ellipse(cr, 0, 4, 6, 5);  // neck
    SetColour(cr, Hex(0x8A6448));
    cairo_fill(cr);
    // Helmet: a wide brim and a dome.
    Ellipse(cr, 0, -2, 15, 4.5);
    FillLit(cr, Hex(0x4A5232), -15, 0, 15, 0);
    SmoothClosed(cr, {{-10, -2}, {-9, -11}, {0, -15}, {9, -11}, {10, -2}});
    FillLit(cr, Hex(0x55603A), -10, 0, 10, -8);
    cairo_restore(cr);
}

// A loader with a clip of shells held up for the breech.
void Loader(cairo_t* cr, double x, double y, double scale) {
    CrewMan(cr, x, y, scale, -0.15);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    for (int k = 0; k < 4; ++k) {
        double sx = -30 + k * 5.5, sy = 10 - k * 1.5;
        Polygon(cr, {{sx, sy}, {sx + 4.5, sy}, {sx + 4.5, sy - 16}, {sx, sy - 16}});
        FillLit(cr, kBrass, sx, 0, sx + 4.5, 0);
        Polygon(cr, {{sx, sy - 16}, {sx + 4.5, sy - 16}, {sx + 2.2, sy - 23}});
        SetColour(cr, Hex(0x6A6E66));
        cairo_fill(cr);
    }
    Polygon(cr, {{-32, 10}, {-8, 4}, {-8, 8}, {-32, 14}});  // the clip
    SetColour(cr, kDarkSteel);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Shells ready to hand: a rack of them in their clips at the foot of the shield.
void ReadyRack(cairo_t* cr, double x, double y) {
    Polygon(cr, {{x, y}, {x + 52, y}, {x + 52, y - 26}, {x, y - 26}});
    FillLit(cr, Shade(kOlive, 0.7), x, 0, x + 52, 0);
    for (int k = 0; k < 7; ++k) {
        double sx = x + 4 + k * 6.6;
        Ellipse(cr, sx + 2.4, y - 26, 2.6, 1.6);
        SetColour(cr, Hex(0x7A7E74));
        cairo_fill(cr);
        Polygon(cr, {{sx, y - 26}, {sx + 4.8, y - 26}, {sx + 4.8, y - 34}, {sx, y - 34}});
        FillLit(cr, kBrass, sx, 0, sx + 4.8, 0);
    }
}

}  // namespace

double MachineGunBandTop(int index) {
    return index * double(kWorldHeight) / kMachineGunIndices;
}
double FlakBandTop(int index) {
    return index * double(kWorldHeight) / kFlakIndices;
}

int MachineGunIndex(bool up, int frame) {
    return up ? 20 - frame : frame + 21;
}
int FlakIndex(bool up, int frame) {
    return up ? 19 - frame : frame + 20;
}

GunPose MachineGunPose(int index) {
    GunPose p{};
    double cy = (MachineGunBandTop(index) + MachineGunBandTop(index + 1)) / 2;
    p.crosshair = {-kMachineGunX, cy - kMachineGunY};
    p.base[0] = {0, 14};
    double dist;
    Pt u = Dir(p.base[0], p.crosshair, &dist);
    // The barrel seen from behind shortens as it points away toward the horizon; its
    // muzzle stays short of the crosshair.
    p.length = std::clamp(dist - 40, 46.0, 240.0);
    // Depressed toward the ground just in front, the barrel points at the viewer's feet.
    if (u.y > 0) p.length = std::clamp(dist - 40, 30.0, 56.0);
    p.muzzle[0] = Add(p.base[0], u, p.length);
    p.flash[0] = Add(p.base[0], u, p.length + 9);
    Pt right{-u.y, u.x};
    p.eject[0] = Add(Add(p.base[0], u, -12), right, 10);
    p.base[1] = p.base[0];
    p.muzzle[1] = p.muzzle[0];
    p.flash[1] = p.flash[0];
    p.eject[1] = p.eject[0];
    return p;
}

GunPose FlakPose(int index) {
    GunPose p{};
    double cy = (FlakBandTop(index) + FlakBandTop(index + 1)) / 2;
    p.crosshair = {0, cy - kFlakY};
    double dist0;
    Dir({0, -170}, p.crosshair, &dist0);
    p.length = std::clamp(dist0 - 48, 40.0, 420.0);
    for (int b = 0; b < 2; ++b) {
        double side = b ? 1 : -1;
        p.base[b] = {15 * side, -170};
        double dist;
        // Twin barrels converge on the crosshair.
        Pt u = Dir(p.base[b], p.crosshair, &dist);
        p.muzzle[b] = Add(p.base[b], u, p.length);
        p.flash[b] = Add(p.base[b], u, p.length + 10);
        p.eject[b] = {36 * side, -160 + 28 * (p.length / 420.0)};
    }
    return p;
}

std::vector<RgbaFrame> MachineGunFrames(bool up) {
    std::vector<RgbaFrame> frames;
    const int count = up ? 21 : 20;
    const int w = 220, h = 420;
    const double px = 110, py = 290;
    for (int f = 0; f < count; ++f) {
        GunPose g = MachineGunPose(MachineGunIndex(up, f));
        Canvas canvas(w, h, px, py);
        cairo_t* cr = canvas.cr();
        cairo_translate(cr, px, py);
        // Fixed: pedestal on its base plate inside a ring of sandbags.
        Polygon(cr, {{-7, 14}, {7, 14}, {11, 96}, {-11, 96}});
        FillLit(cr, kSteel, -11, 0, 11, 0);
        Polygon(cr, {{-30, 92}, {30, 92}, {34, 100}, {-34, 100}});
        FillLit(cr, kDarkSteel, -34, 0, 34, 0);
        Sandbags(cr, 0, 82, 78, 3);
        // Turning: ammunition box, receiver, cooled barrel, ring sight, grips.
        double l;
        Pt u = Dir(g.base[0], g.muzzle[0], &l);
        Pt n{-u.y, u.x};
        Pt P = g.base[0];
        Polygon(cr, {Add(Add(P, u, -14), n, -9), Add(Add(P, u, 10), n, -9),
                     Add(Add(P, u, 10), n, -24), Add(Add(P, u, -14), n, -24)});
        FillLit(cr, kOlive, P.x - 24, P.y, P.x, P.y);
        // The belt feeds from the box into the receiver, a row of brass rounds.
        for (int k = 0; k < 6; ++k) {
            Pt r = Add(Add(P, u, -8 + 3.2 * k), n, -9 + 1.2 * k);
            Ellipse(cr, r.x, r.y, 2.2, 2.2);
            FillLit(cr, kBrass, r.x - 2, r.y, r.x + 2, r.y);
        }
        Tube(cr, Add(Add(P, u, -12), n, -16), Add(Add(P, u, 8), n, -16), 2, 2,
             Shade(kOlive, 0.6));                                    // the box's lid hinge
        Tube(cr, Add(P, u, -30), Add(P, u, -22), 4, 4, kDarkSteel);  // spade grips
        Tube(cr, Add(Add(P, u, -30), n, -9), Add(Add(P, u, -30), n, 9), 4, 4, kDarkSteel);
        Tube(cr, Add(P, u, -24), Add(P, u, 14), 18, 15, kSteel);  // receiver
        Tube(cr, Add(Add(P, u, -6), n, 9), Add(Add(P, u, 2), n, 13), 3, 3,
             kDarkSteel);                                              // cocking handle
        Tube(cr, Add(P, u, 12), Add(P, u, l * 0.82), 14, 11, kOlive);  // cooling jacket
        // Its louvres in two rows, lit on the sun's side, and bands round it.
        double holes = std::floor((l * 0.82 - 20) / 9);
        for (int k = 0; k < holes; ++k) {
            for (double side : {-2.8, 2.8}) {
                Pt c = Add(Add(P, u, 20 + 9 * k), n, side);
                Ellipse(cr, c.x, c.y, 1.5, 1.5);
                SetColour(cr, Hex(0x1E2118));
                cairo_fill(cr);
            }
            if (k % 4 == 3)
                Tube(cr, Add(P, u, 24 + 9 * k), Add(P, u, 26 + 9 * k), 15, 15, Shade(kOlive, 0.75));
        }
        Tube(cr, Add(Add(P, u, 16), n, 5.5), Add(Add(P, u, l * 0.8), n, 4.5), 1.2, 1.2,
             Shade(kOlive, 1.45));  // the lit edge of the jacket
        Tube(cr, Add(P, u, l * 0.8), g.muzzle[0], 5, 4, kDarkSteel);
        Tube(cr, Add(g.muzzle[0], u, -6), g.muzzle[0], 8, 8, kDarkSteel);  // flash hider
        Pt ring = Add(P, u, std::min(l * 0.55, 90.0));
        cairo_set_line_width(cr, 1.6);
        Ellipse(cr, ring.x, ring.y, 10, 10);
        SetColour(cr, kDarkSteel);
        cairo_stroke(cr);
        Tube(cr, Add(ring, n, -10), Add(ring, n, 10), 1.2, 1.2, kDarkSteel);
        // Splinter shield across the gun, just ahead of the trunnion.
        Pt sh = Add(P, u, 20);
        Polygon(cr, {Add(Add(sh, n, -26), u, -3), Add(Add(sh, n, 22), u, -3),
                     Add(Add(sh, n, 20), u, 3), Add(Add(sh, n, -24), u, 3)});
        FillLit(cr, Shade(kOlive, 0.9), sh.x - n.x * 26, sh.y - n.y * 26, sh.x + n.x * 22,
                sh.y + n.y * 22);
        Ellipse(cr, P.x, P.y, 7, 7);  // trunnion
        FillLit(cr, kDarkSteel, P.x - 7, P.y, P.x + 7, P.y);
        frames.push_back(canvas.Take(Edge::kOutline));
    }
    return frames;
}

std::vector<RgbaFrame> FlakFrames(bool up) {
    std::vector<RgbaFrame> frames;
    const int w = 280, h = 640;
    const double px = 140, py = 620;
    for (int f = 0; f < 20; ++f) {
        GunPose g = FlakPose(FlakIndex(up, f));
        Canvas canvas(w, h, px, py);
        cairo_t* cr = canvas.cr();
        cairo_translate(cr, px, py);
        // Shield: a wide curved plate with a slot the barrels rise through.
        auto shield = [cr] {
            SmoothClosed(cr, {{-112, 0},
                              {-116, -120},
                              {-92, -176},
                              {-40, -196},
                              {-22, -200},
                              {22, -200},
                              {40, -196},
                              {92, -176},
                              {116, -120},
                              {112, 0}});
        };
        shield();
        FillLit(cr, kOlive, -116, 0, 116, -80);
        // Everything on the plate stays inside its outline, which keeps each frame's size.
        cairo_save(cr);
        shield();
        cairo_clip(cr);
        // A pixel short of the top and foot, where the plate's soft edge would grow.
        cairo_rectangle(cr, -117, -198.5, 234, 197.5);
        cairo_clip(cr);
        Weathered(cr, -116, -200, 116, 0, kOlive, 0x5A1E);
        // The plate's curve catches the low sun on its right.
        cairo_pattern_t* sun = cairo_pattern_create_radial(70, -150, 4, 70, -150, 110);
        cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.9, 0.7, 0.22);
        cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.9, 0.7, 0);
        cairo_set_source(cr, sun);
        cairo_paint(cr);
        cairo_pattern_destroy(sun);
        // Welded seams between the three plates, each with a lit lip.
        for (double sx : {-58.0, 58.0}) {
            cairo_set_line_width(cr, 2);
            SetColour(cr, Shade(kOlive, 0.5));
            cairo_move_to(cr, sx, -190);
            cairo_curve_to(cr, sx * 1.05, -120, sx * 1.02, -60, sx, 0);
            cairo_stroke(cr);
            cairo_set_line_width(cr, 1);
            SetColour(cr, Shade(kOlive, 1.4), 0.7);
            cairo_move_to(cr, sx + 1.5, -190);
            cairo_curve_to(cr, sx * 1.05 + 1.5, -120, sx * 1.02 + 1.5, -60, sx + 1.5, 0);
            cairo_stroke(cr);
        }
        // The rolled upper rim.
        cairo_set_line_width(cr, 4);
        SetColour(cr, Shade(kOlive, 1.3), 0.6);
        cairo_move_to(cr, -114, -124);
        cairo_curve_to(cr, -100, -190, 100, -190, 114, -124);
        cairo_stroke(cr);
        // The crew behind the shield, backs to us: the layer at the handwheel on the
        // left, the trainer on the right, a loader bringing up a clip, the ready rack.
        CrewMan(cr, -64, -112, 1.05, 0.12);
        CrewMan(cr, 60, -106, 1.0, -0.1);
        ReadyRack(cr, -26, -2);
        Loader(cr, 86, -44, 0.95);
        cairo_restore(cr);
        Polygon(cr, {{-28, -200}, {28, -200}, {24, -158}, {-24, -158}});
        SetColour(cr, Hex(0x23261C));
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, -108, -110);
        cairo_curve_to(cr, -60, -150, 60, -150, 108, -110);
        SetColour(cr, Shade(kOlive, 0.6));
        cairo_stroke(cr);
        Rivets(cr, {{-100, -100},
                    {-70, -132},
                    {-36, -146},
                    {36, -146},
                    {70, -132},
                    {100, -100},
                    {-104, -40},
                    {104, -40}});
        for (int b = 0; b < 2; ++b) {
            double l;
            Pt u = Dir(g.base[b], g.muzzle[b], &l);
            Tube(cr, g.base[b], Add(g.base[b], u, std::min(l, 60.0)), 15, 13,
                 kSteel);  // recoil sleeve
            Tube(cr, g.base[b], g.muzzle[b], 9, 7, kSteel);
            Tube(cr, Add(g.muzzle[b], u, -14), g.muzzle[b], 12, 12, kDarkSteel);  // muzzle brake
            Tube(cr, Add(g.muzzle[b], u, -9), Add(g.muzzle[b], u, -7), 14, 14, Hex(0x15171A));
        }
        // Breech blocks and the cradle between them, nearest the viewer.
        Polygon(cr, {{-34, -178}, {34, -178}, {30, -140}, {-30, -140}});
        FillLit(cr, kDarkSteel, -34, -160, 34, -160);
        for (int b = 0; b < 2; ++b) {
            double side = b ? 1 : -1;
            Polygon(cr,
                    {{side * 10, -186}, {side * 30, -186}, {side * 30, -150}, {side * 10, -150}});
            FillLit(cr, kSteel, side * 10, -160, side * 30, -160);
        }
        Ellipse(cr, -52, -150, 13, 13);  // elevating handwheel
        cairo_set_line_width(cr, 3);
        SetColour(cr, kDarkSteel);
        cairo_stroke(cr);
        Tube(cr, {-52, -163}, {-52, -137}, 2, 2, kDarkSteel);
        Tube(cr, {-65, -150}, {-39, -150}, 2, 2, kDarkSteel);
        frames.push_back(canvas.Take(Edge::kOutline));
    }
    return frames;
}

}  // namespace spritegen
