// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/Aircraft.h"

#include <algorithm>
#include <cmath>

#include "sprites/Paint.h"

namespace spritegen {

namespace {

// Paints parts of one aircraft: shapes are given in the aircraft's own units (nose
// toward +x, y down, fuselage from -50 to +50) and lit from above in screen space.
class Airframe {
  public:
    // Copies the matrix but only borrows the cairo context, so the canvas behind it must outlive
    // the Airframe. cx, cy and radius are in screen pixels and serve the light gradient alone;
    // shapes are placed by the matrix.
    Airframe(cairo_t* cr, const cairo_matrix_t& m, double cx, double cy, double radius)
        : cr_(cr), m_(m), cx_(cx), cy_(cy), radius_(radius) {}

    cairo_t* cr() const { return cr_; }
    // Each shape goes Begin, path, fill. cairo transforms points as they are added, so the fills
    // can switch the matrix off without moving the outline; they leave it off, so the next shape
    // needs its own Begin.
    void Begin() {
        cairo_new_path(cr_);
        cairo_set_matrix(cr_, &m_);
    }
    void Fill(Col c, double contrast = 1.0) {
        // With the matrix off, the gradient's points are pixels, so the light keeps coming from
        // the upper right however the aircraft is pitched or mirrored.
        cairo_identity_matrix(cr_);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx_ + radius_ * 0.25, cy_ - radius_,
                                                         cx_ - radius_ * 0.25, cy_ + radius_);
        // Contrast widens both ends at once: 1.0 gives factors 1.35 and 0.55, 0.8 gives 1.28 and
        // 0.64.
        Col hi = Shade(c, 1.0 + 0.35 * contrast), lo = Shade(c, 1.0 - 0.45 * contrast);
        cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(g, 0.5, c.r, c.g, c.b);
        cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr_, g);
        cairo_fill(cr_);
        // The context took its own reference in cairo_set_source, so ours can go.
        cairo_pattern_destroy(g);
    }
    void FillFlat(Col c, double alpha = 1.0) {
        cairo_identity_matrix(cr_);
        SetColour(cr_, c, alpha);
        cairo_fill(cr_);
    }
    // A line in aircraft units, `width` in screen pixels.
    void Line(Pt a, Pt b, Col c, double width) {
        Begin();
        cairo_move_to(cr_, a.x, a.y);
        cairo_line_to(cr_, b.x, b.y);
        // The path is already in pixels; dropping the matrix before the stroke keeps the pen round
        // and its width the same at each frame scale.
        cairo_identity_matrix(cr_);
        SetColour(cr_, c);
        cairo_set_line_width(cr_, width);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr_);
    }

  private:
    cairo_t* cr_;
    cairo_matrix_t m_;
    double cx_, cy_, radius_;
};

// One row of the drawing table. Body and prop are separate functions because AircraftFrames puts
// them on separate canvases and reduces their edges in different ways; length also sets the size
// of the smoke and of the wreck.
struct Design {
    double length;  // pixels nose to tail at full size
    void (*body)(Airframe&);
    void (*prop)(Airframe&);  // spinning discs, drawn see-through
    Col main;                 // for the wreck's pieces
    Col second;
};

const Col kGlass = Hex(0x7FA6B8);
const Col kGlassFrame = Hex(0x2C3438);
const Col kTyre = Hex(0x1E1E1E);

// Glass first, then the frame bars over it. Nothing clips the bars to the glass, so top and bottom
// should stay inside the outline.
void Canopy(Airframe& a, std::initializer_list<Pt> outline, std::initializer_list<double> frames,
            double top, double bottom) {
    a.Begin();
    SmoothClosed(a.cr(), outline);
    a.Fill(kGlass, 1.6);
    for (double x : frames)
        a.Line({x, top}, {x + 1.5, bottom}, kGlassFrame, 0.9);
}

void Disc(Airframe& a, double x, double y, double r) {
    a.Begin();
    Ellipse(a.cr(), x, y, 2.2, r);
    a.FillFlat(Hex(0xC9CCC4), 0.55);
}

void Emblem(Airframe& a, double x, double y, double r, bool friendly) {
    a.Begin();
    // The coloured disc goes down first and the symbol must fit on it: the diamond's corners reach
    // 0.75 r, the triangle's lower ones about 0.89 r. Both symbols are symmetric left to right, so
    // a mirrored aircraft shows them unchanged.
    Ellipse(a.cr(), x, y, r, r);
    a.FillFlat(friendly ? Hex(0xF2F2EA) : Hex(0xE8C030));
    a.Begin();
    if (friendly)
        Polygon(a.cr(),
                {{x, y - r * 0.75}, {x + r * 0.75, y}, {x, y + r * 0.75}, {x - r * 0.75, y}});
    else
        Polygon(a.cr(),
                {{x - r * 0.7, y + r * 0.55}, {x + r * 0.7, y + r * 0.55}, {x, y - r * 0.7}});
    a.FillFlat(friendly ? Hex(0x1F3C8A) : Hex(0x1A1A14));
}

