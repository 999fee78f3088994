// SPDX-License-Identifier: GPL-3.0-or-later
// Frames as drawn (straight RGBA), turning Cairo drawings into them, and reducing a
// sprite's frames to its own 256-colour palette.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sprites/SpriteFile.h"

namespace spritegen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A frame before palette reduction: every pixel fully opaque or fully transparent.
struct RgbaFrame {
    int width = 0;
    int height = 0;
    int ox = 0;
    int oy = 0;
    std::vector<Rgba> pixels;
};

enum class Edge {
    kOutline,  // hard edge, the outermost opaque pixels darkened: solid objects against the sky
    kDither,   // coverage dithered to opaque or clear: smoke, fire, glow
    kHard,     // hard edge, no outline: flat instrument art
};

// A Cairo drawing surface of the given size whose pivot (the paint point) sits at
// (pivotX, pivotY); draw around it in surface coordinates.
class Canvas {
  public:
    Canvas(int width, int height, double pivotX, double pivotY);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return cr_; }
    // The drawing as a frame cropped to its visible pixels, placed by the pivot. A
    // drawing with nothing visible gives one transparent pixel at the pivot.
    RgbaFrame Take(Edge edge, bool crop = true) const;
    // The whole surface with the edge treatment, uncropped, for layering.
    std::vector<Rgba> Pixels(Edge edge) const;
    int width() const { return width_; }
    int height() const { return height_; }
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }

  private:
    int width_, height_;
    double pivotX_, pivotY_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Pixels of `top` that are visible replace those of `base` (same size).
void Over(std::vector<Rgba>& base, const std::vector<Rgba>& top);
// A frame from whole-surface pixels; `crop` trims it to its visible pixels, otherwise
// the frame keeps the surface's size (for strips painted by sub-rectangle).
RgbaFrame CropFrame(const std::vector<Rgba>& pixels, int width, int height, double pivotX,
                    double pivotY, bool crop);

// Median cut over the visible colours of all frames: index 0 stays transparent and no
// visible pixel maps to it.
IndexedSprite ReduceToPalette(const std::vector<RgbaFrame>& frames);

// The frames side by side on a neutral backdrop, each with its paint point marked;
// mirrored adds a row of the frames as the game draws them mirrored.
bool WriteSheetPng(const IndexedSprite& sprite, const std::string& path, bool mirrored);

}  // namespace spritegen
