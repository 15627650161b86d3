/*
 * Paints the battle interface and writes it as separate PNG files. Most painters return a finished
 * canvas by value, and writeBattleUi encodes it under the path the picture is loaded by. Buttons,
 * panels and icons come from the shared widgets and icons helpers, so here they are mostly given a
 * size, a colour and a caption. Captions are drawn into the pictures, so changing a text means
 * writing the files again.
 */
#include <cmath>
#include <string>

#include "tools/art/Battle.h"
#include "tools/art/Canvas.h"
#include "tools/art/Icons.h"
#include "tools/art/Palette.h"
#include "tools/art/Widgets.h"

namespace art {

namespace {

using namespace palette;

// The digit atlas: "/0123456789:" in 22 x 40 cells, white with a dark outline.
Canvas digits() {
    // The characters are in ASCII order without gaps, so a character's cell is its code minus that
    // of the slash. '7' is cell 8, which covers x = 176 to 198 and has its centre at 11 + 22 * 8 =
    // 187.
    const std::string CHARS = "/0123456789:";
    Canvas c(22 * int(CHARS.size()), 40);
    for (size_t i = 0; i < CHARS.size(); ++i)
        c.text(CHARS.substr(i, 1), 11 + 22.0 * i, 20, 30, WHITE, NAVY, 2.5);
    return c;
}

Canvas pad() {
    Canvas c(160, 160);
    c.circle(80, 80, 74);
    // Even-odd keeps the middle of the two circles open, so the pale rim covers radius 62 to 74
    // and the darker disc below isn't tinted by it.
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    c.circle(80, 80, 62);
    c.fillShaded(WHITE, 3, 0.75);
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
    c.circle(80, 80, 62);
    c.fillFlat(NAVY, 0.35);
    cairo_t* cr = c.cr();
    // Quarter turns place the arrow at the top, right, bottom and left in turn. Cairo keeps the
    // path as already transformed, so it stays in place after the restore and can be filled there.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 80, 80);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_move_to(cr, -9, -48);
        cairo_line_to(cr, 0, -58);
        cairo_line_to(cr, 9, -48);
        cairo_close_path(cr);
        cairo_restore(cr);
        c.fillFlat(WHITE, 0.8);
    }
    return c;
}

Canvas knob() {
    Canvas c(72, 72);
    c.circle(36, 36, 32);
    c.fillShaded(Rgb::bytes(120, 180, 255), 3.5);
    c.ellipse(30, 26, 14, 8);
    c.fillFlat(WHITE, 0.5);
    return c;
}

Canvas attackButton() {
    Canvas c(124, 124);
    widgets::roundButton(c, RED);
    Canvas f(64, 64);
    icons::fist(f);
    // An offset of (124 - 64) / 2 = 30 centres the fist on the button.
    c.paste(f, 30, 30);
    return c;
}

// The painter learns the wanted size through the canvas alone, which lets one icon serve several
// sizes.
Canvas iconAt(int w, int h, void (*draw)(Canvas&)) {
    Canvas c(w, h);
    draw(c);
    return c;
}

Canvas board() {
    Canvas c(187, 201);
    widgets::panel(c, 0, 0, 187, 201, 10);
    // Rows sit at y = 167 - 16 i (bottom-up); cairo counts from the top.
    for (int i = 0; i < 9; ++i) {
        // 167 - 16 * i is the row's centre, and the 8 moves up to its top edge. Row 0 covers y =
        // 26 to 42 and row 8 covers 154 to 170, just above the separator at 174. The tinted bottom
        // row at 177 to 193 is centred 16 px from the bottom in the same way.
        double y = 201 - (167 - 16 * i) - 8;
        if (i % 2 == 0) {
            c.roundRect(8, y, 171, 16, 4);
            c.fillFlat(WHITE, 0.07);
        }
        c.text(std::to_string(i + 1), 20, y + 8, 11, GOLD, NAVY, 1);
    }
    cairo_move_to(c.cr(), 10, 201 - 27);
    cairo_line_to(c.cr(), 177, 201 - 27);
    c.stroke(NAVY_LIGHT, 1.5, 0.7);
    c.roundRect(8, 201 - 16 - 8, 171, 16, 4);
    c.fillFlat(GOLD, 0.16);
    c.text("RANKING", 93, 12, 12, GOLD, NAVY, 1.5);
    return c;
}

Canvas clockPlate() {
    Canvas c(140, 42);
    // Starting 12 px above the canvas cuts off the top edge and nearly all of the upper rounding,
    // so the plate seems to hang from the screen's edge. recordPlate does the same.
    c.roundRect(2, -12, 136, 52, 14);
    c.fillShaded(NAVY, 2.5, 0.85);
    return c;
}

Canvas recordPlate() {
    Canvas c(240, 46);
    c.roundRect(2, -12, 236, 56, 14);
    c.fillShaded(NAVY, 2.5, 0.8);
    return c;
}

Canvas mask() {
    Canvas c(40, 40);
    c.roundRect(0, 0, 40, 40, 12);
    c.fillFlat(Rgb{0.02, 0.03, 0.08}, 0.62);
    return c;
}

// The text field of the rename dialog: a light box (the dialog writes dark
// text on it).
Canvas maskField() {
    Canvas c(40, 40);
    c.roundRect(1, 1, 38, 38, 8);
    c.fillFlat(Rgb::bytes(246, 248, 255));
    // The fill used up the path, so the same box is built again for its outline.
    c.roundRect(1, 1, 38, 38, 8);
    c.stroke(NAVY_LIGHT, 2);
    return c;
}

Canvas medal(Rgb metal, const char* label) {
    Canvas c(150, 150);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 40, 80);
    cairo_line_to(cr, 22, 146);
    cairo_line_to(cr, 48, 132);
    cairo_line_to(cr, 62, 146);
    cairo_line_to(cr, 70, 90);
    cairo_move_to(cr, 110, 80);
    cairo_line_to(cr, 128, 146);
    cairo_line_to(cr, 102, 132);
    cairo_line_to(cr, 88, 146);
    cairo_line_to(cr, 80, 90);
    // The two ribbons are left open: the fill closes them by itself, but the outline skips the
    // edge between their upper ends. That gap lies within 38 px of the star's centre, and the star
    // painted next covers at least 52.
    c.fillShaded(RED, 3);
    c.star(75, 66, 62, 52, 16);
    c.fillShaded(metal, 4);
    c.circle(75, 66, 42);
    c.fillShaded(metal.lighter(0.2), 3);
    c.text(label, 75, 68, 40, WHITE, metal.outline(), 3);
    return c;
}

