// SPDX-License-Identifier: GPL-3.0-or-later
// taldrin-icons: the game's icon, drawn at every size the desktop asks for.
//   taldrin-icons OUT_DIR HEADER
// Writes OUT_DIR/NxN/apps/taldrin.png (the hicolor theme's layout) and HEADER, the
// 64 x 64 picture as RGBA bytes for the window's own icon.
#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr int kWindowIconSize = 64;

// A night sky over the harbour, a searchlight beam and a twin gun aiming up into it,
// inside a rounded square; drawn in a 256-unit square and scaled.
void Draw(cairo_t* cr, int size) {
    const double s = size / 256.0;
    cairo_scale(cr, s, s);
    const double r = 40, m = 8;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 256 - m - r, m + r, r, -M_PI / 2, 0);
    cairo_arc(cr, 256 - m - r, 256 - m - r, r, 0, M_PI / 2);
    cairo_arc(cr, m + r, 256 - m - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, m + r, m + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 256);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.05, 0.08, 0.20);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.16, 0.25, 0.42);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    cairo_clip(cr);

    // The searchlight's beam, from the lower left up to the right.
    cairo_move_to(cr, 40, 250);
    cairo_line_to(cr, 250, 20);
    cairo_line_to(cr, 256, 80);
    cairo_close_path(cr);
    cairo_pattern_t* beam = cairo_pattern_create_linear(40, 250, 250, 40);
    cairo_pattern_add_color_stop_rgba(beam, 0, 1.0, 0.95, 0.70, 0.55);
    cairo_pattern_add_color_stop_rgba(beam, 1, 1.0, 0.95, 0.70, 0.05);
    cairo_set_source(cr, beam);
    cairo_fill(cr);

    // Flak bursts in the sky.
    for (auto [x, y, rad] : {std::array<double, 3>{182, 62, 20}, {122, 46, 13}, {206, 120, 11}}) {
        cairo_arc(cr, x, y, rad, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.98, 0.62, 0.18);
        cairo_fill(cr);
        cairo_arc(cr, x, y, rad * 0.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1.0, 0.93, 0.60);
        cairo_fill(cr);
    }

    // The harbour wall and the water.
    cairo_rectangle(cr, 0, 196, 256, 60);
    cairo_set_source_rgb(cr, 0.10, 0.13, 0.16);
    cairo_fill(cr);

    // The gun: a mount, a shield and two barrels raised to the bursts.
    cairo_set_source_rgb(cr, 0.56, 0.60, 0.58);
    cairo_save(cr);
    cairo_translate(cr, 96, 176);
    cairo_rotate(cr, -0.78);
    cairo_rectangle(cr, 0, -22, 130, 12);
    cairo_rectangle(cr, 0, 2, 130, 12);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, 96, 184, 40, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 56, 184, 80, 18);
    cairo_set_source_rgb(cr, 0.38, 0.42, 0.40);
    cairo_fill(cr);
}

cairo_surface_t* Render(int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    Draw(cr, size);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// Cairo keeps premultiplied native-endian words; the window wants straight RGBA bytes.
bool WriteHeader(const std::string& path, cairo_surface_t* surface) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    const int size = cairo_image_surface_get_width(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::fprintf(f, "// Written by taldrin-icons.\n#pragma once\n#include <cstdint>\n");
    std::fprintf(f, "inline constexpr int kTaldrinIconSize = %d;\n", size);
    std::fprintf(f, "inline constexpr uint8_t kTaldrinIcon[] = {\n");
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < size; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24;
            auto straight = [a](uint32_t c) { return a ? (c * 255 + a / 2) / a : 0; };
            std::fprintf(f, "%u,%u,%u,%u,", straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF),
                         straight(p & 0xFF), a);
        }
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "};\n");
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: taldrin-icons OUT_DIR HEADER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    int status = 0;
    for (int size : kSizes) {
        fs::path folder =
            fs::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        cairo_surface_t* surface = Render(size);
        std::string png = (folder / "taldrin.png").string();
        if (ec || cairo_surface_write_to_png(surface, png.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "taldrin-icons: cannot write %s\n", png.c_str());
            status = 1;
        }
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* windowIcon = Render(kWindowIconSize);
    std::error_code ec;
    fs::create_directories(fs::path(argv[2]).parent_path(), ec);
    if (!WriteHeader(argv[2], windowIcon)) {
        std::fprintf(stderr, "taldrin-icons: cannot write %s\n", argv[2]);
        status = 1;
    }
    cairo_surface_destroy(windowIcon);
    return status;
}
