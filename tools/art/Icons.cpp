/*
 * Paints small icons as layered cairo vector art, laid out on a 100 by 100 grid so that the pixel
 * size of the canvas does not matter. The full-picture functions open a Grid and then work from
 * back to front: build a path, fill or stroke it, and let later layers cover earlier ones, which
 * makes the order of calls part of the drawing. The drumstick, hammer and bomb live in helpers
 * that open no Grid, so skillBadge can draw them again at a reduced size on its tile. crown and
 * diamond also open none and draw in whatever coordinates the caller has set up.
 */
#include "tools/art/Icons.h"

#include <cmath>

#include "tools/art/Palette.h"

namespace art::icons {

namespace {

using namespace palette;

// Scales the 100 x 100 design grid onto the canvas for the life of the object.
class Grid {
public:
    // Width and height scale separately, so a 200 by 100 canvas gets factors 2 and 1 and circles
    // come out stretched. The scale multiplies the current transform, so a second Grid alive on
    // the same canvas would scale twice.
    explicit Grid(Canvas& c) : cr_(c.cr()) {
        cairo_save(cr_);
        cairo_scale(cr_, c.width() / 100.0, c.height() / 100.0);
    }
    // Pairs with the save in the constructor, so the caller gets its transform back on leaving the
    // scope. The object must be a named local; a temporary would restore before anything is drawn.
    ~Grid() { cairo_restore(cr_); }

private:
    // Borrowed from the canvas and not destroyed here, so the canvas must outlive the Grid.
    cairo_t* cr_;
};

// Expects grid coordinates to be in force already. The meat is painted last and hides the upper
// end of the bone.
void drumstickShape(Canvas& c) {
    cairo_t* cr = c.cr();
    // Bone with two knobs, then the meat.
    c.capsule(22, 78, 46, 54, 6);
    c.fillShaded(Rgb::bytes(250, 244, 226), 4);
    c.circle(18, 76, 7);
    c.circle(24, 84, 7);
    c.fillShaded(Rgb::bytes(250, 244, 226), 4);
    // Cairo transforms points as they are added and keeps the path across a restore. The ellipse
    // therefore stays tilted by 45 degrees although the fill runs in the upright grid.
    cairo_save(cr);
    cairo_translate(cr, 60, 40);
    cairo_rotate(cr, -M_PI / 4);
    c.ellipse(0, 0, 30, 22);
    cairo_restore(cr);
    c.fillShaded(Rgb::bytes(196, 98, 44), 5);
    c.ellipse(52, 30, 9, 5);
    c.fillFlat(WHITE, 0.5);
}

// Built around its own origin, then moved to the centre and turned 36 degrees anticlockwise, which
// leans the head left and swings the handle's end to the lower right. The handle starts at y -10
// and the head ends at y -6, so the head, drawn second, covers the joint.
void hammerShape(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    cairo_rotate(cr, -M_PI / 5);
    c.roundRect(-6, -10, 12, 52, 5);
    c.fillShaded(WOOD, 4);
    c.roundRect(-30, -36, 60, 30, 8);
    c.fillShaded(Rgb::bytes(170, 180, 200), 5);
    c.roundRect(-26, -32, 52, 8, 4);
    c.fillFlat(WHITE, 0.45);
    cairo_restore(cr);
}

void bombShape(Canvas& c) {
    cairo_t* cr = c.cr();
    c.circle(46, 58, 32);
    c.fillShaded(Rgb::bytes(60, 64, 90), 5);
    c.ellipse(34, 46, 9, 6);
    c.fillFlat(WHITE, 0.55);
    c.roundRect(56, 20, 16, 14, 3);
    c.fillShaded(Rgb::bytes(120, 120, 140), 4);
    cairo_move_to(cr, 66, 20);
    cairo_curve_to(cr, 70, 8, 80, 10, 84, 6);
    c.stroke(WOOD, 4);
    c.star(86, 8, 10, 4, 6);
    c.fillShaded(ORANGE, 2);
}

void tile(Canvas& c, Rgb colour) {
    c.roundRect(5, 5, 90, 90, 18);
    c.fillShaded(colour, 5);
    c.roundRect(12, 10, 76, 26, 12);
    c.fillFlat(WHITE, 0.22);
}

}  // namespace

void propBase(Canvas& c) {
    Grid g(c);
    c.glow(50, 50, 50, GOLD, 0.55);
    c.ellipse(50, 56, 38, 26);
    c.fillShaded(Rgb::bytes(255, 236, 150), 5, 0.9);
    c.ellipse(50, 52, 26, 16);
    c.fillFlat(WHITE, 0.5);
}

void drumstick(Canvas& c) {
    Grid g(c);
    drumstickShape(c);
}

void hammer(Canvas& c) {
    Grid g(c);
    hammerShape(c);
}

void bomb(Canvas& c) {
    Grid g(c);
    bombShape(c);
}

// The stem starts at y 52 and the cap ends at y 60, so the cap has to be drawn second to hide the
// stem's top. The cap's curve only approaches its control points at y 14: its peak is (60 + 3*14 +
// 3*14 + 60) / 8 = 25.5.
void mushroom(Canvas& c) {
    Grid g(c);
    c.roundRect(36, 52, 28, 38, 12);
    c.fillShaded(Rgb::bytes(255, 246, 224), 6);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 6, 60);
    cairo_curve_to(cr, 4, 14, 96, 14, 94, 60);
    cairo_close_path(cr);
    c.fillShaded(RED, 6);
    c.circle(30, 40, 8);
    c.circle(60, 30, 7);
    c.circle(74, 50, 6);
    c.fillFlat(WHITE);
}

