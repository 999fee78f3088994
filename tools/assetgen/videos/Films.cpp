// SPDX-License-Identifier: GPL-3.0-or-later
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

// Paints and scores the game's short films: two logos, an intro in five languages, a won scene and
// a lost one. A painter draws a whole picture from the time t alone and carries nothing over from
// the picture before; scattered details come from hashed indices with fixed seeds, so they stay
// put from picture to picture. The level strips, the intro's untitled pictures and its sound are
// built once behind once-flags and then only read. Sound functions add sources into a stereo track
// and scale it to a set peak. StockFilms joins each path with its length, painter and sound, and
// those lengths have to agree with the fade-out times written in the painters.
constexpr double kPi = 3.14159265358979323846;

double Smooth(double a, double b, double t) {
    return art::Smooth(static_cast<float>(a), static_cast<float>(b), static_cast<float>(t));
}

// A fade that rises over [a, b] and falls over [c, d].
double Window(double t, double a, double b, double c, double d) {
    // With (0, 0.6, 5.2, 6) the result is 1 at t = 3 and back to 0 at t = 6. The two ramps are
    // multiplied, so the rise should be over before the fall begins.
    return Smooth(a, b, t) * (1.0 - Smooth(c, d, t));
}

// The same index and seed give the same number in every picture, so a burst or a cloud keeps its
// place. Call sites use different seeds to get unrelated values for one index.
double Unit(int i, uint32_t seed) {
    return art::HashUnit(i, 17, seed);
}

void Fill(cairo_t* cr, Rgb c, double alpha) {
    art::SetColour(cr, c, alpha);
    cairo_paint(cr);
}

