#include "tools/art/AppIcon.h"

#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/Fighter.h"
#include "tools/art/Palette.h"

namespace art {

using namespace palette;

namespace {

// The hero's head and raised fists on a rounded navy tile with a light border,
// drawn on a 256-unit grid scaled to `size`.
Canvas appIcon(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_scale(cr, size / 256.0, size / 256.0);
    c.roundRect(8, 8, 240, 240, 48);
    c.fillShaded(NAVY.lighter(0.12), 6);
    c.roundRect(18, 18, 220, 220, 40);
    c.stroke(NAVY_LIGHT, 5, 0.9);
    cairo_save(cr);
    c.roundRect(18, 18, 220, 220, 40);
    cairo_clip(cr);
    c.glow(128, 96, 110, GOLD, 0.35);
    drawMascot(c, 128, 262, 2.3, 3, "6", 150);
    cairo_restore(cr);
    cairo_restore(cr);
    return c;
}

}  // namespace

void writeAppIcons(Output& out) {
    for (int size : APP_ICON_SIZES)
        out.write("icons/brawler_" + std::to_string(size) + ".png", appIcon(size).png());
}

}  // namespace art
