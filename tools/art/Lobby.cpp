/*
 * Pictures are painted back to front on a fresh Canvas, then writeLobby() encodes each one as PNG
 * or JPEG and hands it to Output under a fixed relative path. Shapes are first added to the cairo
 * path and a later fill or stroke paints them together, so shapes gathered before one call share
 * its colour and outline. Coordinates are pixels with y growing downwards. The SKILLS and TALENTS
 * tables supply both file names and wording, and their row order selects the matching symbol. The
 * drawing functions share no changing state; writeLobby() leaves Output::finish() to its caller.
 */
#include "tools/art/Lobby.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/Fighter.h"
#include "tools/art/Icons.h"
#include "tools/art/Palette.h"
#include "tools/art/Widgets.h"

// The title, loading and lobby pictures, the lobby's widgets and dialogs,
// the skill and talent pictures the tables name, and the lobby's particles.

namespace art {

namespace {

using namespace palette;

// Paints over the whole canvas, so it must be the first layer of a picture. The gradient runs from
// y 0 to the canvas height.
void sky(Canvas& c, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height());
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(c.cr(), g);
    cairo_paint(c.cr());
    // cairo_set_source() holds its own reference, so this drops only the one created here. Without
    // it each picture would leak a pattern.
    cairo_pattern_destroy(g);
}

// Gathers three puffs and a flat base into one path and fills it once, which keeps the 0.9 opacity
// even where they overlap. (x, y) is the centre of the left puff; at s = 1 the cloud spans x - 22
// to x + 78.
void cloud(Canvas& c, double x, double y, double s) {
    c.circle(x, y, 22 * s);
    c.circle(x + 26 * s, y - 10 * s, 28 * s);
    c.circle(x + 56 * s, y, 22 * s);
    c.roundRect(x - 10 * s, y - 4 * s, 86 * s, 26 * s, 12 * s);
    c.fillFlat(WHITE, 0.9);
}

// Traces a sine ridge and closes it along the bottom edge, so everything below the ridge is filled
// and nearer hills must be drawn later. x is divided by `period` in radians, so a full wave is 2
// pi times longer: 90 gives about 565 pixels. The ridge stays within `amp` of baseY, 306 to 354
// for 330 and 24.
void hills(Canvas& c, double baseY, Rgb colour, double amp, double period, double phase) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 0, c.height());
    // The step of 8 lands exactly on the right edge of a 960 canvas. With a width that is not a
    // multiple of 8 the ridge would stop short and the corner would be cut by a slanted line.
    for (int x = 0; x <= c.width(); x += 8)
        cairo_line_to(cr, x, baseY - amp * std::sin(x / period + phase));
    cairo_line_to(cr, c.width(), c.height());
    cairo_close_path(cr);
    c.fillShaded(colour, 0);
}

// Draws the name twice, first in black shifted by (4, 6) as a drop shadow, then in gold over it.
// The subtitle scales with `size`: at 96 it sits 69 pixels lower and is about 31 high.
void logo(Canvas& c, double cx, double cy, double size) {
    c.text("BRAWLER", cx + 4, cy + 6, size, Rgb{0, 0, 0}, Rgb{0, 0, 0}, 6);
    c.text("BRAWLER", cx, cy, size, GOLD, Rgb::bytes(140, 40, 20), 6);
    c.text("ARENA OF NINE", cx, cy + size * 0.72, size * 0.32, WHITE, NAVY, 3);
}

// Layers go from far to near: sky, sun glow, clouds, two rows of hills, floor, fighters, and the
// logo last so that nothing covers it.
Canvas title() {
    Canvas c(960, 540);
    sky(c, Rgb::bytes(90, 170, 255), Rgb::bytes(200, 236, 255));
    c.glow(800, 90, 160, Rgb::bytes(255, 240, 170), 0.9);
    cloud(c, 90, 110, 1.2);
    cloud(c, 620, 70, 0.9);
    hills(c, 330, Rgb::bytes(110, 190, 110), 24, 90, 0.5);
    hills(c, 390, Rgb::bytes(130, 206, 100), 18, 70, 2.0);
    // The arena floor in front.
    c.ellipse(480, 520, 560, 120);
    c.fillShaded(Rgb::bytes(150, 212, 104), 4);
    // The start button sits at the bottom centre; the hero cheers above it.
    drawMascot(c, 215, 500, 2.3, 1, "5", 0);
    // The outer fighters stand 265 pixels either side of the centre line at 480; move both to keep
    // the picture balanced.
    drawMascot(c, 745, 500, 2.3, 2, "5", 0);
    drawMascot(c, 480, 405, 2.0, 3, "6", 150);
    logo(c, 480, 110, 96);
    return c;
}