void gem(Canvas& c) {
    Grid g(c);
    c.glow(50, 52, 50, CYAN, 0.5);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 30, 22);
    cairo_line_to(cr, 70, 22);
    cairo_line_to(cr, 88, 42);
    cairo_line_to(cr, 50, 88);
    cairo_line_to(cr, 12, 42);
    cairo_close_path(cr);
    c.fillShaded(Rgb::bytes(60, 200, 255), 5);
    // Facet edges: one line across the widest part and a V down to the tip, gathered into a single
    // stroke.
    cairo_move_to(cr, 12, 42);
    cairo_line_to(cr, 88, 42);
    cairo_move_to(cr, 36, 42);
    cairo_line_to(cr, 50, 88);
    cairo_line_to(cr, 64, 42);
    c.stroke(Rgb::bytes(30, 120, 200), 3);
    cairo_move_to(cr, 32, 26);
    cairo_line_to(cr, 46, 26);
    cairo_line_to(cr, 38, 38);
    cairo_close_path(cr);
    c.fillFlat(WHITE, 0.7);
}

// Works around (cx, cy) in the caller's coordinates. `size` is half the width, not the full width:
// at 20, s is 1 and the crown spans 40 across, from 16 above cy to 12 below. Outline values scale
// along with it.
void crown(Canvas& c, double cx, double cy, double size) {
    cairo_t* cr = c.cr();
    double s = size / 20.0;
    cairo_move_to(cr, cx - 18 * s, cy + 12 * s);
    cairo_line_to(cr, cx - 20 * s, cy - 10 * s);
    cairo_line_to(cr, cx - 9 * s, cy);
    cairo_line_to(cr, cx, cy - 16 * s);
    cairo_line_to(cr, cx + 9 * s, cy);
    cairo_line_to(cr, cx + 20 * s, cy - 10 * s);
    cairo_line_to(cr, cx + 18 * s, cy + 12 * s);
    cairo_close_path(cr);
    c.fillShaded(GOLD, 2.5 * s);
    c.circle(cx, cy + 5 * s, 3 * s);
    c.fillShaded(RED, 1.5 * s);
}

