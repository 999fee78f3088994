// SPDX-License-Identifier: GPL-3.0-or-later
// taldrin-sprite-preview OUT_DIR: level views composed from the generated sprites and gun
// tables the way the level places them, as PNGs to look at.
#include <cairo.h>
#include <filesystem>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "sprites/Aircraft.h"
#include "sprites/Catalogue.h"
#include "sprites/GunTables.h"

using namespace spritegen;

namespace {

// Draws PNG views in software from sprites built in memory. Sprite builds and caches a sprite on
// first use, and Screen's Paint copies its pixels into an 800 by 600 cairo surface. World rows
// become screen rows by subtracting scrollY and adding 80, the height of the black bar above the
// view. main makes three sets of pictures: both guns at three scroll positions, one flight view
// per kind, and two enlarged close-ups. Later calls paint over earlier ones, so the backdrop comes
// first.
std::map<std::string, IndexedSprite> gSprites;

// Entries are never removed, and a std::map keeps references valid when others are inserted, so a
// returned reference stays good while the views are drawn. An unknown name ends the program.
const IndexedSprite& Sprite(const std::string& file) {
    auto it = gSprites.find(file);
    if (it != gSprites.end()) return it->second;
    for (const SpriteJob& job : AllSprites())
        if (job.file == file) {
            IndexedSprite s;
            BuildSprite(job, &s);
            return gSprites.emplace(file, std::move(s)).first->second;
        }
    std::fprintf(stderr, "no sprite %s\n", file.c_str());
    std::exit(1);
}

struct Screen {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    ~Screen() { cairo_surface_destroy(surface); }
    // The placement rule of the painters; clipped to [top, bottom).
    void Paint(const std::string& file, int frame, int x, int y, bool mirrored, int top = 0,
               int bottom = 600, int sx = 0, int sy = 0, int w = -1, int h = -1) {
        const IndexedSprite& s = Sprite(file);
        // Frame numbers wrap, so a caller can index a trail with the aircraft's frame number even
        // if the trail has fewer frames.
        const IndexedFrame& f = s.frames[static_cast<size_t>(frame) % s.frames.size()];
        if (w < 0) w = f.width;
        if (h < 0) h = f.height;
        // Mirroring reflects the frame about the paint point and then shifts it left by fx. With x
        // 100, ox -10, width 30 and fx 0, the plain frame covers columns 90 to 119 and the
        // mirrored one 80 to 109.
        int left = mirrored ? x - (f.ox + f.width + f.fx) : x + f.ox;
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int row = sy; row < sy + h && row < f.height; ++row)
            for (int col = sx; col < sx + w && col < f.width; ++col) {
                int src = mirrored ? f.width - 1 - col : col;
                uint8_t v = f.pixels[static_cast<size_t>(row) * f.width + src];
                int X = left + col - sx, Y = y + f.oy + row - sy;
                if (!v || X < 0 || X >= 800 || Y < top || Y >= bottom) continue;
                const uint8_t* c = &s.palette[3u * v];
                reinterpret_cast<uint32_t*>(data + static_cast<size_t>(Y) * stride)[X] =
                    uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
            }
        // Cairo has to be told about pixels written directly before it draws to the surface again.
        cairo_surface_mark_dirty(surface);
    }
    void Backdrop(int scrollY) {
        cairo_t* cr = cairo_create(surface);
        // The gradient is fixed to the world, not the screen: at scrollY 164 it runs from row -84
        // to row 516.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 80 - scrollY, 0, 80 - scrollY + 600);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.22, 0.3, 0.5);
        cairo_pattern_add_color_stop_rgb(g, 0.75, 0.93, 0.66, 0.52);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.98, 0.8, 0.55);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        // The ground covers world rows 600 to 767. At scrollY 328 that is screen rows 352 to 519,
        // ending exactly where the lower bar starts.
        cairo_rectangle(cr, 0, 600 - scrollY + 80, 800, 168);
        cairo_set_source_rgb(cr, 0.28, 0.25, 0.2);
        cairo_fill(cr);
        // The bars go on after the ground, which at smaller scroll values reaches below row 520.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, 0, 0, 800, 80);
        cairo_rectangle(cr, 0, 520, 800, 80);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    void Instruments(int seconds, int score, int health, int heat) {
        Paint("anz.spr", 0, 7, 6, false);
        Paint("anz.spr", 1, 368, 5, false);
        Paint("anz.spr", 2, 711, 4, false);
        // The digits are read 30 columns apart from column 60 in the order 1 to 9, then 0: d 1
        // reads column 60 and d 0 column 330.
        auto digit = [&](int d, int x) {
            Paint("counter.spr", 0, x, 27, false, 0, 600, 60 + 30 * ((d + 9) % 10), 12, 30, 53);
        };
        digit((seconds / 10) % 6, 45);
        digit(seconds % 10, 70);
        Paint("counter.spr", 0, 33, 20, false, 0, 600, 9, 12, 7, 53);
        digit((seconds / 60) % 10, 10);
        int xs[] = {441, 416, 391, 366, 341};
        for (int k = 0, v = score; k < 5; ++k, v /= 10)
            digit(v % 10, xs[k]);
        Paint("counter.spr", 0, 775, 27, false, 0, 600, 28, 12, 23, 53);
        digit(health % 10, 750);
        digit((health / 10) % 10, 725);
        digit((health / 100) % 10, 700);
        Paint("gunheat.spr", 0, 619, 521, false);
        // Multiplying first keeps the integer division from losing the fraction: heat 135 gives 90
        // columns, heat 270 the full 180.
        Paint("gunheat.spr", 1, 619 + heat * 180 / 270, 521, false);
    }
    void Save(const std::string& path) { cairo_surface_write_to_png(surface, path.c_str()); }
};