// Cairo joins an arc to the current point if there is one, so callers must arrive with an empty
// path; the fill leaves it empty again. Negative alpha draws nothing, and some callers count on
// that.
void Glow(cairo_t* cr, double x, double y, double radius, Rgb c, double alpha) {
    if (alpha <= 0 || radius <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    // Rgb channels run from 0 to 255 while cairo takes 0 to 1. The outer stop keeps the colour and
    // drops only the alpha, so the rim does not turn grey.
    cairo_pattern_add_color_stop_rgba(p, 0, c.r / 255, c.g / 255, c.b / 255, alpha);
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
    // The shape is drawn about 20 units long with its nose towards +x, so `size` is roughly its
    // length in pixels: size 16 scales by 0.8 and puts the nose 8 pixels ahead of (x, y).
    cairo_scale(cr, size / 20.0, size / 20.0);
    art::SetColour(cr, body);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.22);
    cairo_arc(cr, 0, 0, 10, 0, 2 * kPi);
    // Points are transformed as they are added, so the squashed circle keeps its form after the
    // restore: an ellipse 10 long and 2.2 high on each side of the centre.
    cairo_restore(cr);
    cairo_fill(cr);
    // Three closed outlines share one fill: the far wing, which reaches up to -8.5, the shorter
    // near wing down to 5.5, and the tail fin.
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
    art::SetColour(cr, art::Mix(body, Rgb{255, 200, 150}, 0.45f), 0.9);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, -8, -1.6);
    cairo_line_to(cr, 8, -1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A flak burst `age` seconds old: a flash, then a dark puff that spreads and thins.
void Burst(cairo_t* cr, double x, double y, double age, double size) {
    // Ages outside the burst's life draw nothing, so a caller can run through its whole schedule
    // without checking which bursts have gone off.
    if (age < 0 || age > 2.4) return;
    // The flash grows as it dims: at age 0.1 its radius equals `size` and its alpha is 0.6.
    if (age < 0.15) Glow(cr, x, y, size * (0.6 + age * 4), Rgb{255, 236, 170}, 1.0 - age * 4);
    double r = size * (0.35 + 0.65 * Smooth(0, 0.8, age));
    // Reaches 0 at 2.4 s, the same moment as the cut-off above, so the puff does not vanish with a
    // jump.
    double a = 0.85 * (1.0 - Smooth(0.3, 2.4, age));
    for (int k = 0; k < 3; ++k) {
        // The burst's own position shifts the angles, so neighbouring bursts do not share one
        // arrangement of puffs.
        double dx = std::cos(k * 2.1 + x) * r * 0.35, dy = std::sin(k * 2.1 + y) * r * 0.3;
        Glow(cr, x + dx, y + dy - age * 2, r, Rgb{48, 44, 46}, a);
    }
}

// A column of smoke rising from (x, ground) and leaning with the wind.
void Smoke(cairo_t* cr, double x, double ground, double t, double strength, uint32_t seed) {
    const int puffs = 26;
    for (int i = 0; i < puffs; ++i) {
        double life = 5.0;
        // Each puff starts again at the ground every 5 s. The 26 are spread over that cycle about
        // 0.19 s apart, with up to 0.3 s of scatter, so the column has no visible beat. The column
        // is already full height at the start, and `strength` is what brings it in.
        double age = std::fmod(t + life * i / puffs + Unit(i, seed) * 0.3, life);
        double rise = age / life;
        double px = x + rise * 40 + std::sin(age * 1.3 + i) * 3;
        double py = ground - rise * 130;
        double r = 5 + rise * 30;
        // The last factor fades a new puff in at the ground. At the top the alpha is still 0.8 x
        // 0.2 = 0.16 of `strength`, thin enough to hide the jump back down.
        double a = strength * 0.8 * (1.0 - rise * 0.8) * Smooth(0, 0.4, age);
        Rgb c = art::Mix(Rgb{28, 24, 22}, Rgb{78, 72, 70}, static_cast<float>(rise));
        Glow(cr, px, py, r, c, a);
    }
}

// ---- the painted views, shared by the films that show the base ----

// A level background reduced to the films' height, painted once.
const Canvas& Strip(int kind) {
    static std::array<std::once_flag, 3> once;
    static std::array<std::unique_ptr<Canvas>, 3> strips;
    // `kind` picks one of three slots and is not checked. When several films ask at once, one
    // paints and the rest wait; the strip is not changed afterwards and lives until the program
    // ends, so the returned reference stays good.
    std::call_once(once[kind], [kind] {
        std::unique_ptr<Canvas> level = art::PaintLevel(kind);
        double k = static_cast<double>(kFilmHeight) / art::kLevelHeight;
        // The width is rounded up so that a fraction of a column at the right edge is kept.
        auto strip = std::make_unique<Canvas>(static_cast<int>(std::ceil(art::kLevelWidth * k)),
                                              kFilmHeight);
        strip->Paste(*level, 0, 0, art::kLevelWidth, art::kLevelHeight, 0, 0, k);
        // View reads the pixels directly, so pending drawing has to be in memory by now.
        strip->Flush();
        strips[kind] = std::move(strip);
    });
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
    // Moving the source by -x puts strip column x at the left edge. The strip must still have a
    // full canvas width after x, because nothing is painted past its end.
    cairo_set_source_surface(cr, view, -x, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // This releases only the wrapper; the pixels still belong to the strip.
    cairo_surface_destroy(view);
}

// ---- logos ----

void BrinmoorLogo(Canvas& c, int, double t) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    Fill(cr, Rgb{8, 8, 12}, 1);
    // The fade ends at 6.0 s, the length StockFilms gives this film; change the two together.
    double fade = Window(t, 0.0, 0.6, 5.2, 6.0);
    const double cx = w / 2, cy = h * 0.40, r = 44;
    Glow(cr, cx, cy, 110, Rgb{90, 60, 24}, 0.35 * fade * Smooth(0.5, 2.0, t));
    // The ring draws itself, then the three waves of the harbour fill it.
    double sweep = Smooth(0.2, 1.6, t);
    if (sweep > 0) {
        art::SetColour(cr, art::Mix(Rgb{110, 80, 30}, Rgb{230, 180, 90}, 0.6f), fade);
        cairo_set_line_width(cr, 5);
        // Starts at twelve o'clock and runs clockwise, since y points down: a sweep of 0.5 has
        // reached the bottom.
        cairo_arc(cr, cx, cy, r, -kPi / 2, -kPi / 2 + 2 * kPi * sweep);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {
        // The waves come in 0.25 s apart, at 1.2, 1.45 and 1.7 s.
        double a = Smooth(1.2 + i * 0.25, 1.7 + i * 0.25, t) * fade;
        if (a <= 0) continue;
        art::SetColour(cr, Rgb{200, 150, 70}, a);
        cairo_set_line_width(cr, 3.2);
        double y = cy - 10 + i * 11;
        // Half the ring's chord at this height, less 8 pixels of margin. For the first wave, 10
        // above the centre, that is sqrt(1936 - 100) - 8, about 34.8.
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
    for (size_t i = 0; i < name.size(); ++i) {
        std::string letter(1, name[i]);
        // Letters follow each other by 0.12 s, so the eighth starts at 2.44 s and is complete at
        // 2.94 s.
        double a = Smooth(1.6 + i * 0.12, 2.1 + i * 0.12, t) * fade;
        if (a > 0) {
            art::EngraveText(cr, letter, x, h * 0.78, -1, Rgb{220, 170, 80}, Rgb{60, 40, 10});
            // EngraveText draws opaque; fade it by painting the background over it.
            art::SetColour(cr, Rgb{8, 8, 12}, 1 - a);
            cairo_rectangle(cr, x - 1, h * 0.78 - 30, art::TextWidth(cr, letter) + 3, 36);
            cairo_fill(cr);
        }
        // Advances for letters still hidden too, so the others stand in their final places from
        // the start.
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
    if (shine > 0 && shine < 1) {
        double sx = cx - total / 2 - 30 + (total + 60) * shine;
        cairo_pattern_t* p = cairo_pattern_create_linear(sx - 14, 0, sx + 14, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.8, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.95, 0.8, 0.55 * fade);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.8, 0);
        cairo_set_source(cr, p);
        // Exactly as wide as the gradient, which is transparent at both ends, so the band shows no
        // hard edge.
        cairo_rectangle(cr, sx - 14, h * 0.78 - 30, 28, 36);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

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
    // While it settles over 2.2 s the star grows from radius 18 to 44 and turns back through 2.5
    // radians to upright.
    double cx = w * 0.5, cy = h * 0.38, r = 18 + 26 * settle;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, (1.0 - settle) * 2.5);
    for (int i = 0; i < 8; ++i) {
        double len = i % 2 == 0 ? r : r * 0.55;
        double a = i * kPi / 4;
        Rgb col = i % 2 == 0 ? Rgb{200, 210, 230} : Rgb{120, 140, 180};
        // Each point is drawn as two halves, one at 0.7 of the colour and one at full, which makes
        // it look like a folded ridge.
        for (int side = 0; side < 2; ++side) {
            art::SetColour(cr, side ? col : art::Scale(col, 0.7f), fade);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, len * std::cos(a), len * std::sin(a));
            // The inner corner lies 0.35 radians to either side of the point's axis, at 28 percent
            // of its length.
            double b = a + (side ? 1 : -1) * 0.35;
            cairo_line_to(cr, len * 0.28 * std::cos(b), len * 0.28 * std::sin(b));
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    art::SetColour(cr, Rgb{200, 160, 80}, fade * settle);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, cx, cy, r + 8, 0, 2 * kPi);
    cairo_stroke(cr);
    // The name slides in from the right.
    double slide = Smooth(1.4, 2.8, t);
    if (slide > 0) {
        art::UseFont(cr, art::Face::TitleAlt, 36);
        art::SetColour(cr, Rgb{230, 232, 240}, fade * slide);
        // Starts 120 pixels right of the centre and arrives as the ramp reaches 1 at 2.8 s.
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
    // The view moves from strip column 40 to 160 in the first 6 s and then holds still.
    const double pan = 40 + 120 * Smooth(0.0, 6.0, t);
    View(c, 0, pan);
    // The raid darkens the scene a little as it goes on.
    Fill(cr, Rgb{20, 10, 30}, 0.18 * Smooth(5.0, 12.0, t));
    const double attack = t - 5.0;
    if (attack > 0) {
        for (int i = 0; i < 5; ++i) {
            // The five planes set off 0.55 s apart, the last at 7.2 s. Their size grows by 2.8
            // pixels a second, which reads as coming closer.
            double start = i * 0.55;
            double s = attack - start;
            if (s < 0) continue;
            double x = -30 + s * (34 + 6 * i) + i * 12;
            double y = 58 + i * 9 + s * (3.5 + i) - 12 * Unit(i, 0xA1);
            double size = 8 + s * 2.8;
            Plane(cr, x, y, size, 0.12 + 0.02 * i, Rgb{46, 48, 44}, i == 2);
        }
    }
    const double guns = t - 8.0;
    if (guns > 0) {
        for (int b = 0; b < 40; ++b) {
            // The fortieth burst goes off at 39 x 0.17 = 6.63 s, close to the end of the 7 s left
            // after the guns open up. The `at * 6` below moves the barrage to the right as it goes
            // on.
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
                // Each gun fires every 0.11 s, and the 0.037 s per gun keeps the five out of step.
                // Sixty shots reach just past the 7 s that remain, so the fire does not run dry
                // before the film ends.
                double fired = 0.4 + k * 0.11 + g * 0.037;
                double p = (guns - fired) / 0.7;
                if (p < 0 || p > 1) continue;
                // The aim depends on the moment of firing, not on the current time, so a shot
                // flies straight while the stream as a whole swings.
                double tx = 60 + 45 * g + 40 * std::sin(fired * 1.7 + g);
                double ty = 50 + 25 * Unit(k + 100 * g, 0xE1);
                double x = mx + (tx - mx) * p, y = my + (ty - my) * p;
                // The dash trails behind the shot by 5 percent of its whole path.
                double dx = (tx - mx) * 0.05, dy = (ty - my) * 0.05;
                art::SetColour(cr, Rgb{255, 200, 110}, 0.9 * (1.0 - p * 0.6));
                cairo_set_line_width(cr, 1.3);
                cairo_move_to(cr, x - dx, y - dy);
                cairo_line_to(cr, x, y);
                cairo_stroke(cr);
            }
        }
        for (int g = 0; g < 5; ++g) {
            // Each gun flashes at its own rate, from 3 times a second for the first to 5.8 for the
            // fifth, and is lit for the first 18 percent of each cycle. The flashes are not tied
            // to single tracers.
            double phase = std::fmod(guns * (3.0 + g * 0.7) + g * 0.31, 1.0);
            if (phase < 0.18)
                Glow(cr, muzzles[g], 222 - g % 2 * 10, 9, Rgb{255, 210, 120},
                     0.9 * (1 - phase / 0.18));
        }
    }
    // Fade in from black.
    Fill(cr, Rgb{0, 0, 0}, 1.0 - Smooth(0.0, 1.8, t));
}

// The table of these is indexed by language and has the same order as the folder names in
// StockFilms; one must not be reordered without the other.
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

void Caption(cairo_t* cr, const std::string& text, double x, double y, double alpha) {
    if (alpha <= 0) return;
    art::UseFont(cr, art::Face::BodyItalic, 15);
    art::SetColour(cr, Rgb{0, 0, 0}, 0.6 * alpha);
    // A dark copy one pixel down and right keeps the pale text readable over bright scenery.
    art::DrawText(cr, text, x + 1, y + 1, -1);
    art::SetColour(cr, Rgb{245, 232, 200}, alpha);
    art::DrawText(cr, text, x, y, -1);
}

void IntroTitles(Canvas& c, int language, double t) {
    cairo_t* cr = c.cr();
    const Titles& titles = kIntroTitles[language];
    // Both captions use the same spot, so their times must not overlap: this one is gone at 5.0 s
    // and the alarm begins at 5.6 s.
    Caption(cr, titles.caption, 14, 226, Window(t, 1.0, 1.8, 4.2, 5.0));
    Caption(cr, titles.alarm, 14, 226, Window(t, 5.6, 6.0, 8.0, 8.6));
    double a = Smooth(11.0, 12.2, t);
    // Until 11 s there is no title, so its text lookup and band are skipped.
    if (a <= 0) return;
    const art::Texts& texts = art::TextsFor(language);
    // The band is darkest at y = 120, halfway down, behind the title, and fades to nothing above
    // and below.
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
    // The first film to ask paints the full 15 s while others block here. All the pictures stay in
    // memory for the rest of the run, in exchange for painting them once instead of five times.
    std::call_once(once, [] {
        const int count = static_cast<int>(kIntroSeconds * kFilmFps);
        frames.resize(count);
        Canvas c(kFilmWidth, kFilmHeight);
        for (int i = 0; i < count; ++i) {
            IntroBase(c, i, static_cast<double>(i) / kFilmFps);
            c.Flush();
            const uint8_t* data = cairo_image_surface_get_data(c.surface());
            // Whole rows with their stride are kept, the surface's own layout, so Intro can copy a
            // picture back in one block.
            frames[i].assign(
                data, data + static_cast<size_t>(cairo_image_surface_get_stride(c.surface())) *
                                 kFilmHeight);
        }
    });
    // An index past the end repeats the last picture. A negative one turns into a huge unsigned
    // value and ends up there too.
    return frames[std::clamp<size_t>(index, 0, frames.size() - 1)];
}

void Intro(Canvas& c, int language, int index, double t) {
    const std::vector<uint8_t>& base = IntroFrame(index);
    // Cairo must finish its drawing before the pixels are written directly, and must be told
    // afterwards that they changed.
    c.Flush();
    // The canvas has to have the film size used in IntroFrame, since the byte count comes from the
    // stored picture.
    std::memcpy(cairo_image_surface_get_data(c.surface()), base.data(), base.size());
    c.Dirty();
    IntroTitles(c, language, t);
}

// ---- the cut-scenes ----

Rgb Haze(Rgb c, Rgb haze, double k) {
    // The clamp keeps the result between the two colours even when the distance given is out of
    // range.
    return art::Mix(c, haze, static_cast<float>(std::clamp(k, 0.0, 1.0)));
}

// The sky from `top` at the zenith to `horizon` at y, lit round the sun.
void Sky(cairo_t* cr, double w, double horizonY, Rgb top, Rgb middle, Rgb horizon) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, horizonY);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r / 255, top.g / 255, top.b / 255);
    cairo_pattern_add_color_stop_rgb(p, 0.6, middle.r / 255, middle.g / 255, middle.b / 255);
    cairo_pattern_add_color_stop_rgb(p, 1, horizon.r / 255, horizon.g / 255, horizon.b / 255);
    cairo_set_source(cr, p);
    // One row more than the gradient, so no gap shows where the sea or hills meet the sky. The
    // shading is only vertical; Victory adds the sun's glow itself.
    cairo_rectangle(cr, 0, 0, w, horizonY + 1);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Long soft streaks of cloud, lit from below on the sun's side.
void Streaks(cairo_t* cr, double w, double t, double drift, Rgb dark, Rgb lit, uint32_t seed) {
    for (int i = 0; i < 9; ++i) {
        double y = 28 + 80 * Unit(i, seed);
        // Clouds wrap over 1.4 widths starting 0.2 to the left, so the jump back happens mostly
        // out of sight: with w = 320 the start runs from -64 to 384. Lower clouds move faster,
        // which gives the sky depth.
        double x =
            std::fmod(w * 1.4 * Unit(i, seed + 1) + t * drift * (0.5 + y / 120), w * 1.4) - w * 0.2;
        double len = 60 + 90 * Unit(i, seed + 2), thick = 3 + 5 * Unit(i, seed + 3);
        for (int k = 0; k < 5; ++k) {
            double kx = x + k * len * 0.18, ky = y + std::sin(k * 1.7 + i) * 1.5;
            cairo_save(cr);
            cairo_translate(cr, kx, ky);
            // A unit glow stretched to a flat ellipse; five of them side by side make one streak.
            cairo_scale(cr, len * 0.3, thick);
            Glow(cr, 0, 0, 1, art::Mix(dark, lit, static_cast<float>(kx / w)), 0.55);
            cairo_restore(cr);
        }
        art::SetColour(cr, art::Mix(dark, lit, static_cast<float>(0.4 + 0.6 * x / w)), 0.5);
        cairo_rectangle(cr, x + len * 0.1, y + thick * 0.55, len * 0.6, 1);
        cairo_fill(cr);
    }
}

// A ridge of hills along the horizon.
void Hills(cairo_t* cr, double w, double base, double height, double shift, Rgb c, uint32_t seed) {
    art::SetColour(cr, c);
    cairo_move_to(cr, 0, base + 1);
    for (double x = 0; x <= w + 4; x += 4) {
        // `shift` moves the sampling point, not the drawing, so a growing shift slides the ridge
        // left while it still fills the whole width.
        double n = art::Fbm1(static_cast<float>((x + shift) * 0.012), seed, 4);
        cairo_line_to(cr, x, base - height * (0.25 + n));
    }
    cairo_line_to(cr, w, base + 1);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The sea from the horizon down, darker towards the viewer, with the sun's path on it.
void Sea(cairo_t* cr, double w, double h, double horizonY, Rgb far, Rgb near, double sunX,
         double glitter, double t) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, horizonY, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, far.r / 255, far.g / 255, far.b / 255);
    cairo_pattern_add_color_stop_rgb(p, 1, near.r / 255, near.g / 255, near.b / 255);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, horizonY, w, h - horizonY);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Ripples: faint darker dashes, longer towards the viewer; under the sun a path of
    // glitter that shimmers.
    for (int i = 0; i < 220; ++i) {
        double depth = Unit(i, 0x301);
        // Squaring the depth crowds the ripples near the horizon: a depth of 0.5 lies only a
        // quarter of the way down. The same depth makes near ripples longer, thicker and faster.
        double y = horizonY + 2 + (h - horizonY) * depth * depth;
        double x = std::fmod(w * Unit(i, 0x302) + t * (2 + 6 * depth), w + 20) - 10;
        art::SetColour(cr, art::Scale(near, 0.55f), 0.22);
        cairo_rectangle(cr, x, y, 4 + 20 * depth, 0.6 + depth);
        cairo_fill(cr);
    }
    for (int i = 0; i < 160 && glitter > 0; ++i) {
        double depth = Unit(i, 0x304);
        double y = horizonY + 1 + (h - horizonY) * depth * depth;
        // The path of light widens from 10 pixels each side at the horizon to 56 at the bottom.
        double spread = 10 + 46 * depth;
        double x = sunX + spread * (2 * Unit(i, 0x305) - 1) + std::sin(t * 0.7 + i) * 2;
        double shine = 0.5 + 0.5 * std::sin(t * (3 + 4 * Unit(i, 0x303)) + i);
        // Is 1 straight below the sun and falls towards 0 at the sides, so the path has no sharp
        // border.
        double edge = 1.0 - std::abs(x - sunX) / spread;
        art::SetColour(cr, Rgb{255, 226, 170}, glitter * shine * edge * 0.8);
        cairo_rectangle(cr, x, y, 2 + 6 * depth, 0.5 + 0.8 * depth);
        cairo_fill(cr);
    }
}