// `skill` must be at least 1, since 0 would give index -1 in the colour table. Values above 13
// wrap around for the tile colour but still draw the bomb: 14 gets the first colour with the
// default picture.
void skillBadge(Canvas& c, int skill) {
    Grid g(c);
    cairo_t* cr = c.cr();
    static const Rgb TILE[] = {
        Rgb::bytes(230, 70, 70),  Rgb::bytes(80, 190, 230), Rgb::bytes(70, 110, 230),
        Rgb::bytes(150, 80, 220), Rgb::bytes(250, 190, 40), Rgb::bytes(60, 170, 255),
        Rgb::bytes(250, 120, 40), Rgb::bytes(200, 30, 70),  Rgb::bytes(240, 90, 40),
        Rgb::bytes(70, 150, 110), Rgb::bytes(240, 160, 90), Rgb::bytes(130, 140, 160),
        Rgb::bytes(90, 90, 120),
    };
    tile(c, TILE[(skill - 1) % 13]);
    switch (skill) {
        case 1:  // magnet
            // cairo_arc draws a line from any current point to its start, so the path has to begin
            // empty.
            cairo_new_path(cr);
            cairo_arc(cr, 50, 48, 24, M_PI, 2 * M_PI);
            cairo_line_to(cr, 74, 74);
            cairo_line_to(cr, 60, 74);
            cairo_line_to(cr, 60, 48);
            // The negative direction takes the inner arc back over the top; plain cairo_arc from 0
            // to pi would sweep through the bottom. Radii 24 and 10 leave a band of 14, the same
            // width as the legs and their tips.
            cairo_arc_negative(cr, 50, 48, 10, 0, M_PI);
            cairo_line_to(cr, 40, 74);
            cairo_line_to(cr, 26, 74);
            cairo_close_path(cr);
            c.fillShaded(RED.lighter(0.1), 4);
            c.roundRect(26, 66, 14, 10, 2);
            c.roundRect(60, 66, 14, 10, 2);
            c.fillShaded(Rgb::bytes(220, 226, 240), 3);
            break;
        case 2:  // tornado
            for (int i = 0; i < 5; ++i) {
                // Half-widths shrink 34, 28, 22, 16, 10 while y steps by 11 and the centre sways 4
                // to either side.
                double w = 34 - i * 6, y = 28 + i * 11;
                c.ellipse(50 + (i % 2 ? 4 : -4), y, w, 6);
                c.fillShaded(WHITE, 3);
            }
            break;
        case 3:  // energy drain: a drop pulled by an arrow
            cairo_move_to(cr, 50, 20);
            cairo_curve_to(cr, 66, 44, 72, 56, 72, 64);
            // The arc starts at (72, 64), exactly where the curve ends, and runs through the
            // bottom to (28, 64), so the outline has no kink from a joining line.
            cairo_arc(cr, 50, 64, 22, 0, M_PI);
            cairo_curve_to(cr, 28, 56, 34, 44, 50, 20);
            cairo_close_path(cr);
            c.fillShaded(CYAN, 4);
            cairo_move_to(cr, 40, 62);
            cairo_line_to(cr, 60, 62);
            cairo_move_to(cr, 52, 54);
            cairo_line_to(cr, 60, 62);
            cairo_line_to(cr, 52, 70);
            c.stroke(WHITE, 5);
            break;
        case 4:  // vortex slash: a swirl of blades
            for (int i = 0; i < 3; ++i) {
                cairo_save(cr);
                cairo_translate(cr, 50, 52);
                cairo_rotate(cr, i * 2 * M_PI / 3);
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, 10, -30, 30, -30, 34, -14);
                cairo_curve_to(cr, 24, -20, 12, -14, 0, 0);
                cairo_close_path(cr);
                // Restoring before the fill keeps the blade's rotated points, as the path is not
                // part of the saved state.
                cairo_restore(cr);
                c.fillShaded(Rgb::bytes(230, 236, 255), 3.5);
            }
            break;
        case 5:  // speed boost: lightning bolt
            cairo_move_to(cr, 58, 14);
            cairo_line_to(cr, 30, 56);
            cairo_line_to(cr, 48, 56);
            cairo_line_to(cr, 40, 88);
            cairo_line_to(cr, 72, 42);
            cairo_line_to(cr, 54, 42);
            cairo_close_path(cr);
            c.fillShaded(WHITE.darker(0.02), 4);
            break;
        case 6:  // energy boost: battery with an arrow
            c.roundRect(30, 26, 40, 58, 8);
            c.fillShaded(WHITE, 4);
            c.roundRect(42, 18, 16, 10, 3);
            c.fillShaded(WHITE, 3);
            cairo_move_to(cr, 50, 36);
            cairo_line_to(cr, 64, 54);
            cairo_line_to(cr, 55, 54);
            cairo_line_to(cr, 55, 74);
            cairo_line_to(cr, 45, 74);
            cairo_line_to(cr, 45, 54);
            cairo_line_to(cr, 36, 54);
            cairo_close_path(cr);
            c.fillShaded(Rgb::bytes(40, 200, 90), 3);
            break;
        case 7:  // super crit: burst with "!"
            c.star(50, 52, 38, 20, 8);
            c.fillShaded(GOLD, 4);
            c.text("!", 50, 52, 44, RED, RED.outline(), 2);
            break;
        case 8:  // lifesteal: heart with a drop
            cairo_move_to(cr, 50, 82);
            cairo_curve_to(cr, 10, 56, 18, 20, 50, 36);
            cairo_curve_to(cr, 82, 20, 90, 56, 50, 82);
            cairo_close_path(cr);
            c.fillShaded(Rgb::bytes(255, 90, 120), 4);
            c.ellipse(40, 44, 8, 5);
            c.fillFlat(WHITE, 0.6);
            break;
        case 9:  // brutal charge: fist with speed lines
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, 14, 36 + i * 14);
                cairo_line_to(cr, 36, 36 + i * 14);
            }
            c.stroke(WHITE, 5);
            c.roundRect(40, 30, 44, 40, 14);
            c.fillShaded(GLOVE.lighter(0.15), 4);
            c.roundRect(48, 36, 28, 10, 4);
            c.fillFlat(WHITE, 0.4);
            break;
        case 10:  // shield
            cairo_move_to(cr, 50, 16);
            cairo_line_to(cr, 80, 28);
            cairo_curve_to(cr, 80, 60, 66, 78, 50, 88);
            cairo_curve_to(cr, 34, 78, 20, 60, 20, 28);
            cairo_close_path(cr);
            c.fillShaded(Rgb::bytes(120, 200, 255), 4);
            cairo_move_to(cr, 50, 26);
            cairo_line_to(cr, 50, 78);
            c.stroke(WHITE, 4, 0.7);
            break;
        case 11: {
            // Maps 0..100 to 12..88, inside the tile's 5..95. Translating first keeps the offset
            // at 12; after the scale it would shrink to 9.12. The Shape helper is called because
            // drumstick() would open a second Grid.
            cairo_save(cr);
            cairo_translate(cr, 12, 12);
            cairo_scale(cr, 0.76, 0.76);
            drumstickShape(c);
            cairo_restore(cr);
            break;
        }
        case 12: {
            cairo_save(cr);
            cairo_translate(cr, 12, 12);
            cairo_scale(cr, 0.76, 0.76);
            hammerShape(c);
            cairo_restore(cr);
            break;
        }
        // Skill 13 lands here, as does any number without a case of its own.
        default: {
            cairo_save(cr);
            cairo_translate(cr, 12, 12);
            cairo_scale(cr, 0.76, 0.76);
            bombShape(c);
            cairo_restore(cr);
        }
    }
}

