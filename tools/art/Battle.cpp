/*
 * Paints the arena's pictures with cairo and hands the encoded bytes to an Output under fixed
 * resource paths. writeArena is the entry point: large pieces are built as canvases of their own,
 * while small ones are painted onto canvases that a Sheet supplies. Shapes go down from back to
 * front, so the order of calls inside a painter decides what covers what. A fill or stroke uses up
 * the current path, so shapes built before a single fill are painted together, which some painters
 * rely on.
 */
#include "tools/art/Battle.h"

#include <cmath>
#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/Icons.h"
#include "tools/art/Palette.h"
#include "tools/art/Sheet.h"

namespace art {

namespace {

using namespace palette;

// Ground: two shades of soft green in 60 px cells, with a few blades and
// flowers; 120 x 120 so the arena tiles it 32 x 24 times.
Canvas ground() {
    Canvas c(120, 120);
    cairo_t* cr = c.cr();
    Rgb a = Rgb::bytes(150, 212, 104), b = Rgb::bytes(141, 204, 98);
    // Cell i sits in column i % 2 and row i / 2, so cells 0 and 3 lie on one diagonal and share
    // colour a. With two cells per side, the checkerboard carries on into the next tile.
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, (i % 2) * 60, (i / 2) * 60, 60, 60);
        c.fillFlat((i == 0 || i == 3) ? a : b);
    }
    // Faint seams between cells.
    for (int k = 0; k <= 2; ++k) {
        cairo_move_to(cr, k * 60, 0);
        cairo_line_to(cr, k * 60, 120);
        cairo_move_to(cr, 0, k * 60);
        cairo_line_to(cr, 120, k * 60);
    }
    c.stroke(a.darker(0.08), 1.5, 0.6);
    Scatter s(7);
    // Details stay faint and few: the tile repeats every 120 points and
    // anything striking would show the repetition.
    for (int i = 0; i < 10; ++i) {
        // The ranges leave room for the strokes, which reach 2 px left, 4 px right and 6 px up, so
        // the blades aren't cut at the tile's edge.
        double x = s.range(6, 114), y = s.range(8, 114);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 2, y - 6);
        cairo_move_to(cr, x + 2, y);
        cairo_line_to(cr, x + 4, y - 5);
        c.stroke(a.darker(0.2), 1.5, 0.45);
    }
    for (int i = 0; i < 1; ++i) {
        double x = s.range(10, 110), y = s.range(10, 110);
        Rgb petal = i % 2 ? Rgb::bytes(255, 250, 210) : Rgb::bytes(255, 214, 230);
        for (int p = 0; p < 5; ++p) {
            double an = p * 2 * M_PI / 5;
            c.circle(x + 2.6 * std::cos(an), y + 2.6 * std::sin(an), 1.8);
            c.fillFlat(petal, 0.85);
        }
        c.circle(x, y, 1.5);
        c.fillFlat(GOLD);
    }
    return c;
}

// A hedge of round bushes outside a low stone wall. `wallX` is the wall's
// inner edge in the piece; the piece repeats every `period` pixels along y.
void hedge(Canvas& c, double x0, double x1, double y0, double y1, unsigned seed) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    c.fillFlat(Rgb::bytes(56, 120, 60));
    Scatter s(seed);
    // Bushes of radius up to 32 on a grid of 44 x 40 overlap and spill over the rectangle, so a
    // neighbouring wall has to be painted after the hedge. The flat base shows wherever gaps
    // remain. For border() this gives 13 rows, y = 0 to 480, of 10 bushes, x = 20 to 416.
    for (double y = y0 + 20; y < y1 + 20; y += 40) {
        for (double x = x0 + 20; x < x1 + 20; x += 44) {
            double r = s.range(24, 32);
            double jx = s.range(-8, 8), jy = s.range(-6, 6);
            c.circle(x + jx, y + jy, r);
            c.fillShaded(Rgb::bytes(78, 156, 74).darker(s.range(0, 0.15)), 3);
        }
    }
}