// Positions along the hull, the bridge's included, are fractions of the length; heights are in
// hull units. Ship's `scale` turns units into pixels.
struct ShipPlan {
    double length;                // in hull units; the bow points left
    std::vector<double> turrets;  // along the hull, 0 bow, 1 stern
    std::vector<double> funnels;
    double bridge, bridgeHeight;  // where the superstructure stands and how tall
    double freeboard;
};

// The index is the ship type and is not checked. Ship treats type 3 apart as the freighter, so the
// order of the rows matters.
const ShipPlan& Plan(int type) {
    static const ShipPlan plans[] = {
        {100, {0.14, 0.25, 0.75, 0.86}, {0.47, 0.56}, 0.36, 26, 8},  // battleship
        {80, {0.15, 0.26, 0.82}, {0.48, 0.58}, 0.36, 19, 7},         // cruiser
        {52, {0.13, 0.84}, {0.45, 0.56}, 0.30, 12, 5},               // destroyer
        {70, {}, {0.72}, 0.62, 14, 8},                               // freighter
    };
    return plans[type];
}

// A ship broadside on at anchor: hull with sheer and boot-topping, portholes, deck,
// superstructure, funnels, turrets, masts; lit on the side facing the sun (right),
// dressed with signal flags when `dress` > 0, hazed towards `haze` with distance.
// `list` tilts a sinking ship (radians) and `sunk` lowers it into the water.
void Ship(cairo_t* cr, double x, double waterY, double scale, int type, Rgb haze, double far,
          double dress, double t, double list = 0, double sunk = 0) {
    const ShipPlan& p = Plan(type);
    const double L = p.length, fb = p.freeboard;
    auto c = [&](Rgb col) { return Haze(col, haze, far); };
    const Rgb hull = c(type == 3 ? Rgb{58, 50, 46} : Rgb{72, 78, 88});
    const Rgb upper = c(type == 3 ? Rgb{150, 140, 120} : Rgb{98, 104, 114});
    const Rgb dark = c(Rgb{34, 36, 42});
    const Rgb lit = c(Rgb{232, 196, 150});
    cairo_save(cr);
    // The clip is set before the ship is moved or tilted, so it follows the level water line. It
    // reaches a ship's length beyond both ends to leave room for the tilt.
    if (sunk > 0) {  // what lies under the water is not seen
        cairo_rectangle(cr, x - L * scale, 0, 3 * L * scale, waterY);
        cairo_clip(cr);
    }
    // From here on the origin is the bow at the water line and up is negative y. In Defeat a
    // `sunk` of 5 at scale 1.2 lowers the hull by 6 pixels.
    cairo_translate(cr, x, waterY + sunk * scale);
    cairo_scale(cr, scale, scale);
    // Turns about the bow, so the far end moves most: a list of -0.14 lifts the stern of an 80
    // unit hull by about 11 units.
    cairo_rotate(cr, list);
    // Reflection first, under the hull.
    for (int k = 0; k < 7 && sunk <= 0; ++k) {
        double wob = std::sin(t * 2.2 + k * 1.3) * 1.2;
        // Seven strips fading from 0.28 to 0.04 alpha, each swaying in its own phase; a sinking
        // ship gets none.
        art::SetColour(cr, art::Scale(hull, 0.7f), 0.28 * (1 - k / 7.0));
        cairo_rectangle(cr, 4 + wob + k * 0.6, 0.4 + k * 1.4, L - 8 - k * 1.2, 0.8);
        cairo_fill(cr);
    }
    // Hull: a raked bow on the left, a rounded stern on the right, a little sheer.
    cairo_move_to(cr, -2, -fb - 2.2);
    cairo_curve_to(cr, 0.3 * L, -fb - 0.4, 0.7 * L, -fb - 0.2, L, -fb - 0.8);
    cairo_curve_to(cr, L + 1.5, -fb * 0.4, L - 1, 0, L - 3, 0);
    cairo_line_to(cr, 4, 0);
    cairo_close_path(cr);
    art::SetColour(cr, hull);
    // The outline is kept after the fill because it becomes the clip for the shading, boot-topping
    // and rust that follow.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // The light runs along the upper strake and brightens towards the stern (the sun).
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, L, 0);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.25);
    cairo_pattern_add_color_stop_rgba(shade, 1, lit.r / 255, lit.g / 255, lit.b / 255, 0.25);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    art::SetColour(cr, c(Rgb{120, 40, 34}));  // boot-topping
    cairo_rectangle(cr, 0, -1.2, L, 1.2);
    cairo_fill(cr);
    // Weathering: rust streaks under the hawse and along the hull.
    for (int i = 0; i < 10; ++i) {
        // Seeded by type, so two ships of one type carry their streaks in the same places.
        double sx = L * Unit(i, 0x41 + type);
        art::SetColour(cr, c(Rgb{96, 62, 44}), 0.35);
        cairo_rectangle(cr, sx, -fb + 1.5, 0.5, fb * (0.3 + 0.4 * Unit(i, 0x42)));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    art::SetColour(cr, lit, 0.7);
    cairo_set_line_width(cr, 0.7);
    cairo_move_to(cr, 0, -fb - 1.8);
    cairo_curve_to(cr, 0.3 * L, -fb - 0.1, 0.7 * L, -fb + 0.1, L, -fb - 0.5);
    cairo_stroke(cr);
    art::SetColour(cr, dark, 0.9);
    for (double px = 0.1 * L; px < 0.9 * L; px += 3.2) {
        cairo_rectangle(cr, px, -fb * 0.62, 0.8, 0.8);
        cairo_fill(cr);
    }
    // Superstructure: stacked decks, the bridge with its windows.
    const double bx = p.bridge * L, bh = p.bridgeHeight;
    // Draws a box with a lit right edge and top, the sides turned to the sun. Its y0 is the top,
    // so callers subtract the height from the deck line.
    auto block = [&](double x0, double y0, double w0, double h0, Rgb col) {
        art::SetColour(cr, col);
        cairo_rectangle(cr, x0, y0, w0, h0);
        cairo_fill(cr);
        art::SetColour(cr, lit, 0.55);
        cairo_rectangle(cr, x0 + w0 - 0.8, y0, 0.8, h0);
        cairo_fill(cr);
        art::SetColour(cr, art::Mix(upper, lit, 0.4f), 0.8);
        cairo_rectangle(cr, x0, y0, w0, 0.6);
        cairo_fill(cr);
    };
    const double deck = -fb - 0.6;
    if (type == 3) {
        block(bx - 4, deck - 7, 14, 7, upper);
        block(bx - 1, deck - 11, 8, 4, upper);
        for (double kx : {0.2 * L, 0.4 * L}) {  // kingposts and derricks
            art::SetColour(cr, dark);
            cairo_rectangle(cr, kx, deck - 16, 1, 16);
            cairo_fill(cr);
            cairo_set_line_width(cr, 0.5);
            cairo_move_to(cr, kx + 0.5, deck - 13);
            cairo_line_to(cr, kx + 9, deck - 2);
            cairo_stroke(cr);
            art::SetColour(cr, c(Rgb{104, 84, 60}));
            cairo_rectangle(cr, kx + 2, deck - 3.5, 9, 3.5);  // a hatch
            cairo_fill(cr);
        }
    } else {
        // Each deck stands on the one below, at 0.3, 0.55 and 0.8 of the bridge height: for the
        // battleship's 26 the tops are 7.8, 14.3 and 20.8 above the deck.
        block(bx - 6, deck - bh * 0.3, 0.34 * L, bh * 0.3, upper);
        block(bx - 3, deck - bh * 0.55, 0.14 * L, bh * 0.25, upper);
        block(bx - 1, deck - bh * 0.8, 0.07 * L, bh * 0.25, upper);
        art::SetColour(cr, dark);
        for (double wx = bx - 0.5; wx < bx - 1 + 0.07 * L; wx += 1.6) {
            cairo_rectangle(cr, wx, deck - bh * 0.73, 0.8, 0.9);
            cairo_fill(cr);
        }
        // The foremast rising from the bridge, with its yard.
        art::SetColour(cr, dark);
        // The foot ends at 0.75 of the bridge height, inside the top block, so no gap shows
        // between mast and bridge.
        cairo_rectangle(cr, bx + 1, deck - bh - 8, 0.9, bh * 0.25 + 8);
        cairo_rectangle(cr, bx - 3, deck - bh - 4, 9, 0.6);
        cairo_fill(cr);
    }
    for (double f : p.funnels) {
        double fx = f * L;
        cairo_move_to(cr, fx - 2.8, deck - bh * 0.3);
        cairo_line_to(cr, fx - 1.4, deck - bh * 0.72);
        cairo_line_to(cr, fx + 3.0, deck - bh * 0.72);
        cairo_line_to(cr, fx + 2.6, deck - bh * 0.3);
        cairo_close_path(cr);
        art::SetColour(cr, upper);
        cairo_fill(cr);
        art::SetColour(cr, dark);
        cairo_rectangle(cr, fx - 1.4, deck - bh * 0.72, 4.4, 1.4);
        cairo_fill(cr);
        art::SetColour(cr, lit, 0.5);
        cairo_rectangle(cr, fx + 2.1, deck - bh * 0.7, 0.8, bh * 0.38);
        cairo_fill(cr);
        // A thread of smoke: the fires are banked, the ship at anchor.
        for (int k = 0; k < 6; ++k) {
            // Six puffs share a cycle of about 1.7 s at even distances, so there is one at each
            // stage of the climb.
            double age = std::fmod(t * 0.6 + k / 6.0, 1.0);
            // The wreck in Defeat has `sunk` 5, which makes this alpha negative, and Glow then
            // draws nothing: a sunken ship does not smoke.
            Glow(cr, fx + 1 + age * 14, deck - bh * 0.75 - age * 10, 1.5 + age * 4,
                 c(Rgb{120, 110, 110}), 0.25 * (1 - age) * (1 - sunk));
        }
    }
    for (double tr : p.turrets) {
        double tx = tr * L;
        bool fore = tr < 0.5;
        // Turrets at 0.2 to 0.3 or 0.7 to 0.8 of the length are raised to fire over their
        // neighbour: on the battleship those at 0.25 and 0.75, while 0.14 and 0.86 stay on deck.
        double ty = deck - ((tr > 0.2 && tr < 0.3) || (tr > 0.7 && tr < 0.8) ? 3.2 : 0);
        if (ty < deck) block(tx - 3.5, ty, 7, deck - ty, upper);  // the superfiring barbette
        art::SetColour(cr, upper);
        cairo_move_to(cr, tx - 3.5, ty);
        cairo_line_to(cr, tx - 2.5, ty - 2.6);
        cairo_line_to(cr, tx + 2.5, ty - 2.6);
        cairo_line_to(cr, tx + 3.5, ty);
        cairo_close_path(cr);
        cairo_fill(cr);
        art::SetColour(cr, dark);
        cairo_set_line_width(cr, 0.8);
        // Guns ahead of midships point to the bow and the others to the stern.
        cairo_move_to(cr, tx + (fore ? -2 : 2), ty - 1.4);
        cairo_line_to(cr, tx + (fore ? -9 : 9), ty - 2.2);
        cairo_stroke(cr);
    }
    // The mainmast aft, and the dressing line bow, masthead, mainmast, stern.
    const double mx = (type == 3 ? 0.9 : 0.66) * L, top = deck - bh * 0.8 - 6;
    art::SetColour(cr, dark);
    cairo_rectangle(cr, mx, top, 0.8, deck - top);
    cairo_fill(cr);
    if (dress > 0) {
        const double fx = type == 3 ? 0.2 * L : bx + 1.4,
                     ftop = type == 3 ? deck - 16 : deck - bh - 8;
        // The line's fixed points must match what was drawn above: the bow, the head of the
        // foremast or first kingpost, the head of the mainmast, and the stern.
        const double pts[4][2] = {{-2, -fb - 2.2}, {fx, ftop}, {mx + 0.4, top}, {L, -fb - 0.8}};
        const Rgb flags[] = {{200, 40, 36}, {236, 200, 60}, {40, 70, 160}, {236, 232, 220}};
        int n = 0;
        for (int seg = 0; seg < 3; ++seg) {
            double x0 = pts[seg][0], y0 = pts[seg][1], x1 = pts[seg + 1][0], y1 = pts[seg + 1][1];
            art::SetColour(cr, dark, 0.6);
            cairo_set_line_width(cr, 0.3);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_stroke(cr);
            // About one flag every 2.6 units. The battleship's first stretch is 51 long, so count
            // is 19 and 18 flags hang between the ends, with none on a masthead.
            int count = static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 2.6);
            // `n` runs on across the three stretches, so the four colours keep their sequence at
            // the masts.
            for (int k = 1; k < count; ++k, ++n) {
                double u = static_cast<double>(k) / count;
                double px = x0 + (x1 - x0) * u, py = y0 + (y1 - y0) * u;
                double flutter = std::sin(t * 7 + n * 0.9) * 0.5;
                art::SetColour(cr, c(flags[n % 4]), dress);
                cairo_move_to(cr, px, py);
                cairo_line_to(cr, px + 1.1, py);
                cairo_line_to(cr, px + 0.6 + flutter, py + 2.0);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
        // The ensign at the stern.
        art::SetColour(cr, c(Rgb{40, 60, 140}), dress);
        double wave = std::sin(t * 5) * 0.6;
        cairo_move_to(cr, L - 0.5, -fb - 5);
        cairo_line_to(cr, L + 4.5, -fb - 5 + wave);
        cairo_line_to(cr, L + 4.5, -fb - 2 + wave);
        cairo_line_to(cr, L - 0.5, -fb - 2);
        cairo_close_path(cr);
        cairo_fill(cr);
        art::SetColour(cr, c(Rgb{230, 220, 200}), dress);
        cairo_rectangle(cr, L + 0.5, -fb - 3.9 + wave * 0.5, 3.2, 0.6);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The words of a won game in every language, English first; the english and the us
// texts are one.
void BaseHeldWords(cairo_t* cr, double w, double alpha) {
    if (alpha <= 0) return;
    // Index 2 is left out because it would repeat the English words.
    const int order[] = {1, 0, 3, 4};
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, 124);
    cairo_pattern_add_color_stop_rgba(band, 0, 0.03, 0.03, 0.04, 0.55 * alpha);
    cairo_pattern_add_color_stop_rgba(band, 0.8, 0.03, 0.03, 0.04, 0.4 * alpha);
    cairo_pattern_add_color_stop_rgba(band, 1, 0, 0, 0, 0);
    cairo_set_source(cr, band);
    cairo_rectangle(cr, 0, 0, w, 124);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    double y = 20;
    for (int k = 0; k < 4; ++k) {
        const art::Texts& texts = art::TextsFor(order[k]);
        double size = k == 0 ? 21 : 13;
        art::UseFont(cr, art::Face::Title, size);
        // Shrinks the line a point at a time until it fits with 10 pixels free on each side. At 9
        // it is drawn even if it is still too wide, so the loop ends for any text.
        while (art::TextWidth(cr, texts.won) > w - 20 && size > 9)
            art::UseFont(cr, art::Face::Title, size -= 1);
        art::SetColour(cr, Rgb{30, 16, 0}, alpha);
        art::DrawText(cr, texts.won, w / 2 + 1, y + 1, 0);
        art::SetColour(cr, Rgb{250, 226, 180}, alpha);
        art::DrawText(cr, texts.won, w / 2, y, 0);
        // The lines fall at y = 20, 33, 51, 61, 76, 86, 101 and 111, all inside the band of 124.
        // Another language would need a taller band.
        y += k == 0 ? 13 : 10;
        size = k == 0 ? 12 : 10;
        art::UseFont(cr, art::Face::BodyItalic, size);
        while (art::TextWidth(cr, texts.wonHint) > w - 20 && size > 8)
            art::UseFont(cr, art::Face::BodyItalic, size -= 0.5);
        art::SetColour(cr, Rgb{0, 0, 0}, 0.7 * alpha);
        art::DrawText(cr, texts.wonHint, w / 2 + 1, y + 1, 0);
        art::SetColour(cr, Rgb{236, 234, 228}, alpha);
        art::DrawText(cr, texts.wonHint, w / 2, y, 0);
        y += k == 0 ? 18 : 15;
    }
}

// Won: the sun comes up over the anchorage and the fleet that was saved, dressed with
// flags; our fighters pass low; the words that the base held close the scene.
void Victory(Canvas& c, int, double t) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), horizon = 128;
    const double rise = Smooth(0.0, 10.0, t);
    // Everything below moves by its own share of this pan, from 0.2 for the sun to 0.8 for the
    // battleship, which gives the scene its depth.
    const double pan = 24 * Smooth(0.0, 12.0, t);
    const Rgb haze = art::Mix(Rgb{226, 170, 140}, Rgb{220, 200, 186}, static_cast<float>(rise));
    Sky(cr, w, horizon, art::Mix(Rgb{22, 26, 70}, Rgb{60, 96, 158}, static_cast<float>(rise)),
        art::Mix(Rgb{120, 80, 120}, Rgb{150, 150, 180}, static_cast<float>(rise)),
        art::Mix(Rgb{246, 150, 90}, Rgb{250, 214, 160}, static_cast<float>(rise)));
    // The sun starts 12 pixels below the horizon and ends 58 above it. It is painted before the
    // hills and the sea so that they hide it until it has risen.
    const double sx = 250 - pan * 0.2, sy = horizon + 12 - 70 * rise;
    Glow(cr, sx, sy, 150, Rgb{255, 200, 130}, 0.45 + 0.2 * rise);
    Glow(cr, sx, sy, 15, Rgb{255, 246, 224}, 1.0);
    Streaks(cr, w, t, 1.5, Rgb{110, 70, 100}, Rgb{255, 190, 140}, 0x71);
    Hills(cr, w, horizon, 14, pan * 0.3, Haze(Rgb{90, 86, 120}, haze, 0.5), 0x81);
    Hills(cr, w, horizon + 1, 8, 300 + pan * 0.5, Haze(Rgb{60, 60, 90}, haze, 0.3), 0x82);
    Sea(cr, w, h, horizon, Haze(Rgb{120, 110, 140}, haze, 0.3), Rgb{20, 32, 56}, sx,
        0.5 + 0.5 * rise, t);
    // The fleet, far to near: a freighter and destroyers under the hills, the cruisers, the
    // battleship near. The layers drift past at their own speeds.
    const double dress = Smooth(2.0, 4.0, t);
    // Drawn from far to near, with less haze and a larger scale for nearer ships. The differing
    // offsets on t keep smoke and flags from moving in step.
    Ship(cr, 20 - pan * 0.3, horizon + 5, 0.7, 3, haze, 0.6, dress, t);
    Ship(cr, 190 - pan * 0.3, horizon + 6, 0.8, 2, haze, 0.55, dress, t + 1);
    Ship(cr, 262 - pan * 0.3, horizon + 6, 0.75, 2, haze, 0.55, dress, t + 2);
    Ship(cr, 96 - pan * 0.5, horizon + 16, 1.05, 1, haze, 0.35, dress, t + 3);
    Ship(cr, 236 - pan * 0.5, horizon + 20, 1.0, 1, haze, 0.3, dress, t + 4);
    Ship(cr, 20 - pan * 0.8, horizon + 52, 1.75, 0, haze, 0.08, dress, t + 5);
    // Two of our fighters pass low, rocking their wings.
    double pass = t - 4.0;
    if (pass > 0 && pass < 5)
        for (int i = 0; i < 2; ++i)
            Plane(cr, -40 + pass * 90 - i * 24, 60 + i * 10, 16, 0.08 * std::sin(pass * 4 + i),
                  Rgb{60, 82, 120}, false);
    // Gulls drift over the harbour.
    art::SetColour(cr, Rgb{30, 30, 36}, 0.8);
    cairo_set_line_width(cr, 1.1);
    for (int g = 0; g < 4; ++g) {
        // Wraps between -20 and 340, so a gull leaves on the right before it comes back on the
        // left.
        double gx = std::fmod(40 + g * 70 + t * (8 + g * 2), 360.0) - 20;
        double gy = 40 + 25 * Unit(g, 0x61) + 3 * std::sin(t * 1.5 + g);
        double flap = 2.5 * std::sin(t * 6 + g);
        cairo_move_to(cr, gx - 5, gy - flap);
        cairo_line_to(cr, gx, gy);
        cairo_line_to(cr, gx + 5, gy - flap);
        cairo_stroke(cr);
    }
    // From a dim dawn to full morning light.
    Fill(cr, Rgb{40, 20, 50}, 0.35 * (1.0 - rise));
    // The words are complete at 7.5 s and stand until the fade to black starts at 11.2 s.
    BaseHeldWords(cr, w, Smooth(6.5, 7.5, t));
    Fill(cr, Rgb{0, 0, 0}, 1.0 - Window(t, 0.0, 1.2, 11.2, 12.0));
}