// One gun drawn as the level draws it for a crosshair at world (wx, wy), with shell and
// flash of a shot; the view's top-left world corner is (0, scrollY).
void Gun(Screen& s, const GunTables& t, bool flak, int cursorX, int mouseY, int scrollY) {
    int worldX = cursorX, v, i = 0;
    auto world = [&](double x, double y) {
        return std::pair<int, int>{static_cast<int>(x), static_cast<int>(y) - scrollY + 80};
    };
    if (!flak) {
        // 248 is the 80 rows of the bar plus 168, the same 168 that is added back to the shell and
        // flash rows below.
        v = mouseY + scrollY - 248;
        // Picks the first entry whose threshold lies above v. Ending at 40 leaves 41 poses: 0 to
        // 20 use gunup frames 20 down to 0, 21 to 40 use gundow frames 0 to 19.
        while (i < 40 && v >= t.machineGunThresholds[static_cast<size_t>(i)])
            ++i;
        auto [gx, gy] = world(worldX + 33, 541.0);
        if (i <= 20)
            s.Paint("gunup.spr", 20 - i, gx, gy, false, 80, 520);
        else
            s.Paint("gundow.spr", i - 21, gx, gy, false, 80, 520);
        auto& sh = t.machineGunShells[static_cast<size_t>(i)];
        auto [ex, ey] = world(sh[0] + worldX - 367, sh[1] + 168);
        s.Paint("ammoa.spr", 2, ex, ey, false, 80, 520);
        auto& fl = t.machineGunFlashes[static_cast<size_t>(i)];
        auto [fx, fy] = world(fl[0] + worldX - 367, fl[1] + 168);
        s.Paint("gunfire2.spr", 0, fx, fy, false, 80, 520);
    } else {
        v = mouseY + scrollY - 80;
        // One pose fewer than the machine gun: 0 to 19 map to g2u frames 19 down to 0, and 20 to
        // 39 to g2d frames 0 to 19.
        while (i < 39 && v >= t.flakThresholds[static_cast<size_t>(i)])
            ++i;
        auto [gx, gy] = world(worldX, 848.0);
        if (i <= 19)
            s.Paint("g2u.spr", 19 - i, gx, gy, false, 80, 520);
        else
            s.Paint("g2d.spr", i - 20, gx, gy, false, 80, 520);
        auto& sh = t.flakShells[static_cast<size_t>(i)];
        auto& sh0 = t.flakShells[0];
        auto [lx, ly] = world(sh[0] + worldX - 400, sh[1]);
        // The right shell keeps the column of entry 0 and follows the left shell's row, plus the
        // row difference between the two in entry 0: rows 480 and 484 there and a left row of 500
        // give 504.
        auto [rx, ry] = world(sh0[2] + worldX - 400, sh[1] + sh0[3] - sh0[1]);
        s.Paint("a3l.spr", 3, lx, ly, false, 80, 520);
        s.Paint("a3r.spr", 3, rx, ry, false, 80, 520);
        auto& fl = t.flakFlashes[static_cast<size_t>(i)];
        auto [f1x, f1y] = world(fl[0] + worldX - 400, fl[1]);
        auto [f2x, f2y] = world(fl[2] + worldX - 400, fl[3]);
        s.Paint("gunfire2.spr", 0, f1x, f1y, false, 80, 520);
        s.Paint("gunfire2.spr", 0, f2x, f2y, false, 80, 520);
    }
    s.Paint("cursor.spr", 0, cursorX, mouseY, false, 80, 520);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: taldrin-sprite-preview OUT_DIR\n");
        return 2;
    }
    std::string out = argv[1];
    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (made) {
        std::fprintf(stderr, "taldrin-sprite-preview: cannot make %s: %s\n", out.c_str(),
                     made.message().c_str());
        return 1;
    }
    GunTables t = MakeGunTables();
    // The same gun at four crosshair heights, side by side (each gun stands at its own
    // crosshair's x), for the two vertical scroll limits and the middle.
    for (bool flak : {false, true})
        for (int scrollY : {0, 164, 328}) {
            Screen s;
            s.Backdrop(scrollY);
            int n = 0;
            for (int mouseY : {100, 220, 340, 470})
                Gun(s, t, flak, 100 + 200 * n++, mouseY, scrollY);
            s.Instruments(119, 1250, 86, 135);
            s.Save(out + "/guns-" + (flak ? "flak" : "mg") + "-scroll" + std::to_string(scrollY) +
                   ".png");
        }
    // Each kind along its flight at its true size and place (every fifth frame),
    // unmirrored (the sheets show the mirrored frames), with its velocity drawn as a
    // line from the paint point, trails on every other frame, and its destruction.
    for (Kind kind : kAllKinds) {
        const KindMotion& m = Motion(kind);
        std::string stem = m.name, upper;
        for (char ch : stem)
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // Scrolls so that the value from LowestY lands on screen row 460, unless the clamp steps
        // in: 500 gives scroll 120, and 500 - 120 + 80 is 460.
        int scrollY = std::clamp(static_cast<int>(LowestY(kind)) - 380, 0, 328);
        Screen s;
        s.Backdrop(scrollY);
        cairo_t* cr = cairo_create(s.surface);
        double minX = 0, maxX = 0;
        for (const FlightState& st : Flight(kind, 100)) {
            minX = std::min<double>(minX, st.x);
            maxX = std::max<double>(maxX, st.x);
        }
        for (bool mirrored : {false}) {
            int frames = FrameCount(kind);
            for (int k = 0; k < frames; k += 5) {
                FlightState st = FrameState(kind, k);
                double dx = mirrored ? -st.x : st.x;
                int x = 400 - static_cast<int>((minX + maxX) / 2) + static_cast<int>(dx);
                int y = static_cast<int>(st.y) - scrollY + 80;
                // Every second step gets a trail, alternating files: k 5 uses S.SPR, 10 none, 15
                // F.SPR. It is painted first so that the aircraft lies over it.
                if ((k / 5) % 2)
                    s.Paint(upper + ((k / 5) % 4 == 3 ? "F.SPR" : "S.SPR"), k, x, y, mirrored, 80,
                            520);
                s.Paint(stem + ".spr", k, x, y, mirrored, 80, 520);
                double vx = mirrored ? -st.vx : st.vx, vy = st.vy;
                double l = std::hypot(vx, vy);
                cairo_move_to(cr, x + 0.5, y + 0.5);
                cairo_line_to(cr, x + 0.5 + vx / l * 14, y + 0.5 + vy / l * 14);
            }
        }
        cairo_set_source_rgb(cr, 1, 0, 1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_destroy(cr);
        for (int f = 0; f < 14; f += 2)
            s.Paint(upper + "E.SPR", f, 60 + f * 50, 470, false, 80, 520);
        s.Instruments(7, 99999, 100, 270);
        s.Save(out + "/flight-" + stem + ".png");
    }
    // Close-ups: every kind at its largest, three times enlarged.
    {
        Screen s;
        s.Backdrop(0);
        Screen big;
        big.Backdrop(0);
        int n = 0;
        for (Kind kind : kAllKinds) {
            int best = 0;
            for (int k = 0; k < FrameCount(kind); ++k)
                if (FrameScale(kind, k) > FrameScale(kind, best)) best = k;
            // Four to a half of the screen, each shown level and in its dive.
            int half = n / 4, slot = n % 4;
            // n 5 gives half 1 and slot 1, so x 700 and y 155. Two halves of four slots hold at
            // most eight kinds.
            int x = 400 * half + 100 + 200 * (slot % 2), y = 80 + 75 + 150 * (slot / 2);
            s.Paint(Motion(kind).name + std::string(".spr"), best, x - 45, y - 30, false);
            s.Paint(Motion(kind).name + std::string(".spr"), best / 3, x + 50, y + 20, false);
            ++n;
        }
        unsigned char* src = cairo_image_surface_get_data(s.surface);
        unsigned char* dst = cairo_image_surface_get_data(big.surface);
        int stride = cairo_image_surface_get_stride(s.surface);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                // Each source pixel becomes a 2 by 2 block, so columns 0 to 399 and rows 80 to 379
                // fill the picture.
                int sx = x / 2, sy = 80 + y / 2;
                reinterpret_cast<uint32_t*>(dst + y * stride)[x] =
                    reinterpret_cast<uint32_t*>(src + sy * stride)[sx];
            }
        cairo_surface_mark_dirty(big.surface);
        big.Save(out + "/closeup-left.png");
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                // The same enlargement starting at column 400. Every pixel of big is overwritten,
                // so nothing of the left picture remains.
                int sx = 400 + x / 2, sy = 80 + y / 2;
                reinterpret_cast<uint32_t*>(dst + y * stride)[x] =
                    reinterpret_cast<uint32_t*>(src + sy * stride)[sx];
            }
        cairo_surface_mark_dirty(big.surface);
        big.Save(out + "/closeup-right.png");
    }
    return 0;
}
