// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/Guns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace spritegen {

namespace {

// The gun's paint point in the world: the machine gun stands 33 pixels right of the
// crosshair at y 541, the flak gun under the crosshair at y 848.
constexpr double kMachineGunX = 33, kMachineGunY = 541;
// The machine gun's trunnion, where its barrel leaves the mount, below the paint point.
constexpr double kTrunnionY = 14;
constexpr double kFlakY = 848;

Pt Add(Pt a, Pt b, double k = 1) {
    return {a.x + b.x * k, a.y + b.y * k};
}
// The two points must differ: a zero length divides 0 by 0 and spreads NaN into the path. The aim
// calls keep clear of that, as the crosshair is 33 pixels beside the machine gun's base and 15
// beside each flak barrel's.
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

// Fills the current path, which the caller has to build first, and uses it up. The dark end of the
// gradient lies at (x0, y0) and the light end at (x1, y1).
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
    // The direction turned a quarter: for a tube pointing up the screen, u = (0, -1) gives n = (1,
    // 0), the viewer's right.
    Pt n{-u.y, u.x};
    Polygon(cr, {Add(a, n, -wa / 2), Add(b, n, -wb / 2), Add(b, n, wb / 2), Add(a, n, wa / 2)});
    Pt m = Add(a, u, l / 2);
    // The gradient runs over twice the width wa, so at that end the tube covers only 0.25 to 0.75
    // of it and misses the extreme tones.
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

// Where the low sun catches a curved plate: a warm glow fading out from `at`, painted
// inside the current clip.
void SunGlow(cairo_t* cr, Pt at, double inner, double outer, double alpha) {
    cairo_pattern_t* sun = cairo_pattern_create_radial(at.x, at.y, inner, at.x, at.y, outer);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.9, 0.7, alpha);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.9, 0.7, 0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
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

// The machine gun is modelled in three dimensions and projected, so that the barrel
// foreshortens and tapers as it points away. Camera space: x right, y up, z away from
// the viewer, who stands behind the gun and a little above it looking level.
struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double DotV(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Unit(V3 a) {
    return a * (1 / std::sqrt(DotV(a, a)));
}

// The trunnion lies kEyeDepth ahead of the eye and kEyeHeight below it, and is drawn at
// one pixel to the unit where the poses put the barrel's base.
constexpr double kEyeDepth = 420, kEyeHeight = 110, kBarrel = 250;
const V3 kTrunnion{0, -kEyeHeight, kEyeDepth};
const V3 kSun = Unit({0.75, 0.5, -0.35});  // low in the east, a little behind the viewer
const Pt kSun2{0.8, -0.6};

Pt Project(V3 p) {
    return {kEyeDepth * p.x / p.z, kTrunnionY - kEyeHeight - kEyeDepth * p.y / p.z};
}
double ScaleAt(V3 p) {
    return kEyeDepth / p.z;
}

// Axes of a moving part: `a` forward, `s` to its right, `w` up, from origin `o`.
struct Frame {
    V3 o, a, s, w;
    V3 At(double along, double side, double up) const { return o + a * along + s * side + w * up; }
};

double Lambert(V3 normal) {
    return 0.52 + 0.78 * std::max(0.0, DotV(Unit(normal), kSun));
}

void PathOf(cairo_t* cr, const std::vector<Pt>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, pts[i].x, pts[i].y);
        else
            cairo_line_to(cr, pts[i].x, pts[i].y);
    }
    cairo_close_path(cr);
}

