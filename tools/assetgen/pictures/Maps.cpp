// SPDX-License-Identifier: GPL-3.0-or-later
#include "Maps.h"

#include <cmath>
#include <mutex>

#include "Boards.h"

namespace art {
namespace {

constexpr int kW = 800, kH = 600;

// Land where the field is positive: an island whose bay opens to the south-east by a
// channel.
float LandField(float x, float y) {
    float dx = (x - 400) / 330, dy = (y - 290) / 230;
    float r = std::sqrt(dx * dx + dy * dy);
    // The ellipse falls from 1 at its centre to 0 at its rim; the noise shifts that zero line in
    // and out to give a ragged coast.
    float island = 1 - r + 0.35f * (Fbm(x / 110.0f, y / 110.0f, 5150, 5) - 0.5f);
    float bx = (x - 470) / 120, by = (y - 360) / 80;
    float bay = 1 - std::sqrt(bx * bx + by * by);
    // Distance to the channel's centre line, from the bay to beyond the coast.
    float ax = 470, ay = 360, ex = 720, ey = 580;
    // Projects the point onto the centre line. Clamping t to 0..1 makes distances beyond either
    // end count from the end point, which rounds off the channel.
    float t = Clamp01(((x - ax) * (ex - ax) + (y - ay) * (ey - ay)) /
                      ((ex - ax) * (ex - ax) + (ey - ay) * (ey - ay)));
    float d = std::hypot(x - (ax + t * (ex - ax)), y - (ay + t * (ey - ay)));
    // The half-width grows from 26 pixels at the bay to 36 at the seaward end.
    float channel = 1 - d / (26 + 10 * t);
    // Taking the larger of bay and channel, rather than their sum, avoids a deeper cut where they
    // overlap. The floor of 0 leaves land outside both unchanged.
    return island - std::max(0.0f, std::max(bay, channel)) * 1.6f;
}

struct Place {
    const char* name;
    double x, y;
    int group;  // the level group whose sector this is, 0 for none
};

// Label positions: clear of the features they name.
const Place kPlaces[] = {{"Fleet Anchorage", 470, 420, 1}, {"The Mole", 690, 478, 1},
                         {"Kestrel Field", 300, 140, 2},   {"Dry Docks", 598, 356, 3},
                         {"Fuel Depot", 600, 222, 3},      {"Kestrel Town", 325, 370, 3},
                         {"North Hills", 470, 106, 0}};

// Sector centres of the three level groups.
const double kSector[4][2] = {{0, 0}, {480, 380}, {300, 180}, {560, 280}};

// The pale copy, one pixel down and right, must come first so that the dark text lies on top of
// it.
void Label(cairo_t* cr, const std::string& text, double x, double y, double size) {
    UseFont(cr, Face::BodyItalic, size);
    SetColour(cr, Hex(0xece0c0), 0.8);
    DrawText(cr, text, x + 1, y + 1, 0);
    SetColour(cr, Hex(0x2a2014));
    DrawText(cr, text, x, y, 0);
}

void Chart(Canvas& c) {
    c.Flush();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            float n = Fbm(x / 70.0f, y / 70.0f, 5100, 5);
            Rgb paper = Mix(Hex(0xe4d4aa), Hex(0xc4aa7a), 0.6f * n);
            float f = LandField(x, y);
            Rgb p;
            if (f > 0) {
                // Contours every so often on the land.
                float height = f * 9 + Fbm(x / 60.0f, y / 60.0f, 5160, 4) * 2;
                float contour = std::fabs(height - std::round(height));
                p = Mix(paper, Hex(0xb89a60), 0.25f + 0.1f * std::min(f * 3, 1.0f));
                if (contour < 0.05f) p = Mix(p, Hex(0x7a5a30), 0.5f);
            } else {
                // Water: a blue wash, deeper further out, with a shore line.
                float depth = Smooth(0, 0.25f, -f);
                p = Mix(paper, Hex(0x7a9aa8), 0.35f + 0.25f * depth);
                if (-f < 0.012f)
                    p = Hex(0x3a3020);
                else if (-f < 0.05f && int(-f * 400) % 6 < 2)
                    p = Mix(p, Hex(0x4a6a78), 0.5f);
            }
            float edge = std::min(std::min(x, kW - 1 - x), std::min(y, kH - 1 - y));
            p = Mix(p, Hex(0x6a4a20), (1 - Smooth(0, 30, edge)) * 0.5f);
            c.Set(x, y, p);
        }
    c.Dirty();
    cairo_t* cr = c.cr();
    // Grid with its letters and numbers.
    SetColour(cr, Hex(0x5a4026), 0.3);
    cairo_set_line_width(cr, 1);
    for (int x = 50; x < kW; x += 50) {
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x + 0.5, kH);
    }
    for (int y = 50; y < kH; y += 50) {
        cairo_move_to(cr, 0, y + 0.5);
        cairo_line_to(cr, kW, y + 0.5);
    }
    cairo_stroke(cr);
    UseFont(cr, Face::Stencil, 11);
    SetColour(cr, Hex(0x3a2a18), 0.8);
    for (int i = 0; i < 16; ++i) {
        std::string s(1, char('A' + i));
        DrawText(cr, s, 25 + i * 50, 14, 0);
    }
    for (int i = 0; i < 12; ++i)
        DrawText(cr, std::to_string(i + 1), 8, 30 + i * 50, 0);
    // Runway, mole, piers, tanks, docks and the town's blocks.
    SetColour(cr, Hex(0x4a3a2a));
    cairo_save(cr);
    cairo_translate(cr, 300, 190);
    cairo_rotate(cr, -0.2);
    cairo_rectangle(cr, -90, -6, 180, 12);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i)
        cairo_rectangle(cr, -80 + i * 28, -30, 18, 14);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 648, 436);
    cairo_line_to(cr, 604, 486);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 400 + i * 30, 318);
        cairo_line_to(cr, 410 + i * 30, 345);
    }
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_arc(cr, 585 + (i % 3) * 15, 240 + (i / 3) * 15, 5.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // The two dry docks: basins cut into the bay's north-east shore, open to the water.
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 529 + i * 9, 330 + i * 11);
        cairo_rotate(cr, -0.62);
        cairo_rectangle(cr, -4, -4, 32, 8);
        SetColour(cr, Hex(0x7a9aa8));
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0x4a3a2a));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    for (int i = 0; i < 14; ++i) {
        double bx = 290 + (i % 5) * 14 + HashUnit(i, 1, 7) * 5, by = 300 + (i / 5) * 13;
        cairo_rectangle(cr, bx, by, 9, 8);
    }
    cairo_fill(cr);
    // Ships at their buoys.
    for (int i = 0; i < 7; ++i) {
        double sx = 430 + (i % 4) * 28, sy = 355 + (i / 4) * 26;
        cairo_save(cr);
        cairo_translate(cr, sx, sy);
        cairo_rotate(cr, 0.5);
        cairo_scale(cr, 11, 3);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // Gun batteries along the quay.
    SetColour(cr, Hex(0x8a1a10));
    for (double gx : {420.0, 510.0, 350.0, 620.0})
        for (int k = 0; k < 1; ++k) {
            cairo_arc(cr, gx, gx == 620.0 ? 300 : 400 - (gx - 350) * 0.1, 4, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    for (const Place& p : kPlaces)
        Label(cr, p.name, p.x, p.y, 14);
    // Title cartouche and compass rose.
    SetColour(cr, Hex(0xefe2c0), 0.9);
    RoundRect(cr, 40, 40, 230, 62, 6);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x3a2a18));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    UseFont(cr, Face::Title, 26);
    DrawText(cr, "PORT KESTREL", 155, 72, 0);
    UseFont(cr, Face::BodyItalic, 13);
    DrawText(cr, "Harbour Defences", 155, 92, 0);
    double cx = 90, cy = 500;
    for (int i = 0; i < 16; ++i) {
        // Each point is two halves, one dark and one light, as on a printed rose.
        int point = i / 2;
        double a = point * M_PI / 4, r = point % 2 ? 22 : 40, side = i % 2 ? 1 : -1;
        SetColour(cr, i % 2 ? Hex(0x2a1e12) : Hex(0xb8965a));
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::sin(a), cy - r * std::cos(a));
        cairo_line_to(cr, cx + 7 * std::sin(a + side * M_PI / 4),
                      cy - 7 * std::cos(a + side * M_PI / 4));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    UseFont(cr, Face::Title, 16);
    SetColour(cr, Hex(0x2a1e12));
    DrawText(cr, "N", cx, cy - 42, 0);
}