// Dive bomber: radial engine, long two-seat greenhouse, bent wing, spatted fixed gear.
void DiveBomber(Airframe& a) {
    // Parts are painted from far to near, and each covers what is already there: far wing tip, fin
    // and fuselage, then canopy and cowling, then near wing, gear and bomb. Changing the order
    // changes what hides what. The other body functions rely on painting order in the same way.
    const Col olive = Hex(0x55643A), under = Hex(0x8C9A7E), metal = Hex(0x4A4C46);
    a.Begin();  // far wing tip showing above the fuselage
    Polygon(a.cr(), {{14, -6}, {6, -12}, {-6, -12}, {-8, -6}});
    a.Fill(Shade(olive, 0.8));
    a.Begin();
    Polygon(a.cr(), {{-34, -3}, {-42, -19}, {-49, -21}, {-53, -18}, {-50, -2}});
    a.Fill(olive);
    a.Begin();
    SmoothClosed(a.cr(), {{50, -3},
                          {44, -8},
                          {28, -9},
                          {8, -9},
                          {-12, -7},
                          {-36, -4},
                          {-50, -2},
                          {-51, 1},
                          {-36, 3},
                          {-12, 6},
                          {10, 8},
                          {30, 7},
                          {46, 5}});
    a.Fill(olive);
    a.Line({-12, -6.2}, {-40, -2.6}, Shade(olive, 1.55), 0.8);  // sunlit ridge
    a.Begin();
    Polygon(a.cr(), {{-36, 1}, {-51, 5}, {-55, 3}, {-49, -1}});
    a.Fill(under);
    Canopy(a, {{30, -8}, {25, -14}, {10, -16}, {-8, -15}, {-16, -8}}, {22, 14, 6, -2}, -15, -9);
    a.Begin();  // radial cowling
    SmoothClosed(a.cr(), {{36, -9}, {47, -8}, {51, -4}, {51, 3}, {47, 7}, {36, 8}});
    a.Fill(metal, 1.2);
    a.Line({38, -8}, {38, 7}, Hex(0x2A2A26), 1.0);
    a.Begin();  // near wing, seen from a little below, with dive brakes
    Polygon(a.cr(), {{22, 3}, {16, 12}, {-6, 15}, {-12, 11}, {-4, 5}});
    a.Fill(under, 0.8);
    a.Line({14, 11}, {-4, 13}, Hex(0x3E4A30), 0.9);
    a.Line({12, 10}, {12, 22}, metal, 1.6);  // fixed gear leg
    a.Begin();
    // The spat spans y 19 to 27 and is painted after the leg, so it swallows the leg's end at y
    // 22.
    SmoothClosed(a.cr(), {{18, 22}, {13, 19}, {6, 20}, {6, 26}, {13, 27}});
    a.Fill(olive);
    a.Begin();
    Ellipse(a.cr(), -46, 3, 2, 2);
    a.FillFlat(kTyre);
    a.Begin();  // bomb under the belly
    SmoothClosed(a.cr(), {{14, 9}, {8, 12}, {-10, 12}, {-16, 10}, {-10, 8}, {8, 8}});
    a.Fill(Hex(0x3A3A36));
    Emblem(a, -24, 0, 4.2, false);
    a.Line({-6, -7}, {-6, 6}, Shade(olive, 0.6), 0.7);
}

void DiveBomberProp(Airframe& a) {
    Disc(a, 53, 0, 18);
}

// Twin-engine level bomber: glazed nose, long body, twin fins, a nacelle on the wing.
void TwinBomber(Airframe& a) {
    const Col brown = Hex(0x6A6440), under = Hex(0x9AA08C), metal = Hex(0x4C4C44);
    a.Begin();  // the far wing and its engine, above and behind the body
    // The wing is shaded to 0.7 and the engine to 0.78 of their near colours, and both go down
    // before the body, so they look farther off.
    Polygon(a.cr(), {{14, -8}, {10, -18}, {-14, -19}, {-18, -9}});
    a.Fill(Shade(under, 0.7), 0.8);
    a.Begin();
    SmoothClosed(a.cr(), {{24, -17}, {20, -23}, {4, -23}, {-14, -18}, {4, -13}, {20, -12}});
    a.Fill(Shade(brown, 0.78));
    a.Begin();
    SmoothClosed(a.cr(), {{25, -23}, {20, -24}, {18, -18}, {20, -12}, {25, -13}});
    a.Fill(Shade(metal, 0.85), 1.1);
    a.Begin();  // twin fins, the far one darker
    Polygon(a.cr(), {{-38, -4}, {-42, -20}, {-46, -22}, {-50, -19}, {-49, -3}});
    a.Fill(Shade(brown, 0.75));
    a.Begin();
    SmoothClosed(a.cr(), {{50, -1},
                          {46, -7},
                          {32, -9},
                          {10, -10},
                          {-20, -8},
                          {-44, -4},
                          {-50, -2},
                          {-50, 1},
                          {-40, 4},
                          {-20, 7},
                          {10, 9},
                          {34, 8},
                          {47, 5}});
    a.Fill(brown);
    a.Line({4, -9.2}, {-40, -3.4}, Shade(brown, 1.5), 0.8);  // sunlit ridge
    Canopy(a, {{50, -1}, {46, -6}, {38, -8}, {36, 0}, {40, 5}, {47, 4}}, {44, 40}, -6, 4);
    Canopy(a, {{28, -9}, {24, -14}, {12, -15}, {6, -9}}, {20, 14}, -14, -9);
    a.Begin();  // dorsal gun blister
    SmoothClosed(a.cr(), {{-8, -9}, {-11, -13}, {-17, -13}, {-19, -8}});
    a.Fill(kGlass, 1.4);
    a.Begin();
    Polygon(a.cr(), {{-40, -3}, {-46, -21}, {-51, -23}, {-55, -20}, {-53, -2}});
    a.Fill(brown);
    a.Begin();
    Polygon(a.cr(), {{-38, 1}, {-54, 4}, {-57, 2}, {-50, -2}});
    a.Fill(under);
    a.Begin();  // near wing, broad
    Polygon(a.cr(), {{18, 2}, {12, 16}, {-14, 19}, {-18, 14}, {-8, 4}});
    a.Fill(under, 0.8);
    a.Begin();  // engine nacelle on the near wing
    SmoothClosed(a.cr(), {{26, 10}, {22, 6}, {8, 6}, {-12, 10}, {8, 15}, {22, 15}});
    a.Fill(brown);
    a.Begin();
    // Cowling over the front of the nacelle. Its y range of 5 to 16 centres on 10.5, the height
    // TwinBomberProp gives the near disc; move one and the other must follow.
    SmoothClosed(a.cr(), {{27, 6}, {21, 5}, {19, 10}, {21, 16}, {27, 15}});
    a.Fill(metal, 1.2);
    a.Line({2, -8}, {2, 8}, Shade(brown, 0.6), 0.7);
    a.Line({-26, -6}, {-26, 6}, Shade(brown, 0.6), 0.7);
    Emblem(a, -32, 0, 4.0, false);
}

