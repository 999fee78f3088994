// SPDX-License-Identifier: GPL-3.0-or-later
#include "Boards.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace art {
namespace {

// Paints the shared pieces of the menu screens onto a Canvas, partly as cairo paths and partly
// pixel by pixel. The pixel passes call Flush before reading what cairo drew and Dirty after
// writing, because cairo must be told when its memory is touched directly. The steel, brushed and
// paper textures are computed once at 800 x 600 and reused by the pieces that need them. Each
// piece covers what is already there, so a screen is built from the background forwards. Most
// pieces leave their colour, line width and font set on the context, so the next drawing step must
// choose its own.
void Rivet(cairo_t* cr, double x, double y, double r) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x + r * 0.35, y - r * 0.35, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.78, 0.66);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.42, 0.40, 0.38);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.10, 0.10, 0.11);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Leaves the gradient as the context's source for the caller to fill with. The context holds its
// own reference, so the destroy at the end only gives up this one. Colour b sits at 0.45: from y0
// = 0 to y1 = 100 it is reached at 45.
void Gradient3(cairo_t* cr, double y0, double y1, Rgb a, Rgb b, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r / 255, a.g / 255, a.b / 255);
    cairo_pattern_add_color_stop_rgb(p, 0.45, b.r / 255, b.g / 255, b.b / 255);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r / 255, c.g / 255, c.b / 255);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Largest size up to `size` at which the text fits the width.
double FitSize(cairo_t* cr, Face face, const std::string& text, double size, double width) {
    // The steps go down by half a unit, and the first size that fits wins. If none fits, the
    // result lies just above 7.5 and at most 8, and was never measured; the font is then still set
    // to the last size tried. Callers therefore call UseFont again with the returned size.
    for (; size > 8; size -= 0.5) {
        UseFont(cr, face, size);
        if (TextWidth(cr, text) <= width) break;
    }
    return size;
}

// Lays a gradient plate, a dark outline, a light bevel on the left and top and a dark one on the
// right and bottom. The half-unit offsets centre a one-unit stroke on a row of pixels; on whole
// coordinates it would smear over two.
void BrassFace(cairo_t* cr, Area a) {
    double w = a.x1 - a.x0, h = a.y1 - a.y0;
    Gradient3(cr, a.y0, a.y1, Hex(0xf0d488), Hex(0xc09a48), Hex(0x6a4c1c));
    cairo_rectangle(cr, a.x0, a.y0, w, h);
    cairo_fill(cr);
    SetColour(cr, Hex(0x2a1c08));
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, a.x0 + 0.5, a.y0 + 0.5, w - 1, h - 1);
    cairo_stroke(cr);
    SetColour(cr, Hex(0xfff0c0), 0.7);
    cairo_move_to(cr, a.x0 + 1.5, a.y1 - 2);
    cairo_line_to(cr, a.x0 + 1.5, a.y0 + 1.5);
    cairo_line_to(cr, a.x1 - 2, a.y0 + 1.5);
    cairo_stroke(cr);
    SetColour(cr, Hex(0x4a3410), 0.8);
    cairo_move_to(cr, a.x1 - 1.5, a.y0 + 2);
    cairo_line_to(cr, a.x1 - 1.5, a.y1 - 1.5);
    cairo_line_to(cr, a.x0 + 2, a.y1 - 1.5);
    cairo_stroke(cr);
    if (h >= 20) {
        Rivet(cr, a.x0 + 5, a.y0 + h / 2, 1.8);
        Rivet(cr, a.x1 - 5, a.y0 + h / 2, 1.8);
    }
}

// The noise textures are the slow part of a screen; every screen shares one of each.
struct Textures {
    std::unique_ptr<Canvas> steel, brushed, paper;
};

