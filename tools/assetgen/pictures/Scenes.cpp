// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scenes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace art {
namespace {

constexpr float kSunX = 2180;

struct SkyStop {
    float y;
    uint32_t c;
};

// The light of one background: the three are the same morning at different hours.
struct Look {
    SkyStop stops[7];
    float sunY;     // the sun's centre; under the horizon it is hidden
    float sunGlow;  // how much of its glow comes through
    float sunDisc;  // how clearly its disc shows
    uint32_t hazeHigh, hazeLow;
    uint32_t cloudShade[2], cloudLight[2];  // high and low in the sky
    float cloudFrom, cloudTo;               // noise range of cloud cover: lower is more
    float glint;                            // the sun's path on the water
    uint32_t stratus[2];                    // the low banks over the horizon, shade and lit
};

const Look kLooks[3] = {
    // The anchorage at dawn: the sun half risen behind the haze, pink and orange.
    {{{0, 0x121a44},
      {140, 0x27306a},
      {260, 0x5a4a86},
      {340, 0xa8658a},
      {395, 0xe08a78},
      {420, 0xf6ae72},
      {432, 0xffc88c}},
     404,
     1.0f,
     1.0f,
     0xc88a98,
     0xf0b088,
     {0x2e2a5c, 0x7a4c72},
     {0xd08ca8, 0xffbe8a},
     0.50f,
     0.66f,
     0.45f,
     {0x9a5a7a, 0xffb888}},
    // The airfield an hour later: the sun clear of the hills in a washed blue sky, a
    // few bright clouds.
    {{{0, 0x1a3672},
      {140, 0x30569c},
      {260, 0x5f86bc},
      {340, 0x9caac4},
      {395, 0xd8c0a8},
      {420, 0xf2d2a4},
      {432, 0xfce2b6}},
     318,
     0.8f,
     1.0f,
     0xb8b4c4,
     0xf0d4b0,
     {0x6a7aa4, 0x9a8c9c},
     {0xf4ece6, 0xfff0d2},
     0.56f,
     0.70f,
     0.35f,
     {0xd8d4e0, 0xfff4e4}},
    // The docks in a squall: low grey overcast, the sun a pale patch through it.
    {{{0, 0x283038},
      {140, 0x38424e},
      {260, 0x525c6a},
      {340, 0x727480},
      {395, 0x9a8e8c},
      {420, 0xbca48e},
      {432, 0xd0b498}},
     360,
     0.45f,
     0.25f,
     0x8e929c,
     0xc4ac98,
     {0x30363e, 0x545660},
     {0x8a8e98, 0xc4b0a0},
     0.38f,
     0.58f,
     0.18f,
     {0x5a5c66, 0xa89c98}},
};

// Set while one background is painted (they may be painted at once on other threads).
thread_local const Look* gLook = &kLooks[0];

Rgb SkyAt(float x, float y) {
    const Look& look = *gLook;
    const auto& stops = look.stops;
    Rgb c = Hex(stops[0].c);
    for (size_t i = 1; i < std::size(stops); ++i) {
        if (y <= stops[i].y) {
            float t = (y - stops[i - 1].y) / (stops[i].y - stops[i - 1].y);
            c = Mix(Hex(stops[i - 1].c), Hex(stops[i].c), Smooth(0, 1, t));
            break;
        }
        c = Hex(stops[i].c);
    }
    float d = std::hypot((x - kSunX) * 0.8f, (y - look.sunY) * 1.6f);
    float glow = std::exp(-d / 340.0f) * 0.55f + std::exp(-d / 90.0f) * 0.35f;
    c = Mix(c, Hex(0xffd9a0), Clamp01(glow * look.sunGlow));
    // The west is still darker, away from the sun.
    c = Scale(c, 0.86f + 0.14f * (x / kLevelWidth));
    return c;
}

Rgb Haze(float y) {
    return Mix(Hex(gLook->hazeHigh), Hex(gLook->hazeLow), Smooth(300, 430, y));
}

// Colour of an object at a distance: 0 near, 1 lost in the haze.
Rgb Far(Rgb c, float fog, float y) {
    return Mix(c, Haze(y), fog);
}

void PaintSky(Canvas& c, uint32_t seed) {
    for (int y = 0; y < kHorizon + 4; ++y) {
        for (int x = 0; x < c.width(); ++x) {
            Rgb s = SkyAt(x, y);
            // Cumulus band, lit from the low sun at the right.
            float mask = Smooth(30, 110, y) * (1 - Smooth(280, 360, y));
            if (mask > 0) {
                float wx = x + 60 * Fbm(x / 300.0f, y / 80.0f, seed + 7, 3);
                float n = Fbm(wx / 430.0f, y / 92.0f, seed, 5);
                const Look& look = *gLook;
                float dens = Smooth(look.cloudFrom, look.cloudTo, n) * mask;
                if (dens > 0) {
                    float toward = Fbm((wx + 16) / 430.0f, (y + 9) / 92.0f, seed, 5);
                    float lit = Clamp01(0.45f + (n - toward) * 14);
                    float k = y / 360.0f;
                    Rgb shadow = Mix(Hex(look.cloudShade[0]), Hex(look.cloudShade[1]), k);
                    Rgb light = Mix(Hex(look.cloudLight[0]), Hex(look.cloudLight[1]), k);
                    float sunNear = std::exp(-std::fabs(x - kSunX) / 700.0f);
                    light = Mix(light, Hex(0xffe0b0), sunNear * 0.5f * look.sunGlow);
                    Rgb cloud = Mix(shadow, light, std::pow(lit, 1.3f));
                    s = Mix(s, cloud, dens * 0.95f);
                }
            }
            // Soft banks of stratus low over the horizon: flattened, warped cloud rather
            // than ruled streaks, thinning at their edges.
            float band = Smooth(290, 340, y) * (1 - Smooth(390, 420, y));
            if (band > 0) {
                float wx = x + 90 * Fbm(x / 240.0f, y / 30.0f, seed + 33, 3);
                float wy = y + 10 * Fbm(x / 180.0f, y / 24.0f, seed + 35, 3);
                float n = Fbm(wx / 260.0f, wy / 34.0f, seed + 31, 5);
                float dens = Smooth(0.48f, 0.74f, n) * band;
                float under = Fbm(wx / 260.0f, (wy - 6) / 34.0f, seed + 31, 5);
                Rgb glow = Mix(Hex(gLook->stratus[0]), Hex(gLook->stratus[1]), Smooth(320, 410, y));
                Rgb streak = Mix(Scale(glow, 0.82f), glow, Clamp01(0.5f + (under - n) * 6));
                s = Mix(s, streak, dens * 0.7f);
            }
            c.Set(x, y, s);
        }
    }
    // The sun's disc: half risen behind the haze, clear, or a pale patch in the cloud.
    const float sunY = gLook->sunY;
    for (int y = int(sunY) - 40; y < std::min(kHorizon + 2, int(sunY) + 40); ++y) {
        for (int x = int(kSunX) - 40; x < int(kSunX) + 40; ++x) {
            float d = std::hypot(x - kSunX, y - sunY);
            float a = (1 - Smooth(26, 29, d)) * gLook->sunDisc;
            c.Blend(x, y, Mix(Hex(0xfff6d8), Hex(0xffd08a), Clamp01((y - sunY + 26) / 52)), a);
        }
    }
}

// A ridge line of hills over x; the height profile is shaped by `shape`.
template <typename Shape>
void PaintHills(Canvas& c, int base, float height, float scale, uint32_t seed, Rgb col, float fog,
                Shape shape) {
    for (int x = 0; x < c.width(); ++x) {
        float h = height * shape(float(x)) * (0.35f + 0.65f * Fbm1(x / scale, seed, 5));
        int top = int(base - h);
        for (int y = std::max(0, top); y <= base; ++y) {
            float shade = 0.78f + 0.4f * Fbm(x / 30.0f, y / 14.0f, seed + 3, 4);
            // Darker toward the foot of the slope, where the dawn light does not reach.
            shade *= 1.05f - 0.25f * Clamp01(float(y - top) / std::max(8.0f, h));
            // Slopes that face the sun catch it.
            float slope =
                (height * shape(x + 6.0f) * (0.35f + 0.65f * Fbm1((x + 6) / scale, seed, 5))) -
                (height * shape(float(x)) * (0.35f + 0.65f * Fbm1(x / scale, seed, 5)));
            Rgb k = Scale(col, shade);
            // Only the crest catches the low sun, and more on slopes that face it.
            float crest = 1 - Smooth(0, 28, float(y - top));
            k = Mix(k, Hex(0xf0a070), Clamp01(-slope * 0.12f + 0.15f) * 0.45f * crest);
            c.Set(x, y, Far(k, fog, y));
        }
    }
}

void PaintWater(Canvas& c, int top, int bottom, uint32_t seed) {
    for (int y = top; y < bottom; ++y) {
        float t = float(y - top) / float(bottom - top);
        for (int x = 0; x < c.width(); ++x) {
            float yref = kHorizon - (y - kHorizon) * 1.4f - 20;
            Rgb sky = SkyAt(x, std::max(0.0f, yref));
            Rgb w = Mix(Scale(sky, 0.8f), Hex(0x1b2546), 0.30f + 0.5f * t);
            float rip = Fbm(x / (40.0f + 80 * t), y / (1.2f + 4 * t), seed, 4);
            w = Scale(w, 0.82f + 0.36f * rip);
            float dx = std::fabs(x - kSunX);
            float width = 40 + (y - kHorizon) * 1.6f;
            float g = std::exp(-(dx / width) * (dx / width));
            w = Mix(w, Hex(0xf4a468), g * gLook->glint * (1 - 0.5f * t));
            float sp = Smooth(0.64f, 0.78f, ValueNoise(x / 3.5f, y / 1.1f, seed + 9)) * g *
                       (gLook->glint / 0.45f);
            w = Mix(w, Hex(0xffe6b8), sp);
            c.Set(x, y, w);
        }
    }
}

// A reflection of what stands on the water, rippled and darkened.
void Reflect(Canvas& c, int x0, int x1, int waterline, int depth, int waterBottom, float k) {
    c.Flush();
    for (int dy = 1; dy < depth && waterline + dy < waterBottom; ++dy) {
        int y = waterline + dy;
        for (int x = std::max(0, x0); x < std::min(c.width(), x1); ++x) {
            int wob = int(std::lround(2.5f * std::sin(y * 1.7f + x * 0.05f)));
            Rgb s = c.Get(x + wob, waterline - dy);
            Rgb d = c.Get(x, y);
            float a = k * (1 - float(dy) / depth);
            c.Set(x, y, Mix(d, Scale(s, 0.7f), a));
        }
    }
    c.Dirty();
}

void Poly(cairo_t* cr, std::initializer_list<double> pts) {
    auto it = pts.begin();
    cairo_move_to(cr, it[0], it[1]);
    for (size_t i = 2; i + 1 < pts.size(); i += 2)
        cairo_line_to(cr, it[i], it[i + 1]);
    cairo_close_path(cr);
}

void Box(cairo_t* cr, Rgb col, double x, double y, double w, double h) {
    SetColour(cr, col);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Over the current path (which it uses up): the low sun from the east, shade toward
// the west and the foot, and weathering streaks running down from the top, so that a
// large flat shape reads as painted metal rather than a cut-out.
void ShadeAndWeather(cairo_t* cr, double x0, double y0, double x1, double y1, double spacing,
                     float fog, uint32_t seed) {
    cairo_save(cr);
    cairo_clip(cr);
    float keep = 1 - fog;
    cairo_pattern_t* side = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(side, 0, 0, 0, 0.05, 0.3 * keep);
    cairo_pattern_add_color_stop_rgba(side, 0.55, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(side, 1, 1, 0.72, 0.48, 0.22 * keep);
    cairo_set_source(cr, side);
    cairo_paint(cr);
    cairo_pattern_destroy(side);
    cairo_pattern_t* down = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(down, 0, 1, 0.85, 0.7, 0.08 * keep);
    cairo_pattern_add_color_stop_rgba(down, 0.5, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(down, 1, 0, 0, 0, 0.22 * keep);
    cairo_set_source(cr, down);
    cairo_paint(cr);
    cairo_pattern_destroy(down);
    if (spacing > 0) {
        cairo_set_line_width(cr, 1);
        int i = 0;
        for (double x = x0 + spacing * HashUnit(0, 1, seed); x < x1; x += spacing, ++i) {
            double len = (y1 - y0) * (0.2 + 0.7 * HashUnit(i, 2, seed));
            double rust = HashUnit(i, 3, seed);
            SetColour(cr, rust < 0.4f ? Hex(0x5a3420) : Hex(0x101010),
                      (0.08 + 0.14 * HashUnit(i, 4, seed)) * keep);
            cairo_move_to(cr, std::floor(x) + 0.5, y0);
            cairo_line_to(cr, std::floor(x) + 0.5, y0 + len);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// A block with its sunlit east face.
void LitBox(cairo_t* cr, Rgb col, Rgb lit, double x, double y, double w, double h) {
    Box(cr, col, x, y, w, h);
    if (w > 8 && h > 6) {
        cairo_rectangle(cr, x, y, w, h);
        ShadeAndWeather(cr, x, y, x + w, y + h, w > 24 ? 4.0 : 0, 0.0f, uint32_t(x * 5 + y));
    }
    double face = std::clamp(w * 0.12, 1.0, 3.0);
    SetColour(cr, lit, 0.55);
    cairo_rectangle(cr, x + w - face, y, face, h);
    cairo_fill(cr);
}

// The low sun of the background being painted: the colour it gives what faces east and
// how strongly it shows through the weather.
Rgb SunLight() {
    return Mix(Hex(0xf0a872), Hex(gLook->stratus[1]), 0.35f);
}
float SunStrength() {
    return 0.35f + 0.65f * gLook->sunGlow;
}

void AddStop(cairo_pattern_t* p, double at, Rgb c, double a = 1) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r / 255, c.g / 255, c.b / 255, a);
}

// A soft streak running down from (x, y), as rust weeps from a scupper or a hawse pipe.
void Streak(cairo_t* cr, double x, double y, double w, double len, Rgb col, double a) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + len);
    AddStop(p, 0, col, a);
    AddStop(p, 0.5, col, a * 0.5);
    AddStop(p, 1, col, 0);
    cairo_set_source(cr, p);
    Poly(cr, {x - w / 2, y, x + w / 2, y, x + w * 0.3, y + len, x - w * 0.3, y + len});
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Launch(cairo_t* cr, double x, double wl, double len, float fog);

// One ship side-on, bow to the east (right), as the viewer on the quay sees her: from a
// little above the water, so that a near ship shows a sliver of her deck and the tops of
// what stands on it and a far one almost none. Places along her are in hundredths of
// her length from the stern (`u` pixels each).
struct ShipArt {
    cairo_t* cr;
    int kind;  // 0 battleship, 1 cruiser, 2 destroyer, 3 freighter, 4 tanker
    double x, wl, u;
    float fog;
    double fb = 0, beam = 0, bowRise = 0;  // freeboard and beam in pixels
    double fcFrom = 101, fcRise = 0, poopTo = -1, poopRise = 0;
    double tilt = 0, deckDepth = 0;  // how much of a level surface the viewer sees
    float sun = 0;
    Rgb hull, upper, deck, dark, lit, boot;
    uint32_t seed;
    std::vector<double> stations;

    ShipArt(Canvas& c, int k, double x0, double waterline, double len, float f)
        : cr(c.cr()),
          kind(k),
          x(x0),
          wl(waterline),
          u(len / 100),
          fog(f),
          seed(uint32_t(x0 * 7 + k)) {
        struct Form {
            double fb, beam, bowRise, fcFrom, fcRise, poopTo, poopRise;
            uint32_t hull, upper, deck, boot;
        };
        static const Form forms[5] = {
            {6.0, 15, 0.45, 101, 0, -1, 0, 0x22272e, 0x3c444f, 0x7a6850, 0x15171a},
            {5.2, 11, 0.5, 50, 0.3, -1, 0, 0x272d36, 0x404a55, 0x72624c, 0x15171a},
            {4.2, 10, 0.35, 64, 0.45, -1, 0, 0x262c35, 0x3e4853, 0x4a4a4c, 0x15171a},
            {7.0, 14, 0.25, 88, 0.35, 11, 0.3, 0x2a2624, 0xb0a690, 0x5a4434, 0x7a2a20},
            {4.8, 14, 0.2, 92, 0.45, 16, 0.45, 0x2e2c2c, 0xb4aa94, 0x4e3c30, 0x7a2a20},
        };
        const Form& fm = forms[std::clamp(k, 0, 4)];
        fb = fm.fb * u;
        beam = fm.beam * u;
        bowRise = fm.bowRise;
        fcFrom = fm.fcFrom;
        fcRise = fm.fcRise;
        poopTo = fm.poopTo;
        poopRise = fm.poopRise;
        // The lower below the horizon she floats, the nearer she is and the more of
        // her deck shows from the quay.
        tilt = std::clamp((wl - kHorizon) / 800.0 * 1.1, 0.0, 0.25);
        deckDepth = beam * tilt;
        sun = SunStrength() * (1 - 0.8f * fog);
        hull = Far(Hex(fm.hull), fog, wl);
        upper = Far(Hex(fm.upper), fog, wl);
        deck = Far(Hex(fm.deck), fog, wl);
        boot = Far(Hex(fm.boot), fog, wl);
        dark = Far(Hex(0x1e2024), fog, wl);
        lit = Far(SunLight(), fog * 0.8f, wl);
        for (double s = 0; s <= 100; s += 0.5)
            stations.push_back(s);
        for (double s : {fcFrom - 0.01, poopTo + 0.01})
            if (s > 0 && s < 100) stations.push_back(s);
        std::sort(stations.begin(), stations.end());
    }

    double X(double s) const { return x + s * u; }
    // Half-breadth of the hull in plan, 0 to 1: a fine bow and a rounded stern.
    double Breadth(double s) const {
        double bow = s > 62 ? std::sqrt(std::max(0.0, (100 - s) / 38)) : 1;
        double stern = s < 14 ? 0.55 + 0.45 * std::sin(s / 14 * M_PI / 2) : 1;
        return bow * stern;
    }
    // The sheer line without the breaks of forecastle and poop: it rises to the bow.
    double SmoothSheer(double s) const {
        double fore = std::max(0.0, (s - 40) / 60), aft = std::max(0.0, (18 - s) / 18);
        return wl - fb * (1 + bowRise * fore * fore + 0.12 * aft * aft);
    }
    double Sheer(double s) const {
        return SmoothSheer(s) - (s >= fcFrom ? fcRise * fb : 0) - (s <= poopTo ? poopRise * fb : 0);
    }
    // A point on the deck: f 0 at the near edge, 0.5 the centre line, 1 the far edge.
    double Deck(double s, double f) const { return Sheer(s) - deckDepth * Breadth(s) * f; }
    // The foot of the near face of something `df` of the deck's breadth wide on the centre line.
    double Foot(double s, double df) const { return Deck(s, 0.5 - df / 2); }
    double TopDepth(double s, double df) const { return deckDepth * Breadth(s) * df; }
    float Detail(float from, float to) const { return Smooth(from, to, float(u)); }

    void HullPath() {
        double t = Sheer(100);
        cairo_move_to(cr, X(2.6), wl);
        cairo_curve_to(cr, X(1.0), wl - 0.25 * fb, X(0), Sheer(0) + 0.4 * fb, X(0), Sheer(0));
        for (double s : stations)
            cairo_line_to(cr, X(s), Sheer(s));
        cairo_curve_to(cr, X(99.0), t + 0.45 * (wl - t), X(97.4), wl - 0.12 * (wl - t), X(96.2),
                       wl);
        cairo_close_path(cr);
    }
    void DeckPath() {
        cairo_move_to(cr, X(0), Sheer(0));
        for (double s : stations)
            cairo_line_to(cr, X(s), Deck(s, 0));
        for (auto it = stations.rbegin(); it != stations.rend(); ++it)
            cairo_line_to(cr, X(*it), Deck(*it, 1));
        cairo_close_path(cr);
    }
    // A line along the ship at a fraction of the hull side or of the deck.
    void SideLine(double s0, double s1, double frac) {
        cairo_move_to(cr, X(s0), wl - (wl - SmoothSheer(s0)) * frac);
        for (double s = s0; s <= s1; s += 1)
            cairo_line_to(cr, X(s), wl - (wl - SmoothSheer(s)) * frac);
    }
    void DeckLine(double s0, double s1, double f) {
        cairo_move_to(cr, X(s0), Deck(s0, f));
        for (double s = s0; s <= s1; s += 0.5)
            cairo_line_to(cr, X(s), Deck(s, f));
    }

    void PaintHull() {
        SetColour(cr, hull);
        HullPath();
        cairo_fill(cr);
        cairo_save(cr);
        HullPath();
        cairo_clip(cr);
        double top = Sheer(100);
        // The upper side takes the pale sky, the lower is in the water's shadow, and the
        // flare of the bow turns toward the sun.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, wl);
        AddStop(p, 0, Far(Hex(0xb8a8b0), fog, wl), 0.1);
        AddStop(p, 0.6, hull, 0);
        AddStop(p, 1, Hex(0x000000), 0.35 * (1 - fog));
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        p = cairo_pattern_create_linear(X(80), 0, X(100), 0);
        AddStop(p, 0, lit, 0);
        AddStop(p, 1, lit, 0.3 * sun);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        HullPath();
        ShadeAndWeather(cr, x, top, X(100), wl, 0, fog, seed);
        float seams = Detail(1.4f, 3.0f);
        if (seams > 0) {
            // Plating: strakes along the side, each lap's lower lip catching the sky,
            // and the butts of the plates staggered from strake to strake.
            cairo_set_line_width(cr, 1);
            const double strakes[] = {0.28, 0.52, 0.76};
            for (double f : strakes) {
                SetColour(cr, Hex(0x08090c), 0.3 * seams);
                SideLine(0, 100, f);
                cairo_stroke(cr);
                SetColour(cr, Far(Hex(0xa0a4b0), fog, wl), 0.1 * seams);
                cairo_save(cr);
                cairo_translate(cr, 0, 1);
                SideLine(0, 100, f);
                cairo_restore(cr);
                cairo_stroke(cr);
            }
            SetColour(cr, Hex(0x08090c), 0.18 * seams);
            for (int band = 0; band < 4; ++band) {
                double f0 = band == 0 ? 0.0 : strakes[band - 1],
                       f1 = band == 3 ? 1.1 : strakes[band];
                for (double s = 3 + band * 2.3; s < 97; s += 7) {
                    cairo_move_to(cr, X(s) + 0.5, wl - (wl - SmoothSheer(s)) * f0);
                    cairo_line_to(cr, X(s) + 0.5, wl - (wl - SmoothSheer(s)) * f1);
                }
            }
            cairo_stroke(cr);
        }
        // The boot-topping band where she meets the water, and the wet line under it.
        double bt = std::max(1.0, 1.2 * u);
        cairo_pattern_t* b = cairo_pattern_create_linear(0, wl - bt, 0, wl);
        AddStop(b, 0, Mix(boot, lit, 0.15f * sun));
        AddStop(b, 1, Scale(boot, 0.7f));
        cairo_set_source(cr, b);
        cairo_rectangle(cr, x, wl - bt, 100 * u, bt);
        cairo_fill(cr);
        cairo_pattern_destroy(b);
        SetColour(cr, Far(Hex(0xd0b8a8), fog, wl), 0.35);
        cairo_rectangle(cr, x, wl - bt - 0.8, 100 * u, std::max(0.6, 0.12 * u));
        cairo_fill(cr);
        if (kind >= 3) {  // merchants carry a pale line along the sheer
            SetColour(cr, Far(Hex(0xc8bca0), fog, wl), 0.8);
            cairo_set_line_width(cr, std::max(0.6, 0.3 * u));
            SideLine(0, 100, 0.9);
            cairo_stroke(cr);
        }
        float rust = Detail(1.2f, 2.5f);
        if (rust > 0) {
            // Scuppers under the deck edge, each weeping rust down the side; portholes.
            for (double s = 5 + 3 * HashUnit(1, 1, seed); s < 92;
                 s += 4.5 + 3 * HashUnit(int(s), 2, seed)) {
                double sy = Sheer(s) + 0.9 * u;
                double len = (wl - sy) * (0.3 + 0.6 * HashUnit(int(s), 3, seed));
                Streak(
                    cr, X(s), sy, std::max(1.0, 0.5 * u), len,
                    Far(HashUnit(int(s), 4, seed) < 0.6f ? Hex(0x6a3a22) : Hex(0x141414), fog, wl),
                    (0.3 + 0.3 * HashUnit(int(s), 5, seed)) * rust);
                SetColour(cr, Hex(0x0a0a0a), 0.6 * rust);
                cairo_rectangle(cr, X(s) - 0.3 * u, sy - 0.4 * u, 0.6 * u, 0.4 * u);
                cairo_fill(cr);
            }
            if (kind != 2 && kind != 4) {
                SetColour(cr, Far(Hex(0x0c0e10), fog, wl), rust);
                for (double s = 8; s < 90; s += kind >= 3 ? 4.0 : 3.2) {
                    if (kind == 3 && s > 30 && s < 70 && std::fmod(s, 8) > 4) continue;
                    cairo_arc(cr, X(s), wl - (wl - SmoothSheer(s)) * 0.62, std::max(0.6, 0.32 * u),
                              0, 2 * M_PI);
                    cairo_fill(cr);
                }
            }
            // The hawse pipe and its anchor, with the rust the chain leaves below it.
            double hx = X(kind >= 3 ? 95 : 93.5), hy = Sheer(kind >= 3 ? 95 : 93.5) + 0.28 * fb;
            Streak(cr, hx, hy, std::max(1.5, 1.2 * u), wl - hy, Far(Hex(0x6a3420), fog, wl),
                   0.45 * rust);
            SetColour(cr, Hex(0x060606), rust);
            cairo_save(cr);
            cairo_translate(cr, hx, hy);
            cairo_scale(cr, 0.9 * u, 0.6 * u);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_fill(cr);
            SetColour(cr, Far(Hex(0x22201e), fog, wl), rust);
            cairo_rectangle(cr, hx - 0.3 * u, hy + 0.4 * u, 0.6 * u, 2.2 * u);
            cairo_fill(cr);
            Poly(cr, {hx - 1.2 * u, hy + 2.2 * u, hx + 1.2 * u, hy + 2.2 * u, hx + 0.3 * u,
                      hy + 3.0 * u, hx - 0.3 * u, hy + 3.0 * u});
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // The stem's edge, turned to the sun.
        SetColour(cr, lit, 0.75 * sun);
        cairo_set_line_width(cr, std::max(1.0, u * 0.45));
        cairo_move_to(cr, X(100), Sheer(100));
        cairo_curve_to(cr, X(99.0), Sheer(100) + 0.45 * (wl - Sheer(100)), X(97.4),
                       wl - 0.12 * (wl - Sheer(100)), X(96.2), wl);
        cairo_stroke(cr);
    }

    void PaintDeck() {
        if (deckDepth < 0.4) {
            SetColour(cr, lit, 0.5 * sun);
            cairo_set_line_width(cr, 1);
            DeckLine(0, 100, 0);
            cairo_stroke(cr);
            return;
        }
        SetColour(cr, deck);
        DeckPath();
        cairo_fill(cr);
        cairo_save(cr);
        DeckPath();
        cairo_clip(cr);
        // Grazing light from the east along the deck; the camber's crown brighter.
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, X(100), 0);
        AddStop(p, 0, Hex(0x000000), 0.25);
        AddStop(p, 0.5, Hex(0x000000), 0);
        AddStop(p, 1, lit, 0.35 * sun);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, std::max(1.0, deckDepth * 0.3));
        SetColour(cr, Mix(deck, lit, 0.4f), 0.25 * sun);
        DeckLine(0, 100, 0.5);
        cairo_stroke(cr);
        if (deckDepth > 2.5 && (kind == 0 || kind == 1)) {  // planking
            cairo_set_line_width(cr, 0.6);
            SetColour(cr, Hex(0x1a1410), 0.3);
            for (double f = 0.12; f < 1; f += 0.14) {
                DeckLine(0, 100, f);
                cairo_stroke(cr);
            }
        }
        // The far deck edge against the sky, and a dark waterway along the near one.
        SetColour(cr, Scale(deck, 0.55f), 0.8);
        cairo_set_line_width(cr, 1);
        DeckLine(0, 100, 0.04);
        cairo_stroke(cr);
        cairo_restore(cr);
        SetColour(cr, lit, 0.45 * sun);
        cairo_set_line_width(cr, std::max(0.8, 0.25 * u));
        DeckLine(0, 100, 0);
        cairo_stroke(cr);
    }

    struct Top {
        double y, depth;  // the front edge of a block's roof and how much of it shows
    };
    // A deckhouse or a storey of the superstructure from s0 to s1, `h` pixels tall on
    // `foot`, `df` of the deck's breadth deep, with `rows` rows of windows.
    Top Block(double s0, double s1, double foot, double h, double df, Rgb col, int rows = 0,
              bool portholes = false) {
        double x0 = X(s0), w = (s1 - s0) * u, y = foot - h;
        double td = TopDepth((s0 + s1) / 2, df);
        Box(cr, col, x0, y, w, h);
        if (w > 6 && h > 3) {
            cairo_rectangle(cr, x0, y, w, h);
            ShadeAndWeather(cr, x0, y, x0 + w, foot, w > 30 && u > 1.5 ? 3.0 : 0, fog,
                            seed + uint32_t(s0 * 13));
        }
        if (td >= 0.5) {
            Rgb roof = Mix(col, Far(SkyAt(float(x0), 250), fog, wl), 0.3f);
            cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x0 + w, 0);
            AddStop(p, 0, Scale(roof, 0.8f));
            AddStop(p, 1, Mix(roof, lit, 0.35f * sun));
            cairo_set_source(cr, p);
            cairo_rectangle(cr, x0, y - td, w, td);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        // The sun on its east end and along the roof's edge.
        double face = std::clamp(w * 0.06, 1.0, 0.7 * u + 0.5);
        SetColour(cr, Mix(col, lit, 0.6f), 0.7 * sun);
        cairo_rectangle(cr, x0 + w - face, y - td, face, h + td);
        cairo_fill(cr);
        SetColour(cr, lit, 0.4 * sun);
        cairo_rectangle(cr, x0, y, w, std::max(0.6, 0.15 * u));
        cairo_fill(cr);
        if (u >= 1.3 && rows > 0) {
            Rgb glass = Far(Hex(0x12161c), fog, wl);
            double ww = std::max(1.0, (portholes ? 0.6 : 0.9) * u),
                   wh = std::max(1.0, (portholes ? 0.6 : 1.0) * u);
            double gap = portholes ? 2.2 * u : 1.6 * u;
            for (int r = 0; r < rows; ++r) {
                double wy = y + h * (rows == 1 ? 0.3 : 0.18 + 0.45 * r);
                int i = 0;
                for (double wx = x0 + 0.8 * u; wx + ww < x0 + w - face - 0.3 * u; wx += gap, ++i) {
                    // Some panes give back the bright east.
                    float g = HashUnit(i + r * 31, int(s0), seed + 5);
                    Box(cr, g < 0.2f ? Mix(glass, lit, 0.55f * sun) : glass, wx, wy, ww, wh);
                }
            }
        }
        return {y, td};
    }
    // A storey set on the roof of `below`, set back to `df` of the deck's breadth.
    Top Storey(Top below, double s0, double s1, double h, double df, Rgb col, int rows = 0) {
        double td = TopDepth((s0 + s1) / 2, df);
        return Block(s0, s1, below.y - std::max(0.0, (below.depth - td) / 2), h, df, col, rows);
    }

    // A gun house on its barbette, `dir` +1 for the guns to the bow, -1 to the stern.
    // Sizes in `u`: house length, height, barrel count and length, and how high its
    // barbette lifts it over the deck (or `foot` when given).
    void Turret(double s, int dir, double len, double ht, int barrels, double blen, double raise,
                double foot = -1) {
        double cx = X(s), hw = len * u / 2, h = ht * u;
        double td = TopDepth(s, 0.5);
        double base = foot >= 0 ? foot : Foot(s, 0.5) - raise * u;
        if (raise > 0 && foot < 0) {
            double bw = hw * 0.8;
            cairo_pattern_t* p = cairo_pattern_create_linear(cx - bw, 0, cx + bw, 0);
            AddStop(p, 0, Scale(upper, 0.6f));
            AddStop(p, 0.75, upper);
            AddStop(p, 0.92, Mix(upper, lit, 0.5f * sun));
            AddStop(p, 1, Scale(upper, 0.8f));
            cairo_set_source(cr, p);
            cairo_rectangle(cr, cx - bw, base, 2 * bw, Foot(s, 0.5) - base + 0.5);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        // The barrels, the farthest (highest) first, each lit along its top.
        double bt = std::max(1.0, 0.17 * ht * u);
        for (int i = barrels - 1; i >= 0; --i) {
            double off = barrels > 1 ? td * 0.8 * i / (barrels - 1) : 0;
            double x0 = cx + dir * hw * 0.4, y0 = base - h * 0.5 - off;
            double x1 = x0 + dir * blen * u, y1 = y0 - blen * u * 0.05;
            Rgb bc = Scale(upper, 0.85f - 0.1f * i);
            SetColour(cr, bc);
            Poly(cr, {x0, y0 - bt / 2, x1, y1 - bt * 0.38, x1, y1 + bt * 0.38, x0, y0 + bt / 2});
            cairo_fill(cr);
            SetColour(cr, Mix(bc, lit, 0.6f), 0.6 * sun);
            cairo_set_line_width(cr, std::max(0.5, bt * 0.25));
            cairo_move_to(cr, x0, y0 - bt * 0.4);
            cairo_line_to(cr, x1, y1 - bt * 0.3);
            cairo_stroke(cr);
            SetColour(cr, Scale(bc, 0.5f));
            cairo_rectangle(cr, x1 - dir * 0.3 * u - (dir > 0 ? 0 : 0.6), y1 - bt * 0.45,
                            std::max(0.6, 0.3 * u), bt * 0.9);
            cairo_fill(cr);
        }
        // The house: a sloped face toward its guns, a flat roof seen a little from above.
        double rear = cx - dir * hw, front = cx + dir * hw;
        auto house = [&] {
            Poly(cr, {rear, base, rear, base - h * 0.95, cx + dir * hw * 0.3, base - h, front,
                      base - h * 0.4, front, base});
        };
        SetColour(cr, upper);
        house();
        cairo_fill(cr);
        house();
        ShadeAndWeather(cr, cx - hw, base - h, cx + hw, base, 0, fog, seed + uint32_t(s));
        if (td >= 0.5) {
            SetColour(cr, Mix(upper, Far(SkyAt(float(cx), 250), fog, wl), 0.3f));
            RoundRect(cr, cx - hw + (dir < 0 ? hw * 0.6 : 0), base - h - td, hw * 1.4, td + 0.5,
                      td / 2);
            cairo_fill(cr);
        }
        // The sloped face of a bow-facing house looks east into the sun.
        if (dir > 0) {
            SetColour(cr, Mix(upper, lit, 0.6f), 0.7 * sun);
            Poly(cr, {cx + hw * 0.3, base - h, front, base - h * 0.4, front, base - h * 0.3,
                      cx + hw * 0.3, base - h * 0.9});
            cairo_fill(cr);
        } else {
            SetColour(cr, Mix(upper, lit, 0.6f), 0.6 * sun);
            cairo_rectangle(cr, rear - std::max(1.0, 0.4 * u), base - h * 0.95,
                            std::max(1.0, 0.4 * u), h * 0.95);
            cairo_fill(cr);
        }
        SetColour(cr, lit, 0.35 * sun);
        cairo_rectangle(cr, cx - hw, base - h, 2 * hw * 0.65, std::max(0.6, 0.15 * u));
        cairo_fill(cr);
        if (u > 2.5 && ht > 2.5) {  // the rangefinder's hoods on each side of the roof
            Box(cr, Scale(upper, 0.8f), cx - dir * hw * 0.7 - 1.2 * u, base - h * 0.75, 2.4 * u,
                1.0 * u);
        }
    }

    // A raked funnel standing on `foot`, with its cap, its opening seen from above, and
    // the smoke the wind takes west.
    void Funnel(double s, double w, double h, double foot, double rake, Rgb body, Rgb cap,
                Rgb band = {-1, 0, 0}) {
        double bx = X(s), hw = w * u / 2, top = foot - h * u, sh = rake * h * u;
        auto outline = [&](double y0, double y1) {
            double k0 = (foot - y0) / (foot - top), k1 = (foot - y1) / (foot - top);
            Poly(cr, {bx - hw - sh * k1, y1, bx - hw - sh * k0, y0, bx + hw - sh * k0, y0,
                      bx + hw - sh * k1, y1});
        };
        auto cylinder = [&](Rgb c) {
            cairo_pattern_t* p = cairo_pattern_create_linear(bx - hw - sh, 0, bx + hw, 0);
            AddStop(p, 0, Scale(c, 0.55f));
            AddStop(p, 0.45, c);
            AddStop(p, 0.8, Mix(c, lit, 0.45f * sun));
            AddStop(p, 0.93, Mix(c, lit, 0.75f * sun));
            AddStop(p, 1, Scale(c, 0.85f));
            cairo_set_source(cr, p);
            return p;
        };
        cairo_pattern_t* p = cylinder(body);
        outline(top, foot);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        outline(top, foot);
        ShadeAndWeather(cr, bx - hw - sh, top, bx + hw, foot, u > 2 ? 2.0 : 0, fog,
                        seed + uint32_t(s * 3));
        if (band.r >= 0) {
            p = cylinder(band);
            outline(top + 0.22 * h * u, top + 0.36 * h * u);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        p = cylinder(cap);
        outline(top, top + 0.14 * h * u);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        double e = 2 * hw * tilt * 1.2;
        if (e >= 0.7) {
            cairo_save(cr);
            cairo_translate(cr, bx - sh, top);
            cairo_scale(cr, hw, e / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            SetColour(cr, Hex(0x0a0908));
            cairo_fill_preserve(cr);
            SetColour(cr, Mix(cap, lit, 0.4f), 0.7);
            cairo_set_line_width(cr, std::max(0.5, 0.2 * u));
            cairo_stroke(cr);
        }
        if (u > 1.3) {  // the steam pipe up its after side
            SetColour(cr, Scale(body, 0.7f));
            cairo_set_line_width(cr, std::max(0.6, 0.25 * u));
            cairo_move_to(cr, bx - hw - sh * 0.2 - 0.4 * u, foot - h * u * 0.2);
            cairo_line_to(cr, bx - hw - sh - 0.4 * u, top - 0.8 * u);
            cairo_stroke(cr);
        }
        smoke.push_back({bx - sh, top, hw});
    }
    struct Puff {
        double x, y, r;
    };
    std::vector<Puff> smoke;
    bool steaming = true;
    void PaintSmoke() {
        if (!steaming) return;
        Rgb sc = Far(Hex(0x4a4644), fog * 0.7f, wl), slit = Mix(sc, lit, 0.3f * sun);
        for (const Puff& f : smoke)
            for (int k = 7; k >= 0; --k) {
                double r = f.r * (1.0 + 0.7 * k);
                double px = f.x - k * f.r * 1.5 - f.r * 0.2 * k * k * 0.3;
                double py = f.y - f.r * 0.6 - k * f.r * (0.7 - 0.05 * k);
                double a = 0.42 * (1 - k / 9.0) * (1 - 0.6 * fog);
                cairo_pattern_t* p =
                    cairo_pattern_create_radial(px + r * 0.3, py - r * 0.2, 0, px, py, r);
                AddStop(p, 0, slit, a);
                AddStop(p, 0.6, sc, a * 0.6);
                AddStop(p, 1, sc, 0);
                cairo_set_source(cr, p);
                cairo_arc(cr, px, py, r, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
    }

    // A pole mast from `foot` with a topmast, yards and a lit east side; its head is
    // returned for the rigging.
    std::pair<double, double> Mast(double s, double foot, double h, double yard, bool tripod) {
        double mx = X(s), top = foot - h * u;
        double lw = std::max(0.8, 0.4 * u);
        SetColour(cr, dark);
        if (tripod) {
            cairo_set_line_width(cr, lw * 0.8);
            cairo_move_to(cr, mx - 3 * u, foot);
            cairo_line_to(cr, mx, foot - h * u * 0.6);
            cairo_move_to(cr, mx + 3 * u, foot);
            cairo_line_to(cr, mx, foot - h * u * 0.6);
            cairo_stroke(cr);
        }
        cairo_set_line_width(cr, lw);
        cairo_move_to(cr, mx, foot);
        cairo_line_to(cr, mx, foot - h * u * 0.75);
        cairo_stroke(cr);
        cairo_set_line_width(cr, lw * 0.55);
        cairo_move_to(cr, mx, foot - h * u * 0.75);
        cairo_line_to(cr, mx, top);
        cairo_stroke(cr);
        SetColour(cr, lit, 0.5 * sun);
        cairo_set_line_width(cr, std::max(0.5, lw * 0.3));
        cairo_move_to(cr, mx + lw * 0.35, foot);
        cairo_line_to(cr, mx + lw * 0.35, foot - h * u * 0.75);
        cairo_stroke(cr);
        SetColour(cr, dark);
        cairo_set_line_width(cr, std::max(0.6, 0.25 * u));
        double yy = foot - h * u * 0.7;
        cairo_move_to(cr, mx - yard * u, yy);
        cairo_line_to(cr, mx + yard * u, yy);
        cairo_move_to(cr, mx - yard * u * 0.55, yy - h * u * 0.12);
        cairo_line_to(cr, mx + yard * u * 0.55, yy - h * u * 0.12);
        cairo_stroke(cr);
        if (u >= 1.3) {  // signal halyards from the yardarms
            SetColour(cr, dark, 0.4);
            cairo_set_line_width(cr, 0.5);
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, mx + side * yard * u, yy);
                cairo_line_to(cr, mx + side * yard * u * 0.4, foot);
            }
            cairo_stroke(cr);
        }
        return {mx, top};
    }
    // Rigging from a masthead down to the deck at s, or to another head.
    void Stay(std::pair<double, double> head, double s) {
        if (u < 0.9) return;
        SetColour(cr, dark, 0.55);
        cairo_set_line_width(cr, 0.6);
        cairo_move_to(cr, head.first, head.second + 0.5 * u);
        cairo_line_to(cr, X(s), Deck(s, 0.5));
        cairo_stroke(cr);
    }
    void Aerial(std::pair<double, double> a, std::pair<double, double> b) {
        if (u < 1.2) return;
        SetColour(cr, dark, 0.45);
        cairo_set_line_width(cr, 0.5);
        double sag = std::fabs(a.first - b.first) * 0.03;
        cairo_move_to(cr, a.first, a.second + u);
        cairo_curve_to(cr, a.first * 0.7 + b.first * 0.3, a.second + u + sag,
                       a.first * 0.3 + b.first * 0.7, b.second + u + sag, b.first, b.second + u);
        cairo_stroke(cr);
    }

    // A boat hung in its davits, its keel at `keel`, `len` long.
    void Boat(double s, double len, double keel) {
        double bx = X(s), hl = len * u / 2, bh = std::max(1.0, 0.85 * u);
        Rgb white = Far(Hex(kind >= 3 ? 0xc8c0ac : 0x8a9098), fog, wl);
        SetColour(cr, dark);
        cairo_set_line_width(cr, std::max(0.6, 0.3 * u));
        for (double side : {-1.0, 1.0}) {
            double dx = bx + side * hl * 0.7;
            cairo_move_to(cr, dx, keel + 2.0 * u);
            cairo_line_to(cr, dx, keel - bh - 1.2 * u);
            cairo_line_to(cr, dx - side * 0.7 * u, keel - bh - 1.4 * u);
            cairo_move_to(cr, dx - side * 0.6 * u, keel - bh - 1.4 * u);
            cairo_line_to(cr, dx - side * 0.6 * u, keel - bh);
        }
        cairo_stroke(cr);
        // Her hull with a little sheer, pointed at the bow, the canvas cover over it.
        SetColour(cr, white);
        cairo_move_to(cr, bx - hl, keel - bh * 1.1);
        cairo_curve_to(cr, bx - hl * 0.3, keel - bh * 0.95, bx + hl * 0.4, keel - bh * 0.95,
                       bx + hl, keel - bh * 1.25);
        cairo_curve_to(cr, bx + hl * 0.8, keel - bh * 0.2, bx + hl * 0.5, keel, bx + hl * 0.2,
                       keel);
        cairo_line_to(cr, bx - hl * 0.7, keel);
        cairo_curve_to(cr, bx - hl * 0.9, keel, bx - hl, keel - bh * 0.5, bx - hl, keel - bh * 1.1);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        ShadeAndWeather(cr, bx - hl, keel - bh, bx + hl, keel, 0, fog, seed + uint32_t(s));
        SetColour(cr, Far(Hex(0x4a4c40), fog, wl));
        RoundRect(cr, bx - hl * 0.85, keel - bh * 1.05 - 0.6 * u, hl * 1.7, 0.7 * u, 0.3 * u);
        cairo_fill(cr);
        SetColour(cr, lit, 0.5 * sun);
        cairo_rectangle(cr, bx - hl * 0.85, keel - bh * 1.05 - 0.6 * u, hl * 1.7,
                        std::max(0.5, 0.15 * u));
        cairo_fill(cr);
    }

    // A searchlight on its platform, its lamp's glass catching the east.
    void Searchlight(double s, double foot) {
        if (u < 1.5) return;
        double cx = X(s), r = 0.8 * u;
        Box(cr, Scale(upper, 0.8f), cx - 1.4 * u, foot - 0.3 * u, 2.8 * u, 0.3 * u);
        SetColour(cr, Scale(upper, 0.9f));
        cairo_arc(cr, cx, foot - r - 0.3 * u, r, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, Mix(upper, lit, 0.8f), 0.8 * sun);
        cairo_arc(cr, cx + r * 0.35, foot - r - 0.3 * u, r * 0.45, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // A light anti-aircraft mount: twin barrels raised over a small shield.
    void Flak(double s, double foot) {
        if (u < 1.5) return;
        double cx = X(s);
        SetColour(cr, Scale(upper, 0.8f));
        cairo_set_line_width(cr, std::max(0.6, 0.25 * u));
        for (double k : {-0.3, 0.3}) {
            cairo_move_to(cr, cx + k * u, foot - 1.0 * u);
            cairo_line_to(cr, cx + (k + 2.2) * u, foot - 3.4 * u);
        }
        cairo_stroke(cr);
        Block(s - 1, s + 1, foot, 1.2 * u, 0.15, Scale(upper, 0.9f));
    }

    // A cargo hatch: coaming and the tarpaulin over it, lit on its east end.
    void Hatch(double s0, double s1) {
        double s = (s0 + s1) / 2;
        Block(s0, s1, Foot(s, 0.6), 1.4 * u, 0.6, Far(Hex(0x4a3c30), fog, wl));
        double td = TopDepth(s, 0.6);
        if (td > 0.8) {
            SetColour(cr, Far(Hex(0x5a6048), fog, wl));
            cairo_rectangle(cr, X(s0) + 0.3 * u, Foot(s, 0.6) - 1.4 * u - td, (s1 - s0 - 0.6) * u,
                            td);
            cairo_fill(cr);
        }
    }
    // A derrick's boom from the foot of a mast, topped up toward its head.
    void Derrick(double s, double foot, std::pair<double, double> head, double to) {
        double mx = X(s), ex = X(to), ey = foot - 10 * u;
        SetColour(cr, Far(Hex(0x6a5e4a), fog, wl));
        cairo_set_line_width(cr, std::max(0.7, 0.35 * u));
        cairo_move_to(cr, mx, foot - 1.5 * u);
        cairo_line_to(cr, ex, ey);
        cairo_stroke(cr);
        SetColour(cr, dark, 0.5);
        cairo_set_line_width(cr, 0.5);
        cairo_move_to(cr, head.first, head.second + 2 * u);
        cairo_line_to(cr, ex, ey);
        cairo_line_to(cr, ex, Foot(to, 0.6) - 1.6 * u);
        cairo_stroke(cr);
    }

    void Rail() {
        if (u < 1.6) return;
        double h = 0.6 * u;
        SetColour(cr, Far(Hex(0x8a929a), fog, wl), 0.65);
        cairo_set_line_width(cr, std::max(0.5, 0.12 * u));
        cairo_move_to(cr, X(1), Deck(1, 0) - h);
        for (double s : stations)
            if (s >= 1 && s <= 98) cairo_line_to(cr, X(s), Deck(s, 0) - h);
        cairo_stroke(cr);
        for (double s = 1; s < 98; s += 2.2) {
            cairo_move_to(cr, X(s), Deck(s, 0));
            cairo_line_to(cr, X(s), Deck(s, 0) - h);
        }
        cairo_stroke(cr);
    }

    void Ensign(double s) {
        double fx = X(s), fy = Deck(s, 0.5);
        Box(cr, dark, fx, fy - 5.5 * u, std::max(0.6, 0.25 * u), 5.5 * u);
        Box(cr, Far(Hex(0x2a3a7a), fog, wl), fx - 3 * u, fy - 5.5 * u, 3 * u, 2 * u);
        Box(cr, Far(Hex(0xe8c23a), fog, wl), fx - 2 * u, fy - 5.0 * u, 1 * u, 1 * u);
    }

    void Paint();
};

void ShipArt::Paint() {
    PaintHull();
    PaintDeck();
    const Rgb grey = upper, black = Far(Hex(0x141414), fog, wl);
    switch (kind) {
        case 0: {  // battleship: three triple turrets, a tower bridge, one great funnel
            Turret(19, -1, 9, 3.4, 3, 11, 0);
            Top sup = Block(29, 60, Foot(45, 0.62), 5.5 * u, 0.62, grey, 1, true);
            Top sup2 = Storey(sup, 33, 58, 3.5 * u, 0.5, grey, 1);
            auto main = Mast(30, sup.y, 17, 3.5, false);
            Funnel(40, 7, 10, sup2.y, 0.06, grey, black);
            Top tower = Storey(sup2, 49, 57, 9 * u, 0.35, grey, 2);
            Top wings = Block(47, 59, tower.y + 2.2 * u, 1.8 * u, 0.55, grey, 1);
            Top top = Storey(tower, 50, 56, 2.4 * u, 0.3, grey, 0);
            Box(cr, Scale(grey, 0.85f), X(47.5), top.y - 1.0 * u, 11 * u, 1.0 * u);  // rangefinder
            Block(47.5, 58.5, top.y, 1.0 * u, 0.1, Scale(grey, 0.85f));
            auto fore = Mast(53, top.y - 1 * u, 10, 5, false);
            Searchlight(47.5, wings.y - 0.2 * u);
            Searchlight(58.5, wings.y - 0.2 * u);
            Searchlight(36.5, sup2.y - 4 * u);
            Searchlight(43.5, sup2.y - 4 * u);
            Flak(31, sup.y - sup.depth * 0.4);
            Flak(62.5, sup.y - sup.depth * 0.4);
            // The boat crane by the mainmast, its jib topped toward the boats.
            SetColour(cr, dark);
            cairo_set_line_width(cr, std::max(0.8, 0.4 * u));
            cairo_move_to(cr, X(30), sup.y);
            cairo_line_to(cr, X(36), sup.y - 9 * u);
            cairo_stroke(cr);
            cairo_set_line_width(cr, 0.5);
            cairo_move_to(cr, X(30), sup.y - 12 * u);
            cairo_line_to(cr, X(36), sup.y - 9 * u);
            cairo_line_to(cr, X(36), sup.y - 4 * u);
            cairo_stroke(cr);
            Turret(34.5, -1, 3.6, 1.8, 2, 4.5, 0, sup.y - sup.depth * 0.3);
            Turret(60, 1, 3.6, 1.8, 2, 4.5, 0, sup.y - sup.depth * 0.3);
            Turret(66, 1, 9, 3.4, 3, 11, 2.6);
            Turret(77, 1, 9, 3.4, 3, 11, 0);
            Boat(31.5, 4.5, sup.y + 3.2 * u);
            Boat(45.5, 5, sup.y + 3.2 * u);
            Stay(fore, 97);
            Stay(main, 3);
            Aerial(fore, main);
            Ensign(0.8);
            if (u > 3) {  // her accommodation ladder down to a launch alongside
                SetColour(cr, Far(Hex(0x8a8478), fog, wl));
                cairo_set_line_width(cr, std::max(1.0, 0.3 * u));
                cairo_move_to(cr, X(37), Sheer(37) + 0.3 * u);
                cairo_line_to(cr, X(44), wl - 1.6 * u);
                cairo_stroke(cr);
                cairo_set_line_width(cr, 0.6);
                for (double k = 0.1; k < 1; k += 0.12) {
                    double lx = X(37 + 7 * k),
                           ly = Sheer(37) + 0.3 * u + (wl - 1.6 * u - Sheer(37) - 0.3 * u) * k;
                    cairo_move_to(cr, lx, ly);
                    cairo_line_to(cr, lx, ly - 1.2 * u);
                }
                cairo_move_to(cr, X(37), Sheer(37) - 0.9 * u);
                cairo_line_to(cr, X(44), wl - 2.8 * u);
                cairo_stroke(cr);
                Box(cr, Far(Hex(0x6a645a), fog, wl), X(43), wl - 1.8 * u, 3 * u, 0.5 * u);
                Launch(cr, X(45), wl + 0.6 * u, 9 * u, fog);
            }
            break;
        }
        case 1: {  // cruiser: four twin turrets, two funnels, a tripod foremast
            Turret(13, -1, 6.5, 2.8, 2, 8, 0);
            Turret(22, -1, 6.5, 2.8, 2, 8, 2.2);
            Top sup = Block(27, 62, Foot(45, 0.6), 4.2 * u, 0.6, grey, 1, true);
            auto main = Mast(28.5, sup.y, 14, 3, false);
            Top bridge = Storey(sup, 53, 62, 4.5 * u, 0.45, grey, 1);
            Top upperBridge = Storey(bridge, 54, 61, 2.2 * u, 0.4, grey, 1);
            Block(56, 60, upperBridge.y, 1.6 * u, 0.2, Scale(grey, 0.85f));
            Funnel(37, 4.6, 9, sup.y, 0.12, grey, black);
            Funnel(45, 4.6, 9, sup.y, 0.12, grey, black, Far(Hex(0xd8d8d0), fog, wl));
            auto fore = Mast(57.5, upperBridge.y, 12, 4, true);
            Boat(41, 4, sup.y + 2.6 * u);
            Boat(50, 4, sup.y + 2.6 * u);
            Turret(69, 1, 6.5, 2.8, 2, 8, 2.2);
            Turret(78, 1, 6.5, 2.8, 2, 8, 0);
            Stay(fore, 97);
            Stay(main, 3);
            Aerial(fore, main);
            Ensign(0.8);
            break;
        }
        case 2: {  // destroyer: single shielded guns, two raked funnels, torpedo tubes
            Turret(8, -1, 4, 2.2, 1, 6, 0);
            Top aft = Block(17, 26, Foot(21, 0.5), 2.4 * u, 0.5, grey, 1, true);
            Turret(21.5, -1, 4, 2.2, 1, 6, 0, aft.y - aft.depth * 0.3);
            // The torpedo tubes, trained fore and aft on their mount.
            Box(cr, Scale(grey, 0.8f), X(31), Foot(33, 0.3) - 1.2 * u, 5 * u, 1.2 * u);
            for (int t = 0; t < 3; ++t)
                Box(cr, Scale(grey, 1.0f - 0.1f * t), X(28), Foot(33, 0.3) - (2.0 + 0.4 * t) * u,
                    11 * u, 0.6 * u);
            Top house = Block(39, 60, Foot(50, 0.45), 2.6 * u, 0.45, grey, 1, true);
            Funnel(44, 3.4, 7.5, house.y, 0.16, grey, black);
            Funnel(53, 3.4, 7.5, house.y, 0.16, grey, black);
            Boat(58.5, 3.5, house.y + 1.6 * u);
            Top bridge = Block(64, 72, Foot(68, 0.5), 3.6 * u, 0.5, grey, 1);
            Top wheel = Storey(bridge, 65, 71, 2.2 * u, 0.45, grey, 1);
            auto mast = Mast(66, wheel.y, 12, 3.5, false);
            Turret(75, 1, 4, 2.2, 1, 6, 0, bridge.y + 1.0 * u);
            Turret(84, 1, 4, 2.2, 1, 6, 0);
            Stay(mast, 98);
            Stay(mast, 3);
            Ensign(0.8);
            break;
        }
        case 3: {  // freighter: three islands, derricks at her hatches, a company funnel
            Block(1, 10, Foot(5, 0.7), 2.4 * u, 0.7, upper, 1, true);
            Hatch(15, 23);
            Hatch(29, 36);
            Hatch(63, 71);
            Hatch(76, 84);
            auto aftMast = Mast(26, Foot(26, 0.5), 17, 3, false);
            auto foreMast = Mast(73.5, Foot(73.5, 0.5), 19, 3.5, false);
            Derrick(26, Foot(26, 0.5), aftMast, 19);
            Derrick(26, Foot(26, 0.5), aftMast, 33);
            Derrick(73.5, Foot(73.5, 0.5), foreMast, 67);
            Derrick(73.5, Foot(73.5, 0.5), foreMast, 80);
            Top casing = Block(39, 47, Foot(43, 0.5), 3 * u, 0.5, upper, 1, true);
            Funnel(42.5, 6, 8, casing.y, 0.08, Far(Hex(0xb8985c), fog, wl), black,
                   Far(Hex(0xa03a2a), fog, wl));
            Top house = Block(46, 58, Foot(52, 0.75), 4.2 * u, 0.75, upper, 2);
            Top bridge = Storey(house, 48, 57, 2.8 * u, 0.65, upper, 1);
            Storey(bridge, 51, 56.5, 2.0 * u, 0.4, upper, 1);
            Boat(48.5, 4, house.y + 2.4 * u);
            Boat(55.5, 4, house.y + 2.4 * u);
            Stay(foreMast, 99);
            Stay(aftMast, 2);
            Aerial(foreMast, aftMast);
            break;
        }
        default: {  // tanker: bridge amidships, engines and funnel aft, a catwalk between
            // Pipelines along the deck and the catwalk over them.
            if (deckDepth > 1.5) {
                SetColour(cr, Far(Hex(0x3a3430), fog, wl));
                cairo_set_line_width(cr, std::max(0.6, 0.3 * u));
                for (double f : {0.35, 0.6}) {
                    DeckLine(16, 92, f);
                    cairo_stroke(cr);
                }
            }
            for (double s = 20; s < 90; s += 6)
                if (s < 48 || s > 60)
                    Box(cr, Far(Hex(0x4a3a30), fog, wl), X(s), Foot(s, 0.3) - 0.8 * u, 2 * u,
                        0.8 * u);
            SetColour(cr, Far(Hex(0x6a625a), fog, wl));
            cairo_set_line_width(cr, std::max(0.6, 0.3 * u));
            cairo_move_to(cr, X(16), Foot(16, 0.2) - 2.4 * u);
            for (double s = 16; s <= 92; s += 1)
                cairo_line_to(cr, X(s), Foot(s, 0.2) - 2.4 * u);
            cairo_stroke(cr);
            cairo_set_line_width(cr, std::max(0.5, 0.15 * u));
            for (double s = 17; s < 92; s += 3) {
                cairo_move_to(cr, X(s), Foot(s, 0.2));
                cairo_line_to(cr, X(s), Foot(s, 0.2) - 2.4 * u);
            }
            cairo_stroke(cr);
            Top aft = Block(1, 16, Foot(8, 0.8), 4.4 * u, 0.8, upper, 2, true);
            Top aft2 = Storey(aft, 3, 13, 2.6 * u, 0.6, upper, 1);
            Funnel(7.5, 5.5, 7, aft2.y, 0.1, Far(Hex(0x302c2a), fog, wl), black,
                   Far(Hex(0xb03a28), fog, wl));
            auto aftMast = Mast(14, aft2.y, 8, 2, false);
            Boat(4.5, 3.6, aft.y + 2.2 * u);
            Boat(12, 3.6, aft.y + 2.2 * u);
            Top house = Block(49, 59, Foot(54, 0.7), 3.6 * u, 0.7, upper, 1, true);
            Top bridge = Storey(house, 50, 58, 2.6 * u, 0.6, upper, 1);
            auto mid = Mast(54, bridge.y, 7, 2, false);
            auto fore = Mast(86, Foot(86, 0.5), 14, 2.5, false);
            Derrick(86, Foot(86, 0.5), fore, 80);
            Stay(fore, 99);
            Aerial(fore, mid);
            Aerial(mid, aftMast);
            break;
        }
    }
    Rail();
    PaintSmoke();
}

// `steaming` puts smoke over her funnels: not for a ship laid up in the dry dock.
void Ship(Canvas& c, int kind, double x, double wl, double len, float fog, bool steaming = true) {
    ShipArt art(c, kind, x, wl, len, fog);
    art.steaming = steaming;
    art.Paint();
}

// A harbour shed or store as seen from the quay: its long wall to the viewer with doors
// and windows, the near slope of its roof seen a little from above, its east gable end in
// the low sun and its shadow thrown west. `depth` is how far back it reaches.
struct ShedLook {
    Rgb wall, roof;
    int doors = 1;       // wide cargo doors along the wall
    int storeys = 1;     // rows of windows
    bool brick = false;  // else corrugated iron
};
void Shed(cairo_t* cr, double x, double base, double w, double h, double depth, ShedLook look,
          float fog, uint32_t seed) {
    const float sun = SunStrength() * (1 - 0.8f * fog);
    const Rgb lit = Far(SunLight(), fog * 0.8f, float(base));
    const Rgb wall = Far(look.wall, fog, float(base)), roof = Far(look.roof, fog, float(base));
    const double e = depth * 0.35, d = depth * 0.22, gable = std::min(w, depth) * 0.3;
    const double top = base - h, ridge = top - d / 2 - gable;
    SetColour(cr, Hex(0x100c08), 0.35 * (1 - fog));
    Poly(cr, {x, base, x + w, base, x + w * 0.8, base + 4, x - w * 0.35, base + 4});
    cairo_fill(cr);
    // The gable end, facing east into the sun.
    auto end = [&] {
        Poly(cr, {x + w, base, x + w + e, base - d, x + w + e, top - d, x + w + e / 2, ridge, x + w,
                  top});
    };
    SetColour(cr, Mix(wall, lit, 0.5f * sun));
    end();
    cairo_fill(cr);
    end();
    ShadeAndWeather(cr, x + w, ridge, x + w + e, base, 0, fog, seed + 1);
    // The long wall, in the shade of the morning.
    Box(cr, wall, x, top, w, h);
    cairo_save(cr);
    cairo_rectangle(cr, x, top, w, h);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    if (look.brick) {
        SetColour(cr, Hex(0x000000), 0.12 * (1 - fog));
        for (double y = top + 2.5; y < base; y += 3) {
            cairo_move_to(cr, x, std::floor(y) + 0.5);
            cairo_line_to(cr, x + w, std::floor(y) + 0.5);
        }
        cairo_stroke(cr);
    } else {
        for (double cx = x + 1; cx < x + w; cx += 3) {
            SetColour(cr, Hex(0x000000), 0.16 * (1 - fog));
            cairo_move_to(cr, std::floor(cx) + 0.5, top);
            cairo_line_to(cr, std::floor(cx) + 0.5, base);
            cairo_stroke(cr);
            SetColour(cr, lit, 0.08 * sun);
            cairo_move_to(cr, std::floor(cx) + 1.5, top);
            cairo_line_to(cr, std::floor(cx) + 1.5, base);
            cairo_stroke(cr);
        }
    }
    cairo_rectangle(cr, x, top, w, h);
    ShadeAndWeather(cr, x, top, x + w, base, 4.0, fog, seed);
    // Grime splashed up along the foot and the shadow under the eaves.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, base - h * 0.25, 0, base);
    AddStop(p, 0, Hex(0x1a140e), 0);
    AddStop(p, 1, Hex(0x1a140e), 0.35 * (1 - fog));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    Box(cr, Scale(wall, 0.5f), x, top, w, std::max(1.0, h * 0.06));
    cairo_restore(cr);
    // Doors: wide plank doors on their track, and a small door for the men.
    const Rgb doorCol = Far(Mix(look.wall, Hex(0x1e1a14), 0.7f), fog, float(base));
    double dh = h * (look.storeys > 1 ? 0.45 : 0.72), dw = std::min(w * 0.22, dh * 1.3);
    for (int i = 0; i < look.doors; ++i) {
        double dx = x + w * (i + 0.5) / look.doors - dw / 2;
        Box(cr, Scale(doorCol, 0.6f), dx - 1, base - dh - 1, dw + 2, dh + 1);
        Box(cr, doorCol, dx, base - dh, dw, dh);
        SetColour(cr, Hex(0x000000), 0.3 * (1 - fog));
        for (double px = dx + 2.5; px < dx + dw; px += 3) {
            cairo_move_to(cr, std::floor(px) + 0.5, base - dh);
            cairo_line_to(cr, std::floor(px) + 0.5, base);
        }
        cairo_move_to(cr, dx, base - dh * 0.5);
        cairo_line_to(cr, dx + dw, base - dh * 0.5);
        cairo_stroke(cr);
        if (i == 0 && look.doors == 1) {  // one leaf pushed open on the dark inside
            Box(cr, Far(Hex(0x0e0c0a), fog, float(base)), dx + dw * 0.55, base - dh, dw * 0.45, dh);
        }
        Box(cr, Far(Hex(0x2a2624), fog, float(base)), dx - 2, base - dh - 2, dw + 4, 1.2);
        Box(cr, lit, dx + dw - 1, base - dh, 1, dh);
    }
    Box(cr, Scale(doorCol, 0.8f), x + w * 0.06, base - std::min(h * 0.5, 9.0), 4,
        std::min(h * 0.5, 9.0));
    // Windows in a row under the eaves (or by storey), some catching the sky.
    const Rgb glass = Far(Hex(0x1c2028), fog, float(base));
    for (int st = 0; st < look.storeys; ++st) {
        double wy = top + h * (look.storeys > 1 ? 0.12 + 0.42 * st : 0.14);
        double wh = std::max(2.0, h * (look.storeys > 1 ? 0.18 : 0.14));
        int i = 0;
        for (double wx = x + 6; wx + 4 < x + w - 3; wx += 9, ++i) {
            bool overDoor = false;
            for (int k = 0; k < look.doors; ++k)
                overDoor |= st == look.storeys - 1 && look.storeys > 1 &&
                            std::fabs(wx + 2 - (x + w * (k + 0.5) / look.doors)) < dw / 2 + 3;
            if (overDoor) continue;
            Box(cr, Far(Mix(look.wall, Hex(0xe8dcc8), 0.4f), fog, float(base)), wx - 1, wy - 1, 6,
                wh + 2);  // the frame
            float g = HashUnit(i, st, seed + 3);
            Box(cr, g < 0.25f ? Mix(glass, lit, 0.5f * sun) : glass, wx, wy, 4, wh);
            Box(cr, Scale(glass, 0.6f), wx + 1.7, wy, 0.6, wh);
        }
    }
    // The roof's near slope, corrugated or tiled, warmer toward the sun, its ridge lit.
    auto slope = [&] {
        Poly(cr, {x - 2, top, x + w + 1, top, x + w + e / 2 + 1, ridge, x + e / 2 - 2, ridge});
    };
    p = cairo_pattern_create_linear(x, 0, x + w + e, 0);
    AddStop(p, 0, Scale(roof, 0.75f));
    AddStop(p, 0.6, roof);
    AddStop(p, 1, Mix(roof, lit, 0.4f * sun));
    cairo_set_source(cr, p);
    slope();
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    slope();
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0x000000), 0.2 * (1 - fog));
    for (double rx = x; rx < x + w + e; rx += 3) {
        cairo_move_to(cr, std::floor(rx) + 0.5, top);
        cairo_line_to(cr, std::floor(rx + e / 2) + 0.5, ridge);
    }
    cairo_stroke(cr);
    slope();
    ShadeAndWeather(cr, x, ridge, x + w + e, top, 5.0, fog, seed + 2);
    cairo_restore(cr);
    SetColour(cr, lit, 0.6 * sun);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x + e / 2 - 2, ridge + 0.5);
    cairo_line_to(cr, x + w + e / 2 + 1, ridge + 0.5);
    cairo_move_to(cr, x + w + e / 2 + 1, ridge);
    cairo_line_to(cr, x + w + e + 1, top - d);
    cairo_stroke(cr);
    // A downpipe at the corner and a ventilator on the ridge.
    Box(cr, Far(Hex(0x1e1c1a), fog, float(base)), x + w - 2, top, 1.5, h);
    if (w > 60) Box(cr, Scale(roof, 0.7f), x + w * 0.5 + e / 2 - 3, ridge - 4, 6, 4);
}

// A motor launch riding at the water line `wl`, bow to the right, `len` long.
void Launch(cairo_t* cr, double x, double wl, double len, float fog) {
    const float sun = SunStrength() * (1 - 0.8f * fog);
    const Rgb lit = Far(SunLight(), fog * 0.8f, float(wl));
    double h = len * 0.16;
    SetColour(cr, Far(Hex(0x2a2e34), fog, float(wl)));
    cairo_move_to(cr, x, wl - h * 0.9);
    cairo_curve_to(cr, x + len * 0.4, wl - h * 0.9, x + len * 0.8, wl - h, x + len, wl - h * 1.3);
    cairo_curve_to(cr, x + len * 0.95, wl - h * 0.4, x + len * 0.9, wl, x + len * 0.8, wl);
    cairo_line_to(cr, x + len * 0.05, wl);
    cairo_close_path(cr);
    cairo_fill(cr);
    Box(cr, Far(Hex(0xc8c0b0), fog, float(wl)), x, wl - h * 0.95, len * 0.92, 1);
    double cx = x + len * 0.3, cw = len * 0.34, ch = h * 1.3;
    Box(cr, Far(Hex(0x8a7a60), fog, float(wl)), cx, wl - h * 0.9 - ch, cw, ch);
    Box(cr, Mix(Far(Hex(0x8a7a60), fog, float(wl)), lit, 0.6f * sun), cx + cw - 1.5,
        wl - h * 0.9 - ch, 1.5, ch);
    for (double wx = cx + 2; wx < cx + cw - 4; wx += 4.5)
        Box(cr, Far(Hex(0x1c2028), fog, float(wl)), wx, wl - h * 0.9 - ch * 0.75, 3, ch * 0.35);
    Box(cr, Far(Hex(0x5a4a38), fog, float(wl)), cx - 1, wl - h * 0.9 - ch - 1.5, cw + 2, 1.5);
    Box(cr, Far(Hex(0x1a1a1a), fog, float(wl)), cx + cw * 0.3, wl - h * 0.9 - ch - 5, 2, 4);
}

// Lattice crane: tower of height h at x with a jib reaching `reach` to the left or right.
void Crane(cairo_t* cr, double x, double base, double h, double reach, Rgb col, double lw) {
    SetColour(cr, col);
    cairo_set_line_width(cr, lw);
    double w = h * 0.12;
    cairo_move_to(cr, x - w, base);
    cairo_line_to(cr, x - w * 0.5, base - h);
    cairo_move_to(cr, x + w, base);
    cairo_line_to(cr, x + w * 0.5, base - h);
    int n = 8;
    for (int i = 0; i < n; ++i) {
        double y0 = base - h * i / n, y1 = base - h * (i + 1) / n;
        double w0 = w * (1 - 0.5 * i / n), w1 = w * (1 - 0.5 * (i + 1) / n);
        cairo_move_to(cr, x - w0, y0);
        cairo_line_to(cr, x + w1, y1);
        cairo_move_to(cr, x - w1, y1);
        cairo_line_to(cr, x + w1, y1);
    }
    cairo_stroke(cr);
    // Jib and counter-jib.
    cairo_set_line_width(cr, lw * 1.4);
    cairo_move_to(cr, x - reach * 0.3, base - h);
    cairo_line_to(cr, x + reach, base - h - h * 0.05);
    cairo_stroke(cr);
    cairo_set_line_width(cr, lw * 0.6);
    cairo_move_to(cr, x, base - h - h * 0.25);
    cairo_line_to(cr, x + reach, base - h - h * 0.05);
    cairo_move_to(cr, x, base - h - h * 0.25);
    cairo_line_to(cr, x - reach * 0.3, base - h);
    cairo_move_to(cr, x + reach * 0.9, base - h);
    cairo_line_to(cr, x + reach * 0.9, base - h * 0.55);
    cairo_stroke(cr);
    Box(cr, col, x - reach * 0.3 - 2, base - h - 2, h * 0.1, h * 0.08);
    Box(cr, col, x - w * 0.7, base - h - h * 0.08, w * 1.4, h * 0.1);
}

// A round-roofed hangar of corrugated iron; `open` shows the doors drawn back and the
// dark inside with the nose of an aircraft in it.
void Hangar(cairo_t* cr, double x, double base, double w, double h, float fog, bool open = false,
            uint32_t seed = 0) {
    Rgb wall = Far(Hex(0x44413b), fog, base), roof = Far(Hex(0x56524a), fog, base);
    // Its shadow, long and to the west.
    SetColour(cr, Hex(0x101008), 0.35 * (1 - fog));
    Poly(cr, {x, base, x + w, base, x + w - 30, base + 5, x - w * 0.5, base + 5});
    cairo_fill(cr);
    Box(cr, wall, x, base - h * 0.55, w, h * 0.55);
    cairo_rectangle(cr, x, base - h * 0.55, w, h * 0.55);
    ShadeAndWeather(cr, x, base - h * 0.55, x + w, base, 0, fog, seed);
    SetColour(cr, roof);
    auto roofPath = [&] {
        cairo_move_to(cr, x - 3, base - h * 0.55);
        cairo_curve_to(cr, x + w * 0.1, base - h * 1.05, x + w * 0.9, base - h * 1.05, x + w + 3,
                       base - h * 0.55);
        cairo_close_path(cr);
    };
    roofPath();
    cairo_fill(cr);
    // Ribs of the corrugated roof, catching the light more on the east side.
    cairo_save(cr);
    roofPath();
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    for (double rx = x + 2; rx < x + w; rx += 3) {
        float t = float((rx - x) / w);
        SetColour(cr, Far(Hex(0x2a2824), fog, base), 0.35);
        cairo_move_to(cr, std::floor(rx) + 0.5, base - h * 1.1);
        cairo_line_to(cr, std::floor(rx) + 0.5, base - h * 0.55);
        cairo_stroke(cr);
        SetColour(cr, Far(Hex(0xe0a478), fog, base), 0.1 + 0.3 * t * t);
        cairo_move_to(cr, std::floor(rx) + 1.5, base - h * 1.1);
        cairo_line_to(cr, std::floor(rx) + 1.5, base - h * 0.55);
        cairo_stroke(cr);
    }
    roofPath();
    ShadeAndWeather(cr, x, base - h * 1.05, x + w, base - h * 0.55, 0, fog, seed + 1);
    cairo_restore(cr);
    // Sunlit right flank of the roof.
    SetColour(cr, Far(Hex(0xd89a70), fog, base), 0.4);
    cairo_move_to(cr, x + w * 0.55, base - h * 0.93);
    cairo_curve_to(cr, x + w * 0.8, base - h * 0.9, x + w * 0.95, base - h * 0.75, x + w + 3,
                   base - h * 0.55);
    cairo_line_to(cr, x + w * 0.6, base - h * 0.55);
    cairo_close_path(cr);
    cairo_fill(cr);
    double dx0 = x + w * 0.18, dw = w * 0.64, dh = h * 0.45;
    Box(cr, Far(Hex(0x141210), fog, base), dx0, base - dh, dw, dh);
    if (open) {
        // Inside: a pool of light on the floor and an aircraft's nose and wing.
        SetColour(cr, Far(Hex(0x6a5a40), fog, base), 0.5);
        Poly(cr, {dx0 + dw * 0.1, base, dx0 + dw * 0.9, base, dx0 + dw * 0.7, base - dh * 0.2,
                  dx0 + dw * 0.3, base - dh * 0.2});
        cairo_fill(cr);
        SetColour(cr, Far(Hex(0x34507a), fog, base));
        cairo_move_to(cr, dx0 + dw * 0.2, base - dh * 0.55);
        cairo_curve_to(cr, dx0 + dw * 0.45, base - dh * 0.8, dx0 + dw * 0.7, base - dh * 0.7,
                       dx0 + dw * 0.78, base - dh * 0.5);
        cairo_line_to(cr, dx0 + dw * 0.2, base - dh * 0.4);
        cairo_close_path(cr);
        cairo_fill(cr);
        Box(cr, Far(Hex(0x1e2c44), fog, base), dx0 + dw * 0.05, base - dh * 0.42, dw * 0.9, 2);
        Box(cr, Far(Hex(0xe8c23a), fog, base), dx0 + dw * 0.74, base - dh * 0.62, 2, dh * 0.2);
        SetColour(cr, Far(Hex(0x101010), fog, base));
        cairo_arc(cr, dx0 + dw * 0.55, base - 2.5, 2.5, 0, 2 * M_PI);
        cairo_fill(cr);
        // The doors pushed back to both sides.
        for (double side : {dx0 - dw * 0.16, dx0 + dw})
            Box(cr, Far(Hex(0x3a3630), fog, base), side, base - dh, dw * 0.16, dh);
    } else {
        SetColour(cr, Far(Hex(0x3a3630), fog, base));
        cairo_set_line_width(cr, 1);
        for (int i = 1; i < 8; ++i) {
            double lx = dx0 + dw * i / 8;
            cairo_move_to(cr, lx, base - dh);
            cairo_line_to(cr, lx, base);
        }
        cairo_stroke(cr);
    }
}

// A parked aircraft on its wheels, seen from a little in front: tail down, near wing
// reaching toward the viewer, the far wing behind, its shadow thrown west by the low
// sun. Nose to the right unless `faceLeft`; a twin has an engine on each wing.
void ParkedPlane(cairo_t* cr, double x, double base, double s, Rgb col, bool twin,
                 bool faceLeft = false) {
    cairo_save(cr);
    cairo_translate(cr, x, base);
    if (faceLeft) {
        cairo_translate(cr, 30 * s, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_scale(cr, s, s);
    const double len = twin ? 34 : 30;
    Rgb dark = Scale(col, 0.55f), under = Scale(col, 0.75f), lit = Mix(col, Hex(0xffc890), 0.5f);
    // Shadow on the grass, to the west.
    SetColour(cr, Hex(0x0c0c06), 0.45);
    cairo_save(cr);
    cairo_translate(cr, (faceLeft ? 20 : 6), -0.3);
    cairo_scale(cr, len * 0.62, 1.6);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    // Far wing, in shade above and behind the fuselage.
    SetColour(cr, dark);
    Poly(cr, {len * 0.5, -5.2, len * 0.76, -5.6, len * 0.72, -7.6, len * 0.6, -7.8});
    cairo_fill(cr);
    if (twin) {
        SetColour(cr, dark);
        cairo_rectangle(cr, len * 0.64, -7.9, 5, 1.8);
        cairo_fill(cr);
    }
    // Fuselage, nose up on its main wheels, tail down on the tail wheel.
    auto body = [&] {
        cairo_move_to(cr, 1, -3.6);
        cairo_curve_to(cr, 8, -5.6, 20, -7.4, len - 1, -7.2);
        cairo_curve_to(cr, len + 0.6, -6.6, len + 0.6, -4.6, len - 1, -4.2);
        cairo_curve_to(cr, 20, -3.4, 8, -2.4, 1, -2.4);
        cairo_close_path(cr);
    };
    SetColour(cr, col);
    body();
    cairo_fill(cr);
    cairo_save(cr);
    body();
    cairo_clip(cr);
    SetColour(cr, under);
    cairo_rectangle(cr, 0, -5.0, len + 1, 4);
    cairo_fill(cr);
    SetColour(cr, lit, 0.8);  // the sun along its back
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, 4, -4.6);
    cairo_curve_to(cr, 10, -6.2, 20, -7.5, len - 1, -7.3);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Fin and tailplane.
    SetColour(cr, col);
    Poly(cr, {0.4, -3.2, 0.8, -9.6, 3.4, -9.2, 6.5, -4.6});
    cairo_fill(cr);
    SetColour(cr, lit, 0.7);
    Poly(cr, {2.6, -9.2, 3.4, -9.2, 6.5, -4.6, 5.4, -4.6});
    cairo_fill(cr);
    SetColour(cr, under);
    Poly(cr, {0.5, -3.4, 7, -3.4, 6, -2.0, 0.4, -2.2});
    cairo_fill(cr);
    // Canopy.
    SetColour(cr, Hex(0x7a98ac));
    cairo_move_to(cr, len * 0.48, -6.9);
    cairo_curve_to(cr, len * 0.52, -8.9, len * 0.66, -9.0, len * 0.7, -7.2);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColour(cr, Hex(0xf0d0a0), 0.7);
    cairo_rectangle(cr, len * 0.63, -8.4, 0.8, 0.8);
    cairo_fill(cr);
    // Cowling ring and a two-blade propeller standing still.
    SetColour(cr, twin ? dark : Hex(0xe8c23a));
    cairo_rectangle(cr, len - 2.6, -7.2, 1.6, 3.1);
    cairo_fill(cr);
    SetColour(cr, Hex(0x1a1a1a));
    cairo_set_line_width(cr, 0.7);
    cairo_move_to(cr, len + 0.3, -10.4);
    cairo_line_to(cr, len + 0.3, -1.4);
    cairo_stroke(cr);
    // Undercarriage: legs to wheels that stand on the ground.
    SetColour(cr, Hex(0x22221e));
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, len * 0.7, -3.6);
    cairo_line_to(cr, len * 0.74, -1.8);
    cairo_move_to(cr, 2.4, -2.6);
    cairo_line_to(cr, 2.6, -0.8);
    cairo_stroke(cr);
    SetColour(cr, Hex(0x141414));
    cairo_arc(cr, len * 0.74, -1.5, 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 2.6, -0.6, 0.6, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColour(cr, Hex(0x8a8070));
    cairo_arc(cr, len * 0.74 + 0.3, -1.7, 0.5, 0, 2 * M_PI);
    cairo_fill(cr);
    // Near wing, reaching down toward the viewer, lit along its leading edge.
    SetColour(cr, under);
    Poly(cr, {len * 0.48, -4.2, len * 0.78, -4.6, len * 0.86, -2.4, len * 0.52, -1.6});
    cairo_fill(cr);
    SetColour(cr, lit, 0.8);
    Poly(cr, {len * 0.76, -4.6, len * 0.78, -4.6, len * 0.86, -2.4, len * 0.83, -2.4});
    cairo_fill(cr);
    if (twin) {
        SetColour(cr, col);
        RoundRect(cr, len * 0.62, -5.0, 7.5, 2.6, 1.2);
        cairo_fill(cr);
        SetColour(cr, Hex(0x1a1a1a));
        cairo_move_to(cr, len * 0.62 + 7.8, -7.2);
        cairo_line_to(cr, len * 0.62 + 7.8, -1.0);
        cairo_stroke(cr);
    }
    // The island's yellow ring on the fuselage.
    if (!twin) {
        SetColour(cr, Hex(0xe8c23a));
        cairo_arc(cr, len * 0.3, -4.6, 1.1, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, col);
        cairo_arc(cr, len * 0.3, -4.6, 0.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Tank(cairo_t* cr, double x, double base, double w, double h, float fog) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    Rgb a = Far(Hex(0x4a4c4a), fog, base), b = Far(Hex(0x8a8478), fog, base),
        lit = Far(Hex(0xe6ac80), fog, base);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r / 255, a.g / 255, a.b / 255);
    cairo_pattern_add_color_stop_rgb(p, 0.6, b.r / 255, b.g / 255, b.b / 255);
    cairo_pattern_add_color_stop_rgb(p, 0.92, lit.r / 255, lit.g / 255, lit.b / 255);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r / 255, b.g / 255, b.b / 255);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, base - h, w, h);
    cairo_fill(cr);
    // Rust and grime run down the plates from the roof's edge.
    cairo_rectangle(cr, x, base - h, w, h);
    ShadeAndWeather(cr, x, base - h, x + w, base, 3.0, fog, uint32_t(x * 3 + w));
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, base - h);
    cairo_scale(cr, w / 2, h * 0.08 + 1);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Far(Hex(0x2a2a2a), fog, base));
    cairo_set_line_width(cr, 1);
    for (double yy = base - h * 0.66; yy < base; yy += h * 0.33) {
        cairo_move_to(cr, x, yy);
        cairo_line_to(cr, x + w, yy);
    }
    cairo_stroke(cr);
}

// A house of the town: `style` 0 gabled, 1 hipped, 2 flat-roofed with a parapet, 3 a
// tall gable end facing the harbour; a chimney on some, windows by storey, a door.
void House(cairo_t* cr, double x, double base, double w, double h, Rgb wall, Rgb roof, float fog,
           int style = 0, bool chimney = false) {
    Box(cr, Far(wall, fog, base), x, base - h, w, h);
    Box(cr, Far(Mix(wall, Hex(0xffc090), 0.35f), fog, base), x + w * 0.75, base - h, w * 0.25, h);
    SetColour(cr, Far(roof, fog, base));
    const double top = base - h;
    if (style == 1) {
        Poly(cr, {x - 2, top, x + w * 0.25, top - w * 0.3, x + w * 0.75, top - w * 0.3, x + w + 2,
                  top});
    } else if (style == 2) {
        Poly(cr, {x - 1, top, x - 1, top - 3, x + w + 1, top - 3, x + w + 1, top});
    } else if (style == 3) {
        Poly(cr, {x - 1, top, x + w * 0.5, top - w * 0.7, x + w + 1, top});
    } else {
        Poly(cr, {x - 2, top, x + w * 0.5, top - w * 0.45, x + w + 2, top});
    }
    cairo_fill(cr);
    // The sun catches the east slope of the roof.
    if (style != 2) {
        SetColour(cr, Far(Mix(roof, Hex(0xffb080), 0.3f), fog, base));
        double peak = style == 3 ? w * 0.7 : style == 1 ? w * 0.3 : w * 0.45;
        Poly(cr, {x + w * 0.5, top - peak, x + w + 2, top, x + w * 0.7, top});
        cairo_fill(cr);
    }
    if (chimney) Box(cr, Far(Hex(0x6a4a3a), fog, base), x + w * 0.7, top - w * 0.45, 3, w * 0.3);
    Rgb win = Far(Hex(0x2a2630), fog, base);
    const int storeys = h > 16 ? 2 : 1;
    for (int st = 0; st < storeys; ++st)
        for (double wx = x + w * 0.15; wx < x + w * 0.8; wx += w * 0.3)
            Box(cr, win, wx, base - h * (storeys == 2 ? 0.42 + 0.38 * st : 0.7),
                std::max(1.0, w * 0.12), std::max(1.0, h * (storeys == 2 ? 0.16 : 0.25)));
    Box(cr, Far(Hex(0x4a3226), fog, base), x + w * 0.42, base - h * 0.3, std::max(1.0, w * 0.14),
        h * 0.3);  // the door
}

// What stands in a gun pit, its floor centred at (cx, cy): the anchorage's pits hold
// twin flak mounts, the airfield's machine guns on tripods, the docks' a heavy gun with
// its shells stacked; a helmet or two of the crew over the sandbags.
void PitGun(cairo_t* cr, int kind, double cx, double cy, double aim) {
    const Rgb olive = Hex(0x4e5636), steel = Hex(0x3a3e42), lit = Hex(0xc8a078);
    auto barrel = [&](double x, double y, double len, double w) {
        double ex = x + std::cos(aim) * len, ey = y - std::sin(aim) * len;
        SetColour(cr, steel);
        cairo_set_line_width(cr, w);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, ex, ey);
        cairo_stroke(cr);
        SetColour(cr, lit, 0.7);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x + 1, y - 1);
        cairo_line_to(cr, ex + 1, ey - 1);
        cairo_stroke(cr);
    };
    auto helmet = [&](double x, double y) {
        Box(cr, Hex(0x7a6a48), x - 8, y + 2, 16, 9);  // shoulders
        Box(cr, Hex(0xb09a70), x + 6, y + 2, 2, 9);
        SetColour(cr, Hex(0x3e4628));
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 9, 6.5);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
        Box(cr, Hex(0x2a3018), x - 10, y, 20, 2);
        Box(cr, lit, x + 4, y - 5, 3, 4);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (kind == 0) {
        LitBox(cr, steel, lit, cx - 12, cy - 30, 24, 28);  // pedestal
        barrel(cx - 5, cy - 30, 92, 5);
        barrel(cx + 5, cy - 28, 92, 5);
        // The curved shield in front of the breeches.
        Poly(cr, {cx - 26, cy - 8, cx - 26, cy - 30, cx - 10, cy - 38, cx + 10, cy - 38, cx + 26,
                  cy - 30, cx + 26, cy - 8});
        SetColour(cr, olive);
        cairo_fill(cr);
        Box(cr, lit, cx + 23, cy - 30, 3, 22);
        Box(cr, Hex(0x2a3018), cx - 26, cy - 20, 52, 1.5);
        helmet(cx - 36, cy - 18);
        helmet(cx + 36, cy - 16);
    } else if (kind == 1) {
        SetColour(cr, Hex(0x2a2c2e));
        cairo_set_line_width(cr, 2);
        for (double leg : {-14.0, 0.0, 14.0}) {  // the tripod
            cairo_move_to(cr, cx, cy - 16);
            cairo_line_to(cr, cx + leg, cy);
        }
        cairo_stroke(cr);
        LitBox(cr, steel, lit, cx - 10, cy - 24, 20, 10);
        barrel(cx + 6, cy - 20, 56, 4);
        Box(cr, Hex(0x4a5230), cx - 30, cy - 12, 16, 10);  // ammunition box
        helmet(cx - 18, cy - 26);
    } else {
        LitBox(cr, steel, lit, cx - 16, cy - 32, 32, 30);
        barrel(cx + 2, cy - 26, 104, 8);
        for (int k = 0; k < 5; ++k)  // shells stacked at the pit's wall
            LitBox(cr, Hex(0xa08040), Hex(0xe0c080), cx - 44 + k * 5, cy - 16, 4, 14);
        helmet(cx + 34, cy - 16);
        helmet(cx - 22, cy - 20);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The quay, sandbagged gun pits and clutter at the gun positions (rows 600 to 767):
// the anchorage's concrete quay, the airfield's turf, the docks' cobbles and railway.
void PaintForeground(Canvas& c, int kind, uint32_t seed) {
    int top = 600;
    Rgb earth = kind == 1 ? Hex(0x4a4a2c) : kind == 2 ? Hex(0x54463c) : Hex(0x4c4642);
    for (int y = top; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            float n = Fbm(x / 18.0f, y / 9.0f, seed, 4);
            float t = float(y - top) / (c.height() - top);
            Rgb g = Scale(earth, 0.72f + 0.45f * n - 0.2f * t);
            if (kind == 2) {
                // Cobbles in rows, each stone rounded and lit from the east, oil between.
                int row = y / 9, along = x + (row % 2) * 6;
                float u = float(along % 12) / 12, v = float(y % 9) / 9;
                float stone = 1 - std::pow(std::hypot(u - 0.5f, v - 0.5f) * 2, 3.0f);
                g = Scale(
                    g, 0.6f + 0.5f * Clamp01(stone) + 0.15f * HashUnit(along / 12, row, seed + 12));
                if (u > 0.55f && stone > 0) g = Mix(g, Hex(0xd09a70), 0.12f * stone);
                g = Mix(g, Hex(0x1a1814),
                        0.4f * Smooth(0.6f, 0.8f, Fbm(x / 30.0f, y / 8.0f, seed + 14, 3)));
            } else if (kind != 1) {
                // Concrete slabs, each poured a little differently, with joints whose
                // western lip catches the low sun, and oil stains here and there.
                int sx = (x + (y / 40) * 37) / 120, along = (x + (y / 40) * 37) % 120;
                g = Scale(g, 0.93f + 0.12f * HashUnit(sx, y / 40, seed + 12));
                if (along < 2 || y % 40 < 1) g = Scale(g, 0.86f);
                if (along == 2 || y % 40 == 1) g = Mix(g, Hex(0xc8906a), 0.18f);
                g = Mix(g, Hex(0x1a1814),
                        0.35f * Smooth(0.62f, 0.78f, Fbm(x / 14.0f, y / 6.0f, seed + 14, 3)));
                g = Mix(g, Hex(0x2e2a26),
                        Smooth(0.55f, 0.8f, Fbm(x / 90.0f, y / 30.0f, seed + 8, 3)) * 0.5f);
            } else {
                float grass = Smooth(0.45f, 0.7f, Fbm(x / 6.0f, y / 2.0f, seed + 4, 3));
                g = Mix(g, Hex(0x5c6236), grass * 0.6f);
            }
            c.Set(x, y, g);
        }
    }
    cairo_t* cr = c.cr();
    c.Dirty();
    // The quay edge, lit by the low sun.
    if (kind != 1) {
        Box(cr, Hex(0x6a625a), 0, top, c.width(), 8);
        Box(cr, Hex(0xc48c68), 0, top, c.width(), 2);
        Box(cr, Hex(0x2a2624), 0, top + 8, c.width(), 3);
        for (int x = 40; x < c.width(); x += 210) {  // bollards
            Box(cr, Hex(0x1e1c1c), x, top - 6, 10, 10);
            Box(cr, Hex(0xb07a5a), x + 8, top - 6, 2, 10);
        }
    } else {
        Box(cr, Hex(0x2e3020), 0, top, c.width(), 4);
    }
    // Crane rails along the anchorage's quay; a railway on sleepers and the fuel line
    // along the docks', whose edge is painted in warning stripes.
    if (kind == 0) {
        for (double ry : {622.0, 634.0}) {
            Box(cr, Hex(0x24201e), 0, ry, c.width(), 3);
            Box(cr, Hex(0x8a7a6a), 0, ry, c.width(), 1);
        }
    } else if (kind == 2) {
        for (int x = 0; x < c.width(); x += 28) {
            Box(cr, Hex(0x3a2c22), x, 624, 8, 22);
            Box(cr, Hex(0x7a5a40), x + 6, 624, 2, 22);
        }
        for (double ry : {628.0, 640.0}) {
            Box(cr, Hex(0x24201e), 0, ry, c.width(), 3);
            Box(cr, Hex(0x9a8a7a), 0, ry, c.width(), 1);
        }
        for (int x = 0; x < c.width(); x += 24) {
            Box(cr, Hex(0xc8a030), x, top + 2, 12, 6);
            Box(cr, Hex(0x1a1816), x + 12, top + 2, 12, 6);
        }
        Box(cr, Hex(0x4a4038), 0, 660, c.width(), 7);  // the fuel line on its trestles
        Box(cr, Hex(0xb08a6a), 0, 660, c.width(), 2);
        for (int x = 30; x < c.width(); x += 90)
            Box(cr, Hex(0x2a2420), x, 667, 5, 9);
    }
    // Round gun pits: a ring of sandbags around a sunken floor.
    for (int i = 0; i < 5; ++i) {
        double cx = 240 + i * 480 + HashUnit(i, 11, seed) * 80, cy = 712, rx = 70, ry = 20;
        SetColour(cr, Hex(0x141210), 0.5);
        cairo_save(cr);
        cairo_translate(cr, cx - 40, cy + 10);
        cairo_scale(cr, rx + 20, ry + 4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
        SetColour(cr, Hex(0x2a2622));
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx - 8, ry - 4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
        for (int pass = 0; pass < 2; ++pass) {  // back half of the ring, then the front
            if (pass == 1) PitGun(cr, kind, cx, cy + 4, 0.9 + 0.25 * HashUnit(i, 12, seed));
            for (int k = 0; k < 28; ++k) {
                double a = k * 2 * M_PI / 28;
                bool front = std::sin(a) > 0;
                if (front != (pass == 1)) continue;
                for (int layer = 0; layer < 2; ++layer) {
                    double bx = cx + rx * std::cos(a) - 7,
                           by = cy + ry * std::sin(a) - 6 - layer * 6;
                    float v = 0.8f + 0.3f * HashUnit(k, layer + i * 3, seed);
                    // The sun is in the east: bags on the west side are in shade.
                    float lit = 0.75f + 0.35f * float(std::cos(a) * 0.5 + 0.5);
                    SetColour(cr, Scale(Hex(0x8a7a58), v * lit));
                    RoundRect(cr, bx, by, 14, 8, 3.5);
                    cairo_fill(cr);
                    SetColour(cr, Hex(0x3a3224), 0.8);
                    cairo_set_line_width(cr, 1);
                    RoundRect(cr, bx, by, 14, 8, 3.5);
                    cairo_stroke(cr);
                }
            }
        }
    }
    // Sandbag walls, with long shadows to the west.
    for (int i = 0; i < 14; ++i) {
        double x = 60 + i * 172 + HashUnit(i, 1, seed) * 60;
        double y = 652 + HashUnit(i, 2, seed) * 26;
        double w = 90 + HashUnit(i, 3, seed) * 80;
        SetColour(cr, Hex(0x141210), 0.45);
        Poly(cr, {x, y, x + w, y, x + w - 50, y + 14, x - 60, y + 14});
        cairo_fill(cr);
        for (int row = 0; row < 3; ++row) {
            for (double bx = x + (row % 2) * 7; bx < x + w - 6; bx += 14) {
                double by = y - 8 - row * 7;
                float v = 0.85f + 0.3f * HashUnit(int(bx), row, seed);
                SetColour(cr, Scale(Hex(0x8a7a58), v));
                RoundRect(cr, bx, by, 14, 8, 3.5);
                cairo_fill(cr);
                SetColour(cr, Hex(0xe0a878), 0.5);
                cairo_rectangle(cr, bx + 10, by + 1, 3, 5);
                cairo_fill(cr);
                SetColour(cr, Hex(0x3a3224), 0.8);
                cairo_set_line_width(cr, 1);
                RoundRect(cr, bx, by, 14, 8, 3.5);
                cairo_stroke(cr);
            }
        }
    }
    // Ammunition crates and drums.
    for (int i = 0; i < 18; ++i) {
        double x = 20 + i * 133 + HashUnit(i, 5, seed) * 50;
        double y = 700 + HashUnit(i, 6, seed) * 55;
        if (i % 3 == 0) {
            Box(cr, Hex(0x3e4a2a), x, y - 16, 12, 16);
            Box(cr, Hex(0xa08a5a), x + 10, y - 16, 2, 16);
            Box(cr, Hex(0x2a321c), x, y - 10, 12, 1);
        } else {
            Box(cr, Hex(0x5a4a30), x, y - 12, 26, 12);
            Box(cr, Hex(0x7a6440), x, y - 12, 26, 2);
            Box(cr, Hex(0xc09068), x + 24, y - 12, 2, 12);
            SetColour(cr, Hex(0x2a2218));
            cairo_set_line_width(cr, 1);
            cairo_rectangle(cr, x + 0.5, y - 11.5, 25, 11);
            cairo_stroke(cr);
        }
    }
}

// A pier on its piles: the planked deck from `deck` to `edge` as the quay sees it, the
// lit edge of its front beam down to `face`, and piles to the water at `water`.
void PierDeck(cairo_t* cr, double x0, double x1, double deck, double edge, double face,
              double water, uint32_t seed) {
    const float sun = SunStrength();
    const Rgb lit = SunLight();
    for (double x = x0 + 6; x < x1; x += 24)
        Box(cr, Hex(0x241c18), x, face, 5, water - face);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    AddStop(p, 0, Hex(0x4a3e32));
    AddStop(p, 1, Mix(Hex(0x6a5844), lit, 0.25f * sun));
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x0, deck, x1 - x0, edge - deck);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1);
    for (double x = x0 + 2; x < x1; x += 4) {  // the planks, laid across it
        SetColour(cr, Hex(0x000000), 0.12 + 0.14 * HashUnit(int(x), 1, seed));
        cairo_move_to(cr, std::floor(x) + 0.5, deck);
        cairo_line_to(cr, std::floor(x) + 0.5, edge);
        cairo_stroke(cr);
    }
    SetColour(cr, Hex(0x0a0806), 0.4);
    cairo_rectangle(cr, x0, deck, x1 - x0, 1);
    cairo_fill(cr);
    Box(cr, Hex(0x3a3028), x0, edge, x1 - x0, face - edge);
    Box(cr, Hex(0xc08a66), x0, edge, x1 - x0, 1.5);
    for (double x = x0 + 30; x < x1 - 10; x += 90) {  // bollards
        Box(cr, Hex(0x1a1614), x, edge - 4, 5, 5);
        Box(cr, lit, x + 4, edge - 4, 1, 5);
    }
}

// Cases, crates and drums waiting on a pier at `base`, lit from the east.
void Cargo(cairo_t* cr, double x, double base, uint32_t seed) {
    SetColour(cr, Hex(0x100c08), 0.35);
    Poly(cr, {x, base, x + 40, base, x + 30, base + 3, x - 18, base + 3});
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
        double w = 9 + 6 * HashUnit(k, 1, seed), h = 6 + 4 * HashUnit(k, 2, seed);
        double cx = x + k * 10 - (k == 3 ? 26 : 0), cy = base - (k == 3 ? 9 : 0);
        LitBox(cr, Hex(k % 2 ? 0x6a5438 : 0x4e5236), Hex(0xd09a6a), cx, cy - h, w, h);
        SetColour(cr, Hex(0x1a140e), 0.6);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, cx + 0.5, cy - h + 0.5, w - 1, h - 1);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 3; ++k) {  // oil drums, stood on end
        double dx = x + 44 + k * 6;
        Box(cr, Hex(0x2e3a2a), dx, base - 7, 5, 7);
        Box(cr, Hex(0xb08a60), dx + 4, base - 7, 1, 7);
        Box(cr, Hex(0x1a2016), dx, base - 4, 5, 0.8);
    }
}

