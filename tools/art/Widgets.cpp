/*
 * Builds panels and buttons by painting shapes over each other, from the shadow up to the text.
 * Each roundRect sets the path that the next fill or stroke uses, so these calls must stay paired
 * and in order. The titled and labelled variants create their own canvas, call the plain drawing
 * function on it and add the text last.
 */
#include "tools/art/Widgets.h"

#include "tools/art/Palette.h"

namespace art::widgets {

using namespace palette;

void panel(Canvas& c, double x, double y, double w, double h, double radius) {
    c.roundRect(x + 3, y + 5, w - 6, h - 6, radius);
    c.fillFlat(Rgb{0, 0, 0}, 0.3);
    c.roundRect(x + 2, y + 2, w - 6, h - 7, radius);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.16, 0.22, 0.44, 0.96);
    cairo_pattern_add_color_stop_rgba(g, 1, NAVY.r, NAVY.g, NAVY.b, 0.96);
    cairo_set_source(c.cr(), g);
    // The path is preserved because the border stroke below reuses it. The pattern can be released
    // before that, since the context holds its own reference.
    cairo_fill_preserve(c.cr());
    cairo_pattern_destroy(g);
    c.stroke(NAVY_LIGHT, 3);
}

Canvas titledPanel(int w, int h, const std::string& title) {
    Canvas c(w, h);
    panel(c, 0, 0, w, h, 22);
    c.roundRect(18, 14, w - 40, 50, 14);
    c.fillFlat(WHITE, 0.08);
    c.text(title, w / 2.0, 40, 30, WHITE, NAVY, 2.5);
    return c;
}

void roundButton(Canvas& c, Rgb colour) {
    // Corners follow the shorter side: a 100x40 button gets a radius of 12.
    double w = c.width(), h = c.height(), r = std::min(w, h) * 0.3;
    c.roundRect(3, 5, w - 6, h - 7, r);
    c.fillFlat(Rgb{0, 0, 0}, 0.3);
    c.roundRect(3, 3, w - 6, h - 8, r);
    c.fillShaded(colour, 3);
    c.roundRect(w * 0.14, h * 0.1, w * 0.72, h * 0.26, r * 0.6);
    c.fillFlat(WHITE, 0.35);
}

Canvas textButton(int w, int h, const std::string& label, Rgb colour) {
    Canvas c(w, h);
    roundButton(c, colour);
    c.text(label, w / 2.0, h / 2.0 - 2, h * 0.42, WHITE, colour.outline(), 2.5);
    return c;
}

}  // namespace art::widgets
