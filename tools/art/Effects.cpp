/*
 * Draws the effect frames on sheets, poses them with bones and keyframes, and writes both to the
 * Output. writeEffects runs four builders that follow one path: fill and write the sheets, collect
 * bones and animations in one Armature, then write an ArmatureFile that lists the sheets by name.
 * Frame names are plain strings, so the name given to Sheet::add and the one given to show() must
 * match exactly. Within an animation the keys come first, then show(), and the push_back into the
 * armature last, because it stores a copy.
 */
#include "tools/art/Effects.h"

#include <cmath>
#include <functional>
#include <string>

#include "tools/art/ArmatureFile.h"
#include "tools/art/Fighter.h"
#include "tools/art/Icons.h"
#include "tools/art/Palette.h"
#include "tools/art/Sheet.h"

// Effect armatures: the fighter's four effect layers ("effect"), the flying
// weapons ("effect_out"), the kill announcements and the result glow
// ("UI_effect") and the busy overlay's spinner ("LoadingAnim"). Each
// animation has its own bones; an animation shows its bones by giving them a
// display at frame 0. Non-looping effects that stay on screen after they end
// finish fully transparent.

namespace art {

namespace {

using namespace palette;

// Every effect armature but the announcements has a 200 x 200 box; each
// animation's root bone sits at its anchor in it.
constexpr float BOX = 200;

// Keys every `step` frames (and on the last frame) from a function of the
// animation's progress 0..1.
void sampled(Track& t, int frames, int step, const std::function<Pose(double)>& at01) {
    // Clears keys already on the track, including a display set by show(), so show() has to run
    // after this.
    t.keys.clear();
    // Dividing by frames - 1 makes the last frame land on progress 1, so frames must be at least
    // 2.
    for (int f = 0; f < frames; f += step) t.keys.push_back(at(f, at01(double(f) / (frames - 1))));
    // The loop misses the last frame unless step divides frames - 1. With 30 frames and step 3 it
    // ends at 27, and this adds 29.
    if ((frames - 1) % step != 0) t.keys.push_back(at(frames - 1, at01(1.0)));
}

// Uniform scale with opacity on a 0..255 scale. The display is left for show() to fill in.
Pose full(float x, float y, float scale, float opacity, float rotation = 0) {
    Pose p = pos(x, y);
    p.scaleX = scale;
    p.scaleY = scale;
    p.opacity = opacity;
    p.rotation = rotation;
    return p;
}

// Sets the frame on the key at frame 0 and leaves the rest of that pose alone. If the track has no
// key there, a default pose is inserted first. Assigning the track's keys afterwards would drop
// the display again.
void show(Animation& a, const std::string& bone, const std::string& frame) {
    Track& t = a.track(bone);
    if (t.keys.empty() || t.keys.front().frame != 0) t.keys.insert(t.keys.begin(), at(0, Pose{}));
    t.keys.front().pose.display = frame;
}

// The empty parent name makes this a root. Its position comes from the animation's own key at
// frame 0, so the offset here stays 0.
Bone rootBone(const std::string& name) {
    return {name, "", 0, "", 0.5f, 0.5f, 0, 0};
}
Bone child(const std::string& name, const std::string& parent, int z) {
    return {name, parent, z, "", 0.5f, 0.5f, 0, 0};
}

// Roots of the fighter's effect layers: at the anchor, scaled like the body.
Pose onBody(float x, float y) {
    Pose p = pos(x, y);
    p.scaleX = FIGHTER_SCALE;
    p.scaleY = FIGHTER_SCALE;
    return p;
}

// Triangle wave with period 1: 0 at whole numbers, 1 halfway between, so tri(0.25) is 0.5.
// Progress 0 and 1 give the same value, which lets a loop restart without a jump.
double tri(double x) {
    return 1 - std::fabs(2 * (x - std::floor(x)) - 1);
}

// ---- drawings ----

// Light over the body must not hide it: glows stay half transparent.
void glowDisc(Canvas& c, Rgb colour) {
    c.glow(c.width() / 2.0, c.height() / 2.0, c.width() / 2.0, colour, 0.5);
}

// Expects a square canvas, since the width is used for both axes. The two bars form one path and
// are filled in one call, so the cross is shaded as a single shape.
void plus(Canvas& c, Rgb colour) {
    double w = c.width();
    c.glow(w / 2, w / 2, w / 2, colour, 0.7);
    c.roundRect(w * 0.38, w * 0.12, w * 0.24, w * 0.76, w * 0.08);
    c.roundRect(w * 0.12, w * 0.38, w * 0.76, w * 0.24, w * 0.08);
    c.fillShaded(colour.lighter(0.55), 1.5);
}

void shieldBubble(Canvas& c) {
    double cx = c.width() / 2.0, cy = c.height() / 2.0;
    c.glow(cx, cy, cx, CYAN, 0.35);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts one corner straight down and one straight up. The inset of 6
        // leaves room for half of the 5 wide stroke. On a 120 x 130 canvas the first corner is at
        // about (106.8, 94.5).
        double a = M_PI / 6 + i * M_PI / 3;
        double x = cx + (cx - 6) * std::cos(a), y = cy + (cy - 6) * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    c.fillFlat(Rgb::bytes(120, 210, 255), 0.25);
    // The outline is built again because the fill and the stroke each need their own path. Here i
    // runs to 6, which repeats the first corner and closes the hexagon.
    cairo_new_path(cr);
    for (int i = 0; i <= 6; ++i) {
        double a = M_PI / 6 + i * M_PI / 3;
        double x = cx + (cx - 6) * std::cos(a), y = cy + (cy - 6) * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    c.stroke(Rgb::bytes(200, 240, 255), 5, 0.95);
    // A fresh path is needed: cairo_arc would otherwise draw a line from the current point to the
    // start of the arc. The angles cover the upper left, as y points down.
    cairo_new_path(cr);
    cairo_arc(cr, cx - 14, cy - 18, cx * 0.45, M_PI * 1.1, M_PI * 1.45);
    c.stroke(WHITE, 5, 0.8);
}

void column(Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Transparent at both sides and brightest in the middle, so the column has no hard vertical
    // edges.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.95, 0.6, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.2, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so this releases just the one
    // taken at creation.
    cairo_pattern_destroy(g);
    // Fade the top out.
    cairo_pattern_t* m = cairo_pattern_create_linear(0, 0, 0, h);
    // DEST_OUT multiplies what is already drawn by one minus this alpha. The top row is erased
    // completely, and from 60% of the height down nothing changes: at height 150 the rows below 90
    // keep their full strength.
    cairo_pattern_add_color_stop_rgba(m, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(m, 0.6, 0, 0, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, m);
    cairo_fill(cr);
    // Back to normal drawing, or later drawing on this canvas would erase instead of paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_destroy(m);
}

// The radii are inset by the whole stroke width while the stroke reaches out by half of it. At 120
// x 44 and width 6 the radii are 54 and 16, which leaves 3 pixels free at the edges.
void ellipseRing(Canvas& c, Rgb colour, double width) {
    c.ellipse(c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - width, c.height() / 2.0 - width);
    c.stroke(colour, width, 0.95);
}

void sparkle(Canvas& c, Rgb colour) {
    double cx = c.width() / 2.0;
    c.glow(cx, cx, cx, colour, 0.6);
    c.star(cx, cx, cx * 0.9, cx * 0.22, 4);
    c.fillFlat(WHITE.lighter(0.0));
}

void banner(Canvas& c, const std::string& text, Rgb ribbon) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    // Ribbon outline with a notch cut into both ends, its points at x 30 and w - 30.
    cairo_move_to(cr, 10, h * 0.3);
    cairo_line_to(cr, w - 10, h * 0.3);
    cairo_line_to(cr, w - 30, h * 0.5);
    cairo_line_to(cr, w - 10, h * 0.78);
    cairo_line_to(cr, 10, h * 0.78);
    cairo_line_to(cr, 30, h * 0.5);
    cairo_close_path(cr);
    c.fillShaded(ribbon, 4, 0.92);
    // Starts at half the height, 48 for a 96 high banner, and shrinks by 1 until the text is at
    // most w - 70 wide. That leaves 35 pixels on each side, 5 more than the depth of the notches.
    double size = h * 0.5;
    while (c.textWidth(text, size) > w - 70) size -= 1;
    c.text(text, w / 2, h * 0.52, size, WHITE, ribbon.outline().darker(0.3), 4);
}

void rays(Canvas& c) {
    double cx = c.width() / 2.0;
    cairo_t* cr = c.cr();
    c.glow(cx, cx, cx, GOLD, 0.6);
    for (int i = 0; i < 12; ++i) {
        // A ray starts every 30 degrees and is about 13 degrees wide. The wedges gather in one
        // path, so the single fill below paints them together.
        double a0 = i * M_PI / 6, a1 = a0 + M_PI / 14;
        cairo_move_to(cr, cx, cx);
        cairo_line_to(cr, cx + cx * std::cos(a0), cx + cx * std::sin(a0));
        cairo_line_to(cr, cx + cx * std::cos(a1), cx + cx * std::sin(a1));
        cairo_close_path(cr);
    }
    // Centred on the rays and reaching alpha 0 at their tips, so they fade out instead of ending
    // in a hard edge.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cx, 0, cx, cx, cx);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.2, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void blast(Canvas& c) {
    double cx = c.width() / 2.0;
    c.glow(cx, cx, cx, ORANGE, 0.9);
    c.star(cx, cx, cx * 0.85, cx * 0.55, 12);
    c.fillShaded(Rgb::bytes(255, 180, 40), 4, 0.95);
    c.star(cx, cx, cx * 0.55, cx * 0.35, 10, 0.2);
    c.fillShaded(Rgb::bytes(255, 240, 150), 0, 0.95);
}

void smoke(Canvas& c) {
    double cx = c.width() / 2.0;
    Rgb grey = Rgb::bytes(150, 140, 140);
    // Three overlapping circles filled by one call, so they read as one puff.
    c.circle(cx - 8, cx + 4, cx * 0.5);
    c.circle(cx + 8, cx + 2, cx * 0.55);
    c.circle(cx, cx - 8, cx * 0.55);
    c.fillShaded(grey, 3, 0.9);
}

void tornado(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    for (int i = 0; i < 6; ++i) {
        // Rings are stacked from the narrow foot upwards. At 90 x 120 the first has y 110 and
        // half-width 8, the last y 26.7 and half-width 37.2. The alternating shift of 4 pixels
        // gives the funnel its wobble.
        double y = h - 10 - i * (h - 20) / 6, rw = 8 + i * (w / 2 - 10) / 6;
        c.ellipse(w / 2 + (i % 2 ? 4 : -4), y, rw, 6 + i);
        c.stroke(Rgb::bytes(210, 236, 255), 5, 0.9);
    }
    cairo_move_to(cr, w / 2, h - 8);
    cairo_curve_to(cr, w * 0.2, h * 0.6, w * 0.9, h * 0.4, w * 0.1, 8);
    c.stroke(WHITE, 3, 0.7);
}

// ---- the fighter's effect layers ----

// Heal: a green glow with crosses rising through it.
void addHeal(Armature& a) {
    a.bones.push_back(rootBone("heal"));
    a.bones.push_back(child("heal_glow", "heal", 0));
    for (int i = 0; i < 4; ++i)
        a.bones.push_back(child("heal_plus" + std::to_string(i), "heal", 1));
    Animation an{"tx_jiaxue", 30, true, 0, {}};
    an.track("heal").keys = {at(0, onBody(0.42f * BOX, 0.28f * BOX))};
    sampled(an.track("heal_glow"), 30, 3,
            [](double t) { return full(0, 40, 1, float(150 + 80 * tri(t))); });
    for (int i = 0; i < 4; ++i) {
        // Crosses start a quarter of the loop apart, at x -22, -15, 8 and 15.
        double phase = i / 4.0;
        float x = float(-22 + i * 15 - (i % 2) * 8);
        sampled(an.track("heal_plus" + std::to_string(i)), 30, 2, [=](double t) {
            double u = std::fmod(t + phase, 1.0);
            // A cross climbs from y 10 to 85 and then wraps to the bottom. The sine takes its
            // opacity to 0 at both ends, which hides the jump; halfway up it is 255.
            return full(x, float(10 + 75 * u), 1, float(255 * std::sin(M_PI * u)));
        });
        show(an, "heal_plus" + std::to_string(i), "fx_heal_plus.png");
    }
    show(an, "heal_glow", "fx_heal_glow.png");
    a.animations.push_back(an);
}

// Shield: a pulsing hexagonal bubble around the body.
void addShield(Armature& a) {
    a.bones.push_back(rootBone("dun"));
    a.bones.push_back(child("dun_bubble", "dun", 0));
    Animation an{"tx_dun", 24, true, 0, {}};
    an.track("dun").keys = {at(0, onBody(0.5f * BOX, 0.3f * BOX))};
    sampled(an.track("dun_bubble"), 24, 3, [](double t) {
        // Size and opacity pulse together, from 1 and 200 up to 1.05 and 255 and back, so the
        // loop's ends match.
        return full(0, 42, float(1 + 0.05 * tri(t)), float(200 + 55 * tri(t)));
    });
    show(an, "dun_bubble", "fx_shield.png");
    a.animations.push_back(an);
}

// Level-up: a golden column, a widening ring and the words, then gone.
void addLevelUp(Armature& a) {
    a.bones.push_back(rootBone("up"));
    a.bones.push_back(child("up_ring", "up", 0));
    a.bones.push_back(child("up_column", "up", 1));
    a.bones.push_back(child("up_text", "up", 3));
    for (int i = 0; i < 3; ++i) a.bones.push_back(child("up_star" + std::to_string(i), "up", 2));
    a.bones.back().z = 2;
    // Looks the bone up by name because the armature also holds the bones of effects added
    // earlier. Anchor 0 is the bottom edge, so the column stands on its bone instead of being
    // centred on it.
    for (Bone& b : a.bones)
        if (b.name == "up_column") b.anchorY = 0;
    Animation an{"shengji", 36, false, 0, {}};
    an.track("up").keys = {at(0, onBody(0.45f * BOX, 0.4f * BOX))};
    // The ring is already transparent at 18; the key at 35 holds it that way to the last frame.
    an.track("up_ring").keys = {at(0, full(0, 0, 0.3f, 255)), at(18, full(0, 0, 1.4f, 0)),
                                at(35, full(0, 0, 1.4f, 0))};
    // The column opens from a fifth of its width in 6 frames, holds until 24, then narrows to half
    // while fading.
    Pose c0 = full(0, -6, 1, 0);
    c0.scaleX = 0.2f;
    Pose c1 = full(0, -6, 1, 255);
    Pose c2 = full(0, -6, 1, 0);
    c2.scaleX = 0.5f;
    an.track("up_column").keys = {at(0, c0), at(6, c1), at(24, c1), at(35, c2)};
    // The words overshoot to 1.1 at frame 6, settle at 1 by 9, stay readable until 27 and drift up
    // as they fade.
    an.track("up_text").keys = {at(0, full(0, 85, 0.6f, 0)), at(6, full(0, 100, 1.1f, 255)),
                                at(9, full(0, 102, 1, 255)), at(27, full(0, 112, 1, 255)),
                                at(35, full(0, 118, 1, 0))};
    for (int i = 0; i < 3; ++i) {
        float x = float(-26 + 26 * i);
        // Stars peak one after another, at frames 8, 11 and 14, each 8 higher than the one before.
        an.track("up_star" + std::to_string(i)).keys = {at(0, full(x, 10, 0.5f, 0)),
                                                        at(8 + 3 * i, full(x, 50 + 8 * i, 1, 255)),
                                                        at(35, full(x, 80 + 8 * i, 0.6f, 0))};
        show(an, "up_star" + std::to_string(i), "fx_up_star.png");
    }
    show(an, "up_ring", "fx_up_ring.png");
    show(an, "up_column", "fx_up_column.png");
    show(an, "up_text", "fx_up_text.png");
    a.animations.push_back(an);
}

// Pickup attraction: a bright ring closing in, with sparks.
void addEat(Armature& a) {
    a.bones.push_back(rootBone("eat"));
    a.bones.push_back(child("eat_ring", "eat", 0));
    for (int i = 0; i < 4; ++i) a.bones.push_back(child("eat_spark" + std::to_string(i), "eat", 1));
    Animation an{"eat", 14, false, 0, {}};
    an.track("eat").keys = {at(0, onBody(0.43f * BOX, 0.5f * BOX))};
    an.track("eat_ring").keys = {at(0, full(0, 6, 1.5f, 0)), at(5, full(0, 6, 1.1f, 230)),
                                 at(13, full(0, 6, 0.5f, 0))};
    for (int i = 0; i < 4; ++i) {
        double ang = i * M_PI / 2 + M_PI / 4;
        // Sparks start on the diagonals of an ellipse centred at (0, 30); the first is at about
        // (32.5, 55.5). The middle key scales the offset from that centre, not from the origin, so
        // the path stays straight.
        float x0 = float(46 * std::cos(ang)), y0 = float(30 + 36 * std::sin(ang));
        an.track("eat_spark" + std::to_string(i)).keys = {
            at(0, full(x0, y0, 0.6f, 0)), at(5, full(x0 * 0.6f, 30 + (y0 - 30) * 0.6f, 1, 255)),
            at(13, full(0, 30, 0.4f, 0))};
        show(an, "eat_spark" + std::to_string(i), "fx_eat_spark.png");
    }
    show(an, "eat_ring", "fx_eat_ring.png");
    a.animations.push_back(an);
}

// The thrown hammer spins.
void addHammer(Armature& a) {
    a.bones.push_back(rootBone("hammer"));
    a.bones.push_back(child("hammer_head", "hammer", 0));
    Animation an{"chuizi", 10, true, 0, {}};
    an.track("hammer").keys = {at(0, pos(0.5f * BOX, 0.5f * BOX))};
    // Ten frames at 36 degrees make a full turn, so the last key stops one step short at -324. A
    // key at -360 would show the starting pose twice in a row.
    an.track("hammer_head").keys = {at(0, rot(0)), at(9, rot(-324))};
    show(an, "hammer_head", "out_hammer.png");
    a.animations.push_back(an);
}

// The bomb in flight wobbles, its fuse sparkling.
void addBomb(Armature& a) {
    a.bones.push_back(rootBone("bomb"));
    a.bones.push_back(child("bomb_body", "bomb", 0));
    // Parented to the body rather than the root, so the spark swings with the fuse.
    a.bones.push_back(child("bomb_spark", "bomb_body", 1));
    Animation an{"zhadan", 16, true, 0, {}};
    an.track("bomb").keys = {at(0, pos(0.5f * BOX, 0.5f * BOX))};
    an.track("bomb_body").keys = {at(0, rot(-10)), at(8, rot(10)), at(15, rot(-8))};
    sampled(an.track("bomb_spark"), 16, 2,
            [](double t) { return full(22, 26, float(0.7 + 0.6 * tri(t * 4)), 255); });
    show(an, "bomb_body", "out_bomb.png");
    show(an, "bomb_spark", "out_spark.png");
    a.animations.push_back(an);
}

// The explosion: a flash, a shock ring and smoke, then gone.
void addBlast(Armature& a) {
    a.bones.push_back(rootBone("boom"));
    a.bones.push_back(child("boom_ring", "boom", 0));
    // Drawn above the smoke, which therefore shows through as the flash fades.
    a.bones.push_back(child("boom_flash", "boom", 2));
    for (int i = 0; i < 5; ++i)
        a.bones.push_back(child("boom_smoke" + std::to_string(i), "boom", 1));
    Animation an{"baozha", 24, false, 0, {}};
    an.track("boom").keys = {at(0, pos(0.5f * BOX, 0.5f * BOX))};
    an.track("boom_flash").keys = {at(0, full(0, 0, 0.2f, 255)), at(5, full(0, 0, 1.05f, 255)),
                                   at(14, full(0, 0, 1.0f, 120)), at(23, full(0, 0, 0.9f, 0))};
    an.track("boom_ring").keys = {at(0, full(0, 0, 0.3f, 255)), at(12, full(0, 0, 1.25f, 0)),
                                  at(23, full(0, 0, 1.25f, 0))};
    for (int i = 0; i < 5; ++i) {
        // Puffs leave 72 degrees apart, turned by 0.3 radians so that none moves exactly along an
        // axis.
        double ang = i * 2 * M_PI / 5 + 0.3;
        float x = float(70 * std::cos(ang)), y = float(60 * std::sin(ang));
        an.track("boom_smoke" + std::to_string(i)).keys = {
            at(0, full(x * 0.2f, y * 0.2f, 0.6f, 0)), at(6, full(x * 0.7f, y * 0.7f, 1.2f, 230)),
            at(23, full(x, y + 20, 1.5f, 0))};
        show(an, "boom_smoke" + std::to_string(i), "out_smoke.png");
    }
    show(an, "boom_flash", "out_blast.png");
    show(an, "boom_ring", "out_ring.png");
    a.animations.push_back(an);
}

// The tornado: two swirling layers.
void addTornado(Armature& a) {
    a.bones.push_back(rootBone("wind"));
    for (int i = 0; i < 2; ++i)
        a.bones.push_back(child("wind_body" + std::to_string(i), "wind", i));
    for (Bone& b : a.bones)
        if (b.name.rfind("wind_body", 0) == 0) b.anchorY = 0;
    Animation an{"tx_ljf", 12, true, 0, {}};
    an.track("wind").keys = {at(0, pos(0.46f * BOX, 0.22f * BOX))};
    for (int i = 0; i < 2; ++i) {
        double phase = i * 0.5;
        sampled(an.track("wind_body" + std::to_string(i)), 12, 2, [=](double t) {
            double u = std::fmod(t + phase, 1.0);
            Pose p = full(float(6 * std::sin(2 * M_PI * u)), 0, 1, i ? 170.0f : 255.0f);
            // Running the width through a cosine, mirrored half of the time, reads as turning. For
            // the second layer the half-loop phase and the negative factor cancel out, so its
            // width follows the first at 0.9 of the size, while the sideways sway above runs
            // opposite: 6 against -6 a quarter into the loop.
            p.scaleX = float(std::cos(2 * M_PI * u) * (i ? -0.9 : 1.0));
            return p;
        });
        show(an, "wind_body" + std::to_string(i), "out_tornado.png");
    }
    a.animations.push_back(an);
}

void fighterEffects(Output& out) {
    Sheet s0("animate/effect/effect0"), s1("animate/effect/effect1"), s2("animate/effect/effect2");
    glowDisc(s0.add("fx_heal_glow.png", 110, 110), Rgb::bytes(90, 255, 120));
    plus(s0.add("fx_heal_plus.png", 24, 24), Rgb::bytes(80, 230, 100));
    shieldBubble(s0.add("fx_shield.png", 120, 130));
    column(s1.add("fx_up_column.png", 80, 150));
    ellipseRing(s1.add("fx_up_ring.png", 120, 44), GOLD, 6);
    {
        Canvas& t = s1.add("fx_up_text.png", 130, 36);
        t.text("LEVEL UP", 65, 18, 24, GOLD, Rgb::bytes(120, 60, 0), 3);
    }
    sparkle(s1.add("fx_up_star.png", 22, 22), GOLD);
    ellipseRing(s2.add("fx_eat_ring.png", 90, 40), Rgb::bytes(255, 250, 170), 5);
    sparkle(s2.add("fx_eat_spark.png", 18, 18), Rgb::bytes(255, 240, 120));
    // Goes through pointers so that the sheets are not copied.
    for (const Sheet* s : {&s0, &s1, &s2}) s->write(out);

    // The four effects share this armature, so their bone names must not clash; each uses its own
    // prefix.
    Armature a{"effect", BOX, BOX, {}, {}};
    addHeal(a);
    addShield(a);
    addLevelUp(a);
    addEat(a);
    // The armature is copied in here, so it has to be complete by now. The sheet names are the
    // last parts of the Sheet paths above.
    ArmatureFile file{"animate/effect/effect", {"effect0", "effect1", "effect2"}, {a}};
    file.write(out);
}

// ---- weapons in flight ----

void weaponEffects(Output& out) {
    Sheet s("animate/effect_out/effect_out0");
    icons::hammer(s.add("out_hammer.png", 60, 60));
    icons::bomb(s.add("out_bomb.png", 60, 60));
    sparkle(s.add("out_spark.png", 20, 20), ORANGE);
    blast(s.add("out_blast.png", 200, 200));
    ellipseRing(s.add("out_ring.png", 220, 200), Rgb::bytes(255, 230, 160), 6);
    smoke(s.add("out_smoke.png", 60, 60));
    tornado(s.add("out_tornado.png", 90, 120));
    s.write(out);

    Armature a{"effect_out", BOX, BOX, {}, {}};
    addHammer(a);
    addBomb(a);
    addBlast(a);
    addTornado(a);
    ArmatureFile file{"animate/effect_out/effect_out", {"effect_out0"}, {a}};
    file.write(out);
}

// ---- announcements and the result glow ----

struct Announcement {
    // Also the root bone's name and part of the banner's frame name, so it must be unique in the
    // table.
    const char* animation;
    const char* text;
    Rgb ribbon;
};
// A new row is enough for a new announcement: uiEffects loops over this table to draw the banners
// and again to animate them.
const Announcement ANNOUNCEMENTS[] = {
    {"yixue", "First Blood", Rgb::bytes(220, 40, 40)},
    {"sansha", "Triple Kill", Rgb::bytes(240, 120, 20)},
    {"wusha", "Penta Kill", Rgb::bytes(170, 40, 220)},
    {"diaoda", "Unstoppable", Rgb::bytes(230, 30, 90)},
};

void uiEffects(Output& out) {
    Sheet s("animate/UI_effect/UI_effect0"), stars("animate/UI_effect/huodexingxing");
    for (const Announcement& an : ANNOUNCEMENTS)
        banner(s.add(std::string("ui_banner_") + an.animation + ".png", 380, 96), an.text,
               an.ribbon);
    sparkle(s.add("ui_burst.png", 160, 160), GOLD);
    rays(s.add("ui_rays.png", 300, 300));
    sparkle(stars.add("star_big.png", 40, 40), GOLD);
    sparkle(stars.add("star_small.png", 24, 24), Rgb::bytes(255, 250, 200));
    s.write(out);
    stars.write(out);

    // Wide enough for a 380 x 96 banner at scale 1.
    const float W = 400, H = 200;
    Armature a{"UI_effect", W, H, {}, {}};
    for (const Announcement& an : ANNOUNCEMENTS) {
        std::string n = an.animation;
        a.bones.push_back(rootBone(n));
        a.bones.push_back(child(n + "_burst", n, 0));
        a.bones.push_back(child(n + "_banner", n, 1));
        Animation anim{n, 51, false, 0, {}};
        anim.track(n).keys = {at(0, pos(W / 2, H / 2))};
        // The banner slams in from 2.2, dips to 0.92 at frame 5, rests at 1 from 8 to 40, then
        // fades.
        anim.track(n + "_banner").keys = {at(0, full(0, 0, 2.2f, 0)), at(5, full(0, 0, 0.92f, 255)),
                                          at(8, full(0, 0, 1, 255)), at(40, full(0, 0, 1, 255)),
                                          at(50, full(0, 6, 1.08f, 0))};
        anim.track(n + "_burst").keys = {at(0, full(0, 0, 0.3f, 0)), at(5, full(0, 0, 2.2f, 230)),
                                         at(14, full(0, 0, 2.6f, 0)), at(50, full(0, 0, 2.6f, 0))};
        show(anim, n + "_banner", "ui_banner_" + n + ".png");
        show(anim, n + "_burst", "ui_burst.png");
        a.animations.push_back(anim);
    }
    {
        a.bones.push_back(rootBone("prize"));
        a.bones.push_back(child("prize_rays", "prize", 0));
        for (int i = 0; i < 6; ++i)
            a.bones.push_back(child("prize_star" + std::to_string(i), "prize", 1));
        Animation anim{"jianglitishi", 120, true, 0, {}};
        anim.track("prize").keys = {at(0, pos(W / 2, H / 2))};
        // 3 degrees per frame: 357 at frame 119 continues into 0 at the restart without a repeated
        // pose.
        anim.track("prize_rays").keys = {at(0, full(0, 0, 1, 210, 0)),
                                         at(119, full(0, 0, 1, 210, 357))};
        for (int i = 0; i < 6; ++i) {
            double ang = i * M_PI / 3 + 0.4;
            float x = float(95 * std::cos(ang)), y = float(80 * std::sin(ang));
            double phase = i / 6.0;
            sampled(anim.track("prize_star" + std::to_string(i)), 120, 6, [=](double t) {
                // Two twinkles per loop, a whole number, so the ends match. The phase keeps the
                // stars from twinkling together.
                double u = tri(t * 2 + phase);
                return full(x, y, float(0.3 + 0.8 * u), float(255 * u));
            });
            show(anim, "prize_star" + std::to_string(i), i % 2 ? "star_small.png" : "star_big.png");
        }
        show(anim, "prize_rays", "ui_rays.png");
        a.animations.push_back(anim);
    }
    ArmatureFile file{"animate/UI_effect/UI_effect", {"UI_effect0", "huodexingxing"}, {a}};
    file.write(out);
}

// ---- the busy overlay's spinner ----

void loadingSpinner(Output& out) {
    Sheet s("loading_anim/LoadingAnim0");
    {
        Canvas& d = s.add("load_dot.png", 22, 22);
        d.circle(11, 11, 8);
        d.fillShaded(Rgb::bytes(255, 214, 70), 2.5);
    }
    {
        Canvas& t = s.add("load_text.png", 160, 34);
        t.text("Loading...", 80, 17, 22, WHITE, NAVY, 2.5);
    }
    s.write(out);
    Armature a{"LoadingAnim", BOX, BOX, {}, {}};
    a.bones.push_back(rootBone("spin"));
    for (int i = 0; i < 8; ++i) a.bones.push_back(child("dot" + std::to_string(i), "spin", 0));
    a.bones.push_back(child("label", "spin", 1));
    Animation an{"loading", 24, true, 0, {}};
    // Raised by 14 to balance the label hanging 62 below the dots' centre.
    an.track("spin").keys = {at(0, pos(BOX / 2, BOX / 2 + 14))};
    for (int i = 0; i < 8; ++i) {
        // Dot 0 is at the top and the index runs clockwise, so dot 2 is on the right.
        double ang = M_PI / 2 - i * M_PI / 4;
        float x = float(34 * std::cos(ang)), y = float(34 * std::sin(ang));
        double phase = 1 - i / 8.0;
        sampled(an.track("dot" + std::to_string(i)), 24, 3, [=](double t) {
            // u is the time since this dot was brightest. Dot 2 has phase 0.75, so at a quarter of
            // the loop u is 0, giving scale 1.1 and opacity 255; from there it sinks towards 0.5
            // and 90. The peak thus travels clockwise.
            double u = std::fmod(t + phase, 1.0);
            return full(x, y, float(0.5 + 0.6 * (1 - u)), float(90 + 165 * (1 - u)));
        });
        show(an, "dot" + std::to_string(i), "load_dot.png");
    }
    // The label can hang on the same root because that root never rotates; the turning comes from
    // the dots' brightness alone.
    an.track("label").keys = {at(0, pos(0, -62))};
    show(an, "label", "load_text.png");
    a.animations.push_back(an);
    ArmatureFile file{"loading_anim/LoadingAnim", {"LoadingAnim0"}, {a}};
    file.write(out);
}

}  // namespace

// The builders share nothing but the Output, and each writes to its own paths.
void writeEffects(Output& out) {
    fighterEffects(out);
    weaponEffects(out);
    uiEffects(out);
    loadingSpinner(out);
}

}  // namespace art