void shoe(Canvas& c) {
    Grid g(c);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 30, 20);
    cairo_line_to(cr, 54, 20);
    cairo_line_to(cr, 56, 50);
    cairo_curve_to(cr, 80, 54, 92, 62, 90, 76);
    cairo_line_to(cr, 18, 76);
    cairo_line_to(cr, 18, 50);
    cairo_close_path(cr);
    c.fillShaded(Rgb::bytes(255, 120, 60), 5);
    c.roundRect(14, 74, 80, 10, 4);
    c.fillShaded(WHITE, 4);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 6, 36 + i * 12);
        cairo_line_to(cr, 16, 36 + i * 12);
    }
    c.stroke(WHITE, 4);
}

void question(Canvas& c) {
    Grid g(c);
    c.circle(50, 50, 42);
    c.fillShaded(Rgb::bytes(90, 110, 160), 5);
    c.text("?", 50, 52, 62, WHITE, NAVY, 3);
}

void fist(Canvas& c) {
    Grid g(c);
    c.roundRect(16, 22, 68, 60, 20);
    c.fillShaded(GLOVE, 6);
    cairo_t* cr = c.cr();
    // Finger gaps at x 33, 50 and 67 split the 68 wide block into four equal parts.
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, 16 + i * 17, 26);
        cairo_line_to(cr, 16 + i * 17, 44);
    }
    c.stroke(GLOVE.outline(), 4);
    c.roundRect(24, 28, 40, 10, 5);
    c.fillFlat(WHITE, 0.4);
}