// The first caller builds all three textures, and threads arriving meanwhile wait in call_once.
// After that the pixels are only read, which is what lets screens share them.
Textures& Shared() {
    static Textures t;
    static std::once_flag once;
    std::call_once(once, [] {
        t.steel = std::make_unique<Canvas>(800, 600);
        t.brushed = std::make_unique<Canvas>(800, 600);
        t.paper = std::make_unique<Canvas>(800, 600);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                // Unequal divisors stretch the noise: it changes slowly along x (260 pixels to a
                // cell) and almost every pixel down y, which gives horizontal brush strokes. The
                // equal divisors of the next line give round blots.
                float brush = Fbm(x / 260.0f, y / 1.3f, 61, 3);
                float blot = Fbm(x / 90.0f, y / 90.0f, 66, 4);
                Rgb s = Mix(Hex(0x1c2024), Hex(0x3a4046), 0.35f * brush + 0.45f * blot);
                // Warm light from the right, as in the pictures of the harbour.
                s = Mix(s, Hex(0x5a4636), 0.25f * float(x) / 800);
                float rust = Smooth(0.7f, 0.85f, Fbm(x / 30.0f, y / 90.0f, 70, 4));
                t.steel->Set(x, y, Mix(s, Hex(0x3e2a20), rust * 0.3f));
                float n = Fbm(x / 200.0f, y / 1.2f, 80, 2);
                // The texture strays from mid grey by the noise's distance from 0.5: n = 0.9 goes
                // 0.28 of the way to white, n = 0.1 as far to black. Mid grey leaves the plate
                // practically unchanged in overlay mode, so only the streaks show.
                t.brushed->Set(x, y,
                               Mix(Hex(0x808080), n > 0.5f ? Hex(0xffffff) : Hex(0x000000),
                                   std::fabs(n - 0.5f) * 0.7f));
                float p = Fbm(x / 60.0f, y / 60.0f, 90, 5);
                float fibre = Fbm(x / 3.0f, y / 12.0f, 93, 2);
                t.paper->Set(x, y, Mix(Hex(0xe6d6b0), Hex(0xc8b084), 0.5f * p + 0.15f * fibre));
            }
        }
        t.steel->Dirty();
        t.brushed->Dirty();
        t.paper->Dirty();
    });
    return t;
}

}  // namespace

// The texture and the seam positions assume an 800 x 600 canvas, although the seams run the
// canvas's full width and height. Rivets sit 7 units to the right of or below their seam, except
// at the last seams, 799 and 599, where that would put them off the picture.
void SteelBackground(Canvas& c, uint32_t seed) {
    (void)seed;
    c.Paste(*Shared().steel, 0, 0, 800, 600, 0, 0, 1);
    cairo_t* cr = c.cr();
    // Plate seams with rivet rows.
    for (int sx : {0, 400, 799}) {
        SetColour(cr, Hex(0x0c0e10));
        cairo_rectangle(cr, sx - 1, 0, 2, c.height());
        cairo_fill(cr);
        for (int y = 14; y < c.height(); y += 28)
            Rivet(cr, sx + (sx == 799 ? -7 : 7), y, 2.6);
    }
    for (int sy : {0, 300, 599}) {
        SetColour(cr, Hex(0x0c0e10));
        cairo_rectangle(cr, 0, sy - 1, c.width(), 2);
        cairo_fill(cr);
        for (int x = 14; x < c.width(); x += 28)
            Rivet(cr, x, sy + (sy == 599 ? -7 : 7), 2.6);
    }
}

