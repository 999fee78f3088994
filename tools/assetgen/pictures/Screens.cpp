// SPDX-License-Identifier: GPL-3.0-or-later
#include "Screens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "Boards.h"
#include "OnAir.h"
#include "Scenes.h"
#include "Texts.h"

namespace art {
namespace {

// Composes the 800 by 600 menu and message pictures from crops of the level paintings, cairo
// drawing and translated words. LanguagePictureNames lists the file names, PaintLanguagePicture
// turns such a name into a picture for one language, and PaintSharedPicture does the same for
// pictures without a language of their own. Text pages go through TextPage, whose photographs come
// from MakePrint, and the loading and result pictures go through Banner. Layers are painted back
// to front, so scenery, smoke and vignette come before the lettering. A name that neither painter
// knows yields a null pointer.
constexpr int kW = 800, kH = 600;

// The screens' own hot areas (screens/HotAreas.h): the buttons are painted exactly there.
constexpr const Area& kHowPrev = kHowToPlayPrevious;
constexpr const Area& kHowNext = kHowToPlayNext;
constexpr const Area& kHowBack = kHowToPlayBack;
constexpr const Area& kPagePrev = kPagePrevious;
constexpr const Area& kBack = kBackButton;
// Plain pointers carry no array length, so the loops that use them fix the count themselves: four
// archive entries here, three broadcasts for the radio.
constexpr const Area* kArchive = kHistoryMenuButtons;
constexpr const Area* kRadio = kBroadcastButtons;

Rgb Ink() {
    return Hex(0x2a1e14);
}

// A view of a level painting scaled to fill the screen.
void SceneBackground(Canvas& c, Canvas& level, int sx, int sy, int sw) {
    // The scale follows from the width alone and the height is derived from it. With sw 1024, k is
    // 0.78125 and sh is 768, the full height of a level painting. A wider view would need more
    // height than that, leaving clamp with an upper limit below its lower one, so sw must not
    // exceed 1024.
    double k = double(kW) / sw;
    int sh = int(std::ceil(kH / k));
    // Stay inside the painting: past its edges there is nothing to show.
    sy = std::clamp(sy, 0, level.height() - sh);
    // At 2400 pixels of painting, a view 1024 wide can start no further right than 1376.
    sx = std::clamp(sx, 0, level.width() - sw);
    c.Paste(level, sx, sy, sw, sh, 0, 0, k);
}

// A crop of one level painting, in that painting's own pixels, plus what MakePrint draws over it.
// Unlike SceneBackground, nothing clamps the rectangle, so sx + sw has to stay within 2400 and sy
// + sh within 768. Value 5 of extra is also in use: it adds the torpedo carrier and the
// floatplane.
struct PhotoSpec {
    // The level is used unchecked as an index, both into the level paintings and into the columns
    // of Caption, so it must be 0, 1 or 2.
    int level, sx, sy, sw, sh;
    int extra;  // 0 none, 1 crosshair, 2 raiders, 3 our own aircraft, 4 heat gauge
};

void DrawCrosshair(cairo_t* cr, double x, double y, double r) {
    for (int pass = 0; pass < 2; ++pass) {
        SetColour(cr, pass == 0 ? Hex(0x000000) : Hex(0xf0e8d0), pass == 0 ? 0.6 : 1);
        cairo_set_line_width(cr, pass == 0 ? 4 : 2);
        // An arc is joined by a line to any current point, so the path must be empty here; the
        // stroke that ends the first pass clears it for the second.
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_move_to(cr, x - r * 1.6, y);
        cairo_line_to(cr, x - r * 0.4, y);
        cairo_move_to(cr, x + r * 0.4, y);
        cairo_line_to(cr, x + r * 1.6, y);
        cairo_move_to(cr, x, y - r * 1.6);
        cairo_line_to(cr, x, y - r * 0.4);
        cairo_move_to(cr, x, y + r * 0.4);
        cairo_line_to(cr, x, y + r * 1.6);
        cairo_stroke(cr);
    }
}

// Draws a gauge fixed at 72 percent. The dark surround reaches 3 pixels beyond the bar on every
// side.
void DrawHeatGauge(cairo_t* cr, double x, double y, double w, double h) {
    SetColour(cr, Hex(0x101010));
    cairo_rectangle(cr, x - 3, y - 3, w + 6, h + 6);
    cairo_fill(cr);
    // The gradient spans the full width w although less is filled, so the colour shows the
    // reading: at 0.72 the bar ends about a third of the way from amber to red.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.2, 0.6, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.95, 0.8, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.15, 0.05);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w * 0.72, h);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so ours can be dropped once
    // drawing is done.
    cairo_pattern_destroy(p);
    SetColour(cr, Hex(0xf0f0f0));
    // The marker is 4 wide and starts 2 to the left, which centres it on the end of the filled
    // part.
    cairo_rectangle(cr, x + w * 0.72 - 2, y - 6, 4, h + 12);
    cairo_fill(cr);
}

// Copies the crop at its original scale and draws the extra on top; Photo shrinks the result
// later. The caller owns the returned canvas.
std::unique_ptr<Canvas> MakePrint(LevelArt& art, const PhotoSpec& p) {
    auto print = std::make_unique<Canvas>(p.sw, p.sh);
    print->Paste(*art.level[p.level], p.sx, p.sy, p.sw, p.sh, 0, 0, 1);
    cairo_t* cr = print->cr();
    // Extras are sized for a print 160 wide and grow with the crop. A crop of 500 gives u = 3.125,
    // so an aircraft of size 1.6 is drawn at scale 5 and keeps its share of the print.
    double u = p.sw / 160.0;
    if (p.extra == 1) {
        DrawAircraft(cr, 0, p.sw * 0.62, p.sh * 0.35, 1.6 * u, true);
        DrawCrosshair(cr, p.sw * 0.55, p.sh * 0.42, 14 * u);
    } else if (p.extra == 2) {
        DrawAircraft(cr, 0, p.sw * 0.25, p.sh * 0.25, 1.3 * u, false);
        DrawAircraft(cr, 3, p.sw * 0.62, p.sh * 0.3, 1.5 * u, true);
        DrawAircraft(cr, 2, p.sw * 0.4, p.sh * 0.6, 1.1 * u, true);
    } else if (p.extra == 3) {
        DrawAircraft(cr, 5, p.sw * 0.3, p.sh * 0.3, 1.5 * u, false);
        DrawAircraft(cr, 6, p.sw * 0.62, p.sh * 0.55, 1.7 * u, true);
    } else if (p.extra == 4) {
        DrawHeatGauge(cr, p.sw * 0.15, p.sh * 0.75, p.sw * 0.7, 12 * u);
    } else if (p.extra == 5) {
        DrawAircraft(cr, 1, p.sw * 0.3, p.sh * 0.45, 1.6 * u, false);
        DrawAircraft(cr, 4, p.sw * 0.7, p.sh * 0.25, 1.4 * u, true);
    }
    // Cairo may hold drawing back, so it is flushed before another canvas takes its pixels from
    // this one.
    print->Flush();
    return print;
}

// A print's caption names what it shows: the anchorage, the airfield or the docks.
std::string Caption(int language, const PhotoSpec& p) {
    // Rows follow the language number, 0 to 4, and columns the level. Neither index is checked.
    // Rows 1 and 2 are both English and have to be kept alike.
    static const char* names[5][3] = {
        {"Der Ankerplatz", "Kestrel Field", "Die Docks und die Stadt"},
        {"The anchorage", "Kestrel Field", "The docks and the town"},
        {"The anchorage", "Kestrel Field", "The docks and the town"},
        {"De ankerplaats", "Kestrel Field", "De dokken en de stad"},
        {"A horgonyz\u00f3hely", "Kestrel Field", "A dokkok \u00e9s a v\u00e1ros"}};
    return names[language][p.level];
}

// Title board, parchment with the body text, a photograph and the buttons.
void TextPage(Canvas& c, const Page& page, LevelArt& art, const PhotoSpec& ph,
              const std::string& caption, uint32_t seed,
              const std::function<std::string(const PhotoSpec&)>& secondCaption) {
    // The seed is offset for the background, panel and paper, so their patterns differ, while the
    // same seed gives the same page again.
    SteelBackground(c, seed);
    SteelPanel(c, 24, 18, 752, 70, seed + 1);
    cairo_t* cr = c.cr();
    double size = 38;
    // Steps down from 38 until the title is narrower than 700, which leaves a margin inside the
    // 752 wide board. If nothing fits, the loop ends with 18 and the title is drawn at that size.
    for (; size > 18; size -= 1) {
        UseFont(cr, Face::Title, size);
        if (TextWidth(cr, page.title) < 700) break;
    }
    BrassTitle(c, page.title, 400, 67, size, 0);
    Paper(c, 36, 112, 440, 412, seed + 2);
    // The largest body size whose text fits the parchment.
    double body = 21;
    // Tries sizes from 21 downwards with drawing switched off, since the wrapped height depends on
    // the size. Line spacing is 1.32 times the size, about 27.7 at 21. The limit of 505 keeps a
    // margin above the paper's lower edge at 112 + 412 = 524.
    for (; body > 12; body -= 0.5) {
        UseFont(cr, Face::Body, body);
        if (WrapText(cr, page.body, 60, 150, 392, body * 1.32, Ink(), false) < 505) break;
    }
    // Needed when no size fitted: the loop then leaves body at 12 while the font last selected was
    // 12.5.
    UseFont(cr, Face::Body, body);
    // The real drawing pass, with the same measurements as the trial. Text that is still too long
    // is drawn all the same and only reported, so the picture is made either way.
    if (WrapText(cr, page.body, 60, 150, 392, body * 1.32, Ink()) >= 505)
        std::fprintf(stderr, "taldrin-pictures: the text of \"%s\" runs off its page\n",
                     page.title.c_str());
    // The first print's height on the page and its tilt are taken from the seed, with different
    // hash arguments for each so that they vary independently.
    auto print = MakePrint(art, ph);
    Photo(c, *print, 0, 0, ph.sw, ph.sh, 508, 140 + (HashUnit(1, 2, seed) * 20), 258,
          (HashUnit(3, 4, seed) - 0.5) * 0.08, caption);
    // A second, smaller print of another part of the base below the first.
    PhotoSpec other{(ph.level + 1) % 3, int(HashUnit(5, 6, seed) * 1700), 240, 700, 350, 0};
    // The second print takes the next level, wrapping from 2 to 0, so it never repeats the first
    // one's painting. The factor 1700 in its left edge is 2400 minus the crop's width of 700.
    auto print2 = MakePrint(art, other);
    Photo(c, *print2, 0, 0, other.sw, other.sh, 536, 398, 200, (HashUnit(7, 8, seed) - 0.5) * 0.1,
          secondCaption(other));
}

void PageNumber(Canvas& c, int n, int of) {
    cairo_t* cr = c.cr();
    UseFont(cr, Face::Stencil, 15);
    char text[16];
    std::snprintf(text, sizeof text, "%d / %d", n, of);
    EngraveText(cr, text, 40, 561, -1, Hex(0xc8a060), Hex(0x000000));
}

// Indexed by page number minus one. The third crop reaches 520 + 248 = 768, the very bottom of the
// painting, so it cannot be moved down or made taller.
const PhotoSpec kHowPhotos[4] = {{0, 1300, 300, 500, 330, 0},
                                 {1, 1200, 60, 500, 330, 1},
                                 {0, 200, 520, 500, 248, 4},
                                 {1, 300, 150, 500, 330, 3}};
// One entry for each of the ten pages, again from page 1 at index 0. The last crop ends at 1800 +
// 600 = 2400, the right edge of the painting.
const PhotoSpec kAboutPhotos[10] = {{2, 0, 300, 700, 300, 0},    {0, 1300, 330, 700, 290, 0},
                                    {1, 900, 380, 600, 240, 0},  {2, 1500, 330, 800, 300, 0},
                                    {0, 300, 560, 500, 208, 0},  {2, 1000, 560, 500, 208, 0},
                                    {0, 600, 100, 500, 330, 5},  {2, 1200, 100, 500, 330, 2},
                                    {1, 1500, 120, 500, 330, 3}, {0, 1800, 260, 600, 300, 0}};
// The history pages' crops differ in shape; MakePrint sizes its canvas from each entry, so no
// common proportion is needed.
const PhotoSpec kHistoryPhotos[5] = {{0, 1600, 300, 800, 330, 0},
                                     {2, 100, 200, 600, 330, 2},
                                     {0, 900, 250, 600, 330, 1},
                                     {1, 500, 300, 700, 300, 3},
                                     {0, 100, 330, 800, 300, 0}};

std::unique_ptr<Canvas> Start(const Texts& t, LevelArt& art) {
    auto c = std::make_unique<Canvas>(kW, kH);
    // The widest view possible: the full height of the painting, taken from its right end, since
    // 1376 + 1024 = 2400.
    SceneBackground(*c, *art.level[0], 1376, 0, 1024);
    // Darkens the edges before any lettering or buttons go on, so those keep their full
    // brightness.
    Vignette(*c, 0.45f);
    cairo_t* cr = c->cr();
    // Title over the evening-dark western sky.
    BrassTitle(*c, t.gameTitle, 40, 118, 92, -1);
    // The subtitle is drawn twice, first in translucent black 2 pixels right and down as a shadow,
    // then in its own colour.
    UseFont(cr, Face::BodyItalic, 28);
    SetColour(cr, Hex(0x000000), 0.6);
    DrawText(cr, t.gameSubtitle, 48, 160, -1);
    SetColour(cr, Hex(0xf4dcb0));
    DrawText(cr, t.gameSubtitle, 46, 158, -1);
    SteelPanel(*c, 606, 336, 198, 222, 42);
    for (int i = 0; i < 6; ++i)
        BrassButton(*c, kStartButtons[i], t.startButtons[i]);
    return c;
}

// A darkened band across the picture for words, edged above and below in brass.
void TextBand(cairo_t* cr, double top, double height, double darkness) {
    SetColour(cr, Hex(0x000000), darkness);
    cairo_rectangle(cr, 0, top, kW, height);
    cairo_fill(cr);
    SetColour(cr, Hex(0xc8a060), 0.8);
    // Both edges lie inside the band's height, so a band at 236 with height 128 ends exactly at
    // 364.
    cairo_rectangle(cr, 0, top, kW, 2);
    cairo_rectangle(cr, 0, top + height - 2, kW, 2);
    cairo_fill(cr);
}

// Shared by the loading, completed and lost pictures: a view 860 wide, optional smoke, then a band
// holding a title and one line of hint. The returned canvas stays open to further drawing, as the
// loading picture does with its aircraft.
std::unique_ptr<Canvas> Banner(const std::string& title, const std::string& hint, Canvas& level,
                               int sx, float smoke, uint32_t seed) {
    auto c = std::make_unique<Canvas>(kW, kH);
    SceneBackground(*c, level, sx, 100, 860);
    // An amount of 0 skips the smoke altogether. Smoke goes on before the band, so it cannot cover
    // the words.
    if (smoke > 0) PaintSmoke(*c, 0, kW, 470, smoke, seed);
    Vignette(*c, 0.5f);
    cairo_t* cr = c->cr();
    TextBand(cr, 236, 128, 0.55);
    // Title and hint are fitted separately to less than 740 of the 800 pixels, because their
    // lengths vary with the language. Title sizes stop at 24, hint sizes at 12.
    double size = 58;
    for (; size > 24; size -= 1) {
        UseFont(cr, Face::Title, size);
        if (TextWidth(cr, title) < 740) break;
    }
    BrassTitle(*c, title, 400, 308, size, 0);
    double hs = 21;
    for (; hs > 12; hs -= 0.5) {
        UseFont(cr, Face::BodyItalic, hs);
        if (TextWidth(cr, hint) < 740) break;
    }
    // Selects the final size again, as a loop that runs out ends at 12 with the font still at
    // 12.5.
    UseFont(cr, Face::BodyItalic, hs);
    SetColour(cr, Hex(0xf0dcb8));
    DrawText(cr, hint, 400, 344, 0);
    return c;
}

// The menu page behind about000.pcx. Its seeds are fixed numbers, so the board and panel are the
// same in every language.
std::unique_ptr<Canvas> Archive(const Texts& t, int language, LevelArt& art) {
    auto c = std::make_unique<Canvas>(kW, kH);
    SteelBackground(*c, 300);
    SteelPanel(*c, 24, 18, 752, 70, 301);
    BrassTitle(*c, t.archiveTitle, 400, 67, 38, 0);
    cairo_t* cr = c->cr();
    UseFont(cr, Face::BodyItalic, 17);
    SetColour(cr, Hex(0xe8d4b0));
    WrapText(cr, t.archiveIntro, 30, 130, 300, 22, Hex(0xe8d4b0));
    // One size is worked out from all four entries together, so a long word in one tab makes the
    // others smaller too and the row of tabs stays even.
    double tab = TabFontSize(*c, t.archiveEntries.data(), kArchive, 4);
    for (int i = 0; i < 4; ++i)
        BrassTab(*c, kArchive[i], t.archiveEntries[i], tab);
    // Crops 800 by 420 but is shown 380 wide, so the print appears at a little under half scale.
    PhotoSpec ph{0, 1200, 250, 800, 420, 0};
    auto print = MakePrint(art, ph);
    Photo(*c, *print, 0, 0, ph.sw, ph.sh, 372, 150, 380, 0.03, "Port Kestrel");
    PhotoSpec second{1, 900, 380, 600, 240, 0};
    auto print2 = MakePrint(art, second);
    Photo(*c, *print2, 0, 0, second.sw, second.sh, 330, 400, 240, -0.04, Caption(language, second));
    BrassButton(*c, kBack, t.back);
    return c;
}

// Sets three broadcast buttons beside their station names and notes, above a drawn wireless set.
// The art argument is not used; it is there to match the other page painters.
std::unique_ptr<Canvas> Radio(const Texts& t, int language, LevelArt& art) {
    auto c = std::make_unique<Canvas>(kW, kH);
    SteelBackground(*c, 400);
    SteelPanel(*c, 24, 18, 752, 70, 401);
    BrassTitle(*c, t.radio.title, 400, 67, 38, 0);
    cairo_t* cr = c->cr();
    UseFont(cr, Face::BodyItalic, 17);
    WrapText(cr, t.radio.body, 30, 130, 740, 22, Hex(0xe8d4b0));
    // A label fills both its row's hot area and the red highlight the screen draws
    // over it: 25 pixels high, narrower in German and there two pixels lower on the
    // third row. The notes sit on a plate of their own, clear of the board's seams.
    SteelPanel(*c, 212, 192, 564, 226, 402);
    int labelWidth = language == 0 ? 108 : 200;
    Area plates[3];
    // The plate's lower edge is the smaller of y + 25 and the hot area's own end, so the German
    // third plate, moved down to 360, cannot reach below its button.
    for (int i = 0; i < 3; ++i) {
        int y = language == 0 && i == 2 ? 360 : kRadio[i].y0;
        plates[i] = {kRadio[i].x0, y, kRadio[i].x0 + labelWidth, std::min(y + 25, kRadio[i].y1)};
    }
    double tab = TabFontSize(*c, t.broadcasts.data(), plates, 3);
    // Beside each button the station its announcer names, and what is heard.
    for (int i = 0; i < 3; ++i) {
        // The station and note are placed from the hot area, not from the plate, so they do not
        // shift with the German third label.
        Area a = kRadio[i];
        BrassTab(*c, plates[i], t.broadcasts[i], tab);
        UseFont(cr, Face::Stencil, 15);
        SetColour(cr, Hex(0xd8b070));
        // Stations, labels and notes come from separate lists and are matched by index alone, so
        // all three must keep the same order.
        DrawText(cr, onair::Broadcasts()[i].station, 222, a.y0 + 14, -1);
        double size = 16;
        // A note narrower than 540 that starts at 222 ends before 762, inside the plate's right
        // edge at 776.
        for (; size > 11; size -= 0.5) {
            UseFont(cr, Face::BodyItalic, size);
            if (TextWidth(cr, t.broadcastNotes[i]) < 540) break;
        }
        SetColour(cr, Hex(0xe8d4b0));
        DrawText(cr, t.broadcastNotes[i], 222, a.y0 + 35, -1);
    }
    // A wireless set on the shelf.
    double x = 40, y = 426, w = 200, h = 130;
    cairo_pattern_t* wood = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.25, 0.13, 0.06);
    cairo_pattern_add_color_stop_rgb(wood, 0.8, 0.50, 0.28, 0.12);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.35, 0.19, 0.08);
    cairo_set_source(cr, wood);
    RoundRect(cr, x, y, w, h, 18);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    SetColour(cr, Hex(0xb89860));
    RoundRect(cr, x + 16, y + 16, 110, 98, 10);
    cairo_fill(cr);
    SetColour(cr, Hex(0x4a3420));
    cairo_set_line_width(cr, 2);
    // Grille bars every 8 pixels from 64 to 160, thirteen in all, gathered into one path and
    // stroked together below.
    for (double gx = x + 24; gx < x + 124; gx += 8) {
        cairo_move_to(cr, gx, y + 20);
        cairo_line_to(cr, gx, y + 110);
    }
    cairo_stroke(cr);
    SetColour(cr, Hex(0xf0dca0));
    cairo_rectangle(cr, x + 138, y + 22, 48, 24);
    cairo_fill(cr);
    // Two knobs, each with a small highlight 3 pixels up and to the right of its centre.
    for (double kx : {x + 148.0, x + 176.0}) {
        SetColour(cr, Hex(0x1a1410));
        cairo_arc(cr, kx, y + 86, 11, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, Hex(0xc8a070));
        cairo_arc(cr, kx + 3, y + 83, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    (void)art;
    BrassButton(*c, kBack, t.back);
    return c;
}

// Uses the ordinary text page with a fixed seed and adds only the back button; there is no page
// number because the speech is a single page.
std::unique_ptr<Canvas> Speech(const Texts& t, int language, LevelArt& art) {
    auto c = std::make_unique<Canvas>(kW, kH);
    PhotoSpec ph{0, 1500, 300, 700, 400, 0};
    TextPage(*c, t.speech, art, ph, "Port Kestrel", 500,
             [&](const PhotoSpec& p) { return Caption(language, p); });
    BrassButton(*c, kBack, t.back);
    return c;
}

}  // namespace

// Draws one aircraft from simple shapes around its middle at (x, y), with s pixels to a unit. In
// local units the nose points to positive x and negative y is up; facing left just negates the x
// scale. Parts are painted from far to near, so their order decides what hides what.
void DrawAircraft(cairo_t* cr, int kind, double x, double y, double s, bool faceLeft) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, faceLeft ? -s : s, s);
    // The same colours as the sprites: the raiders' camouflage, our fighter dark blue,
    // the flying boat pale.
    static const uint32_t kBodies[7] = {0x55643a, 0x3f5e4e, 0x6b7a52, 0x6a6440,
                                        0x7c8474, 0x3f5f8c, 0xa9bacb};
    // The clamp protects only the colour table. Any other kind would still be drawn, as the plain
    // shape 26 long without special parts.
    Rgb body = Hex(kBodies[std::clamp(kind, 0, 6)]);
    Rgb under = kind == 5 ? Hex(0xb4c2d0) : Scale(body, 0.7f);
    Rgb lit = Mix(body, Hex(0xffc890), 0.45f);
    // Lengths are 34 for the large kinds 3 and 6, 20 for the fighters 2 and 5, and 26 for the
    // rest. Most x positions below are fractions of it, so the shape stretches along while heights
    // stay fixed.
    double len = (kind == 3 || kind == 6) ? 34 : (kind == 2 || kind == 5 ? 20 : 26);
    double span = kind == 3 || kind == 6 ? 0.34 : 0.24;
    // Adds an ellipse to the path and leaves filling to the caller. The scale is undone before the
    // fill, which is harmless because cairo keeps path points already transformed. Fill between
    // calls, or a line would join one ellipse to the next.
    auto ellipse = [&](double cx, double cy, double rx, double ry) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    // Far wing, seen a little from below, behind the fuselage.
    SetColour(cr, under);
    ellipse(len * 0.06, -0.6, len * span, 1.3);
    cairo_fill(cr);
    // Fuselage, lit along its back by the low sun.
    SetColour(cr, body);
    cairo_move_to(cr, len * 0.5, 0);
    cairo_curve_to(cr, len * 0.45, -3.4, -len * 0.3, -2.6, -len * 0.5, -1.2);
    cairo_line_to(cr, -len * 0.5, 0.6);
    cairo_curve_to(cr, -len * 0.3, 2.2, len * 0.45, 3.2, len * 0.5, 0);
    cairo_fill(cr);
    // The highlight is an open curve just below the top outline, stroked thinly, so it follows the
    // back without changing the silhouette.
    SetColour(cr, lit, 0.8);
    cairo_set_line_width(cr, 0.7);
    cairo_move_to(cr, len * 0.45, -2.2);
    cairo_curve_to(cr, len * 0.2, -3.0, -len * 0.3, -2.4, -len * 0.48, -1.2);
    cairo_stroke(cr);
    if (kind == 6) {  // the flying boat's dark blue decking
        SetColour(cr, Hex(0x34507a));
        cairo_move_to(cr, len * 0.42, -2.2);
        cairo_curve_to(cr, len * 0.2, -2.9, -len * 0.3, -2.3, -len * 0.48, -1.1);
        cairo_line_to(cr, -len * 0.46, -0.5);
        cairo_curve_to(cr, -len * 0.3, -1.6, len * 0.2, -2.1, len * 0.42, -1.4);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Fin and tailplane.
    SetColour(cr, body);
    // The fin leans backwards: its rear tip at -0.56 of the length lies behind the tail at -0.5.
    cairo_move_to(cr, -len * 0.5, -1);
    cairo_line_to(cr, -len * 0.56, -6.5);
    cairo_line_to(cr, -len * 0.42, -6.5);
    cairo_line_to(cr, -len * 0.3, -1.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    ellipse(-len * 0.44, 0, len * 0.1, 0.8);
    cairo_fill(cr);
    // Canopy.
    SetColour(cr, kind == 1 ? Hex(0x9ab0c0) : Hex(0x7a90a0));
    // Half the canopy's length as a share of the fuselage: 6.76 units for kind 1, against 2.34 for
    // another aircraft 26 long.
    double canopy = kind == 1 ? 0.26 : 0.09;
    ellipse(len * 0.08, -2.6, len * canopy, 1.4);
    cairo_fill(cr);
    // Near wing, in front of the fuselage.
    SetColour(cr, Scale(body, 0.9f));
    // Slightly lower and thicker than the far wing and painted after the fuselage, which gives the
    // impression of depth.
    ellipse(len * 0.1, 1.4, len * span, 1.6);
    cairo_fill(cr);
    if (kind == 3 || kind == 6) {  // engines on the wing
        SetColour(cr, under);
        for (double ex : {len * 0.02, len * 0.22}) {
            ellipse(ex, 0.9, len * 0.07, 1.5);
            cairo_fill(cr);
        }
    }
    // Sets the stroke width for the gear leg and float struts, replacing the 0.7 left over from
    // the highlight.
    cairo_set_line_width(cr, 0.8);
    if (kind == 0) {  // fixed, spatted gear
        SetColour(cr, body);
        cairo_move_to(cr, len * 0.2, 2);
        cairo_line_to(cr, len * 0.22, 5);
        cairo_stroke(cr);
        ellipse(len * 0.22, 5.5, 1.8, 1.3);
        cairo_fill(cr);
    }
    if (kind == 1) {  // torpedo under the belly
        SetColour(cr, Hex(0x202020));
        ellipse(len * 0.08, 3.2, len * 0.22, 0.8);
        cairo_fill(cr);
    }
    if (kind == 4) {  // floats on struts
        SetColour(cr, body);
        cairo_move_to(cr, len * 0.1, 2);
        cairo_line_to(cr, len * 0.1, 5);
        cairo_move_to(cr, -len * 0.05, 2);
        cairo_line_to(cr, -len * 0.05, 5);
        cairo_stroke(cr);
        ellipse(len * 0.05, 5.8, len * 0.28, 1.1);
        cairo_fill(cr);
    }
    if (kind == 5) {  // the friendly fighter's yellow cowling ring
        SetColour(cr, Hex(0xe8c23a));
        ellipse(len * 0.44, 0, len * 0.06, 2.9);
        cairo_fill(cr);
    }
    if (kind == 6) {  // flying-boat hull
        SetColour(cr, under);
        cairo_move_to(cr, len * 0.48, 0.5);
        cairo_line_to(cr, -len * 0.3, 0.8);
        cairo_line_to(cr, len * 0.1, 3.2);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    if (kind == 2) {  // the escort fighter's red nose
        SetColour(cr, Hex(0x8e3a26));
        ellipse(len * 0.44, 0, len * 0.08, 2.6);
        cairo_fill(cr);
    }
    // Propeller disc.
    if (kind != 6 && kind != 3) {
        // A thin translucent ellipse just ahead of the nose, at 0.52 of the length. Kinds 3 and 6
        // go without it because their engines are on the wing.
        SetColour(cr, Hex(0xd0c8b8), 0.35);
        ellipse(len * 0.52, 0, 0.6, 4.2);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Lists 26 names: seven fixed ones, then four how-to-play, ten about and five history pages. Each
// must be one that PaintLanguagePicture recognises, so a new page means changing the list, the
// photo table and the page limit there.
std::vector<std::string> LanguagePictureNames() {
    std::vector<std::string> names = {"start.pcx",     "loading.pcx",  "levelcompleted.pcx",
                                      "levellost.pcx", "about000.pcx", "radio.pcx",
                                      "orlavent.pcx"};
    char buf[32];
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(buf, sizeof buf, "howtoplay%03d.pcx", i);
        names.push_back(buf);
    }
    // Starts at 1 because about000.pcx, the archive menu, is already in the fixed part of the
    // list.
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(buf, sizeof buf, "about%03d.pcx", i);
        names.push_back(buf);
    }
    for (int i = 1; i <= 5; ++i) {
        // History names carry a plain number, not three digits like the other two groups.
        std::snprintf(buf, sizeof buf, "history%d.pcx", i);
        names.push_back(buf);
    }
    return names;
}

// Fixed names are compared first, then the numbered groups are parsed. The caller owns the canvas
// and has to expect null for a name outside the set.
std::unique_ptr<Canvas> PaintLanguagePicture(const std::string& name, int language, LevelArt& art) {
    const Texts& t = TextsFor(language);
    // Language and name both enter the seed, so pages differ from one another and between
    // languages. The result of std::hash depends on the standard library, so another library can
    // place and tilt the photographs differently.
    uint32_t seed = 9000 + language * 131 + uint32_t(std::hash<std::string>{}(name) % 997);
    if (name == "start.pcx") return Start(t, art);
    if (name == "loading.pcx") {
        // Shown before every wave: the guns' quay under the hills, and the raiders
        // coming over them, not one part of the base that a wave may not be about.
        auto c = Banner(t.loading, t.loadingHint, *art.level[0], 1500, 0, seed);
        // Drawn after Banner has finished, so the vignette does not dim them. Heights of 120 to
        // 176 keep them in the sky, above the band that starts at 236.
        DrawAircraft(c->cr(), 0, 150, 150, 1.3, false);
        DrawAircraft(c->cr(), 0, 205, 176, 1.1, false);
        DrawAircraft(c->cr(), 3, 560, 120, 1.5, false);
        return c;
    }
    if (name == "levelcompleted.pcx")
        return Banner(t.completed, t.completedHint, *art.level[0], 100, 0.15f, seed);
    if (name == "levellost.pcx") return Banner(t.lost, t.lostHint, *art.level[2], 800, 1.0f, seed);
    if (name == "about000.pcx") return Archive(t, language, art);
    if (name == "radio.pcx") return Radio(t, language, art);
    if (name == "orlavent.pcx") return Speech(t, language, art);
    auto c = std::make_unique<Canvas>(kW, kH);
    auto second = [language](const PhotoSpec& p) { return Caption(language, p); };
    int n = 0;
    // %d reads decimal even with leading zeros, so 003 gives 3. The range test comes before n - 1
    // is used as an index into the texts and photographs.
    if (std::sscanf(name.c_str(), "howtoplay%d.pcx", &n) == 1 && n >= 1 && n <= 4) {
        TextPage(*c, t.howToPlay[n - 1], art, kHowPhotos[n - 1],
                 Caption(language, kHowPhotos[n - 1]), seed, second);
        // The conditions passed here are false at the ends of the series: n > 1 fails on page 1
        // and n < 4 on page 4.
        BrassButton(*c, kHowPrev, t.previous, n > 1);
        BrassButton(*c, kHowNext, t.next, n < 4);
        BrassButton(*c, kHowBack, t.back);
        PageNumber(*c, n, 4);
    } else if (std::sscanf(name.c_str(), "about%d.pcx", &n) == 1 && n >= 1 && n <= 10) {
        TextPage(*c, t.about[n - 1], art, kAboutPhotos[n - 1],
                 Caption(language, kAboutPhotos[n - 1]), seed, second);
        // Unlike the other two groups, Previous is given no condition here, so page 1 treats it
        // like the later pages.
        BrassButton(*c, kPagePrev, t.previous);
        BrassButton(*c, kPageNext, t.next, n < 10);
        BrassButton(*c, kBack, t.back);
        PageNumber(*c, n, 10);
    } else if (std::sscanf(name.c_str(), "history%d.pcx", &n) == 1 && n >= 1 && n <= 5) {
        TextPage(*c, t.history[n - 1], art, kHistoryPhotos[n - 1],
                 Caption(language, kHistoryPhotos[n - 1]), seed, second);
        BrassButton(*c, kPagePrev, t.previous, n > 1);
        BrassButton(*c, kPageNext, t.next, n < 5);
        BrassButton(*c, kBack, t.back);
        PageNumber(*c, n, 5);
    } else {
        return nullptr;
    }
    return c;
}

// Handles win.pcx, lost.pcx and highscore.pcx and returns null for any other name. The highscore
// board has no words of its own.
std::unique_ptr<Canvas> PaintSharedPicture(const std::string& name, LevelArt& art) {
    auto c = std::make_unique<Canvas>(kW, kH);
    if (name == "win.pcx") {
        // A view 900 wide needs about 675 rows of the 768, so the requested top of 120 is pulled
        // up to about 93.
        SceneBackground(*c, *art.level[0], 1500, 120, 900);
        cairo_t* cr = c->cr();
        // The morning sun clear of the haze, over a saved fleet.
        cairo_pattern_t* glow = cairo_pattern_create_radial(600, 330, 10, 600, 330, 420);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.8, 0.55);
        // The outer stop is fully transparent and a gradient continues its last colour beyond its
        // radius, so painting the whole canvas leaves everything outside the glow unchanged.
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.5, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        DrawAircraft(cr, 5, 170, 130, 3.4, false);
        DrawAircraft(cr, 5, 240, 165, 3.0, false);
        DrawAircraft(cr, 6, 340, 96, 3.6, false);
        Vignette(*c, 0.4f);
        // The picture is shared by every language: each says that the base held, the
        // english words first (the us ones are the same).
        TextBand(cr, 240, 280, 0.5);
        // Baseline of the first title. The steps below put the titles at 294, 370, 426 and 482,
        // and the last hint at 505 stays above the band's end at 520.
        double y = 294;
        for (int language : {1, 0, 3, 4}) {
            const Texts& t = TextsFor(language);
            const bool first = language == 1;
            double size = first ? 50 : 30;
            for (; size > 18; size -= 1) {
                UseFont(cr, Face::Title, size);
                if (TextWidth(cr, t.won) < 740) break;
            }
            BrassTitle(*c, t.won, 400, y, size, 0);
            double hs = first ? 21 : 17;
            for (; hs > 11; hs -= 0.5) {
                UseFont(cr, Face::BodyItalic, hs);
                if (TextWidth(cr, t.wonHint) < 740) break;
            }
            // Sets the chosen size once more, since a loop that runs out stops at 11 with 11.5
            // still selected.
            UseFont(cr, Face::BodyItalic, hs);
            SetColour(cr, Hex(0xf0dcb8));
            DrawText(cr, t.wonHint, 400, y + (first ? 30 : 23), 0);
            y += first ? 76 : 56;
        }
        return c;
    }
    if (name == "lost.pcx") {
        SceneBackground(*c, *art.level[2], 300, 80, 900);
        PaintSmoke(*c, 0, kW, 520, 1.0f, 4242);
        // The loop below reads and writes pixels directly, so cairo's pending drawing must be
        // finished first.
        c->Flush();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                c->Set(x, y, Mix(c->Get(x, y), Hex(0x3a1a10), 0.35f));
        // Cairo has to be told that pixels changed behind its back before it draws on the canvas
        // again, as the vignette may do next.
        c->Dirty();
        Vignette(*c, 0.6f);
        return c;
    }
    if (name == "highscore.pcx") {
        SteelBackground(*c, 700);
        cairo_t* cr = c->cr();
        // The roll of honour: a dark enamel board behind the game's own lettering.
        SteelPanel(*c, 150, 26, 620, 500, 701);
        SetColour(cr, Hex(0x0e1014));
        cairo_rectangle(cr, 166, 42, 588, 468);
        cairo_fill(cr);
        SetColour(cr, Hex(0xb08850), 0.6);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, 170.5, 46.5, 579, 459);
        cairo_stroke(cr);
        cairo_move_to(cr, 176, 80.5);
        cairo_line_to(cr, 744, 80.5);
        cairo_stroke(cr);
        SetColour(cr, Hex(0x3a3020), 0.8);
        // Nine rules separate ten rows at a pitch of 43, from 127.5 for i = 1 to 471.5 for i = 9,
        // all inside the frame that ends at 505.5.
        for (int i = 1; i < 10; ++i) {
            double y = 110 + 43 * i - 25.5;
            cairo_move_to(cr, 180, y);
            cairo_line_to(cr, 740, y);
        }
        cairo_stroke(cr);
        // An arrow in place of a word, because the one picture serves every language.
        BrassArrowButton(*c, kBack);
        return c;
    }
    return nullptr;
}

}  // namespace art