// Flames licking up from a fire `width` wide at (x, base): tongues of yellow, orange
// and red that flicker, with a glow round them.
void Flames(cairo_t* cr, double x, double base, double width, double height, double t,
            double strength, uint32_t seed) {
    // Lets callers ramp a fire up from nothing by passing a strength that starts at 0.
    if (strength <= 0) return;
    Glow(cr, x, base - height * 0.4, width + height, Rgb{255, 120, 40}, 0.45 * strength);
    const Rgb colours[] = {{200, 40, 16}, {246, 120, 30}, {255, 206, 90}};
    for (int layer = 0; layer < 3; ++layer) {
        art::SetColour(cr, colours[layer], 0.9 * strength);
        // The layers go from red through orange to yellow, each lower and narrower than the last:
        // heights of 1, 0.72 and 0.44. The brightest therefore lies on top as the core.
        double hk = height * (1.0 - layer * 0.28), wk = width * (1.0 - layer * 0.25);
        cairo_move_to(cr, x - wk / 2, base);
        const int tongues = 5;
        for (int k = 0; k < tongues; ++k) {
            double u0 = static_cast<double>(k) / tongues, u1 = (k + 1.0) / tongues;
            // Swings between 0.1 and 1, so a tongue dips but does not go out. Adding the layer
            // number keeps the three colours from moving as one shape.
            double flick = 0.55 + 0.45 * std::sin(t * (7 + 3 * Unit(k, seed)) + k * 2.1 + layer);
            double tipx = x - wk / 2 + wk * (u0 + u1) / 2 + std::sin(t * 5 + k) * wk * 0.08;
            cairo_line_to(cr, tipx, base - hk * flick * (0.6 + 0.4 * Unit(k, seed + 1)));
            // The valley between two tongues stays at 15 percent of the height, which joins them
            // into one body of fire.
            cairo_line_to(cr, x - wk / 2 + wk * u1, base - hk * 0.15);
        }
        cairo_line_to(cr, x + wk / 2, base);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// A building shelled open: walls with a broken top line, empty windows lit by the fire
// inside, a beam or two hanging.
void Ruin(cairo_t* cr, double x, double base, double w, double h, double t, uint32_t seed) {
    art::SetColour(cr, Rgb{40, 30, 30});
    cairo_move_to(cr, x, base);
    cairo_line_to(cr, x, base - h * (0.7 + 0.3 * Unit(0, seed)));
    for (int k = 1; k <= 8; ++k) {
        double u = k / 8.0;
        // The broken top comes from the seed alone; t only makes the windows flicker, so the wall
        // itself stands still.
        cairo_line_to(cr, x + w * u, base - h * (0.3 + 0.7 * Unit(k, seed)));
    }
    cairo_line_to(cr, x + w, base);
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < static_cast<int>(w / 8); ++col) {
            double wx = x + 3 + col * 8, wy = base - h * 0.28 - row * h * 0.3;
            double inside = 0.6 + 0.4 * std::sin(t * 6 + col * 1.3 + row);
            // A second hash sets how bright each window can get. The step of 9 per row keeps the
            // rows apart: the widest ruin here, 70, has columns 0 to 7, so no number is used
            // twice.
            art::SetColour(cr, art::Mix(Rgb{60, 20, 10}, Rgb{255, 150, 50},
                                        static_cast<float>(inside * Unit(col + 9 * row, seed))));
            cairo_rectangle(cr, wx, wy, 3, 4);
            cairo_fill(cr);
        }
    art::SetColour(cr, Rgb{24, 18, 18});
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, x + w * 0.3, base - h * 0.6);
    cairo_line_to(cr, x + w * 0.55, base - h * 0.25);
    cairo_stroke(cr);
}

