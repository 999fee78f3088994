/*
 * Paints a handful of short films with cairo and mixes a sound track for each. StockFilms ties the
 * two sides together: a film is a length, a paint function that draws one frame for time t, and a
 * function that returns its track. Motion is computed from t, so pictures and sounds meet only
 * because the same times are written in both halves. Painted level strips, the intro's untitled
 * frames and its track are kept in function statics, filled once under std::call_once and only
 * read afterwards. Tracks are built by summing sounds into a silent stereo buffer with Add and
 * scaling the finished mix with Peaked.
 */
#include "Films.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "Ambience.h"
#include "Dsp.h"
#include "Effects.h"
#include "Instruments.h"
#include "Music.h"
#include "Scenes.h"
#include "Score.h"
#include "Texts.h"

namespace vid {
namespace {

using art::Canvas;
using art::Rgb;

constexpr double kPi = 3.14159265358979323846;

// Takes doubles so the time arithmetic in the painters needs no casts; the values are narrowed to
// float for the shared ramp.
double Smooth(double a, double b, double t) {
    return art::Smooth(static_cast<float>(a), static_cast<float>(b), static_cast<float>(t));
}

// A fade that rises over [a, b] and falls over [c, d].
double Window(double t, double a, double b, double c, double d) {
    // The rise is multiplied by one minus the later ramp, so full strength needs b <= c. With
    // (0.0, 0.6, 5.2, 6.0), t = 3 gives 1 * (1 - 0) = 1.
    return Smooth(a, b, t) * (1.0 - Smooth(c, d, t));
}

double Unit(int i, uint32_t seed) {
    // Scatter is looked up by index and seed instead of drawn from a running generator, so a burst
    // or glint keeps its place from frame to frame. Use a different seed for each property, or
    // they will move together.
    return art::HashUnit(i, 17, seed);
}

void Fill(cairo_t* cr, Rgb c, double alpha) {
    art::SetColour(cr, c, alpha);
    cairo_paint(cr);
}

void Glow(cairo_t* cr, double x, double y, double radius, Rgb c, double alpha) {
    // Callers pass fades that reach zero or go below it, so this test is what ends many of the
    // effects.
    if (alpha <= 0 || radius <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r / 255, c.g / 255, c.b / 255, alpha);
    // The rim has the same colour at zero alpha, so only the opacity falls off towards the edge.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r / 255, c.g / 255, c.b / 255, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A small aircraft seen from below and the side: fuselage, wings, tail, a lit edge.
void Plane(cairo_t* cr, double x, double y, double size, double angle, Rgb body, bool twin) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The shape is drawn 20 units long with its nose towards +x, so `size` is the fuselage length
    // in pixels. Line widths set below are scaled as well.
    cairo_scale(cr, size / 20.0, size / 20.0);
    art::SetColour(cr, body);
    cairo_save(cr);
    // Squashes a circle of radius 10 into an ellipse 20 long and 4.4 high. cairo_restore puts the
    // scale back but keeps the path, so the fill that follows still gets the ellipse.
    cairo_scale(cr, 1.0, 0.22);
    cairo_arc(cr, 0, 0, 10, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    // Both wings and the tail fin are separate closed outlines in one path, filled by a single
    // call.
    cairo_move_to(cr, 1.5, -0.8);
    cairo_line_to(cr, -2.5, -0.8);
    cairo_line_to(cr, -4.5, -8.5);
    cairo_line_to(cr, -1.5, -8.5);
    cairo_close_path(cr);
    cairo_move_to(cr, 1.5, 0.8);
    cairo_line_to(cr, -2.5, 0.8);
    cairo_line_to(cr, -3.5, 5.5);
    cairo_line_to(cr, -1.0, 5.5);
    cairo_close_path(cr);
    cairo_move_to(cr, -7.5, 0);
    cairo_line_to(cr, -10.5, -4.5);
    cairo_line_to(cr, -9.0, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (twin) {
        cairo_arc(cr, -1.0, -4.5, 1.5, 0, 2 * kPi);
        cairo_fill(cr);
    }
    // The highlight is drawn in the aircraft's own coordinates, so it turns with the aircraft and
    // stays on the upper side of the fuselage.
    art::SetColour(cr, art::Mix(body, Rgb{255, 200, 150}, 0.45f), 0.9);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, -8, -1.6);
    cairo_line_to(cr, 8, -1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A flak burst `age` seconds old: a flash, then a dark puff that spreads and thins.
void Burst(cairo_t* cr, double x, double y, double age, double size) {
    // Ages outside the burst's life draw nothing, so a caller can loop over its whole list of
    // bursts in each frame without sorting out which are alive.
    if (age < 0 || age > 2.4) return;
    // The flash grows from 0.6 to 1.2 times `size` in 0.15 s while its alpha drops from 1 to 0.4;
    // the dark puffs are painted over it.
    if (age < 0.15) Glow(cr, x, y, size * (0.6 + age * 4), Rgb{255, 236, 170}, 1.0 - age * 4);
    double r = size * (0.35 + 0.65 * Smooth(0, 0.8, age));
    double a = 0.85 * (1.0 - Smooth(0.3, 2.4, age));
    for (int k = 0; k < 3; ++k) {
        // Steps of 2.1 radians put the three puffs roughly a third of a turn apart. Adding x and y
        // to the angles gives each burst its own outline, which holds still only while the caller
        // keeps x and y fixed.
        double dx = std::cos(k * 2.1 + x) * r * 0.35, dy = std::sin(k * 2.1 + y) * r * 0.3;
        Glow(cr, x + dx, y + dy - age * 2, r, Rgb{48, 44, 46}, a);
    }
}

// A column of smoke rising from (x, ground) and leaning with the wind.
void Smoke(cairo_t* cr, double x, double ground, double t, double strength, uint32_t seed) {
    const int puffs = 26;
    for (int i = 0; i < puffs; ++i) {
        double life = 5.0;
        // Puffs are spread evenly over the 5 s life, about 0.19 s apart plus a little scatter, and
        // fmod sends an expired one back to the ground. At t = 0, puff 13 is already 2.5 to 2.8 s
        // old, so the column is full from the start. t must not be negative, as fmod would keep
        // the sign.
        double age = std::fmod(t + life * i / puffs + Unit(i, seed) * 0.3, life);
        double rise = age / life;
        double px = x + rise * 40 + std::sin(age * 1.3 + i) * 3;
        double py = ground - rise * 130;
        double r = 5 + rise * 30;
        // The ramp over the first 0.4 s hides the moment a recycled puff reappears at the ground.
        // At the top a puff still has a fifth of its strength, spread over a radius of 35.
        double a = strength * 0.8 * (1.0 - rise * 0.8) * Smooth(0, 0.4, age);
        Rgb c = art::Mix(Rgb{28, 24, 22}, Rgb{78, 72, 70}, static_cast<float>(rise));
        Glow(cr, px, py, r, c, a);
    }
}

// ---- the painted views, shared by the films that show the base ----

// A level background reduced to the films' height, painted once.
const Canvas& Strip(int kind) {
    // One flag per kind, so painting one level does not hold up a caller that wants another.
    // Callers of the same kind wait until it is ready. `kind` must be 0 to 2, as the array access
    // is not checked.
    static std::array<std::once_flag, 3> once;
    static std::array<std::unique_ptr<Canvas>, 3> strips;
    std::call_once(once[kind], [kind] {
        std::unique_ptr<Canvas> level = art::PaintLevel(kind);
        // One factor serves both directions, so the level keeps its proportions; the width is
        // rounded up so the last partial column is kept.
        double k = static_cast<double>(kFilmHeight) / art::kLevelHeight;
        auto strip = std::make_unique<Canvas>(static_cast<int>(std::ceil(art::kLevelWidth * k)),
                                              kFilmHeight);
        strip->Paste(*level, 0, 0, art::kLevelWidth, art::kLevelHeight, 0, 0, k);
        strip->Flush();
        strips[kind] = std::move(strip);
    });
    // The strip is not replaced once made, so the reference stays good after the call.
    return *strips[kind];
}

// The part of a strip from x onwards, over the whole canvas.
void View(Canvas& c, int kind, double x) {
    const Canvas& strip = Strip(kind);
    cairo_surface_t* source = const_cast<Canvas&>(strip).surface();
    // A surface of our own over the strip's pixels: several films read it at once.
    cairo_surface_t* view = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(source), CAIRO_FORMAT_RGB24, strip.width(), strip.height(),
        cairo_image_surface_get_stride(source));
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Moving the source left by x puts strip column x at the canvas's left edge: x = 380 shows
    // columns 380 to 700 on a 320-pixel canvas. Beyond the strip's right end nothing is painted,
    // so x plus the canvas width must stay within the strip.
    cairo_set_source_surface(cr, view, -x, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // The view borrows the strip's pixels and owns none. It is released after cairo_restore has
    // dropped the context's use of it.
    cairo_surface_destroy(view);
}

// ---- logos ----

void BrinmoorLogo(Canvas& c, int, double t) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Covers whatever the canvas held before. The same colour is used further down to hide letters
    // that are still fading in, so change both together.
    Fill(cr, Rgb{8, 8, 12}, 1);
    double fade = Window(t, 0.0, 0.6, 5.2, 6.0);
    const double cx = w / 2, cy = h * 0.40, r = 44;
    Glow(cr, cx, cy, 110, Rgb{90, 60, 24}, 0.35 * fade * Smooth(0.5, 2.0, t));
    // The ring draws itself, then the three waves of the harbour fill it.
    double sweep = Smooth(0.2, 1.6, t);
    if (sweep > 0) {
        art::SetColour(cr, art::Mix(Rgb{110, 80, 30}, Rgb{230, 180, 90}, 0.6f), fade);
        cairo_set_line_width(cr, 5);
        // The arc starts at the top and, as y grows downwards, runs clockwise; sweep = 1 closes
        // the ring.
        cairo_arc(cr, cx, cy, r, -kPi / 2, -kPi / 2 + 2 * kPi * sweep);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {
        double a = Smooth(1.2 + i * 0.25, 1.7 + i * 0.25, t) * fade;
        if (a <= 0) continue;
        art::SetColour(cr, Rgb{200, 150, 70}, a);
        cairo_set_line_width(cr, 3.2);
        double y = cy - 10 + i * 11;
        // Half the ring's width at this height, less 8 pixels to keep the wave clear of the line.
        // For the first wave, 10 above the centre, that is sqrt(1936 - 100) - 8, about 34.8. The
        // max keeps the root real if a wave is moved outside the ring.
        double half = std::sqrt(std::max(0.0, r * r - (y - cy) * (y - cy))) - 8;
        cairo_move_to(cr, cx - half, y);
        for (double x = -half; x <= half; x += 2)
            cairo_line_to(cr, cx + x, y + 3 * std::sin(x * 0.19 + i));
        cairo_stroke(cr);
    }
    // A tower standing in the waves.
    double tower = Smooth(1.0, 1.6, t) * fade;
    if (tower > 0) {
        art::SetColour(cr, Rgb{225, 190, 120}, tower);
        cairo_move_to(cr, cx - 7, cy + 8);
        cairo_line_to(cr, cx - 4, cy - 30);
        cairo_line_to(cr, cx + 4, cy - 30);
        cairo_line_to(cr, cx + 7, cy + 8);
        cairo_close_path(cr);
        cairo_fill(cr);
        Glow(cr, cx, cy - 33, 14, Rgb{255, 230, 160}, tower * (0.6 + 0.4 * std::sin(t * 5)));
    }
    const std::string name = "BRINMOOR";
    art::UseFont(cr, art::Face::Title, 34);
    double total = art::TextWidth(cr, name), x = cx - total / 2;
    // Letters come in 0.12 s apart; the eighth is complete at 2.1 + 7 * 0.12 = 2.94 s, just before
    // the line below the name starts at 3.0. x moves on even for letters not yet visible, so the
    // name does not shift as it fills.
    for (size_t i = 0; i < name.size(); ++i) {
        std::string letter(1, name[i]);
        double a = Smooth(1.6 + i * 0.12, 2.1 + i * 0.12, t) * fade;
        if (a > 0) {
            art::EngraveText(cr, letter, x, h * 0.78, -1, Rgb{220, 170, 80}, Rgb{60, 40, 10});
            // EngraveText draws opaque; fade it by painting the background over it.
            art::SetColour(cr, Rgb{8, 8, 12}, 1 - a);
            // The patch reaches 2 pixels past the letter's width on the right, so the letters must
            // be drawn left to right: a neighbour drawn earlier would be dimmed by it.
            cairo_rectangle(cr, x - 1, h * 0.78 - 30, art::TextWidth(cr, letter) + 3, 36);
            cairo_fill(cr);
        }
        x += art::TextWidth(cr, letter);
    }
    double sub = Smooth(3.0, 3.6, t) * fade;
    if (sub > 0) {
        art::UseFont(cr, art::Face::Sans, 12);
        art::SetColour(cr, Rgb{170, 160, 140}, sub);
        art::DrawText(cr, "S  O  F  T  W  A  R  E", cx, h * 0.88, 0);
    }
    // A shine crosses the name once.
    double shine = (t - 3.6) / 1.0;
    // The highlight runs from 3.6 to 4.6 s, from 30 pixels before the name to 30 pixels after it.
    // BrinmoorSting starts its glockenspiel run at the same 3.6 s.
    if (shine > 0 && shine < 1) {
        double sx = cx - total / 2 - 30 + (total + 60) * shine;
        cairo_pattern_t* p = cairo_pattern_create_linear(sx - 14, 0, sx + 14, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.8, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.95, 0.8, 0.55 * fade);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.8, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, sx - 14, h * 0.78 - 30, 28, 36);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// Layers are painted back to front: gradient, star, ring, name, small line. The star's size, turn
// and ring all follow one `settle` ramp, so they come to rest together at 2.2 s. The background
// does not fade; the things drawn on it do.
void MorvaneLogo(Canvas& c, int, double t) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(bg, 0, 10 / 255.0, 18 / 255.0, 40 / 255.0);
    cairo_pattern_add_color_stop_rgb(bg, 1, 2 / 255.0, 4 / 255.0, 12 / 255.0);
    cairo_set_source(cr, bg);
    cairo_paint(cr);
    cairo_pattern_destroy(bg);
    double fade = Window(t, 0.0, 0.5, 5.2, 6.0);
    // The compass star turns in and settles.
    double settle = Smooth(0.0, 2.2, t);
    double cx = w * 0.5, cy = h * 0.38, r = 18 + 26 * settle;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, (1.0 - settle) * 2.5);
    for (int i = 0; i < 8; ++i) {
        double len = i % 2 == 0 ? r : r * 0.55;
        double a = i * kPi / 4;
        Rgb col = i % 2 == 0 ? Rgb{200, 210, 230} : Rgb{120, 140, 180};
        // Each point is two triangles sharing the line from centre to tip, one darkened to 0.7,
        // which makes it look folded. The shoulders sit 0.35 radians to either side, at 0.28 of
        // the point's length.
        for (int side = 0; side < 2; ++side) {
            art::SetColour(cr, side ? col : art::Scale(col, 0.7f), fade);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, len * std::cos(a), len * std::sin(a));
            double b = a + (side ? 1 : -1) * 0.35;
            cairo_line_to(cr, len * 0.28 * std::cos(b), len * 0.28 * std::sin(b));
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    art::SetColour(cr, Rgb{200, 160, 80}, fade * settle);
    cairo_set_line_width(cr, 1.5);
    // Drawn after the restore, so it needs the absolute centre. Its radius grows with the star,
    // from 26 to 52.
    cairo_arc(cr, cx, cy, r + 8, 0, 2 * kPi);
    cairo_stroke(cr);
    // The name slides in from the right.
    double slide = Smooth(1.4, 2.8, t);
    if (slide > 0) {
        art::UseFont(cr, art::Face::TitleAlt, 36);
        art::SetColour(cr, Rgb{230, 232, 240}, fade * slide);
        art::DrawText(cr, "MORVANE", cx + (1.0 - slide) * 120, h * 0.76, 0);
    }
    double sub = Smooth(3.0, 3.7, t) * fade;
    if (sub > 0) {
        art::UseFont(cr, art::Face::Sans, 12);
        art::SetColour(cr, Rgb{200, 160, 80}, sub);
        art::DrawText(cr, "I N T E R A C T I V E", cx, h * 0.86, 0);
    }
}

// ---- the intro ----

constexpr double kIntroSeconds = 15.0;

// Dawn over the anchorage: the camera drifts along the piers, the alarm goes, the
// attackers come in over the hills and the guns open up.
void IntroBase(Canvas& c, int, double t) {
    cairo_t* cr = c.cr();
    const double pan = 40 + 120 * Smooth(0.0, 6.0, t);
    View(c, 0, pan);
    // The raid darkens the scene a little as it goes on.
    Fill(cr, Rgb{20, 10, 30}, 0.18 * Smooth(5.0, 12.0, t));
    // The attack has its own clock starting at 5 s, as the guns below have one starting at 8 s.
    // IntroTrack places its sounds by film time, so moving either start means moving the sounds
    // too.
    const double attack = t - 5.0;
    if (attack > 0) {
        for (int i = 0; i < 5; ++i) {
            double start = i * 0.55;
            double s = attack - start;
            if (s < 0) continue;
            // Later aircraft start 0.55 s apart and fly 6 pixels a second faster than the one
            // before. All of them grow by 2.8 pixels a second, which makes them seem to come
            // closer.
            double x = -30 + s * (34 + 6 * i) + i * 12;
            double y = 58 + i * 9 + s * (3.5 + i) - 12 * Unit(i, 0xA1);
            double size = 8 + s * 2.8;
            Plane(cr, x, y, size, 0.12 + 0.02 * i, Rgb{46, 48, 44}, i == 2);
        }
    }
    const double guns = t - 8.0;
    if (guns > 0) {
        // The bursts start 0.17 s apart, the last at 39 * 0.17 = 6.63 s on the guns' clock, or
        // 14.63 s into the film, so the barrage lasts to the end. The `at * 6` term shifts later
        // bursts to the right, after the aircraft.
        for (int b = 0; b < 40; ++b) {
            double at = b * 0.17;
            double age = guns - at;
            double bx = 40 + 240 * Unit(b, 0xF1) + at * 6;
            double by = 40 + 70 * Unit(b, 0xF2);
            Burst(cr, bx, by, age, 7 + 4 * Unit(b, 0xF3));
        }
        const double muzzles[] = {30, 96, 178, 262, 300};
        // Tracers climb from the guns toward the attackers in short glowing dashes.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int g = 0; g < 5; ++g) {
            const double mx = muzzles[g], my = 218 - g % 2 * 10;
            for (int k = 0; k < 60; ++k) {
                // Each shot has a fixed firing time and flies for 0.7 s, with p as the fraction
                // covered. At 0.11 s between shots a gun has six or seven in the air, and the
                // 0.037 s offset keeps the guns from firing in step.
                double fired = 0.4 + k * 0.11 + g * 0.037;
                double p = (guns - fired) / 0.7;
                if (p < 0 || p > 1) continue;
                // The target depends on the firing time and shot number, not on the current time,
                // so a tracer flies straight. `k + 100 * g` gives each shot its own index because
                // k stays below 100.
                double tx = 60 + 45 * g + 40 * std::sin(fired * 1.7 + g);
                double ty = 50 + 25 * Unit(k + 100 * g, 0xE1);
                double x = mx + (tx - mx) * p, y = my + (ty - my) * p;
                double dx = (tx - mx) * 0.05, dy = (ty - my) * 0.05;
                art::SetColour(cr, Rgb{255, 200, 110}, 0.9 * (1.0 - p * 0.6));
                cairo_set_line_width(cr, 1.3);
                cairo_move_to(cr, x - dx, y - dy);
                cairo_line_to(cr, x, y);
                cairo_stroke(cr);
            }
        }
        for (int g = 0; g < 5; ++g) {
            // Muzzle flashes run on their own cycle, 3 a second for gun 0 and 0.7 more for each
            // next gun, lit for the first 18% and fading within it. They are not tied to single
            // tracers.
            double phase = std::fmod(guns * (3.0 + g * 0.7) + g * 0.31, 1.0);
            if (phase < 0.18)
                Glow(cr, muzzles[g], 222 - g % 2 * 10, 9, Rgb{255, 210, 120},
                     0.9 * (1 - phase / 0.18));
        }
    }
    // Fade in from black.
    Fill(cr, Rgb{0, 0, 0}, 1.0 - Smooth(0.0, 1.8, t));
}

// The caption fades out before the alarm line appears in the same spot. Row order matters: the
// language number that picks a row here also picks the folder in StockFilms and the texts from
// art::TextsFor.
struct Titles {
    const char* caption;
    const char* alarm;
};

// What the intro says, by the game's language numbering.
constexpr std::array<Titles, 5> kIntroTitles = {{
    {"Port Kestrel, im Morgengrauen", "Fliegeralarm!"},
    {"Port Kestrel, at dawn", "Air raid warning!"},
    {"Port Kestrel, at dawn", "Air raid alert!"},
    {"Port Kestrel, bij dageraad", "Luchtalarm!"},
    {"Port Kestrel, hajnalban", "L\u00e9giriad\u00f3!"},
}};

// Draws a dark copy one pixel down and to the right first, so the light text stays readable over
// bright parts of the picture.
void Caption(cairo_t* cr, const std::string& text, double x, double y, double alpha) {
    if (alpha <= 0) return;
    art::UseFont(cr, art::Face::BodyItalic, 15);
    art::SetColour(cr, Rgb{0, 0, 0}, 0.6 * alpha);
    art::DrawText(cr, text, x + 1, y + 1, -1);
    art::SetColour(cr, Rgb{245, 232, 200}, alpha);
    art::DrawText(cr, text, x, y, -1);
}

// Lays the titles over a finished frame. `language` must be 0 to 4, as the table lookup is not
// checked. The two captions share one position, so their time windows must stay apart: the first
// is gone at 5.0 s and the second starts at 5.6 s.
void IntroTitles(Canvas& c, int language, double t) {
    cairo_t* cr = c.cr();
    const Titles& titles = kIntroTitles[language];
    Caption(cr, titles.caption, 14, 226, Window(t, 1.0, 1.8, 4.2, 5.0));
    Caption(cr, titles.alarm, 14, 226, Window(t, 5.6, 6.0, 8.0, 8.6));
    double a = Smooth(11.0, 12.2, t);
    if (a <= 0) return;
    const art::Texts& texts = art::TextsFor(language);
    // A soft dark band behind the title, clear at y = 70 and 170 and darkest halfway, at 120.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 70, 0, 170);
    cairo_pattern_add_color_stop_rgba(band, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.5, 0, 0, 0, 0.55 * a);
    cairo_pattern_add_color_stop_rgba(band, 1, 0, 0, 0, 0);
    cairo_set_source(cr, band);
    cairo_rectangle(cr, 0, 70, c.width(), 100);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    art::UseFont(cr, art::Face::Title, 48);
    art::SetColour(cr, Rgb{40, 20, 0}, a);
    art::DrawText(cr, texts.gameTitle, c.width() / 2.0 + 2, 130, 0);
    art::SetColour(cr, Rgb{236, 190, 96}, a);
    art::DrawText(cr, texts.gameTitle, c.width() / 2.0, 128, 0);
    double sub = Smooth(12.0, 13.0, t);
    art::UseFont(cr, art::Face::Body, 15);
    art::SetColour(cr, Rgb{240, 230, 210}, sub);
    art::DrawText(cr, texts.gameSubtitle, c.width() / 2.0, 152, 0);
}

// The intro's pictures without titles, painted once for all five languages.
const std::vector<uint8_t>& IntroFrame(int index) {
    static std::once_flag once;
    static std::vector<std::vector<uint8_t>> frames;
    // The first caller paints all 15 * 15 = 225 frames while others wait. At four bytes a pixel
    // that keeps about 69 MB for the rest of the run.
    std::call_once(once, [] {
        const int count = static_cast<int>(kIntroSeconds * kFilmFps);
        frames.resize(count);
        Canvas c(kFilmWidth, kFilmHeight);
        for (int i = 0; i < count; ++i) {
            IntroBase(c, i, static_cast<double>(i) / kFilmFps);
            // cairo may hold back drawing, so it must be flushed before the pixels are read
            // directly.
            c.Flush();
            const uint8_t* data = cairo_image_surface_get_data(c.surface());
            frames[i].assign(
                data, data + static_cast<size_t>(cairo_image_surface_get_stride(c.surface())) *
                                 kFilmHeight);
        }
    });
    // An index past the end gives the last frame. So does a negative one, because it becomes a
    // huge size_t before the clamp.
    return frames[std::clamp<size_t>(index, 0, frames.size() - 1)];
}

// Copies the shared picture into the canvas and adds one language's titles. The canvas must have
// the size and stride of the one used in IntroFrame, since whole rows are copied as a block. Flush
// before the write and Dirty after it keep cairo and the raw pixels in step, and the titles must
// come after both.
void Intro(Canvas& c, int language, int index, double t) {
    const std::vector<uint8_t>& base = IntroFrame(index);
    c.Flush();
    std::memcpy(cairo_image_surface_get_data(c.surface()), base.data(), base.size());
    c.Dirty();
    IntroTitles(c, language, t);
}

// ---- the cut-scenes ----

// Won: the sun comes up over the anchorage and the fleet that was saved.
void Victory(Canvas& c, int, double t) {
    cairo_t* cr = c.cr();
    View(c, 0, 300);
    double rise = Smooth(0.0, 11.0, t);
    // The sun climbs from y = 120 to y = 50 in 11 s. The glow, the glints on the water and the
    // dawn tint all use the same `rise`, so they brighten together.
    double sx = 262, sy = 120 - 70 * rise;
    Glow(cr, sx, sy, 120, Rgb{255, 190, 110}, 0.35 + 0.25 * rise);
    Glow(cr, sx, sy, 16, Rgb{255, 246, 220}, 0.95);
    // Light on the water under the sun.
    for (int i = 0; i < 14; ++i) {
        double sparkle = 0.5 + 0.5 * std::sin(t * (2.0 + i * 0.37) + i);
        Glow(cr, sx - 30 + 60 * Unit(i, 0x51), 150 + 30 * Unit(i, 0x52), 3.5, Rgb{255, 240, 200},
             0.5 * sparkle * rise);
    }
    // Two of our fighters pass low, rocking their wings.
    double pass = t - 5.0;
    // In 5 s at 90 pixels a second the leader goes from x = -40 to 410, so the pair has left the
    // 320-pixel picture before the drawing stops.
    if (pass > 0 && pass < 5)
        for (int i = 0; i < 2; ++i)
            Plane(cr, -40 + pass * 90 - i * 22, 70 + i * 10, 14, 0.08 * std::sin(pass * 4 + i),
                  Rgb{60, 82, 120}, false);
    // Gulls drift over the harbour.
    art::SetColour(cr, Rgb{30, 30, 36}, 0.8);
    cairo_set_line_width(cr, 1.1);
    for (int g = 0; g < 4; ++g) {
        // The wrap at 360 less 20 lets x run from -20 to 340, so a gull jumps back while it is out
        // of sight.
        double gx = std::fmod(40 + g * 70 + t * (8 + g * 2), 360.0) - 20;
        double gy = 60 + 25 * Unit(g, 0x61) + 3 * std::sin(t * 1.5 + g);
        double flap = 2.5 * std::sin(t * 6 + g);
        cairo_move_to(cr, gx - 5, gy - flap);
        cairo_line_to(cr, gx, gy);
        cairo_line_to(cr, gx + 5, gy - flap);
        cairo_stroke(cr);
    }
    // From a dim dawn to full morning light.
    Fill(cr, Rgb{40, 20, 50}, 0.45 * (1.0 - rise));
    // One minus the window is the opacity of the black, which serves both the opening and the
    // closing fade.
    Fill(cr, Rgb{0, 0, 0}, 1.0 - Window(t, 0.0, 1.2, 10.8, 12.0));
}

// Lost: the docks burn and the smoke closes over the harbour.
void Defeat(Canvas& c, int, double t) {
    cairo_t* cr = c.cr();
    View(c, 2, 380);
    double dark = Smooth(0.0, 9.0, t);
    Fill(cr, Rgb{50, 12, 4}, 0.25 + 0.35 * dark);
    const double fires[] = {60, 150, 236, 290};
    for (int f = 0; f < 4; ++f) {
        // Two sines of unrelated speeds are multiplied to give an uneven flicker between 0.4 and
        // 1.0.
        double flicker = 0.7 + 0.3 * std::sin(t * (9 + f) + f * 1.7) * std::sin(t * 5.3 + f);
        Glow(cr, fires[f], 196 + f % 2 * 8, 16 + 6 * f % 3, Rgb{255, 130, 40},
             0.8 * flicker * Smooth(f * 0.8, f * 0.8 + 1.0, t));
        // Each fire and its smoke begin 0.8 s after the one before. Adding f to the time and to
        // the seed keeps the four columns from looking alike.
        Smoke(cr, fires[f], 190, t + f, Smooth(f * 0.8, f * 0.8 + 2.0, t), 0x70 + f);
    }
    // DefeatTrack repeats these times for its blast sounds; change both lists together. Blast b
    // goes off near fire b + 1, so there can be at most one blast fewer than fires.
    const double blasts[] = {1.2, 3.8, 6.4};
    for (int b = 0; b < 3; ++b) {
        double age = t - blasts[b];
        if (age < 0 || age > 1.2) continue;
        Glow(cr, fires[b + 1] - 10, 180, 30 + 60 * age, Rgb{255, 220, 150}, 1.0 - age / 1.2);
        // The screen flash lasts only 0.4 s of the blast's 1.2 s. Fill has no guard against
        // negative alpha, so the comparison, as a factor of 0 or 1, switches it off.
        Fill(cr, Rgb{255, 200, 140}, 0.3 * (1.0 - age / 0.4) * (age < 0.4));
    }
    Fill(cr, Rgb{0, 0, 0}, 1.0 - Window(t, 0.0, 0.8, 8.6, 10.0));
}

// ---- sound tracks ----

snd::Sound Track(double seconds) {
    // The extra frame makes up for the truncation, so the track is not shorter than the seconds
    // asked for.
    return snd::Sound::Stereo(kTrackRate, static_cast<size_t>(seconds * kTrackRate) + 1);
}

// Linear resampling for the few sources made at another rate.
snd::Sound AtTrackRate(const snd::Sound& s) {
    if (s.rate == kTrackRate) return s;
    snd::Sound out;
    out.rate = kTrackRate;
    // The length in seconds is kept: 44100 frames at 44100 Hz become 22050.
    size_t frames = static_cast<size_t>(static_cast<double>(s.frames()) * kTrackRate / s.rate);
    auto resample = [&](const std::vector<float>& in, std::vector<float>& to) {
        to.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            double at = static_cast<double>(i) * s.rate / kTrackRate;
            size_t k = static_cast<size_t>(at);
            double f = at - static_cast<double>(k);
            // Both neighbours are clamped to the last sample, so the end holds its value instead
            // of reading past the buffer. Empty input gives zero frames and does not get here.
            float a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
            to[i] = static_cast<float>(a + (b - a) * f);
        }
    };
    resample(s.left, out.left);
    if (s.stereo()) resample(s.right, out.right);
    return out;
}

// Adds `src` (mono or stereo) at `at` seconds, panned (0 left, 1 right), for at most
// `length` seconds with fades at both ends.
void Add(snd::Sound& dst, const snd::Sound& source, double at, double gain, double pan = 0.5,
         double length = -1, double fadeIn = 0.01, double fadeOut = 0.05) {
    snd::Sound src = AtTrackRate(source);
    long start = static_cast<long>(at * kTrackRate);
    size_t n = src.frames();
    // A negative `length` means the whole sound. The cut is made before the fades are worked out,
    // so a shortened sound still ends smoothly.
    if (length >= 0) n = std::min(n, static_cast<size_t>(length * kTrackRate));
    // Constant-power panning, scaled so the centre leaves the level alone: cos(45 degrees) *
    // sqrt(2) = 1. Hard left gives 1.414 on the left and 0 on the right.
    const double gl = gain * std::cos(pan * kPi / 2) * std::sqrt(2.0);
    const double gr = gain * std::sin(pan * kPi / 2) * std::sqrt(2.0);
    const double in = fadeIn * kTrackRate, out = fadeOut * kTrackRate;
    for (size_t i = 0; i < n; ++i) {
        long d = start + static_cast<long>(i);
        // Parts before the start or after the end of `dst` are dropped, so a sound may overhang.
        // Its fade-out is measured from its own end, though, and is lost if that end lies outside.
        if (d < 0 || static_cast<size_t>(d) >= dst.frames()) continue;
        // The lower of the two ramps wins, so short sounds fade properly too. The max with 1 lets
        // a fade length of zero through without dividing by it.
        double env = std::min({1.0, (i + 1) / std::max(in, 1.0), (n - i) / std::max(out, 1.0)});
        float l = src.left[i];
        float r = src.stereo() ? src.right[i] : l;
        // Sums without limiting, so a mix may pass full scale until Peaked brings it down. `dst`
        // must be stereo.
        dst.left[d] += static_cast<float>(l * gl * env);
        dst.right[d] += static_cast<float>(r * gr * env);
    }
}

// A sound repeated end to end to fill `seconds`.
snd::Sound Repeat(const snd::Sound& loop, double seconds) {
    snd::Sound s = AtTrackRate(loop);
    snd::Sound out =
        s.stereo() ? snd::Sound::Stereo(kTrackRate, 0) : snd::Sound::Mono(kTrackRate, 0);
    size_t want = static_cast<size_t>(seconds * kTrackRate);
    // Adds whole copies and trims afterwards: a 3 s loop asked to fill 8 s is laid down three
    // times and cut. The loop must hold at least one frame, or the length would not grow.
    while (out.frames() < want) {
        out.left.insert(out.left.end(), s.left.begin(), s.left.end());
        if (s.stereo()) out.right.insert(out.right.end(), s.right.begin(), s.right.end());
    }
    out.left.resize(want);
    if (s.stereo()) out.right.resize(want);
    return out;
}

// One note of a sting: `at` and `seconds` are in seconds, `midi` is a note number where 60 is
// middle C, and `pan` runs as in Add. Notes are filled in by position and five fields are doubles,
// so the compiler will not notice two values swapped.
struct NoteAt {
    snd::Instrument instrument;
    double at, midi, seconds, velocity, pan;
};

// Renders each note on its own, mixes them dry, then adds 35% reverb to the full dry signal. Both
// buffers are `seconds` long, so notes and reverb tail are cut there. Seeds count up from a fixed
// start: repeated notes get different seeds, and inserting a note changes the seeds of those after
// it.
snd::Sound Notes(double seconds, const std::vector<NoteAt>& notes, double room) {
    snd::Sound dry = Track(seconds);
    uint64_t seed = 0x51;
    for (const NoteAt& n : notes) {
        std::vector<float> note =
            snd::RenderNote(n.instrument, {n.midi, n.seconds, n.velocity}, kTrackRate, seed++);
        snd::Sound mono = snd::Sound::Mono(kTrackRate, 0);
        mono.left = std::move(note);
        Add(dry, mono, n.at, 0.5, n.pan, -1, 0.001, 0.02);
    }
    snd::Reverb reverb(kTrackRate, room, 0.4);
    snd::Sound wet = Track(seconds);
    // The reverb carries its state from sample to sample, so the frames must be fed in order.
    for (size_t i = 0; i < dry.frames(); ++i) {
        double l, r;
        reverb.Run(dry.left[i], dry.right[i], l, r);
        wet.left[i] = static_cast<float>(dry.left[i] + 0.35 * l);
        wet.right[i] = static_cast<float>(dry.right[i] + 0.35 * r);
    }
    return wet;
}

snd::Sound BrinmoorSting() {
    using snd::Instrument;
    std::vector<NoteAt> notes;
    // The last stroke falls at 1.31 s with velocity 0.8, just ahead of the chord at 1.45 s.
    for (int i = 0; i < 12; ++i)  // a timpani roll swelling into the chord
        notes.push_back({Instrument::kTimpani, 0.1 + i * 0.11, 43, 0.1, 0.25 + i * 0.05, 0.45});
    for (double m : {36.0, 48.0})
        notes.push_back({Instrument::kTuba, 1.45, m, 2.4, 0.8, 0.5});
    for (double m : {55.0, 60.0, 64.0})
        notes.push_back({Instrument::kHorn, 1.45, m, 2.6, 0.8, 0.35 + (m - 55) * 0.03});
    notes.push_back({Instrument::kTrumpet, 1.5, 67, 2.3, 0.9, 0.6});
    notes.push_back({Instrument::kTrumpet, 1.5, 72, 2.3, 0.85, 0.65});
    notes.push_back({Instrument::kCymbal, 1.45, 60, 1.5, 0.6, 0.5});
    notes.push_back({Instrument::kTimpani, 1.45, 36, 1.0, 1.0, 0.5});
    // `(i > 2)` adds a semitone from the fourth note on: 84, 86, 88, 91, 93, a C major pentatonic
    // run.
    for (int i = 0; i < 5; ++i)  // the shine over the name
        notes.push_back(
            {Instrument::kGlock, 3.6 + i * 0.12, 84.0 + i * 2 + (i > 2), 0.5, 0.5, 0.3 + i * 0.1});
    return Notes(6.0, notes, 0.7);
}

snd::Sound MorvaneSting() {
    using snd::Instrument;
    std::vector<NoteAt> notes;
    // A D major arpeggio over two octaves. Its last note comes at 1.32 s, when the strings have
    // already entered beneath it at 1.2 s.
    const double arpeggio[] = {50, 54, 57, 62, 66, 69, 74, 78};
    for (int i = 0; i < 8; ++i)
        notes.push_back({Instrument::kHarp, 0.2 + i * 0.16, arpeggio[i], 1.5, 0.7, 0.2 + i * 0.08});
    for (double m : {50.0, 57.0, 62.0, 66.0})
        notes.push_back({Instrument::kStrings, 1.2, m, 3.4, 0.55, 0.5});
    for (double m : {62.0, 66.0, 69.0})
        notes.push_back({Instrument::kHorn, 2.0, m, 2.2, 0.7, 0.45});
    // Two high notes mark the small line under the name, which begins to fade in at 3.0 s in
    // MorvaneLogo.
    notes.push_back({Instrument::kGlock, 3.0, 86, 0.6, 0.5, 0.7});
    notes.push_back({Instrument::kGlock, 3.25, 90, 0.6, 0.45, 0.75});
    return Notes(6.0, notes, 0.8);
}

// Scales all samples by one factor, so the balance of the mix is kept while its loudest peak lands
// on `peakDb`. At -1 dB the target is about 0.891, so a peak of 1.782 is halved. Silence comes
// back unchanged, which avoids dividing by zero.
snd::Sound Peaked(snd::Sound s, double peakDb) {
    double peak = snd::Peak(s);
    if (peak <= 0) return s;
    float k = static_cast<float>(snd::DbToGain(peakDb) / peak);
    for (float& v : s.left)
        v *= k;
    for (float& v : s.right)
        v *= k;
    return s;
}

// Mixed once and shared by the five intros; each call returns a copy, so a caller can change its
// own.
snd::Sound IntroTrack() {
    static std::once_flag once;
    static snd::Sound track;
    std::call_once(once, [] {
        snd::Sound s = Track(kIntroSeconds);
        Add(s, Repeat(snd::HarbourLoop(), 8.0), 0, 0.6, 0.5, -1, 1.5, 2.0);
        // The siren swells from 4.6 s, ahead of the first aircraft at 5.0 and the alarm caption at
        // 5.6.
        Add(s, Repeat(snd::SirenLoop(), 9.0), 4.6, 0.55, 0.35, -1, 1.2, 2.0);
        Add(s, snd::Approach(), 6.2, 0.7, 0.25);
        Add(s, snd::Approach(), 7.4, 0.55, 0.45);
        Add(s, snd::FlyOver(), 10.0, 0.6, 0.6);
        // Starts at 8.0 s together with the guns in IntroBase. Lasting 7 s, it ends with the film,
        // so its fade-out is heard in full.
        Add(s, Repeat(snd::FlakLoop(), 7.0), 8.0, 0.55, 0.6, -1, 0.05, 1.5);
        Add(s, Repeat(snd::MachineGunLoop(), 5.0), 8.8, 0.35, 0.35, -1, 0.05, 1.0);
        using snd::Instrument;
        std::vector<NoteAt> notes;
        for (double m : {36.0, 43.0})
            notes.push_back({Instrument::kTuba, 0, m, 3.2, 0.9, 0.5});
        for (double m : {55.0, 60.0, 63.0})
            notes.push_back({Instrument::kHorn, 0, m, 3.4, 0.85, 0.45});
        notes.push_back({Instrument::kTrumpet, 0.02, 67, 3.2, 0.95, 0.55});
        notes.push_back({Instrument::kTimpani, 0, 36, 1.2, 1.0, 0.5});
        notes.push_back({Instrument::kCymbal, 0, 60, 2.0, 0.7, 0.5});
        // The C minor chord is written from time zero and placed as a block at 11.1 s, just after
        // the title starts to appear at 11.0.
        Add(s, Notes(4.0, notes, 0.7), 11.1, 0.9);
        track = Peaked(std::move(s), -1.0);
    });
    return track;
}

// Composes and renders a score at the music rate; Add converts it to the track rate. If composing
// fails, the result is one silent frame, so the rest of the mix goes on without music.
snd::Sound Music(bool (*compose)(snd::Score&, std::string&)) {
    snd::Score score;
    std::string error;
    if (!compose(score, error)) return Track(0);
    return snd::RenderScore(score, snd::kMusicRate, 0x5C0E);
}

snd::Sound VictoryTrack() {
    snd::Sound s = Track(12.0);
    // The 11.4 s limit ends the music at 11.7 s, inside the 12 s film, after a fade over its last
    // 2.5 s.
    Add(s, Music(snd::VictoryFanfare), 0.3, 0.8, 0.5, 11.4, 0.05, 2.5);
    Add(s, Repeat(snd::HarbourLoop(), 12.0), 0, 0.35, 0.5, -1, 1.0, 2.0);
    Add(s, snd::FlyOver(), 4.6, 0.45, 0.4);
    return Peaked(std::move(s), -1.0);
}

snd::Sound DefeatTrack() {
    snd::Sound s = Track(10.0);
    Add(s, Music(snd::LostLament), 0.8, 0.7, 0.5, 9.0, 0.5, 2.0);
    Add(s, Repeat(snd::DocksideLoop(), 10.0), 0, 0.4, 0.5, -1, 0.5, 2.0);
    const double blasts[] = {1.2, 3.8, 6.4};
    for (int b = 0; b < 3; ++b)
        Add(s, snd::GroundBlast(), blasts[b], 0.9 - b * 0.15, 0.3 + b * 0.2);
    // Six seconds of siren with a four-second fade-out: it starts to die away at 2 s, as the fires
    // spread.
    Add(s, Repeat(snd::SirenLoop(), 6.0), 0, 0.25, 0.7, -1, 0.2, 4.0);
    return Peaked(std::move(s), -1.0);
}

}  // namespace

// The list runs: first logo, German intro, second logo, the two endings, then the other four
// intros. Correct results do not depend on this order, since call_once lets whichever intro comes
// first do the shared work. The lengths given here must agree with the fade times in the painters
// and the lengths used in the track functions.
std::vector<Film> StockFilms() {
    std::vector<Film> films;
    // The intros first: the first of them paints what the others lay their titles over.
    const char* folders[] = {"german", "english", "us", "holland", "ungarn"};
    films.push_back(
        {"video/brinlogo.avi", 6.0, BrinmoorLogo, [] { return Peaked(BrinmoorSting(), -1); }});
    for (int language = 0; language < 5; ++language) {
        // `language` is captured by value because the paint function is called long after the loop
        // variable is gone.
        films.push_back(
            {std::string("video/") + folders[language] + "/TDintro.avi", kIntroSeconds,
             [language](Canvas& c, int index, double t) { Intro(c, language, index, t); },
             IntroTrack});
        if (language == 0) {
            films.push_back({"video/us/Morvane.AVI", 6.0, MorvaneLogo,
                             [] { return Peaked(MorvaneSting(), -1); }});
            films.push_back({"video/tdcut03.avi", 12.0, Victory, VictoryTrack});
            films.push_back({"video/tdlost.avi", 10.0, Defeat, DefeatTrack});
        }
    }
    return films;
}

}  // namespace vid