void TwinBomberProp(Airframe& a) {
    Disc(a, 29, 10.5, 13);
    Disc(a, 26, -18, 10);  // the far engine, over the body
}

// Fighter: slim inline-engined fighter with a pointed spinner and a bubble hood.
void Fighter(Airframe& a) {
    const Col green = Hex(0x6B7A52), under = Hex(0xA3AC92), nose = Hex(0x8E3A26);
    a.Begin();
    Polygon(a.cr(), {{-34, -4}, {-40, -17}, {-46, -19}, {-50, -16}, {-49, -2}});
    a.Fill(green);
    a.Begin();
    SmoothClosed(a.cr(), {{52, 0},
                          {44, -5},
                          {26, -8},
                          {6, -8},
                          {-20, -5},
                          {-50, -2},
                          {-50, 1},
                          {-24, 4},
                          {4, 7},
                          {26, 7},
                          {44, 4}});
    a.Fill(green);
    a.Line({-10, -5.6}, {-44, -1.8}, Shade(green, 1.5), 0.8);  // sunlit ridge
    a.Begin();                                                 // red-brown nose
    SmoothClosed(a.cr(), {{52, 0}, {44, -5}, {34, -7}, {34, 6}, {44, 4}});
    a.Fill(nose);
    a.Begin();
    Polygon(a.cr(), {{-34, 1}, {-50, 4}, {-53, 2}, {-48, -1}});
    a.Fill(under);
    Canopy(a, {{20, -7}, {14, -14}, {2, -15}, {-8, -12}, {-10, -7}}, {10}, -14, -7);
    a.Begin();  // near wing, elliptical
    SmoothClosed(a.cr(), {{20, 3}, {12, 10}, {-4, 13}, {-12, 9}, {-6, 4}});
    a.Fill(under, 0.8);
    a.Line({30, -3}, {38, -3}, Hex(0x2A2A26), 0.8);  // exhaust stubs
    a.Line({0, -7}, {0, 6}, Shade(green, 0.6), 0.7);
    Emblem(a, -22, 0, 3.6, false);
}

void FighterProp(Airframe& a) {
    Disc(a, 54, 0, 16);
}

// Torpedo bomber: radial engine, a long three-seat canopy, the torpedo under the belly.
void TorpedoBomber(Airframe& a) {
    const Col sea = Hex(0x3F5E4E), under = Hex(0x93A69A), metal = Hex(0x46504A);
    a.Begin();
    Polygon(a.cr(), {{-34, -4}, {-41, -18}, {-48, -20}, {-52, -17}, {-50, -2}});
    a.Fill(sea);
    a.Begin();
    SmoothClosed(a.cr(), {{50, -2},
                          {44, -8},
                          {26, -9},
                          {0, -9},
                          {-22, -7},
                          {-50, -2},
                          {-50, 1},
                          {-26, 4},
                          {0, 8},
                          {28, 8},
                          {46, 5}});
    a.Fill(sea);
    a.Line({-24, -6.2}, {-44, -2.6}, Shade(sea, 1.6), 0.8);  // sunlit ridge
    Canopy(a, {{32, -8}, {28, -14}, {10, -16}, {-16, -15}, {-24, -8}}, {24, 16, 6, -4, -14}, -15,
           -8);
    a.Begin();
    SmoothClosed(a.cr(), {{36, -9}, {47, -8}, {51, -4}, {51, 3}, {47, 7}, {36, 8}});
    a.Fill(metal, 1.2);
    a.Begin();
    Polygon(a.cr(), {{-36, 1}, {-51, 5}, {-55, 3}, {-49, -1}});
    a.Fill(under);
    a.Begin();
    Polygon(a.cr(), {{20, 3}, {14, 13}, {-8, 15}, {-14, 11}, {-6, 4}});
    a.Fill(under, 0.8);
    a.Begin();  // torpedo
    // Lies from y 10 to 14, below the belly line at 8 and in front of the near wing, which was
    // painted earlier.
    SmoothClosed(a.cr(), {{30, 12}, {26, 10}, {-14, 10}, {-20, 11.5}, {-14, 13}, {26, 14}});
    a.Fill(Hex(0x5E6268), 1.3);
    a.Line({-18, 9}, {-22, 14}, Hex(0x3A3C40), 1.0);
    a.Line({-8, -8}, {-8, 7}, Shade(sea, 0.6), 0.7);
    Emblem(a, -30, 0, 3.8, false);
}