// Lost: night falls red over the dry docks: the sheds are shelled open and burning,
// the fuel tanks blaze, a crane has come down, a ship lies sunk at the quay and the
// smoke closes over the harbour.
void Defeat(Canvas& c, int, double t) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), horizon = 130;
    const double dark = Smooth(0.0, 9.0, t);
    const double pan = 18 * Smooth(0.0, 10.0, t);
    Sky(cr, w, horizon, Rgb{26, 14, 22}, Rgb{84, 34, 30}, Rgb{170, 70, 40});
    Streaks(cr, w, t, 0.8, Rgb{40, 22, 26}, Rgb{140, 60, 40}, 0x91);
    Hills(cr, w, horizon, 16, pan * 0.3, Rgb{46, 26, 30}, 0x92);
    Sea(cr, w, h, horizon, Rgb{90, 40, 36}, Rgb{16, 10, 14}, 200 - pan * 0.5, 0.5, t);
    // Negative list lifts the stern, and `sunk` at 5 puts the bow under. Passing 0 for `dress`
    // leaves out the flags and the ensign.
    const Rgb smokeHaze{70, 40, 36};
    // The ship sunk at her moorings, listing, her bow under and the stern up.
    Ship(cr, 150 - pan * 0.5, horizon + 28, 1.2, 1, smokeHaze, 0.45, 0, t, -0.14, 5);
    for (int k = 0; k < 8; ++k) {  // oil and foam round the wreck
        double fx = 150 - pan * 0.5 + 96 * Unit(k, 0xE1) - 10;
        art::SetColour(cr, Rgb{20, 14, 14}, 0.5);
        cairo_rectangle(cr, fx, horizon + 28 + 3 * Unit(k, 0xE2), 14, 1.2);
        cairo_fill(cr);
    }
    Flames(cr, 226 - pan * 0.5, horizon + 12, 12, 14, t, 1.0, 0xA1);
    // The quay and what stands on it.
    const double quay = 196;
    // What stands on the quay moves with the full pan through this translation; fires, smoke and
    // embers drawn after the matching restore have to subtract the pan themselves.
    cairo_save(cr);
    cairo_translate(cr, -pan, 0);
    art::SetColour(cr, Rgb{34, 26, 26});
    // Wider than the picture on both sides, so after the full pan of 18 the right end still covers
    // the edge.
    cairo_rectangle(cr, -10, quay, w + 60, h - quay);
    cairo_fill(cr);
    art::SetColour(cr, Rgb{120, 60, 40}, 0.6);
    cairo_rectangle(cr, -10, quay, w + 60, 1.2);
    cairo_fill(cr);
    // Fuel tanks, shaded as drums lit by the fires; the second one burst open.
    for (int k = 0; k < 2; ++k) {
        // The tanks stand at 18 and 64; the second is 10 lower and its top is painted nearly
        // black, which makes it the open one that the flames rise from.
        double tx = 18 + k * 46, tw = 38, th = 30 - k * 10, ty = quay - th;
        cairo_pattern_t* drum = cairo_pattern_create_linear(tx, 0, tx + tw, 0);
        cairo_pattern_add_color_stop_rgb(drum, 0, 0.16, 0.12, 0.12);
        cairo_pattern_add_color_stop_rgb(drum, 0.7, 0.36, 0.28, 0.25);
        cairo_pattern_add_color_stop_rgb(drum, 1, 0.62, 0.34, 0.22);
        cairo_set_source(cr, drum);
        cairo_rectangle(cr, tx, ty, tw, th);
        cairo_fill(cr);
        cairo_pattern_destroy(drum);
        art::SetColour(cr, Rgb{22, 16, 16}, 0.6);
        for (double ry = ty + 5; ry < quay; ry += 6) {  // the plates' seams
            cairo_rectangle(cr, tx, ry, tw, 0.6);
            cairo_fill(cr);
        }
        cairo_save(cr);
        cairo_translate(cr, tx + tw / 2, ty);
        cairo_scale(cr, tw / 2, 3);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        art::SetColour(cr, k == 1 ? Rgb{20, 10, 8} : Rgb{90, 66, 58});
        cairo_fill(cr);
    }
    Flames(cr, 76, quay - 20, 40, 46, t, Smooth(0.5, 1.5, t), 0xA2);
    Ruin(cr, 120, quay, 54, 34, t, 0xB1);
    Flames(cr, 148, quay - 22, 26, 26, t, 0.8, 0xA3);
    Ruin(cr, 246, quay, 70, 44, t, 0xB2);
    Flames(cr, 270, quay - 30, 22, 30, t, Smooth(3.0, 4.0, t), 0xA4);
    // The crane fallen across the quay's edge, its jib in the water.
    cairo_save(cr);
    cairo_translate(cr, 206, quay);
    // The jib is drawn upright and then tipped by 0.9 radians to the right: its tip ends about 47
    // pixels along and 37 above the quay line.
    cairo_rotate(cr, 0.9);
    art::SetColour(cr, Rgb{30, 22, 22});
    cairo_set_line_width(cr, 1);
    // Twelve crossed cells of 5 units fill the 60 units of the two long beams drawn below; change
    // both together.
    for (int k = 0; k < 12; ++k) {
        cairo_move_to(cr, -3, -k * 5);
        cairo_line_to(cr, 3, -k * 5 - 5);
        cairo_move_to(cr, 3, -k * 5);
        cairo_line_to(cr, -3, -k * 5 - 5);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, -3, 0);
    cairo_line_to(cr, -3, -60);
    cairo_move_to(cr, 3, 0);
    cairo_line_to(cr, 3, -60);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Craters on the quay, rimmed with thrown-up rubble lit by the fires.
    for (int k = 0; k < 9; ++k) {
        double rx = 30 + 300 * Unit(k, 0xC1), ry = quay + 10 + (h - quay - 16) * Unit(k, 0xC2);
        double rw = 8 + 10 * Unit(k, 0xC3);
        cairo_save(cr);
        cairo_translate(cr, rx, ry);
        cairo_scale(cr, rw, rw * 0.3);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        art::SetColour(cr, Rgb{16, 12, 12}, 0.75);
        cairo_fill(cr);
        art::SetColour(cr, Rgb{120, 72, 50}, 0.6);
        cairo_set_line_width(cr, 0.8);
        cairo_save(cr);
        cairo_translate(cr, rx, ry);
        cairo_scale(cr, rw, rw * 0.3);
        // With y pointing down, these angles trace the upper rim, on the far side of the crater.
        cairo_arc(cr, 0, 0, 1.1, kPi * 1.1, kPi * 1.9);
        // The scale is undone before the stroke; otherwise the line would be stretched along with
        // the ellipse.
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The x positions of the four Flames calls above. Smoke, blasts and embers all look up their
    // place here, so a fire that is moved must be moved here as well.
    const double fires[] = {76, 148, 226, 270};
    // The third fire is on the ship, not on the quay: it takes half the pan and its smoke starts
    // 44 pixels higher. The columns rise one after another, 0.6 s apart.
    for (int f = 0; f < 4; ++f)
        Smoke(cr, fires[f] - pan * (f == 2 ? 0.5 : 1.0), quay - 20 - (f == 2) * 44, t + f,
              Smooth(f * 0.6, f * 0.6 + 2.0, t), 0x70 + f);
    // DefeatTrack holds the same three times for its explosions; picture and sound stay together
    // only while both lists agree.
    const double blasts[] = {1.2, 3.8, 6.4};
    for (int b = 0; b < 3; ++b) {
        double age = t - blasts[b];
        if (age < 0 || age > 1.2) continue;
        // The index is shifted by one, so the blasts fall at the second, third and fourth fires.
        double bx = fires[b + 1] - pan - 10;
        Glow(cr, bx, quay - 16, 30 + 60 * age, Rgb{255, 220, 150}, 1.0 - age / 1.2);
        // The whole picture flashes for 0.4 s: at age 0.1 the alpha is 0.3 x 0.75 = 0.225. The
        // comparison multiplies by 0 afterwards, when the fade would turn negative.
        Fill(cr, Rgb{255, 200, 140}, 0.3 * (1.0 - age / 0.4) * (age < 0.4));
    }
    // Embers climb into the smoke.
    for (int k = 0; k < 40; ++k) {
        // An ember lives 1 / 0.35, about 2.9 s, climbing 150 pixels as it fades, and then starts
        // again at its fire.
        double age = std::fmod(t * 0.35 + Unit(k, 0xD1), 1.0);
        double ex = fires[k % 4] - pan + (Unit(k, 0xD2) - 0.3) * 50 * age + 10 * age;
        double ey = quay - 20 - 150 * age;
        art::SetColour(cr, Rgb{255, 170, 70}, 0.9 * (1 - age));
        cairo_rectangle(cr, ex, ey, 1.2, 1.2);
        cairo_fill(cr);
    }
    // The smoke closes over everything as night falls.
    Fill(cr, Rgb{30, 16, 14}, 0.1 + 0.4 * dark);
    Fill(cr, Rgb{0, 0, 0}, 1.0 - Window(t, 0.0, 0.8, 8.6, 10.0));
}