Canvas fragment() {
    Canvas c(52, 44);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 6, 10);
    cairo_line_to(cr, 30, 4);
    cairo_line_to(cr, 46, 18);
    cairo_line_to(cr, 38, 40);
    cairo_line_to(cr, 12, 36);
    cairo_close_path(cr);
    c.fillShaded(Rgb::bytes(180, 120, 255), 3);
    cairo_move_to(cr, 14, 14);
    cairo_line_to(cr, 28, 10);
    c.stroke(WHITE, 3, 0.7);
    return c;
}

}  // namespace

void writeBattleUi(Output& out) {
    out.write("shuzi.png", digits().png());
    out.write("ui/controlPad.png", pad().png());
    out.write("ui/padCenter.png", knob().png());
    out.write("ui/btn_attack.png", attackButton().png());
    {
        Canvas c(80, 80);
        widgets::roundButton(c, Rgb::bytes(70, 110, 200));
        out.write("ui/anniu.png", c.png());
    }
    out.write("ui/shoe.png", iconAt(56, 56, icons::shoe).png());
    out.write("ui/wenhao.png", iconAt(60, 60, icons::question).png());
    out.write("ui/rentou.png", iconAt(30, 30, icons::fist).png());
    out.write("ui/zhugong.png", iconAt(28, 28, icons::assist).png());
    out.write("ui/siwang.png", iconAt(28, 28, icons::skull).png());
    out.write("ui/set.png", iconAt(48, 48, icons::gear).png());
    out.write("ui/damowang.png", iconAt(56, 56, icons::leaderBadge).png());
    out.write("ui/jiantou.png", iconAt(26, 26, icons::arrow).png());
    out.write("ui/time.png", clockPlate().png());
    out.write("ui/record.png", recordPlate().png());
    out.write("ui/paihangbang.png", board().png());
    out.write("mask.png", mask().png());
    out.write("mask1.png", maskField().png());
    out.write("ui/diyi.png", medal(GOLD, "1").png());
    out.write("ui/dier.png", medal(Rgb::bytes(200, 210, 225), "2").png());
    out.write("ui/tong.png", medal(Rgb::bytes(214, 130, 70), "3").png());
    out.write("ui/suipian.png", fragment().png());

    const char* SKILL_FILES[13] = {
        "skill_citie",
        "skill_longjuanfeng",
        "skill_xiti",
        "skill_btn_xuanfeng",
        "skill_jiasu",
        "skill_tilishangxian",
        "skill_xuebao",
        "skill_xixue",
        "skill_btn_chongfeng",
        "skill_btn_dun",
        "xue",
        "chuizi",
        "zhadan",
    };
    // Skills are numbered from 1 and the table from 0, so skill 11 is written as "xue". The
    // table's order has to match the numbers skillBadge takes, and a missing entry would be a null
    // pointer in the concatenation below.
    for (int s = 1; s <= 13; ++s) {
        Canvas c(64, 64);
        icons::skillBadge(c, s);
        out.write(std::string("game/skill_icon/") + SKILL_FILES[s - 1] + ".png", c.png());
    }

    {
        Canvas c = widgets::titledPanel(300, 360, "You were defeated");
        c.text("Back into the arena?", 150, 120, 20, WHITE, NAVY, 2);
        out.write("ui/ui_fuhuo.png", c.png());
    }
    out.write("ui/fuhuo.png", widgets::textButton(190, 70, "Revive", GROUP[0]).png());
    {
        Canvas c = widgets::titledPanel(670, 300, "Leave the battle?");
        c.text("Leaving now ends this match without rewards.", 335, 140, 22, WHITE, NAVY, 2);
        out.write("ui/tuichu.png", c.png());
    }
    out.write("common/quxiao.png", widgets::textButton(160, 64, "Cancel", RED).png());
    out.write("common/queding.png", widgets::textButton(160, 64, "OK", GROUP[0]).png());
    out.write("ui/jiesu.png", widgets::textButton(200, 70, "Finish", ORANGE).png());
}

}  // namespace art