Canvas loadingPicture() {
    Canvas c(960, 540);
    sky(c, Rgb::bytes(40, 60, 130), Rgb::bytes(110, 150, 230));
    hills(c, 360, Rgb::bytes(80, 150, 90), 20, 80, 1.0);
    c.ellipse(480, 560, 600, 150);
    c.fillShaded(Rgb::bytes(150, 212, 104), 4);
    // The fighters stand at x 300, 480 and 660. The loop index is also passed on as the argument
    // before the pose string, and the middle one gets a different string from its neighbours.
    for (int i = 0; i < 3; ++i) drawMascot(c, 300 + 180 * i, 520, 1.8, i, i == 1 ? "6" : "5", 0);
    logo(c, 480, 130, 72);
    c.text("Get ready to brawl!", 480, 270, 30, WHITE, NAVY, 3);
    c.text("Eat mushrooms and gems to grow - the heaviest team wins.", 480, 306, 20, WHITE, NAVY,
           2);
    return c;
}

Canvas lobbyBackground() {
    Canvas c(960, 540);
    sky(c, Rgb::bytes(110, 190, 255), Rgb::bytes(220, 244, 255));
    c.glow(860, 80, 140, Rgb::bytes(255, 244, 180), 0.9);
    cloud(c, 160, 90, 1.0);
    cloud(c, 520, 60, 0.8);
    // A distant island with the arena's wall.
    c.ellipse(300, 360, 260, 60);
    // The island reaches down to y 420, below the sea's top edge at 380. The sea therefore has to
    // be painted after it to give it a straight waterline.
    c.fillShaded(Rgb::bytes(120, 196, 100), 3);
    c.roundRect(220, 300, 160, 40, 12);
    c.fillShaded(STONE, 3);
    // The sea fills the lower part; the water strips scroll over it.
    cairo_rectangle(c.cr(), 0, 380, 960, 160);
    c.fillShaded(Rgb::bytes(50, 150, 220), 0);
    return c;
}

// A water strip twice the screen wide with a wave period dividing 960, so
// that jumping back by 960 points cannot be seen.
Canvas waterStrip(Rgb colour, double amp, double alpha) {
    // The wave is 160 pixels long, so 960 holds exactly 6 of them. The sampling step of 6 divides
    // 960 as well (160 steps), so even the straight segments between samples repeat exactly. A new
    // width, wavelength or step must keep both divisions whole, or the jump will show.
    Canvas c(1920, 120);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 0, 120);
    for (int x = 0; x <= 1920; x += 6)
        cairo_line_to(cr, x, 30 - amp * std::sin(x * 2 * M_PI / 160));
    cairo_line_to(cr, 1920, 120);
    cairo_close_path(cr);
    c.fillShaded(colour, 0, alpha);
    // Adds one foam curve per wave, 12 in all, and strokes them together. Each stays between 30
    // and 90 of its 160 pixel wave, so none crosses the seam at 960.
    for (int x = 0; x < 1920; x += 160) {
        cairo_move_to(cr, x + 30, 34);
        cairo_curve_to(cr, x + 50, 26, x + 70, 26, x + 90, 34);
    }
    c.stroke(WHITE, 4, 0.6);
    return c;
}

// The hull comes first, then the mast, whose foot overlaps the hull's top edge by 2 pixels so no
// gap shows. The sails start 2 pixels to either side of the mast.
Canvas boat() {
    Canvas c(220, 180);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 10, 120);
    cairo_line_to(cr, 210, 120);
    cairo_line_to(cr, 180, 170);
    cairo_line_to(cr, 40, 170);
    cairo_close_path(cr);
    c.fillShaded(WOOD, 4);
    c.roundRect(104, 10, 10, 112, 4);
    c.fillShaded(WOOD.darker(0.2), 3);
    cairo_move_to(cr, 116, 16);
    cairo_line_to(cr, 196, 100);
    cairo_line_to(cr, 116, 104);
    cairo_close_path(cr);
    c.fillShaded(WHITE, 3);
    cairo_move_to(cr, 102, 20);
    cairo_line_to(cr, 40, 100);
    cairo_line_to(cr, 102, 104);
    cairo_close_path(cr);
    c.fillShaded(GROUP[1].lighter(0.3), 3);
    return c;
}