// Built from back to front: shadow, plate, grain, warm inner rim, dark outline, corner rivets. The
// shadow falls to the left and down, in keeping with the background's light from the right.
void SteelPanel(Canvas& c, double x, double y, double w, double h, uint32_t seed) {
    cairo_t* cr = c.cr();
    SetColour(cr, Hex(0x000000), 0.45);
    RoundRect(cr, x - 4, y + 5, w + 2, h + 2, 6);
    cairo_fill(cr);
    Gradient3(cr, y, y + h, Hex(0x50565c), Hex(0x363b40), Hex(0x24282c));
    RoundRect(cr, x, y, w, h, 5);
    cairo_fill(cr);
    // Brushed grain: the shared texture laid over the plate in overlay mode.
    cairo_save(cr);
    RoundRect(cr, x + 2, y + 2, w - 4, h - 4, 4);
    cairo_clip(cr);
    // The view borrows the shared pixels without copying them, so destroying it frees only the
    // wrapper and each panel can set up its own source.
    cairo_surface_t* view = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(Shared().brushed->surface()), CAIRO_FORMAT_RGB24, 800, 600,
        cairo_image_surface_get_stride(Shared().brushed->surface()));
    cairo_set_operator(cr, CAIRO_OPERATOR_OVERLAY);
    // The seed slides the grain sideways by 0 to 199 pixels: 350 gives 150. Repeating the texture
    // fills the strip this uncovers at the right. The offset counts from the canvas origin, not
    // the panel's corner.
    cairo_set_source_surface(cr, view, -double(seed % 200), 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint_with_alpha(cr, 0.5);
    // Ends both the clip and the overlay operator; without this the rims and rivets would be
    // blended as grain too.
    cairo_restore(cr);
    cairo_surface_destroy(view);
    SetColour(cr, Hex(0xc8a078), 0.55);
    cairo_set_line_width(cr, 1.5);
    RoundRect(cr, x + 1, y + 1, w - 2, h - 2, 4);
    cairo_stroke(cr);
    SetColour(cr, Hex(0x0a0a0c));
    cairo_set_line_width(cr, 1);
    RoundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 5);
    cairo_stroke(cr);
    for (double rx : {x + 9, x + w - 9})
        for (double ry : {y + 9, y + h - 9})
            Rivet(cr, rx, ry, 3);
}

void Paper(Canvas& c, double x, double y, double w, double h, uint32_t seed) {
    cairo_t* cr = c.cr();
    SetColour(cr, Hex(0x000000), 0.5);
    cairo_rectangle(cr, x - 3, y + 6, w + 2, h);
    cairo_fill(cr);
    (void)seed;
    c.Paste(*Shared().paper, int(x), int(y), int(w), int(h), x, y, 1);
    // The paste went through cairo, so it must reach memory before Get reads it below.
    c.Flush();
    // Browned edges: only the band near the border needs touching.
    const int band = 26, x0 = int(x), y0 = int(y), x1 = int(x + w), y1 = int(y + h);
    for (int yy = y0; yy < y1; ++yy) {
        bool edgeRow = yy < y0 + band || yy >= y1 - band;
        for (int xx = x0; xx < x1; ++xx) {
            // Rows away from the top and bottom jump over the middle: with x0 = 100 and x1 = 500,
            // xx goes from 126 straight to 474. On a sheet narrower than two bands, max keeps xx
            // from stepping back and browning pixels twice.
            if (!edgeRow && xx == x0 + band) xx = std::max(xx, x1 - band);
            // Distance in pixels to the nearest edge, 0 on the border itself, where the brown is
            // strongest at 0.55.
            float e = std::min(std::min(xx - x0, x1 - 1 - xx), std::min(yy - y0, y1 - 1 - yy));
            c.Set(xx, yy, Mix(c.Get(xx, yy), Hex(0x8a6a3a), (1 - Smooth(0, band, e)) * 0.55f));
        }
    }
    c.Dirty();
}

void BrassButton(Canvas& c, Area a, const std::string& label, bool enabled) {
    cairo_t* cr = c.cr();
    double w = a.x1 - a.x0, h = a.y1 - a.y0;
    SetColour(cr, Hex(0x000000), 0.5);
    cairo_rectangle(cr, a.x0 - 2, a.y0 + 3, w, h);
    cairo_fill(cr);
    if (!enabled) {
        Gradient3(cr, a.y0, a.y1, Hex(0x4a4e52), Hex(0x34383c), Hex(0x24272a));
        cairo_rectangle(cr, a.x0, a.y0, w, h);
        cairo_fill(cr);
        SetColour(cr, Hex(0x101214));
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, a.x0 + 0.5, a.y0 + 0.5, w - 1, h - 1);
        cairo_stroke(cr);
        return;
    }
    BrassFace(cr, a);
    // Taking 22 off the width leaves 11 units at each end, clear of the rivets, which reach 6.8
    // units in.
    double size = FitSize(cr, Face::Stencil, label, h * 0.68, w - 22);
    UseFont(cr, Face::Stencil, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Centres the font's ascent and descent on the plate, then lifts the text by one. With y0 =
    // 100, h = 30, ascent 15 and descent 5 the baseline is 119.
    double baseline = a.y0 + h / 2 + (fe.ascent - fe.descent) / 2 - 1;
    EngraveText(cr, label, a.x0 + w / 2, baseline, 0, Hex(0x2a1a06), Hex(0xfff0c0));
}