void PaintAnchorage(Canvas& c, uint32_t seed) {
    cairo_t* cr = c.cr();
    PaintHills(c, kHorizon + 2, 150, 230, seed + 1, Hex(0x5a4c78), 0.55f, [](float x) {
        return 0.25f + 0.75f * std::exp(-x / 600.0f) +
               0.3f * std::exp(-std::pow((x - 1150) / 260, 2));
    });
    PaintHills(c, kHorizon + 2, 70, 140, seed + 2, Hex(0x3c3456), 0.3f,
               [](float x) { return std::exp(-x / 450.0f) + 0.1f; });
    PaintWater(c, kHorizon + 3, 600, seed + 3);
    c.Dirty();
    // Far ships on the horizon.
    for (int i = 0; i < 7; ++i) {
        double x = 260 + i * 310 + HashUnit(i, 9, seed) * 80;
        Ship(c, (i * 3) % 5, x, kHorizon + 6 + i % 2 * 3, 70 + HashUnit(i, 8, seed) * 40, 0.62f);
    }
    // The mole: a low stone breakwater with a little fort and a light at its end.
    Rgb stone = Far(Hex(0x4a4440), 0.35f, 440);
    SetColour(cr, stone);
    Poly(cr, {1372, 446, 1384, 434, 1700, 434, 1722, 446});
    cairo_fill(cr);
    Box(cr, Far(Hex(0xd09070), 0.35f, 440), 1384, 434, 316, 1);
    Shed(cr, 1458, 437, 64, 11, 8, {Hex(0x6a625a), Hex(0x3a3634), 1, 1, true}, 0.3f, seed + 61);
    Shed(cr, 1480, 427, 22, 9, 6, {Hex(0x6a625a), Hex(0x3a3634), 0, 1, true}, 0.3f, seed + 62);
    Box(cr, Far(Hex(0xe0e0d8), 0.3f, 400), 1688, 404, 8, 30);
    Box(cr, Far(Hex(0xb0402a), 0.3f, 400), 1688, 410, 8, 5);
    Box(cr, Far(Hex(0xb0402a), 0.3f, 400), 1688, 422, 8, 5);
    Box(cr, Far(Hex(0x302c2c), 0.3f, 400), 1686, 400, 12, 4);
    Reflect(c, 1370, 1725, 446, 14, 600, 0.45f);
    // Moored warships in the middle distance.
    Ship(c, 2, 1040, 470, 160, 0.3f);
    Ship(c, 1, 1800, 476, 240, 0.28f);
    Ship(c, 3, 2050, 468, 200, 0.35f);
    Ship(c, 0, 120, 540, 560, 0.1f);
    Reflect(c, 120, 690, 540, 40, 600, 0.5f);
    Ship(c, 4, 1960, 530, 380, 0.12f);
    Reflect(c, 1960, 2345, 530, 36, 600, 0.5f);
    Reflect(c, 1040, 1205, 470, 16, 600, 0.4f);
    Reflect(c, 1800, 2045, 476, 20, 600, 0.4f);
    // The main pier with cranes and a destroyer alongside.
    Ship(c, 2, 850, 556, 300, 0.06f);
    Reflect(c, 850, 1155, 556, 30, 600, 0.5f);
    // The main pier, its planked deck seen from the quay, with cranes, the transit shed,
    // the harbour office and cargo waiting on it.
    PierDeck(cr, 760, 1480, 551, 560, 570, 600, seed + 63);
    Crane(cr, 900, 556, 144, 110, Hex(0x2c2a2c), 2);
    Shed(cr, 1170, 557, 54, 34, 14, {Hex(0x8a4e3c), Hex(0x3a3436), 1, 2, true}, 0.0f, seed + 64);
    Crane(cr, 1300, 556, 174, -130, Hex(0x2c2a2c), 2);
    Shed(cr, 1342, 557, 112, 30, 18, {Hex(0x6a6054), Hex(0x4e4640), 2, 1, false}, 0.0f, seed + 65);
    Cargo(cr, 1236, 557, seed + 66);
    Cargo(cr, 1070, 557, seed + 67);
    // A second pier to the east, with its store.
    PierDeck(cr, 1660, 2260, 577, 584, 592, 600, seed + 68);
    Shed(cr, 1690, 581, 104, 26, 14, {Hex(0x5a5e60), Hex(0x44403e), 2, 1, false}, 0.0f, seed + 69);
    Cargo(cr, 1830, 581, seed + 70);
    Crane(cr, 2150, 584, 120, -90, Hex(0x2c2a2c), 2);
}