void wallBlocks(Canvas& c, double x, double y, double w, double h, bool vertical) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, x, y, w, h);
    c.fillFlat(STONE.darker(0.35));
    double len = vertical ? h : w, thick = vertical ? w : h;
    // A remainder under 60 px gets no block and stays in the joint colour: 440 px of wall hold 7
    // blocks and leave 20 px.
    int n = int(len / 60);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < 2; ++j) {
            double off = (j % 2) * 30;
            double a = i * 60 + off - 30 * j, blen = 56;
            // In a wall 80 px thick the two courses start at 2 and 42 px and are 36 px wide. Along
            // the wall a block fills 56 of its 60 px, so the joints are 4 px both ways.
            double t0 = j * thick / 2 + 2, tw = thick / 2 - 4;
            if (a < 0) continue;
            if (vertical)
                c.roundRect(x + t0, y + a + 2, tw, blen, 6);
            else
                c.roundRect(x + a + 2, y + t0, blen, tw, 6);
            c.fillShaded(STONE, 2.5);
        }
    }
    (void)cr;
}

// Left border piece (520 x 480): the arena lies beyond its right edge.
Canvas border() {
    Canvas c(520, 480);
    hedge(c, 0, 440, -20, 500, 11);
    wallBlocks(c, 440, 0, 80, 480, true);
    return c;
}

// Bottom-left corner piece (520 x 520): the arena lies beyond its top-right corner.
Canvas corner() {
    Canvas c(520, 520);
    // Both hedge strips come before the walls because their bushes reach up to y = 62 and past x =
    // 440; the walls then trim them to a straight edge.
    hedge(c, 0, 440, 80, 540, 13);
    hedge(c, 0, 520, 80, 100, 13);
    wallBlocks(c, 440, 80, 80, 440, true);
    wallBlocks(c, 0, 0, 520, 80, false);
    // A round tower caps the joint of the two walls.
    c.circle(470, 40, 44);
    c.fillShaded(STONE.lighter(0.1), 3);
    c.circle(470, 40, 26);
    c.fillShaded(STONE.darker(0.15), 2.5);
    return c;
}

void stone(Canvas& c, int kind) {
    cairo_t* cr = c.cr();
    // Soft ground shadow first.
    c.ellipse(50, 82, 42, 12);
    c.fillFlat(Rgb{0, 0, 0}, 0.22);
    if (kind == 1) {
        cairo_move_to(cr, 12, 80);
        cairo_curve_to(cr, 4, 50, 22, 18, 50, 16);
        cairo_curve_to(cr, 80, 14, 96, 46, 90, 80);
        cairo_close_path(cr);
        c.fillShaded(STONE, 3.5);
        cairo_move_to(cr, 30, 40);
        cairo_curve_to(cr, 38, 30, 52, 26, 62, 30);
        c.stroke(STONE.lighter(0.5), 4, 0.8);
        cairo_move_to(cr, 56, 52);
        cairo_line_to(cr, 66, 64);
        cairo_line_to(cr, 62, 74);
        c.stroke(STONE.outline(), 2.5);
    } else {
        c.roundRect(10, 44, 46, 38, 14);
        c.fillShaded(STONE.darker(0.05), 3.5);
        c.roundRect(38, 22, 52, 60, 18);
        c.fillShaded(STONE.lighter(0.08), 3.5);
        cairo_move_to(cr, 50, 34);
        cairo_curve_to(cr, 58, 28, 72, 28, 78, 34);
        c.stroke(STONE.lighter(0.55), 4, 0.8);
    }
}

// Tall grass: a leafy mound with blades of uneven height, back row darker.
void grassTuft(Canvas& c) {
    cairo_t* cr = c.cr();
    c.ellipse(45, 93, 42, 7);
    c.fillFlat(Rgb{0, 0, 0}, 0.16);
    Scatter s(21);
    const Rgb BACK = Rgb::bytes(46, 128, 54), FRONT = Rgb::bytes(80, 170, 70);
    // Layers run from back to front with 7, 6 and 5 blades, spaced 11, 13.2 and 16.5 px apart.
    // Tips start 12 px lower per layer, at 6 to 22, 18 to 34 and 30 to 46, so the rear rows still
    // show above the front one.
    for (int layer = 0; layer < 3; ++layer) {
        Rgb colour = layer == 0 ? BACK : (layer == 1 ? BACK.lighter(0.12) : FRONT);
        int blades = 7 - layer;
        for (int i = 0; i < blades; ++i) {
            double bx = 12 + (66.0 / (blades - 1)) * i + s.range(-3, 3);
            double tipX = bx + s.range(-12, 12);
            double tipY = s.range(6, 22) + layer * 12;
            double w = 9 - layer;
            cairo_move_to(cr, bx - w, 92);
            cairo_curve_to(cr, bx - w * 0.6, 60, tipX - 2, tipY + 20, tipX, tipY);
            cairo_curve_to(cr, tipX + 2, tipY + 20, bx + w * 0.6, 60, bx + w, 92);
            cairo_close_path(cr);
            c.fillShaded(colour, 2.5);
        }
    }
    // The mound hides the blades' roots.
    cairo_move_to(cr, 4, 94);
    cairo_curve_to(cr, 6, 70, 30, 66, 45, 70);
    cairo_curve_to(cr, 60, 66, 86, 70, 86, 94);
    cairo_close_path(cr);
    c.fillShaded(FRONT.darker(0.05), 2.5);
}

