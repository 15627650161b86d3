// Lays PNG files out on one contact sheet for reviewing generated art.
//
// usage: artpreview OUT.png [--bg RRGGBB] [--scale S] IN.png|IN.jpg...
// Images are placed left to right in rows up to 1400 pixels wide, each with
// its file name underneath, on a plain background (default a ground green).

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// JPEG pictures are decoded with libjpeg into an opaque cairo surface.
cairo_surface_t* loadJpeg(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    // Returns a surface in an error state rather than null, so the caller's status check covers
    // this case too.
    if (!f) return cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    // The standard error handler exits the process on a fatal decoding error, so no error return
    // has to be handled after the calls below.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // Must be set after the header is read and before decompression starts. The row buffer relies
    // on it for three bytes per pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, info.output_width, info.output_height);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> row(info.output_width * 3);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row number is saved first.
        unsigned y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (unsigned x = 0; x < info.output_width; ++x) {
            // Cairo pixels are native-endian 32-bit words with red in bits 16 to 23, so the value
            // is built by shifting rather than byte by byte.
            uint32_t px = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = px;
        }
    }
    // Cairo must be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(s);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return s;
}

}  // namespace

// Works in three passes: load the images, compute their spots, then draw. The canvas size is known
// only after the second pass. Options may stand anywhere among the inputs and apply to the whole
// sheet; a repeated option overrides the earlier one.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: artpreview OUT.png [--bg RRGGBB] [--scale S] IN.png...\n");
        return 2;
    }
    unsigned bg = 0x8fcc6a;
    double scale = 1;
    std::vector<cairo_surface_t*> images;
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last, without a value, fails this test and is then treated as a file
        // name.
        if (a == "--bg" && i + 1 < argc) {
            bg = unsigned(std::strtoul(argv[++i], nullptr, 16));
            continue;
        }
        if (a == "--scale" && i + 1 < argc) {
            scale = std::atof(argv[++i]);
            continue;
        }
        // Only a lower-case .jpg ending selects libjpeg; every other name goes to the PNG loader.
        bool jpeg = a.size() > 4 && a.compare(a.size() - 4, 4, ".jpg") == 0;
        cairo_surface_t* s = jpeg ? loadJpeg(a) : cairo_image_surface_create_from_png(a.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "artpreview: %s: not a readable PNG\n", a.c_str());
            return 1;
        }
        images.push_back(s);
        names.push_back(a.substr(a.find_last_of('/') + 1));
    }
    constexpr int MAX_W = 1400, GAP = 12, LABEL = 14;
    struct Spot {
        double x, y;
    };
    std::vector<Spot> spots;
    double x = GAP, y = GAP, rowH = 0, width = 0;
    for (cairo_surface_t* s : images) {
        double w = cairo_image_surface_get_width(s) * scale;
        double h = cairo_image_surface_get_height(s) * scale + LABEL;
        // The second condition keeps an image wider than MAX_W in the current row if it comes
        // first there, instead of leaving an empty row above it.
        if (x + w > MAX_W && x > GAP) {
            x = GAP;
            y += rowH + GAP;
            rowH = 0;
        }
        spots.push_back({x, y});
        // Narrow images still take 60 pixels to make room for the name: one 40 wide advances x by
        // 72. The gap included here also becomes the right margin through width.
        x += std::max(w, 60.0) + GAP;
        width = std::max(width, x);
        rowH = std::max(rowH, h);
    }
    int W = int(width), H = int(y + rowH + GAP);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(out);
    // Splits RRGGBB into fractions: the default 8fcc6a becomes 143, 204 and 106, each over 255.
    cairo_set_source_rgb(cr, ((bg >> 16) & 255) / 255.0, ((bg >> 8) & 255) / 255.0,
                         (bg & 255) / 255.0);
    cairo_paint(cr);
    for (size_t i = 0; i < images.size(); ++i) {
        // Save and restore confine the scale to the image, so label size and position stay in
        // sheet pixels.
        cairo_save(cr);
        cairo_translate(cr, spots[i].x, spots[i].y);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, images[i], 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_font_size(cr, 10);
        // The baseline lies 11 pixels below the image, inside the LABEL band of 14 that the layout
        // added to the height.
        cairo_move_to(cr, spots[i].x,
                      spots[i].y + cairo_image_surface_get_height(images[i]) * scale + 11);
        cairo_show_text(cr, names[i].c_str());
        cairo_surface_destroy(images[i]);
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(out, argv[1]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    if (!ok) {
        std::fprintf(stderr, "artpreview: %s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