// A flying boat riding at its mooring, hull in the water, nose to the right.
void DrawFlyingBoat(Canvas& c, double x, double wl, double s) {
    cairo_t* cr = c.cr();
    Rgb pale = Hex(0xa9bacb), navy = Hex(0x34507a), shade = Scale(Hex(0xa9bacb), 0.6f);
    cairo_save(cr);
    cairo_translate(cr, x, wl);
    cairo_scale(cr, s, s);
    // Hull, a boat's keel, sitting low in the water.
    auto hull = [&] {
        cairo_move_to(cr, -30, -3);
        cairo_curve_to(cr, -10, -4.5, 20, -6, 34, -5);
        cairo_curve_to(cr, 38, -4, 38, -1, 33, 0);
        cairo_line_to(cr, -22, 0);
        cairo_close_path(cr);
    };
    SetColour(cr, pale);
    hull();
    cairo_fill(cr);
    hull();
    ShadeAndWeather(cr, -30, -6, 38, 0, 0, 0.0f, 7);
    SetColour(cr, navy);
    Poly(cr, {-26, -3.4, 30, -5.8, 34, -5.2, -26, -2.6});
    cairo_fill(cr);
    // Tail fin and tailplane.
    SetColour(cr, pale);
    Poly(cr, {-30, -3, -31, -13, -26, -13, -20, -4});
    cairo_fill(cr);
    SetColour(cr, Hex(0xffd0a0), 0.5);
    Poly(cr, {-27, -13, -26, -13, -20, -4, -21.5, -4});
    cairo_fill(cr);
    // The wing on struts above the hull, with two engines.
    SetColour(cr, Hex(0x404850));
    cairo_set_line_width(cr, 0.6);
    for (double sx : {0.0, 8.0}) {
        cairo_move_to(cr, sx, -5);
        cairo_line_to(cr, sx + 2, -12);
    }
    cairo_stroke(cr);
    SetColour(cr, navy);
    Poly(cr, {-8, -12, 22, -12.6, 22, -14, -6, -13.8});
    cairo_fill(cr);
    SetColour(cr, Hex(0xffc890), 0.6);
    cairo_rectangle(cr, -6, -14, 28, 0.6);
    cairo_fill(cr);
    for (double ex : {0.0, 11.0}) {
        SetColour(cr, shade);
        RoundRect(cr, ex, -12.8, 7, 2.8, 1.2);
        cairo_fill(cr);
        SetColour(cr, Hex(0x1a1a1a));
        cairo_move_to(cr, ex + 7.4, -16);
        cairo_line_to(cr, ex + 7.4, -9.5);
        cairo_stroke(cr);
    }
    // Wing-tip float.
    SetColour(cr, Hex(0x404850));
    cairo_move_to(cr, 16, -12.6);
    cairo_line_to(cr, 17, -2);
    cairo_stroke(cr);
    SetColour(cr, pale);
    RoundRect(cr, 14, -2.4, 7, 2, 1);
    cairo_fill(cr);
    // The yellow ring of the island.
    SetColour(cr, Hex(0xe8c23a));
    cairo_arc(cr, -12, -3.4, 1.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    c.Flush();
    Reflect(c, int(x - 32 * s), int(x + 40 * s), int(wl), int(10 * s), 545, 0.45f);
}

// The airfield in three views: the hangar line with fighters on the apron, the control
// tower and the dispersal, and the seaplane station where the bay reaches in.
void PaintAirfield(Canvas& c, uint32_t seed) {
    cairo_t* cr = c.cr();
    PaintHills(c, kHorizon + 2, 130, 260, seed + 1, Hex(0x5a4c78), 0.55f,
               [](float x) { return 0.35f + 0.65f * std::exp(-std::pow((x - 700) / 700, 2)); });
    // The bay comes in over the east end of the field.
    auto shore = [&](float x) {
        float edge = 462 + 8 * Fbm1(x / 150.0f, seed + 5, 3);
        float bay = Smooth(1880, 2080, x) * (62 + 10 * Fbm1(x / 60.0f, seed + 7, 3));
        return edge + bay;
    };
    PaintWater(c, kHorizon + 3, 545, seed + 3);
    // The airfield plain, greener and darker toward the guns.
    for (int y = 460; y < 600; ++y) {
        for (int x = 0; x < c.width(); ++x) {
            float edge = shore(float(x));
            if (y < edge) continue;
            float t = (y - 460) / 140.0f;
            float n = Fbm(x / (30.0f + 40 * t), y / (3.0f + 6 * t), seed + 6, 4);
            Rgb g = Mix(Hex(0x6a6a44), Hex(0x40482a), t);
            g = Scale(g, 0.8f + 0.35f * n);
            // Mown strips and worn tracks in the grass.
            g = Scale(g, 0.94f + 0.08f * float(std::sin(x * 0.018 + y * 0.05)));
            g = Mix(g, Hex(0xe0a070), 0.18f * (1 - t) * std::exp(-std::fabs(x - kSunX) / 900));
            // A sandy beach along the bay, darker where the water wets it.
            if (x > 1860 && y < edge + 9) {
                float b = (y - edge) / 9;
                g = Mix(g, b < 0.25f ? Hex(0x6a5a44) : Hex(0xc0a67a), 0.85f * (1 - b * b));
            }
            c.Set(x, y, Far(g, 0.4f * (1 - t), y));
        }
    }
    c.Dirty();
    // Runway in perspective, ending short of the bay with its threshold bars.
    SetColour(cr, Hex(0x5e5a56));
    Poly(cr, {0, 520, 1820, 511, 1820, 546, 0, 556});
    cairo_fill(cr);
    SetColour(cr, Hex(0xd8b090), 0.35);
    Poly(cr, {0, 520, 1820, 511, 1820, 513, 0, 522});
    cairo_fill(cr);
    SetColour(cr, Hex(0xe6e0d0), 0.8);
    for (double x = 20; x < 1700; x += 90) {
        double y = 538 - x * (14.0 / 2400);
        cairo_rectangle(cr, x, y, 40, 2);
    }
    for (int k = 0; k < 6; ++k)
        cairo_rectangle(cr, 1760, 515 + k * 5.2, 40, 2.4);
    cairo_fill(cr);
    // Tyre marks where the aircraft touch down.
    SetColour(cr, Hex(0x2a2826), 0.35);
    for (int k = 0; k < 12; ++k) {
        double x = 1100 + HashUnit(k, 41, seed) * 500, y = 522 + HashUnit(k, 42, seed) * 20;
        cairo_rectangle(cr, x, y, 40 + HashUnit(k, 43, seed) * 60, 1.2);
    }
    cairo_fill(cr);

    // View 1, the hangar line: three hangars, one open, and fighters on the apron.
    Hangar(cr, 60, 505, 230, 82, 0.12f, true, seed + 21);
    Hangar(cr, 330, 500, 170, 62, 0.16f, false, seed + 22);
    Hangar(cr, 560, 505, 200, 74, 0.12f, false, seed + 23);
    SetColour(cr, Hex(0x56524c), 0.8);  // the concrete apron before them
    Poly(cr, {40, 505, 780, 505, 800, 519, 20, 521});
    cairo_fill(cr);
    // A fuel bowser by the open hangar.
    Box(cr, Hex(0x3e4a2a), 300, 505, 26, 9);
    Box(cr, Hex(0x56623a), 322, 500, 10, 14);
    Box(cr, Hex(0xa08a5a), 330, 500, 2, 14);
    for (double wx : {305.0, 327.0}) {
        SetColour(cr, Hex(0x141414));
        cairo_arc(cr, wx, 514, 2.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    for (int i = 0; i < 4; ++i)
        ParkedPlane(cr, 90 + i * 170, 590 - (i % 2) * 6, 2.5 + (i % 2) * 0.2, Hex(0x3f5f8c), false,
                    i == 3);

    // View 2, the tower and the dispersal: the control tower with its balcony, the
    // wind sock and the mast, one hangar, and a twin-engined transport on the grass.
    const double tx = 1130;
    // The watch office at its foot, and the tower's long shadow to the west.
    Shed(cr, 1052, 506, 74, 20, 12, {Hex(0xb8b0a0), Hex(0x4a4440), 1, 1, true}, 0.15f, seed + 32);
    SetColour(cr, Hex(0x101008), 0.35);
    Poly(cr, {tx, 506, tx + 60, 506, tx + 20, 511, tx - 110, 511});
    cairo_fill(cr);
    Box(cr, Far(Hex(0x6a645a), 0.15f, 480), tx, 418, 60, 88);
    cairo_rectangle(cr, tx, 418, 60, 88);
    ShadeAndWeather(cr, tx, 418, tx + 60, 506, 5, 0.15f, seed + 31);
    Box(cr, Far(Mix(Hex(0x6a645a), SunLight(), 0.5f), 0.15f, 480), tx + 56, 418, 4, 88);
    Box(cr, Far(Hex(0x2e3844), 0.15f, 420), tx - 6, 404, 72, 16);  // glazed room
    Box(cr, Far(Hex(0xf0c890), 0.15f, 420), tx - 2, 408, 64, 6);
    for (double mx = tx + 4; mx < tx + 60; mx += 10)
        Box(cr, Far(Hex(0x2e3844), 0.15f, 420), mx, 408, 2, 6);
    Box(cr, Far(Hex(0x3a3630), 0.15f, 420), tx - 10, 400, 80, 4);  // roof
    Box(cr, Far(Hex(0x3a3630), 0.15f, 440), tx - 10, 452, 80, 3);  // balcony
    for (double bx = tx - 10; bx <= tx + 70; bx += 8)
        Box(cr, Far(Hex(0x3a3630), 0.15f, 440), bx, 444, 1, 8);
    for (int fl = 0; fl < 3; ++fl)
        for (int wi = 0; wi < 3; ++wi)
            Box(cr, Far(Hex(0x1e2228), 0.15f, 470), tx + 8 + wi * 17, 462 + fl * 14, 8, 7);
    Box(cr, Far(Hex(0x2a2a2a), 0.15f, 400), tx + 28, 366, 2, 34);  // mast
    Box(cr, Far(Hex(0x2a2a2a), 0.15f, 400), tx + 20, 372, 18, 1);
    Box(cr, Far(Hex(0x2a2a2a), 0.15f, 440), 1230, 440, 2, 66);  // wind sock on its pole
    SetColour(cr, Far(Hex(0xd86a40), 0.15f, 440));
    Poly(cr, {1232, 442, 1254, 445, 1252, 450, 1232, 449});
    cairo_fill(cr);
    SetColour(cr, Far(Hex(0xf0e0d0), 0.15f, 440));
    Poly(cr, {1240, 443, 1245, 444, 1244, 449.5, 1240, 449});
    cairo_fill(cr);
    Hangar(cr, 1300, 503, 190, 70, 0.14f, false, seed + 24);
    // A blast pen of earth and sandbags round a fighter.
    SetColour(cr, Hex(0x4a4630));
    Poly(cr, {850, 596, 870, 566, 900, 560, 920, 590});
    cairo_fill(cr);
    Poly(cr, {1040, 596, 1060, 560, 1090, 566, 1110, 596});
    cairo_fill(cr);
    SetColour(cr, Hex(0xc09068), 0.4);
    Poly(cr, {1060, 560, 1090, 566, 1110, 596, 1100, 596});
    cairo_fill(cr);
    ParkedPlane(cr, 930, 594, 3.2, Hex(0x3f5f8c), false, false);
    ParkedPlane(cr, 1380, 590, 3.0, Hex(0x6a7078), true, true);
    // Ground crew's trolley and a row of drums.
    for (int k = 0; k < 5; ++k) {
        Box(cr, Hex(0x3a3a30), 1250 + k * 9, 570, 7, 10);
        Box(cr, Hex(0x8a7a5a), 1255 + k * 9, 570, 2, 10);
    }

    // View 3, the seaplane station: a slipway into the bay, the flying-boat hangar on
    // the shore, the fuel tanks and a flying boat at its mooring.
    Hangar(cr, 1505, 502, 90, 44, 0.2f, false, seed + 26);
    for (int i = 0; i < 2; ++i)
        Tank(cr, 1640 + i * 48, 506, 40, 30, 0.1f);
    Hangar(cr, 1750, 507, 200, 78, 0.12f, true, seed + 25);
    SetColour(cr, Hex(0x5a5650), 0.8);  // the concrete apron before it
    Poly(cr, {1762, 507, 1940, 507, 1960, 516, 1748, 517});
    cairo_fill(cr);
    // The station's office and mess, whitewashed under red tiles, with its flag.
    Shed(cr, 1600, 510, 62, 26, 12, {Hex(0xc8c0b0), Hex(0x8a3a2a), 1, 2, true}, 0.08f, seed + 27);
    Box(cr, Hex(0x2a2a2a), 1736, 458, 2, 50);
    Box(cr, Hex(0xd8b088), 1737, 458, 1, 50);
    Box(cr, Hex(0x2a3a7a), 1738, 459, 14, 9);
    Box(cr, Hex(0xe8c23a), 1742, 462, 5, 3);
    // A jetty out into the bay, on its piles, with its hut; the flying boat moored by it.
    PierDeck(cr, 1976, 2108, 494, 499, 503, 514, seed + 28);
    Shed(cr, 2072, 496, 22, 11, 6, {Hex(0x5a5e60), Hex(0x3a3634), 1, 1, false}, 0.1f, seed + 29);
    c.Flush();
    Reflect(c, 1976, 2110, 503, 10, 545, 0.4f);
    DrawFlyingBoat(c, 2190, 514, 2.4);
    // A launch at the buoy.
    Launch(cr, 2326, 498, 34, 0.15f);
    c.Flush();
    Reflect(c, 2324, 2362, 498, 6, 545, 0.4f);
}

void PaintDocks(Canvas& c, uint32_t seed) {
    cairo_t* cr = c.cr();
    PaintHills(c, kHorizon + 2, 170, 220, seed + 1, Hex(0x4a5058), 0.55f,
               [](float x) { return 0.2f + 0.8f * std::exp(-std::pow((x - 400) / 600, 2)); });
    PaintWater(c, kHorizon + 3, 600, seed + 3);
    // Land rising to the town on the west, flat to the docks in the east.
    for (int x = 0; x < c.width(); ++x) {
        float top = 520 - 90 * std::exp(-std::pow((x - 350) / 520.0f, 2)) +
                    6 * Fbm1(x / 80.0f, seed + 4, 3);
        if (x > 1500) top = std::min(top, 520.0f);
        for (int y = int(top); y < 560; ++y) {
            float t = (y - 430) / 130.0f;
            Rgb g = Scale(Mix(Hex(0x6a5e4c), Hex(0x4a4234), t),
                          0.85f + 0.3f * Fbm(x / 20.0f, y / 8.0f, seed + 5, 3));
            c.Set(x, y, Far(g, 0.35f * (1 - t), y));
        }
    }
    c.Dirty();
    // Town: rows of houses up the hill and a church tower.
    // Whitewash, ochre, pink and grey walls under terracotta, slate and tarred roofs, each
    // house its own width, height and build, spaced as a town grows.
    const uint32_t walls[] = {0xd8d0c0, 0xc8a070, 0xc89080, 0x9a9a90, 0xb0a080, 0x8e98a0};
    const uint32_t roofs[] = {0x8a3a2a, 0xa04a30, 0x5a5a66, 0x3a3436};
    for (int row = 0; row < 4; ++row) {
        double x = 14 + (row % 2) * 14;
        for (int i = 0; x < 1060; ++i) {
            double w = 16 + HashUnit(i, row + 29, seed) * 24;
            double hill = 520 - 90 * std::exp(-std::pow((x - 350) / 520.0, 2));
            double base = hill + 8 + row * 12;
            if (base <= 556) {
                float fog = 0.35f - row * 0.08f;
                Rgb roof = Hex(roofs[int(HashUnit(i, row + 9, seed) * 4) % 4]);
                Rgb wall = Hex(walls[int(HashUnit(i, row + 19, seed) * 6) % 6]);
                int style = int(HashUnit(i, row + 39, seed) * 4) % 4;
                double h = (10 + row * 2) * (0.8 + 0.7 * HashUnit(i, row + 49, seed));
                House(cr, x, base, w, h, wall, roof, fog, style,
                      HashUnit(i, row + 59, seed) < 0.5f);
            }
            x += w + 3 + HashUnit(i, row + 69, seed) * 12;
        }
    }
    Box(cr, Far(Hex(0x8a8070), 0.3f, 440), 380, 380, 20, 70);
    SetColour(cr, Far(Hex(0x4a4a56), 0.3f, 380));
    Poly(cr, {376, 380, 390, 346, 404, 380});
    cairo_fill(cr);
    // Fuel depot.
    for (int i = 0; i < 7; ++i)
        Tank(cr, 900 + i * 95 + (i % 2) * 20, 540 - (i % 2) * 14, 70 + (i % 3) * 12,
             34 + (i % 3) * 8, 0.2f - (i % 2) * 0.05f);
    SetColour(cr, Hex(0x2a2828));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 880, 548);
    cairo_line_to(cr, 1600, 548);
    cairo_stroke(cr);
    // Dry dock: a pumped-out basin whose far wall steps down in lit altars to the floor,
    // the caisson gate holding back the bay at its seaward end, a cruiser sitting on keel
    // blocks, shored up from the altars, under two gantry cranes.
    Box(cr, Hex(0x2a2624), 1640, 520, 700, 48);
    for (int step = 0; step < 5; ++step) {
        double y = 522 + step * 8;
        Box(cr, Scale(Hex(0x5a5048), 1.0f - step * 0.12f), 1650 + step * 4, y, 680 - step * 8, 7);
        Box(cr, Hex(0xb08a6a), 1650 + step * 4, y, 680 - step * 8, 1);  // the lit edge
    }
    Box(cr, Hex(0x1c1a1a), 1670, 562, 640, 6);  // the floor, wet
    for (int k = 0; k < 12; ++k)
        Box(cr, Hex(0x6a7080), 1680 + HashUnit(k, 71, seed) * 600, 563,
            8 + HashUnit(k, 72, seed) * 20, 1);
    LitBox(cr, Hex(0x3a3634), Hex(0x9a8470), 1634, 514, 18, 54);  // the caisson
    Box(cr, Hex(0x807060), 1640, 520, 700, 3);
    Ship(c, 1, 1700, 546, 420, 0.05f, false);
    // Keel blocks under the hull and timber shores from the altars to its side.
    for (double kx = 1720; kx < 2100; kx += 34)
        LitBox(cr, Hex(0x4a3a2a), Hex(0x9a7a58), kx, 554, 12, 8);
    SetColour(cr, Hex(0x6a5238));
    cairo_set_line_width(cr, 2);
    for (double sx = 1730; sx < 2100; sx += 46) {
        cairo_move_to(cr, sx - 18, 530);
        cairo_line_to(cr, sx, 540);
    }
    cairo_stroke(cr);
    for (double gx : {1760.0, 2180.0}) {
        Rgb g = Hex(0x3a3436);
        Box(cr, g, gx - 40, 380, 8, 175);
        Box(cr, g, gx + 40, 380, 8, 175);
        Box(cr, g, gx - 60, 370, 130, 14);
        Box(cr, Hex(0xc08860), gx - 60, 370, 130, 2);
        Box(cr, Hex(0x2a2628), gx + 2, 384, 14, 12);
        SetColour(cr, g);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, gx + 9, 396);
        cairo_line_to(cr, gx + 9, 460);
        cairo_stroke(cr);
    }
    Crane(cr, 1560, 560, 150, 120, Hex(0x2c2a2c), 2);
    Ship(c, 3, 1100, 582, 340, 0.05f);
    Reflect(c, 1100, 1445, 582, 18, 600, 0.5f);
}

}  // namespace