// A battle button: a framed scene with one fighter (solo) or a team of three.
Canvas battleCard(Rgb colour, int fighters) {
    // Any count other than 1 gives the team scene.
    Canvas c(230, 220);
    widgets::roundButton(c, colour);
    c.roundRect(16, 16, 198, 180, 24);
    c.fillShaded(Rgb::bytes(150, 212, 104), 3);
    if (fighters == 1) {
        drawMascot(c, 115, 186, 1.7, 3, "5", 0);
    } else {
        // The two rear fighters are smaller, stand higher up and are drawn first, so the larger
        // middle one overlaps them and appears to be in front.
        drawMascot(c, 62, 170, 1.15, 0, "5", 0);
        drawMascot(c, 168, 170, 1.15, 0, "5", 0);
        drawMascot(c, 115, 190, 1.35, 3, "6", 150);
    }
    return c;
}

// The parts stack as box, lid, ribbon and bow. The lid overhangs the box by 6 pixels on each side,
// and ribbon and bow are both centred on x 55.
Canvas freeBox() {
    Canvas c(110, 100);
    c.roundRect(10, 40, 90, 54, 8);
    c.fillShaded(Rgb::bytes(230, 70, 90), 4);
    c.roundRect(4, 26, 102, 22, 6);
    c.fillShaded(Rgb::bytes(250, 100, 110), 4);
    c.roundRect(46, 26, 18, 68, 3);
    c.fillShaded(GOLD, 3);
    c.ellipse(40, 18, 16, 10);
    c.ellipse(70, 18, 16, 10);
    // The bow loops are stroked twice, so their path is built twice. The wide 6 pixel stroke goes
    // first and the 3 pixel gold one covers its middle, leaving a 1.5 pixel dark edge on each
    // side.
    c.stroke(GOLD.outline(), 6);
    c.ellipse(40, 18, 16, 10);
    c.ellipse(70, 18, 16, 10);
    c.stroke(GOLD, 3);
    return c;
}

Canvas selector() {
    // Three bands: battle, skills, talents (top to bottom).
    // The layout writes the tab names; each band gets a coloured badge above its name.
    Canvas c(120, 360);
    widgets::panel(c, 0, 0, 120, 360, 18);
    for (int i = 0; i < 3; ++i) {
        // Band centres fall at 60, 180 and 300, which puts the badges at y 26, 146 and 266 and
        // leaves the middle of each band free for its name.
        double cy = 60 + i * 120;
        c.circle(60, cy - 34, 14);
        c.fillShaded(i == 0 ? RED : (i == 1 ? BLUE : GROUP[0]), 2.5);
    }
    cairo_t* cr = c.cr();
    // Starts at 1 because only the inner borders, at y 120 and 240, get a line.
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, 14, i * 120);
        cairo_line_to(cr, 106, i * 120);
    }
    c.stroke(NAVY_LIGHT, 2, 0.6);
    return c;
}

// An arrowhead pointing right with its tip at (27, 15). The last point, (9, 15), cuts the notch
// into its back edge.
Canvas pointer() {
    Canvas c(30, 30);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 3, 5);
    cairo_line_to(cr, 27, 15);
    cairo_line_to(cr, 3, 25);
    cairo_line_to(cr, 9, 15);
    cairo_close_path(cr);
    c.fillShaded(GOLD, 3);
    return c;
}

// Draws a capsule with an optional symbol in its left end. `icon` matters only when withIcon is
// true: 0 gives a diamond, any other value a star.
Canvas topBar(int w, int h, bool withIcon, int icon) {
    Canvas c(w, h);
    // The radius is half the inner height, which makes the ends full half circles: at h = 36 the
    // bar is 32 high with a radius of 16. The symbol is centred at h / 2, so it sits in the round
    // end at any height.
    c.roundRect(2, 2, w - 4, h - 4, h / 2.0 - 2);
    c.fillShaded(NAVY, 2.5, 0.85);
    if (withIcon) {
        if (icon == 0) {
            icons::diamond(c, h / 2.0, h / 2.0, h * 0.7);
        } else {
            c.star(h / 2.0, h / 2.0, h * 0.38, h * 0.18, 5);
            c.fillShaded(GOLD, 2);
        }
    }
    return c;
}