// ---- sound tracks ----

snd::Sound Track(double seconds) {
    // The extra frame makes up for rounding down and means that even a track of 0 seconds holds
    // one frame.
    return snd::Sound::Stereo(kTrackRate, static_cast<size_t>(seconds * kTrackRate) + 1);
}

// Linear resampling for the few sources made at another rate.
snd::Sound AtTrackRate(const snd::Sound& s) {
    if (s.rate == kTrackRate) return s;
    snd::Sound out;
    out.rate = kTrackRate;
    size_t frames = static_cast<size_t>(static_cast<double>(s.frames()) * kTrackRate / s.rate);
    auto resample = [&](const std::vector<float>& in, std::vector<float>& to) {
        to.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            // For a source at half the track's rate, output frame 5 reads position 2.5, halfway
            // between source frames 2 and 3.
            double at = static_cast<double>(i) * s.rate / kTrackRate;
            size_t k = static_cast<size_t>(at);
            double f = at - static_cast<double>(k);
            // At the end there is no next frame, so the last one is used again. Empty input gives
            // 0 frames and never gets here.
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
    // A negative length means the whole sound; a length beyond the source's end changes nothing.
    if (length >= 0) n = std::min(n, static_cast<size_t>(length * kTrackRate));
    // Equal-power panning, scaled so that the centre leaves the gain as it is: at 0.5 both sides
    // get 1, at 0 the left gets 1.41 and the right none.
    const double gl = gain * std::cos(pan * kPi / 2) * std::sqrt(2.0);
    const double gr = gain * std::sin(pan * kPi / 2) * std::sqrt(2.0);
    const double in = fadeIn * kTrackRate, out = fadeOut * kTrackRate;
    for (size_t i = 0; i < n; ++i) {
        long d = start + static_cast<long>(i);
        // Whatever falls before or after the track is dropped, so tails may run past the end of a
        // film.
        if (d < 0 || static_cast<size_t>(d) >= dst.frames()) continue;
        // The lowest of the fade-in, 1 and the fade-out wins, so a sound shorter than both fades
        // still starts and ends softly. The inner limit of one frame avoids dividing by zero.
        double env = std::min({1.0, (i + 1) / std::max(in, 1.0), (n - i) / std::max(out, 1.0)});
        float l = src.left[i];
        float r = src.stereo() ? src.right[i] : l;
        // Sounds add up and may exceed full scale here; the tracks are brought back to range by
        // Peaked. The target must be stereo.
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
    // The loop must hold at least one frame, or the length would never grow. Copies are joined
    // without a crossfade, so the source's end has to run smoothly into its own start.
    while (out.frames() < want) {
        out.left.insert(out.left.end(), s.left.begin(), s.left.end());
        if (s.stereo()) out.right.insert(out.right.end(), s.right.begin(), s.right.end());
    }
    // Cuts the last copy where the wanted time ends; the fade-out given to Add covers that cut.
    out.left.resize(want);
    if (s.stereo()) out.right.resize(want);
    return out;
}

// Start and length are in seconds from the beginning of the piece, not of the film. `pan` runs
// from 0 left to 1 right, as in Add.
struct NoteAt {
    snd::Instrument instrument;
    double at, midi, seconds, velocity, pan;
};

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
    for (size_t i = 0; i < dry.frames(); ++i) {
        double l, r;
        // The reverb carries its echoes from one frame to the next, so frames must go through once
        // and in order. Its tail is cut where the track ends.
        reverb.Run(dry.left[i], dry.right[i], l, r);
        wet.left[i] = static_cast<float>(dry.left[i] + 0.35 * l);
        wet.right[i] = static_cast<float>(dry.right[i] + 0.35 * r);
    }
    return wet;
}

snd::Sound BrinmoorSting() {
    using snd::Instrument;
    std::vector<NoteAt> notes;
    // Twelve strokes from 0.1 to 1.31 s grow in velocity from 0.25 to 0.8 and lead straight into
    // the chord at 1.45 s.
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
    // The extra step after the third note gives the pitches 84, 86, 88, 91 and 93. The run starts
    // with the band of light in BrinmoorLogo.
    for (int i = 0; i < 5; ++i)  // the shine over the name
        notes.push_back(
            {Instrument::kGlock, 3.6 + i * 0.12, 84.0 + i * 2 + (i > 2), 0.5, 0.5, 0.3 + i * 0.1});
    return Notes(6.0, notes, 0.7);
}

snd::Sound MorvaneSting() {
    using snd::Instrument;
    std::vector<NoteAt> notes;
    // Spread over 0.2 to 1.32 s and panned from left to right, while the star in MorvaneLogo is
    // still turning.
    const double arpeggio[] = {50, 54, 57, 62, 66, 69, 74, 78};
    for (int i = 0; i < 8; ++i)
        notes.push_back({Instrument::kHarp, 0.2 + i * 0.16, arpeggio[i], 1.5, 0.7, 0.2 + i * 0.08});
    for (double m : {50.0, 57.0, 62.0, 66.0})
        notes.push_back({Instrument::kStrings, 1.2, m, 3.4, 0.55, 0.5});
    for (double m : {62.0, 66.0, 69.0})
        notes.push_back({Instrument::kHorn, 2.0, m, 2.2, 0.7, 0.45});
    // Falls at 3.0 s, when the second line of the logo begins to appear.
    notes.push_back({Instrument::kGlock, 3.0, 86, 0.6, 0.5, 0.7});
    notes.push_back({Instrument::kGlock, 3.25, 90, 0.6, 0.45, 0.75});
    return Notes(6.0, notes, 0.8);
}

snd::Sound Peaked(snd::Sound s, double peakDb) {
    double peak = snd::Peak(s);
    // A silent track is returned unchanged, since there is no peak to divide by.
    if (peak <= 0) return s;
    // One factor for both channels keeps the stereo balance. For -1 dB the target is about 0.89,
    // so a peak of 2 is scaled by roughly 0.45.
    float k = static_cast<float>(snd::DbToGain(peakDb) / peak);
    for (float& v : s.left)
        v *= k;
    for (float& v : s.right)
        v *= k;
    return s;
}

snd::Sound IntroTrack() {
    static std::once_flag once;
    static snd::Sound track;
    // The five intros differ only in their titles, so the mix is made once and each film gets a
    // copy.
    std::call_once(once, [] {
        snd::Sound s = Track(kIntroSeconds);
        Add(s, Repeat(snd::HarbourLoop(), 8.0), 0, 0.6, 0.5, -1, 1.5, 2.0);
        // Begins at 4.6 s, shortly before the planes at 5 s and the alarm caption at 5.6 s.
        Add(s, Repeat(snd::SirenLoop(), 9.0), 4.6, 0.55, 0.35, -1, 1.2, 2.0);
        Add(s, snd::Approach(), 6.2, 0.7, 0.25);
        Add(s, snd::Approach(), 7.4, 0.55, 0.45);
        Add(s, snd::FlyOver(), 10.0, 0.6, 0.6);
        // Starts at 8 s, when IntroBase lets the guns open up, and its 7 s last to the end of the
        // film.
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
        // The chord's own times start at 0; placed at 11.1 s, it sounds just as the game's title
        // fades in.
        Add(s, Notes(4.0, notes, 0.7), 11.1, 0.9);
        track = Peaked(std::move(s), -1.0);
    });
    return track;
}

snd::Sound Music(bool (*compose)(snd::Score&, std::string&)) {
    snd::Score score;
    std::string error;
    // If composing fails, the film gets a single silent frame in place of the music and keeps its
    // other sounds.
    if (!compose(score, error)) return Track(0);
    return snd::RenderScore(score, snd::kMusicRate, 0x5C0E);
}

snd::Sound VictoryTrack() {
    snd::Sound s = Track(12.0);
    // Stops at 11.7 s with a fade of 2.5 s, along with the picture, which goes dark from 11.2 s.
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
    // A siren already sounding as the scene opens, dying away over the last 4 of its 6 s.
    Add(s, Repeat(snd::SirenLoop(), 6.0), 0, 0.25, 0.7, -1, 0.2, 4.0);
    return Peaked(std::move(s), -1.0);
}

}  // namespace

std::vector<Film> StockFilms() {
    std::vector<Film> films;
    // The intros first: the first of them paints what the others lay their titles over.
    const char* folders[] = {"german", "english", "us", "holland", "ungarn"};
    films.push_back(
        {"video/brinlogo.avi", 6.0, BrinmoorLogo, [] { return Peaked(BrinmoorSting(), -1); }});
    for (int language = 0; language < 5; ++language) {
        films.push_back(
            {std::string("video/") + folders[language] + "/TDintro.avi", kIntroSeconds,
             [language](Canvas& c, int index, double t) { Intro(c, language, index, t); },
             IntroTrack});
        // Puts the other films right after the first intro: a logo, one intro, three more films,
        // then the remaining four intros, nine in all. An intro that starts while the first is
        // still painting has to wait for it in IntroFrame.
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