std::unique_ptr<Canvas> PaintLevel(int kind) {
    auto c = std::make_unique<Canvas>(kLevelWidth, kLevelHeight);
    uint32_t seed = 1000 + kind * 77;
    gLook = &kLooks[std::clamp(kind, 0, 2)];
    PaintSky(*c, seed);
    c->Dirty();
    if (kind == 0) PaintAnchorage(*c, seed);
    if (kind == 1) PaintAirfield(*c, seed);
    if (kind == 2) PaintDocks(*c, seed);
    c->Flush();
    PaintForeground(*c, kind, seed + 50);
    c->Flush();
    // A faint canvas grain over everything, as on a painted backdrop.
    for (int y = 0; y < c->height(); ++y)
        for (int x = 0; x < c->width(); ++x) {
            float g = 0.975f + 0.05f * ValueNoise(x / 2.2f, y / 2.2f, seed + 99);
            c->Set(x, y, Scale(c->Get(x, y), g));
        }
    c->Dirty();
    return c;
}

void PaintSmoke(Canvas& c, int x0, int x1, int groundY, float amount, uint32_t seed) {
    if (amount <= 0) return;
    c.Flush();
    int columns = int(1 + amount * 5);
    for (int i = 0; i < columns; ++i) {
        float cx = x0 + (x1 - x0) * (i + 0.5f + (HashUnit(i, 0, seed) - 0.5f) * 0.9f) / columns;
        float hgt = 200 + 280 * amount * HashUnit(i, 1, seed);
        // Fires burn at different depths of the scene, not in a row.
        int ground = groundY - int(HashUnit(i, 2, seed) * 80);
        for (int y = std::max(0, int(ground - hgt)); y < ground + 6; ++y) {
            float t = Clamp01((ground - y) / hgt);  // 0 at the fire, 1 at the top
            float w = 14 + 90 * t;
            float drift = -t * t * 160;  // the morning wind carries it west
            for (int x = int(cx + drift - w); x < int(cx + drift + w); ++x) {
                float d = std::fabs(x - (cx + drift)) / w;
                float n = Fbm(x / 26.0f, y / 26.0f + i * 5, seed + i, 4);
                float a = (1 - d * d) * Smooth(0.25f, 0.5f, n) * (1 - t * t) * 0.95f;
                Rgb s = Mix(Hex(0x1a1816), Hex(0x5a524e), Smooth(0.3f, 0.8f, n) * t + 0.2f);
                // The smoke's root is lit orange by the fire beneath it.
                s = Mix(s, Hex(0xb04a18), 0.5f * (1 - Smooth(0.0f, 0.2f, t)));
                c.Blend(x, y, s, a * Smooth(0.0f, 0.06f, t + 0.02f));
            }
        }
        PaintFire(c, cx, ground, (0.9f + 0.8f * HashUnit(i, 3, seed)) * (0.6f + 0.6f * amount),
                  seed + 17 * i);
    }
    c.Dirty();
}

