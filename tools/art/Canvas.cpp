/*
 * Wraps a cairo image surface and its context: callers build a path with the shape helpers or raw
 * cairo calls, paint it, and finally encode the pixels. The path is state shared between calls;
 * shape helpers add to it, while fills and strokes paint and clear it. png() leaves the encoding
 * to cairo, whereas jpeg() reads its pixels through rgba(), which undoes cairo's premultiplied
 * alpha. A surface that can't be created or a PNG that can't be encoded ends the program, so
 * callers get no error to check.
 */
#include "tools/art/Canvas.h"

#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace art {

// The surface starts fully transparent. Checking it after cairo_create is fine, since cairo
// returns a context in an error state for a failed surface instead of crashing.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot create a %d x %d image\n", width, height);
        std::exit(1);
    }
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// Takes over both handles and leaves null behind, so the destructor of the moved-from canvas
// releases nothing. That canvas must not be drawn on afterwards.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

void Canvas::fillShaded(Rgb base, double outlineWidth, double alpha) {
    double x0, y0, x1, y1;
    // The extents have to be read before the fill clears the path. They set the gradient's
    // diagonal, so the shading adapts to the shape's size and position. The outline is centred on
    // the path: a width of 3 adds 1.5 px outside the shape, which callers must leave free at the
    // canvas edge.
    cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    Rgb light = base.lighter(0.28), dark = base.darker(0.16);
    cairo_pattern_add_color_stop_rgba(g, 0.0, light.r, light.g, light.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.45, base.r, base.g, base.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1.0, dark.r, dark.g, dark.b, alpha);
    cairo_set_source(cr_, g);
    if (outlineWidth > 0) {
        cairo_fill_preserve(cr_);
        stroke(base.outline(), outlineWidth, alpha);
    } else {
        cairo_fill(cr_);
    }
    cairo_pattern_destroy(g);
}

void Canvas::fillFlat(Rgb base, double alpha) {
    cairo_set_source_rgba(cr_, base.r, base.g, base.b, alpha);
    cairo_fill(cr_);
}

void Canvas::stroke(Rgb colour, double width, double alpha) {
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, alpha);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::roundRect(double x, double y, double w, double h, double radius) {
    // Limits the radius to half the shorter side, where the corners meet; a box of 99 x 7 with
    // radius 4 gets 3.5.
    double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    // Restoring before painting keeps the path but drops the scaling, so a later outline has an
    // even width instead of being stretched with the ellipse. Radii must not be zero, as cairo
    // rejects such a scale.
    cairo_restore(cr_);
}

// Joins two half circles, and cairo adds the straight sides between them. From (0, 0) to (10, 0)
// with half width 2, the first arc runs from (10, -2) to (10, 2) and the second from (0, 2) to (0,
// -2). Equal end points give a full circle.
void Canvas::capsule(double x0, double y0, double x1, double y1, double halfWidth) {
    double a = std::atan2(y1 - y0, x1 - x0);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x1, y1, halfWidth, a - M_PI / 2, a + M_PI / 2);
    cairo_arc(cr_, x0, y0, halfWidth, a + M_PI / 2, a + 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 ? inner : outer;
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
}

namespace {

void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

}  // namespace

double Canvas::textWidth(const std::string& s, double size, bool bold) {
    selectFont(cr_, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    return e.x_advance;
}

void Canvas::text(const std::string& s, double cx, double cy, double size, Rgb fill, Rgb outline,
                  double outlineWidth, bool bold) {
    selectFont(cr_, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    double x = cx - e.x_advance / 2;
    // Centres the font's ascent and descent, not the ink of this string, so texts of one size and
    // cy share a baseline. With ascent 18 and descent 4 the baseline lies 7 px below cy.
    double y = cy + (fe.ascent - fe.descent) / 2;
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, s.c_str());
    if (outlineWidth > 0) {
        cairo_set_source_rgb(cr_, outline.r, outline.g, outline.b);
        // Half of the stroke falls inside the letters and the fill then covers it, so doubling the
        // width leaves outlineWidth visible outside.
        cairo_set_line_width(cr_, outlineWidth * 2);
        cairo_stroke_preserve(cr_);
    }
    cairo_set_source_rgb(cr_, fill.r, fill.g, fill.b);
    cairo_fill(cr_);
}

void Canvas::glow(double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.45, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr_, g);
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr_);
    cairo_pattern_destroy(g);
}

std::vector<uint8_t> Canvas::rgba() const {
    cairo_surface_flush(surface_);
    const uint8_t* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint8_t> out(size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Cairo stores a pixel as one native 32-bit value with alpha on top, so shifting works
            // for either byte order.
            uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            uint8_t a = p >> 24;
            uint8_t* o = &out[(size_t(y) * width_ + x) * 4];
            // Divides out the alpha with rounding and yields 0 where alpha is 0. A stored 64 at
            // alpha 128 becomes (64 * 255 + 64) / 128 = 128.
            auto un = [a](uint32_t c) { return uint8_t(a ? (c * 255 + a / 2) / a : 0); };
            o[0] = un((p >> 16) & 255);
            o[1] = un((p >> 8) & 255);
            o[2] = un(p & 255);
            o[3] = a;
        }
    }
    return out;
}

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<uint8_t> Canvas::png() const {
    cairo_surface_flush(surface_);
    std::vector<uint8_t> out;
    if (cairo_surface_write_to_png_stream(surface_, appendBytes, &out) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: PNG encoding failed\n");
        std::exit(1);
    }
    return out;
}

std::vector<uint8_t> Canvas::jpeg(int quality) const {
    std::vector<uint8_t> px = rgba();
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error handler is set first because creating the compressor may already report errors.
    // The standard handler ends the program on a fatal one.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&info, &mem, &memSize);
    info.image_width = width_;
    info.image_height = height_;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(width_) * 3);
    while (info.next_scanline < info.image_height) {
        const uint8_t* src = &px[size_t(info.next_scanline) * width_ * 4];
        for (int x = 0; x < width_; ++x) {
            // JPEG has no alpha: composite over black, as the pictures are opaque.
            unsigned a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = uint8_t(src[x * 4 + c] * a / 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // The library allocated the buffer and sets its final size on finishing, so the bytes are
    // copied out after that and the buffer is freed here.
    std::vector<uint8_t> out(mem, mem + memSize);
    jpeg_destroy_compress(&info);
    std::free(mem);
    return out;
}

// Blends with the usual over operator, so transparent parts of the other canvas let this one show
// through. The rectangle joins the current path, so a path left unpainted would be filled as well.
void Canvas::paste(const Canvas& other, int x, int y) {
    cairo_save(cr_);
    cairo_set_source_surface(cr_, other.surface(), x, y);
    cairo_rectangle(cr_, x, y, other.width(), other.height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

}  // namespace art