void TorpedoBomberProp(Airframe& a) {
    Disc(a, 53, 0, 17);
}

// Floatplane: big central float on struts, radial engine, two-seat canopy.
void Floatplane(Airframe& a) {
    const Col grey = Hex(0x7C8474), top = Hex(0x4B5A3C), metal = Hex(0x4A4C46);
    a.Begin();
    Polygon(a.cr(), {{-34, -4}, {-40, -19}, {-47, -21}, {-51, -18}, {-50, -2}});
    a.Fill(top);
    a.Begin();
    SmoothClosed(a.cr(), {{50, -2},
                          {44, -8},
                          {26, -9},
                          {0, -8},
                          {-24, -6},
                          {-50, -2},
                          {-50, 1},
                          {-24, 3},
                          {0, 6},
                          {28, 7},
                          {46, 5}});
    a.Fill(grey);
    a.Begin();  // darker upper surfaces
    // The upper edge repeats the fuselage's own points from x 44 back to -50, and the lower edge
    // returns a few units below, so the darker colour covers only the top of the grey.
    SmoothClosed(a.cr(),
                 {{44, -8}, {26, -9}, {0, -8}, {-24, -6}, {-50, -2}, {-24, -3}, {0, -4}, {26, -5}});
    a.Fill(top);
    Canopy(a, {{26, -8}, {22, -14}, {6, -15}, {-10, -14}, {-16, -7}}, {16, 6, -4}, -14, -8);
    a.Begin();
    SmoothClosed(a.cr(), {{36, -9}, {47, -8}, {51, -4}, {51, 3}, {47, 7}, {36, 8}});
    a.Fill(metal, 1.2);
    a.Begin();
    Polygon(a.cr(), {{-36, 1}, {-51, 5}, {-55, 3}, {-49, -1}});
    a.Fill(grey);
    a.Begin();
    Polygon(a.cr(), {{20, 2}, {14, 11}, {-8, 13}, {-14, 9}, {-6, 3}});
    a.Fill(grey, 0.8);
    a.Line({18, 6}, {20, 20}, metal, 1.4);  // float struts
    a.Line({-6, 6}, {-4, 20}, metal, 1.4);
    a.Line({6, 6}, {-4, 20}, metal, 1.0);
    a.Begin();  // main float
    // The struts end at y 20 and the float begins at 18, so painting it after them hides their
    // feet.
    SmoothClosed(a.cr(), {{40, 21}, {34, 18}, {0, 18}, {-22, 21}, {-4, 25}, {30, 25}});
    a.Fill(grey, 1.2);
    a.Line({2, 21}, {4, 25}, Shade(grey, 0.5), 0.8);
    Emblem(a, -28, -1, 3.8, false);
}

void FloatplaneProp(Airframe& a) {
    Disc(a, 53, 0, 17);
}

// Friendly fighter: short barrel of a fuselage behind a big radial, stubby wings.
void StubbyFighter(Airframe& a) {
    const Col navy = Hex(0x3F5F8C), under = Hex(0xB4C2D0), ring = Hex(0xE8C23A);
    a.Begin();
    Polygon(a.cr(), {{-30, -6}, {-38, -22}, {-46, -23}, {-50, -18}, {-48, -3}});
    a.Fill(navy);
    a.Begin();
    SmoothClosed(a.cr(), {{48, -4},
                          {40, -13},
                          {20, -15},
                          {0, -14},
                          {-24, -8},
                          {-50, -2},
                          {-50, 2},
                          {-26, 7},
                          {0, 13},
                          {22, 14},
                          {42, 10}});
    a.Fill(navy);
    a.Line({-18, -9}, {-44, -2.4}, Shade(navy, 1.6), 0.8);  // sunlit ridge
    a.Begin();                                              // lighter belly
    SmoothClosed(a.cr(),
                 {{40, 8}, {22, 12}, {0, 11}, {-26, 5}, {-48, 1}, {-26, 3}, {0, 5}, {22, 6}});
    a.Fill(under);
    Canopy(a, {{14, -13}, {8, -21}, {-6, -22}, {-14, -18}, {-16, -11}}, {2}, -21, -12);
    a.Begin();  // yellow cowl ring
    SmoothClosed(a.cr(), {{40, -13}, {48, -11}, {52, -4}, {52, 4}, {48, 10}, {40, 12}});
    a.Fill(ring, 1.0);
    a.Begin();
    // The dark engine face covers the middle of the ring's front, leaving yellow behind and around
    // it.
    SmoothClosed(a.cr(), {{46, -8}, {51, -5}, {52, 0}, {51, 5}, {46, 7}});
    a.Fill(Hex(0x3A3A3A));
    a.Begin();
    Polygon(a.cr(), {{-32, 2}, {-50, 6}, {-53, 3}, {-46, -2}});
    a.Fill(under);
    a.Begin();  // stubby near wing
    SmoothClosed(a.cr(), {{24, 6}, {18, 16}, {0, 19}, {-10, 14}, {-4, 7}});
    a.Fill(under, 0.8);
    Emblem(a, -18, 0, 5.0, true);
}