// Decorations of "tiled/terrain.png": 60 px cells along one row.
void terrainCell(Canvas& c, int cell) {
    cairo_t* cr = c.cr();
    double x = cell * 60;
    // The cases draw in local coordinates and leave through break, not return, so that the restore
    // below undoes this shift. Otherwise the next cell's offset would add to it.
    cairo_save(cr);
    cairo_translate(cr, x, 0);
    // Cells 0, 2, 3 and 6 have no case of their own and get the pebbles, seeded with 3, 5, 6 and
    // 9.
    switch (cell) {
        case 1: {  // a ring of flat stepping stones
            for (int i = 0; i < 6; ++i) {
                double a = i * M_PI / 3;
                c.ellipse(30 + 16 * std::cos(a), 32 + 12 * std::sin(a), 8, 6);
                c.fillShaded(STONE.lighter(0.2), 2);
            }
            break;
        }
        case 4: {  // a wine jar
            c.ellipse(30, 52, 18, 5);
            c.fillFlat(Rgb{0, 0, 0}, 0.2);
            cairo_move_to(cr, 22, 12);
            cairo_line_to(cr, 38, 12);
            cairo_curve_to(cr, 36, 20, 50, 24, 48, 40);
            cairo_curve_to(cr, 46, 52, 14, 52, 12, 40);
            cairo_curve_to(cr, 10, 24, 24, 20, 22, 12);
            cairo_close_path(cr);
            c.fillShaded(Rgb::bytes(176, 96, 60), 2.5);
            c.roundRect(20, 8, 20, 6, 3);
            c.fillShaded(RED, 2);
            c.roundRect(21, 26, 18, 12, 2);
            c.fillShaded(Rgb::bytes(250, 226, 150), 1.5);
            break;
        }
        case 5: {  // a wooden crate
            c.roundRect(8, 10, 44, 42, 4);
            c.fillShaded(WOOD, 3);
            c.roundRect(13, 15, 34, 32, 2);
            c.stroke(WOOD.outline(), 2);
            cairo_move_to(cr, 14, 16);
            cairo_line_to(cr, 46, 46);
            cairo_move_to(cr, 46, 16);
            cairo_line_to(cr, 14, 46);
            c.stroke(WOOD.darker(0.3), 4);
            break;
        }
        case 7: {  // a puddle with bubbles
            c.ellipse(30, 36, 24, 14);
            c.fillShaded(CYAN.darker(0.1), 2.5, 0.9);
            c.circle(22, 32, 5);
            c.circle(36, 38, 3.5);
            c.circle(38, 28, 2.5);
            c.fillShaded(WHITE, 1.5, 0.8);
            break;
        }
        default: {  // small pebbles
            Scatter s(cell + 3);
            for (int i = 0; i < 4; ++i) {
                c.ellipse(s.range(12, 48), s.range(14, 48), s.range(4, 7), s.range(3, 5));
                c.fillShaded(STONE.lighter(0.15), 1.5);
            }
        }
    }
    cairo_restore(cr);
}

// The status plate: grade slot on the left, name above two bar troughs.
void plate(Canvas& c) {
    cairo_t* cr = c.cr();
    // Plate coordinates are y up from the bottom (46 px): flip for cairo.
    c.roundRect(26, 1, 122, 42, 9);
    c.fillShaded(NAVY, 2, 0.72);
    // Troughs: health at y 20 (8 high), mana at y 11 (5 high), from x 36.
    c.roundRect(35, 46 - 20 - 5, 102, 10, 4);
    // This trough spans 21 to 31 px from the top, so its centre is 20 px above the plate's bottom.
    // At 102 x 10 it leaves a rim of 1 px around a bar of 100 x 8.
    c.fillFlat(Rgb{0.05, 0.06, 0.12}, 0.9);
    c.roundRect(35, 46 - 11 - 3.5, 102, 7, 3);
    c.fillFlat(Rgb{0.05, 0.06, 0.12}, 0.9);
    c.circle(16, 46 - 17, 14);
    c.fillShaded(NAVY.lighter(0.1), 2.5, 0.95);
    (void)cr;
}