// Label size follows the height, not the width, and long text is not shrunk: at h = 44 it is about
// 18 pixels, so the caller must choose a width that holds the label. An empty label leaves a plain
// button.
Canvas smallButton(int w, int h, Rgb colour, const std::string& label) {
    Canvas c(w, h);
    widgets::roundButton(c, colour);
    if (!label.empty()) c.text(label, w / 2.0, h / 2.0 - 1, h * 0.42, WHITE, colour.outline(), 2);
    return c;
}

Canvas closeButton(int size) {
    Canvas c(size, size);
    c.circle(size / 2.0, size / 2.0, size / 2.0 - 3);
    c.fillShaded(RED, 3);
    cairo_t* cr = c.cr();
    // The cross runs from 32% to 68% of the size, about 15 to 33 on a 48 pixel button. Both bars
    // are in one path and share one stroke.
    double a = size * 0.32, b = size * 0.68;
    cairo_move_to(cr, a, a);
    cairo_line_to(cr, b, b);
    cairo_move_to(cr, b, a);
    cairo_line_to(cr, a, b);
    c.stroke(WHITE, size * 0.1);
    return c;
}

// The disc is finished before the pencil's path is begun, since the two need different fills.
Canvas pencil() {
    Canvas c(44, 44);
    c.circle(22, 22, 19);
    c.fillShaded(Rgb::bytes(80, 160, 240), 3);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, 22, 22);
    cairo_rotate(cr, M_PI / 4);
    c.roundRect(-4, -13, 8, 22, 2);
    // Cairo keeps the path outside the saved state and stores its points already transformed. The
    // bar therefore stays rotated by 45 degrees after the restore, while fill and outline are
    // applied under the normal matrix.
    cairo_restore(cr);
    c.fillShaded(GOLD, 2);
    return c;
}

Canvas dice() {
    Canvas c(60, 60);
    c.roundRect(6, 6, 48, 48, 10);
    c.fillShaded(WHITE, 3.5);
    // The five pips of a die, spaced evenly around the centre (30, 30). They are gathered into one
    // path for a single fill.
    const double DOTS[5][2] = {{18, 18}, {42, 18}, {30, 30}, {18, 42}, {42, 42}};
    for (const auto& d : DOTS) c.circle(d[0], d[1], 4.5);
    c.fillFlat(RED);
    return c;
}

// The faint white band covers 55% of the height, 82.5 of 150, and lightens the upper part of the
// card like a gloss.
Canvas cardFrame(int w, int h) {
    Canvas c(w, h);
    c.roundRect(3, 3, w - 6, h - 6, 14);
    c.fillShaded(Rgb::bytes(60, 90, 170), 3);
    c.roundRect(10, 10, w - 20, h * 0.55, 10);
    c.fillFlat(WHITE, 0.12);
    return c;
}

// As in topBar(), the radius is half the inner height, so the ends are round at any size.
Canvas barBack(int w, int h) {
    Canvas c(w, h);
    c.roundRect(1, 1, w - 2, h - 2, h / 2.0 - 1);
    c.fillShaded(Rgb{0.08, 0.1, 0.2}, 2, 0.9);
    return c;
}

// Text shrunk until it fits `width`.
void fitText(Canvas& c, const std::string& s, double cx, double cy, double size, double width,
             Rgb fill, bool bold) {
    while (size > 8 && c.textWidth(s, size, bold) > width) size -= 0.5;
    // The size drops in steps of 0.5 and the loop stops at 8 even if the text is still wider than
    // `width`, so very long wording can run past its space. Text that fits at once keeps the size
    // asked for.
    c.text(s, cx, cy, size, fill, palette::NAVY, bold ? 2 : 1.5, bold);
}