void StubbyFighterProp(Airframe& a) {
    Disc(a, 54, 0, 22);
}

// Friendly flying boat: deep hull, wing on a pylon above with two engines, a high tail.
void FlyingBoat(Airframe& a) {
    const Col pale = Hex(0xA9BACB), navy = Hex(0x34507A), metal = Hex(0x505860);
    a.Begin();
    Polygon(a.cr(), {{-32, -8}, {-40, -26}, {-47, -28}, {-51, -24}, {-49, -6}});
    a.Fill(navy);
    a.Begin();  // hull: a boat's keel with a step
    SmoothClosed(a.cr(), {{50, -2},
                          {46, -9},
                          {30, -11},
                          {0, -11},
                          {-30, -9},
                          {-50, -6},
                          {-50, -3},
                          {-30, 0},
                          {-4, 5},
                          {4, 9},
                          {30, 10},
                          {46, 6}});
    a.Fill(pale);
    a.Line({30, 6}, {-2, 3.5}, Shade(pale, 0.7), 0.8);  // chine along the hull
    a.Begin();                                          // dark upper decking
    SmoothClosed(
        a.cr(),
        {{46, -9}, {30, -11}, {0, -11}, {-30, -9}, {-50, -6}, {-30, -7}, {0, -8}, {30, -8}});
    a.Fill(navy);
    a.Line({-4, 5}, {4, 5}, Shade(pale, 0.5), 0.9);
    Canopy(a, {{44, -8}, {40, -13}, {30, -14}, {28, -9}}, {36}, -13, -9);
    a.Line({10, -11}, {6, -20}, metal, 1.4);  // pylon struts
    a.Line({-8, -11}, {-4, -20}, metal, 1.4);
    a.Begin();  // wing, seen edge-on above the hull
    SmoothClosed(a.cr(), {{22, -21}, {16, -24}, {-20, -24}, {-24, -21}, {-20, -19}, {16, -19}});
    a.Fill(pale, 0.9);
    a.Begin();  // engine nacelle on the wing
    SmoothClosed(a.cr(), {{22, -22}, {18, -27}, {0, -27}, {-8, -23}, {0, -20}, {18, -19}});
    a.Fill(navy);
    a.Begin();
    SmoothClosed(a.cr(), {{24, -27}, {20, -28}, {18, -23}, {20, -18}, {24, -19}});
    a.Fill(metal, 1.2);
    a.Begin();
    Polygon(a.cr(), {{-34, -6}, {-52, -3}, {-55, -5}, {-48, -9}});
    a.Fill(pale);
    a.Line({-6, -19}, {-8, 12}, metal, 0.9);  // wing-tip float strut, toward the viewer
    a.Begin();
    // Its top at y 12 meets the strut's end. Both are painted after the hull, so the strut crosses
    // it and puts the float on the viewer's side.
    SmoothClosed(a.cr(), {{0, 14}, {-4, 12}, {-14, 12}, {-16, 14}, {-12, 16}, {-2, 16}});
    a.Fill(pale, 1.2);
    Emblem(a, -22, -3, 4.6, true);
}

void FlyingBoatProp(Airframe& a) {
    Disc(a, 26, -23, 13);
}

// Looks up a row by the kind's numeric value, so the rows must stand in the order of the Kind
// enumerators. The two colours in a row repeat literals from the matching body function; repaint
// one without the other and the wreck no longer matches. The table is static, so the returned
// reference stays valid.
const Design& DesignOf(Kind kind) {
    static const Design designs[] = {
        {82, DiveBomber, DiveBomberProp, Hex(0x55643A), Hex(0x8C9A7E)},
        {104, TwinBomber, TwinBomberProp, Hex(0x6A6440), Hex(0x9AA08C)},
        {66, Fighter, FighterProp, Hex(0x6B7A52), Hex(0x8E3A26)},
        {90, TorpedoBomber, TorpedoBomberProp, Hex(0x3F5E4E), Hex(0x93A69A)},
        {80, Floatplane, FloatplaneProp, Hex(0x7C8474), Hex(0x4B5A3C)},
        {112, FlyingBoat, FlyingBoatProp, Hex(0xA9BACB), Hex(0x34507A)},
        {62, StubbyFighter, StubbyFighterProp, Hex(0x3F5F8C), Hex(0xE8C23A)},
    };
    return designs[static_cast<int>(kind)];
}