std::vector<Pt> Hull(std::vector<Pt> p) {
    std::sort(p.begin(), p.end(),
              [](Pt a, Pt b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto turn = [](Pt o, Pt a, Pt b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Pt> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// Fills the current path with a round metal look from `from` (the shadowed side) to `to`
// (the sun's side): a highlight near the sun's side and a darker rim beyond it.
void FillRound(cairo_t* cr, Col c, Pt from, Pt to) {
    cairo_pattern_t* g = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    const std::pair<double, double> stops[] = {
        {0, 0.42}, {0.3, 0.72}, {0.62, 1.05}, {0.8, 1.5}, {1, 0.95}};
    for (auto [at, k] : stops) {
        Col s = Shade(c, k);
        cairo_pattern_add_color_stop_rgb(g, at, s.r, s.g, s.b);
    }
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A cylinder (or cone) from p to q, radii rp and rq; its rear cap shows when `cap`.
void Cylinder(cairo_t* cr, V3 p, V3 q, double rp, double rq, Col c, bool cap = false) {
    V3 d = Unit(q - p);
    V3 e1 = Unit(Cross(d, std::fabs(d.y) < 0.9 ? V3{0, 1, 0} : V3{1, 0, 0}));
    V3 e2 = Cross(d, e1);
    std::vector<Pt> pts;
    std::vector<Pt> near;
    for (int k = 0; k < 24; ++k) {
        double t = k * M_PI / 12;
        V3 r = e1 * std::cos(t) + e2 * std::sin(t);
        pts.push_back(Project(p + r * rp));
        pts.push_back(Project(q + r * rq));
        near.push_back(Project(p + r * rp));
    }
    std::vector<Pt> h = Hull(pts);
    Pt a = Project(p), b = Project(q);
    double len = std::hypot(b.x - a.x, b.y - a.y);
    Pt n = len > 0.5 ? Pt{-(b.y - a.y) / len, (b.x - a.x) / len} : kSun2;
    if (n.x * kSun2.x + n.y * kSun2.y < 0) n = {-n.x, -n.y};
    double lo = 1e9, hi = -1e9;
    for (const Pt& v : h) {
        lo = std::min(lo, v.x * n.x + v.y * n.y);
        hi = std::max(hi, v.x * n.x + v.y * n.y);
    }
    Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    double mid = m.x * n.x + m.y * n.y;
    PathOf(cr, h);
    FillRound(cr, c, {m.x + n.x * (lo - mid), m.y + n.y * (lo - mid)},
              {m.x + n.x * (hi - mid), m.y + n.y * (hi - mid)});
    if (cap && DotV(d, p) > 0) {  // the end facing the eye
        PathOf(cr, Hull(near));
        SetColour(cr, Shade(c, Lambert(d * -1) * 0.9));
        cairo_fill(cr);
    }
}

// A box in a frame's axes, its visible faces lit by the sun.
void Block(cairo_t* cr, const Frame& f, double a0, double a1, double s0, double s1, double w0,
           double w1, Col c) {
    struct Face {
        V3 normal;
        V3 corner[4];
    };
    auto P = [&](double a, double s, double w) { return f.At(a, s, w); };
    const Face faces[] = {
        {f.a * -1, {P(a0, s0, w0), P(a0, s1, w0), P(a0, s1, w1), P(a0, s0, w1)}},
        {f.a, {P(a1, s0, w0), P(a1, s1, w0), P(a1, s1, w1), P(a1, s0, w1)}},
        {f.s * -1, {P(a0, s0, w0), P(a1, s0, w0), P(a1, s0, w1), P(a0, s0, w1)}},
        {f.s, {P(a0, s1, w0), P(a1, s1, w0), P(a1, s1, w1), P(a0, s1, w1)}},
        {f.w * -1, {P(a0, s0, w0), P(a1, s0, w0), P(a1, s1, w0), P(a0, s1, w0)}},
        {f.w, {P(a0, s0, w1), P(a1, s0, w1), P(a1, s1, w1), P(a0, s1, w1)}},
    };
    for (const Face& face : faces) {
        V3 centre = (face.corner[0] + face.corner[2]) * 0.5;
        if (DotV(face.normal, centre) >= 0) continue;
        std::vector<Pt> pts;
        for (const V3& v : face.corner)
            pts.push_back(Project(v));
        PathOf(cr, pts);
        Col lit = Shade(c, Lambert(face.normal));
        SetColour(cr, lit);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.7);
        SetColour(cr, Shade(lit, 0.7), 0.8);
        cairo_stroke(cr);
    }
}

// A cartridge lying on a belt: brass case and a dark bullet, along the frame's `a`.
void Cartridge(cairo_t* cr, const Frame& f, double along, double side, double up) {
    Cylinder(cr, f.At(along - 4, side, up), f.At(along + 2, side, up), 1.3, 1.3, kBrass);
    Cylinder(cr, f.At(along + 2, side, up), f.At(along + 5, side, up), 1.2, 0.5, Hex(0x6A5A3A));
}

// The point on the line of sight through screen point m that lies a barrel's length
// from the trunnion, the far one: the barrel points away from the viewer.
V3 MuzzleInDepth(Pt m) {
    V3 r{m.x / kEyeDepth, (kTrunnionY - kEyeHeight - m.y) / kEyeDepth, 1};
    double rr = DotV(r, r), rt = DotV(r, kTrunnion);
    double disc = rt * rt - rr * (DotV(kTrunnion, kTrunnion) - kBarrel * kBarrel);
    return r * ((rt + std::sqrt(std::max(disc, 0.0))) / rr);
}

// The splinter shield on the traversing head: a plate curved back at its wings with a
// slot the gun elevates in, weathered, riveted and catching the sun on its right.
void Shield(cairo_t* cr, const Frame& head) {
    constexpr double kHalf = 42, kTop = 30, kFoot = -32, kSlot = 8;
    auto at = [&](double side, double up) {
        return Project(head.At(24 - 0.005 * side * side, side, up));
    };
    std::vector<Pt> outline;
    for (double s = -kHalf; s <= kHalf; s += 6)
        outline.push_back(at(s, kFoot));
    for (double s = kHalf; s >= kSlot; s -= 6)
        outline.push_back(at(s, s > kHalf - 7 ? kTop - 8 : kTop));
    for (Pt p :
         {Pt{kSlot, kTop}, Pt{kSlot, -3}, Pt{5, -6}, Pt{-5, -6}, Pt{-kSlot, -3}, Pt{-kSlot, kTop}})
        outline.push_back(at(p.x, p.y));
    for (double s = -kSlot - 6; s >= -kHalf; s -= 6)
        outline.push_back(at(s, s < -kHalf + 7 ? kTop - 8 : kTop));
    Pt l = at(-kHalf, 0), r = at(kHalf, 0);
    PathOf(cr, outline);
    FillLit(cr, kOlive, l.x, l.y, r.x, r.y);
    cairo_save(cr);
    PathOf(cr, outline);
    cairo_clip(cr);
    Pt top = at(-kHalf, kTop), foot = at(kHalf, kFoot);
    // The flak's weathering at a smaller scale, to suit the smaller plate.
    cairo_save(cr);
    cairo_scale(cr, 0.4, 0.4);
    Weathered(cr, top.x / 0.4, top.y / 0.4, foot.x / 0.4, foot.y / 0.4, kOlive, 0x3C7);
    cairo_restore(cr);
    SunGlow(cr, at(28, 14), 2, 40, 0.3);
    // Welded seams between the centre plate and the wings, each with a lit lip.
    for (double s : {-24.0, 24.0}) {
        Pt a = at(s, kTop), b = at(s, kFoot);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, Shade(kOlive, 0.5));
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.7);
        SetColour(cr, Shade(kOlive, 1.45), 0.7);
        cairo_move_to(cr, a.x + 1, a.y);
        cairo_line_to(cr, b.x + 1, b.y);
        cairo_stroke(cr);
    }
    // The rolled rim along the top.
    cairo_set_line_width(cr, 1.6);
    SetColour(cr, Shade(kOlive, 1.35), 0.75);
    for (double s0 : {-kHalf + 6, kSlot}) {
        Pt a = at(s0, kTop - 1.5), b = at(s0 + kHalf - kSlot - 6, kTop - 1.5);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    for (double s : {-36.0, -16.0, 16.0, 36.0})
        for (double u : {kTop - 6, kFoot + 5}) {
            Pt p = at(s, u);
            Ellipse(cr, p.x, p.y, 1.1, 1.1);
            SetColour(cr, Hex(0x8A8E78));
            cairo_fill(cr);
        }
}

// The cooling jacket's holes: rows round the tube, only the ones facing the eye, each
// narrowed across the tube as it turns away and along it as the tube points away.
void JacketHoles(cairo_t* cr, const Frame& gun, double from, double to, double radius) {
    Pt axis0 = Project(gun.At(from, 0, 0)), axis1 = Project(gun.At(to, 0, 0));
    double angle = std::atan2(axis1.y - axis0.y, axis1.x - axis0.x);
    int row = 0;
    for (double at = from; at < to; at += 8, ++row) {
        V3 centre = gun.At(at, 0, 0);
        double along = std::sqrt(std::max(0.1, 1 - std::pow(DotV(gun.a, Unit(centre)), 2)));
        for (int j = 0; j < 10; ++j) {
            double t = (j + 0.5 * (row % 2)) * M_PI / 5;
            V3 n = gun.s * std::cos(t) + gun.w * std::sin(t);
            V3 p = centre + n * radius;
            double facing = -DotV(n, p) / std::sqrt(DotV(p, p));
            if (facing < 0.35) continue;
            Pt q = Project(p);
            double k = ScaleAt(p) * 1.25;
            cairo_save(cr);
            cairo_translate(cr, q.x, q.y);
            cairo_rotate(cr, angle);
            Ellipse(cr, 0, 0, k * along, k * facing);
            cairo_restore(cr);
            SetColour(cr, Hex(0x1A1C14), 0.9);
            cairo_fill(cr);
        }
        if (row % 5 == 4)
            Cylinder(cr, gun.At(at + 3, 0, 0), gun.At(at + 5, 0, 0), radius + 0.5, radius + 0.5,
                     Shade(kOlive, 0.8));
    }
}

// The gunner at the spade grips, back to us, standing in the pit: the sandbags hide his
// legs. With the gun raised he stands over the low breech, helmet and shoulders in front
// of it; with it depressed the breech rises to his chest and the gun is drawn over him,
// so that the barrel stays in view.
void Gunner(cairo_t* cr, const Frame& gun, bool overGun) {
    Pt grip = Project(gun.At(-44, 0, 0));
    // Behind a depressed gun he stands to its right, clear of the barrel going down.
    double x = grip.x + std::clamp(-gun.a.y * 30, 0.0, 10.0), y = grip.y + (overGun ? 5 : -9);
    cairo_save(cr);
    cairo_rectangle(cr, -1000, -1000, 2000, 1000 + 88);  // the pit's rim
    cairo_clip(cr);
    for (double side : {-1.0, 1.0}) {
        Pt hand = Project(gun.At(-44, 7 * side, 1));
        Pt shoulder{x + 14 * side, y + 10};
        cairo_set_line_width(cr, 5.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, Hex(side > 0 ? 0x4E5C78 : 0x303A50));
        cairo_move_to(cr, shoulder.x, shoulder.y);
        cairo_line_to(cr, hand.x, hand.y);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        Ellipse(cr, hand.x, hand.y, 2.6, 2.8);
        SetColour(cr, Hex(side > 0 ? 0x9A7456 : 0x7A5640));
        cairo_fill(cr);
    }
    // Broad shoulders in a sailor's blue jumper, webbing crossed on the back, a belt.
    const Col tunic = Hex(0x3C4862);
    Polygon(cr, {{x - 11, y + 40}, {x - 1, y + 40}, {x - 2, y + 110}, {x - 12, y + 110}});
    Polygon(cr, {{x + 1, y + 40}, {x + 11, y + 40}, {x + 12, y + 110}, {x + 2, y + 110}});
    FillLit(cr, Shade(tunic, 0.8), x - 12, y, x + 12, y);  // his legs, down into the pit
    SmoothClosed(cr, {{x - 17, y + 8},
                      {x - 12, y + 2},
                      {x, y},
                      {x + 12, y + 2},
                      {x + 17, y + 8},
                      {x + 15, y + 24},
                      {x + 11, y + 44},
                      {x - 11, y + 44},
                      {x - 15, y + 24}});
    FillLit(cr, tunic, x - 17, y, x + 17, y);
    cairo_set_line_width(cr, 1.3);
    SetColour(cr, Hex(0x8A8262), 0.85);
    cairo_move_to(cr, x - 10, y + 3);
    cairo_line_to(cr, x + 7, y + 36);
    cairo_move_to(cr, x + 10, y + 3);
    cairo_line_to(cr, x - 7, y + 36);
    cairo_stroke(cr);
    Polygon(cr, {{x - 12, y + 36}, {x + 12, y + 36}, {x + 12, y + 40}, {x - 12, y + 40}});
    SetColour(cr, Hex(0x8A7E58));
    cairo_fill(cr);
    Ellipse(cr, x, y + 1, 4.5, 3.5);  // neck
    SetColour(cr, Hex(0x8A6448));
    cairo_fill(cr);
    // The steel helmet: a wide brim, a dome lit on its right.
    Ellipse(cr, x, y - 2, 12, 3.8);
    FillLit(cr, Hex(0x4A5232), x - 12, y, x + 12, y);
    SmoothClosed(
        cr,
        {{x - 8.5, y - 2}, {x - 7.5, y - 9.5}, {x, y - 13}, {x + 7.5, y - 9.5}, {x + 8.5, y - 2}});
    FillLit(cr, Hex(0x55603A), x - 8, y, x + 9, y - 8);
    cairo_restore(cr);
}

}  // namespace

// Has to work for index 41 too, one past the last aim index: the pose of index 40 needs the lower
// edge of its band, 768. A band is 768 / 41, about 18.7 pixels high.
double MachineGunBandTop(int index) {
    return index * double(kWorldHeight) / kMachineGunIndices;
}
double FlakBandTop(int index) {
    return index * double(kWorldHeight) / kFlakIndices;
}

// Both anims start in the middle and swing outward: up runs from index 20 at frame 0 to index 0 at
// frame 20, down from 21 at frame 0 to 40 at frame 19. Together they cover the 41 indices once
// each, so up needs one frame more.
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
    p.base[0] = {0, kTrunnionY};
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
    // Measured from the midpoint between the bases, so both barrels get the same length. Index 0
    // is 668 away and is capped at 420; index 39 is 80 away and is raised to 40.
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
    const V3 kUp{0, 1, 0};
    for (int f = 0; f < count; ++f) {
        GunPose g = MachineGunPose(MachineGunIndex(up, f));
        Canvas canvas(w, h, px, py);
        cairo_t* cr = canvas.cr();
        cairo_translate(cr, px, py);
        V3 muzzle = MuzzleInDepth(g.muzzle[0]);
        V3 toMuzzle = muzzle - kTrunnion;
        double length = std::sqrt(DotV(toMuzzle, toMuzzle));
        V3 a = toMuzzle * (1 / length);
        V3 side = Unit(Cross(kUp, a));
        const Frame gun{kTrunnion, a, side, Cross(a, side)};
        V3 ahead = Unit({a.x, 0, a.z});
        const Frame head{kTrunnion, ahead, Unit(Cross(kUp, ahead)), kUp};
        auto below = [](double dy) { return kTrunnion + V3{0, -dy, 0}; };

        // Fixed: the base plate bolted down, the pedestal, the traversing head.
        Cylinder(cr, below(84), below(80), 28, 27, kDarkSteel);
        Cylinder(cr, below(80), below(26), 10.5, 8, Mix(kSteel, kOlive, 0.4));
        Cylinder(cr, below(60), below(56), 11.5, 11.5, kDarkSteel);  // the pedestal's collar
        // Two stays splayed from the collar to the plate's rim, clear of the gunner.
        for (double sx : {-1.0, 1.0})
            Cylinder(cr, below(58) + V3{8 * sx, 0, 2}, below(82) + V3{30 * sx, 0, 10}, 2.4, 2.8,
                     kSteel);
        Cylinder(cr, below(30), below(21), 14, 13, kDarkSteel);
        Block(cr, head, -4, 4, 12, 24, -27, -23, kDarkSteel);  // traverse lock lever
        Shield(cr, head);
        // The cradle's yoke and trunnions, turning with the gun.
        for (double s : {-1.0, 1.0})
            Block(cr, head, -7, 7, s > 0 ? 11 : -15, s > 0 ? 15 : -11, -22, 1, kSteel);
        Cylinder(cr, head.At(0, -17, 0), head.At(0, 17, 0), 4.5, 4.5, kDarkSteel);

        const bool overGun = a.y > 0.1;
        if (!overGun) Gunner(cr, gun, false);

        // Elevating: the cooling jacket, the barrel beyond it and the flash hider.
        const double jacketEnd = length * 0.74;
        const Col kJacket = Mix(kOlive, kSteel, 0.25);
        Cylinder(cr, gun.At(12, 0, 0), gun.At(jacketEnd, 0, 0), 6.6, 6.6, kJacket, true);
        JacketHoles(cr, gun, 24, jacketEnd - 6, 6.6);
        Cylinder(cr, gun.At(jacketEnd - 3, 0, 0), gun.At(jacketEnd + 2, 0, 0), 7.2, 6,
                 Shade(kJacket, 0.8));
        Cylinder(cr, gun.At(jacketEnd + 2, 0, 0), gun.At(length - 8, 0, 0), 2.8, 2.6, kSteel);
        Cylinder(cr, gun.At(length - 8, 0, 0), muzzle, 4, 4.6, kDarkSteel);
        Block(cr, gun, jacketEnd - 8, jacketEnd - 5, -1, 1, 6, 11, kDarkSteel);  // front sight
        // The ring sight, a circle square to the barrel: an ellipse when it points away.
        const double ringAt = std::min(length * 0.42, 96.0);
        cairo_set_line_width(cr, 1.5);
        for (int k = 0; k <= 32; ++k) {
            double t = k * M_PI / 16;
            Pt p = Project(gun.At(ringAt, 10 * std::cos(t), 16 + 10 * std::sin(t)));
            if (k == 0)
                cairo_move_to(cr, p.x, p.y);
            else
                cairo_line_to(cr, p.x, p.y);
        }
        SetColour(cr, kDarkSteel);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.8);
        for (Pt e : {Pt{-10, 16}, Pt{10, 16}, Pt{0, 26}, Pt{0, 6}}) {
            Pt c = Project(gun.At(ringAt, 0, 16)), q = Project(gun.At(ringAt, e.x, e.y));
            cairo_move_to(cr, c.x, c.y);
            cairo_line_to(cr, q.x, q.y);
        }
        cairo_stroke(cr);

        // The ammunition box on the left and the belt rising from it into the feed.
        Block(cr, gun, -24, 0, -24, -11, -16, 3, Shade(kOlive, 0.85));
        Block(cr, gun, -25, 1, -25, -10, 3, 5, Shade(kOlive, 0.7));   // its lid
        Block(cr, gun, -24.4, -24, -22, -13, -7, -5, Hex(0xB09A52));  // a stencilled band
        for (int k = 0; k < 7; ++k) {
            double t = k / 6.0;
            Cartridge(cr, gun, -12, -20 + 12 * t, 5.5 + 4 * std::sin(t * M_PI) + 0.5 * t);
        }
        // The receiver with its feed cover, back plate, spade grips and trigger.
        const Col kReceiver = Hex(0x464A46);
        Block(cr, gun, -34, 12, -8, 8, -9, 8, kReceiver);
        Block(cr, gun, -28, 6, -8.5, 8.5, 8, 11, Shade(kReceiver, 1.15));  // feed cover
        Block(cr, gun, -31, -28, -3, 3, 11, 13, kDarkSteel);               // its latch
        Block(cr, gun, -26, -24, -2, 2, 11, 17, kDarkSteel);               // rear sight
        Block(cr, gun, -12, -4, 8, 12, -1, 2, kDarkSteel);                 // cocking handle
        Block(cr, gun, -37, -34, -9.5, 9.5, -10, 9, kDarkSteel);           // back plate
        for (double s : {-7.0, 7.0}) {
            Cylinder(cr, gun.At(-36, s, 6), gun.At(-44, s, 6), 1.3, 1.3, kDarkSteel);
            Cylinder(cr, gun.At(-36, s, -6), gun.At(-44, s, -6), 1.3, 1.3, kDarkSteel);
            Cylinder(cr, gun.At(-44, s, -7), gun.At(-44, s, 7), 2.2, 2.2, Hex(0x6A4A2A));
        }
        Block(cr, gun, -43, -41, -3, 3, -1, 2, kBrass);  // the butterfly trigger
        if (overGun) Gunner(cr, gun, true);
        Sandbags(cr, 0, 82, 78, 3);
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
        SunGlow(cr, {70, -150}, 4, 110, 0.22);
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