void BrassArrowButton(Canvas& c, Area a) {
    cairo_t* cr = c.cr();
    double w = a.x1 - a.x0, h = a.y1 - a.y0;
    SetColour(cr, Hex(0x000000), 0.5);
    cairo_rectangle(cr, a.x0 - 2, a.y0 + 3, w, h);
    cairo_fill(cr);
    BrassFace(cr, a);
    double cx = a.x0 + w / 2, cy = a.y0 + h / 2;
    // The light copy goes first, one unit right and down, so the dark arrow leaves only a thin lit
    // edge, like the engraved labels.
    for (int pass = 0; pass < 2; ++pass) {
        double o = pass == 0 ? 1 : 0;
        SetColour(cr, pass == 0 ? Hex(0xfff0c0) : Hex(0x2a1a06), pass == 0 ? 0.8 : 1);
        cairo_move_to(cr, cx - 26 + o, cy + o);
        cairo_line_to(cr, cx - 12 + o, cy - 7 + o);
        cairo_line_to(cr, cx - 12 + o, cy - 3 + o);
        cairo_line_to(cr, cx + 26 + o, cy - 3 + o);
        cairo_line_to(cr, cx + 26 + o, cy + 3 + o);
        cairo_line_to(cr, cx - 12 + o, cy + 3 + o);
        cairo_line_to(cr, cx - 12 + o, cy + 7 + o);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void BrassTab(Canvas& c, Area a, const std::string& label, double maxSize) {
    cairo_t* cr = c.cr();
    double w = a.x1 - a.x0, h = a.y1 - a.y0;
    SetColour(cr, Hex(0x000000), 0.5);
    cairo_rectangle(cr, a.x0, a.y0 + 4, w + 2, h);
    cairo_fill(cr);
    BrassFace(cr, a);
    // The text starts 14 units in, so taking off 26 keeps 12 free at the right. TabFontSize uses
    // the same 26; change them together.
    double size = FitSize(cr, Face::Stencil, label, maxSize, w - 26);
    UseFont(cr, Face::Stencil, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double baseline = a.y0 + h / 2 + (fe.ascent - fe.descent) / 2 - 1;
    EngraveText(cr, label, a.x0 + 14, baseline, -1, Hex(0x2a1a06), Hex(0xfff0c0));
}

// Each label starts from the smallest size so far, so the size can only fall: labels that fit at
// 19, 15 and 17 give 15. With no labels the result is 19.
double TabFontSize(Canvas& c, const std::string* labels, const Area* areas, int n) {
    double size = 19;
    for (int i = 0; i < n; ++i)
        size = std::min(
            size, FitSize(c.cr(), Face::Stencil, labels[i], size, areas[i].x1 - areas[i].x0 - 26));
    return size;
}

// Letters are drawn as a path so that one outline can be filled with the gradient and then
// stroked. The shadow's fill uses up its path, hence the second cairo_text_path.
void BrassTitle(Canvas& c, const std::string& text, double x, double baseline, double size,
                int align, Face face) {
    cairo_t* cr = c.cr();
    UseFont(cr, face, size);
    double w = TextWidth(cr, text);
    double left = align < 0 ? x : (align == 0 ? x - w / 2 : x - w);
    cairo_move_to(cr, left + 3, baseline + 3);
    cairo_text_path(cr, text.c_str());
    SetColour(cr, Hex(0x000000), 0.6);
    cairo_fill(cr);
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    Gradient3(cr, baseline - size * 0.8, baseline + size * 0.1, Hex(0xfff0b0), Hex(0xd8a848),
              Hex(0x8a5a1a));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x3a2208), 0.9);
    cairo_set_line_width(cr, std::max(1.0, size / 40));
    cairo_stroke(cr);
}

// The height follows from the crop's proportions: a 400 x 300 crop at w = 200 gives k = 0.5 and h
// = 150. Toning happens on a separate canvas, so the painting stays as it was. x and y are the
// picture's corner before turning, with the border outside it.
void Photo(Canvas& c, Canvas& src, int sx, int sy, int sw, int sh, double x, double y, double w,
           double angle, const std::string& caption) {
    double k = w / sw, h = sh * k;
    Canvas print{int(w), int(h)};
    print.Paste(src, sx, sy, sw, sh, 0, 0, k);
    print.Flush();
    for (int yy = 0; yy < print.height(); ++yy)
        for (int xx = 0; xx < print.width(); ++xx) {
            Rgb p = print.Get(xx, yy);
            float l = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
            Rgb sepia = {std::min(255.0f, l * 1.08f + 18), l * 0.95f + 8, l * 0.75f};
            // Grain shifts all three channels alike by up to 7 either way; the fixed seed repeats
            // it on every run. Sums outside 0 to 255 are clamped in Set.
            float grain = (HashUnit(xx, yy, 77) - 0.5f) * 14;
            print.Set(xx, yy,
                      Mix(Scale(p, 1), {sepia.r + grain, sepia.g + grain, sepia.b + grain}, 0.72f));
        }
    print.Dirty();
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // With the origin at the picture's centre the print turns about its middle, and everything up
    // to the restore is measured from there.
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_rotate(cr, angle);
    double b = 8, bottom = caption.empty() ? 8 : 26;
    SetColour(cr, Hex(0x000000), 0.45);
    cairo_rectangle(cr, -w / 2 - b - 3, -h / 2 - b + 5, w + 2 * b, h + b + bottom);
    cairo_fill(cr);
    SetColour(cr, Hex(0xece4d0));
    cairo_rectangle(cr, -w / 2 - b, -h / 2 - b, w + 2 * b, h + b + bottom);
    cairo_fill(cr);
    cairo_set_source_surface(cr, print.surface(), -w / 2, -h / 2);
    cairo_paint(cr);
    if (!caption.empty()) {
        UseFont(cr, Face::BodyItalic, 13);
        SetColour(cr, Hex(0x3a2e22));
        DrawText(cr, caption, 0, h / 2 + 17, 0);
    }
    // Corner mounts.
    SetColour(cr, Hex(0x1a1612));
    for (int sxn : {-1, 1})
        for (int syn : {-1, 1}) {
            // The signs point each triangle's 16-unit legs inwards from its corner of the border,
            // and the lower pair follows the deeper caption margin.
            double cx = sxn * (w / 2 + b), cy = syn < 0 ? -h / 2 - b : h / 2 + bottom;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx - sxn * 16, cy);
            cairo_line_to(cr, cx, cy - syn * 16);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

void Vignette(Canvas& c, float strength) {
    c.Flush();
    float cx = c.width() / 2.0f, cy = c.height() / 2.0f;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            // Distance scaled by the half sizes: 0 at the centre, 1 at the middle of an edge,
            // about 1.41 in a corner, whatever the canvas's proportions.
            float d = std::hypot((x - cx) / cx, (y - cy) / cy);
            c.Set(x, y, Scale(c.Get(x, y), 1 - strength * Smooth(0.6f, 1.5f, d)));
        }
    c.Dirty();
}

void Darken(Canvas& c, double x, double y, double w, double h, double alpha) {
    cairo_t* cr = c.cr();
    SetColour(cr, Hex(0x06080c), alpha);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

}  // namespace art