// A skill's description for the skill panel, which shows it left of the
// buy button: 190 x 150, badge and name on top, two lines below.
Canvas skillDescription(const std::string& name, const std::string& line1, const std::string& line2,
                        int skill) {
    Canvas c(190, 150);
    widgets::panel(c, 0, 0, 190, 150, 14);
    Canvas icon(56, 56);
    icons::skillBadge(icon, skill);
    // The badge ends at x 66. The name is centred on 128 and at most 112 wide, so it starts no
    // further left than 72 and stays clear of the badge.
    c.paste(icon, 10, 10);
    fitText(c, name, 128, 40, 18, 112, GOLD, true);
    fitText(c, line1, 95, 94, 13, 174, WHITE, false);
    fitText(c, line2, 95, 116, 13, 174, WHITE, false);
    return c;
}

// A talent's description for the talent page: 300 x 120, so that it fits
// right of the talent cards.
Canvas talentDescription(const std::string& name, const std::string& line1,
                         const std::string& line2) {
    // The name is drawn at a fixed size and must be short enough for 300 pixels. The two lines
    // below go through fitText() and keep 10 pixels free on each side.
    Canvas c(300, 120);
    widgets::panel(c, 0, 0, 300, 120, 14);
    c.text(name, 150, 30, 22, GOLD, NAVY, 2);
    fitText(c, line1, 150, 64, 15, 280, WHITE, false);
    fitText(c, line2, 150, 88, 15, 280, WHITE, false);
    return c;
}

// One row of wording per skill. `file` is joined into two output paths, so changing it renames
// both pictures.
struct SkillArt {
    const char* file;  // the tables' picture names after "icon_" / "des_"
    const char* name;
    const char* line1;
    const char* line2;
};
// Row i belongs to skill number i + 1, which is what icons::skillBadge() is given. Reordering rows
// would pair names with the wrong symbols.
const SkillArt SKILLS[10] = {
    {"citie", "Magnet", "Pulls mushrooms and gems", "from further away."},
    {"longjuanfeng", "Tornado", "Each landed hit sends", "a tornado after the enemy."},
    {"xiti", "Energy Drain", "Each landed hit", "refills your energy."},
    {"xuanfeng", "Vortex Slash", "A landed hit may turn", "into a spinning attack."},
    {"jiasu", "Speed Boost", "Landing a hit makes you", "run faster for 2 seconds."},
    {"tilishangxian", "Energy Boost", "Raises your", "energy limit."},
    {"xuebao", "Super Crit", "Raises the damage", "of every punch."},
    {"xixue", "Lifesteal", "Heals you by part of", "the damage you deal."},
    {"chongfeng", "Brutal Charge", "A flying kick that", "knocks enemies down."},
    {"dun", "Shield", "Parry punches and spins,", "send hammers back."},
};

// One row per talent; `colour` fills the card and also supplies the outline of its name.
struct TalentArt {
    const char* file;
    const char* name;
    const char* line;
    Rgb colour;
};
// The row index is passed to talentIcon() as `kind`, so the order here must match its branches:
// fist, heart, star.
const TalentArt TALENTS[3] = {
    {"gongji", "Attack", "Every punch hits harder.", RED},
    {"shengming", "Health", "More health in every match.", GROUP[0]},
    {"tili", "Energy", "More energy for your skills.", BLUE},
};

// Talent icons are the talent page's cards (160 x 160; the layout centres
// the selection frame on them).
Canvas talentIcon(const TalentArt& t, int kind) {
    Canvas c(160, 160);
    c.roundRect(8, 8, 144, 144, 24);
    c.fillShaded(t.colour, 4);
    c.roundRect(20, 16, 120, 40, 16);
    c.fillFlat(WHITE, 0.2);
    if (kind == 0) {
        Canvas f(96, 96);
        icons::fist(f);
        // The 96 pixel fist is placed at x 32, which centres it on the 160 pixel card (32 + 48 =
        // 80).
        c.paste(f, 32, 28);
    } else if (kind == 1) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 80, 124);
        // A heart made of two curves: from the bottom tip up the left side to the notch at (80,
        // 56), then back down the right. The control points mirror each other about x 80, for
        // instance 22 and 138.
        cairo_curve_to(cr, 22, 88, 36, 30, 80, 56);
        cairo_curve_to(cr, 124, 30, 138, 88, 80, 124);
        cairo_close_path(cr);
        c.fillShaded(WHITE, 4);
    } else {
        c.star(80, 78, 52, 24, 5);
        c.fillShaded(GOLD, 4);
    }
    c.text(t.name, 80, 140, 18, WHITE, t.colour.outline(), 2);
    return c;
}