// A crater: scorched earth thrown out round a dark, uneven hole, its rim lit on the
// east by the sun.
void Crater(cairo_t* cr, double x, double y, double r) {
    // The seed comes from the position alone, so a crater at the same spot has the same outline on
    // every map.
    uint32_t seed = uint32_t(x * 13 + y * 7);
    auto lumpy = [&](double radius, int salt) {
        for (int i = 0; i <= 16; ++i) {
            // The modulo makes the seventeenth point equal the first, in angle and radius, so the
            // outline closes without a notch.
            double a = 2 * M_PI * (i % 16) / 16;
            double rr = radius * (0.78 + 0.4 * HashUnit(i % 16, salt, seed));
            double px = x + std::cos(a) * rr, py = y + std::sin(a) * rr * 0.85;
            if (i == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        cairo_close_path(cr);
    };
    SetColour(cr, Hex(0x4a3a28), 0.35);
    // The layers go from largest to smallest, each covering the middle of the last; a separate
    // salt gives each its own outline.
    lumpy(r * 1.9, 1);
    cairo_fill(cr);
    SetColour(cr, Hex(0x8a7050), 0.6);
    lumpy(r * 1.25, 2);
    cairo_fill(cr);
    SetColour(cr, Hex(0x1a1410), 0.85);
    lumpy(r, 3);
    cairo_fill(cr);
    SetColour(cr, Hex(0xd8b080), 0.5);
    cairo_set_line_width(cr, 1.2);
    // Angle 0 points east, so this arc spans about 52 degrees to either side of it.
    cairo_arc(cr, x, y, r * 0.95, -0.9, 0.9);
    cairo_stroke(cr);
}

void Fire(Canvas& c, double x, double y, double r, uint32_t seed) {
    c.Flush();
    // Smoke drifts west on the morning wind; the fire glows under it.
    for (int yy = int(y - r * 5); yy < int(y + r * 2); ++yy)
        for (int xx = int(x - r * 7); xx < int(x + r * 2); ++xx) {
            // Runs from 0 at the fire to 1 at 7r to the west, and is negative east of the fire,
            // where pixels are skipped. For r = 6 the plume is 42 pixels long and ends 15 pixels
            // higher with a half-width of 14.4.
            float along = float(x - xx) / (r * 7);
            float cyy = y - along * r * 2.5f;
            float width = r * (0.6f + along * 1.8f);
            float d = std::fabs(yy - cyy) / width;
            if (along < 0 || d > 1) continue;
            float n = Fbm(xx / 9.0f, yy / 9.0f, seed, 4);
            c.Blend(xx, yy, Mix(Hex(0x2a2622), Hex(0x6a625a), n),
                    (1 - d) * (1 - along) * Smooth(0.3f, 0.6f, n) * 0.85f);
        }
    // Flames: a ragged patch whose edge wanders with the noise, licking up and west.
    for (int yy = int(y - r * 1.8); yy <= int(y + r); ++yy)
        for (int xx = int(x - r * 1.4); xx <= int(x + r); ++xx) {
            float dx = float(xx - x), dy = float(yy - y);
            float up = dy < 0 ? 1.8f : 1.0f;  // taller than wide
            float d = std::hypot(dx, dy / up) / float(r);
            float n = Fbm(xx / 3.0f, yy / 4.5f, seed + 5, 3);
            // At the centre with n = 0.5 the heat is 1.6. At d = 1 the first term is 0, so n must
            // exceed about 0.64 to pass the cutoff below, which breaks the edge into tongues.
            float heat = (1 - d) * 1.6f + (n - 0.5f) * 1.4f;
            if (heat <= 0.2f) continue;
            float k = Smooth(0.2f, 1.3f, heat);
            // Two ramps, dark red to orange and orange to pale yellow, share the orange at k =
            // 0.5, so there is no visible seam.
            Rgb col = k < 0.5f ? Mix(Hex(0x8a2008), Hex(0xf06a18), k * 2)
                               : Mix(Hex(0xf06a18), Hex(0xfff2b0), (k - 0.5f) * 2);
            c.Blend(xx, yy, col, Smooth(0.2f, 0.45f, heat) * 0.95f);
        }
    c.Dirty();
}

}  // namespace

std::unique_ptr<Canvas> PaintMap(int group, int health) {
    // Every map is the same chart underneath; it is drawn once.
    static std::unique_ptr<Canvas> chart;
    static std::once_flag once;
    std::call_once(once, [] {
        chart = std::make_unique<Canvas>(kW, kH);
        Chart(*chart);
        chart->Flush();
    });
    auto c = std::make_unique<Canvas>(kW, kH);
    c->Paste(*chart, 0, 0, kW, kH, 0, 0, 1);
    cairo_t* cr = c->cr();
    if (group == 0) {
        BrassArrowButton(*c, kBackButton);
        return c;
    }
    // The sector fought over, ringed in red pencil.
    double sx = kSector[group][0], sy = kSector[group][1];
    SetColour(cr, Hex(0xb01810), 0.85);
    cairo_set_line_width(cr, 3);
    double dash[] = {10, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_arc(cr, sx, sy, 92, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    UseFont(cr, Face::Title, 30);
    const char* roman[] = {"", "I", "II", "III"};
    SetColour(cr, Hex(0xb01810));
    DrawText(cr, roman[group], sx, sy - 100, 0);
    // Damage: every step of lost health adds craters and fires, most inside the sector.
    int steps = (100 - health) / 25;
    uint32_t seed = 6000 + group * 17;
    int craters = steps * 10, fires = steps * 4;
    for (int i = 0; i < craters; ++i) {
        float a = HashUnit(i, 1, seed) * 6.283f, r = std::sqrt(HashUnit(i, 2, seed)) * 110;
        double x = sx + r * std::cos(a), y = sy + r * std::sin(a) * 0.8;
        if (LandField(x, y) <= 0) continue;
        Crater(cr, x, y, 2.5 + HashUnit(i, 3, seed) * 3.5);
    }
    for (int i = 0; i < fires; ++i) {
        float a = HashUnit(i, 4, seed) * 6.283f, r = std::sqrt(HashUnit(i, 5, seed)) * 80;
        Fire(*c, sx + r * std::cos(a), sy + r * std::sin(a) * 0.8, 6 + HashUnit(i, 6, seed) * 6,
             seed + i);
    }
    // The names stay readable through the smoke.
    if (fires > 0)
        for (const Place& p : kPlaces)
            Label(cr, p.name, p.x, p.y, 14);
    return c;
}

}  // namespace art