void assist(Canvas& c) {
    Grid g(c);
    c.circle(50, 50, 40);
    c.fillShaded(Rgb::bytes(60, 200, 120), 6);
    c.roundRect(42, 22, 16, 56, 5);
    c.roundRect(22, 42, 56, 16, 5);
    c.fillShaded(WHITE, 3);
}

void skull(Canvas& c) {
    Grid g(c);
    c.circle(50, 44, 34);
    c.fillShaded(Rgb::bytes(240, 240, 236), 6);
    // The jaw overlaps the round head and uses the same colour, so the two read as one piece.
    c.roundRect(32, 60, 36, 26, 8);
    c.fillShaded(Rgb::bytes(240, 240, 236), 6);
    c.ellipse(37, 46, 9, 10);
    c.ellipse(63, 46, 9, 10);
    c.fillFlat(INK);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 42 + i * 8, 72);
        cairo_line_to(cr, 42 + i * 8, 84);
    }
    c.stroke(INK, 3);
}

void gear(Canvas& c) {
    Grid g(c);
    c.star(50, 50, 44, 34, 8);
    c.fillShaded(Rgb::bytes(200, 210, 230), 6);
    // The hub is painted over the wheel, not cut out of it, so the background does not show
    // through.
    c.circle(50, 50, 14);
    c.fillFlat(NAVY);
}

void arrow(Canvas& c) {
    Grid g(c);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 50, 6);
    cairo_line_to(cr, 92, 70);
    cairo_line_to(cr, 64, 70);
    cairo_line_to(cr, 64, 94);
    cairo_line_to(cr, 36, 94);
    cairo_line_to(cr, 36, 70);
    cairo_line_to(cr, 8, 70);
    cairo_close_path(cr);
    c.fillShaded(RED, 6);
}

void leaderBadge(Canvas& c) {
    Grid g(c);
    c.circle(50, 50, 44);
    c.fillShaded(Rgb::bytes(200, 40, 60), 6);
    // Size 24 gives s = 1.2, so the crown spans y 32.8 to 66.4; passing 52 as its centre puts it
    // almost in the middle of the disc.
    crown(c, 50, 52, 24);
}

// Uses the caller's coordinates. `size` is the full width here, unlike in crown, and the height is
// 0.85 of it: size 48 gives 48 by 40.8, reaching further below cy than above.
void diamond(Canvas& c, double cx, double cy, double size) {
    cairo_t* cr = c.cr();
    double s = size / 2;
    cairo_move_to(cr, cx - s * 0.55, cy - s * 0.7);
    cairo_line_to(cr, cx + s * 0.55, cy - s * 0.7);
    cairo_line_to(cr, cx + s, cy - s * 0.2);
    cairo_line_to(cr, cx, cy + s);
    cairo_line_to(cr, cx - s, cy - s * 0.2);
    cairo_close_path(cr);
    // The floors keep the edges visible on small stones. Both take over below size 24, where size
    // / 16 is 1.5 and size / 24 is 1.
    c.fillShaded(Rgb::bytes(90, 210, 255), std::max(1.5, size / 16));
    cairo_move_to(cr, cx - s, cy - s * 0.2);
    cairo_line_to(cr, cx + s, cy - s * 0.2);
    c.stroke(Rgb::bytes(40, 130, 210), std::max(1.0, size / 24));
}

}  // namespace art::icons
