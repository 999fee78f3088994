/*
 * Works out where the two guns point for each aim index and paints the matching frames. An index
 * picks a band of crosshair heights; the pose functions aim at the middle of that band and derive
 * the barrel length, muzzle, flash and ejection points, relative to the gun's paint point. The
 * frame functions turn a frame number into an index, take its pose and paint from back to front.
 * MakeGunTables reads the same poses, so a changed pose moves the painted barrel and the table
 * positions together.
 */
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

// Odd rows are shifted by half the 22-pixel bag pitch, like brickwork. With cx 0 and halfWidth 78
// the top row starts its bags at -78, -56 and so on to 54, seven in all, since 76 is past the
// limit of 68.
void Sandbags(cairo_t* cr, double cx, double top, double halfWidth, int rows) {
    for (int r = 0; r < rows; ++r) {
        double y = top + r * 13;
        double w = halfWidth - r * 4;
        for (double x = cx - w + (r % 2) * 11; x < cx + w - 10; x += 22) {
            // x is negative at the left edge: a double below 0 has no uint32_t value, so
            // wrap it through a signed integer.
            const auto ix = static_cast<uint32_t>(static_cast<int64_t>(x));
            // The bag at x -78 gives -546 here, which wraps to 4294966750. The noise keys hold no
            // frame number, so the bags do not depend on the aim.
            const auto ix7 = static_cast<uint32_t>(static_cast<int64_t>(x * 7));
            double jitter = Noise(ix7, static_cast<uint32_t>(r)) * 3;
            SmoothClosed(cr, {{x, y + 4},
                              {x + 4, y - 1 + jitter * 0.3},
                              {x + 18, y - 1},
                              {x + 23, y + 5},
                              {x + 19, y + 12},
                              {x + 4, y + 12}});
            FillLit(cr, Shade(kSand, 0.85 + 0.1 * Noise(ix, r, 3)), x, y + 12, x + 20, y - 2);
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

// At index 0 the band's middle is y 9.4, which puts the crosshair at (-33, -531.6), about 547 from
// the base, and the barrel gets its full 240. At index 40 the crosshair lies below the base and
// the length is capped at 56.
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
    // Twelve pixels behind the base along the barrel and ten to its right, so the point turns with
    // the gun.
    p.eject[0] = Add(Add(p.base[0], u, -12), right, 10);
    // The single barrel fills both slots, so slot 1 holds usable positions as well.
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
    // The longest barrel reaches about 226 pixels above the paint point and the lowest sandbags
    // 120 below it, so 290 above and 130 below hold them.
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
        Tube(cr, Add(P, u, -30), Add(P, u, -22), 4, 4, kDarkSteel);  // spade grips
        Tube(cr, Add(Add(P, u, -30), n, -9), Add(Add(P, u, -30), n, 9), 4, 4, kDarkSteel);
        Tube(cr, Add(P, u, -24), Add(P, u, 14), 16, 14, kSteel);      // receiver
        Tube(cr, Add(P, u, 12), Add(P, u, l * 0.82), 11, 9, kOlive);  // cooling jacket
        // At length 240 the jacket ends at 196.8, which gives 19 holes, from 20 to 182; at the
        // shortest length, 30, it ends at 24.6 and there are none.
        double holes = std::floor((l * 0.82 - 20) / 9);
        for (int k = 0; k < holes; ++k) {
            Pt c = Add(P, u, 20 + 9 * k);
            Ellipse(cr, c.x, c.y, 2, 2);
            SetColour(cr, Hex(0x1E2118));
            cairo_fill(cr);
        }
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
    // The highest muzzle lies about 590 pixels above the paint point, inside these 620.
    const double px = 140, py = 620;
    for (int f = 0; f < 20; ++f) {
        GunPose g = FlakPose(FlakIndex(up, f));
        Canvas canvas(w, h, px, py);
        cairo_t* cr = canvas.cr();
        cairo_translate(cr, px, py);
        // Shield: a wide curved plate with a slot the barrels rise through.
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
        FillLit(cr, kOlive, -116, 0, 116, -80);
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
            // Multiplying by side mirrors the block and its gradient, so each is lightest at its
            // outer edge. Painted after the barrels, the blocks cover the barrels' lower ends at y
            // -170.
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