constexpr double kSmallest = 0.42;

}  // namespace

// Size grows as the aircraft comes down the screen: y of zero or less gives 0.42, LowestY or more
// gives 1. Halfway, 0.5 to the power 0.75 is about 0.595 and the scale about 0.765. The clamp also
// keeps pow away from a negative base.
double FrameScale(Kind kind, int frame) {
    double t = std::clamp(FrameState(kind, frame).y / LowestY(kind), 0.0f, 1.0f);
    return kSmallest + (1.0 - kSmallest) * std::pow(t, 0.75);
}

// Radians clockwise on screen, since y grows downward: straight down gives about 1.57, level
// flight to the left about 3.14. Unlike the pitch in AircraftFrames it keeps the sideways
// direction.
double FrameHeading(Kind kind, int frame) {
    FlightState s = FrameState(kind, frame);
    return std::atan2(s.vy, s.vx);
}

// Renders one image for each flight state of a kind. The state gives pitch and facing, FrameScale
// the size; the same matrix then serves body and disc, which are painted on equal canvases with
// the centre as origin, reduced to pixels separately, merged and cropped.
std::vector<RgbaFrame> AircraftFrames(Kind kind) {
    const Design& d = DesignOf(kind);
    std::vector<RgbaFrame> frames;
    for (int k = 0; k < FrameCount(kind); ++k) {
        FlightState s = FrameState(kind, k);
        // Designs are 100 units long, nose to tail: a length of 82 at frame scale 1 makes a unit
        // 0.82 pixels.
        double scale = FrameScale(kind, k) * d.length / 100.0;
        // Room for the shape at whatever pitch, plus a margin: length 82 at scale 1 gives 107 + 8
        // = 115 pixels square.
        int size = static_cast<int>(std::ceil(d.length * 1.3 * FrameScale(kind, k))) + 8;
        double c = size / 2.0;
        Canvas body(size, size, c, c), prop(size, size, c, c);
        // Pitch only: the aircraft stays upright and faces the way it moves sideways.
        bool left = s.vx < 0;
        // The absolute value folds flight to the left onto the right: vx -3 and vy 3 give 45
        // degrees nose down, not 135, and the mirroring below turns the result round.
        double pitch = std::atan2(s.vy, std::fabs(s.vx));
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, c, c);
        // cairo applies the last call first: a point is scaled, pitched, mirrored, then moved to
        // the centre. Mirroring outside the rotation keeps a dive nose-down in both directions.
        if (left) cairo_matrix_scale(&m, -1, 1);
        cairo_matrix_rotate(&m, pitch);
        cairo_matrix_scale(&m, scale, scale);
        Airframe a(body.cr(), m, c, c, d.length * scale * 0.3);
        d.body(a);
        Airframe p(prop.cr(), m, c, c, d.length * scale * 0.3);
        d.prop(p);
        std::vector<Rgba> px = body.Pixels(Edge::kOutline);
        Over(px, prop.Pixels(Edge::kDither));
        frames.push_back(CropFrame(px, size, size, c, c, true));
    }
    return frames;
}