// Returns one emitter description as JSON text. The life and speed spreads are derived, not passed
// in: a life of 6 gets a variance of 1.8 and a speed of 25 gets 10. Each row of `colors` is a
// position in percent followed by four colour numbers.
std::string particleFile(const char* texture, int maxParticles, double rate, double life,
                         double speed, double angle, double angleVar, double gx, double gy,
                         double px, double py, double size0, double size1, const int colors[3][5]) {
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("texture");
    w.String(texture);
    w.Key("maxParticles");
    w.Int(maxParticles);
    w.Key("rate");
    w.Double(rate);
    w.Key("duration");
    w.Int(-1);
    w.Key("life");
    w.Double(life);
    w.Key("lifeVariance");
    w.Double(life * 0.3);
    w.Key("speed");
    w.Double(speed);
    w.Key("speedVariance");
    w.Double(speed * 0.4);
    w.Key("angle");
    w.Double(angle);
    w.Key("angleVariance");
    w.Double(angleVar);
    // Takes effect for the arrays that follow, so the number lists stay on one line instead of one
    // number per line.
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    w.Key("gravity");
    w.StartArray();
    w.Double(gx);
    w.Double(gy);
    w.EndArray();
    w.Key("positionVariance");
    w.StartArray();
    w.Double(px);
    w.Double(py);
    w.EndArray();
    w.Key("startSize");
    w.Double(size0);
    w.Key("endSize");
    w.Double(size1);
    w.Key("colors");
    w.StartArray();
    for (int i = 0; i < 3; ++i) {
        w.StartObject();
        w.Key("at");
        // The tables hold whole percentages, so 30 is written as 0.3. Dividing by 100.0 avoids
        // integer division, which would turn it into 0.
        w.Double(colors[i][0] / 100.0);
        w.Key("color");
        w.StartArray();
        // Starts at 1 because element 0 is the position written above.
        for (int k = 1; k < 5; ++k) w.Int(colors[i][k]);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buf.GetString()) + "\n";
}

}  // namespace

