#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// An RGB colour with 0..1 channels; the helpers make the shade and the
// outline of the house style from one base colour.
struct Rgb {
    double r = 0, g = 0, b = 0;
    static Rgb bytes(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
    Rgb darker(double f) const { return {r * (1 - f), g * (1 - f), b * (1 - f)}; }
    Rgb lighter(double f) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f}; }
    // The outline: a darker shade of the fill, never pure black.
    Rgb outline() const { return darker(0.62).lighter(0.06); }
};

// A cairo image surface with the drawing helpers every piece of art uses:
// flat fill with one soft shade lit from the top left, and a dark outline.
// Coordinates are cairo's: origin top-left, y down.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Fills the current path with `base` shaded from light (top left of the
    // path's extents) to a slightly darker bottom right, then outlines it.
    void fillShaded(Rgb base, double outlineWidth = 3.0, double alpha = 1.0);
    void fillFlat(Rgb base, double alpha = 1.0);
    void stroke(Rgb colour, double width, double alpha = 1.0);

    // Path helpers (they only build the path).
    void roundRect(double x, double y, double w, double h, double radius);
    void ellipse(double cx, double cy, double rx, double ry);
    void circle(double cx, double cy, double r) { ellipse(cx, cy, r, r); }
    // A capsule from (x0, y0) to (x1, y1) of the given half width.
    void capsule(double x0, double y0, double x1, double y1, double halfWidth);
    void star(double cx, double cy, double outer, double inner, int points, double turn = 0);

    // Text centred on (cx, cy), Liberation Sans; `outlineWidth` 0 for none.
    void text(const std::string& s, double cx, double cy, double size, Rgb fill, Rgb outline,
              double outlineWidth = 2.0, bool bold = true);
    double textWidth(const std::string& s, double size, bool bold = true);

    // A soft round glow (additive-looking light) centred on (cx, cy).
    void glow(double cx, double cy, double radius, Rgb colour, double alpha = 1.0);

    // Straight-alpha RGBA bytes, rows top to bottom.
    std::vector<uint8_t> rgba() const;
    std::vector<uint8_t> png() const;
    std::vector<uint8_t> jpeg(int quality = 90) const;

    // Copies `other` into this canvas with its top-left at (x, y).
    void paste(const Canvas& other, int x, int y);

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace art