// Paints the smoke behind an aircraft for each of its frames. It walks back along the flight path
// with StateBefore, sets puffs relative to the current position, measures them, then paints them
// on a canvas just large enough. Heavy smoke has larger, darker puffs and burns near the aircraft.
std::vector<RgbaFrame> TrailFrames(Kind kind, bool heavy) {
    const Design& d = DesignOf(kind);
    constexpr double kTicks = 24;  // how far back the smoke reaches
    const uint32_t ki = static_cast<uint32_t>(kind);
    std::vector<RgbaFrame> frames;
    for (int k = 0; k < FrameCount(kind); ++k) {
        FlightState now = StateBefore(kind, k, 0);
        double scale = FrameScale(kind, k) * d.length / 80.0;
        struct P {
            double x, y, r, age;  // age 0 (fresh) to 1 (oldest)
        };
        // Puffs along the path the aircraft came by, close enough to overlap, growing
        // and drifting up a little as they age.
        std::vector<P> puffs;
        // Far enough away that the first sample passes the spacing test whatever its radius.
        double lastX = 1e9, lastY = 1e9;
        for (double t = 1; t <= kTicks; t += 0.25) {
            int whole = static_cast<int>(t);
            // Positions are taken at whole ticks and blended between them: t 3.25 lies a quarter
            // of the way from tick 3 to tick 4. The last step asks StateBefore for tick 25.
            FlightState a = StateBefore(kind, k, whole), b = StateBefore(kind, k, whole + 1);
            double f = t - whole;
            double x = a.x + (b.x - a.x) * f - now.x, y = a.y + (b.y - a.y) * f - now.y;
            double age = t / kTicks;
            // Before scaling, from about 2.7 pixels at t 1 to 9.9 at t 24; heavy smoke reaches
            // about 12.9.
            double r = scale * (2.4 + 7.5 * age) * (heavy ? 1.3 : 1.0);
            // A new puff needs just over half its radius of distance from the last one kept, so
            // slow flight gives fewer puffs and older, larger ones stand farther apart.
            if (std::hypot(x - lastX, y - lastY) < 0.55 * r) continue;
            uint32_t n = static_cast<uint32_t>(puffs.size());
            x += (Noise(static_cast<uint32_t>(k), n, ki) - 0.5) * r * 0.5;
            y += (Noise(static_cast<uint32_t>(k), n, ki + 9) - 0.5) * r * 0.5 - 3 * age * scale;
            puffs.push_back({x, y, r, age});
            // The shifted position is stored, so the next gap is measured from where this puff is
            // painted.
            lastX = x;
            lastY = y;
        }
        // Starting from zero keeps the aircraft's own position inside the frame, even when the
        // puffs all lie to one side.
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const P& p : puffs) {
            minX = std::min(minX, p.x - p.r);
            maxX = std::max(maxX, p.x + p.r);
            minY = std::min(minY, p.y - p.r);
            maxY = std::max(maxY, p.y + p.r);
        }
        int w = static_cast<int>(std::ceil(maxX - minX)) + 6;
        int h = static_cast<int>(std::ceil(maxY - minY)) + 6;
        // Moves the leftmost edge to x 3: minX -40 and maxX 5 give a width of 51 and px 43, with 3
        // pixels free on either side.
        double px = 3 - minX, py = 3 - minY;
        Canvas canvas(w, h, px, py);
        cairo_t* cr = canvas.cr();
        // Oldest first, so the fresh smoke near the aircraft lies on top.
        // Each puff is a dense clump with a thinner fringe, so that it reads as a puff
        // once reduced to opaque or clear pixels; it thins out only as it ages. The
        // frame keeps the size the path gives it: a puff is a little larger than the
        // spacing it was laid out with and the margin takes the difference.
        for (auto it = puffs.rbegin(); it != puffs.rend(); ++it) {
            const P& p = *it;
            double x = px + p.x, y = py + p.y;
            // Falls from 1 when fresh through about 0.77 at half age to 0.3 at the oldest, and
            // drives both which puffs are dropped and how far the others shrink.
            const double left = 1.0 - 0.7 * std::pow(p.age, 1.6);
            uint32_t lump = ki * 977 + static_cast<uint32_t>(k) * 31 +
                            static_cast<uint32_t>(it - puffs.rbegin());
            if (!PuffLeft(lump, ki, left)) continue;
            double r = (p.r * 1.3 + 0.8) * (0.7 + 0.3 * left);
            const double fade = 1.0;
            // Ages below 0.18 cover roughly the last 4.3 ticks; heat falls to 0 where the smoke
            // takes over.
            if (heavy && p.age < 0.18) {
                double heat = 1 - p.age / 0.18;
                RaggedPuff(cr, x, y, r, Mix(Hex(0xE05814), Hex(0xFFC850), heat), Hex(0xB03010), 1.0,
                           lump);
                RaggedPuff(cr, x, y, r * 0.55, Hex(0xFFF4C0), Hex(0xFFA030), 1.0, lump + 1);
            } else if (heavy) {
                Col core = Mix(Hex(0x241E1A), Hex(0x5A5650), p.age);
                Puff(cr, x, y, r, core, Shade(core, 0.7), fade);
                Puff(cr, x + r * 0.15, y - r * 0.2, r * 0.6, Shade(core, 1.25), core, fade);
                // Embers glow through the smoke between ages 0.18 and 0.3, bridging the flame and
                // the plain dark trail.
                if (p.age < 0.3) Puff(cr, x, y, r * 0.45, Hex(0xFFB040), Hex(0xC83A10), 1.0);
            } else {
                Col core = Mix(Hex(0x6E6C68), Hex(0xBAB8B2), p.age);
                Puff(cr, x, y, r, core, Shade(core, 0.78), fade);
                // The sun catches the upper right of the clump.
                Puff(cr, x + r * 0.2, y - r * 0.25, r * 0.55, Shade(core, 1.2), core, fade);
            }
        }
        frames.push_back(canvas.Take(Edge::kDither));
    }
    return frames;
}