void PaintFire(Canvas& c, float cx, int ground, float size, uint32_t seed) {
    // The light it throws on what stands around it.
    const float reach = 70 * size;
    for (int y = std::max(0, int(ground - reach));
         y < std::min(c.height(), int(ground + reach * 0.5f)); ++y)
        for (int x = std::max(0, int(cx - reach)); x < std::min(c.width(), int(cx + reach)); ++x) {
            float dx = (x - cx) / reach, dy = (y - ground) / (reach * 0.6f);
            float glow = std::exp(-3.0f * (dx * dx + dy * dy));
            c.Blend(x, y, Hex(0xff8a30), 0.5f * glow);
        }
    // Tongues of flame: noise stretched upward, thinning with height and toward the
    // sides, coloured by how hot each part burns.
    const float height = 46 * size, half = 24 * size;
    for (int y = std::max(0, int(ground - height)); y < std::min(c.height(), ground + 6); ++y)
        for (int x = std::max(0, int(cx - half)); x < std::min(c.width(), int(cx + half)); ++x) {
            float root = ground + 3 * Fbm1(x / 7.0f, seed + 1, 3);
            float v = Clamp01((root - y) / height);
            float d = std::fabs(x - cx) / half;
            float n = Fbm(x / (5.0f * size + 2), (y + 9 * size) / (14.0f * size + 4), seed, 4);
            float heat = n * 1.7f * (1 - d * d) * std::pow(1 - v, 0.7f) - 0.25f * v;
            heat *= Smooth(-1.0f, 1.5f, root - y);
            if (heat <= 0.32f) continue;
            float k = Smooth(0.32f, 0.95f, heat);
            Rgb col = k < 0.5f ? Mix(Hex(0x8a1c08), Hex(0xf06a18), k * 2)
                               : Mix(Hex(0xf06a18), Hex(0xfff2b0), (k - 0.5f) * 2);
            c.Blend(x, y, col, Smooth(0.32f, 0.45f, heat));
        }
}

}  // namespace art