// Fills the canvas with a pill and a pale gloss near its top, taking its measures from the canvas
// so that one painter serves bars 6 and 8 px high. Outline width 0 leaves out the dark edge, which
// would eat much of so thin a shape. The requested corner radius is more than fits and roundRect
// limits it: at 8 px the body is 7 px high and gets 3.5 instead of 4.
void bar(Canvas& c, Rgb colour) {
    c.roundRect(0.5, 0.5, c.width() - 1, c.height() - 1, c.height() / 2.0);
    c.fillShaded(colour, 0);
    c.roundRect(2, 1, c.width() - 4, c.height() * 0.35, c.height() * 0.2);
    c.fillFlat(WHITE, 0.45);
}

// Draws a band between radius 9.5 and 13 as one path of two circles. Both turn the same way, so
// the winding rule would fill the hole too; even-odd leaves it open. The rule stays set on the
// context, hence the reset at the end.
void ring(Canvas& c) {
    c.circle(15, 15, 13);
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    c.circle(15, 15, 9.5);
    c.fillShaded(GOLD, 0);
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
}

}  // namespace

void writeArena(Output& out) {
    out.write("game/ground.png", ground().png());
    // JPEG drops alpha, which suits these two pieces: their hedge bases and walls cover the canvas
    // completely.
    out.write("game/bian.jpg", border().jpeg());
    out.write("game/jiao.jpg", corner().jpeg());

    Canvas terrain(480, 60);
    for (int i = 0; i < 8; ++i) terrainCell(terrain, i);
    out.write("tiled/terrain.png", terrain.png());

    Sheet obstacles("game/zudang");
    // add hands out the canvas to paint on, so the sheet is written after its last painter has
    // run.
    stone(obstacles.add("zudang1.png", 100, 96), 1);
    stone(obstacles.add("zudang2.png", 100, 96), 2);
    grassTuft(obstacles.add("caocong.png", 90, 100));
    obstacles.write(out);

    Sheet items("game/daoju");
    icons::propBase(items.add("daoju.png", 64, 40));
    icons::drumstick(items.add("xue.png", 60, 60));
    icons::hammer(items.add("chuizi.png", 60, 60));
    icons::bomb(items.add("bomb.png", 60, 60));
    icons::mushroom(items.add("small_tili.png", 32, 32));
    icons::gem(items.add("big_tili.png", 80, 80));
    items.write(out);

    Sheet plateSheet("game/blood");
    plate(plateSheet.add("di.png", 150, 46));
    ring(plateSheet.add("jingdutiao.png", 30, 30));
    bar(plateSheet.add("tili.png", 100, 6), Rgb::bytes(70, 170, 255));
    // The first three bars take their colours from the palette's GROUP and follow a change there;
    // the others are fixed in this table.
    const struct {
        const char* name;
        Rgb colour;
    } HEALTH_BARS[] = {
        {"lvse.png", GROUP[0]},
        {"chenngse.png", GROUP[1]},
        {"zise.png", GROUP[2]},
        {"blue_white.png", Rgb::bytes(150, 210, 255)},
        {"blue.png", Rgb::bytes(60, 110, 240)},
        {"gray.png", Rgb::bytes(170, 170, 170)},
        {"green.png", Rgb::bytes(90, 200, 60)},
        {"white_blue.png", Rgb::bytes(210, 230, 255)},
        {"yellow.png", Rgb::bytes(255, 220, 40)},
    };
    for (const auto& b : HEALTH_BARS) bar(plateSheet.add(b.name, 100, 8), b.colour);
    plateSheet.write(out);

    Canvas shadow(64, 24);
    shadow.ellipse(32, 12, 30, 10);
    shadow.fillFlat(Rgb{0.05, 0.1, 0.05}, 0.35);
    out.write("game/juese_shadow.png", shadow.png());

    Canvas crown(44, 36);
    icons::crown(crown, 22, 20, 18);
    out.write("game/icon_boss.png", crown.png());
}

}  // namespace art