// Each relative path is the name under which a picture is looked up, so it must agree with the
// layouts and tables. Every write goes through `out`, which also records the name for finish(); a
// picture dropped here is deleted from the tree by the next finish().
void writeLobby(Output& out) {
    out.write("ui/login.jpg", title().jpeg());
    out.write("ui/btn_start.png", widgets::textButton(240, 84, "START", GROUP[0]).png());
    out.write("ui/loading.jpg", loadingPicture().jpeg());
    out.write("startScene_2/lobby/lobby_bg.png", lobbyBackground().png());

    // Lobby widgets, under the names the lobby layout uses.
    const std::string L = "startScene_2/lobby/";
    out.write(L + "water_front.png", waterStrip(Rgb::bytes(70, 180, 240), 8, 1.0).png());
    out.write(L + "water_behind.png", waterStrip(Rgb::bytes(40, 130, 210), 6, 0.8).png());
    out.write(L + "boat.png", boat().png());
    out.write(L + "btn_single.png", battleCard(RED, 1).png());
    out.write(L + "btn_multi.png", battleCard(ORANGE, 3).png());
    out.write(L + "btn_freebox.png", freeBox().png());
    out.write(L + "skill_item_bg.png", cardFrame(150, 150).png());
    out.write(L + "chip_bar.png", barBack(120, 32).png());
    out.write(L + "tech_select.png",
              [] {
                  Canvas c(168, 168);
                  // The 6 pixel stroke is centred on this outline and reaches 1 to 167, so it fits
                  // the 168 canvas uncut. Centred on a 160 pixel talent card, it leaves a 5 pixel
                  // gap around the 144 pixel tile.
                  c.roundRect(4, 4, 160, 160, 22);
                  c.stroke(GOLD, 6);
                  return c;
              }()
                  .png());
    out.write(L + "btn_uplevel.png", smallButton(160, 56, GROUP[0], "Upgrade").png());
    out.write(L + "tab_bar.png", selector().png());
    out.write(L + "tab_pointer.png", pointer().png());
    out.write(L + "top_bar.png",
              [] {
                  Canvas c(960, 74);
                  // The panel is larger than the canvas and starts at (-20, -30), so its top and
                  // side edges fall outside. Only the lower edge, at y 74, remains visible and the
                  // bar seems to hang from the top of the screen.
                  widgets::panel(c, -20, -30, 1000, 104, 24);
                  return c;
              }()
                  .png());
    out.write(L + "avatar.png",
              [] {
                  Canvas c(64, 64);
                  c.circle(32, 32, 29);
                  c.fillShaded(Rgb::bytes(90, 150, 230), 3);
                  // The clip keeps the fighter inside a circle of radius 27, just within the disc
                  // of 29, so the disc's rim stays visible. Saving and restoring the state removes
                  // the clip again.
                  cairo_save(c.cr());
                  c.circle(32, 32, 27);
                  cairo_clip(c.cr());
                  drawMascot(c, 32, 100, 1.1, 3, "6", 0);
                  cairo_restore(c.cr());
                  return c;
              }()
                  .png());
    out.write(L + "btn_rename.png", pencil().png());
    out.write(L + "level_con.png", topBar(170, 36, true, 1).png());
    out.write(L + "diamond_con.png", topBar(190, 36, true, 0).png());
    out.write(L + "btn_add.png", smallButton(40, 40, GROUP[0], "+").png());
    out.write(L + "btn_close.png", closeButton(48).png());

    // The skill panel.
    out.write("skillInfo/shadow.png",
              [] {
                  Canvas c(660, 360);
                  // Six nested rectangles, each inset 4 pixels further, give a soft edge. Their
                  // opacities build up from 0.08 at the rim to about 0.39 in the middle (1 -
                  // 0.92^6).
                  for (int i = 0; i < 6; ++i) {
                      c.roundRect(i * 4, i * 4, 660 - i * 8, 360 - i * 8, 40);
                      c.fillFlat(Rgb{0, 0, 0}, 0.08);
                  }
                  return c;
              }()
                  .png());
    // The panel's right half holds the fragment count and the buy button.
    out.write("skillInfo/panel_bg.png",
              [] {
                  Canvas c(600, 320);
                  widgets::panel(c, 0, 0, 600, 320, 22);
                  c.text("Fragments", 400, 28, 18, GOLD, NAVY, 2);
                  return c;
              }()
                  .png());
    out.write("skillInfo/num_bg.png", barBack(80, 40).png());
    out.write("skillInfo/btn_minus.png", smallButton(48, 48, BLUE, "-").png());
    out.write("skillInfo/btn_plus.png", smallButton(48, 48, BLUE, "+").png());
    out.write("skillInfo/btn_buy.png",
              [] {
                  Canvas c(200, 56);
                  widgets::roundButton(c, GROUP[0]);
                  icons::diamond(c, 30, 27, 26);
                  return c;
              }()
                  .png());
    out.write("skillInfo/btn_close.png", closeButton(48).png());

    out.write("startScene/btn_kejiesuo.png", smallButton(120, 44, ORANGE, "Unlock").png());
    out.write("startScene/btn_shiyongzhong.png",
              smallButton(120, 44, Rgb::bytes(130, 140, 160), "In use").png());
    out.write("startScene/btn_zhuangbei.png", smallButton(120, 44, GROUP[0], "Equip").png());
    out.write("startScene/shaizi.png", dice().png());
    out.write("startScene/ui_gaiming.png", widgets::titledPanel(540, 220, "Your name").png());

    // Shop and award dialogs.
    {
        Canvas c = widgets::titledPanel(540, 260, "Diamond Shop");
        out.write("common/diamond_pannel_bg.png", c.png());
    }
    out.write("common/diamond_close.png", closeButton(50).png());
    {
        Canvas c(100, 100);
        c.roundRect(4, 4, 92, 92, 14);
        c.fillShaded(Rgb::bytes(60, 90, 170), 3);
        out.write("common/diamond_icon_bg.png", c.png());
    }
    const char* PRICES[4] = {"$0.99", "$4.99", "$9.99", "$19.99"};
    for (int i = 1; i <= 4; ++i) {
        Canvas c(80, 60);
        // Tier i shows i overlapping diamonds, 12 pixels apart and centred on x 40, with every
        // second one raised by 6. They shrink as the count grows: tier 4 puts size 26 diamonds at
        // x 22, 34, 46 and 58.
        for (int k = 0; k < i; ++k)
            icons::diamond(c, 40 + (k - (i - 1) / 2.0) * 12, 30 - (k % 2) * 6, 34 - i * 2);
        out.write("common/diamond_" + std::to_string(i) + ".png", c.png());
        out.write("common/btn_diamond_" + std::to_string(i) + ".png",
                  smallButton(100, 44, GROUP[0], PRICES[i - 1]).png());
    }
    {
        Canvas c(300, 300);
        c.glow(150, 150, 150, GOLD, 0.8);
        cairo_t* cr = c.cr();
        // Twelve rays start 30 degrees apart and are 11.25 degrees wide, leaving gaps through
        // which the glow below shows. They form one path and are filled together after the loop.
        for (int i = 0; i < 12; ++i) {
            double a0 = i * M_PI / 6, a1 = a0 + M_PI / 16;
            cairo_move_to(cr, 150, 150);
            cairo_line_to(cr, 150 + 150 * std::cos(a0), 150 + 150 * std::sin(a0));
            cairo_line_to(cr, 150 + 150 * std::cos(a1), 150 + 150 * std::sin(a1));
            cairo_close_path(cr);
        }
        c.fillFlat(Rgb::bytes(255, 240, 170), 0.55);
        out.write("common/award_shine.png", c.png());
    }
    {
        Canvas c(60, 60);
        icons::diamond(c, 30, 30, 50);
        out.write("common/diamond.png", c.png());
    }

    // Skill and talent pictures named by the tables.
    for (int i = 0; i < 10; ++i) {
        // Badge numbers start at 1, hence i + 1 here and in skillDescription(). The description
        // draws its own 56 pixel badge instead of scaling this one.
        Canvas icon(90, 90);
        icons::skillBadge(icon, i + 1);
        out.write(std::string("lobby/skill/icon_") + SKILLS[i].file + ".png", icon.png());
        out.write(std::string("lobby/skill/des_") + SKILLS[i].file + ".png",
                  skillDescription(SKILLS[i].name, SKILLS[i].line1, SKILLS[i].line2, i + 1).png());
    }
    // The index selects both the table row and the symbol. The second line of the description is
    // the same for all three talents.
    for (int i = 0; i < 3; ++i) {
        out.write(std::string("lobby/tech/icon_") + TALENTS[i].file + ".png",
                  talentIcon(TALENTS[i], i).png());
        out.write(std::string("lobby/tech/des_") + TALENTS[i].file + ".png",
                  talentDescription(TALENTS[i].name, TALENTS[i].line, "Raised with talent points.")
                      .png());
    }

    // Lobby particles: sun motes behind the layout, sparkles in front.
    {
        // The textures are saved in the same folder as the emitter files, which name them without
        // a path.
        Canvas mote(32, 32);
        mote.glow(16, 16, 16, WHITE, 1);
        out.write("particle/mote.png", mote.png());
        Canvas spark(24, 24);
        spark.glow(12, 12, 12, GOLD, 0.8);
        spark.star(12, 12, 11, 2.5, 4);
        spark.fillFlat(WHITE);
        out.write("particle/spark.png", spark.png());
        // The last number of each row goes from 0 up and back to 0, while the sizes passed below
        // shrink from 22 to 8 and from 18 to 4.
        const int MOTE_COLORS[3][5] = {
            {0, 255, 250, 220, 0}, {30, 255, 250, 220, 150}, {100, 255, 240, 200, 0}};
        const int SPARK_COLORS[3][5] = {
            {0, 255, 255, 255, 0}, {20, 255, 240, 160, 255}, {100, 255, 200, 80, 0}};
        out.write(
            "particle/particle_texture_3.plist",
            particleFile("mote.png", 60, 6, 6, 25, 200, 40, 0, -2, 60, 30, 22, 8, MOTE_COLORS));
        out.write(
            "particle/particle_texture_4.plist",
            particleFile("spark.png", 40, 4, 3, 40, 225, 30, 0, -10, 40, 20, 18, 4, SPARK_COLORS));
    }
}

}  // namespace art