// Paints the explosion in 14 frames: a flash, a fireball that turns to smoke, and six airframe
// pieces thrown through it. Fire and pieces have canvases of the same size and centre, so they can
// be reduced differently and then merged. The noise keys for directions, distances and speeds
// leave the frame number out, so a blob or piece follows one path.
std::vector<RgbaFrame> WreckFrames(Kind kind) {
    const Design& d = DesignOf(kind);
    constexpr int kFrames = 14;
    const double size = d.length / 80.0;
    const uint32_t ki = static_cast<uint32_t>(kind);
    const int canvas = static_cast<int>(150 * size) + 20;
    const double c = canvas / 2.0;
    std::vector<RgbaFrame> frames;
    for (int f = 0; f < kFrames; ++f) {
        Canvas fire(canvas, canvas, c, c), parts(canvas, canvas, c, c);
        cairo_t* cr = fire.cr();
        double t = f / double(kFrames - 1);
        if (f == 0) {
            Puff(cr, c, c, 16 * size, Hex(0xFFFFF0), Hex(0xFFE070), 1.0);
        } else {
            // Fireball swells and turns to rising smoke; each blob drifts on its own.
            int blobs = 9;
            for (int b = 0; b < blobs; ++b) {
                double ang = (b + 0.6 * Noise(ki, static_cast<uint32_t>(b), 3)) * 2 * M_PI / blobs;
                // The square root throws the blobs out fast and then slows them: before noise the
                // distance is 4 at t 0, 15 at a quarter and 26 at the end, times size.
                double dist = (4 + 22 * std::sqrt(t)) * size * (0.5 + Noise(b, 4));
                double bx = c + std::cos(ang) * dist;
                double by = c + std::sin(ang) * dist - 18 * t * t * size;
                // Full up to frame 9, then 0.8, 0.6, 0.4 and 0.2 for the last four frames.
                const double left = f > 9 ? 1.0 - (f - 9) / 5.0 : 1.0;
                if (!PuffLeft(static_cast<uint32_t>(b), ki + 40, left)) continue;
                double r =
                    (7 + 16 * std::sqrt(t)) * size * (0.7 + 0.5 * Noise(b, 5)) * (0.6 + 0.4 * left);
                const double alpha = 1.0;
                Col smoke = Mix(Hex(0x3A3430), Hex(0x77736E), t);
                uint32_t lump = ki * 131 + static_cast<uint32_t>(f * 17 + b);
                // True for frames 1 to 5, as 6 / 13 is about 0.46.
                if (t < 0.45) {
                    // Burning fuel: yellow-white at the heart of each billow, orange and
                    // a smoky red at its ragged edge, darker as it cools.
                    double cool = t / 0.45;
                    Col heart = Mix(Hex(0xFFFAD0), Hex(0xFFC040), cool);
                    Col flame = Mix(Hex(0xFF9020), Hex(0xE05010), cool);
                    Col edge = Mix(Hex(0xC83A10), Hex(0x5A2414), cool);
                    RaggedPuff(cr, bx, by, r, flame, edge, 1.0, lump);
                    RaggedPuff(cr, bx - r * 0.1, by + r * 0.1, r * 0.55, heart, flame, 1.0,
                               lump + 5);
                } else {
                    RaggedPuff(cr, bx, by, r, Shade(smoke, 1.15), Shade(smoke, 0.75), alpha, lump);
                    // A glowing core remains through frame 9 (0.69); from frame 10 the smoke is
                    // plain.
                    if (t < 0.75)
                        RaggedPuff(cr, bx, by + r * 0.2, r * 0.45, Hex(0xFF9A30), Hex(0xA02A10),
                                   alpha, lump + 7);
                }
            }
        }
        // Falling pieces of the airframe, thrown out and pulled down.
        if (f >= 1) {
            cairo_t* pc = parts.cr();
            for (int b = 0; b < 6; ++b) {
                // Thrown up and out to both sides, then falling.
                double ang = -M_PI * (0.2 + 0.6 * Noise(ki, b, 7));
                double speed = (1.4 + 1.2 * Noise(ki, b, 8)) * size;
                double ticks = f * 3.0;
                double side = b % 2 ? 1 : -1;
                // `side` alone chooses left or right, three pieces each; without fabs a negative
                // cosine would reverse it.
                double x = c + side * std::fabs(std::cos(ang)) * speed * ticks;
                // A climb of 1.6 pixels a tick at size 1 is halted by the squared term near tick
                // 11, about frame 4, and the piece then falls.
                double y = c + std::sin(ang) * speed * ticks + 0.07 * ticks * ticks * size;
                // A piece whose centre comes within 4 pixels of the edge is left out for that
                // frame, its flame included.
                if (x < 4 || y < 4 || x > canvas - 4 || y > canvas - 4) continue;
                // Save and restore confine the move and spin to this piece; without them the
                // transforms would add up from one piece to the next.
                cairo_save(pc);
                cairo_translate(pc, x, y);
                cairo_rotate(pc, f * (0.5 + Noise(ki, b, 9)) * (b % 2 ? 1 : -1));
                double l = (b == 0 ? 9 : 5 + 3 * Noise(ki, b, 10)) * size;
                Polygon(pc,
                        {{-l, -l * 0.35}, {l, -l * 0.2}, {l * 0.7, l * 0.4}, {-l * 0.8, l * 0.3}});
                Col col = b % 3 == 2 ? d.second : d.main;
                SetColour(pc, Shade(col, 0.9 - 0.04 * f));
                cairo_fill(pc);
                cairo_restore(pc);
                // Flames trail the pieces through frame 10. They go on the fire canvas, so the
                // pieces, merged last, cover them.
                if (f < 11)
                    Puff(cr, x - 2 * size, y - 4 * size, 3.5 * size, Hex(0xFFB040), Hex(0x606060),
                         0.9);
            }
        }
        std::vector<Rgba> px = fire.Pixels(Edge::kDither);
        Over(px, parts.Pixels(Edge::kOutline));
        frames.push_back(CropFrame(px, canvas, canvas, c, c, true));
    }
    return frames;
}

}  // namespace spritegen
